/*
 * A single table ties a setting's key in settings.json and its command-line flag to a pointer to
 * member, so the loader can fill a field without a branch per name. Loading starts from the
 * caller's defaults, lays the file's strings over them and reports trouble in the result instead
 * of throwing. It does not judge the form of a value: a malformed address loads without error and
 * is caught when ValidateSettings runs on the finished settings.
 */
#include "app/settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/url_opener.h"

namespace ashgrove {

const std::vector<SettingInfo>& SettingsTable() {
    // Built on the first call and kept until the program ends, so pointers and references into the
    // table stay valid.
    static const std::vector<SettingInfo> table = {
        {"facebookLink", "--facebook-link", "first social page of the menu", &Settings::facebookLink},
        {"twitterLink", "--twitter-link", "second social page of the menu", &Settings::twitterLink},
        {"storePageLink", "--store-page-link", "the game's store page", &Settings::storePageLink},
        {"parametersFileUrl", "--parameters-url", "server parameters file (JSON list)",
         &Settings::parametersFileUrl},
        {"messageFileUrl", "--messages-url", "server messages file (JSON list)",
         &Settings::messageFileUrl},
        {"rewardCodesUrl", "--reward-codes-url", "reward codes file", &Settings::rewardCodesUrl},
        {"adUnitIdRewarded", "--ad-unit-rewarded", "rewarded video ad unit id",
         &Settings::adUnitIdRewarded},
        {"adUnitIdBanner", "--ad-unit-banner", "banner ad unit id", &Settings::adUnitIdBanner},
        {"houseAds", "--house-ads", "built-in ad cards: on or off", &Settings::houseAds},
        {"analyticsFile", "--analytics-file", "file for analytics events; empty = off",
         &Settings::analyticsFile},
        {"cloudFolder", "--cloud-folder", "folder that holds the cloud backup; empty = off",
         &Settings::cloudFolder},
    };
    return table;
}

SettingsLoadResult LoadSettingsFile(const std::string& path, const Settings& defaults) {
    // A key absent from the file keeps its default, and a file that cannot be opened returns this
    // value unchanged, with no error.
    SettingsLoadResult result{defaults, {}, std::nullopt};
    std::ifstream in(path, std::ios::binary);
    if (!in) return result;
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text, an empty file included, gives a
    // discarded value that the next check turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = path + ": not a JSON object of settings";
        return result;
    }
    for (const auto& [key, value] : doc.items()) {
        const SettingInfo* info = nullptr;
        for (const SettingInfo& s : SettingsTable()) {
            if (key == s.key) info = &s;
        }
        if (!info) {
            result.warnings.push_back(path + ": unknown setting \"" + key + "\" ignored");
            continue;
        }
        if (!value.is_string()) {
            // Loading stops here, but keys handled earlier have already been applied, so settings
            // returned with an error may be a mix of file and defaults.
            result.error = path + ": setting \"" + key + "\": expected a string";
            return result;
        }
        result.settings.*(info->field) = value.get<std::string>();
    }
    return result;
}

std::optional<std::string> ValidateSettings(const Settings& s) {
    // The match is exact: "On" or an empty string is refused.
    if (s.houseAds != "on" && s.houseAds != "off") {
        return "setting houseAds: expected \"on\" or \"off\", got \"" + s.houseAds + "\"";
    }
    const std::pair<const char*, const std::string*> links[] = {
        {"facebookLink", &s.facebookLink},     {"twitterLink", &s.twitterLink},
        {"storePageLink", &s.storePageLink},   {"parametersFileUrl", &s.parametersFileUrl},
        {"messageFileUrl", &s.messageFileUrl}, {"rewardCodesUrl", &s.rewardCodesUrl},
    };
    for (const auto& [name, value] : links) {
        // Empty passes because it means the feature is off.
        if (!value->empty() && !UrlOpener::IsWebLink(*value)) {
            return std::string("setting ") + name + ": expected an http or https address, got \"" +
                   *value + "\"";
        }
    }
    return std::nullopt;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset, which avoids a path starting at the root
    // such as "/ashgrove".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/ashgrove";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/ashgrove";
    }
    return "ashgrove-data";
}

}  // namespace ashgrove
