// Content a floor cannot be rolled from is refused when it is loaded, with a message that
// names the file, the record and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/content.h"

namespace ashgrove::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The fixture content copied to a fresh folder, with areas.json changed by `edit`.
fs::path ContentWith(const std::string& name, const std::function<void(Json&)>& edit) {
    // The name keeps the cases in separate folders. An old folder is removed first because
    // copy_file fails when the target already exists.
    const fs::path dir = fs::temp_directory_path() / ("ashgrove_floor_content_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(ASHGROVE_FIXTURES "/content")) {
        fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    std::ifstream in(dir / "areas.json");
    Json areas = Json::parse(in);
    // The file is closed here because the same path is opened for writing below.
    in.close();
    edit(areas);
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the folder is handed to the loader.
    std::ofstream(dir / "areas.json") << areas.dump(2);
    return dir;
}

struct RefusedCase {
    const char* name;
    std::function<void(Json&)> edit;
    const char* field;
};

TEST(FloorContent, RefusesAreasNoFloorCanBeRolledFrom) {
    // With only zero weights there is nothing to draw from. In hugeWeights each number fits an
    // int, but their sum of 4000000000 is above the int limit of 2147483647. Both faults concern
    // the sum and are reported on weightNothing. A chest list must likewise be filled and have
    // some weight in it.
    const RefusedCase cases[] = {
        {"zeroWeights",
         [](Json& a) {
             for (const char* w : {"weightNothing", "weightMonster", "weightTreasure",
                                   "weightSpecEncounter", "weightSpell"}) {
                 a["areas"][0][w] = 0;
             }
         },
         "weightNothing"},
        {"hugeWeights",
         [](Json& a) {
             a["areas"][0]["weightNothing"] = 2000000000;
             a["areas"][0]["weightMonster"] = 2000000000;
         },
         "weightNothing"},
        {"noChest", [](Json& a) { a["areas"][0]["chestsInArea"] = Json::array(); }, "chestsInArea"},
        {"chestWithoutWeight",
         [](Json& a) {
             for (auto& c : a["areas"][0]["chestsInArea"]) c["weight"] = 0;
         },
         "chestsInArea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentResult r = LoadContent(ContentWith(c.name, c.edit));
        // ASSERT stops the test here, because the lines below ask for an error that exists only
        // after a failed load.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(fs::path(r.error().file).filename(), "areas.json");
        EXPECT_EQ(r.error().field, c.field);
        EXPECT_NE(r.error().Message().find("floor"), std::string::npos) << r.error().Message();
    }
}

// Single weights may be 0 as long as the sum is not: here weightMonster alone keeps its fixture
// value.
TEST(FloorContent, AcceptsAnAreaThatOnlyHasMonstersAndChests) {
    ContentResult r = LoadContent(ContentWith("monstersOnly", [](Json& a) {
        for (const char* w :
             {"weightNothing", "weightTreasure", "weightSpecEncounter", "weightSpell"}) {
            a["areas"][0][w] = 0;
        }
    }));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().Message());
}

}  // namespace
}  // namespace ashgrove::testing
