/*
 * Deals a hand of face-down cards, lets one be taken, pays it and turns it over. Show resets and
 * deals every slot, opens the window and schedules the buttons and the white tint. A tap enters
 * through the slot's FlipCard, which checks that the card may be taken and hands over to the
 * offer's FlipCard; that one pays at once and schedules the turn. The members open_ and
 * selectedSlot hold the offer to one card per opening, and the two step handles are cancelled
 * wherever a late step would act on the wrong state.
 */
#include "dungeon/encounters/card_offer.h"

#include <climits>

#include "core/calculations.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "dungeon/area.h"
#include "dungeon/area_picks.h"
#include "dungeon/location.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "progression/equipment.h"
#include "progression/rewards_manager.h"
#include "progression/treasure.h"
#include "ui/menu_area.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

SoundManager* Sound() {
    return SoundManager::instance;
}

void SetImageColor(const NodeRef& ref, Color color) {
    if (Node* n = ref.get(); n != nullptr && n->image() != nullptr) n->image()->color = color;
}

void SetShown(const NodeRef& ref, bool shown) {
    if (Node* n = ref.get()) n->SetActive(shown);
}

// A tile's amount doubled, without running past the int range on extreme content.
int Doubled(int amount) {
    // With a 32-bit int, 1073741823 is the largest amount that still doubles, to 2147483646; one
    // more would overflow, which is undefined for a signed int, so it is clamped before the
    // multiplication.
    if (amount > INT_MAX / 2) return INT_MAX;
    if (amount < INT_MIN / 2) return INT_MIN;
    return amount * 2;
}

}  // namespace

// ---- one card ----

void SpecialOfferSlot::Init() {
    // Hide shrinks only the taken card, so each deal starts by putting the scale back itself.
    ResetScale();
    auto& rng = Random::Rules();
    const int kind = rng.Range(1, 4);
    // The order matters: the kind picks the list, and the amount depends on the treasure picked
    // from it.
    treasure = GenerateTreasure(kind);
    amount = GenerateAmount(treasure);
    if (Node* face = cardImage.get(); face != nullptr && face->image() != nullptr) {
        face->image()->sprite = cardBack;
    }
    SetShown(backMark, true);
    ShowDeal();
    SetShown(treasureImage, false);
    SetShown(amountText, false);
    SetButton(false);
}

// Reads the hero's area at the moment of the deal. A null result is carried through the whole
// offer: GenerateAmount gives 1, ShowReward keeps the picture hidden and Pay gives nothing.
const Treasure* SpecialOfferSlot::GenerateTreasure(int _type) const {
    const MenuArea* menu = Globals::actualMenuArea;
    const Area* area = menu != nullptr ? menu->area : nullptr;
    if (area == nullptr) return nullptr;
    switch (_type) {
        case kindGoldHealthStrength:
            return AreaPicks::FindTreasureByWeightForShop(area->goldHealthStrengthInArea);
        case kindGems:
            return AreaPicks::FindTreasureByWeightForShop(area->gemsInArea);
        case kindMaterials:
            return AreaPicks::FindTreasureByWeightForShop(area->materialsInArea);
        default:
            return nullptr;
    }
}

// Gold, health and strength double the tile's amount, while gems and materials grow with the menu
// area's index. For index 2 the bounds passed to the generator are 4 and 6 for gems, 4 and 7 for
// materials.
int SpecialOfferSlot::GenerateAmount(const Treasure* _treasure) const {
    if (_treasure == nullptr) return 1;
    const MenuArea* menu = Globals::actualMenuArea;
    const int i = menu != nullptr ? menu->index : 0;
    switch (_treasure->treasureType) {
        case TreasureType::gold:
        case TreasureType::health:
        case TreasureType::strength:
            return Doubled(Calculations::GetTreasureAmount(*_treasure));
        case TreasureType::gems:
            return Random::Rules().Range(i + 2, i + 4);
        case TreasureType::material:
            return Random::Rules().Range(i + 2, i + 5);
        default:
            return 1;
    }
}

// Every check comes before the card is touched, so a refused tap leaves no enlarged card behind.
// The controlScript pointer is null until the offer's first Show, and until then the card ignores
// taps.
void SpecialOfferSlot::FlipCard() {
    if (controlScript == nullptr || controlScript->selectedSlot != nullptr) return;
    if (!ButtonOn() || !controlScript->IsOpen()) return;
    if (Node* card = rt.get()) {
        // Moved to the front first, so that the enlarged card lies over its neighbours.
        card->SetAsLastSibling();
        card->localScale = {pickedScale, pickedScale, 1.0f};
    }
    if (Node* anim = flipCardAnim.get(); anim != nullptr && anim->animator() != nullptr) {
        anim->animator()->Play("flip");
    }
    controlScript->FlipCard(*this);
}

// Writes the picture and the number but not their visibility, so Init can fill them in while the
// card stays face down.
void SpecialOfferSlot::ShowDeal() {
    if (Node* picture = treasureImage.get(); picture != nullptr && picture->image() != nullptr) {
        picture->image()->sprite = treasure != nullptr ? TreasureSprite(*treasure) : "";
    }
    if (Node* label = amountText.get(); label != nullptr && label->text() != nullptr) {
        label->text()->text = Helpers::NumberToString(amount);
    }
}

void SpecialOfferSlot::ShowReward() {
    if (Node* face = cardImage.get(); face != nullptr && face->image() != nullptr) {
        face->image()->sprite = cardFront;
    }
    // The face shows what the card paid.
    ShowDeal();
    SetShown(treasureImage, treasure != nullptr);
    SetShown(amountText, true);
    // FaceUp reads this mark, so hiding it is also what records the card as turned.
    SetShown(backMark, false);
}

void SpecialOfferSlot::SetTint(Color _color) {
    SetImageColor(bgrImage, _color);
    SetImageColor(cardImage, _color);
    SetImageColor(treasureImage, _color);
    SetImageColor(backMark, _color);
    if (Node* label = amountText.get(); label != nullptr && label->text() != nullptr) {
        label->text()->color = _color;
    }
}

void SpecialOfferSlot::ResetScale() {
    if (Node* card = rt.get()) card->localScale = {1.0f, 1.0f, 1.0f};
}

void SpecialOfferSlot::SetButton(bool _on) {
    if (Node* n = button.get()) n->AddButton().interactable = _on;
}

// A missing node or a node without a Button counts as off, so such a card cannot be taken.
bool SpecialOfferSlot::ButtonOn() const {
    const Node* n = button.get();
    return n != nullptr && n->button() != nullptr && n->button()->interactable;
}

bool SpecialOfferSlot::FaceUp() const {
    const Node* mark = backMark.get();
    return mark != nullptr && !mark->ActiveSelf();
}

// ---- the offer ----

SpecialOffer::SpecialOffer(Engine& engine) : engine_(engine) {
    instance = this;
}

SpecialOffer::~SpecialOffer() {
    // The scheduled steps capture this object and watch its lifetime, so it ends before anything
    // else is torn down.
    lifetime_.End();
    if (instance == this) instance = nullptr;
}

void SpecialOffer::SetAllButtons(bool on) {
    for (auto& slot : slots) slot->SetButton(on);
}

void SpecialOffer::TintAll(Color color) {
    for (auto& slot : slots) slot->SetTint(color);
}

// With a window motion the root is switched on before Show, and closing leaves the root alone and
// only calls the motion's Hide. Without one, the root node itself is switched both ways.
void SpecialOffer::ShowWindow(bool shown) {
    if (window != nullptr) {
        if (shown) {
            if (Node* root = specialOfferWindow.get()) root->SetActive(true);
            window->Show();
        } else {
            window->Hide();
        }
        return;
    }
    if (Node* root = specialOfferWindow.get()) root->SetActive(shown);
}

void SpecialOffer::Show(Location& _location, MonsterLocation* _monsterLocation) {
    (void)_monsterLocation;
    // The window covers the floor, so a second opening can only come from code; dealing again
    // while it is open would let the player look at a second hand.
    if (open_) return;
    open_ = true;
    selectedSlot = nullptr;
    // A deal or a face-up step of the last offer must not reach this one.
    dealSteps_.Cancel();
    faceUpSteps_.Cancel();
    // The cards stay grey and dead to taps until the steps below run.
    SetAllButtons(false);
    TintAll(grey);
    for (auto& slot : slots) {
        slot->controlScript = this;
        slot->Init();
    }
    location = &_location;
    if (Sound() != nullptr) Sound()->PlayUITapSound();
    ShowWindow(true);
    // Both delays count from the opening: buttons at 0.3 s, then a further 0.4 - 0.3 = 0.1 s to
    // the white tint. The second wait is a difference, so whiteTintDelay must not be smaller than
    // buttonsOnDelay.
    dealSteps_ = engine_.scheduler.Steps(lifetime_.Watch())
                     .Wait(buttonsOnDelay)
                     .Then([this] { SetAllButtons(true); })
                     .Wait(whiteTintDelay - buttonsOnDelay)
                     .Then([this] { TintAll(Color::White()); })
                     .Start();
}

void SpecialOffer::FlipCard(SpecialOfferSlot& _slot) {
    if (!open_ || selectedSlot != nullptr) return;
    // Set before Pay, so that any further call is turned away by the check above and the offer
    // pays once.
    selectedSlot = &_slot;
    // A card taken between the buttons coming on and the white tint keeps the others grey.
    dealSteps_.Cancel();
    SetAllButtons(false);
    TintAll(grey);
    _slot.SetTint(Color::White());
    // Paid at the tap and not when the card turns 0.25 s later, so closing the window in between
    // does not cost the player the reward.
    Pay(_slot);
    faceUpSteps_ = engine_.scheduler.Steps(lifetime_.Watch())
                       .Wait(faceUpDelay)
                       .Then([this, &_slot] { TurnFaceUp(_slot); })
                       .Start();
    if (Sound() != nullptr) Sound()->PlaySoundPickSomething();
    if (location != nullptr) location->SetEventTrigger(false, tileTapsOffDelay);
}

// Pays the amount stored at the deal, the same number the card shows. Only gems and materials are
// reported to the quests, and the callback is tested first because calling an empty std::function
// throws.
void SpecialOffer::Pay(const SpecialOfferSlot& slot) {
    RewardsManager* rewards = RewardsManager::instance;
    SoundManager* sound = Sound();
    const Treasure* t = slot.treasure;
    if (t == nullptr || rewards == nullptr) return;
    switch (t->treasureType) {
        case TreasureType::gold:
            rewards->RewardGold(slot.amount);
            if (sound != nullptr) sound->PlaySoundPickGold();
            break;
        case TreasureType::gems:
            rewards->RewardGems(*t, slot.amount);
            if (evaluateQuests) evaluateQuests(-1, t, slot.amount);
            if (sound != nullptr) sound->PlaySoundPickTreasure();
            break;
        case TreasureType::health:
            rewards->RewardHP(slot.amount);
            if (sound != nullptr) sound->PlaySoundHealth();
            break;
        case TreasureType::strength:
            rewards->RewardStrength(slot.amount);
            if (sound != nullptr) sound->PlaySoundPickTreasure();
            break;
        case TreasureType::material:
            rewards->RewardMaterials(*t, slot.amount);
            if (evaluateQuests) evaluateQuests(-1, t, slot.amount);
            if (sound != nullptr) sound->PlaySoundPickTreasure();
            break;
        default:
            break;
    }
}

// Places the effect by the back mark before ShowReward hides that mark, then shows the card's
// contents.
void SpecialOffer::TurnFaceUp(SpecialOfferSlot& slot) {
    if (Node* effect = rewardEffect.get()) {
        if (const Node* mark = slot.backMark.get()) effect->SetWorldPosition(mark->WorldPosition());
        // Over the card, which was brought to the front when it was taken.
        effect->SetAsLastSibling();
        effect->SetActive(true);
        effect->AddParticles().Play();
    }
    slot.ShowReward();
}

// Leaves faceUpSteps_ running, so a card taken just before closing still turns; the next Show
// cancels the step if it is still pending. The selectedSlot pointer also stays set until then.
void SpecialOffer::Hide() {
    if (!open_) return;
    open_ = false;
    // Buttons that came on after the window closed could be tapped when it opens again.
    dealSteps_.Cancel();
    SetAllButtons(false);
    if (selectedSlot != nullptr) selectedSlot->ResetScale();
    ShowWindow(false);
}

}  // namespace ashgrove
