// Tints, shakes, particle pools, windows and the small components at their boundaries.
#include <cmath>

#include "motion_fixture.h"
#include "platform/random.h"
#include "ui/motion/menu_window.h"
#include "ui/motion/particles.h"
#include "ui/motion/shakes.h"
#include "ui/motion/small_components.h"
#include "ui/motion/tints.h"

namespace ashgrove {
namespace {

// Builds small node trees on a headless engine, attaches one motion component at a time, steps the
// clock and reads colours, positions, tap results and active flags back from the nodes. The tint,
// particle pool and window tests have fixtures of their own that wire the component in SetUp; the
// others add their nodes directly. Steps are 1/60 s, so a frame count stands for a time: 30 frames
// are half a second. Boundaries are checked by stopping shortly before a change is due and then
// running past it. Components that draw on Random::Cosmetic are seeded first where a test wants
// the same run each time.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// A white to red tween on one image and one text. RunToEnd adds one colour to seen after each
// frame, so seen.size() is the number of frames that the tween ran, its last one included.
class TweenColorTest : public MotionTest {
  protected:
    Node& bar = Add("Bar");
    Node& label = Add("Label");
    TweenColor* tween = nullptr;
    std::vector<Color> seen;

    void SetUp() override {
        bar.AddImage();
        label.AddText();
        tween = &bar.AddBehaviour<TweenColor>(engine);
        // At 60 fps one leg of 0.1 s takes about six frames; the bounds on seen.size() in the
        // tests follow from this.
        tween->duration = 0.1f;
        tween->startColor = kWhite;
        tween->endColor = kRed;
        tween->coloredImages = {NodeRef(bar)};
        tween->coloredTexts = {NodeRef(label)};
    }
    void RunToEnd() {
        // The cap of 60 frames, one second, ends the loop even if the tween never switches itself
        // off, so the test fails on an expectation instead of hanging.
        for (int i = 0; i < 60 && tween->enabled; ++i) {
            backend.RunFrames(1);
            seen.push_back(bar.image()->color);
        }
    }
};

TEST_F(TweenColorTest, BothDirectionsGoToTheEndColourAndBack) {
    int calls = 0;
    tween->Go(true, [&] { ++calls; });
    EXPECT_EQ(bar.image()->color, kWhite);
    RunToEnd();
    EXPECT_FALSE(tween->enabled);
    // One call for the whole trip: the turn at the end colour must not count as an end.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar.image()->color, kWhite);
    EXPECT_EQ(label.text()->color, kWhite);
    // The turning frame has to show the exact end colour. A tween that turned back without landing
    // on it would leave only near-reds in seen.
    EXPECT_NE(std::find(seen.begin(), seen.end(), kRed), seen.end());
    EXPECT_GE(seen.size(), 12u);  // two legs of at least six frames
}

TEST_F(TweenColorTest, DirectionTwoAloneRunsFromTheEndColourToTheStartAndStops) {
    int calls = 0;
    tween->Go(false, [&] { ++calls; });
    EXPECT_EQ(tween->direction, 2);
    EXPECT_EQ(bar.image()->color, kRed);
    RunToEnd();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar.image()->color, kWhite);
    EXPECT_LE(seen.size(), 8u);  // one leg only
    // Green is 0 in red and 1 in white, so a value that never falls proves a single run from red
    // to white without a turn.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].g, seen[i - 1].g);
}

TEST_F(MotionTest, TransformShakeHalvesItsAmplitudeEveryFrameAndRestoresAtTheEnd) {
    // A fixed seed gives the shake the same offsets on every run.
    Random::Cosmetic().Seed(11);
    Node& cam = Add("Camera");
    cam.localPosition = {5.0f, 5.0f, 0.0f};
    auto& shake = cam.AddBehaviour<TransformShake>(engine);
    shake.strength = 8.0f;
    shake.time = 0.5f;
    shake.Go();
    // m is the amplitude allowed in the coming frame: 8, then 4, then 2. It is halved after the
    // position checks because the shake uses its strength first and halves it afterwards; after 12
    // frames it is 8/4096, about 0.002.
    float m = 8.0f;
    for (int frame = 0; frame < 12; ++frame) {
        backend.RunFrames(1);
        EXPECT_LE(std::fabs(cam.localPosition.x - 5.0f), m) << frame;
        // The vertical range is lopsided: up to twice the amplitude upwards but only once
        // downwards, so the first frame may put y anywhere from 8 below rest to 16 above it.
        EXPECT_LE(cam.localPosition.y - 5.0f, 2.0f * m) << frame;
        EXPECT_GE(cam.localPosition.y - 5.0f, -m) << frame;
        m *= 0.5f;
        EXPECT_FLOAT_EQ(shake.modifiedStrength, m);
    }
    EXPECT_TRUE(shake.enabled);  // it keeps running for its whole time, barely moving
    // The 12 frames took 0.2 s, so another 0.5 s passes the shake's end. The position is compared
    // exactly, since the rest position is put back rather than approached.
    backend.Advance(0.5);
    EXPECT_FALSE(shake.enabled);
    EXPECT_EQ(cam.localPosition, (Vec3{5.0f, 5.0f, 0.0f}));
}

TEST_F(MotionTest, ShakeStartedDuringAShakeKeepsTheRestPosition) {
    Node& holder = Add("Monster");
    Node& sprite = Add("Sprite", &holder);
    sprite.localPosition = {1.0f, 2.0f, 0.0f};
    auto& shake = holder.AddBehaviour<Shake>(engine);
    shake.strength = 3.0f;
    shake.time = 0.2f;
    shake.Go();  // shakes the first child
    backend.RunFrames(3);
    EXPECT_NE(sprite.localPosition, (Vec3{1.0f, 2.0f, 0.0f}));
    EXPECT_LE(std::fabs(sprite.rotation.z), 3.0f);
    // The sprite is off its place at this moment, 0.05 s into a shake of 0.2 s. If the second
    // start took the current position as the rest position, the sprite would stay displaced for
    // good.
    shake.Go();
    backend.Advance(1.0);
    EXPECT_EQ(sprite.localPosition, (Vec3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(sprite.rotation.z, 0.0f);
}

// Three idle effects of half a second. pool and nodes run in step, so pool[i] sits on nodes[i],
// but the pool holds weak references while nodes holds plain pointers that dangle once a node is
// destroyed.
class ParticlePoolTest : public MotionTest {
  protected:
    ParticlePool pool;
    std::vector<Node*> nodes;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            Node& n = Add("Spark" + std::to_string(i));
            n.AddParticles().duration = 0.5f;
            nodes.push_back(&n);
            pool.push_back(WeakRef<ParticleController>(n.AddBehaviour<ParticleController>(engine)));
        }
    }
};

TEST_F(ParticlePoolTest, PlaysTheFirstFreeControllerAndNothingWhenAllAreBusy) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ParticlesManager::PlayParticle(pool, {float(i), 0, 0}));
        EXPECT_TRUE(nodes[static_cast<std::size_t>(i)]->particles()->IsPlaying());
    }
    // With no free controller the request is dropped. The nodes stand at x = 0, 1 and 2, so an x
    // of 9 or a second play would betray an effect cut short to serve it.
    EXPECT_FALSE(ParticlesManager::PlayParticle(pool, {9, 9, 0}));
    for (Node* n : nodes) {
        EXPECT_EQ(n->particles()->PlayCount(), 1);
        EXPECT_NE(n->localPosition.x, 9.0f);
    }
    // Only the middle effect is freed, so the next request has to pass over the busy first one and
    // land on nodes[1].
    nodes[1]->particles()->Stop();
    EXPECT_TRUE(ParticlesManager::PlayParticle(pool, {9, 9, 0}));
    EXPECT_EQ(nodes[1]->localPosition, (Vec3{9, 9, 0}));
}

TEST_F(ParticlePoolTest, ControllerSwitchesOffWhenItsEffectEndsAndSkipsDestroyedOnes) {
    pool[0]->PlayPS({0, 0, 0});
    EXPECT_TRUE(pool[0]->enabled);
    backend.Advance(0.6);
    EXPECT_FALSE(pool[0]->IsPlaying());
    EXPECT_FALSE(pool[0]->enabled);
    // From here pool[0] refers to nothing and nodes[0] must not be read. The pool entry stays in
    // place, and the search has to step over it to the second controller.
    engine.Root().DestroyChild(nodes[0]);
    EXPECT_TRUE(ParticlesManager::PlayParticle(pool, {0, 0, 0}));
    EXPECT_TRUE(nodes[1]->particles()->IsPlaying());
}

TEST_F(MotionTest, ParticleControllerStopsAnEffectStillPlayingOneSecondAfterCreation) {
    Node& n = Add("Smoke");
    Particles& ps = n.AddParticles();
    // A looping effect has no end of its own, so only the controller can stop it. Frame 59 is at
    // 0.983 s and frame 60 completes the second.
    ps.looping = true;
    ps.Play();
    n.AddBehaviour<ParticleController>(engine);
    backend.RunFrames(59);
    EXPECT_TRUE(ps.IsPlaying());
    backend.RunFrames(1);
    EXPECT_FALSE(ps.IsPlaying());
}

class MenuWindowTest : public MotionTest {
  protected:
    Node& window = Add("Window");
    Node& backdrop = Add("Backdrop", &window);
    Node& content = Add("Content", &window);
    Node& close = Add("Close", &content);
    Node& under = Add("Under");  // a button of the screen beneath, drawn first
    MenuWindow* menu = nullptr;
    int sounds = 0;

    void SetUp() override {
        under.SetAsLastSibling();
        // The under node is created after the window and would otherwise lie on top of it. Moving
        // the window last puts its backdrop over the button, which the covered tap results depend
        // on.
        window.SetAsLastSibling();
        under.size = {100, 100};
        under.AddButton();
        backdrop.size = {kCanvasWidth, kCanvasHeight};
        Image& dim = backdrop.AddImage();
        dim.color = {0, 0, 0, 0.7f};
        dim.raycastTarget = true;
        close.size = {40, 40};
        close.localPosition = {200, 400, 0};
        close.AddButton();
        auto& fs = content.AddBehaviour<FadeScale>(engine);
        menu = &window.AddBehaviour<MenuWindow>(engine);
        menu->fader = NodeRef(backdrop);
        menu->content = NodeRef(content);
        menu->closeButton = NodeRef(close);
        menu->fadeScaleScript = WeakRef<FadeScale>(fs);
        menu->onScreenPos = {0, 10, 0};
        // Awake is called by hand after the references and onScreenPos are set, because it places
        // the content there and hides both parts.
        menu->Awake();
        engine.uiTapSound = [this] { ++sounds; };
    }
};

TEST_F(MenuWindowTest, AwakeHidesBackdropAndContent) {
    EXPECT_FALSE(backdrop.ActiveSelf());
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_EQ(content.localPosition, (Vec3{0, 10, 0}));
    EXPECT_EQ(engine.input.TapNode("Under").result, TapResult::ok);
}

TEST_F(MenuWindowTest, ShowWithADelayKeepsTheBackdropInvisibleButCatchingTaps) {
    engine.clock.timeScale = 0.0f;  // the delay is real time: a paused game still opens it
    menu->Show(0.5f);
    // 20 frames are 0.33 s of the 0.5 s delay; the 10 frames further down complete it. Until then
    // the clear backdrop must already take the taps, or a second tap could still press a button of
    // the screen beneath.
    backend.RunFrames(20);
    EXPECT_TRUE(backdrop.ActiveSelf());
    EXPECT_FLOAT_EQ(backdrop.image()->color.a, 0.0f);
    EXPECT_EQ(engine.input.Tap({0, 0}).target, &backdrop);
    EXPECT_EQ(engine.input.TapNode("Under").result, TapResult::covered);
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_FALSE(close.button()->interactable);

    backend.RunFrames(10);
    EXPECT_FLOAT_EQ(backdrop.image()->color.a, 0.7f);
    EXPECT_TRUE(content.ActiveSelf());
    EXPECT_TRUE(close.button()->interactable);
}

TEST_F(MenuWindowTest, HidePlaysTheTapSoundAndTakesEverythingDown) {
    menu->Show(0.0f);
    EXPECT_TRUE(close.button()->interactable);  // no delay: at once
    backend.Advance(0.5);
    menu->Hide(0.2f);
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(close.button()->interactable);
    // The delay of 0.2 s is 12 frames, so after 11 the backdrop still stands, while the sound and
    // the locked close button came with the call itself.
    backend.RunFrames(11);
    EXPECT_TRUE(backdrop.ActiveSelf());
    backend.Advance(0.5);
    EXPECT_FALSE(backdrop.ActiveSelf());
    EXPECT_FALSE(content.ActiveSelf());
}

TEST_F(MenuWindowTest, HideDuringTheShowDelayWins) {
    menu->Show(0.5f);
    menu->Show(0.5f);  // twice: the authored alpha is not lost
    backend.RunFrames(10);
    menu->Hide(0.0f);
    // One second runs well past the 0.5 s show delay, so a pending show that survived the hide
    // would have reopened the window by now.
    backend.Advance(1.0);
    EXPECT_FALSE(backdrop.ActiveSelf());
    EXPECT_FALSE(content.ActiveSelf());
    menu->Show(0.0f);
    // The pending shows had set the alpha to 0. Had the second one taken that 0 for the authored
    // value, the backdrop would come back invisible here.
    EXPECT_FLOAT_EQ(backdrop.image()->color.a, 0.7f);
}

TEST_F(MotionTest, ImageSwitcherChangesAtOnceThenEveryInterval) {
    std::vector<Node*> lights;
    auto& sw = Add("Lights").AddBehaviour<ImageSwitcher>(engine);
    for (int i = 0; i < 3; ++i) {
        Node& l = Add("L" + std::to_string(i));
        l.AddImage();
        sw.Lights.push_back(NodeRef(l));
        lights.push_back(&l);
    }
    Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1};
    sw.Colors = {a, b, c};
    sw.Interval = 0.5f;
    sw.Go();
    backend.RunFrames(1);
    EXPECT_EQ(sw.index, 1);
    // Light i takes colour (i + index) modulo 3. With index 1 the first light gets b, and the last
    // one wraps round to a.
    EXPECT_EQ(lights[0]->image()->color, b);
    EXPECT_EQ(lights[2]->image()->color, a);
    // The interval is 30 frames from the first change. At frame 31 the index must still be 1 and
    // by frame 33 it must be 2, which leaves a frame of slack for rounding.
    backend.RunFrames(30);
    EXPECT_EQ(sw.index, 1);
    backend.RunFrames(2);
    EXPECT_EQ(sw.index, 2);
    sw.Stop();
    EXPECT_FALSE(engine.Find("Lights")->ActiveSelf());
}

TEST_F(MotionTest, AspectCameraLetterboxesToNineBySixteen) {
    struct Case {
        Vec2 screen;
        Viewport expected;
    };
    auto& cam = Add("Camera").AddBehaviour<AspectCamera>(engine);
    EXPECT_EQ(cam.viewport, (Viewport{0, 0, 1, 1}));
    // At 1080 x 2400 a 9:16 picture is 1920 high, 0.8 of the screen, with bars of 0.1 above and
    // below. At 1920 x 1080 it is 607.5 wide, 0.3164 of the screen, and the rest is split between
    // the sides. An empty screen gets the full viewport instead of a division by zero.
    for (Case c :
         {Case{{1080, 1920}, {0, 0, 1, 1}}, Case{{1080, 2400}, {0, 0.1f, 1, 0.8f}},
          Case{{1920, 1080}, {0.341796875f, 0, 0.31640625f, 1}}, Case{{0, 0}, {0, 0, 1, 1}}}) {
        cam.Apply(c.screen);
        EXPECT_NEAR(cam.viewport.x, c.expected.x, 1e-5f) << c.screen.x;
        EXPECT_NEAR(cam.viewport.y, c.expected.y, 1e-5f) << c.screen.x;
        EXPECT_NEAR(cam.viewport.width, c.expected.width, 1e-5f) << c.screen.x;
        EXPECT_NEAR(cam.viewport.height, c.expected.height, 1e-5f) << c.screen.x;
    }
}

TEST_F(MotionTest, AlphaThresholdLetsFaintPicturesIgnoreTaps) {
    Node& pic = Add("Pic");
    pic.size = {50, 50};
    Image& img = pic.AddImage();
    img.raycastTarget = true;
    img.color.a = 0.05f;
    pic.AddBehaviour<SetAlphaThreshold>(engine);
    EXPECT_EQ(engine.input.Tap({0, 0}).result, TapResult::missed);
    // The limit is inclusive: an alpha of 0.1 already catches the tap that 0.05 let through.
    img.color.a = 0.1f;
    EXPECT_EQ(engine.input.Tap({0, 0}).target, &pic);
}

TEST_F(MotionTest, WarningNotificationShowsTextAndFloatsUntilHidden) {
    Node& warn = Add("Warning");
    warn.SetActive(false);
    Node& text = Add("Text", &warn);
    auto& marker = warn.AddBehaviour<FloatingMarker>(engine);
    auto& wn = warn.AddBehaviour<WarningNotification>(engine);
    wn.NotificationText = NodeRef(text);
    wn.NotificationAnimation = WeakRef<FloatingMarker>(marker);
    wn.Show("Not enough gold");
    EXPECT_TRUE(warn.ActiveSelf());
    EXPECT_EQ(text.text()->text, "Not enough gold");
    EXPECT_TRUE(marker.enabled);
    EXPECT_FALSE(marker.lockRotation);
    wn.Hide();
    EXPECT_FALSE(warn.ActiveSelf());
    EXPECT_FALSE(marker.enabled);
}

TEST_F(MotionTest, RigidWonderMovesAtItsSpeedInTheGroundPlane) {
    Random::Cosmetic().Seed(3);
    Node& bat = Add("Bat");
    auto& rw = bat.AddBehaviour<RigidWonder>(engine);
    rw.wonderSpeed = 2.0f;
    Vec3 before = bat.localPosition;
    backend.Advance(5.0);
    EXPECT_EQ(bat.localPosition.y, 0.0f);
    EXPECT_NE(bat.localPosition, before);
    Vec3 v = rw.rigidBody.velocity;
    // The limit holds for each axis, not for the length of the velocity, so a diagonal flight may
    // reach about 2.83.
    EXPECT_LE(std::fabs(v.x), 2.0f);
    EXPECT_LE(std::fabs(v.z), 2.0f);
    EXPECT_EQ(v.y, 0.0f);
}

TEST_F(MotionTest, MultiImageButtonTintsEveryGraphicWithTheButtonState) {
    Node& b = Add("Button");
    Button& button = b.AddButton();
    button.colors.fadeDuration = 0.1f;
    Node& icon = Add("Icon", &b);
    icon.AddImage();
    Node& label = Add("Label", &b);
    label.AddText();
    auto& mib = b.AddBehaviour<MultiImageButton>(engine);
    mib.GraphicTargets = {NodeRef(icon), NodeRef(label)};
    backend.RunFrames(1);
    EXPECT_EQ(icon.image()->tint, button.colors.normalColor);
    button.interactable = false;
    // The fade of 0.1 s takes about six frames: after two the tint is still on its way, and after
    // ten more it has arrived on picture and text alike.
    backend.RunFrames(2);
    EXPECT_NE(icon.image()->tint, button.colors.disabledColor);  // still fading
    backend.RunFrames(10);
    EXPECT_EQ(icon.image()->tint, button.colors.disabledColor);
    EXPECT_EQ(label.text()->tint, button.colors.disabledColor);
    EXPECT_EQ(MultiImageButton::StateColor(button.colors, static_cast<SelectionState>(9)), kWhite);
}

}  // namespace
}  // namespace ashgrove
