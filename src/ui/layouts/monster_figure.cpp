#include "ui/layouts/monster_figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "combat/hit_info.h"
#include "combat/monster.h"

namespace ashgrove {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kPictureSize = 64.0f;
// The picture's centre above the feet: the tile's centre plus a little, so that the monster's
// numbers at the bottom of the tile stay readable.
constexpr float kPictureLift = 0.5f * kSceneUnit + 8.0f;

float Progress(float time, float duration) { return std::clamp(time / duration, 0.0f, 1.0f); }

}  // namespace

MonsterFigureMotion::MonsterFigureMotion(Engine& engine, Node* figure, NodeRef picture,
                                         std::string attackState)
    : Behaviour(engine, figure), picture_(std::move(picture)), attackState_(std::move(attackState)) {
    // It moves a picture that takes no taps; the fight's rules run on their own timers.
    cosmetic = true;
    if (const Node* p = picture_.get()) rest_ = p->localPosition;
}

void MonsterFigureMotion::Update(float deltaTime) {
    const Node* figure = node();
    const Animator* anim = figure != nullptr ? figure->animator() : nullptr;
    if (anim == nullptr) return;
    // Most frames nothing changed and the motion is at rest: three compares and back, before
    // anything the rest of the step needs is set up.
    if (seen_ && anim->StateChanges() == seenChanges_ && time_ > kRestAfter) return;
    Advance(*anim, deltaTime);
}

void MonsterFigureMotion::Advance(const Animator& anim, float deltaTime) {
    const bool changed = !seen_ || anim.StateChanges() != seenChanges_;
    if (changed && !SeeChange(anim) && time_ > kRestAfter) return;
    time_ += deltaTime;
    Apply();
}

bool MonsterFigureMotion::SeeChange(const Animator& anim) {
    seen_ = true;
    seenChanges_ = anim.StateChanges();
    const std::string& current = anim.CurrentState();
    if (current == state_) return false;
    state_ = current;
    // Views compare lengths first: most names differ there, without a call.
    const std::string_view name = state_;
    const bool attack = !attackState_.empty() && name == std::string_view(attackState_);
    motion_ = name == "hurt"   ? Motion::hurt
              : name == "dead" ? Motion::dead
              : attack         ? Motion::attack
                               : Motion::none;
    time_ = 0.0f;
    return true;
}

void MonsterFigureMotion::Apply() {
    Node* picture = picture_.get();
    if (picture == nullptr) return;
    Vec3 offset{};
    float scale = 1.0f;
    float alpha = 1.0f;
    switch (motion_) {
        case Motion::hurt: {
            const float p = Progress(time_, hurtSeconds);
            offset.x = 6.0f * std::sin(4.0f * kPi * p) * (1.0f - p);
            break;
        }
        case Motion::dead: {
            const float p = Progress(time_, dieSeconds);
            scale = 1.0f - 0.4f * p;
            alpha = 1.0f - p;
            break;
        }
        case Motion::attack:
            offset.y = -12.0f * std::sin(kPi * Progress(time_, attackSeconds));
            break;
        case Motion::none:
            break;
    }
    picture->localPosition = {rest_.x + offset.x, rest_.y + offset.y, rest_.z};
    picture->localScale = {scale, scale, 1.0f};
    if (Image* image = picture->image()) {
        image->color.a = alpha;
        image->enabled = alpha > 0.0f;
    }
}

Node& BuildMonsterFigure(Engine& engine, Node& parent, const Monster& tmpl) {
    Node& figure = parent.AddChild("Monster" + std::to_string(tmpl.monsterIndex));
    figure.size = {kSceneUnit, kSceneUnit};
    Node& picture = figure.AddChild("Picture");
    picture.localPosition = {0.0f, kPictureLift, 0.0f};
    picture.size = {kPictureSize, kPictureSize};
    picture.AddImage().sprite = tmpl.monsterSprite;
    Animator& anim = figure.AddAnimator();
    anim.AddState("idle");
    anim.AddState("hurt");
    anim.AddState("dead");
    if (!tmpl.attackAnimationName.empty()) anim.AddState(tmpl.attackAnimationName);
    anim.AddTransition("", "hurt1", "hurt");
    anim.AddTransition("", "dead", "dead");
    figure.AddBehaviour<MonsterFigureMotion>(engine, NodeRef(picture), tmpl.attackAnimationName);
    return figure;
}

}  // namespace ashgrove
