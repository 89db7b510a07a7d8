/*
 * Builds the card offer, wizard and well windows and links their nodes to the encounter objects
 * that run them. Each builder takes a window frame from AddMenuWindow, fills its panel, stores
 * nodes and the window in the encounter object, sets the close button and only then calls Awake.
 * Button handlers hold the encounter object by reference, so it must outlive the window. The card
 * offer also receives three slot objects, which it owns.
 */
#include "ui/layouts/offer_windows_layout.h"

#include <memory>
#include <string>

#include "dungeon/encounters/well.h"
#include "dungeon/encounters/wizard.h"
#include "dungeon/encounters/card_offer.h"
#include "platform/engine.h"
#include "ui/motion/menu_window.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {
namespace {

constexpr Vec2 kCardSize{140.0f, 200.0f};
// Cards 140 wide with centres 160 apart leave a gap of 20; three of them span -230 to 230 in a
// panel that reaches 250 to each side.
constexpr float kCardSpacing = 160.0f;  // leaves room for the taken card's larger scale
constexpr Vec2 kWideButton{190.0f, 70.0f};

// `number` counts from 1, and card 2 is the middle one: numbers 1, 2 and 3 give x = -160, 0 and
// 160.
void BuildCard(Node& panel, SpecialOffer& offer, int number) {
    // The slot lives on the heap because the click handler keeps a reference to it. Moving the
    // pointer into the offer's list, or growing that list, leaves the slot itself where it is.
    auto slot = std::make_unique<SpecialOfferSlot>();
    SpecialOfferSlot& s = *slot;
    const float x = static_cast<float>(number - 2) * kCardSpacing;
    Node& card =
        AddPanel(panel, "Card" + std::to_string(number), {x, 20.0f, 0.0f}, kCardSize, "card_frame");
    card.image()->raycastTarget = true;
    Button& button = card.AddButton();
    button.onClick = [&s] { s.FlipCard(); };
    // The card ignores taps until other code makes the button interactable.
    button.interactable = false;
    Animator& anim = card.AddAnimator();
    anim.AddState("idle");
    anim.AddState("flip");
    // The face is 10 smaller than the card each way, so 5 of the frame shows on every side. The
    // card starts back side up: the treasure and the amount are built hidden, and the mark is
    // visible.
    Node& face = AddPanel(card, "Face", {}, {kCardSize.x - 10.0f, kCardSize.y - 10.0f}, s.cardBack);
    Node& picture = AddPanel(card, "Treasure", {0.0f, 25.0f, 0.0f}, {84.0f, 84.0f}, "");
    picture.SetActive(false);
    Node& mark = AddPanel(card, "BackMark", {}, {64.0f, 64.0f}, "star_mark");
    Node& amount = AddLabel(card, "Amount", {0.0f, -60.0f, 0.0f}, {120.0f, 44.0f}, "", 28);
    amount.SetActive(false);
    s.controlScript = &offer;
    // The card node carries the button, the frame image and the animator, so several of the slot's
    // fields refer to this one node.
    s.rt = card;
    s.button = card;
    s.bgrImage = card;
    s.flipCardAnim = card;
    s.cardImage = face;
    s.treasureImage = picture;
    s.backMark = mark;
    s.amountText = amount;
    // This comes last because it empties `slot`. Slots are appended and not cleared, so building
    // the window once per offer keeps the list at three, from left to right.
    offer.slots.push_back(std::move(slot));
}

}  // namespace

Node& BuildSpecialOfferWindow(Engine& engine, Node& parent, SpecialOffer& offer) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "SpecialOfferWindow", {500.0f, 520.0f});
    Node& panel = *w.panel;
    AddFittedLabel(panel, "Title", {0.0f, 200.0f, 0.0f}, {440.0f, 60.0f}, "Pick a card", 34);
    for (int number = 1; number <= 3; ++number) BuildCard(panel, offer, number);
    Node& close = AddMenuButton(panel, "Close", {0.0f, -190.0f, 0.0f}, kWideButton, "Close", 28,
                                [&offer] { offer.Hide(); });
    Node& effect = panel.AddChild("RewardEffect");
    Particles& particles = effect.AddParticles();
    particles.duration = 0.6f;
    // The effect stays hidden until the offer switches it on.
    effect.SetActive(false);
    offer.rewardEffect = effect;
    offer.specialOfferWindow = *w.root;
    offer.window = w.window;
    w.window->closeButton = close;
    w.window->Awake();
    return *w.root;
}

Node& BuildWizardWindow(Engine& engine, Node& parent, SpecialEncounterWizard& wizard) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "WizardWindow", {480.0f, 460.0f});
    Node& panel = *w.panel;
    AddPanel(panel, "Wizard", {0.0f, 165.0f, 0.0f}, {90.0f, 90.0f}, "wizard");
    wizard.levelText = AddLabel(panel, "Level", {0.0f, 85.0f, 0.0f}, {440.0f, 50.0f}, "", 30);
    wizard.gemsText = AddLabel(panel, "Gems", {0.0f, 5.0f, 0.0f}, {440.0f, 90.0f}, "", 28);
    // The gem ends at x = -26 and the price box starts at -20, so the two read as one line.
    AddPanel(panel, "PriceGem", {-50.0f, -75.0f, 0.0f}, {48.0f, 48.0f}, "gem");
    wizard.priceText = AddLabel(panel, "Price", {30.0f, -75.0f, 0.0f}, {100.0f, 50.0f}, "", 32);
    // The wizard keeps the upgrade button as well as the texts, so it can reach it after the
    // build; the close button goes only to the window.
    wizard.upgradeButton = AddMenuButton(panel, "Upgrade", {-110.0f, -170.0f, 0.0f}, kWideButton,
                                         "Level up", 28, [&wizard] { wizard.LevelUp(); });
    Node& close = AddMenuButton(panel, "Close", {110.0f, -170.0f, 0.0f}, kWideButton, "Close", 28,
                                [&wizard] { wizard.Hide(); });
    wizard.wizardWindow = *w.root;
    wizard.window = w.window;
    w.window->closeButton = close;
    w.window->Awake();
    return *w.root;
}

Node& BuildWellWindow(Engine& engine, Node& parent, SpecialEncounterWell& well) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "WellWindow", {460.0f, 360.0f});
    Node& panel = *w.panel;
    AddPanel(panel, "Well", {0.0f, 105.0f, 0.0f}, {90.0f, 90.0f}, "well");
    AddFittedLabel(panel, "Question", {0.0f, 10.0f, 0.0f}, {420.0f, 70.0f}, "Drink from the well?",
                   30);
    well.yesButton = AddMenuButton(panel, "Yes", {-110.0f, -110.0f, 0.0f}, kWideButton, "Yes", 28,
                                   [&well] { well.DrinkFormTheWell(); });
    Node& no = AddMenuButton(panel, "No", {110.0f, -110.0f, 0.0f}, kWideButton, "No", 28,
                             [&well] { well.Hide(); });
    // The "No" button is stored twice: the well reaches it as its own button, and the window uses
    // it as its close button.
    well.noButton = no;
    well.wellWindow = *w.root;
    well.window = w.window;
    w.window->closeButton = no;
    w.window->Awake();
    return *w.root;
}

}  // namespace ashgrove
