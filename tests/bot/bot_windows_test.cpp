// The bot and the windows of a run: it answers the encounter windows it meets (a card taken,
// the well drunk from only when healthy) and closes any other window that would stop it, so
// that no window leaves it stuck.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/bot/bot_runner.h"
#include "app/bot/bot_strategy.h"
#include "platform/store/memory_store.h"
#include "fixtures/shipped_content.h"

namespace ashgrove {
namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(BotWindows, EncounterWindowsAreAnsweredOnceAndTheRunsGoOn) {
    MemoryStore store;
    BotConfig config;
    config.seed = 1;
    BotRunner bot(config, Shipped(), store, {});
    std::ostringstream script;
    bot.Record(&script);
    std::string error;
    ASSERT_TRUE(bot.Begin(error)) << error;
    for (int i = 0; i < 5; ++i) {
        const std::optional<RunResult> run = bot.PlayRun(error);
        ASSERT_TRUE(run.has_value()) << error;
        EXPECT_EQ(run->outcome, RunOutcome::finished) << "run " << i;
    }
    const std::string s = script.str();
    const int cards = Count(s, "tap GameScene/SpecialOfferWindow/Panel/Card1\n");
    EXPECT_GT(cards, 0) << "seed 1 meets card offers in its first runs";
    // One card an offer, then the window is closed once.
    EXPECT_EQ(Count(s, "tap GameScene/SpecialOfferWindow/Panel/Close\n"), cards);
    EXPECT_GT(Count(s, "tap GameScene/WellWindow/Panel/"), 0);
}

TEST(BotWindows, TheWellIsDrunkFromOnlyWhenTheHeroIsHealthy) {
    auto wellAnswer = [](int hp) {
        HeroView hero;
        hero.HP = hp;
        hero.initialHP = 50;
        for (const WindowAnswer& a : EncounterAnswers(hero)) {
            if (std::string(a.window) == "WellWindow") return std::string(a.first);
        }
        return std::string();
    };
    EXPECT_EQ(wellAnswer(50), "GameScene/WellWindow/Panel/Yes");
    EXPECT_EQ(wellAnswer(40), "GameScene/WellWindow/Panel/Yes");
    EXPECT_EQ(wellAnswer(39), "GameScene/WellWindow/Panel/No");
}

// A window the bot has never heard of, covering the whole canvas, made with its close button.
Node& AddSurpriseWindow(Node& scene) {
    Node& window = scene.AddChild("SurpriseWindow");
    window.tag = "window";
    window.SetActive(false);
    Node& backdrop = window.AddChild("Backdrop");
    backdrop.size = {kCanvasWidth, kCanvasHeight};
    backdrop.AddImage().raycastTarget = true;
    Node& close = window.AddChild("Panel").AddChild("Close");
    close.size = {80.0f, 40.0f};
    close.AddButton().onClick = [&window] { window.SetActive(false); };
    return window;
}

// The unknown window opened mid-run: 20 s into the run, the moment the final chest shows (the
// chest is then under it), or 20 s in, made in the place of a window the bot had seen, which
// goes at that moment (the scene keeps its number of children).
TEST(BotWindows, AnUnknownWindowIsClosedInsteadOfStoppingTheBot) {
    enum class When { overTheFloor, overTheChest, inPlaceOfAnother };
    for (const When when : {When::overTheFloor, When::overTheChest, When::inPlaceOfAnother}) {
        SCOPED_TRACE(static_cast<int>(when));
        MemoryStore store;
        BotConfig config;
        config.seed = 2;
        BotRunner bot(config, Shipped(), store, {});
        std::string error;
        ASSERT_TRUE(bot.Begin(error)) << error;
        Engine& engine = bot.game().engine();
        Node* scene = engine.Find("GameScene");
        ASSERT_NE(scene, nullptr);
        Node* window = when == When::inPlaceOfAnother ? nullptr : &AddSurpriseWindow(*scene);
        // A window that stays hidden until it goes.
        Node& replaced = scene->AddChild("DecoyWindow");
        replaced.tag = "window";
        replaced.SetActive(false);
        int opened = 0;
        auto open = [&] {
            if (!window) {
                engine.Destroy(replaced);
                window = &AddSurpriseWindow(*scene);
            }
            window->SetActive(true);
            ++opened;
        };
        if (when == When::overTheChest) {
            engine.scheduler.Steps(*window)
                .WaitUntil([&engine] {
                    const Node* chest = engine.Find("GameScene/ChestWindow/Chest");
                    return chest && chest->ActiveInHierarchy();
                })
                .Then(open);
        } else {
            engine.scheduler.Steps(*scene).Wait(20.0f).Then(open);
        }
        const std::optional<RunResult> run = bot.PlayRun(error);
        ASSERT_TRUE(run.has_value()) << error;
        EXPECT_EQ(opened, 1);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->ActiveSelf());
        EXPECT_EQ(run->outcome, RunOutcome::finished);
    }
}

}  // namespace
}  // namespace ashgrove
