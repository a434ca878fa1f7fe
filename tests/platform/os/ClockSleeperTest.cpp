// The manual clock tells a test when a thread sleeps on it, so the test moves
// time only while the thread waits.
#include "platform/App.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ClockSleeperTest, OnlySleepersWaitingForATimeAheadAreSeen) {
    platform::InitApplication();
    platform::ClockSetManual(true);
    std::uint64_t wakeTime = 0;
    EXPECT_FALSE(platform::ClockWaitForSleeper(0, wakeTime)) << "nobody sleeps yet";

    std::atomic<int> woken{0};
    std::thread sleeper([&woken] {
        platform::ClockSleep(100);
        ++woken;
        platform::ClockSleep(50);
        ++woken;
    });
    const std::uint64_t start = platform::ClockNow();
    ASSERT_TRUE(platform::ClockWaitForSleeper(10000, wakeTime));
    EXPECT_EQ(wakeTime, start + 100);
    EXPECT_EQ(woken, 0);

    // Once its time has come it no longer counts, though it may not have run yet:
    // what is seen next is its second sleep.
    platform::ClockAdvance(100);
    ASSERT_TRUE(platform::ClockWaitForSleeper(10000, wakeTime));
    EXPECT_EQ(wakeTime, start + 150);
    EXPECT_EQ(woken, 1);

    platform::ClockAdvance(50);
    sleeper.join();
    EXPECT_EQ(woken, 2);
    EXPECT_FALSE(platform::ClockWaitForSleeper(0, wakeTime));
    platform::ClockSetManual(false);
}

}  // namespace
