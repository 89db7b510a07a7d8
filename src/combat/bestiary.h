#pragma once
// The bestiary window: every monster kind as an entry, a black silhouette until the kind has
// been uncovered on a tile once, and a detail card with its modifiers, first dungeon and weight.
#include <memory>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/node.h"

namespace ashgrove {

class Bestiary;
class FadeScaleMove;
class MenuWindow;

class BestiaryEntry {
  public:
    const Monster* monster = nullptr;
    NodeRef MainImage, BgrImage;
    NodeRef MainText;
    NodeRef MonsterButton;
    Bestiary* BestiaryScript = nullptr;

    // The kind's byte in PlayerStats.monstersRevealed is set.
    bool Uncovered() const;
    void Evaluate(Bestiary& _bestiaryScript);
    void IconTapped();
    void SetColor(Color _color);
};

class MonsterDetail {
  public:
    static constexpr float openOffsetY = 20.0f;

    NodeRef card;  // the card object, enabled while the window is open
    FadeScaleMove* MonsterDetailWindow = nullptr;
    NodeRef Fader;  // the dimmer behind the card
    NodeRef MainImage, BgrImage, MainText;
    NodeRef MonsterHP, MonsterSTR, MonsterMinDung, MonsterProbab;
    BestiaryEntry* MonsterEntry = nullptr;

    void Show(BestiaryEntry& _monsterEntry);
    void Hide();
    // The card's texts for a kind, as shown.
    static std::string HPText(const Monster& m);
    static std::string STRText(const Monster& m);
    static std::string MinDungeonText(const Monster& m);
    static std::string ProbabilityText(const Monster& m);
};

class Bestiary final : public Behaviour {
  public:
    static inline Bestiary* instance = nullptr;

    Bestiary(Engine& engine, Node* node);
    ~Bestiary() override;

    ashgrove::MenuWindow* MenuWindow = nullptr;
    class MonsterDetail MonsterDetail;
    std::vector<std::unique_ptr<BestiaryEntry>> BestiaryEntries;

    // The window is created: the card object starts disabled.
    void Awake();
    void Show();
    void Hide();
    void ShowDetail(BestiaryEntry& _monsterEntry);
};

}  // namespace ashgrove
