/*
 * Holds the shared table of texts and the list of handlers that want to know of a language change.
 * LocalisationInit::Init empties and refills the table, and Localize then searches it using the
 * language number in Globals::playerStats. Table and event are static, so all users see the same
 * ones. Neither filling the table nor looking a text up raises the event; code that changes the
 * language has to call Raise for texts already on screen to follow.
 */
#include "ui/localization.h"

#include <algorithm>

#include "core/globals.h"

namespace ashgrove {

LocalizationEvent::Token LocalizationEvent::Subscribe(std::function<void()> handler) {
    // Tokens count upwards and are not handed out again, so an old token cannot remove a later
    // subscriber.
    const Token token = next_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void LocalizationEvent::Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void LocalizationEvent::Raise() const {
    // A handler may unsubscribe while the event runs: call a snapshot.
    const auto snapshot = handlers_;
    // A handler subscribed during this loop is not in the snapshot and is first called by the next
    // Raise.
    for (const auto& [token, handler] : snapshot) {
        if (handler) handler();
    }
}

void LocalizationManager::Initialize() {
    LocalizationEntries.clear();
}

void LocalizationManager::AddLocalization(std::string key, std::string lang01, std::string lang02,
                                          std::string lang03, std::string lang04,
                                          std::string lang05, std::string lang06,
                                          std::string lang07, std::string lang08,
                                          std::string lang09, std::string lang10) {
    // Keys are not checked for duplicates: Localize stops at the first match, so a key added twice
    // keeps showing its first texts.
    LocalizationEntries.push_back(
        {std::move(key),
         {std::move(lang01), std::move(lang02), std::move(lang03), std::move(lang04),
          std::move(lang05), std::move(lang06), std::move(lang07), std::move(lang08),
          std::move(lang09), std::move(lang10)}});
}

std::string LocalizationManager::Localize(const std::string& key) {
    if (key.empty()) return "";
    const int language = Globals::playerStats.Language;
    // Tested before the search, so in the test language even an unknown key shows the marker; only
    // an empty key still gives "".
    if (language == TestLanguage) return "-LOC. TEST-";
    const auto entry = std::find_if(LocalizationEntries.begin(), LocalizationEntries.end(),
                                    [&key](const LocalizationEntry& e) { return e.key == key; });
    if (entry == LocalizationEntries.end()) return "";
    // A language outside the table's columns (0 before the save is loaded) reads column 1.
    const int column = language >= 1 && language <= NumberOfLanguages ? language : 1;
    // Language 2 reads index 1, while 0 or 11 falls back to index 0. An empty column does not fall
    // back: "Gold" in language 2 gives "".
    return entry->localisedTexts[static_cast<std::size_t>(column - 1)];
}

void LocalisationInit::Init() {
    // Emptying first lets Init run again without doubling the entries.
    LocalizationManager::Initialize();
    AddLocalization("Loading_screen_info",
                    "Game data is stored primarily on\nthe device, but you can backup your\n"
                    "progress anytime to the cloud.",
                    "Игровые данные хранятся на устройстве,\nно вы в любой момент можете "
                    "сохранить\nсвой прогресс на сервере.");
    AddLocalization("Character_available_after", "Available after you beat dungeon");
    AddLocalization("Level", "Level");
    AddLocalization("Gold", "Gold");
    AddLocalization("Gems", "Gems");
    AddLocalization("HP", "HP bonus");
    AddLocalization("STR", "STR bonus");
    AddLocalization("MinDungeon", "1st dungeon");
    AddLocalization("Probability", "Probability");
    AddLocalization("ClaimReward", "Claim your reward!");
    AddLocalization("Completed", "Completed!");
    AddLocalization("New_quest_added", "New quest added to your quest book!");
    // Localize returns the %1% and %2% marks and the colour tag untouched, so filling them in is
    // left to the caller.
    AddLocalization("Quest_desc_kill", "Defeat <color=#FF8>%1%</color> %2%s.");
    AddLocalization("Quest_desc_collect", "Collect <color=#FF8>%1%</color> %2%s.");
}

}  // namespace ashgrove
