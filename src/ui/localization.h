#pragma once
// The small table of texts looked up by key, one column per language (column 1 English,
// column 2 Russian), and the event that tells text widgets to look their text up again.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ashgrove {

// An event without arguments; subscribers are called in subscription order.
class LocalizationEvent {
  public:
    using Token = std::uint64_t;

    Token Subscribe(std::function<void()> handler);
    // Unknown or already removed tokens are ignored.
    void Unsubscribe(Token token);
    void Raise() const;
    std::size_t SubscriberCount() const { return handlers_.size(); }

  private:
    std::vector<std::pair<Token, std::function<void()>>> handlers_;
    Token next_ = 1;
};

class LocalizationManager {
  public:
    static constexpr int NumberOfLanguages = 10;
    static constexpr int TestLanguage = 99;  // every lookup shows "-LOC. TEST-"

    struct LocalizationEntry {
        std::string key;
        std::array<std::string, NumberOfLanguages> localisedTexts;  // column c at c - 1
    };

    static inline std::vector<LocalizationEntry> LocalizationEntries;
    static inline LocalizationEvent LocalizationChanged;

    static void Initialize();
    static void AddLocalization(std::string key, std::string lang01, std::string lang02 = "",
                                std::string lang03 = "", std::string lang04 = "",
                                std::string lang05 = "", std::string lang06 = "",
                                std::string lang07 = "", std::string lang08 = "",
                                std::string lang09 = "", std::string lang10 = "");
    // The text of column PlayerStats.Language; "" for an unknown key or an empty column.
    static std::string Localize(const std::string& key);
};

// Fills the table with the game's keys when the scene is created.
class LocalisationInit {
  public:
    static void Init();
    template <typename... Texts>
    static void AddLocalization(std::string key, Texts&&... texts) {
        LocalizationManager::AddLocalization(std::move(key), std::forward<Texts>(texts)...);
    }
};

}  // namespace ashgrove
