/*
 * Turns an optional root folder into the full paths of the two fonts by checking that a regular
 * file sits at each fixed path. Both lookups write to one error string, which is emptied first.
 */
#include "platform/sdl/fonts.h"

#include <filesystem>

namespace ashgrove {
namespace {

struct FontNeed {
    const char* name;
    const char* path;
    const char* package;
};

constexpr FontNeed kTextFont{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "fonts-dejavu-core"};
constexpr FontNeed kEmojiFont{"Noto Color Emoji",
                              "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                              "fonts-noto-color-emoji"};

bool Find(const FontNeed& need, const std::string& root, std::string& path, std::string& error) {
    path = root + need.path;
    std::error_code ec;
    // With the error code passed in, a failed query does not throw and counts as a missing font.
    if (std::filesystem::is_regular_file(path, ec)) return true;
    error += std::string("ashgrove: the font ") + need.name + " is missing (looked for " + path +
             "); install the Debian package " + need.package + ": sudo apt-get install " +
             need.package + "\n";
    return false;
}

}  // namespace

std::optional<FontPaths> FindFonts(std::string& error, const std::string& root) {
    FontPaths paths;
    error.clear();
    // Both lookups run before either result is tested, so two missing fonts give two lines in one
    // message.
    const bool text = Find(kTextFont, root, paths.text, error);
    const bool emoji = Find(kEmojiFont, root, paths.emoji, error);
    if (!text || !emoji) return std::nullopt;
    return paths;
}

}  // namespace ashgrove
