// The bestiary window, its entries and the monster detail card.
#include "combat/bestiary.h"

#include <cstddef>

#include "core/globals.h"
#include "core/helpers.h"
#include "ui/localization.h"
#include "ui/motion/fades.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

// Fills a grid of monster entries from the saved reveal bytes and opens a detail card for one the
// player has uncovered. Opening the window runs Evaluate on each entry, which redraws it and hands
// it the back pointer that IconTapped needs. A tap then passes the entry to the card, which keeps
// it so that closing can send the card back towards the same icon. Node references are checked
// before use, so a missing node just leaves its part of the picture out.
void SetActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->SetActive(on);
}

void SetSprite(const NodeRef& ref, const std::string& sprite) {
    if (Node* n = ref.get()) n->AddImage().sprite = sprite;
}

void SetText(const NodeRef& ref, const std::string& text) {
    if (Node* n = ref.get()) n->AddText().text = text;
}

// The coefficient is a multiplier and the text shows its surplus over 1: 1.25 gives (1.25 - 1) *
// 100 = 25, shown as +25%.
std::string Bonus(const char* key, float coef) {
    return LocalizationManager::Localize(key) + ": <color=#FFFF00>+" +
           Helpers::NumberToString((coef - 1.0f) * 100.0f, 0) + "</color>%";
}

}  // namespace

bool BestiaryEntry::Uncovered() const {
    if (monster == nullptr) return false;
    const auto& bytes = Globals::playerStats.monstersRevealed;
    const int i = monster->monsterIndex;
    // Monster indices start at 1 and the bytes at 0, so index 3 reads byte 2. An index below 1 or
    // past the end of a shorter list counts as not uncovered.
    return i >= 1 && static_cast<std::size_t>(i) <= bytes.size() &&
           bytes[static_cast<std::size_t>(i) - 1] != 0;
}

// Safe to repeat: each call sets the picture again from the current reveal byte, so an entry can
// turn from silhouette to full colour between two openings.
void BestiaryEntry::Evaluate(Bestiary& _bestiaryScript) {
    BestiaryScript = &_bestiaryScript;
    const std::string sprite = monster != nullptr ? monster->monsterSprite : std::string();
    SetSprite(MainImage, sprite);
    SetSprite(BgrImage, sprite);
    const bool seen = Uncovered();
    // Black tint over the monster's own sprite makes the silhouette; white shows the sprite
    // unchanged.
    SetColor(seen ? Color::White() : Color::Black());
    SetActive(BgrImage, seen);
    if (Node* b = MonsterButton.get()) b->AddButton().interactable = seen;
    // seen implies a monster, since Uncovered is false without one; that is what allows the
    // dereference here.
    if (seen) SetText(MainText, monster->monsterName);
    SetActive(MainText, seen);
}

void BestiaryEntry::IconTapped() {
    // A silhouette's button is disabled; a scripted tap gets the same answer.
    if (!Uncovered() || BestiaryScript == nullptr) return;
    if (SoundManager::instance) SoundManager::instance->PlayUITapSound();
    BestiaryScript->MonsterDetail.Show(*this);
}

void BestiaryEntry::SetColor(Color _color) {
    if (Node* n = MainImage.get()) n->AddImage().color = _color;
}

std::string MonsterDetail::HPText(const Monster& m) {
    return Bonus("HP", m.hpCoef);
}

std::string MonsterDetail::STRText(const Monster& m) {
    return Bonus("STR", m.strCoef);
}

std::string MonsterDetail::MinDungeonText(const Monster& m) {
    return LocalizationManager::Localize("MinDungeon") + ": <color=#FFFF00>" +
           Helpers::NumberToString(static_cast<float>(m.minDungeon), 0) + "</color>";
}

std::string MonsterDetail::ProbabilityText(const Monster& m) {
    return LocalizationManager::Localize("Probability") + ": <color=#FFFF00>" +
           Helpers::NumberToString(static_cast<float>(m.weight), 0) + "</color>%";
}

void MonsterDetail::Show(BestiaryEntry& _monsterEntry) {
    if (_monsterEntry.monster == nullptr) return;
    // Kept for Hide. The pointer stays good while the list grows, because Bestiary holds its
    // entries through unique_ptr.
    MonsterEntry = &_monsterEntry;
    const Monster& m = *_monsterEntry.monster;
    SetSprite(MainImage, m.monsterSprite);
    SetSprite(BgrImage, m.monsterSprite);
    SetText(MainText, m.monsterName);
    SetText(MonsterHP, HPText(m));
    SetText(MonsterSTR, STRText(m));
    SetText(MonsterMinDung, MinDungeonText(m));
    SetText(MonsterProbab, ProbabilityText(m));
    if (MonsterDetailWindow != nullptr) {
        if (Node* window = MonsterDetailWindow->node()) {
            if (const Node* at = _monsterEntry.MainImage.get()) {
                window->SetWorldPosition(at->WorldPosition());
            }
        }
        MonsterDetailWindow->Go(true, {0.0f, openOffsetY, 0.0f});
    }
    SetActive(Fader, true);
}

void MonsterDetail::Hide() {
    if (MonsterDetailWindow != nullptr) {
        // Stays at the default vector when no entry was shown or its image node is gone.
        Vec3 back;
        if (MonsterEntry != nullptr) {
            if (const Node* at = MonsterEntry->MainImage.get()) back = at->localPosition;
        }
        MonsterDetailWindow->Go(false, back);
    }
    SetActive(Fader, false);
}

Bestiary::Bestiary(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

Bestiary::~Bestiary() {
    if (instance == this) instance = nullptr;
}

void Bestiary::Awake() {
    SetActive(MonsterDetail.card, false);
}

void Bestiary::Show() {
    // Entries come first, so kinds uncovered since the last opening are already drawn when the
    // window appears.
    for (auto& entry : BestiaryEntries) entry->Evaluate(*this);
    if (MenuWindow != nullptr) MenuWindow->Show();
    SetActive(MonsterDetail.card, true);
}

void Bestiary::Hide() {
    if (MenuWindow != nullptr) MenuWindow->Hide();
    SetActive(MonsterDetail.card, false);
}

void Bestiary::ShowDetail(BestiaryEntry& _monsterEntry) {
    MonsterDetail.Show(_monsterEntry);
}

}  // namespace ashgrove
