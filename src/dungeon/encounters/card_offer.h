#pragma once
// The card offer of a floor: three face-down cards, of which the player turns over one and takes
// what it shows (gold, health or strength at twice a tile's amount, a few gems or materials).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/lifetime.h"
#include "platform/node.h"
#include "platform/scheduler.h"

namespace ashgrove {

class Engine;
class Location;
class MenuWindow;
class MonsterLocation;
class SpecialOffer;
struct Treasure;

// One card of the offer: its deal (kind, treasure, amount), its face and its tint.
class SpecialOfferSlot {
  public:
    // The three kinds a card deals; any other kind deals nothing.
    static constexpr int kindGoldHealthStrength = 1;
    static constexpr int kindGems = 2;
    static constexpr int kindMaterials = 3;

    SpecialOffer* controlScript = nullptr;
    NodeRef button;         // the node whose Button turns the card over
    NodeRef bgrImage;       // the card's frame
    NodeRef treasureImage;  // hidden until the card is face up
    NodeRef backMark;       // shown while the card is face down
    NodeRef amountText;     // hidden until the card is face up
    NodeRef rt;             // the card's node
    NodeRef flipCardAnim;   // node with an Animator that has a "flip" state
    NodeRef cardImage;      // shows cardBack or cardFront
    std::string cardBack = "card_back";
    std::string cardFront = "card_front_panel";
    const Treasure* treasure = nullptr;
    int amount = 0;
    // The flip leaves the taken card this much larger until the window closes.
    float pickedScale = 1.1f;

    // A new deal, face down, its button off.
    void Init();
    // The card's button.
    void FlipCard();
    // The weighted pick of the hero area's list of the kind; null for an empty list, an unknown
    // kind or no hero area.
    const Treasure* GenerateTreasure(int _type) const;
    int GenerateAmount(const Treasure* _treasure) const;
    // Face up: the front picture, the treasure and its amount shown, the back mark hidden.
    void ShowReward();
    void SetTint(Color _color);
    void ResetScale();
    void SetButton(bool _on);
    bool ButtonOn() const;
    bool FaceUp() const;

  private:
    // The treasure's picture and the amount on the card's face, shown or not.
    void ShowDeal();
};

class SpecialOffer {
  public:
    static inline SpecialOffer* instance = nullptr;
    static constexpr float buttonsOnDelay = 0.3f;
    static constexpr float whiteTintDelay = 0.4f;
    static constexpr float faceUpDelay = 0.25f;
    static constexpr float tileTapsOffDelay = 0.1f;
    static constexpr Color grey{0.5f, 0.5f, 0.5f, 1.0f};

    explicit SpecialOffer(Engine& engine);
    ~SpecialOffer();
    SpecialOffer(const SpecialOffer&) = delete;
    SpecialOffer& operator=(const SpecialOffer&) = delete;

    // Scene parts, set by the window's layout.
    NodeRef specialOfferWindow;
    MenuWindow* window = nullptr;  // the window's motion; without it the node is switched
    std::vector<std::unique_ptr<SpecialOfferSlot>> slots;
    NodeRef rewardEffect;  // node with particles, played where the taken card turns

    Location* location = nullptr;
    SpecialOfferSlot* selectedSlot = nullptr;

    // Counts a gem or material card for the local quests (monster index -1, kind, amount).
    std::function<void(int monsterIndex, const Treasure* treasure, int amount)> evaluateQuests;

    // Deals new cards for the tile and opens the window; the encounter's figure on the tile
    // plays no part in the offer.
    void Show(Location& _location, MonsterLocation* _monsterLocation);
    // Takes the card: the only one of this offer.
    void FlipCard(SpecialOfferSlot& _slot);
    // The close button.
    void Hide();

    bool IsOpen() const { return open_; }

  private:
    void SetAllButtons(bool on);
    void TintAll(Color color);
    void Pay(const SpecialOfferSlot& slot);
    void TurnFaceUp(SpecialOfferSlot& slot);
    void ShowWindow(bool shown);

    Engine& engine_;
    bool open_ = false;
    StepHandle dealSteps_;    // buttons on and white tint after opening
    StepHandle faceUpSteps_;  // the taken card turning face up
    Lifetime lifetime_;
};

}  // namespace ashgrove
