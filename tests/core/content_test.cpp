// Loading the content folder: the shipped set, the links between records, and broken files
// whose errors must name the file, the record and the field.
#include "core/content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

namespace ashgrove {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The small content set that most tests here load or damage. It is only read; changes are made to
// a copy.
const fs::path kFixture = ASHGROVE_FIXTURES "/content";

// Runs against the content the game ships with, so an edit to those files that breaks a link or a
// required order fails here. The list sizes are asserted before any element is read, because a
// failed ASSERT ends the test while a failed EXPECT would go on to index a list that is too short.
TEST(ContentTest, TheShippedContentLoadsAndLinks) {
    ContentResult r = LoadContent(ASHGROVE_CONTENT);
    ASSERT_TRUE(r.ok()) << r.error().Message();
    const Content& c = r.content();
    ASSERT_EQ(c.heroes.size(), 5u);
    ASSERT_EQ(c.menuAreas.size(), 5u);
    for (const MenuArea& m : c.menuAreas) {
        ASSERT_NE(m.area, nullptr);
        EXPECT_FALSE(m.area->goldHealthStrengthInArea.empty());
        EXPECT_FALSE(m.area->materialsInArea.empty());
        EXPECT_FALSE(m.area->chestsInArea.empty());
    }
    ASSERT_GE(c.equipment.size(), 20u);
    ASSERT_GE(c.artefacts.size(), 20u);
    // Indexes start at 1 and must match the position in the list, so piece n is found at element n
    // - 1. A gap or a swapped pair would make such a lookup return another piece.
    for (std::size_t i = 0; i < c.equipment.size(); ++i) {
        EXPECT_EQ(c.equipment[i].index, static_cast<int>(i) + 1);
        ASSERT_NE(c.equipment[i].material, nullptr);
        EXPECT_EQ(c.equipment[i].material->treasureType, TreasureType::material);
    }
    for (std::size_t i = 0; i < c.artefacts.size(); ++i) {
        EXPECT_EQ(c.artefacts[i].index, static_cast<int>(i) + 1);
    }
    // The link runs both ways: a piece names its material and the material points back to the
    // piece. A material has its picture taken from the first sprite of that piece.
    for (const Treasure* m : c.materials) {
        ASSERT_NE(m->equipment, nullptr) << m->id;
        EXPECT_EQ(TreasureSprite(*m), m->equipment->equipmentSprites[0]);
    }
    ASSERT_NE(c.gemTreasure, nullptr);
    // The gem with index 1 is the spendable balance, and it must also come first in the list of
    // gems.
    EXPECT_EQ(c.gemTreasure->index, 1);
    EXPECT_EQ(c.gems.front(), c.gemTreasure);
    EXPECT_EQ(c.goldTreasure->treasureType, TreasureType::gold);
    EXPECT_EQ(c.dailyRewardTreasure->treasureType, TreasureType::chest);
    EXPECT_FALSE(c.treasureCrates.empty());
    EXPECT_FALSE(c.bonesSprites.empty());
    EXPECT_GE(c.shop.goldInAps.size(), 1u);
    EXPECT_GE(c.shop.gemsInAps.size(), 9u);
    // Rows 0 and 8 are the ones the video ads pay from, so they are fixed by position. Inserting a
    // row before them would make a video pay the wrong amount.
    EXPECT_EQ(c.shop.goldInAps[0].currency, Currency::videoAd);
    EXPECT_EQ(c.shop.gemsInAps[8].currency, Currency::videoAd);
    // Gathers the indexes of the general monsters and of those in the tile sets. The set drops
    // repeats, so its size equals the number of records only if no index is used twice across both
    // sources.
    std::set<int> monsterIndexes;
    for (const Monster& m : c.monsterTemplates) monsterIndexes.insert(m.monsterIndex);
    for (const TileSet& t : c.tileSets) {
        for (const Monster& m : t.MonsterTemplates) monsterIndexes.insert(m.monsterIndex);
    }
    // The product takes the first tile set's template count for all of them, so every tile set has
    // to hold equally many templates.
    EXPECT_EQ(monsterIndexes.size(), c.monsterTemplates.size() +
                                         c.tileSets.size() * c.tileSets[0].MonsterTemplates.size());
    EXPECT_FALSE(c.upgradeCurve.Empty());
    // Areas refer to spells by name; each name has to resolve, or the lookup returns null.
    for (const Area& a : c.areas) {
        for (const Area::SpellsInArea& e : a.spellsInArea) {
            EXPECT_NE(c.FindSpell(e.spell), nullptr) << e.spell;
        }
    }
    // Counting starts at 1 because 0 is the kind `none`, which has no record.
    for (int kind = 1; kind <= 7; ++kind) {
        EXPECT_NE(c.FindSpecialEncounter(static_cast<SpecialEncounterType>(kind)), nullptr);
    }
}

// The fixture leaves these fields out on purpose, so the values checked are the ones the loader or
// the types fill in. Adding one of them to the fixture would leave its default untested.
TEST(ContentTest, DefaultsApplyToFieldsLeftOut) {
    ContentResult r = LoadContent(kFixture);
    ASSERT_TRUE(r.ok()) << r.error().Message();
    const Content& c = r.content();
    const Artefact& a = c.artefacts[0];  // the fixture leaves coolDown and maxProbab unsaid
    EXPECT_EQ(a.coolDown, 25);
    EXPECT_EQ(a.probability, -1.0f);
    EXPECT_EQ(a.strength, -1);
    const TileSet& t = c.tileSets[0];
    EXPECT_EQ(t.ArtefactsRTPos.x, -210.0f);
    EXPECT_EQ(t.LvlExpBarRTPos.y, 55.0f);
    EXPECT_EQ(c.areas[0].weightMonster, 160);
    EXPECT_EQ(c.shop.goldInAps[0].bonus, 0);
}

// Records point at each other by address inside the content's lists. Moving a vector hands over
// its buffer and leaves the elements where they are, so the links stay valid. Two moves in a row
// check the content's own move and not just the one out of the result. Copying the lists, or
// storing records in the object itself, would leave the pointers aimed at the old place.
TEST(ContentTest, PointersSurviveAMove) {
    ContentResult r = LoadContent(kFixture);
    ASSERT_TRUE(r.ok());
    Content moved = std::move(r.content());
    Content again = std::move(moved);
    EXPECT_EQ(again.menuAreas[0].area, &again.areas[0]);
    EXPECT_EQ(again.gemTreasure, again.FindTreasure("ruby"));
    EXPECT_EQ(again.equipment[0].material->equipment, &again.equipment[0]);
}

// A copy of the fixture in a scratch folder, with one file changed.
class BrokenContent {
  public:
    // Each case needs a name of its own, because the name picks the scratch folder and two cases
    // sharing it could delete each other's files. A folder left by an aborted run is removed first
    // so that stale files do not mix in. The fixture folder must be flat: copy_file reports an
    // error for a subfolder.
    explicit BrokenContent(const std::string& name)
        : dir_(fs::temp_directory_path() / ("ashgrove_content_" + name)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(kFixture)) {
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
        }
    }
    ~BrokenContent() { fs::remove_all(dir_); }

    // Parses the copied file, lets `change` alter the tree and writes it back. The result is
    // always valid JSON, so these cases test the content checks; broken syntax has to go through
    // Write.
    void Edit(const std::string& file, const std::function<void(Json&)>& change) {
        std::ifstream in(dir_ / file);
        Json json = Json::parse(in);
        change(json);
        Write(file, json.dump(1));
    }
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the loader
        // that runs next sees the complete text.
        std::ofstream(dir_ / file, std::ios::trunc) << text;
    }
    void Remove(const std::string& file) { fs::remove(dir_ / file); }
    // The path as the loader puts it at the start of a message. It is normalised so that
    // differences such as a doubled separator do not fail the comparison.
    std::string Prefix(const std::string& file) const {
        return (dir_ / file).lexically_normal().string();
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// One way to damage the content and the exact error expected for it. `name` serves as test name
// and folder name, so it may hold only letters, digits and underscores and must not repeat.
struct BrokenCase {
    const char* name;
    const char* file;
    std::function<void(BrokenContent&)> breakIt;
    const char* message;  // after "<file>: "
};

// GoogleTest finds this function by argument lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

// The whole message is compared, so a change of wording in the loader has to be repeated in the
// table. `content` stays in scope until the end of the test, and its destructor removes the folder
// even when an assertion returns early.
TEST_P(BrokenContentTest, NamesFileRecordAndField) {
    const BrokenCase& c = GetParam();
    BrokenContent content(c.name);
    c.breakIt(content);
    ContentResult r = LoadContent(content.dir());
    // An assertion and not an expectation, because error() on the next line is meaningful only for
    // a failed load.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().Message(), content.Prefix(c.file) + ": " + c.message);
}

// Wraps a change to the JSON tree into a case that edits one file. The lambda keeps `file` as a
// bare pointer, which holds because the callers pass string literals; `change` is copied in, since
// the case outlives this call.
auto EditCase(const char* name, const char* file, std::function<void(Json&)> change,
              const char* message) {
    return BrokenCase{name, file, [file, change](BrokenContent& b) { b.Edit(file, change); },
                      message};
}

// Each case damages one thing, so just one error can be reported. Positions in the messages count
// from 0: changing j["heroes"][2] is reported as heroes[2]. A duplicate is reported at the later
// record and names the earlier holder, even in another file: a tile-set monster given index 1
// clashes with monsters[0]. Some rules are cross-file links, so the file named is the one holding
// the reference, not the one lacking the target. The last three cases skip EditCase because the
// file must be unparsable, of the wrong shape or absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContentTest,
    ::testing::Values(
        EditCase(
            "hp_per_level_zero", "heroes.json", [](Json& j) { j["heroes"][2]["HPperLevel"] = 0; },
            "heroes[2]: field \"HPperLevel\": expected a positive integer"),
        EditCase(
            "str_step_zero", "heroes.json",
            [](Json& j) { j["heroes"][0]["STRraiseEachXthLevel"] = 0; },
            "heroes[0]: field \"STRraiseEachXthLevel\": expected a positive integer"),
        EditCase(
            "unlock_currency", "heroes.json", [](Json& j) { j["heroes"][1]["unlockCurrency"] = 2; },
            "heroes[1]: field \"unlockCurrency\": expected one of gold, gems"),
        EditCase(
            "four_heroes", "heroes.json", [](Json& j) { j["heroes"].erase(4); },
            "field \"heroes\": expected five heroes in hero order"),
        EditCase(
            "missing_name", "monsters.json", [](Json& j) { j["monsters"][0].erase("monsterName"); },
            "monsters[0]: field \"monsterName\": missing"),
        EditCase(
            "free_revives", "monsters.json", [](Json& j) { j["gemsNeededPerAttempt"] = 0; },
            "field \"gemsNeededPerAttempt\": expected a positive integer"),
        EditCase(
            "negative_str_coef", "monsters.json", [](Json& j) { j["monsters"][1]["strCoef"] = -1; },
            "monsters[1]: field \"strCoef\": expected a positive number"),
        EditCase(
            "wrong_type", "treasures.json",
            [](Json& j) { j["treasures"][1]["basicAmount"] = "four"; },
            "treasures[1]: field \"basicAmount\": expected a non-negative integer"),
        EditCase(
            "fraction_for_integer", "treasures.json",
            [](Json& j) { j["treasures"][4]["index"] = 1.5; },
            "treasures[4]: field \"index\": expected a positive integer"),
        EditCase(
            "bool_as_number", "treasures.json",
            [](Json& j) { j["treasures"][0]["floatAnimation"] = 1; },
            "treasures[0]: field \"floatAnimation\": expected true or false"),
        EditCase(
            "gem_balance_not_index_1", "treasures.json",
            [](Json& j) { j["gemTreasure"] = "sapphire"; },
            "field \"gemTreasure\": expected the gem with index 1 (the spendable gem "
            "balance)"),
        EditCase(
            "unknown_material_piece", "treasures.json",
            [](Json& j) { j["treasures"][6]["equipment"] = 99; },
            "treasures[6]: field \"equipment\": no piece with index 99 in equipment.json"),
        EditCase(
            "gold_tied_to_a_piece", "treasures.json",
            [](Json& j) { j["treasures"][0]["equipment"] = 1; },
            "treasures[0]: field \"equipment\": only a material is tied to a piece of "
            "equipment"),
        EditCase(
            "duplicate_artefact_index", "artefacts.json",
            [](Json& j) { j["artefacts"][3]["index"] = 2; },
            "artefacts[3]: field \"index\": duplicate 2 (also artefacts[1])"),
        EditCase(
            "unknown_power", "artefacts.json",
            [](Json& j) { j["artefacts"][0]["artefactPower"] = 28; },
            "artefacts[0]: field \"artefactPower\": expected one of none, "
            "p1_criticalStrike, p2_reduceEnemySTR, p3_healAfterAttack, p4_poison, "
            "p5_reflectAttack, p6_fireball, p7_stun, p8_doubleHit, p9_demoralize, "
            "p10_hitMonstersAround, p11_hitNewlyAppearedMonsters, p12_seeingEye, "
            "p13_gainExtraSTR, p14_block, p15_massAttack, p16_heal, malus01_poisonCloud, "
            "spell_rage1, spell_rage2, spell_shield1, p17_shield, p18_massStun, "
            "p19_thorsHammer, p20_lokisSpell, p21_reincarnate, p22_instant_death, "
            "p23_shield_when_under"),
        EditCase(
            "empty_curve", "artefacts.json", [](Json& j) { j["upgradeCurve"] = Json::array(); },
            "field \"upgradeCurve\": expected at least one keyframe"),
        EditCase(
            "nineteen_pieces", "equipment.json", [](Json& j) { j["equipment"].erase(19); },
            "field \"equipment\": expected at least 20 records (the heroes wear indexes 1 "
            "to 20)"),
        EditCase(
            "misspelt_field", "equipment.json",
            [](Json& j) { j["equipment"][0]["weaponAddon"] = 1; },
            "equipment[0]: field \"weaponAddon\": unknown field"),
        EditCase(
            "bad_enum", "equipment.json",
            [](Json& j) { j["equipment"][0]["equipmentType"] = "sword"; },
            "equipment[0]: field \"equipmentType\": expected one of weapon, armor, shield, "
            "helmet, pants, boots"),
        EditCase(
            "material_is_a_gem", "equipment.json",
            [](Json& j) { j["equipment"][2]["material"] = "ruby"; },
            "equipment[2]: field \"material\": treasure \"ruby\" has the wrong "
            "treasureType"),
        EditCase(
            "four_class_pictures", "equipment.json",
            [](Json& j) { j["equipment"][5]["equipmentSprites"].erase(4); },
            "equipment[5]: field \"equipmentSprites\": expected a list of 5 non-empty "
            "texts"),
        EditCase(
            "unknown_treasure", "areas.json",
            [](Json& j) { j["areas"][0]["gemsInArea"][0]["treasure"] = "nope"; },
            "areas[0].gemsInArea[0]: field \"treasure\": no treasure with id \"nope\" in "
            "treasures.json"),
        EditCase(
            "unknown_area", "areas.json", [](Json& j) { j["menuAreas"][3]["area"] = "moon"; },
            "menuAreas[3]: field \"area\": no area with id \"moon\""),
        EditCase(
            "tile_set_monster_index_taken", "areas.json",
            [](Json& j) { j["tileSets"][0]["MonsterTemplates"][1]["monsterIndex"] = 1; },
            "tileSets[0].MonsterTemplates[1]: field \"monsterIndex\": duplicate 1 (also "
            "monsters[0])"),
        EditCase(
            "entry_not_an_object", "areas.json",
            [](Json& j) { j["areas"][0]["tilesSpring"][1] = 5; },
            "areas[0].tilesSpring[1]: expected an object"),
        EditCase(
            "unknown_spell", "areas.json",
            [](Json& j) { j["areas"][0]["spellsInArea"][2]["spell"] = "Meteor"; },
            "areas[0].spellsInArea[2]: field \"spell\": no spell named \"Meteor\" in "
            "spells.json"),
        EditCase(
            "second_wizard", "spells.json",
            [](Json& j) { j["specialEncounters"][3]["type"] = "wizard"; },
            "specialEncounters[3]: field \"type\": duplicate 2 (also "
            "specialEncounters[1])"),
        EditCase(
            "encounter_of_no_kind", "spells.json",
            [](Json& j) { j["specialEncounters"][0]["type"] = "none"; },
            "specialEncounters[0]: field \"type\": expected a kind other than none"),
        EditCase(
            "unknown_encounter_kind", "areas.json",
            [](Json& j) { j["areas"][0]["specialEncounterInArea"][0]["specialEncounter"] = 9; },
            "areas[0].specialEncounterInArea[0]: field \"specialEncounter\": expected one "
            "of none, specialOffer, wizard, well, fountain, quest, teleport2floors, "
            "teleportToBottom"),
        EditCase(
            "gold_list_without_element_0", "shop.json",
            [](Json& j) { j["goldInAps"] = Json::array(); },
            "field \"goldInAps\": needs element 0: the row that the gold video pays"),
        EditCase(
            "gem_list_without_element_8", "shop.json", [](Json& j) { j["gemsInAps"].erase(8); },
            "field \"gemsInAps\": needs element 8: the row that the gems video pays"),
        EditCase(
            "duplicate_material_row", "shop.json",
            [](Json& j) { j["materialRows"][2]["index"] = 1; },
            "materialRows[2]: field \"index\": duplicate 1 (also materialRows[0])"),
        BrokenCase{"bad_syntax", "heroes.json",
                   [](BrokenContent& b) { b.Write("heroes.json", "{\n  \"heroes\": [ }\n"); },
                   "invalid JSON: parse error at line 2, column 15: syntax error while parsing "
                   "value - unexpected '}'; expected '[', '{', or a literal"},
        BrokenCase{"not_an_object", "monsters.json",
                   [](BrokenContent& b) { b.Write("monsters.json", "[1, 2]"); },
                   "expected a JSON object"},
        BrokenCase{"missing_file", "shop.json", [](BrokenContent& b) { b.Remove("shop.json"); },
                   "cannot read the file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ashgrove
