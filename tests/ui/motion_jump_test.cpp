// Fades whose end changes only looks let the time jump run through that end: the frames pass
// at once and the scene comes out bit for bit as when each frame is stepped. A fade over a tap
// target, over something that runs every frame, or with a callback waiting keeps its end due.
// The full-screen fader's callback frame is due; the frame its fade ends in may end a jump.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "ui/motion/fades.h"
#include "ui/motion/motion_common.h"

namespace ashgrove {
namespace {

// A floating number as the fight builds them: a node whose child text fades.
struct Number {
    Node* node = nullptr;
    Node* text = nullptr;
};

Number AddNumber(Engine& engine) {
    Node& node = engine.Root().AddChild("HitInfo");
    node.localPosition = {12.0f, -30.0f, 0.0f};
    Node& text = node.AddChild("Text");
    text.AddText().text = "-7";
    return {&node, &text};
}

void StartFadeMove(Engine& engine, Number n) {
    auto& fade = n.node->AddBehaviour<FadeMove>(engine);
    fade.fadedTexts.push_back(NodeRef(*n.text));
    fade.moveCurveY = Curve::EaseInOut(0.0f, 50.0f);
    fade.duration = 0.37f;
    fade.Go(true);
}

void StartFadeScale(Engine& engine, Number n) {
    auto& fade = n.node->AddBehaviour<FadeScale>(engine);
    fade.fadedTexts.push_back(NodeRef(*n.text));
    fade.scaleCurve = Curve::EaseInOut(0.2f, 1.3f);
    fade.duration = 0.34f;
    fade.Go(false);
}

void StartFadeScaleMove(Engine& engine, Number n) {
    auto& fade = n.node->AddBehaviour<FadeScaleMove>(engine);
    fade.fadedTexts.push_back(NodeRef(*n.text));
    fade.scaleCurve = Curve::EaseInOut(0.5f, 1.0f);
    fade.duration = 0.41f;
    fade.Go(true, {140.0f, 260.0f, 0.0f});
}

using Start = std::function<void(Engine&, Number)>;

// One world of a fade, with the jump on or off.
struct World {
    explicit World(bool jump) { backend.jumpTime = jump; }
    Engine engine;
    HeadlessBackend backend{engine};
    Number number;
};

// Everything the fade writes, bit for bit.
std::vector<std::uint32_t> Scene(const World& w) {
    std::vector<std::uint32_t> bits;
    for (const Node* n : {w.number.node, w.number.text}) {
        for (float f :
             {n->localPosition.x, n->localPosition.y, n->localPosition.z, n->localScale.x,
              n->localScale.y, n->localScale.z, n->text() != nullptr ? n->text()->color.a : 0.0f}) {
            bits.push_back(std::bit_cast<std::uint32_t>(f));
        }
        bits.push_back(n->ActiveSelf() ? 1u : 0u);
    }
    // The progress too: a skip that ran on past the end would leave it further on.
    auto progress = [&bits](const auto* fade) {
        if (fade == nullptr) return;
        bits.push_back(std::bit_cast<std::uint32_t>(fade->t));
        bits.push_back(fade->enabled ? 1u : 0u);
    };
    progress(w.number.node->GetBehaviour<FadeMove>());
    progress(w.number.node->GetBehaviour<FadeScale>());
    progress(w.number.node->GetBehaviour<FadeScaleMove>());
    return bits;
}

TEST(MotionJumpTest, AnEndThatOnlyChangesLooksPassesInsideAJumpAsWhenStepped) {
    const struct {
        const char* name;
        Start start;
    } cases[] = {{"FadeMove", StartFadeMove},
                 {"FadeScale", StartFadeScale},
                 {"FadeScaleMove", StartFadeScaleMove}};
    for (const auto& c : cases) {
        World stepped(false), jumped(true);
        for (World* w : {&stepped, &jumped}) {
            w->number = AddNumber(w->engine);
            c.start(w->engine, w->number);
        }
        // Pieces that stop before the ends (in frames 21 to 25) and run on well past them.
        for (int frames : {5, 9, 4, 1, 1, 30}) {
            stepped.backend.RunFrames(frames);
            jumped.backend.RunFrames(frames);
            EXPECT_EQ(Scene(jumped), Scene(stepped)) << c.name << " after " << frames;
        }
        EXPECT_EQ(jumped.backend.SteppedFrames(), 0) << c.name << ": its end was due";
        EXPECT_EQ(jumped.engine.clock.FrameCount(), stepped.engine.clock.FrameCount());
    }
}

TEST(MotionJumpTest, AnEndThatTapsOrOtherComponentsCouldMeetStaysDue) {
    constexpr float kStep = 1.0f / 60.0f;
    constexpr std::int64_t kHorizon = 1000;
    const std::int64_t end = ProgressFramesBefore(0.0f, kStep, 0.3f, false, kHorizon);
    ASSERT_LT(end, kHorizon);

    World free(true), button(true), listed(true), busy(true), callback(true);
    for (World* w : {&free, &button, &listed, &busy, &callback}) {
        w->number = AddNumber(w->engine);
    }
    // A button under the number, as a tap target that the end would hide.
    button.number.text->AddButton();
    auto& plain = free.number.node->AddBehaviour<FadeScale>(free.engine);
    auto& tapped = button.number.node->AddBehaviour<FadeScale>(button.engine);
    auto& calling = callback.number.node->AddBehaviour<FadeScale>(callback.engine);
    // A picture elsewhere that the fade fades and that takes taps only above an alpha: the
    // end's alpha may decide where taps land.
    auto& fading = listed.number.node->AddBehaviour<FadeScale>(listed.engine);
    Node& elsewhere = listed.engine.Root().AddChild("Elsewhere");
    elsewhere.size = {100.0f, 100.0f};
    Image& picture = elsewhere.AddImage();
    picture.raycastTarget = true;
    picture.alphaHitThreshold = 0.5f;
    fading.fadedImages.push_back(NodeRef(elsewhere));
    // Something under the number that runs every frame: hiding it inside a jump would cut
    // its frames short at another frame than stepping does.
    auto& hidden = busy.number.node->AddBehaviour<FadeScale>(busy.engine);
    busy.number.text->AddBehaviour<UpdateHook>(busy.engine, [](float) {});
    plain.Go(true);
    tapped.Go(true);
    fading.Go(true);
    hidden.Go(false);
    calling.Go(true, [] {});
    EXPECT_EQ(plain.FramesBeforeDue(kStep, kHorizon), kHorizon);
    EXPECT_EQ(tapped.FramesBeforeDue(kStep, kHorizon), end);
    EXPECT_EQ(fading.FramesBeforeDue(kStep, kHorizon), end);
    EXPECT_EQ(hidden.FramesBeforeDue(kStep, kHorizon), end);
    EXPECT_EQ(calling.FramesBeforeDue(kStep, kHorizon), end);

    // The callback still runs in the frame of the end, as when stepped.
    int calls = 0;
    calling.Go(true, [&] { ++calls; });
    callback.backend.RunFrames(static_cast<int>(end));
    EXPECT_EQ(calls, 0);
    callback.backend.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST(MotionJumpTest, FaderCallbackRunsInTheSameFrameWithTheJumpOnOrOff) {
    struct Seen {
        std::int64_t frame;
        std::uint32_t alpha;
        bool shown;
        bool operator==(const Seen&) const = default;
    };
    auto play = [](bool jump) {
        World w(jump);
        Node& screen = w.engine.Root().AddChild("Fader");
        screen.AddImage();
        auto& fader = screen.AddBehaviour<Fader>(w.engine);
        std::vector<Seen> seen;
        auto note = [&] {
            seen.push_back({w.engine.clock.FrameCount(), std::bit_cast<std::uint32_t>(fader.alpha),
                            screen.ActiveSelf()});
        };
        // A fade out, and from its callback a fade in whose callback notes its own frame.
        fader.Go(false, 1.0f, 0.45f, [&] {
            note();
            fader.Go(true, 0.7f, 0.2f, note);
        });
        // As the bot moves on: up to the next frame that is due, within its own limit.
        for (int i = 0; i < 12; ++i) w.backend.RunToDue(20);
        note();
        return seen;
    };
    const std::vector<Seen> stepped = play(false);
    ASSERT_EQ(stepped.size(), 3u);
    EXPECT_EQ(play(true), stepped);

    // The question itself: the end's frame may pass at once, the one after may not.
    Engine engine;
    Node& screen = engine.Root().AddChild("Fader");
    auto& fader = screen.AddBehaviour<Fader>(engine);
    fader.Go(true, 1.0f, 0.3f);
    constexpr float kStep = 1.0f / 60.0f;
    EXPECT_EQ(fader.FramesBeforeDue(kStep, 1000),
              ProgressFramesBefore(0.0f, kStep, 0.3f, true, 1000) + 1);
    EXPECT_EQ(fader.FramesBeforeDue(kStep, 3), 3);
}

}  // namespace
}  // namespace ashgrove
