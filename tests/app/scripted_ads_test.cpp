/*
 * Runs ScriptedAds through each answer word and checks what a watcher gets. Parse turns the word
 * into an answer, Set applies it, and WatchAd puts its callback on the queue, where it waits until
 * Drain.
 */
#include "online/scripted_ads.h"

#include <gtest/gtest.h>

#include "platform/main_thread_queue.h"

namespace ashgrove {
namespace {

TEST(ScriptedAds, AnswersAsScriptedOnTheNextDrain) {
    const struct {
        const char* word;
        bool ready;
        bool pays;
    } cases[] = {{"none", false, false}, {"ready", true, true}, {"succeed", true, true}, {"fail", true, false}};
    // Every case gets a new queue, so no callback is left over from the one before. With "none"
    // the callback still comes once, with false.
    for (const auto& c : cases) {
        MainThreadQueue queue;
        ScriptedAds ads(queue);
        ScriptedAds::Answer answer{};
        ASSERT_TRUE(ScriptedAds::Parse(c.word, answer));
        ads.Set(answer);
        EXPECT_EQ(ads.IsAdReady(), c.ready) << c.word;
        int calls = 0;
        bool paid = false;
        ads.WatchAd([&](bool success) {
            ++calls;
            paid = success;
        });
        EXPECT_EQ(calls, 0) << "the answer comes after the ad closes, not inside the call";
        queue.Drain();
        EXPECT_EQ(calls, 1) << c.word;
        EXPECT_EQ(paid, c.pays) << c.word;
    }
    // An unknown word must leave the caller's value as it was.
    ScriptedAds::Answer unchanged = ScriptedAds::Answer::ready;
    EXPECT_FALSE(ScriptedAds::Parse("sometimes", unchanged));
    EXPECT_EQ(unchanged, ScriptedAds::Answer::ready);
}

}  // namespace
}  // namespace ashgrove
