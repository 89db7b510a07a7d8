#pragma once
// Settings of the installation: every web address, external link and service name the game
// uses. They come from settings.json in the data folder and from command-line flags (flags win);
// an empty address turns its feature off.
#include <optional>
#include <string>
#include <vector>

namespace ashgrove {

struct Settings {
    std::string facebookLink;
    std::string twitterLink;
    std::string storePageLink;
    std::string parametersFileUrl;
    std::string messageFileUrl;
    std::string rewardCodesUrl;
    std::string adUnitIdRewarded;
    std::string adUnitIdBanner;
    std::string houseAds = "on";      // "on" or "off": the built-in ad provider
    std::string analyticsFile;        // events go here as JSON lines; empty = analytics off
    std::string cloudFolder;          // folder of the cloud backup; empty = no cloud
};

// One entry per setting: its key in settings.json, its command-line flag and a help line.
struct SettingInfo {
    const char* key;
    const char* flag;
    const char* help;
    std::string Settings::*field;
};

const std::vector<SettingInfo>& SettingsTable();

struct SettingsLoadResult {
    Settings settings;
    std::vector<std::string> warnings;  // unknown keys: reported, never fatal
    std::optional<std::string> error;   // a file that cannot be used: start-up stops
};

// A missing file gives the defaults. The file is one JSON object of string values.
SettingsLoadResult LoadSettingsFile(const std::string& path, const Settings& defaults = {});
// Checks values that have a fixed form (houseAds "on"/"off", addresses that must be web links).
std::optional<std::string> ValidateSettings(const Settings& s);

// $XDG_DATA_HOME/ashgrove, else $HOME/.local/share/ashgrove, else ./ashgrove-data.
std::string DefaultDataDir();

}  // namespace ashgrove
