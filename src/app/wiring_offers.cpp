/*
 * Creates the card offer, the wizard and the well on one holder node, gives each a window, and
 * then hands the floor callbacks that open them with the tapped tile. The callbacks keep
 * references to these three objects, so the objects must exist for as long as the floor can call
 * its slots.
 */
#include "app/wiring_offers.h"

#include "core/game_manager.h"
#include "dungeon/area_manager.h"
#include "dungeon/encounters/well.h"
#include "dungeon/encounters/wizard.h"
#include "dungeon/encounters/card_offer.h"
#include "dungeon/location.h"
#include "platform/engine.h"
#include "progression/rewards_manager.h"
#include "ui/layouts/offer_windows_layout.h"
#include "ui/scenes/scene_object.h"

namespace ashgrove {

void WireOffers(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    (void)manager;
    Node& holder = gameSceneRoot.AddChild("SpecialOffers");
    auto& offer = AttachObject<SpecialOffer>(engine, holder, engine);
    auto& wizard = AttachObject<SpecialEncounterWizard>(engine, holder);
    auto& well = AttachObject<SpecialEncounterWell>(engine, holder);
    BuildSpecialOfferWindow(engine, gameSceneRoot, offer);
    BuildWizardWindow(engine, gameSceneRoot, wizard);
    BuildWellWindow(engine, gameSceneRoot, well);
    // The rewards manager is looked up at each count: its hook may be filled later.
    offer.evaluateQuests = [](int monsterIndex, const Treasure* treasure, int amount) {
        RewardsManager* rewards = RewardsManager::instance;
        if (rewards != nullptr && rewards->evaluateQuests) {
            rewards->evaluateQuests(monsterIndex, treasure, amount);
        }
    };
    // Without a floor the windows are still built, but no tile can open them.
    AreaManager* area = AreaManager::instance;
    if (area == nullptr) return;
    area->slots.showSpecialOffer = [&offer](Location& tile) {
        offer.Show(tile, &tile.monsterLocation);
    };
    area->slots.showWizard = [&wizard](Location& tile) { wizard.Show(tile); };
    area->slots.showWell = [&well](Location& tile) { well.Show(tile); };
    // The discount is read when the slot is called, so the wizard gets the value floorDiscount
    // holds at that moment.
    area->slots.setWizardDiscount = [&wizard] {
        wizard.discount = SpecialEncounterWizard::floorDiscount;
    };
}

}  // namespace ashgrove
