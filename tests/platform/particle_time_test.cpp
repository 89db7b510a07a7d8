// Particle time kept by the engine: an effect on a node of the engine's tree must look exactly
// as if it had been advanced frame by frame, whenever and however often it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace ashgrove {
namespace {

// Plays scripts of small actions against two effects in an engine's tree and a third, free one,
// and demands that all three agree. Run hands each action to Apply, which drives the engine first
// and then advances the free effect once for each frame that passed while the others were shown.
// One engine effect is compared after every action, the other only at read actions and at the end,
// so frequent and rare reading are both covered. The two are hidden, moved, played and stopped
// together, so the state of one node speaks for both.
enum class Op { frame, skip, read, hide, show, play, stop, park, unpark };

struct Action {
    Op op;
    float seconds = 0.0f;  // the frame's real step
    std::int64_t frames = 1;
};

// The engine's effects against a free effect advanced by hand one frame at a time: one engine
// effect is read after every action, the other only where the script reads.
class ParticleTimeTest : public testing::TestWithParam<bool> {
  protected:
    // The shelf stays hidden for the whole test, so parking a node under it hides the node without
    // touching the node's own switch.
    void SetUp() override {
        shelf_.SetActive(false);
        for (Particles* ps : {&watched_, &unwatched_, &reference_}) {
            ps->duration = 0.7f;
            ps->looping = GetParam();
        }
    }

    void Run(const std::vector<Action>& script) {
        for (std::size_t i = 0; i < script.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "action " << i);
            Apply(script[i]);
            ExpectSame(watched_);
        }
        ExpectSame(unwatched_);
    }

    // The engine has to be declared first: the references below are bound in declaration order and
    // point into its tree.
    Engine engine_;
    Node& shelf_ = engine_.Root().AddChild("Shelf");
    Node& screen_ = engine_.Root().AddChild("Screen");
    Node& first_ = screen_.AddChild("Watched");
    Node& second_ = screen_.AddChild("Unwatched");
    Particles& watched_ = first_.AddParticles();
    Particles& unwatched_ = second_.AddParticles();
    Particles reference_;

  private:
    bool Shown() const { return first_.ActiveInHierarchy(); }

    void Apply(const Action& a) {
        switch (a.op) {
            case Op::frame:
                engine_.Frame(a.seconds);
                // The step is read from the clock after the frame, so the reference gets the delta
                // the engine itself used, not the raw seconds of the script.
                if (Shown()) reference_.Advance(engine_.clock.DeltaTime());
                break;
            case Op::skip:
                engine_.SkipFrames(a.frames, a.seconds);
                // A hidden effect gets no advances at all; a shown one gets them singly, so its
                // rounding is that of repeated additions.
                for (std::int64_t k = 0; Shown() && k < a.frames; ++k) {
                    reference_.Advance(engine_.clock.DeltaTime());
                }
                break;
            case Op::read:
                ExpectSame(unwatched_);
                break;
            case Op::hide:
                screen_.SetActive(false);
                break;
            case Op::show:
                screen_.SetActive(true);
                break;
            case Op::play:
                for (Particles* ps : {&watched_, &unwatched_, &reference_}) ps->Play();
                break;
            case Op::stop:
                for (Particles* ps : {&watched_, &unwatched_, &reference_}) ps->Stop();
                break;
            case Op::park:  // hidden by a move under a hidden node
                first_.SetParent(shelf_);
                second_.SetParent(shelf_);
                break;
            case Op::unpark:
                first_.SetParent(screen_);
                second_.SetParent(screen_);
                break;
        }
    }

    void ExpectSame(const Particles& ps) const {
        // The comparison is exact. A jump worked out as frames times step would fail wherever it
        // rounds differently from adding the step again and again.
        EXPECT_EQ(ps.Elapsed(), reference_.Elapsed());
        EXPECT_EQ(ps.IsPlaying(), reference_.IsPlaying());
        EXPECT_EQ(ps.AdvancesUntilStopped(1.0f / 60.0f, 100),
                  reference_.AdvancesUntilStopped(1.0f / 60.0f, 100));
    }
};

constexpr float kFast = 1.0f / 60.0f;
constexpr float kSlow = 1.0f / 30.0f;

// The seconds handed over before the second play add up to about 0.73, of which the last skip
// brings 0.3, so the 0.7 s duration ends in the middle of a jump.
TEST_P(ParticleTimeTest, StepsJumpsAndStepChangesAddUpAsFrameByFrame) {
    Run({{Op::play},
         {Op::frame, kFast},
         {Op::frame, kFast},
         {Op::skip, kFast, 5},
         {Op::frame, kSlow},
         {Op::skip, kSlow, 3},
         {Op::read},
         {Op::frame, kFast},
         {Op::skip, kFast, 7},
         {Op::frame, 0.05f},
         {Op::skip, kSlow, 9},
         {Op::play},
         {Op::frame, kFast},
         {Op::skip, kFast, 40},
         {Op::read},
         {Op::play},
         {Op::skip, kSlow, 11},
         {Op::frame, kFast},
         {Op::skip, kFast, 13}});
}

// Covers frames that pass while hidden, a hide undone before any frame, hiding by a move, and a
// play issued while hidden that may only gain time after the show.
TEST_P(ParticleTimeTest, HidesShowsPlaysAndStopsKeepTheSameTime) {
    Run({{Op::play},           {Op::frame, kFast},
         {Op::skip, kFast, 4}, {Op::hide},
         {Op::frame, kFast},   {Op::skip, kSlow, 6},
         {Op::show},           {Op::frame, kSlow},
         {Op::skip, kSlow, 5}, {Op::hide},
         {Op::show},           {Op::frame, kFast},
         {Op::park},           {Op::skip, kFast, 8},
         {Op::unpark},         {Op::frame, kFast},
         {Op::stop},           {Op::frame, kFast},
         {Op::play},           {Op::skip, kFast, 3},
         {Op::hide},           {Op::play},
         {Op::frame, kFast},   {Op::show},
         {Op::frame, kSlow},   {Op::skip, kFast, 30},
         {Op::read},           {Op::play},
         {Op::frame, kFast},   {Op::stop},
         {Op::play},           {Op::skip, kSlow, 2}});
}

// Each script runs twice, with looping off and on, through GetParam in SetUp.
INSTANTIATE_TEST_SUITE_P(LoopingOrNot, ParticleTimeTest, testing::Bool());

}  // namespace
}  // namespace ashgrove
