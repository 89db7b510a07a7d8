/*
 * Turns the words of the `floors` command into dungeon floors printed as JSON, one object per
 * line. The words are parsed into options, the content is loaded, and a FloorRoller builds a scene
 * with a monsters manager and a dungeon layout around it. Each roll then writes the dungeon, floor
 * and mode into Globals and lets the area manager generate, after which FloorJson reads both the
 * manager and those same Globals. Since this state is shared, a floor has to be written out before
 * the next roll, and the content has to outlive the roller.
 */
#include "app/floors_command.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "combat/monsters_manager.h"
#include "core/content.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "platform/random.h"
#include "ui/layouts/dungeon_layout.h"
#include "ui/menu_area.h"

namespace ashgrove {
namespace {

using Json = nlohmann::ordered_json;

// The enum's numeric value is the index, so the names must stay in enum order and the bound 7 must
// match their number. A value outside the table gives "unknown" instead of reading past the end.
const char* TreasureTypeName(TreasureType type) {
    static constexpr const char* names[] = {"gold",     "gems",     "chest", "health",
                                            "strength", "material", "crate"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < 7 ? names[i] : "unknown";
}

const char* EncounterName(SpecialEncounterType type) {
    static constexpr const char* names[] = {
        "none",     "specialOffer", "wizard",          "well",
        "fountain", "quest",        "teleport2floors", "teleportToBottom"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < 8 ? names[i] : "unknown";
}

// The index is the enum value and not the number in the name: the malus and spell entries sit in
// between, so p16_heal is 16 but p17_shield is 21.
const char* PowerName(ArtefactPower power) {
    static constexpr const char* names[] = {"none",
                                            "p1_criticalStrike",
                                            "p2_reduceEnemySTR",
                                            "p3_healAfterAttack",
                                            "p4_poison",
                                            "p5_reflectAttack",
                                            "p6_fireball",
                                            "p7_stun",
                                            "p8_doubleHit",
                                            "p9_demoralize",
                                            "p10_hitMonstersAround",
                                            "p11_hitNewlyAppearedMonsters",
                                            "p12_seeingEye",
                                            "p13_gainExtraSTR",
                                            "p14_block",
                                            "p15_massAttack",
                                            "p16_heal",
                                            "malus01_poisonCloud",
                                            "spell_rage1",
                                            "spell_rage2",
                                            "spell_shield1",
                                            "p17_shield",
                                            "p18_massStun",
                                            "p19_thorsHammer",
                                            "p20_lokisSpell",
                                            "p21_reincarnate",
                                            "p22_instant_death",
                                            "p23_shield_when_under"};
    const int i = static_cast<int>(power);
    return i >= 0 && i < 28 ? names[i] : "unknown";
}

// The ordered JSON type keeps insertion order, so the order of these assignments is the order of
// the keys in the output. Whatever a tile lacks is written as null, which gives every tile the
// same set of keys.
Json TileJson(const Location& t) {
    Json tile;
    tile["row"] = t.row;
    tile["column"] = t.column;
    tile["contains"] = Location::ContainsName(t.contains);
    tile["holdsKey"] = t.monsterLocation.holdsKey;
    const MonsterLocation& slot = t.monsterLocation;
    // A monster counts only when the tile is also marked as containing one; treasure, spell and
    // encounter below go by their pointer alone.
    if (t.contains == Location::Contains::monster && slot.monster != nullptr) {
        tile["monster"] = Json{{"index", slot.monster->monsterIndex},
                               {"strength", slot.monsterStrength},
                               {"hp", slot.monsterHP},
                               {"boss", slot.monster->boss}};
    } else {
        tile["monster"] = nullptr;
    }
    if (t.treasure != nullptr) {
        tile["treasure"] = t.treasure->treasureName;
        tile["treasureType"] = TreasureTypeName(t.treasure->treasureType);
    } else {
        tile["treasure"] = nullptr;
        tile["treasureType"] = nullptr;
    }
    // Both branches are wrapped in Json because a bare `const char*` against nullptr would yield a
    // null character pointer, not a JSON null.
    tile["spell"] = t.spell != nullptr ? Json(PowerName(t.spell->spellPower)) : Json(nullptr);
    tile["encounter"] = t.specialEncounter != nullptr
                            ? Json(EncounterName(t.specialEncounter->type))
                            : Json(nullptr);
    return tile;
}

// The whole text must be one number: "12x" stops at the x and is refused, as are an empty text and
// a value too big for long long. A minus sign does parse, so the caller checks the range.
std::optional<long long> Number(const std::string& text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The -1 defaults mean "not given"; Parse refuses negative values, so they cannot come from the
// command line. Floor 0 means that no fixed floor was chosen.
struct FloorOptions {
    long long seed = -1;
    long long count = -1;
    long long dungeon = -1;
    long long floor = 0;
    long long hero = 1;
    bool infinite = false;
    bool adsReady = false;
};

// A usage error as text; empty when the words parse.
std::string Parse(const std::vector<std::string>& args, FloorOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--infinite") {
            o.infinite = true;
            continue;
        }
        if (a == "--ads-ready") {
            o.adsReady = true;
            continue;
        }
        long long* target = a == "--seed"      ? &o.seed
                            : a == "--count"   ? &o.count
                            : a == "--dungeon" ? &o.dungeon
                            : a == "--floor"   ? &o.floor
                            : a == "--hero"    ? &o.hero
                                               : nullptr;
        if (target == nullptr) return "unknown option " + a;
        if (i + 1 >= args.size()) return a + " needs a value";
        // The increment consumes the value, so the loop does not take it for an option next. In
        // `--seed --count 5` the word "--count" is read as the seed's value and refused.
        const auto value = Number(args[++i]);
        if (!value || *value < 0) return a + " needs a whole number of 0 or more";
        *target = *value;
    }
    if (o.seed < 0 || o.count < 0 || o.dungeon < 1) {
        return "usage: floors --seed S --count N --dungeon D [--floor F] [--infinite] "
               "[--ads-ready] [--hero H]";
    }
    // These limits also keep the later casts to int in range, including the floor number i + 1 of
    // an infinite run.
    if (o.dungeon > 100000 || o.count > 10000000) return "--dungeon or --count is too large";
    if (o.hero < 1 || o.hero > NumberOfHeroes) return "--hero must be 1 to 5";
    if (o.floor < 0 || o.floor > 1000000) return "--floor must be 1 or more";
    return {};
}

// An area whose index equals the hero wins; failing that, the hero number is taken as a position
// counted from 1, so hero 2 gets the second area. The result points into the content, or is null
// when neither fits.
const MenuArea* HeroMenuArea(const Content& content, int hero) {
    for (const MenuArea& m : content.menuAreas) {
        if (m.index == hero) return &m;
    }
    if (hero >= 1 && hero <= static_cast<int>(content.menuAreas.size())) {
        return &content.menuAreas[static_cast<std::size_t>(hero - 1)];
    }
    return nullptr;
}

}  // namespace

// The reset comes before the hero's area is set, so that it cannot undo it, and the monster
// templates are in place before Init runs. Content::instance and TileSets point into the caller's
// content.
FloorRoller::FloorRoller(const Content& content, int hero) {
    Globals::Reset();
    Content::instance = &content;
    Globals::actualMenuArea = HeroMenuArea(content, hero);
    Node& scene = engine_.Root().AddChild("Game");
    auto& monsters = scene.AddBehaviour<MonstersManager>(engine_);
    monsters.monsterTemplates = content.monsterTemplates;
    monsters.Init();
    DungeonObjects& objects = BuildDungeonLayout(engine_, scene);
    manager_ = objects.areaManager.get();
    manager_->TileSets = &content.tileSets;
    manager_->spells = content.spells;
    // An empty list in the content leaves the manager's own encounters as they are.
    if (!content.specialEncounters.empty()) {
        manager_->specialEncounters = content.specialEncounters;
    }
    // The flag is read through `this` at each call, so adsReady may be set after construction, but
    // the roller must stay at the same address.
    manager_->slots.isAdReady = [this] { return adsReady; };
}

// The scene goes first, so that objects being torn down can still reach the content through the
// global pointer.
FloorRoller::~FloorRoller() {
    engine_.Root().DestroyChildren();
    Content::instance = nullptr;
}

// PlayDungeon takes no arguments, so the globals must be set before it is called.
void FloorRoller::Roll(int dungeon, int floor, bool infinite) {
    Globals::actualDungeon = dungeon;
    Globals::actualDungeonFloor = floor;
    Globals::infiniteDungeon = infinite;
    Globals::ActualTileSet = manager_->TileSetOf(dungeon);
    manager_->PlayDungeon();
}

std::string FloorJson(const AreaManager& manager) {
    Json floor;
    floor["dungeon"] = Globals::actualDungeon;
    floor["floor"] = Globals::actualDungeonFloor;
    floor["infinite"] = Globals::infiniteDungeon;
    floor["rows"] = manager.totalRows;
    floor["columns"] = manager.tileColumns;
    const Location* entry = manager.EntryLocation();
    const Location* stairs = manager.stairsOrChestLocation;
    floor["entry"] = entry != nullptr ? Json::array({entry->row, entry->column}) : Json(nullptr);
    floor["stairs"] =
        stairs != nullptr ? Json::array({stairs->row, stairs->column}) : Json(nullptr);
    Json tiles = Json::array();
    for (int r = 0; r < manager.totalRows; ++r) {
        for (int c = 0; c < manager.tileColumns; ++c) {
            // Positions without a tile are skipped, so the list can be shorter than rows times
            // columns; readers should use each tile's own row and column.
            if (const Location* t = manager.Tile(r, c)) tiles.push_back(TileJson(*t));
        }
    }
    floor["tiles"] = std::move(tiles);
    // Without an indent argument dump() puts everything on one line, which the one-floor-per-line
    // output relies on.
    return floor.dump();
}

// Returns 2 for bad options, 1 when the content does not load or has no world for the hero, and 0
// otherwise, also for a count of 0, which prints nothing.
int RunFloorsCommand(const std::vector<std::string>& args, const std::string& contentDir,
                     std::ostream& out, std::ostream& err) {
    FloorOptions o;
    if (const std::string problem = Parse(args, o); !problem.empty()) {
        err << problem << "\n";
        return 2;
    }
    ContentResult loaded = LoadContent(contentDir);
    if (!loaded.ok()) {
        err << loaded.error().Message() << "\n";
        return 1;
    }
    const Content& content = loaded.content();
    FloorRoller roller(content, static_cast<int>(o.hero));
    // This can be checked only now, because the roller's constructor is what sets the area.
    if (Globals::actualMenuArea == nullptr || Globals::actualMenuArea->area == nullptr) {
        err << "content has no world for hero " << o.hero << "\n";
        return 1;
    }
    roller.adsReady = o.adsReady;
    // Seeded once, after the scene is built and before the first roll, not again for each floor.
    Random::SeedAll(static_cast<std::uint64_t>(o.seed));
    const int floors = Globals::floorsInDungeon();
    for (long long i = 0; i < o.count; ++i) {
        // A given floor is repeated for every roll. Otherwise an infinite run counts 1, 2, 3 and
        // on, while a normal one wraps: with 5 floors in a dungeon, i = 4 gives floor 5 and i = 5
        // gives floor 1 again.
        const long long floor = o.floor > 0 ? o.floor : (o.infinite ? i + 1 : i % floors + 1);
        roller.Roll(static_cast<int>(o.dungeon), static_cast<int>(floor), o.infinite);
        out << FloorJson(roller.manager()) << "\n";
    }
    return 0;
}

}  // namespace ashgrove
