// The drifting sand storm and clouds of the menu background: the storm sweeps only while the
// menu is shown, takes ten seconds, rests and sweeps again; a cloud comes round once past the
// right edge; neither touches the rules' random stream; the game's menu carries them.
#include "ui/menu_drift.h"

#include <gtest/gtest.h>

#include "offers_fixture.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "ui/main_menu.h"

namespace ashgrove::testing {
namespace {

// Steps a bare engine at sixty frames a second and watches the storm and the cloud move their
// nodes, while the tests switch the menu's isShown flag by hand. The fixture also guards the
// random streams: its constructor seeds them and notes how many draws the rules have made, and its
// destructor, run after each test body, checks that the count has not moved. The last test uses
// the whole game instead and looks for the same behaviours in its menu.
class DriftTest : public ::testing::Test {
  protected:
    DriftTest() : menu(engine.Root().AddChild("Menu")) {
        Random::SeedAll(7);
        rulesDraws = Random::Rules().Draws();
    }
    ~DriftTest() override {
        EXPECT_EQ(Random::Rules().Draws(), rulesDraws)
            << "decorations draw from the cosmetic stream";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    SandStormEffect& AddStorm() {
        Node& storm = engine.Root().AddChild("Storm");
        storm.localPosition = {150.0f, -60.0f, 0.0f};
        Node& dust = storm.AddChild("Dust");
        dust.AddParticles().looping = true;
        auto& effect = storm.AddBehaviour<SandStormEffect>(engine);
        effect.sandStormPS = dust;
        return effect;
    }
    // The box a sweep may end in, measured in kDriftWorldUnit. If that unit were 100, x would run
    // from -200 to 30 and y from -225 to -140, with z staying at zero.
    static bool EndInRange(const SandStormEffect& s) {
        const float u = kDriftWorldUnit;
        return s.endPos.x >= -2.0f * u && s.endPos.x <= 0.3f * u && s.endPos.y >= -2.25f * u &&
               s.endPos.y <= -1.4f * u && s.endPos.z == 0.0f;
    }

    // Declared before menu, whose constructor needs the engine's root node; members are built in
    // the order of declaration.
    Engine engine;
    MainMenu menu;
    std::uint64_t rulesDraws = 0;
};

TEST_F(DriftTest, TheStormSweepsForTenSecondsOnlyWhileTheMenuIsShownThenSweepsAgain) {
    SandStormEffect& storm = AddStorm();
    EXPECT_TRUE(storm.cosmetic);
    Frames(2);
    menu.isShown = false;
    // Asked for while the menu is hidden, the effect is dropped: two seconds later the storm is
    // still at home and its dust is not playing.
    storm.PlayEffect();
    Frames(120);
    EXPECT_FALSE(storm.Sweeping());
    EXPECT_EQ(storm.node()->localPosition, (Vec3{150.0f, -60.0f, 0.0f}));
    EXPECT_FALSE(storm.sandStormPS.get()->particles()->IsPlaying());

    menu.isShown = true;
    storm.PlayEffect();
    EXPECT_TRUE(storm.Sweeping());
    EXPECT_TRUE(storm.sandStormPS.get()->particles()->IsPlaying());
    EXPECT_EQ(storm.startPos, (Vec3{150.0f, -60.0f, 0.0f}));
    EXPECT_TRUE(EndInRange(storm));
    // Copied because the next sweep draws a new endPos, which is compared with this one at the
    // end.
    const Vec3 end = storm.endPos;
    Frames(300);  // five seconds: half way
    // The motion is linear: from x 150 to an end at -50, say, half the time puts the storm at 50.
    const Vec3 half = storm.startPos + (end - storm.startPos) * 0.5f;
    EXPECT_NEAR(storm.node()->localPosition.x, half.x, 1.0f);
    EXPECT_NEAR(storm.node()->localPosition.y, half.y, 1.0f);
    EXPECT_TRUE(storm.Sweeping());
    // Makes 606 frames in all, 10.1 s: just past the ten-second sweep and well inside the shortest
    // rest.
    Frames(306);
    EXPECT_FALSE(storm.Sweeping());
    EXPECT_TRUE(storm.Resting());
    EXPECT_FALSE(storm.sandStormPS.get()->particles()->IsPlaying());
    // The last frame of a sweep stands a frame's worth short of the end.
    EXPECT_NEAR(storm.node()->localPosition.x, end.x, 1.0f);
    EXPECT_NEAR(storm.node()->localPosition.y, end.y, 1.0f);

    Frames(3 * 60);  // rests at least four seconds
    EXPECT_TRUE(storm.Resting());
    // About 10.1 s after the sweep ended. A rest of four to nine seconds is over by then, and the
    // next sweep, at most about six seconds old, is still running.
    Frames(7 * 60);  // and at most nine
    EXPECT_TRUE(storm.Sweeping());
    EXPECT_TRUE(EndInRange(storm));
    EXPECT_NE(storm.endPos, end);
    EXPECT_EQ(storm.startPos, (Vec3{150.0f, -60.0f, 0.0f})) << "every sweep starts from home";
}

TEST_F(DriftTest, AStormThatStartsWithTheMenuWaitsForItAndAReplayWhileHiddenStaysIdle) {
    SandStormEffect& storm = AddStorm();
    storm.startWithMenu = true;
    menu.isShown = false;
    Frames(60);
    EXPECT_FALSE(storm.Sweeping());
    menu.isShown = true;
    Frames(1);
    EXPECT_TRUE(storm.Sweeping());
    menu.isShown = false;
    // Twenty seconds outlast a ten-second sweep and the longest rest of nine, so the storm is left
    // idle until the menu returns.
    Frames(20 * 60);  // the sweep ends and the rest runs out while the menu is away
    EXPECT_FALSE(storm.Sweeping());
    EXPECT_FALSE(storm.Resting());
    menu.isShown = true;
    Frames(1);
    EXPECT_TRUE(storm.Sweeping());
}

TEST_F(DriftTest, ACloudDriftsRightAndComesRoundFromTheLeft) {
    Node& node = engine.Root().AddChild("Cloud");
    node.localPosition = {380.0f, 0.0f, 0.0f};
    Cloud& cloud = node.AddBehaviour<Cloud>(engine);
    EXPECT_TRUE(cloud.cosmetic);
    Frames(2);
    EXPECT_GE(cloud.speed, 10.0f);
    EXPECT_LE(cloud.speed, 20.0f);
    EXPECT_GE(cloud.pos.y, 0.0f);
    EXPECT_LE(cloud.pos.y, 30.0f);
    const float x = node.localPosition.x;
    EXPECT_GT(x, 380.0f);
    Frames(60);
    EXPECT_NEAR(node.localPosition.x, x + cloud.speed, 0.5f);
    Frames(2 * 60);  // at least 20 pixels more: past 400
    EXPECT_GE(node.localPosition.x, -600.0f);
    // Allows for a return as far right as -400 plus three seconds of drift at the top speed of 20,
    // so -340 at most.
    EXPECT_LE(node.localPosition.x, -400.0f + 3 * 20.0f);
    EXPECT_LT(node.localPosition.x, 0.0f);
    EXPECT_GE(node.localPosition.y, 0.0f);
    EXPECT_LE(node.localPosition.y, 30.0f);
}

TEST_F(OfferGame, TheMainMenuSweepsItsSandStormWhenShownAndItsCloudsDrift) {
    ShowMenu();
    ASSERT_TRUE(MainMenu::instance->isShown);
    Node* stormNode = Find("GameScene/MainMenu/World/SandStorm");
    ASSERT_NE(stormNode, nullptr);
    const auto* storm = stormNode->GetBehaviour<SandStormEffect>();
    ASSERT_NE(storm, nullptr);
    EXPECT_TRUE(storm->Sweeping() || storm->Resting());
    Node* cloud = Find("GameScene/MainMenu/World/Clouds/Cloud2");
    ASSERT_NE(cloud, nullptr);
    const float x = cloud->localPosition.x;
    Advance(1.0);
    // Compares for a difference, not for a larger x, since a cloud that comes round jumps back to
    // the left.
    EXPECT_NE(cloud->localPosition.x, x);
    ExpectWindowReadable(*Find("GameScene/MainMenu"));
}

}  // namespace
}  // namespace ashgrove::testing
