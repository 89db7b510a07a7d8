// The imp in a whole run: its offer and text, the video path paying once on success and never
// on failure or without a video, and the offer used up once its video has answered or its
// window is closed.
#include "combat/monsters_manager.h"
#include "core/helpers.h"
#include "dungeon/encounters/imp_watch_ad.h"
#include "dungeon/encounters/in_game_ad.h"
#include "encounters_fixture.h"

namespace ashgrove::testing {
namespace {

// Plays the imp's offer through a running game: OpenImp starts a run, uncovers an imp and taps it,
// the cases then press a window button or call the ad code directly, and ExpectUsedUp checks what
// is left on the tile. Gold is read from Globals::playerStats and the sum on offer from
// ImpWatchAd::goldAmount, both global, so the baselines are taken once the window is open and
// before the press. SetAds decides how the video answers and is called ahead of the press. Closing
// and the video's answer take game time, so an Advance comes before the checks that depend on
// them.
constexpr const char* kWindow = "ImpWatchAdWindow";
constexpr const char* kText = "GameScene/ImpWatchAdWindow/Panel/Text";
constexpr const char* kWatch = "GameScene/ImpWatchAdWindow/Panel/Watch";
constexpr const char* kClose = "GameScene/ImpWatchAdWindow/Panel/Close";

class ImpTest : public EncounterGame {
  protected:
    // A run with an imp uncovered beside the entry and its window open.
    Location* OpenImp(int dungeon = 1) {
        StartRun(dungeon);
        Location* tile = Place(C::watchAd);
        // Returns null instead of asserting, because the ASSERT macros work only in functions that
        // return void; the callers assert on the result.
        if (tile == nullptr) return nullptr;
        Uncover(*tile);
        const Node* imp = MonstersManager::instance->spriteWatchAdCharacter.get();
        EXPECT_TRUE(imp != nullptr && imp->ActiveSelf()) << "the imp stands on its tile";
        EXPECT_EQ(Resolve(*tile), TapResult::ok);
        EXPECT_TRUE(Shown(kWindow));
        return tile;
    }
    // The offer is over: the window is closed and the tile no longer answers.
    void ExpectUsedUp(Location& tile) {
        Advance(0.5);
        EXPECT_FALSE(Shown(kWindow));
        EXPECT_FALSE(tile.AnswersTaps());
        EXPECT_EQ(tile.contains, C::watchAd) << "the imp stays on its tile";
        // Taken just before the second tap, so that a reopened offer or a second payment would
        // show against it.
        const int gold = Globals::playerStats.gold;
        EXPECT_NE(TapTile(tile), TapResult::ok);
        Advance(0.5);
        EXPECT_FALSE(Shown(kWindow)) << "a used imp offers nothing";
        EXPECT_EQ(Globals::playerStats.gold, gold);
    }
};

TEST_F(ImpTest, OffersTheDungeonsGoldInTheGamesNumberFormat) {
    for (int dungeon : {1, 12}) {
        SCOPED_TRACE(dungeon);
        ASSERT_NE(OpenImp(dungeon), nullptr);
        const int amount = ImpWatchAd::goldAmount;
        // Twice a base of 90 to just under 180 per dungeon, plus 20: dungeon 1 gives 220 to 398,
        // dungeon 12 gives 2200 to 4358. The doubling is also why the amount must be even.
        EXPECT_GE(amount, (90 * dungeon + 20) * 2);
        EXPECT_LE(amount, (180 * dungeon - 1 + 20) * 2);
        EXPECT_EQ(amount % 2, 0);
        const std::string text = TextOf(kText);
        EXPECT_EQ(text, "Greetings big friend, wanna earn <color=#ff0>" +
                            Helpers::NumberToString(amount) +
                            "</color> gold coins by watching an ad?");
        // Dungeon 12 offers at least 2200, so its number must have a separator, while dungeon 1
        // stays below a thousand.
        if (dungeon == 12) {
            EXPECT_NE(text.find(','), std::string::npos) << "digits grouped";
        }
        ExpectWindowReadable(*Find("GameScene/ImpWatchAdWindow"), 2);
        game.reset();
    }
}

TEST_F(ImpTest, StateShowsTheOpenWindowWithItsTexts) {
    ASSERT_NE(OpenImp(), nullptr);
    const nlohmann::json state = State();
    // Asserted first because reading a missing key with [] from a const json object is undefined.
    ASSERT_TRUE(state["windowTexts"].contains(kWindow)) << state["windowTexts"].dump();
    const nlohmann::json& texts = state["windowTexts"][kWindow];
    // The state gives the text without the colour tags that TextOf returns, but with the same
    // number format. The empty default turns a missing entry into a plain mismatch.
    EXPECT_EQ(texts.value("Panel/Text", ""),
              "Greetings big friend, wanna earn " +
                  Helpers::NumberToString(ImpWatchAd::goldAmount) +
                  " gold coins by watching an ad?");
    EXPECT_FALSE(state["windowTexts"].contains("TeleportWindow")) << "closed windows are left out";
    ASSERT_EQ(Tap(kClose), TapResult::ok);
    Advance(0.5);
    EXPECT_FALSE(State()["windowTexts"].contains(kWindow));
}

TEST_F(ImpTest, TheVideoPaysTheOfferOnlyOnSuccessAndUsesTheImpUpEitherWay) {
    const struct {
        const char* name;
        ScriptedAds::Answer answer;
        bool pays;
    } cases[] = {
        {"watched to the end", ScriptedAds::Answer::succeed, true},
        {"the video fails to show", ScriptedAds::Answer::fail, false},
        {"no video at all", ScriptedAds::Answer::none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Location* tile = OpenImp();
        ASSERT_NE(tile, nullptr);
        SetAds(c.answer);
        const int gold = Globals::playerStats.gold;
        const int offer = ImpWatchAd::goldAmount;
        // Clips played up to here are skipped in the search below, so an earlier gold sound cannot
        // pass for the payout's.
        const std::size_t clipsBefore = PlayedClips().size();
        ASSERT_EQ(Tap(kWatch), TapResult::ok);
        Advance(0.5);
        EXPECT_FALSE(InGameAd::instance->Waiting()) << "the video has answered";
        EXPECT_EQ(Globals::playerStats.gold, c.pays ? gold + offer : gold);
        // Kept in a local so that the begin and end iterators below belong to the same container.
        const auto clips = PlayedClips();
        const bool goldSound = std::find(clips.begin() + static_cast<long>(clipsBefore),
                                         clips.end(), "soundPickGold") != clips.end();
        EXPECT_EQ(goldSound, c.pays);
        ExpectUsedUp(*tile);
        game.reset();
    }
}

TEST_F(ImpTest, TwoWatchPressesInOneFramePayOnce) {
    Location* tile = OpenImp();
    ASSERT_NE(tile, nullptr);
    SetAds(ScriptedAds::Answer::succeed);
    const int gold = Globals::playerStats.gold;
    ASSERT_EQ(Tap(kWatch), TapResult::ok);
    // No frame runs between the presses and the second tap is still accepted, so paying once
    // cannot rest on the button refusing it.
    ASSERT_EQ(Tap(kWatch), TapResult::ok);
    Advance(1.0);
    EXPECT_EQ(Globals::playerStats.gold, gold + ImpWatchAd::goldAmount);
    ExpectUsedUp(*tile);
}

TEST_F(ImpTest, ClosingWithoutWatchingUsesTheImpUpAndPaysNothing) {
    Location* tile = OpenImp();
    ASSERT_NE(tile, nullptr);
    // The video would succeed if it were started, so unchanged gold shows that closing does not
    // lead to a payout.
    SetAds(ScriptedAds::Answer::succeed);
    const int gold = Globals::playerStats.gold;
    ASSERT_EQ(Tap(kClose), TapResult::ok);
    // The close works in two stages: the tile's tap target goes at once, its event trigger a tenth
    // of a second later, which the 0.15 s below steps over.
    EXPECT_FALSE(tile->TapTarget());
    EXPECT_TRUE(tile->eventTrigger) << "the handler goes off only after a tenth of a second";
    Advance(0.15);
    EXPECT_FALSE(tile->eventTrigger);
    EXPECT_EQ(Globals::playerStats.gold, gold);
    ExpectUsedUp(*tile);
}

TEST_F(ImpTest, TheVideoPathGivesInputBackAndReportsWhereItStarted) {
    Location* tile = OpenImp();
    ASSERT_NE(tile, nullptr);
    SetAds(ScriptedAds::Answer::fail);
    std::vector<std::string> events;
    InGameAd& ad = *InGameAd::instance;
    ad.logAnalyticsEvent = [&events](const std::string& e) { events.push_back(e); };

    Globals::AnalyticsInitialized = false;
    // Called directly on the ad object, without the imp's window, to look at the analytics flag
    // alone; the offer stays open for the second half.
    ad.WatchAdInGame();
    Advance(0.5);
    EXPECT_TRUE(events.empty()) << "no event before the analytics service is ready";

    Globals::AnalyticsInitialized = true;
    // Input is blocked by hand first, so the check at the end passes only if something on the
    // video path releases it. Watch is then called directly instead of tapping the button.
    GameManager::instance->DisableInput();
    ASSERT_TRUE(game->engine().input.Blocked());
    ImpWatchAd::instance->Watch();
    Advance(0.5);
    EXPECT_EQ(events, std::vector<std::string>{"ad_started_from_game"});
    EXPECT_FALSE(ad.startedFromShop);
    EXPECT_FALSE(game->engine().input.Blocked()) << "the answer gives input back";
    ExpectUsedUp(*tile);
}

}  // namespace
}  // namespace ashgrove::testing

namespace ashgrove::testing {
namespace {

// A floor of nothing but empty tiles and, on a seed found here, an imp; played by script
// commands with the window's buttons pressed by their node paths.
TEST_F(EncounterGame, ScriptedImpPaysOnceThroughItsWatchButton) {
    OnlyRoll(100, 0, 0, {}, {});
    nlohmann::json start, imp;
    // Stops at the first seed whose floor holds an imp; imp stays null while none is found, which
    // the assertion after the loop reports.
    for (std::uint64_t seed = 1; seed <= 200 && imp.is_null(); ++seed) {
        Boot(seed);
        start = ScriptToFirstFloor("ready");
        imp = TileHolding(start, "watchAd");
    }
    ASSERT_FALSE(imp.is_null()) << "no seed rolled an imp";
    const int row = imp["row"], column = imp["column"];
    ASSERT_TRUE(WalkTo(row, column));
    nlohmann::json state = Script(TileCommand(row, column) + "wait 0.5\nstate\n");
    ASSERT_EQ(state["windows"]["ImpWatchAdWindow"], true);
    const int gold = state["playerStats"]["gold"];
    const int offer = ImpWatchAd::goldAmount;
    // The bounds for dungeon 1: (90 + 20) * 2 = 220 and (180 - 1 + 20) * 2 = 398.
    EXPECT_GE(offer, 220);
    EXPECT_LE(offer, 398);
    EXPECT_EQ(TextOf("GameScene/ImpWatchAdWindow/Panel/Text"), ImpWatchAd::OfferText(offer));

    // The ad answer is set in the same script, ahead of the tap that asks for the video.
    state = Script("ads succeed\ntap GameScene/ImpWatchAdWindow/Panel/Watch\nwait 1\nstate\n");
    EXPECT_EQ(state["playerStats"]["gold"], gold + offer);
    EXPECT_EQ(state["windows"]["ImpWatchAdWindow"], false);
    EXPECT_EQ(TileAt(state, row, column)["taps"], false);
    EXPECT_EQ(TileAt(state, row, column)["contains"], "watchAd");
}

}  // namespace
}  // namespace ashgrove::testing
