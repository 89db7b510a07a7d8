/*
 * Builds a fixed pool of hidden picture nodes and lends them to tiles. GetTreasureMarker only
 * finds a free marker: the caller must set `assigned`, or the next call may return the same one.
 * Hiding a marker is not enough to free it, since it must be both inactive and unassigned.
 * ResetTreasureMarkers takes all of them back at once.
 */
#include "dungeon/treasure_markers.h"

#include "platform/engine.h"
#include "ui/motion/moves.h"

namespace ashgrove {

void TreasureMarker::Show(const std::string& sprite, bool floating) {
    Node* n = node.get();
    if (n == nullptr) return;
    if (Node* i = icon.get(); i != nullptr && i->image() != nullptr) i->image()->sprite = sprite;
    n->SetActive(true);
    if (motion == nullptr) return;
    if (floating) {
        motion->PlayEffect(false);
    } else {
        motion->Resett();
    }
}

void TreasureMarker::Hide() {
    if (Node* n = node.get()) n->SetActive(false);
}

void TreasureMarker::ResetMotion() {
    if (motion != nullptr) motion->Resett();
}

bool TreasureMarker::Active() const {
    const Node* n = node.get();
    return n != nullptr && n->ActiveSelf();
}

TreasureMarkers::TreasureMarkers() {
    instance = this;
}

TreasureMarkers::~TreasureMarkers() {
    // A pool created later may already have taken over `instance`, and it must not be cleared by
    // the older one.
    if (instance == this) instance = nullptr;
}

void TreasureMarkers::Init(Engine& engine, Node& root) {
    treasureMarkers.clear();
    for (int i = 0; i < poolSize; ++i) {
        Node& n = root.AddChild("TreasureMarker" + std::to_string(i));
        Node& pic = n.AddChild("Icon");
        pic.size = {48.0f, 48.0f};
        pic.AddImage();
        auto marker = std::make_unique<TreasureMarker>();
        marker->node = n;
        marker->icon = pic;
        marker->motion = &pic.AddBehaviour<FloatingMarker>(engine);
        treasureMarkers.push_back(std::move(marker));
    }
    ResetTreasureMarkers();
}

TreasureMarker* TreasureMarkers::GetTreasureMarker() {
    for (auto& m : treasureMarkers) {
        if (!m->assigned && !m->Active()) return m.get();
    }
    return nullptr;
}

void TreasureMarkers::ResetTreasureMarkers() {
    for (auto& m : treasureMarkers) {
        m->assigned = false;
        // The motion is rewound before hiding, so the next user starts with the icon at its
        // resting place.
        m->ResetMotion();
        m->Hide();
    }
}

}  // namespace ashgrove
