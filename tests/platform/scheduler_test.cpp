// Timed steps and per-frame updates at their boundaries, on the headless 60 fps step.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace ashgrove {
namespace {

class SchedulerTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessBackend backend{engine};
    std::vector<std::int64_t> ran;  // frame numbers on which a step ran

    std::function<void()> Mark() {
        return [this] { ran.push_back(engine.clock.FrameCount()); };
    }
};

TEST_F(SchedulerTest, WaitEndsOnTheFirstFrameThatCoversIt) {
    struct Case {
        float seconds;
        std::int64_t frame;
    };
    for (Case c :
         {Case{0.5f, 30}, Case{1.0f / 60.0f, 1}, Case{0.01f, 1}, Case{0.7f, 42}, Case{3.0f, 180}}) {
        Engine e;
        HeadlessBackend b(e);
        std::int64_t at = -1;
        e.scheduler.Steps().Wait(c.seconds).Then([&] { at = e.clock.FrameCount(); });
        b.RunFrames(static_cast<int>(c.frame) - 1);
        EXPECT_EQ(at, -1) << c.seconds;
        b.RunFrames(1);
        EXPECT_EQ(at, c.frame) << c.seconds;
    }
}

TEST_F(SchedulerTest, StepsBeforeTheFirstWaitRunAtOnceAndZeroWaitsDoNotWait) {
    engine.scheduler.Steps().Then(Mark()).Wait(0.0f).WaitRealtime(-1.0f).Then(Mark());
    EXPECT_EQ(ran, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine.scheduler.RunningChains(), 0u);
}

TEST_F(SchedulerTest, ChainRunsTopToBottomWithEveryWaitKind) {
    bool ready = false;
    engine.scheduler.Steps()
        .Wait(0.5f)
        .Then(Mark())
        .WaitUntil([&] { return ready; })
        .Then(Mark())
        .NextFrame()
        .Then(Mark())
        .WaitRealtime(0.25f)
        .Then(Mark());
    engine.clock.timeScale = 0.5f;  // frame time runs at half speed, real time does not
    backend.RunFrames(60);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{60}));
    backend.RunFrames(5);
    ready = true;
    backend.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{60, 66}));
    backend.RunFrames(16);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{60, 66, 67, 82}));
}

TEST_F(SchedulerTest, CancelStopsTheChainAlsoFromInsideIt) {
    auto handle = engine.scheduler.Steps().Wait(0.1f).Then(Mark()).Start();
    EXPECT_TRUE(handle.Running());
    handle.Cancel();
    EXPECT_FALSE(handle.Running());
    backend.Advance(1.0);
    EXPECT_TRUE(ran.empty());

    StepHandle self;
    self = engine.scheduler.Steps().NextFrame().Then([&] { self.Cancel(); }).Then(Mark()).Start();
    backend.RunFrames(2);
    EXPECT_TRUE(ran.empty());
}

// Ended chains are filled again by later ones: a handle kept from an ended chain must neither
// see the new chain running nor cancel it, and a chain that ends at once hands back a handle to
// nothing. Long chains reuse a longer step list, which must hold only the new chain's steps.
TEST_F(SchedulerTest, HandlesOfEndedChainsDoNotReachTheChainsThatReuseThem) {
    StepHandle atOnce = engine.scheduler.Steps().Then(Mark()).Start();
    EXPECT_FALSE(atOnce.Running());
    StepHandle old = engine.scheduler.Steps()
                         .NextFrame()
                         .Then(Mark())
                         .Then(Mark())
                         .Then(Mark())
                         .Then(Mark())
                         .Start();
    backend.RunFrames(1);
    EXPECT_FALSE(old.Running());
    EXPECT_EQ(ran.size(), 5u);

    StepHandle next = engine.scheduler.Steps().NextFrame().NextFrame().Then(Mark()).Start();
    engine.scheduler.Steps().NextFrame().Then(Mark());
    old.Cancel();
    atOnce.Cancel();
    EXPECT_TRUE(next.Running());
    EXPECT_EQ(engine.scheduler.RunningChains(), 2u);
    backend.RunFrames(2);
    EXPECT_FALSE(next.Running());
    EXPECT_EQ(ran, (std::vector<std::int64_t>{0, 1, 1, 1, 1, 2, 3}));
}

TEST_F(SchedulerTest, ChainOfADestroyedNodeEndsWithoutRunning) {
    Node& owner = engine.Root().AddChild("Owner");
    Node& other = engine.Root().AddChild("Other");
    engine.scheduler.Steps(owner).Then(Mark()).Wait(0.5f).Then(Mark());
    engine.scheduler.Steps(other).Wait(0.5f).Then(Mark());
    backend.RunFrames(10);
    engine.Root().DestroyChild(&owner);
    backend.RunFrames(30);
    // The first step ran at start, the other node's chain ran; the destroyed one's did not.
    EXPECT_EQ(ran, (std::vector<std::int64_t>{0, 30}));
    EXPECT_EQ(engine.scheduler.RunningChains(), 0u);
}

TEST_F(SchedulerTest, NodeDestroyedByItsOwnStepIsSafe) {
    Node& owner = engine.Root().AddChild("Owner");
    engine.scheduler.Steps(owner).NextFrame().Then([&] { engine.Destroy(owner); }).Then(Mark());
    backend.RunFrames(1);
    // Destruction waits for the end of the frame, so the rest of that step still runs.
    EXPECT_EQ(ran, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(engine.Find("Owner"), nullptr);
}

TEST_F(SchedulerTest, CancelStepsEndsOnlyTheOwnersChains) {
    Node& a = engine.Root().AddChild("A");
    Node& b = engine.Root().AddChild("B");
    engine.scheduler.Steps(a).NextFrame().Then(Mark());
    engine.scheduler.Steps(b).NextFrame().Then(Mark());
    engine.scheduler.CancelSteps(a);
    backend.RunFrames(1);
    EXPECT_EQ(ran.size(), 1u);
}

struct Counter : Behaviour {
    Counter(Engine& e, Node* n, std::vector<int>* log, int id)
        : Behaviour(e, n), log(log), id(id) {}
    void Update(float) override {
        log->push_back(id);
        if (onUpdate) onUpdate();
    }
    std::vector<int>* log;
    int id;
    std::function<void()> onUpdate;
};

TEST_F(SchedulerTest, UpdatesRunWhileEnabledAndActiveAndJoinOnTheNextFrame) {
    std::vector<int> log;
    Node& n = engine.Root().AddChild("N");
    auto& first = n.AddBehaviour<Counter>(engine, &log, 1);
    std::unique_ptr<Counter> late;
    first.onUpdate = [&] {
        if (!late) late = std::make_unique<Counter>(engine, nullptr, &log, 2);
    };
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1}));  // registered during the frame: not yet
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
    log.clear();
    first.enabled = false;
    backend.RunFrames(1);
    first.enabled = true;
    n.SetActive(false);
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{2, 2}));
}

// What an update switches on or off takes effect within the same frame, for behaviours later in
// the order, whether through their own switch or their node's (or an ancestor's) activity.
TEST_F(SchedulerTest, ChangesDuringTheFrameReachLaterBehavioursOnly) {
    std::vector<int> log;
    Node& hiddenParent = engine.Root().AddChild("Hidden");
    hiddenParent.SetActive(false);
    Node& movable = engine.Root().AddChild("Movable");
    auto& first = engine.Root().AddChild("A").AddBehaviour<Counter>(engine, &log, 1);
    auto& second = engine.Root().AddChild("B").AddBehaviour<Counter>(engine, &log, 2);
    auto& third = hiddenParent.AddChild("C").AddBehaviour<Counter>(engine, &log, 3);
    movable.AddBehaviour<Counter>(engine, &log, 4);
    backend.RunFrames(1);
    log.clear();

    first.onUpdate = [&] {
        second.enabled = false;
        hiddenParent.SetActive(true);
        movable.SetParent(hiddenParent);
    };
    third.onUpdate = [&] {
        first.enabled = false;  // already ran this frame: runs no second time
        first.enabled = true;
        second.enabled = true;  // earlier in the order: waits for the next frame
    };
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));

    log.clear();
    first.onUpdate = [&] { hiddenParent.SetActive(false); };
    third.onUpdate = nullptr;
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

// Cosmetic behaviours and those of the rules are kept apart for the time jump, but a frame that
// updates the looks runs them all in one order, and a switch changed during it reaches later
// behaviours of either kind; a frame stepped without looks runs the rules' ones only.
TEST_F(SchedulerTest, CosmeticAndRuleBehavioursShareOneUpdateOrder) {
    std::vector<int> log;
    Counter first(engine, nullptr, &log, 1);
    Counter second(engine, nullptr, &log, 2);
    Counter third(engine, nullptr, &log, 3);
    Counter fourth(engine, nullptr, &log, 4);
    second.cosmetic = true;
    fourth.cosmetic = true;
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));

    log.clear();
    fourth.enabled = false;
    first.onUpdate = [&] {
        second.enabled = false;
        fourth.enabled = true;
    };
    third.onUpdate = [&] {
        first.enabled = false;  // already ran this frame: runs no second time
        first.enabled = true;
        second.enabled = true;  // earlier in the order: waits for the next frame
    };
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));

    log.clear();
    first.onUpdate = nullptr;
    third.onUpdate = nullptr;
    engine.Frame(backend.FrameStep(), false);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    engine.CatchUpLooks();
    EXPECT_EQ(log, (std::vector<int>{1, 3, 2, 4}));
}

// However behaviours wake and fall asleep (first, last or in between, one after the other or
// several before a frame), the awake ones update in the order they were made, cosmetic or not.
TEST_F(SchedulerTest, BehavioursWakingInAnyOrderUpdateInTheOrderTheyWereMade) {
    std::vector<int> log;
    std::vector<std::unique_ptr<Counter>> all;
    for (int id = 0; id < 8; ++id) {
        all.push_back(std::make_unique<Counter>(engine, nullptr, &log, id));
        all.back()->cosmetic = id % 3 == 1;
    }
    backend.RunFrames(1);
    // Each row switches these behaviours, in this order, before a frame.
    const std::vector<std::vector<std::pair<int, bool>>> rows = {
        {{7, false}, {0, false}, {3, false}},
        {{3, true}},
        {{5, false}, {6, false}, {7, true}, {1, false}},
        {{0, true}, {5, true}},
        {{2, false}, {4, false}, {6, true}, {3, false}, {1, true}},
        {{4, true}, {2, true}, {3, true}},
    };
    std::vector<bool> on(all.size(), true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const auto& [id, enabled] : rows[r]) {
            all[static_cast<std::size_t>(id)]->enabled = enabled;
            on[static_cast<std::size_t>(id)] = enabled;
        }
        std::vector<int> expected;
        for (std::size_t id = 0; id < on.size(); ++id) {
            if (on[id]) expected.push_back(static_cast<int>(id));
        }
        log.clear();
        backend.RunFrames(1);
        EXPECT_EQ(log, expected) << "row " << r;
    }
}

// No per-frame step of its own: only its switch and what it tells the time jump matter.
struct Quiet : Behaviour {
    using Behaviour::Behaviour;
};

// Leaving the per-frame list in its first frame must not cost a later behaviour its update,
// and the time jump must still step every frame for it while it is awake, as before.
TEST_F(SchedulerTest, BehaviourWithoutUpdateLeavesTheFrameButNotTheJump) {
    std::vector<int> log;
    Counter first(engine, nullptr, &log, 1);
    Quiet quiet(engine, nullptr);
    Counter second(engine, nullptr, &log, 2);
    backend.jumpTime = true;
    backend.RunFrames(3);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(backend.SkippedFrames(), 0);

    // Counters that cannot tell their due frame force stepping too; switch them off to see
    // the quiet one alone.
    first.enabled = false;
    second.enabled = false;
    quiet.enabled = false;
    backend.RunFrames(5);
    EXPECT_EQ(backend.SkippedFrames(), 5);
    quiet.enabled = true;
    backend.RunFrames(5);
    EXPECT_EQ(backend.SkippedFrames(), 5);
    EXPECT_EQ(engine.scheduler.BehaviourCount(), 3u);
    second.enabled = true;
    backend.RunFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2, 1, 2, 2}));
}

TEST_F(SchedulerTest, BehaviourDestroyedDuringTheFrameDoesNotRun) {
    std::vector<int> log;
    Counter first(engine, nullptr, &log, 1);
    auto second = std::make_unique<Counter>(engine, nullptr, &log, 2);
    first.onUpdate = [&] { second.reset(); };
    backend.RunFrames(2);
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
    EXPECT_EQ(engine.scheduler.BehaviourCount(), 1u);
}

TEST_F(SchedulerTest, QueuePostedFromOtherThreadsRunsOnTheNextFrameInOrder) {
    static constexpr int kThreads = 4, kEach = 250;
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                engine.queue.Post([&seen, t, i] { seen.push_back(t * kEach + i); });
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_TRUE(seen.empty());
    backend.RunFrames(1);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
    // Each thread's posts keep their order.
    std::vector<int> last(kThreads, -1);
    for (int v : seen) {
        EXPECT_GT(v % kEach, last[v / kEach]);
        last[v / kEach] = v % kEach;
    }
}

TEST_F(SchedulerTest, TaskPostedWhileDrainingWaitsForTheNextFrame) {
    engine.queue.Post([&] { engine.queue.Post(Mark()); });
    backend.RunFrames(1);
    EXPECT_TRUE(ran.empty());
    backend.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{2}));
}

TEST(HeadlessBackendTest, AdvanceStepsWholeFramesAndCarriesTheRest) {
    Engine engine;
    HeadlessBackend backend(engine);
    EXPECT_EQ(backend.Advance(0.5), 30);
    EXPECT_EQ(backend.Advance(0.01), 0);
    EXPECT_EQ(backend.Advance(0.01), 1);  // 0.02 s carried: one frame, 0.0033 s left
    EXPECT_NEAR(backend.Carry(), 0.02 - 1.0 / 60.0, 1e-9);
    for (int i = 0; i < 60; ++i) backend.Advance(1.0 / 120.0);
    EXPECT_EQ(engine.clock.FrameCount(), 61);
    EXPECT_FLOAT_EQ(engine.clock.DeltaTime(), 1.0f / 60.0f);
    engine.RequestQuit("back key");
    EXPECT_EQ(backend.RunFrames(5), 0);
}

}  // namespace
}  // namespace ashgrove
