/*
 * Maps a sprite's name to a look: a coloured shape or a tinted emoji. LookForSprite lowercases the
 * name and asks TileLook, InterfaceLook and PictureLook in turn, and the first answer wins, so the
 * order of the tests matters as much as the tables. An empty optional means "not mine, ask the
 * next". The helpers keep no state, so the same name gives the same look each time.
 */
#include "platform/sdl/sprite_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace ashgrove {
namespace {

// A row of both emoji tables. In kNamedEmoji `sprite` must equal the whole name, in kWordEmoji it
// may appear anywhere in it. Names arrive in lower case, so a row with a capital letter would
// never match.
struct EmojiEntry {
    std::string_view sprite;
    std::string_view emoji;
    Color tint = Color::White();
};

// Tints let one picture serve several sprites: the four gems share an emoji and differ only in
// these colours.
constexpr Color kRed{1.0f, 0.35f, 0.35f, 1.0f};
constexpr Color kBlue{0.45f, 0.6f, 1.0f, 1.0f};
constexpr Color kGreen{0.4f, 1.0f, 0.5f, 1.0f};
constexpr Color kPurple{0.8f, 0.45f, 1.0f, 1.0f};

// Pictures named exactly: monsters, treasures, remains, title art and the hero figures.
const std::array kNamedEmoji = {
    EmojiEntry{"rat", "🐀"},
    EmojiEntry{"bat", "🦇"},
    EmojiEntry{"bone_lord", "☠"},
    EmojiEntry{"dark_knight", "🤺"},
    EmojiEntry{"dragon_whelp", "🐉"},
    EmojiEntry{"fire_imp", "👿"},
    EmojiEntry{"frost_wolf", "🐺"},
    EmojiEntry{"ghoul", "🧟"},
    EmojiEntry{"goblin", "👺"},
    EmojiEntry{"lich", "🧛"},
    EmojiEntry{"magma_golem", "🗿"},
    EmojiEntry{"orc", "👹"},
    EmojiEntry{"skeleton", "💀"},
    EmojiEntry{"spider", "🕷"},
    EmojiEntry{"troll", "🧌"},
    EmojiEntry{"wraith", "👻"},
    EmojiEntry{"yeti", "🦍"},
    EmojiEntry{"zombie", "🧟", kGreen},
    EmojiEntry{"snake", "🐍"},
    EmojiEntry{"scorpion", "🦂"},
    EmojiEntry{"boar", "🐗"},
    EmojiEntry{"minotaur", "🐂"},
    EmojiEntry{"ruby", "💎", kRed},
    EmojiEntry{"sapphire", "💎", kBlue},
    EmojiEntry{"emerald", "💎", kGreen},
    EmojiEntry{"amethyst", "💎", kPurple},
    EmojiEntry{"barrel", "🛢"},
    EmojiEntry{"crate", "📦"},
    EmojiEntry{"red_potion", "🧪", kRed},
    EmojiEntry{"blue_potion", "🧪", kBlue},
    EmojiEntry{"chest_closed", "🧰"},
    EmojiEntry{"chest_daily", "🎁"},
    EmojiEntry{"gold_coins", "🪙"},
    EmojiEntry{"gold_pile", "💰"},
    EmojiEntry{"scrap", "⚙"},
    EmojiEntry{"bones_1", "🦴"},
    EmojiEntry{"bones_2", "🦴"},
    EmojiEntry{"skull", "💀"},
    EmojiEntry{"title_spring", "🌸"},
    EmojiEntry{"title_summer", "🌻"},
    EmojiEntry{"title_autumn", "🍂"},
    EmojiEntry{"title_winter", "❄"},
    EmojiEntry{"cloud", "☁"},
    EmojiEntry{"knight_figure", "🤴"},
    EmojiEntry{"mage_figure", "🧙"},
    EmojiEntry{"paladin_figure", "😇"},
    EmojiEntry{"ranger_figure", "🧝"},
    EmojiEntry{"rogue_figure", "🥷"},
    // The heroes in a run, by number: the same pictures as their figures.
    EmojiEntry{"hero1", "🤴"},
    EmojiEntry{"hero2", "🧝"},
    EmojiEntry{"hero3", "🧙"},
    EmojiEntry{"hero4", "🥷"},
    EmojiEntry{"hero5", "😇"},
};

// Names made of parts ("..._key", "spell_...", "icon_music_off"): the first word that
// appears in the name decides, so more specific words come first.
const std::array kWordEmoji = {
    EmojiEntry{"stairs_locked", "🔒"}, EmojiEntry{"stairsdownlocked", "🔒"},
    EmojiEntry{"stairs_open", "🚪"},   EmojiEntry{"stairsdownunlocked", "🚪"},
    EmojiEntry{"stairs_up", "🪜"},  EmojiEntry{"stairsup", "🪜"},
    EmojiEntry{"music_off", "🔇"},     EmojiEntry{"sound_off", "🔇"},
    EmojiEntry{"sounds_off", "🔇"},    EmojiEntry{"music", "🎵"},
    EmojiEntry{"sound", "🔊"},         EmojiEntry{"key", "🔑"},
    EmojiEntry{"chest", "🧰"},      EmojiEntry{"gem", "💎"},
    EmojiEntry{"gold", "💰"},          EmojiEntry{"coin", "🪙"},
    EmojiEntry{"health", "❤"},        EmojiEntry{"heart", "❤"},
    EmojiEntry{"strength", "💪"},      EmojiEntry{"potion", "🧪"},
    EmojiEntry{"bomb", "💣"},          EmojiEntry{"lightning", "⚡"},
    EmojiEntry{"stun", "💫"},          EmojiEntry{"fire", "🔥"},
    EmojiEntry{"rage", "😡"},          EmojiEntry{"shield", "🛡"},
    EmojiEntry{"heal", "💖"},          EmojiEntry{"poison", "☣"},
    EmojiEntry{"freeze", "🧊"},     EmojiEntry{"spell", "✨"},
    EmojiEntry{"wizard", "🧙"},     EmojiEntry{"merchant", "💁"},
    EmojiEntry{"well", "🪣"},       EmojiEntry{"fountain", "⛲"},
    EmojiEntry{"quest", "📜"},         EmojiEntry{"teleport", "🌀"},
    EmojiEntry{"card", "🃏"},          EmojiEntry{"offer", "🏷"},
    EmojiEntry{"imp", "👿"},           EmojiEntry{"video", "📺"},
    EmojiEntry{"lock", "🔒"},          EmojiEntry{"star", "⭐"},
    EmojiEntry{"skull", "💀"},         EmojiEntry{"bestiary", "📖"},
    EmojiEntry{"map", "🗺"},        EmojiEntry{"shop", "🛒"},
    EmojiEntry{"settings", "⚙"},      EmojiEntry{"options", "⚙"},
    EmojiEntry{"close", "✖"},         EmojiEntry{"back", "⬅"},
    EmojiEntry{"pause", "⏸"},       EmojiEntry{"exp", "🌟"},
    EmojiEntry{"level", "🎖"},      EmojiEntry{"trophy", "🏆"},
    EmojiEntry{"crown", "👑"},         EmojiEntry{"boss", "👑"},
    EmojiEntry{"material", "⚙"},      EmojiEntry{"scrap", "⚙"},
    EmojiEntry{"hero", "🧑"},       EmojiEntry{"facebook", "👍"},
    EmojiEntry{"twitter", "🐦"},       EmojiEntry{"rate", "⭐"},
};

// Equipment pictures "<class>_<piece>_<n>": the piece's picture, tinted for the class.
const std::array kPieceEmoji = {
    std::pair<std::string_view, std::string_view>{"_weapon_", "⚔"},
    std::pair<std::string_view, std::string_view>{"_armor_", "🥋"},
    std::pair<std::string_view, std::string_view>{"_helmet_", "⛑"},
    std::pair<std::string_view, std::string_view>{"_shield_", "🛡"},
    std::pair<std::string_view, std::string_view>{"_pants_", "👖"},
    std::pair<std::string_view, std::string_view>{"_boots_", "🥾"},
};

// The underscores round `word` make it match a whole part of a name, not a piece of a longer word.
// Covered tiles use both colours; the run's backgrounds are derived from `accent` alone.
struct Season {
    std::string_view word;
    Color base;
    Color accent;
};
const std::array kSeasons = {
    Season{"_spring_", {0.42f, 0.66f, 0.36f, 1.0f}, {0.24f, 0.42f, 0.2f, 1.0f}},
    Season{"_summer_", {0.62f, 0.7f, 0.3f, 1.0f}, {0.4f, 0.46f, 0.16f, 1.0f}},
    Season{"_autumn_", {0.74f, 0.46f, 0.24f, 1.0f}, {0.46f, 0.26f, 0.12f, 1.0f}},
    Season{"_winter_", {0.82f, 0.87f, 0.94f, 1.0f}, {0.52f, 0.6f, 0.72f, 1.0f}},
};

// Matched against the start of a name, first row first, so a prefix that begins another one would
// have to come after it.
struct TileSetColour {
    std::string_view prefix;
    Color floor;
};
const std::array kTileSetColours = {
    TileSetColour{"ashgrove_woods", {0.45f, 0.36f, 0.24f, 1.0f}},
    TileSetColour{"ember_caves", {0.45f, 0.24f, 0.18f, 1.0f}},
    TileSetColour{"frost_hollow", {0.42f, 0.48f, 0.56f, 1.0f}},
    TileSetColour{"shadow_keep", {0.34f, 0.3f, 0.4f, 1.0f}},
    TileSetColour{"sunken_marsh", {0.36f, 0.4f, 0.26f, 1.0f}},
    TileSetColour{"crypt", {0.38f, 0.38f, 0.38f, 1.0f}},
    TileSetColour{"ice_halls", {0.5f, 0.62f, 0.7f, 1.0f}},
    TileSetColour{"lava_pits", {0.5f, 0.2f, 0.12f, 1.0f}},
};

bool Contains(std::string_view s, std::string_view word) {
    return s.find(word) != std::string_view::npos;
}

bool EndsWith(std::string_view s, std::string_view end) {
    // The size test must come first: for a shorter name the subtraction would wrap round and
    // substr would throw.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only ASCII letters change, whatever the locale, and the bytes of any other character
        // pass through as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

Color Scaled(Color c, float k) {
    // Alpha is kept and nothing is clamped, so a factor above 1 can push a bright channel past 1.
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A small brightness step per variant number, so that neighbouring tiles differ a little.
float VariantShade(std::string_view name) {
    // Only the last character counts: a name ending in 12 is variant 2, and one without a final
    // digit is variant 0.
    const char last = name.empty() ? '0' : name.back();
    const int n = (last >= '0' && last <= '9') ? last - '0' : 0;
    // Three steps repeat, 1, 0.95 and 0.9: variant 5 gives 5 % 3 = 2 and so 0.9.
    return 1.0f - 0.05f * static_cast<float>(n % 3);
}

// A stable colour for a tile set the table does not know.
Color HashedColour(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // This is 32-bit FNV-1a. The unsigned product is meant to wrap, and the cast gives the same
    // hash whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Each channel takes one byte of the hash and lands between 0.3 and 0.55, a middling
    // brightness like that of the known sets.
    return {0.3f + static_cast<float>(h & 0xFF) / 255.0f * 0.25f,
            0.3f + static_cast<float>((h >> 8) & 0xFF) / 255.0f * 0.25f,
            0.3f + static_cast<float>((h >> 16) & 0xFF) / 255.0f * 0.25f, 1.0f};
}

Color FloorColour(std::string_view name) {
    for (const TileSetColour& t : kTileSetColours) {
        // substr shortens itself when the name is shorter than the prefix, and the comparison then
        // simply fails.
        if (name.substr(0, t.prefix.size()) == t.prefix) return t.floor;
    }
    // Dropping the variant number gives all variants one colour: "old_mine_floor_1" and
    // "old_mine_floor_2" both hash "old_mine_floor". Without an underscore rfind returns npos and
    // the whole name is hashed.
    return HashedColour(name.substr(0, name.rfind('_')));
}

SpriteLook Shape(SpriteShape shape, Color base, Color accent) {
    SpriteLook look;
    look.shape = shape;
    look.base = base;
    look.accent = accent;
    return look;
}

SpriteLook Emoji(std::string_view emoji, Color tint) {
    SpriteLook look;
    look.shape = SpriteShape::emoji;
    look.emoji = std::string(emoji);
    look.tint = tint;
    return look;
}

// Recognises board tiles by the marks inside their names. The season test comes first, so a
// seasonal tile takes its season's colours and not those of a tile set.
std::optional<SpriteLook> TileLook(std::string_view name) {
    for (const Season& s : kSeasons) {
        // The season word alone is not enough, since backgrounds carry season names too.
        if (Contains(name, s.word) && Contains(name, "_tile_")) {
            const float k = VariantShade(name);
            // Only the base gets the variant's shade; the accent stays equal across a season's
            // tiles.
            return Shape(SpriteShape::tileCovered, Scaled(s.base, k), s.accent);
        }
    }
    if (Contains(name, "_hidden_")) {
        // A covered tile is a lighter form of its set's floor. The brightest channel in the table
        // is 0.7, which gives 0.945 here, so no channel passes 1.
        const Color c = Scaled(FloorColour(name), 1.35f * VariantShade(name));
        return Shape(SpriteShape::tileCovered, c, Scaled(c, 0.6f));
    }
    if (Contains(name, "_floor_") || Contains(name, "_bottom_")) {
        const Color c = Scaled(FloorColour(name), VariantShade(name));
        return Shape(SpriteShape::tileOpen, c, Scaled(c, 0.7f));
    }
    if (EndsWith(name, "_tileblocker")) {
        return Shape(SpriteShape::frame, Color::Clear(), {0.1f, 0.1f, 0.1f, 0.8f});
    }
    return std::nullopt;
}

// The run's screen: backgrounds per season, the HUD's bars, the message line, the banner.
std::optional<SpriteLook> DungeonScreenLook(std::string_view name) {
    // The lengths 12 and 10 are those of the two prefixes and must change with them.
    const bool lower = name.substr(0, 12) == "dungeon_bgr_";
    if (lower || name.substr(0, 10) == "upper_bgr_") {
        // Stays in use when the name holds no season.
        Color base = {0.22f, 0.3f, 0.2f, 1.0f};
        for (const Season& s : kSeasons) {
            // The added underscore lets a season at the very end match: "dungeon_bgr_winter" is
            // searched as "dungeon_bgr_winter_", which contains "_winter_".
            if (Contains(std::string(name) + "_", s.word)) base = Scaled(s.accent, 0.8f);
        }
        if (Contains(name, "infinite")) base = Scaled(base, 0.7f);
        // The factors multiply, so an upper background that is also infinite ends at 0.7 * 1.3 =
        // 0.91 of its base.
        if (!lower) base = Scaled(base, 1.3f);
        return Shape(SpriteShape::background, base, Scaled(base, 0.6f));
    }
    if (name.substr(0, 4) == "hud_" || name == "message_bgr" || name == "floor_banner") {
        return Shape(SpriteShape::panel, {0.1f, 0.09f, 0.12f, 0.82f}, {0.72f, 0.6f, 0.36f, 1.0f});
    }
    // Must stay ahead of the "progress_" prefix test, which would turn the fill into a frame.
    if (name == "progress_fill") {
        return Shape(SpriteShape::bar, {0.95f, 0.75f, 0.25f, 1.0f}, {0.6f, 0.38f, 0.08f, 1.0f});
    }
    if (name.substr(0, 9) == "progress_") {
        return Shape(SpriteShape::frame, {0.1f, 0.08f, 0.06f, 0.6f}, {0.78f, 0.66f, 0.4f, 1.0f});
    }
    if (Contains(name, "overlay")) {
        // Base and accent are the same translucent red, so there is no gradient to see.
        return Shape(SpriteShape::plain, {0.8f, 0.05f, 0.05f, 0.35f}, {0.8f, 0.05f, 0.05f, 0.35f});
    }
    return std::nullopt;
}

std::optional<SpriteLook> InterfaceLook(std::string_view name) {
    // Names of the run's screen win over the general endings below: "hud_frame" becomes a panel,
    // not a frame.
    if (auto look = DungeonScreenLook(name)) return look;
    if (name == "button") {
        return Shape(SpriteShape::button, {0.62f, 0.42f, 0.22f, 1.0f}, {0.36f, 0.22f, 0.1f, 1.0f});
    }
    // Nearly opaque: a window over another must not show the one below through it.
    if (name == "panel" || EndsWith(name, "_panel") || EndsWith(name, "window")) {
        return Shape(SpriteShape::panel, {0.08f, 0.07f, 0.1f, 0.97f}, {0.72f, 0.6f, 0.36f, 1.0f});
    }
    if (name == "frame" || EndsWith(name, "_frame")) {
        return Shape(SpriteShape::frame, {0.1f, 0.08f, 0.06f, 0.6f}, {0.78f, 0.66f, 0.4f, 1.0f});
    }
    // "progress_bar" does not get this far, as the prefix "progress_" has already made it a frame;
    // "progressbar" without the underscore does.
    if (name == "bar_fill" || Contains(name, "progressbar") || EndsWith(name, "_bar")) {
        return Shape(SpriteShape::bar, {0.9f, 0.62f, 0.16f, 1.0f}, {0.55f, 0.3f, 0.05f, 1.0f});
    }
    if (EndsWith(name, "_background") || Contains(name, "_world")) {
        // Menu backgrounds are green, the others a dark blue.
        const bool menu = Contains(name, "menu");
        return Shape(SpriteShape::background,
                     menu ? Color{0.3f, 0.46f, 0.3f, 1.0f} : Color{0.12f, 0.14f, 0.24f, 1.0f},
                     menu ? Color{0.12f, 0.2f, 0.14f, 1.0f} : Color{0.03f, 0.03f, 0.06f, 1.0f});
    }
    // The dungeon list's entries: "dungeon_unlocked" must not read as a padlock.
    if (Contains(name, "selectdunglocked") || name == "dungeon_locked") {
        return Shape(SpriteShape::button, {0.4f, 0.4f, 0.42f, 1.0f}, {0.22f, 0.22f, 0.24f, 1.0f});
    }
    // "selectdungunlocked" does not contain "selectdunglocked", so these two tests cannot take
    // each other's names.
    if (Contains(name, "selectdungunlocked") || name == "dungeon_unlocked") {
        return Shape(SpriteShape::button, {0.78f, 0.6f, 0.26f, 1.0f}, {0.46f, 0.32f, 0.1f, 1.0f});
    }
    return std::nullopt;
}

// Goes from the strictest match to the loosest: whole name, equipment piece, numbered artefact,
// then any known word.
std::optional<SpriteLook> PictureLook(std::string_view name) {
    for (const EmojiEntry& e : kNamedEmoji) {
        // Whole names come first because they may contain a word from the loose table: "fire_imp"
        // gets its own picture here, while the word search would stop at "fire".
        if (e.sprite == name) return Emoji(e.emoji, e.tint);
    }
    for (const auto& [piece, emoji] : kPieceEmoji) {
        if (Contains(name, piece)) return Emoji(emoji, Color::White());
    }
    if (name.substr(0, 9) == "artefact_") {
        static constexpr std::array<std::string_view, 8> kArtefacts = {
            "💍", "🔮", "📿", "🧿", "🏺", "🪬", "🗝", "⚱"};
        // The prefix has matched, so the name has at least nine characters and back() has one to
        // read.
        const char last = name.back();
        const std::size_t i =
            (last >= '0' && last <= '9') ? static_cast<std::size_t>(last - '0') : 0;
        // The last digit picks the picture and wraps after eight: 8 shares the first picture with
        // 0, and a name with no final digit gets the first as well.
        return Emoji(kArtefacts[i % kArtefacts.size()], Color::White());
    }
    for (const EmojiEntry& e : kWordEmoji) {
        // The table's order decides, not the position in the name: "spell_fire" finds "fire"
        // because that row precedes "spell", and "health" must precede "heal", which it contains.
        if (Contains(name, e.sprite)) return Emoji(e.emoji, e.tint);
    }
    return std::nullopt;
}

}  // namespace

SpriteLook LookForSprite(std::string_view sprite) {
    // An empty name is answered at once with plain white and never reaches the tables.
    if (sprite.empty()) return Shape(SpriteShape::plain, Color::White(), Color::White());
    // The helpers only get views into this copy, so it has to live until the last of them returns.
    const std::string name = Lower(sprite);
    if (auto look = TileLook(name)) return *look;
    // Asked before the pictures, so that "gold_panel" is drawn as a panel and not as the emoji for
    // "gold".
    if (auto look = InterfaceLook(name)) return *look;
    if (auto look = PictureLook(name)) return *look;
    // A name that nothing recognised still gets a look, the default one, so callers need not
    // handle a failure.
    return SpriteLook{};
}

}  // namespace ashgrove
