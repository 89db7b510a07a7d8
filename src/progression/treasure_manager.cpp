/*
 * Keeps the gem and material kinds, looks them up by index, and drives the small shared parts of
 * the chest window, such as its buttons and picture. The lists and scene parts must be filled in
 * before Init, which loads the stocks and hides the window. During that load arrayForLoading names
 * the list that an index is checked against; outside it the pointer is null and no index exists.
 */
#include "progression/treasure_manager.h"

#include <algorithm>

#include "core/globals.h"
#include "dungeon/treasure_markers.h"
#include "persistence/load_save.h"
#include "progression/treasure.h"
#include "progression/treasure_manager_state.h"
#include "ui/menu_area.h"
#include "ui/motion/fades.h"

namespace ashgrove {

TreasureManager::TreasureManager(Engine& engine) : engine_(engine) {
    instance = this;
}

TreasureManager::~TreasureManager() {
    // Ends the lifetime first, so that delayed steps watching it no longer reach a manager being
    // destroyed.
    lifetime_.End();
    // A newer manager may have taken the place already and must keep it.
    if (instance == this) instance = nullptr;
    TreasureManagerState::dailyReward = false;
}

bool TreasureManager::dailyReward() {
    return TreasureManagerState::dailyReward;
}

void TreasureManager::Init() {
    if (Node* image = rewardImage.get()) image->SetActive(false);
    arrayForLoading = &gems;
    // Relies on arrayForLoading still pointing at the gems, so no gem may be checked after a
    // material.
    const LoadSave::ExistIndexInArray gemExists = [this](int i) { return ExistTreasureIndex(i); };
    // The filter reads arrayForLoading, so the materials get a filter of their own.
    const LoadSave::ExistIndexInArray materialExists = [this](int i) {
        arrayForLoading = &materials;
        return ExistTreasureIndex(i);
    };
    LoadSave::LoadGemsAndMaterials(FindHighestIndex(gems), gemExists, FindHighestIndex(materials),
                                   materialExists);
    arrayForLoading = nullptr;
    ResetTreasureMarkers();
    if (Node* bonus = BonusRootGO.get()) bonus->SetActive(false);
    if (Node* window = chestPickingWindow.get()) window->SetActive(false);
}

// Gives the highest index, not the count: kinds numbered 1, 2 and 5 give 5, and an empty list
// gives 0.
int TreasureManager::FindHighestIndex(const std::vector<const Treasure*>& array) {
    int highest = 0;
    for (const Treasure* t : array) {
        if (t != nullptr) highest = std::max(highest, t->index);
    }
    return highest;
}

bool TreasureManager::ExistTreasureIndex(int index) const {
    if (arrayForLoading == nullptr) return false;
    return FindTreasureByIndex(*arrayForLoading, index) != nullptr;
}

// Compares the authored index, not the position, so gaps and null entries do no harm. With
// duplicates the first one wins.
const Treasure* TreasureManager::FindTreasureByIndex(const std::vector<const Treasure*>& array,
                                                     int index) {
    for (const Treasure* t : array) {
        if (t != nullptr && t->index == index) return t;
    }
    return nullptr;
}

TreasureMarker* TreasureManager::GetTreasureMarker() {
    TreasureMarkers* pool = TreasureMarkers::instance;
    return pool != nullptr ? pool->GetTreasureMarker() : nullptr;
}

void TreasureManager::ResetTreasureMarkers() {
    if (TreasureMarkers* pool = TreasureMarkers::instance) pool->ResetTreasureMarkers();
}

// Asks the chest button alone, which stands for both because EnableButtons sets them together.
// Without that button the answer is no, and TapOpenedChest ignores taps.
bool TreasureManager::ButtonsEnabled() const {
    const Node* chest = chestPickingButton.get();
    return chest != nullptr && chest->button() != nullptr && chest->button()->interactable;
}

bool TreasureManager::BonusShown() const {
    const Node* bonus = BonusRootGO.get();
    return bonus != nullptr && bonus->ActiveSelf();
}

void TreasureManager::EnableButtons(bool enabled) {
    for (const NodeRef& ref : {chestPickingButton, allScreenButton}) {
        if (Node* n = ref.get(); n != nullptr && n->button() != nullptr) {
            n->button()->interactable = enabled;
        }
    }
}

void TreasureManager::SetChestSprite(const std::string& sprite) {
    if (Node* n = chestPickingImage.get(); n != nullptr && n->image() != nullptr) {
        n->image()->sprite = sprite;
    }
}

}  // namespace ashgrove
