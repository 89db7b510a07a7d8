// The headless time jump: frames in which nothing is due pass at once, and everything the
// rules see (frame numbers, frame time, real time, the ends of waits, queued tasks, particle
// time) comes out exactly as when every frame is stepped.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace ashgrove {
namespace {

// What a step saw when it ran: the frame and both clocks, compared bit for bit.
struct Seen {
    std::int64_t frame;
    double time;
    double realTime;
    bool operator==(const Seen&) const = default;
};

// A behaviour that must see every frame: it counts them.
class FrameCounter final : public Behaviour {
  public:
    using Behaviour::Behaviour;
    void Update(float) override { ++updates; }
    int updates = 0;
};

// A behaviour that changes only looks: the jump may run it coarsely.
class Decoration final : public Behaviour {
  public:
    Decoration(Engine& engine, Node* node) : Behaviour(engine, node) { cosmetic = true; }
    void Update(float deltaTime) override {
        ++updates;
        shownFor += deltaTime;
    }
    int updates = 0;
    float shownFor = 0.0f;
};

// A countdown that knows its end: t -= deltaTime each frame, due when it reaches 0.
class Countdown final : public Behaviour {
  public:
    Countdown(Engine& engine, Node* node, float seconds, std::function<void()> done)
        : Behaviour(engine, node), left(seconds), done_(std::move(done)) {}
    void Update(float deltaTime) override {
        left -= deltaTime;
        if (left <= 0.0f) {
            enabled = false;
            done_();
        }
    }
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override {
        float l = left;
        for (std::int64_t k = 0; k < horizon; ++k) {
            l -= deltaTime;
            if (l <= 0.0f) return k;
        }
        return horizon;
    }
    void SkipFrames(std::int64_t frames, float deltaTime) override {
        for (std::int64_t k = 0; k < frames; ++k) left -= deltaTime;
    }
    float left;

  private:
    std::function<void()> done_;
};

// One engine with a setup applied, advanced in the given pieces with the jump on or off.
struct Played {
    std::vector<Seen> seen;
    std::int64_t stepped = 0;
    std::int64_t frames = 0;
};

using Setup = std::function<void(Engine&, HeadlessBackend&, std::vector<Seen>&)>;

Played Play(bool jump, const Setup& setup, const std::vector<double>& advances) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = jump;
    Played played;
    setup(engine, backend, played.seen);
    for (double seconds : advances) backend.Advance(seconds);
    played.stepped = backend.SteppedFrames();
    played.frames = engine.clock.FrameCount();
    return played;
}

std::function<void()> Mark(Engine& engine, std::vector<Seen>& seen) {
    return [&engine, &seen] {
        seen.push_back({engine.clock.FrameCount(), engine.clock.Time(), engine.clock.RealTime()});
    };
}

void ExpectSameAndFewerSteps(const Setup& setup, const std::vector<double>& advances,
                             std::size_t marks) {
    const Played stepped = Play(false, setup, advances);
    const Played jumped = Play(true, setup, advances);
    EXPECT_EQ(jumped.seen, stepped.seen);
    EXPECT_EQ(jumped.seen.size(), marks);
    EXPECT_EQ(jumped.frames, stepped.frames);
    EXPECT_EQ(stepped.stepped, stepped.frames);
    EXPECT_LT(jumped.stepped, stepped.stepped / 4) << "the jump should step few frames";
}

TEST(TimeJump, StepChainsWithWaitsEndOnTheSameFramesAndTimes) {
    // Lengths whose float sums land a hair short of or over a frame boundary.
    ExpectSameAndFewerSteps(
        [](Engine& e, HeadlessBackend&, std::vector<Seen>& seen) {
            e.scheduler.Steps()
                .Wait(0.5f)
                .Then(Mark(e, seen))
                .Wait(0.7f)
                .Then(Mark(e, seen))
                .Wait(1.35f)
                .Then(Mark(e, seen))
                .Wait(0.01f)
                .Then(Mark(e, seen))
                .Wait(3.0f)
                .Then(Mark(e, seen));
            e.scheduler.Steps().Wait(2.2f).Then(Mark(e, seen)).Wait(0.25f).Then(Mark(e, seen));
        },
        {0.3, 4.0, 0.05, 2.0}, 7);
}

// The jump works out where a wait ends from its length; it must land on the frame the clock's
// own sums give for every length, including those a hair either side of a frame boundary,
// and for waits that begin late in a run, when the sums have drifted.
TEST(TimeJump, WaitsOfManyLengthsEndWhereTheFrameSumsSay) {
    ExpectSameAndFewerSteps(
        [](Engine& e, HeadlessBackend&, std::vector<Seen>& seen) {
            for (int i = 1; i <= 120; ++i) {
                const float seconds = static_cast<float>(i) / 60.0f;
                e.scheduler.Steps().Wait(seconds).Then(Mark(e, seen));
                e.scheduler.Steps().Wait(seconds * 1.013f).Then(Mark(e, seen));
                e.scheduler.Steps()
                    .Wait(333.3f)
                    .Then(Mark(e, seen))
                    .Wait(seconds + 1e-6f)
                    .Then(Mark(e, seen));
            }
        },
        {340.0}, 480);
}

TEST(TimeJump, RealtimeWaitsCountRealTimeWhileTheGameRunsSlowly) {
    ExpectSameAndFewerSteps(
        [](Engine& e, HeadlessBackend&, std::vector<Seen>& seen) {
            e.clock.timeScale = 0.37f;
            e.scheduler.Steps().WaitRealtime(1.1f).Then(Mark(e, seen)).Wait(0.9f).Then(
                Mark(e, seen));
            e.scheduler.Steps().Wait(1.1f).Then(Mark(e, seen));
        },
        {10.0}, 3);
}

TEST(TimeJump, BehaviourThatCannotTellItsDueTimeIsSteppedEveryFrame) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = true;
    Node& node = engine.Root().AddChild("Counter");
    auto& counter = node.AddBehaviour<FrameCounter>(engine);
    backend.Advance(1.0);
    EXPECT_EQ(counter.updates, 60);
    EXPECT_EQ(backend.SteppedFrames(), 60);
    // Switched off or hidden, it no longer holds the jump back.
    counter.enabled = false;
    backend.Advance(1.0);
    node.SetActive(false);
    counter.enabled = true;
    backend.Advance(1.0);
    EXPECT_EQ(counter.updates, 60);
    EXPECT_EQ(backend.SteppedFrames(), 60);
    EXPECT_EQ(engine.clock.FrameCount(), 180);
}

TEST(TimeJump, CosmeticBehaviourSkipsFramesButKeepsTheTime) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = true;
    auto& deco = engine.Root().AddChild("Deco").AddBehaviour<Decoration>(engine);
    backend.Advance(2.0);
    EXPECT_EQ(backend.SteppedFrames(), 0);
    EXPECT_LT(deco.updates, 3);
    EXPECT_NEAR(deco.shownFor, 2.0f, 1e-4f);
    EXPECT_EQ(engine.clock.FrameCount(), 120);

    // RunToDue leaves the looks behind, even in the frames it steps, while what the rules need
    // runs in each of them; the time comes with the catch-up or the next Advance. A
    // switched-off decoration's time does not pass.
    auto& counter = engine.Root().AddChild("Counter").AddBehaviour<FrameCounter>(engine);
    engine.scheduler.Steps().Wait(1.0f).Then([] {});
    const int before = deco.updates;
    EXPECT_EQ(backend.RunToDue(1000), 1);  // the counter's first frame is due at once
    EXPECT_EQ(backend.RunToDue(1000), 1);
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(deco.updates, before);
    engine.CatchUpLooks();
    EXPECT_EQ(deco.updates, before + 1);
    EXPECT_NEAR(deco.shownFor, 2.0f + 2.0f / 60.0f, 1e-4f);
    counter.enabled = false;
    EXPECT_EQ(backend.RunToDue(1000), 58);
    EXPECT_EQ(deco.updates, before + 1);
    backend.Advance(1.0);
    EXPECT_NEAR(deco.shownFor, 4.0f, 1e-4f);
    engine.scheduler.Steps().Wait(0.5f).Then([&] { deco.enabled = false; });
    engine.scheduler.Steps().Wait(1.0f).Then([] {});
    backend.Advance(2.0);
    EXPECT_NEAR(deco.shownFor, 4.5f, 1e-4f);
}

TEST(TimeJump, WithTheJumpOffRunToDueUpdatesTheLooksInEveryFrame) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto& deco = engine.Root().AddChild("Deco").AddBehaviour<Decoration>(engine);
    engine.scheduler.Steps().Wait(0.5f).Then([] {});
    EXPECT_EQ(backend.RunToDue(1000), 30);
    EXPECT_EQ(deco.updates, 30);
    EXPECT_NEAR(deco.shownFor, 0.5f, 1e-4f);
}

TEST(TimeJump, BehaviourThatTellsItsDueFrameRunsOnItAsWhenStepped) {
    ExpectSameAndFewerSteps(
        [](Engine& e, HeadlessBackend&, std::vector<Seen>& seen) {
            e.Root().AddChild("Timer").AddBehaviour<Countdown>(e, 1.3f, Mark(e, seen));
        },
        {3.0}, 1);
}

TEST(TimeJump, QueuedTaskRunsInTheNextFrameEitherWay) {
    ExpectSameAndFewerSteps(
        [](Engine& e, HeadlessBackend&, std::vector<Seen>& seen) {
            // A step posts to the queue; the task must run in the frame after, not later.
            e.scheduler.Steps().Wait(0.8f).Then([&e, &seen] {
                Mark(e, seen)();
                e.queue.Post(Mark(e, seen));
            });
            e.queue.Post(Mark(e, seen));
        },
        {2.0}, 3);
    // Posted between frames, as another thread's completion would be.
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = true;
    backend.Advance(0.5);
    std::int64_t ranIn = -1;
    engine.queue.Post([&] { ranIn = engine.clock.FrameCount(); });
    backend.Advance(0.5);
    EXPECT_EQ(ranIn, 31);
}

// Frames let pass at once add the step once per frame, in several rounds of frames and the
// frames left over: the clocks and an effect's time come out bit for bit as frame by frame, and
// an effect stops on the frame its time reaches its length, wherever that falls in a round.
TEST(TimeJump, ManyFramesAtOnceAddUpAsOneAtATime) {
    struct Case {
        float step;
        float timeScale;
        float duration;
        bool looping;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 0.05f, false},  // stops in the third frame
        {1.0f / 60.0f, 1.0f, 0.1f, false},   // in the sixth
        {0.1f, 0.5f, 0.35f, false},          // in the seventh, at half speed
        {1.0f / 60.0f, 1.0f, 0.05f, true},   // loops on
    };
    for (const Case& c : cases) {
        for (std::int64_t frames = 0; frames <= 13; ++frames) {
            SCOPED_TRACE(testing::Message() << "step " << c.step << ", frames " << frames
                                            << ", looping " << c.looping);
            FrameClock byFrame;
            FrameClock atOnce;
            byFrame.timeScale = atOnce.timeScale = c.timeScale;
            byFrame.Tick(0.3f);  // a start off the step's own sums
            atOnce.Tick(0.3f);
            Particles one;
            one.duration = c.duration;
            one.looping = c.looping;
            one.Play();
            Particles many = one;
            for (std::int64_t k = 0; k < frames; ++k) {
                byFrame.Tick(c.step);
                one.Advance(byFrame.DeltaTime());
            }
            atOnce.TickFrames(frames, c.step);
            many.AdvanceFrames(frames, atOnce.DeltaTime());
            EXPECT_EQ(atOnce.Time(), byFrame.Time());
            EXPECT_EQ(atOnce.RealTime(), byFrame.RealTime());
            EXPECT_EQ(atOnce.FrameCount(), byFrame.FrameCount());
            EXPECT_EQ(many.Elapsed(), one.Elapsed());
            EXPECT_EQ(many.IsPlaying(), one.IsPlaying());
        }
    }
}

TEST(TimeJump, ParticlesStopOnTheSameFrameAndOnlyOnActiveNodes) {
    auto setup = [](Engine& e, HeadlessBackend&, std::vector<Seen>& seen) {
        Node& shown = e.Root().AddChild("Shown");
        Particles& ps = shown.AddParticles();
        ps.duration = 0.45f;
        ps.Play();
        Node& hidden = e.Root().AddChild("Hidden");
        hidden.SetActive(false);
        Particles& held = hidden.AddChild("Effect").AddParticles();
        held.Play();
        // Looks at the effects every 0.1 s, as a rule reading them would.
        auto look = [&e, &seen, &ps, &held] {
            if (!ps.IsPlaying() && seen.empty()) Mark(e, seen)();
            if (!held.IsPlaying()) seen.push_back({-1, 0.0, 0.0});
        };
        StepBuilder steps = e.scheduler.Steps();
        for (int i = 0; i < 10; ++i) steps.Wait(0.1f).Then(look);
    };
    ExpectSameAndFewerSteps(setup, {1.5}, 1);
}

TEST(TimeJump, BackKeyPressIsSteppedInTheNextFrame) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = true;
    bool seen = false;
    std::int64_t at = -1;
    auto& watcher = engine.Root().AddChild("Back").AddBehaviour<UpdateHook>(
        engine, [&](float) {
            if (engine.input.BackPressedThisFrame()) {
                seen = true;
                at = engine.clock.FrameCount();
            }
        },
        UpdateHook::Kind::follows);
    backend.Advance(0.5);
    engine.input.PressBack();
    backend.Advance(0.5);
    EXPECT_TRUE(seen);
    EXPECT_EQ(at, 31);
    EXPECT_LT(backend.SteppedFrames(), 5);
    (void)watcher;
}

TEST(TimeJump, RunToDueStopsAtTheDueFrameOrTheLimit) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = true;
    std::int64_t at = -1;
    engine.scheduler.Steps().Wait(0.5f).Then([&] { at = engine.clock.FrameCount(); });
    EXPECT_EQ(backend.RunToDue(10), 10);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(backend.RunToDue(1000), 20);
    EXPECT_EQ(at, 30);
    EXPECT_EQ(backend.SteppedFrames(), 1);
    EXPECT_EQ(backend.RunToDue(0), 0);

    // With the jump off the same frames pass, each stepped.
    backend.jumpTime = false;
    engine.scheduler.Steps().Wait(0.25f).Then([&] { at = engine.clock.FrameCount(); });
    EXPECT_EQ(backend.RunToDue(1000), 15);
    EXPECT_EQ(at, 45);
    EXPECT_EQ(backend.SteppedFrames(), 16);
}

// The jump keeps the chains' earliest due frame between calls: it must follow chains that end
// early (owner gone, cancelled), start later with an earlier end, or wait longer than it
// looks ahead at once, exactly as stepping every frame does.
std::vector<int> RunToDueThroughChainChanges(bool jump) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = jump;
    std::vector<int> ran;
    Node& a = engine.Root().AddChild("A");
    Node& b = engine.Root().AddChild("B");
    engine.scheduler.Steps(a).Wait(0.5f).Then([] {});
    engine.scheduler.Steps(b).Wait(1.0f).Then([] {});
    engine.scheduler.Steps().Wait(100.0f).Then([] {});
    ran.push_back(backend.RunToDue(5));
    engine.Root().DestroyChild(&a);
    ran.push_back(backend.RunToDue(1000));  // to b's end, not the gone a's
    engine.scheduler.Steps().Wait(0.1f).Then([] {});
    ran.push_back(backend.RunToDue(1000));
    StepHandle early = engine.scheduler.Steps().Wait(0.2f).Then([] {}).Start();
    engine.scheduler.Steps().Wait(0.4f).Then([] {});
    ran.push_back(backend.RunToDue(5));  // the earliest is now the early chain's
    early.Cancel();
    ran.push_back(backend.RunToDue(1000));
    ran.push_back(backend.RunToDue(100000));  // the long wait, far beyond one look ahead
    ran.push_back(static_cast<int>(engine.clock.FrameCount()));
    return ran;
}

TEST(TimeJump, RunToDueFollowsChainsThatEndStartOrWaitLong) {
    const std::vector<int> stepped = RunToDueThroughChainChanges(false);
    EXPECT_EQ(stepped, (std::vector<int>{5, 55, 6, 5, 19, 5910, 6000}));
    EXPECT_EQ(RunToDueThroughChainChanges(true), stepped);
}

// The earliest chains end (owner gone, cancelled) while a new chain starts, so that the jump
// looks for the earliest due frame anew: it must pass over the ended ones to the live chain.
std::vector<int> RunToDuePastEndedEarliestChains(bool jump) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = jump;
    std::vector<int> ran;
    Node& a = engine.Root().AddChild("A");
    int endedIn = -1;
    engine.scheduler.Steps(a).Wait(0.2f).Then([&] { endedIn = 0; });
    StepHandle b = engine.scheduler.Steps().Wait(0.3f).Then([&] { endedIn = 0; }).Start();
    engine.scheduler.Steps().Wait(0.5f).Then(
        [&] { endedIn = static_cast<int>(engine.clock.FrameCount()); });
    ran.push_back(backend.RunToDue(2));
    engine.Root().DestroyChild(&a);
    b.Cancel();
    engine.scheduler.Steps().Wait(1.0f).Then([] {});
    ran.push_back(backend.RunToDue(1000));
    ran.push_back(endedIn);
    return ran;
}

TEST(TimeJump, RunToDuePassesOverEndedEarliestChains) {
    const std::vector<int> stepped = RunToDuePastEndedEarliestChains(false);
    EXPECT_EQ(stepped, (std::vector<int>{2, 28, 30}));
    EXPECT_EQ(RunToDuePastEndedEarliestChains(true), stepped);
}

// The jump keeps the frame a wait ends in, worked out for frames of one step. A chain it did
// not ask about while frames of another step passed (an earlier chain was due at once in each
// of them) must still end where the frame sums say once the first step is back.
std::vector<Seen> PlayThroughStepChange(bool jump) {
    Engine engine;
    HeadlessBackend backend(engine);
    backend.jumpTime = jump;
    std::vector<Seen> seen;
    bool released = false;
    engine.scheduler.Steps().Wait(0.05f).WaitUntil([&] { return released; });
    engine.scheduler.Steps().Wait(2.0f).Then(Mark(engine, seen));
    backend.RunToDue(2);  // asks when both chains are due
    engine.clock.targetFrameRate = 30;
    for (int i = 0; i < 40; ++i) backend.RunToDue(1);
    released = true;
    engine.clock.targetFrameRate = 60;
    backend.Advance(3.0);
    return seen;
}

TEST(TimeJump, WaitsEndWhereTheFrameSumsSayAfterTheStepChanges) {
    const std::vector<Seen> stepped = PlayThroughStepChange(false);
    ASSERT_EQ(stepped.size(), 1u);
    EXPECT_EQ(PlayThroughStepChange(true), stepped);
}

}  // namespace
}  // namespace ashgrove
