/*
 * Checks the words of the command, opens the store of the data folder and hands it to Dump, Get or
 * Set. The key table drives all three: a key's encoding says how its stored integer or string is
 * to be understood, and its view says whether it lives under its plain name or under the name
 * ProtectedStore gives it. Keys outside the table are used under the name given, with their stored
 * type. Dump is the only one that decodes; Get prints what is stored, and Set writes and then
 * flushes.
 */
#include "app/store_command.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "persistence/key_table.h"
#include "persistence/local_quest_codec.h"
#include "persistence/value_encodings.h"
#include "platform/clock.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/store/protected_store.h"

namespace ashgrove {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* usage =
    "usage: ashgrove store dump [--raw] | get KEY | set KEY VALUE  (with --data-dir DIR)";

// Accepts a text only if all of it is one int: "12" and "-3" pass, while "", "12a", " 12", "+5"
// and numbers outside the range of int give nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

Json Raw(const StoreValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    // Relies on a value that is not an int being a string; std::get would throw for anything else.
    return std::get<std::string>(v);
}

Json Unreadable(const StoreValue& v) {
    return Json{{"unreadable", Raw(v)}};
}

Json DecodeBlocks(const std::string& text, KeyEncoding encoding) {
    const std::size_t width =
        encoding == KeyEncoding::indexedArray ? indexedBlockWidth : byteBlockWidth;
    Json list = Json::array();
    // A partial last block still has its element in a byte array, never in an indexed one.
    const std::size_t blocks = encoding == KeyEncoding::indexedArray
                                   ? text.size() / width
                                   : (text.size() + width - 1) / width;
    for (std::size_t k = 0; k < blocks; ++k) {
        const std::string_view block = std::string_view(text).substr(k * width, width);
        if (encoding == KeyEncoding::indexedArray) {
            const std::optional<int> v = ParseIndexedBlock(block);
            // A block that does not parse becomes null instead of being skipped, so later elements
            // keep their index.
            list.push_back(v ? Json(*v) : Json(nullptr));
        } else {
            const std::optional<std::uint8_t> v = ParseByteBlock(block);
            list.push_back(v ? Json(*v) : Json(nullptr));
        }
    }
    return list;
}

Json QuestJson(const LocalQuest& q) {
    return Json{{"type", q.type == LocalQuestType::kill ? "kill" : "collect"},
                {"_active", q._active},
                {"_expires", q._expires.ToIso8601()},
                {"_monsterToKillIndex", q._monsterToKillIndex},
                {"_treasureToCollectIndex", q._treasureToCollectIndex},
                {"_amount", q._amount},
                {"_completed", q._completed},
                {"_rewardIndex", q._rewardIndex},
                {"_rewardAmount", q._rewardAmount}};
}

// The value of a key-table key as the game reads it; stored is nullopt for a missing key.
Json Decoded(const KeyInfo& key, const std::optional<StoreValue>& stored) {
    // Both pointers are null for a missing key, and exactly one is set for a stored value. The
    // cases below use this to tell a missing key, which gets a default, from one of the wrong
    // type, which is shown as unreadable.
    const int* asInt = stored ? std::get_if<int>(&*stored) : nullptr;
    const std::string* asText = stored ? std::get_if<std::string>(&*stored) : nullptr;
    switch (key.encoding) {
        case KeyEncoding::integer:
        case KeyEncoding::flag: {
            if (stored && !asInt) return Unreadable(*stored);
            if (!stored && key.absentMeansNone) return nullptr;
            // The default takes the same route through ReadsAs as a stored number, so a missing
            // key shows what the game would see.
            const int v = ReadsAs(key.name, asInt ? *asInt : key.defaultValue);
            return key.encoding == KeyEncoding::flag ? Json(DecodeFlag(v)) : Json(v);
        }
        case KeyEncoding::indexedArray:
        case KeyEncoding::byteArray:
            if (stored && !asText) return Unreadable(*stored);
            // A missing array decodes as empty text and so gives an empty list.
            return DecodeBlocks(asText ? *asText : std::string(), key.encoding);
        case KeyEncoding::dateText: {
            if (stored && !asText) return Unreadable(*stored);
            // Missing and empty text both read as the minimum date; text that is present but does
            // not parse is unreadable.
            if (!asText || asText->empty()) return DateTime::MinValue().ToIso8601();
            const std::optional<DateTime> d = DecodeDateText(*asText, LocalClock::Current());
            return d ? Json(d->ToIso8601()) : Unreadable(*stored);
        }
        case KeyEncoding::quest: {
            if (!stored) return nullptr;
            // A quest stored as an integer has no text to decode and ends up as unreadable, like a
            // broken one.
            const std::optional<LocalQuest> q = asText ? DecodeLocalQuest(*asText) : std::nullopt;
            return q ? QuestJson(*q) : Unreadable(*stored);
        }
    }
    return nullptr;
}

std::optional<StoreValue> ReadKey(PreferencesStore& store, const KeyInfo& key) {
    return store.Get(key.view == KeyView::protectedView ? ProtectedStore::StoredKey(key.name)
                                                        : key.name);
}

int Dump(PreferencesStore& store, bool raw, std::ostream& out) {
    Json all = Json::object();
    if (raw) {
        // The dereference relies on Keys() listing only keys that Get can find.
        for (const std::string& k : store.Keys()) all[k] = Raw(*store.Get(k));
    } else {
        // Holds names as stored, not as listed in the table, because the second loop walks stored
        // names. With table names, a protected key would be printed twice.
        std::set<std::string> shown;
        for (const KeyInfo& key : FixedKeys()) {
            all[key.name] = Decoded(key, ReadKey(store, key));
            shown.insert(key.view == KeyView::protectedView ? ProtectedStore::StoredKey(key.name)
                                                            : key.name);
        }
        for (const std::string& k : store.Keys()) {
            if (shown.count(k) != 0) continue;
            // The table can still recognise a key that FixedKeys() does not list; such a key is
            // decoded too. It is read directly because k is already the stored name.
            const std::optional<KeyInfo> key = FindKey(k);
            all[k] = key ? Decoded(*key, store.Get(k)) : Raw(*store.Get(k));
        }
    }
    // Hand-edited files may hold text that is not UTF-8; it is shown, not refused.
    out << all.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
}

int Get(PreferencesStore& store, const std::string& name, std::ostream& out, std::ostream& err) {
    const std::optional<KeyInfo> key = FindKey(name);
    const std::optional<StoreValue> v = key ? ReadKey(store, *key) : store.Get(name);
    if (!v) {
        err << "ashgrove: nothing is stored under " << name << '\n';
        return 1;
    }
    if (const int* i = std::get_if<int>(&*v)) {
        out << *i << '\n';
    } else {
        out << std::get<std::string>(*v) << '\n';
    }
    return 0;
}

int Set(PreferencesStore& store, const std::string& name, const std::string& value,
        std::ostream& err) {
    const std::optional<KeyInfo> key = FindKey(name);
    // For a table key the encoding decides, so "5" given to a text key stays a string. For any
    // other key the value decides: "5" is stored as an integer, "5x" as a string.
    const bool wantsInt =
        key ? key->encoding == KeyEncoding::integer || key->encoding == KeyEncoding::flag
            : ParseInt(value).has_value();
    const std::optional<int> number = ParseInt(value);
    // Refused before anything is written, so a bad number leaves the old value in place.
    if (wantsInt && !number) {
        err << "ashgrove: " << name << " holds a whole number; '" << value << "' is not one\n";
        return 1;
    }
    if (key && key->view == KeyView::protectedView) {
        ProtectedStore(store).SetInt(name, *number);
    } else if (wantsInt) {
        store.SetInt(name, *number);
    } else {
        store.SetString(name, value);
    }
    // Success is reported only after the flush, since the command ends here and an unsaved change
    // would be lost.
    if (!store.Flush()) {
        err << "ashgrove: " << name << " could not be saved\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunStoreCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? std::string() : args[0];
    const bool raw = args.size() == 2 && args[1] == "--raw";
    // Decided before the store is opened, so a usage error does not touch the data folder. The
    // word counts also guarantee that args[1] and args[2] exist where they are used below.
    const bool valid = (verb == "dump" && (args.size() == 1 || raw)) ||
                       (verb == "get" && args.size() == 2) || (verb == "set" && args.size() == 3);
    if (!valid) {
        err << usage << '\n';
        return 2;
    }
    // Messages from opening go to err with the program's prefix, which keeps out free for the
    // result, so a dump can be piped into a JSON reader.
    SqliteStore::OpenResult opened = OpenDataFolderStore(
        dataDir, [&err](std::string_view line) { err << "ashgrove: " << line << '\n'; });
    if (!opened.store) {
        err << "ashgrove: " << opened.error << '\n';
        return 1;
    }
    // Borrowed from opened, which must stay alive until the command returns.
    PreferencesStore& store = *opened.store;
    if (verb == "dump") return Dump(store, raw, out);
    if (verb == "get") return Get(store, args[1], out, err);
    return Set(store, args[1], args[2], err);
}

}  // namespace ashgrove
