/*
 * Drives a guard that keeps one key from being worked on twice. begin claims a key, complete or
 * abandon ends the claim, and a begin inside the window after a kept answer gets that answer back
 * instead of new work. The time is passed in by the caller in milliseconds, so the tests set ages
 * by plain numbers and wait for nothing.
 */
#include "app/services/scan/reader_repeat_guard.h"

#include <gtest/gtest.h>

using namespace merovin;

TEST(ReaderRepeatGuard, WindowFromTheSetting)
{
    using Guard = ReaderRepeatGuard<int>;
    EXPECT_EQ(Guard::windowFromSeconds(std::nullopt), 30'000);
    EXPECT_EQ(Guard::windowFromSeconds(0), 30'000);
    EXPECT_EQ(Guard::windowFromSeconds(-5), 30'000);
    EXPECT_EQ(Guard::windowFromSeconds(120), 120'000);
}

TEST(ReaderRepeatGuard, InFlightThenRepeatStrictlyInsideTheWindow)
{
    ReaderRepeatGuard<int> guard;
    EXPECT_EQ(guard.begin("p", 0).verdict, RepeatVerdict::proceed);
    EXPECT_EQ(guard.begin("p", 1).verdict, RepeatVerdict::inFlight);
    EXPECT_EQ(guard.begin("p", 2).verdict, RepeatVerdict::inFlight);
    EXPECT_EQ(guard.begin("other", 2).verdict, RepeatVerdict::proceed);
    guard.complete("p", 10'000, true, 7);
    // The age runs from complete, not from the first begin: 39,999 - 10,000 = 29,999 ms is still
    // inside the 30,000 ms window, while 40,000 gives exactly 30,000 and is new work.
    const auto repeat = guard.begin("p", 39'999);
    EXPECT_EQ(repeat.verdict, RepeatVerdict::repeat);
    EXPECT_EQ(repeat.result, 7);
    EXPECT_EQ(repeat.ageMs, 29'999);
    EXPECT_EQ(guard.begin("p", 40'000).verdict, RepeatVerdict::proceed);
}

TEST(ReaderRepeatGuard, BookkeepingOfCompleteAbandonUpdateForget)
{
    ReaderRepeatGuard<int> guard;
    guard.begin("p", 0);
    // Completing with false ends the flight but keeps no answer, so the begin at 1 proceeds.
    guard.complete("p", 0, false, 1);
    EXPECT_FALSE(guard.remembers("p"));
    EXPECT_EQ(guard.begin("p", 1).verdict, RepeatVerdict::proceed);
    guard.abandon("p");
    EXPECT_FALSE(guard.isInFlight("p"));
    EXPECT_FALSE(guard.remembers("p"));

    guard.update("p", 5); // nothing remembered: nothing changes
    EXPECT_FALSE(guard.forget("p"));
    guard.begin("p", 0);
    guard.complete("p", 0, true, 1);
    guard.update("p", 2);
    const auto replay = guard.begin("p", 25'000);
    EXPECT_EQ(replay.result, 2);
    EXPECT_EQ(guard.begin("p", 31'000).verdict, RepeatVerdict::proceed); // the first answer's time counts

    guard.complete("p", 50'000, true, 3);
    EXPECT_EQ(guard.forget("p"), 3);
    EXPECT_EQ(guard.begin("p", 50'001).verdict, RepeatVerdict::proceed);
}

TEST(ReaderRepeatGuard, ALowerWindowAndAClockSetBack)
{
    ReaderRepeatGuard<int> guard;
    guard.setWindowMs(120'000);
    guard.begin("a", 0);
    guard.complete("a", 0, true, 1);
    guard.setWindowMs(15'000);
    // At 20,000 the answer for a is older than the new 15,000 ms window, though it was stored
    // under one of 120,000.
    guard.begin("b", 20'000); // prunes a
    EXPECT_FALSE(guard.remembers("a"));

    guard.begin("c", 0);
    guard.complete("c", 100'000, true, 1); // answered "after" now
    // The answer lies 50,000 ms ahead of this clock; a negative age is no repeat, so the key is
    // claimed anew.
    EXPECT_EQ(guard.begin("c", 50'000).verdict, RepeatVerdict::proceed);
    EXPECT_TRUE(guard.isInFlight("c"));
}
