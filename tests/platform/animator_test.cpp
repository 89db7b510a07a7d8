// The animator's states: what plays, what a trigger takes, and the change count the figures
// watch instead of comparing names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/widgets.h"

namespace ashgrove {
namespace {

TEST(AnimatorTest, NamesAreComparedWholeWhateverTheyAreViewsOf) {
    Animator a;
    a.AddState("idle");
    a.AddState("hurt");
    const std::string longer = "hurtful";
    EXPECT_TRUE(a.Play(std::string_view(longer).substr(0, 4)));
    EXPECT_EQ(a.CurrentState(), "hurt");
    EXPECT_FALSE(a.Play("hur"));
    EXPECT_FALSE(a.Play(longer));
    EXPECT_EQ(a.CurrentState(), "hurt");
    EXPECT_TRUE(a.HasState(std::string("idle")));
    EXPECT_FALSE(a.HasState(""));
}

TEST(AnimatorTest, ChangesCountEveryPlayAndTakenTriggerButNoRefusal) {
    Animator a;
    a.AddState("idle");
    a.AddState("hurt");
    a.AddTransition("", "hit", "hurt");
    a.AddTransition("", "lost", "nowhere");
    EXPECT_EQ(a.StateChanges(), 0u);
    EXPECT_TRUE(a.Play("idle"));  // the same state again counts
    EXPECT_TRUE(a.SetTrigger("hit"));
    EXPECT_EQ(a.StateChanges(), 2u);
    EXPECT_FALSE(a.Play("gone"));
    EXPECT_FALSE(a.SetTrigger("none"));
    // A transition to a state that does not exist is refused and leaves the state alone.
    EXPECT_FALSE(a.SetTrigger("lost"));
    EXPECT_EQ(a.CurrentState(), "hurt");
    EXPECT_EQ(a.StateChanges(), 2u);
}

TEST(AnimatorTest, ATransitionFromTheCurrentStateWinsOverOneFromAnyState) {
    Animator a;
    a.AddState("idle");
    a.AddState("attack");
    a.AddState("dodge");
    a.AddTransition("", "go", "attack");
    a.AddTransition("attack", "go", "dodge");
    EXPECT_TRUE(a.SetTrigger("go"));
    EXPECT_EQ(a.CurrentState(), "attack");
    EXPECT_TRUE(a.SetTrigger("go"));
    EXPECT_EQ(a.CurrentState(), "dodge");
}

TEST(AnimatorTest, AnAnimatorWithoutStatesPlaysNothing) {
    Animator a;
    EXPECT_EQ(a.CurrentState(), "");
    EXPECT_FALSE(a.Play(""));
    a.AddTransition("", "go", "");
    EXPECT_FALSE(a.SetTrigger("go"));
    a.AddState("idle");
    EXPECT_EQ(a.CurrentState(), "idle");
    a.AddState("idle");
    EXPECT_EQ(a.States().size(), 1u);
}

}  // namespace
}  // namespace ashgrove
