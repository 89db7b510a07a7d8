// Fades at their boundaries: the frame of the fader's callback, who hides what at the end,
// and where a flying card comes back to.
#include <vector>

#include "motion_fixture.h"
#include "ui/motion/fades.h"

namespace ashgrove {
namespace {

// Runs the full-screen fader and the moving and scaling fades from start to end and checks the
// alpha, place and active state they leave behind. A fader goes through three stages: Go shows its
// node and sets the first alpha, a later frame marks it finished, and the frame after that runs
// the callback and hides the node if it faded out. The other fades differ in which direction hides
// their node at the end. Where a test leaves the duration at its default, it advances half a
// second to get past the end.
class FaderTest : public MotionTest {
  protected:
    Node& screen = Add("Fader");
    Fader* fader = nullptr;
    int calls = 0;

    void SetUp() override {
        screen.size = {kCanvasWidth, kCanvasHeight};
        // The colour has to be set before the fader is added, because the fader takes its own copy
        // from the image at that point.
        screen.AddImage().color = {0.1f, 0.2f, 0.3f, 1.0f};
        fader = &screen.AddBehaviour<Fader>(engine);
    }
};

TEST_F(FaderTest, StartsHiddenWithItsImageColour) {
    EXPECT_FALSE(screen.ActiveSelf());
    EXPECT_EQ(fader->col, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST_F(FaderTest, CallbackRunsOnTheFrameAfterTheEndAndOnlyAFadeToZeroHides) {
    struct Case {
        bool fadeIn;
        float target;
        float startAlpha;
        float endAlpha;
        bool hiddenAtEnd;
    };
    // A fade in climbs from 0 to the target and a fade out falls from the target to 0. The cases
    // share one fader, so the third also proves that Go brings back the node which the second one
    // hid.
    for (Case c : {Case{true, 1.0f, 0.0f, 1.0f, false}, Case{false, 1.0f, 1.0f, 0.0f, true},
                   Case{true, 0.6f, 0.0f, 0.6f, false}}) {
        calls = 0;
        fader->Go(c.fadeIn, c.target, 0.5f, [&] { ++calls; });
        EXPECT_TRUE(screen.ActiveSelf());
        EXPECT_FLOAT_EQ(screen.image()->color.a, c.startAlpha);
        EXPECT_FLOAT_EQ(screen.image()->color.r, 0.1f);

        int end = FramesUntil([&] { return fader->finished; });
        // 0.5 s are 30 frames; the 31st is allowed because adding up 1/60 in floats can fall just
        // short of the end.
        EXPECT_GE(end, 30);
        EXPECT_LE(end, 31);
        EXPECT_FLOAT_EQ(screen.image()->color.a, c.endAlpha);
        EXPECT_EQ(calls, 0) << "not on the frame the fade reached its end";
        // Even a fade out keeps its node active until the callback's frame, so the callback can
        // swap what lies behind before the cover goes.
        EXPECT_TRUE(screen.ActiveSelf());
        backend.RunFrames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(screen.ActiveSelf(), !c.hiddenAtEnd);
        backend.RunFrames(5);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(FaderTest, CallbackMayStartTheNextFade) {
    std::vector<float> endAlphas;
    fader->Go(true, 1.0f, 0.1f, [&] {
        endAlphas.push_back(fader->alpha);
        // The inner Go stores a new callback while the old one is still running. A fader that
        // cleared its callback after the call would lose the new one, and endAlphas would hold
        // only the 1.
        fader->Go(false, 1.0f, 0.1f, [&] { endAlphas.push_back(fader->alpha); });
    });
    backend.Advance(1.0);
    EXPECT_EQ(endAlphas, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FALSE(screen.ActiveSelf());
}

TEST_F(FaderTest, ZeroDurationEndsEvenOnAFrameWithoutTime) {
    fader->Go(false, 1.0f, 0.0f, [&] { ++calls; });
    // No time passes in this frame, so the progress cannot grow. A zero duration must count as
    // finished by itself, without dividing zero by zero.
    engine.Frame(0.0f);
    EXPECT_TRUE(fader->finished);
    EXPECT_FLOAT_EQ(screen.image()->color.a, 0.0f);
    engine.Frame(0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(FaderTest, BlocksTapsWhileShown) {
    Node& play = Add("Play");
    play.size = {100, 100};
    play.AddButton();
    EXPECT_EQ(engine.input.TapNode("Play").result, TapResult::ok);
    Color before = screen.image()->color;
    fader->BlockInput();
    EXPECT_EQ(screen.image()->color, before);
    EXPECT_EQ(engine.input.TapNode("Play").result, TapResult::blocked);
    // This point lies far outside the 100 x 100 button, so the block covers the canvas and not
    // just the tap targets.
    EXPECT_EQ(engine.input.Tap({-250, 400}).result, TapResult::blocked);
    fader->UnblockInput();
    EXPECT_EQ(engine.input.TapNode("Play").result, TapResult::ok);
}

TEST_F(MotionTest, FaderWithASeparatePictureHidesBothAfterAFadeOut) {
    Node& play = Add("Play");
    play.size = {100, 100};
    play.AddButton();
    Node& host = Add("FaderHost");
    Node& picture = Add("Picture");
    picture.size = {kCanvasWidth, kCanvasHeight};
    auto& fader = host.AddBehaviour<Fader>(engine, &picture);
    EXPECT_FALSE(picture.ActiveSelf());
    fader.Go(false, 1.0f, 0.2f);
    // Here the fader sits on one node and fades another. Both must be hidden at the end, or the
    // picture would remain after its fader had stopped.
    EXPECT_EQ(engine.input.TapNode("Play").result, TapResult::blocked);
    backend.Advance(0.5);
    EXPECT_FALSE(host.ActiveSelf());
    EXPECT_FALSE(picture.ActiveSelf());
    EXPECT_EQ(engine.input.TapNode("Play").result, TapResult::ok);
}

TEST_F(MotionTest, FadeMoveHidesItsTargetOnlyAfterAShow) {
    for (bool show : {true, false}) {
        Node& label = Add(show ? "Shown" : "Hidden");
        label.AddText().text = "+5";
        auto& fm = label.AddBehaviour<FadeMove>(engine);
        fm.moveCurveY = Curve::Linear(0.0f, 40.0f);
        fm.fadedTexts = {NodeRef(label)};
        // Showing plays the curve from 0 to 40 while the text fades away, as for a rising number;
        // hiding plays it backwards from 40 to 0. That is why the show is the direction that ends
        // with an inactive node.
        fm.Go(show);
        EXPECT_TRUE(label.ActiveSelf());
        EXPECT_FLOAT_EQ(label.localPosition.y, show ? 0.0f : 40.0f);
        backend.Advance(0.5);
        EXPECT_FALSE(fm.enabled);
        EXPECT_EQ(label.ActiveSelf(), !show) << show;
        // Showing ends risen and faded out; hiding ends back at the start, fully visible.
        EXPECT_FLOAT_EQ(label.localPosition.y, show ? 40.0f : 0.0f);
        EXPECT_FLOAT_EQ(label.text()->color.a, show ? 0.0f : 1.0f);
    }
}

TEST_F(MotionTest, FadeScaleHidesContentsOnlyWhenHidingAndCallsBackAfterTheEnd) {
    Node& panel = Add("Panel");
    panel.AddImage();
    auto& fs = panel.AddBehaviour<FadeScale>(engine);
    fs.endAlpha = 0.8f;
    fs.fadedImages = {NodeRef(panel)};
    int calls = 0;
    fs.Go(true, [&] { ++calls; });
    EXPECT_FLOAT_EQ(panel.localScale.x, 0.0f);
    backend.Advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(panel.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(panel.image()->color.a, 0.8f);
    // The reverse of the moving fade: here the show leaves the panel standing at its end alpha,
    // and only the hide switches it off.
    fs.Go(false, [&] { ++calls; });
    backend.Advance(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(MotionTest, FadeScaleMoveHiddenAfterAShowReturnsWhereItWas) {
    Node& card = Add("Card");
    card.localPosition = {30.0f, -70.0f, 0.0f};
    auto& fsm = card.AddBehaviour<FadeScaleMove>(engine);
    fsm.Go(true, {200.0f, 300.0f, 0.0f});
    backend.Advance(0.5);
    EXPECT_EQ(card.localPosition, (Vec3{200.0f, 300.0f, 0.0f}));
    EXPECT_TRUE(card.ActiveSelf());

    bool done = false;
    // The point given to a hide is only where the card flies to. At the end the card is put back
    // at (30, -70), where the show began, and is inactive, so the jump back is not seen.
    fsm.Go(false, {-999.0f, 999.0f, 0.0f}, [&] { done = true; });
    backend.RunFrames(9);
    EXPECT_NE(card.localPosition, (Vec3{-999.0f, 999.0f, 0.0f}));
    backend.Advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(card.localPosition, (Vec3{30.0f, -70.0f, 0.0f}));
    EXPECT_FALSE(card.ActiveSelf());

    // A second hide still goes back to where the last show started.
    card.SetActive(true);
    // Neither this position nor the new target may replace the remembered one; only a show records
    // a starting place.
    card.localPosition = {5.0f, 5.0f, 0.0f};
    fsm.Go(false, {1.0f, 1.0f, 0.0f});
    backend.Advance(0.5);
    EXPECT_EQ(card.localPosition, (Vec3{30.0f, -70.0f, 0.0f}));
}

TEST_F(MotionTest, FadeOfADestroyedTargetIsHarmless) {
    Node& host = Add("Host");
    Node& label = Add("Label", &host);
    label.AddText();
    auto& fm = host.AddBehaviour<FadeMove>(engine);
    fm.rt = NodeRef(label);
    fm.fadedTexts = {NodeRef(label)};
    fm.Go(true);
    // The label is destroyed in mid-fade. The fade has to skip the dead reference and still run
    // its time out, so that it switches itself off and hides its host.
    host.DestroyChild(&label);
    backend.Advance(0.5);
    EXPECT_FALSE(fm.enabled);
    EXPECT_FALSE(host.ActiveSelf());
}

}  // namespace
}  // namespace ashgrove
