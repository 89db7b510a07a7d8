// Every picture the game's own scene names, in the menus and on a floor, has a look of its own
// in the window: none falls back to the neutral box that marks a name the window does not know.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/game_session.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "platform/clock.h"
#include "platform/sdl/sprite_table.h"
#include "platform/store/memory_store.h"

namespace ashgrove {
namespace {

void CollectSprites(const Node& node, std::set<std::string>& out) {
    if (const Image* image = node.image(); image && !image->sprite.empty()) {
        out.insert(image->sprite);
    }
    for (const auto& child : node.Children()) CollectSprites(*child, out);
}

TEST(SceneSprites, EveryPictureOfTheMenusAndAFloorHasALook) {
    ContentResult loaded = LoadContent(ASHGROVE_CONTENT);
    ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
    Content content = std::move(loaded.content());
    MemoryStore store;
    FixedClock clock(DateTime::FromUnixSeconds(1709622000, DateTimeKind::utc), 120);
    GameSetup setup;
    setup.content = &content;
    setup.store = &store;
    setup.clock = &clock;
    setup.seed = 7;
    Game game(setup);
    std::set<std::string> sprites;
    CollectSprites(game.engine().Root(), sprites);  // the loading screen
    game.headless().Advance(6.0);
    CollectSprites(game.engine().Root(), sprites);  // the title
    ASSERT_EQ(game.engine().input.TapNode("GameScene/TitleScreen/Button").result, TapResult::ok);
    game.headless().Advance(2.0);
    CollectSprites(game.engine().Root(), sprites);  // the menu and every window built with it
    ASSERT_NE(GameManager::instance, nullptr);
    GameManager::instance->StartGame(1);
    game.headless().Advance(2.0);
    CollectSprites(game.engine().Root(), sprites);  // a floor with its HUD
    ASSERT_GT(sprites.size(), 20u);
    for (const std::string& sprite : sprites) {
        EXPECT_NE(LookForSprite(sprite).shape, SpriteShape::rounded)
            << sprite << " has no look of its own";
    }
}

}  // namespace
}  // namespace ashgrove
