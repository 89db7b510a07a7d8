// Slides and flights: the grid panel's dead zone, windows sliding in and out, treasure flying
// to the HUD, floating icons.
#include <cmath>

#include "motion_fixture.h"
#include "platform/random.h"
#include "ui/motion/moves.h"

namespace ashgrove {
namespace {

// Runs the motion components frame by frame on a headless backend and checks where their nodes end
// up, when callbacks fire and when a component or node switches itself off. A test adds a node,
// attaches a behaviour and usually starts it with Go or PlayEffect, then moves the clock on with
// RunFrames or Advance. Expectations placed straight after a start, before any frame, pin down
// what the call itself must do; those after an advance pin down the motion and its end.
TEST_F(MotionTest, LocationsMoveIgnoresTargetsWithinSquaredDistanceFifteen) {
    struct Case {
        Vec3 target;
        bool moves;
    };
    // The squared distances are 9 + 4 = 13, 14.44 and 0, which stay put, then 16 and 20.25, which
    // move. 3.8 and 4.0 sit on either side of the threshold, since the root of 15 is about 3.87.
    for (Case c : {Case{{3.0f, 2.0f, 0.0f}, false}, Case{{3.8f, 0.0f, 0.0f}, false},
                   Case{{0.0f, 0.0f, 0.0f}, false}, Case{{4.0f, 0.0f, 0.0f}, true},
                   Case{{0.0f, -4.5f, 0.0f}, true}}) {
        // Each case gets its own engine and backend, so the grid starts at the origin and the
        // target's coordinates alone give the distance.
        Engine e;
        HeadlessBackend b(e);
        Node& grid = e.Root().AddChild("Grid");
        auto& lm = grid.AddBehaviour<LocationsMove>(e);
        // Keeps every callback in order: a move must block input once and release it once, and an
        // ignored target must not touch it, or the player could be left locked out.
        std::vector<bool> blocks;
        lm.setInputBlocked = [&](bool on) { blocks.push_back(on); };
        lm.Go(c.target, true);
        // No frame has run yet, so this shows that Go itself decides whether the target is worth a
        // move.
        EXPECT_EQ(lm.enabled, c.moves);
        b.Advance(1.0);
        EXPECT_EQ(grid.localPosition, c.moves ? c.target : Vec3{}) << c.target.x;
        EXPECT_EQ(blocks, (c.moves ? std::vector<bool>{true, false} : std::vector<bool>{}));
    }
}

TEST_F(MotionTest, LocationsMoveWithoutSmoothMotionJumpsAndLeavesInputAlone) {
    Node& grid = Add("Grid");
    auto& lm = grid.AddBehaviour<LocationsMove>(engine);
    int calls = 0;
    lm.setInputBlocked = [&](bool) { ++calls; };
    // 100 units is far outside the dead zone, so the false flag alone turns the slide into a jump.
    // No frame runs before the checks.
    lm.Go({100.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(grid.localPosition, (Vec3{100.0f, 0.0f, 0.0f}));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(lm.enabled);
}

TEST_F(MotionTest, MenuMoveToSlidesInAndSwitchesOffAfterSlidingOut) {
    Node& panel = Add("Panel");
    auto& mm = panel.AddBehaviour<MenuMoveTo>(engine);
    mm.offScreenPos = {0.0f, -1000.0f, 0.0f};
    mm.onScreenPos = {0.0f, 0.0f, 0.0f};
    mm.Go(true);
    EXPECT_TRUE(mm.Shown());
    // Go(true) places the panel at its off-screen position at once, so the slide starts there and
    // not from where the node was.
    EXPECT_EQ(panel.localPosition, mm.offScreenPos);
    // Nine frames must leave the panel strictly between both ends, which a jump or a finished
    // slide would fail.
    backend.RunFrames(9);
    EXPECT_GT(panel.localPosition.y, -1000.0f);
    EXPECT_LT(panel.localPosition.y, 0.0f);
    backend.Advance(0.5);
    EXPECT_EQ(panel.localPosition, mm.onScreenPos);
    EXPECT_TRUE(panel.ActiveSelf());

    mm.Go(false);
    // Shown follows the latest Go at once, while the node stays active until the slide out has
    // ended.
    EXPECT_FALSE(mm.Shown());
    backend.Advance(0.5);
    EXPECT_EQ(panel.localPosition, mm.offScreenPos);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(MotionTest, MoveSlidesToTheInGameHeightAndBack) {
    Node& bar = Add("Bar");
    // The odd x shows that only the height changes, and -2 is the height that Go(false) has to
    // find again.
    bar.localPosition = {7.0f, -2.0f, 0.0f};
    auto& mv = bar.AddBehaviour<Move>(engine);
    mv.Go(true, 0.25f);
    backend.Advance(0.5);
    EXPECT_EQ(bar.localPosition, (Vec3{7.0f, 3.36f, 0.0f}));
    mv.Go(false, 0.25f);
    backend.RunFrames(1);
    EXPECT_NEAR(bar.localPosition.y, 3.36f, 1e-5f);  // the way back starts where it is
    backend.Advance(0.5);
    EXPECT_EQ(bar.localPosition, (Vec3{7.0f, -2.0f, 0.0f}));
    // With a duration of zero the bar arrives inside the call, as no frame runs before the check.
    mv.Go(true, 0.0f);
    EXPECT_EQ(bar.localPosition, (Vec3{7.0f, 3.36f, 0.0f}));
}

TEST_F(MotionTest, MoveTowardsObjectFliesForDistanceOverSpeedAndPaysItsValue) {
    Node& from = Add("Tile");
    from.localPosition = {0.0f, 0.0f, 0.0f};
    Node& to = Add("Inventory");
    to.localPosition = {30.0f, 40.0f, 0.0f};  // 50 units away
    Node& flyer = Add("Flyer");
    Node& pic = Add("Pic", &flyer);
    pic.AddImage();
    Node& trail = Add("Trail", &flyer);
    // The trail outlasts the half second of flight, which separates landing from hiding.
    trail.AddParticles().duration = 2.0f;
    auto& mt = flyer.AddBehaviour<MoveTowardsObject>(engine);
    mt.movedTransform = NodeRef(pic);
    mt.sprite = NodeRef(pic);
    mt.effectPS = NodeRef(trail);

    // Zero means not landed yet; this works because the value carried, 12, is not zero.
    int paid = 0;
    mt.Go(
        "gold", from, to, 12, [&](int v) { paid = v; }, true, true, 100.0f);
    EXPECT_EQ(pic.image()->sprite, "gold");
    EXPECT_TRUE(trail.particles()->IsPlaying());
    int frames = FramesUntil([&] { return paid != 0; });
    EXPECT_GE(frames, 30);  // 0.5 s of flight; it lands on the frame t passes 1
    EXPECT_LE(frames, 31);
    EXPECT_EQ(paid, 12);
    // On landing only the picture goes; its parent has to stay active for the trail.
    EXPECT_FALSE(pic.ActiveSelf());
    EXPECT_FLOAT_EQ(pic.image()->color.a, 0.0f);
    // The component waits for its trail to end before it hides.
    EXPECT_TRUE(flyer.ActiveSelf());
    backend.Advance(2.0);
    EXPECT_FALSE(flyer.ActiveSelf());
    EXPECT_FALSE(mt.enabled);
}

TEST_F(MotionTest, MoveTowardsObjectToItsOwnSpotLandsAtOnce) {
    Node& spot = Add("Spot");
    Node& flyer = Add("Flyer");
    auto& mt = flyer.AddBehaviour<MoveTowardsObject>(engine);
    int paid = 0;
    // The distance is 0, so the flight time is 0 / 10 = 0 s. The value must still be paid on the
    // first frame, and with no trail assigned nothing delays the hiding.
    mt.Go(
        "key", spot, spot, 1, [&](int v) { paid = v; }, false, false, 10.0f);
    backend.RunFrames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(flyer.ActiveSelf());
}

TEST_F(MotionTest, FloatingMarkerResetsToItsAnchorAndFloatsFromThere) {
    // A fixed seed makes the random draws, and so the run, repeatable.
    Random::Cosmetic().Seed(7);
    Node& icon = Add("Icon");
    auto& fm = icon.AddBehaviour<FloatingMarker>(engine);
    // The curve's 0 to 4 is added to the anchor height 13, which gives the 13 to 17 checked below.
    fm.motionCurveY = Curve::Linear(0.0f, 4.0f);
    fm.durationFloat = 1.0f;
    // Starts away from the anchor, so the next check proves that PlayEffect put the icon back.
    icon.localPosition = {50.0f, 50.0f, 0.0f};
    fm.PlayEffect(false);
    EXPECT_EQ(icon.localPosition, (Vec3{0.0f, 13.0f, 0.0f}));
    EXPECT_GE(fm.durationRot, 2.5f);
    EXPECT_LE(fm.durationRot, 4.5f);
    backend.Advance(3.0);
    EXPECT_GE(icon.localPosition.y, 13.0f);
    EXPECT_LE(icon.localPosition.y, 17.0f);
    EXPECT_LE(fm.t, 1.0f);  // wrapped around instead of running off

    fm.Resett();
    EXPECT_FALSE(fm.enabled);
    EXPECT_EQ(icon.localPosition, (Vec3{0.0f, 13.0f, 0.0f}));
}

TEST_F(MotionTest, FloatingMarkerWithLockedRotationWaitsItsCoolDownThenSwings) {
    Node& icon = Add("Icon");
    auto& fm = icon.AddBehaviour<FloatingMarker>(engine);
    fm.rotationCurve = Curve::Linear(0.0f, 20.0f);
    fm.PlayEffect(true);
    // Copied before any frame runs, so the wait below is worked out from the drawn value whatever
    // happens to the field.
    float coolDown = fm.coolDown;
    EXPECT_GE(coolDown, 0.5f);
    EXPECT_LE(coolDown, 1.5f);
    // 0.4 s is shorter than the shortest cool-down of 0.5 s, so the icon cannot have begun to
    // swing.
    backend.Advance(0.4);
    EXPECT_EQ(icon.rotation.z, 0.0f);
    // Brings the total to coolDown + 0.5 s: with a cool-down of 1.0 this advances 1.1 s and ends
    // at 1.5 s, half a second into the swing.
    backend.Advance(coolDown - 0.4f + 0.5f);
    EXPECT_GT(icon.rotation.z, 0.0f);
    EXPECT_EQ(icon.localPosition, (Vec3{0.0f, 13.0f, 0.0f}));
}

TEST_F(MotionTest, TrackerFollowsTheNodeTaggedPlayer) {
    Node& hero = Add("Hero");
    // The tag is the only link between the two nodes; the tracker is handed no reference.
    hero.tag = "Player";
    hero.localPosition = {10.0f, 20.0f, 0.0f};
    Node& fx = Add("Aura");
    fx.AddBehaviour<FX_Track_Player>(engine);
    backend.RunFrames(1);
    EXPECT_EQ(fx.WorldPosition(), hero.WorldPosition());
    engine.Root().DestroyChild(&hero);
    backend.RunFrames(1);  // a lost target leaves it where it is
    EXPECT_EQ(fx.localPosition, (Vec3{10.0f, 20.0f, 0.0f}));
}

}  // namespace
}  // namespace ashgrove
