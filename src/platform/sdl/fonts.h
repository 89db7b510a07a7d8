#pragma once
// The two fonts the client draws with, found by their Debian paths at start: DejaVu Sans for
// texts (fonts-dejavu-core) and Noto Color Emoji for pictures (fonts-noto-color-emoji).
#include <optional>
#include <string>

namespace ashgrove {

struct FontPaths {
    std::string text;
    std::string emoji;
};

// `root` is put before the system paths (tests point it at a scratch folder). Nullopt with a
// message that names the missing font, where it was looked for and the package to install.
std::optional<FontPaths> FindFonts(std::string& error, const std::string& root = "");

}  // namespace ashgrove
