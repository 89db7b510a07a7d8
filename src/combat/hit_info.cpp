// Floating numbers over tiles and over the hero.
#include "combat/hit_info.h"

#include <cstddef>

#include "core/helpers.h"
#include "platform/random.h"
#include "ui/motion/fades.h"

namespace ashgrove {

void HitInfo::Init() {
    if (Node* n = rt.get()) n->SetActive(false);
}

bool HitInfo::Showing() const {
    const Node* n = rt.get();
    return n != nullptr && n->ActiveSelf();
}

void HitInfo::Go(const Node* _rt, int _amount, const std::string& _text, bool _largeFont,
                 Color _color, bool _playHitPS) {
    Node* self = rt.get();
    if (self == nullptr) return;
    // The tile's place, worked out once for the number and its hit effect.
    const Vec3 at = _rt != nullptr ? _rt->WorldPosition() : Vec3{};
    if (_rt != nullptr) {
        self->SetWorldPosition({at.x - 0.2f * kSceneUnit, at.y + 0.3f * kSceneUnit, at.z});
    }
    if (Node* t = hitFadeMoveText.get()) {
        Text& text = t->AddText();
        if (_text.empty()) {
            // Most hits show a number: its digits go straight into the text.
            char buffer[Helpers::kNumberTextSize];
            char* end = buffer + sizeof(buffer);
            const char* from = Helpers::WriteNumber(-_amount, end);
            text.text.assign(from, static_cast<std::size_t>(end - from));
        } else {
            text.text = _text;
        }
        text.color = _color;
        text.fontSize = _largeFont ? largeFontSize : smallFontSize;
    }
    self->SetActive(true);
    if (hitFadeMoveScript != nullptr) {
        hitFadeMoveScript->Go(true);
    }
    if (_playHitPS && !hitPS.empty()) {
        // Which effect plays only changes the look.
        const int pick = Random::Cosmetic().Range(0, static_cast<int>(hitPS.size()));
        if (Node* ps = hitPS[static_cast<std::size_t>(pick)].get()) {
            if (_rt != nullptr) ps->SetWorldPosition(at);
            ps->SetActive(true);
            ps->AddParticles().Play();
        }
    }
}

}  // namespace ashgrove
