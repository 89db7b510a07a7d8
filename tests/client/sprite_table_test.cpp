// Every picture the content names gets a look of its own (a shape or an emoji, never the
// unknown fallback), pictures of creatures and treasures are glyphs, tiles are shapes that
// tell the seasons and covered from uncovered apart.
#include "platform/sdl/sprite_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace ashgrove {
namespace {

// Picks picture fields by key name alone. Leaving out the first letter lets a search match either
// case, as in sprite and bossSprite, while ProgressBar and SelectDung count only at the start of a
// key. A field whose key fits none of these goes untested, so a new kind of picture field in the
// content has to be added here.
bool IsPictureField(const std::string& key) {
    static const std::set<std::string> named = {"dummy", "helmets", "shields", "armors", "weapons"};
    return named.count(key) || key.find("prite") != std::string::npos ||
           key.find("tairs") != std::string::npos || key.find("ProgressBar") == 0 ||
           key.find("SelectDung") == 0 || key == "TileBlocker";
}

// Walks the JSON depth first, with key naming the nearest enclosing object field. An array passes
// its own key on, so the strings listed under helmets are all collected, while a string in an
// object inside that array is judged by its own key.
void CollectPictures(const nlohmann::json& j, const std::string& key, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) CollectPictures(v, k, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectPictures(v, key, out);
    } else if (j.is_string() && IsPictureField(key)) {
        out.insert(j.get<std::string>());
    }
}

// Gathers the names from six files into one set, so a picture named twice counts once. A file that
// cannot be opened makes parse throw, which fails the test instead of shrinking the set.
std::set<std::string> ContentPictures() {
    std::set<std::string> pictures;
    for (const char* file :
         {"areas", "artefacts", "equipment", "heroes", "monsters", "treasures"}) {
        std::ifstream in(std::string(ASHGROVE_CONTENT) + "/" + file + ".json");
        CollectPictures(nlohmann::json::parse(in), "", pictures);
    }
    return pictures;
}

TEST(SpriteTable, EveryPictureOfTheContentHasALookOfItsOwn) {
    const std::set<std::string> pictures = ContentPictures();
    // Guards the loop below, which would pass without checking anything if the field names stopped
    // matching and the set came out empty.
    ASSERT_GT(pictures.size(), 200u);  // monsters, tiles, equipment, artefacts, treasures
    for (const std::string& name : pictures) {
        const SpriteLook look = LookForSprite(name);
        EXPECT_NE(look.shape, SpriteShape::rounded) << name << " falls back to the unknown look";
        if (look.shape == SpriteShape::emoji) {
            EXPECT_FALSE(look.emoji.empty()) << name;
        }
    }
}

TEST(SpriteTable, CreaturesTreasuresAndIconsAreGlyphs) {
    struct Case {
        const char* sprite;
        const char* emoji;
    };
    // Glyphs are compared as exact strings, so the same sign with a variation selector added would
    // fail.
    const Case cases[] = {
        {"rat", "🐀"},
        {"dragon_whelp", "🐉"},
        {"gold_pile", "💰"},
        {"chest_closed", "🧰"},
        {"crate", "📦"},
        {"skull", "💀"},
        {"knight_weapon_3", "⚔"},
        {"rogue_shield_1", "🛡"},
        {"icon_key", "🔑"},
        {"spell_bomb", "💣"},
        {"music_off", "🔇"},
        {"crypt_stairsDownLocked", "🔒"},
        {"cloud", "☁"},
    };
    for (const Case& c : cases) {
        const SpriteLook look = LookForSprite(c.sprite);
        EXPECT_EQ(look.shape, SpriteShape::emoji) << c.sprite;
        EXPECT_EQ(look.emoji, c.emoji) << c.sprite;
    }
    // Gems share a glyph and differ by tint.
    EXPECT_NE(LookForSprite("ruby").tint, LookForSprite("sapphire").tint);
}

TEST(SpriteTable, TilesAndInterfaceShapes) {
    struct Case {
        const char* sprite;
        SpriteShape shape;
    };
    // Close names with different shapes show that sharing a word is not enough: progress_fill is a
    // bar and progress_normal a frame, yet crypt_progressBarNormal is a bar. The last row pins the
    // fallback shape that the content test above rules out.
    const Case cases[] = {
        {"", SpriteShape::plain},
        {"button", SpriteShape::button},
        {"panel", SpriteShape::panel},
        {"bar_frame", SpriteShape::frame},
        {"bar_fill", SpriteShape::bar},
        {"crypt_progressBarNormal", SpriteShape::bar},
        {"loading_background", SpriteShape::background},
        {"menu_world", SpriteShape::background},
        {"ashgrove_woods_spring_tile_1", SpriteShape::tileCovered},
        {"crypt_hidden_2", SpriteShape::tileCovered},
        {"ember_caves_floor_2", SpriteShape::tileOpen},
        {"lava_pits_bottom_1", SpriteShape::tileOpen},
        {"dungeon_bgr_winter", SpriteShape::background},
        {"upper_bgr_infinite_spring", SpriteShape::background},
        {"hud_TopBgr", SpriteShape::panel},
        {"message_bgr", SpriteShape::panel},
        {"progress_fill", SpriteShape::bar},
        {"progress_normal", SpriteShape::frame},
        {"low_hp_overlay", SpriteShape::plain},
        {"dungeon_unlocked", SpriteShape::button},
        {"dungeon_locked", SpriteShape::button},
        {"no_such_picture_anywhere", SpriteShape::rounded},
    };
    for (const Case& c : cases) EXPECT_EQ(LookForSprite(c.sprite).shape, c.shape) << c.sprite;
    // The two names differ only in the season, so the season alone has to change base.
    EXPECT_NE(LookForSprite("ashgrove_woods_spring_tile_1").base,
              LookForSprite("ashgrove_woods_winter_tile_1").base);
    // An open entry of the dungeon list is lit, a locked one grey.
    EXPECT_NE(LookForSprite("dungeon_unlocked").base, LookForSprite("dungeon_locked").base);
    // Likewise for open tiles: the same floor number in two areas must not look alike.
    EXPECT_NE(LookForSprite("ember_caves_floor_1").base,
              LookForSprite("frost_hollow_floor_1").base);
}

}  // namespace
}  // namespace ashgrove
