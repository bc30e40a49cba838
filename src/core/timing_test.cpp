#include "core/timing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/worker_thread.h"

namespace timing_test {

// A fake clock for Timing_Sleep: each reading advances it by a small step, the timer advances it by its wait.
struct FakeClock {
    int64_t now = 1000000;
    int64_t step = 50;
    std::vector<int64_t> timerWaits;  // milliseconds asked of the timer
    int reads = 0;
    int64_t jumpBackAfter = -1;  // reading number after which the clock goes backwards
};
FakeClock g_fake;

int64_t FakeNow() {
    ++g_fake.reads;
    if (g_fake.jumpBackAfter >= 0 && g_fake.reads > g_fake.jumpBackAfter) return g_fake.now - 500000;
    g_fake.now += g_fake.step;
    return g_fake.now;
}
void FakeTimer(int64_t ms) {
    g_fake.timerWaits.push_back(ms);
    g_fake.now += ms * 1000;
}

int g_pumps = 0;
void CountPump() { ++g_pumps; }

class TimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timing_Init();
        g_fake = FakeClock{};
        g_pumps = 0;
    }
    void TearDown() override {
        Timing_SetSleepSeam(nullptr, nullptr);
        Timing_SetSleepMargin(10);
        Timing_SetMessagePump(nullptr);
    }
};

TEST_F(TimingTest, ZeroAndNegativeReturnAtOnce) {
    Timing_SetSleepSeam(FakeNow, FakeTimer);
    for (int64_t t : {int64_t{0}, int64_t{-5}, INT64_MIN}) {
        EXPECT_EQ(Timing_Sleep(t), 0);
        EXPECT_EQ(Timing_Sleep_Wrapper(t), 0);
    }
    EXPECT_EQ(g_fake.reads, 0);
    EXPECT_TRUE(g_fake.timerWaits.empty());
}

struct SleepCase {
    const char* name;
    int64_t micros;
    int32_t margin;
    int64_t timerMs;     // -1: the timer is not used
    int64_t waitedFor;  // the span the sleep must cover
};

class SleepRuleTest : public TimingTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepRuleTest, TimerThenPolling) {
    const SleepCase c = GetParam();
    Timing_SetSleepMargin(c.margin);
    Timing_SetSleepSeam(FakeNow, FakeTimer);
    const int64_t before = g_fake.now;
    const int64_t reading = Timing_Sleep(c.micros);
    const int64_t start = before + g_fake.step;  // the first reading
    if (c.timerMs < 0) {
        EXPECT_TRUE(g_fake.timerWaits.empty());
    } else {
        ASSERT_EQ(g_fake.timerWaits.size(), 1u);
        EXPECT_EQ(g_fake.timerWaits[0], c.timerMs);
    }
    EXPECT_GE(reading, start + c.waitedFor);             // never earlier than asked
    EXPECT_LE(reading, start + c.waitedFor + g_fake.step);  // the poll stops at the first reading past it
    EXPECT_EQ(reading, g_fake.now);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepRuleTest,
    ::testing::Values(SleepCase{"ShorterThanMarginPollsOnly", 8000, 10, -1, 8000},
                      SleepCase{"EqualToMarginPollsOnly", 10000, 10, -1, 10000},
                      SleepCase{"JustOverMarginStillPolls", 10999, 10, -1, 10999},
                      SleepCase{"TimerForAllButTheMargin", 25000, 10, 15, 25000},
                      SleepCase{"ZeroMarginTimerForAll", 25000, 0, 25, 25000},
                      SleepCase{"LargeMargin", 25000, 20, 5, 25000},
                      SleepCase{"ClampedToThreeSeconds", 5000000, 10, 2990, 3000000},
                      SleepCase{"ExactlyThreeSeconds", 3000000, 10, 2990, 3000000},
                      SleepCase{"OneMicrosecond", 1, 10, -1, 1}),
    [](const ::testing::TestParamInfo<SleepCase>& info) { return std::string(info.param.name); });

TEST_F(TimingTest, ClockGoingBackwardsEndsTheSleep) {
    Timing_SetSleepMargin(3000);  // polling only
    Timing_SetSleepSeam(FakeNow, FakeTimer);
    g_fake.jumpBackAfter = 3;
    const int64_t start = g_fake.now + g_fake.step;
    const int64_t reading = Timing_Sleep(1000000);
    EXPECT_EQ(g_fake.reads, 4);  // the start, two polls, then the reading below the start
    EXPECT_LT(reading, start);
}

TEST_F(TimingTest, NegativeMarginIsTakenAsZero) {
    Timing_SetSleepMargin(-4);
    EXPECT_EQ(Timing_GetSleepMargin(), 0);
    Timing_SetSleepMargin(12);
    EXPECT_EQ(Timing_GetSleepMargin(), 12);
}

TEST_F(TimingTest, MessagePumpRunsWhilePollingOnTheMainThreadOnly) {
    Thread_MarkMain();
    Timing_SetMessagePump(CountPump);
    Timing_SetSleepSeam(FakeNow, FakeTimer);
    Timing_Sleep(2000);  // 2000 µs in steps of 50: polled about 40 times
    EXPECT_GE(g_pumps, 30);

    g_pumps = 0;
    std::thread other([] { Timing_Sleep(2000); });
    other.join();
    EXPECT_EQ(g_pumps, 0);
}

TEST_F(TimingTest, RealSleepNeverReturnsEarly) {
    for (int64_t t : {int64_t{3000}, int64_t{25000}}) {  // under the margin, then timer plus polling
        const int64_t before = Timing_GetTime();
        const int64_t reading = Timing_Sleep(t);
        const int64_t after = Timing_GetTime();
        EXPECT_GE(reading - before, t);
        EXPECT_LE(reading, after);
        // A loaded machine may be late by any amount, so only a sleep a thousand times too long (a unit mixed up)
        // is caught.
        EXPECT_LT(after - before, 1000 * t);
    }
}

TEST_F(TimingTest, GetTimeStartsNearZeroAndNeverDecreases) {
    Timing_Init();
    int64_t last = Timing_GetTime();
    EXPECT_GE(last, 0);
    EXPECT_LT(last, 60000000);  // counted from the start, not from the machine's boot, however late this reads it
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = Timing_GetTime();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST_F(TimingTest, GetTimeCountsMicroseconds) {
    // The reads are framed by the standard clock's: the time counted lies within the framing microseconds however
    // late a loaded machine wakes the sleep (in nanoseconds it would be a thousand times as many).
    const auto outerBefore = std::chrono::steady_clock::now();
    const int64_t before = Timing_GetTime();
    WorkerThread::Sleep(20);
    const int64_t elapsed = Timing_GetTime() - before;
    const auto outer = std::chrono::steady_clock::now() - outerBefore;
    EXPECT_GE(elapsed, 20000);
    EXPECT_LE(elapsed, std::chrono::duration_cast<std::chrono::microseconds>(outer).count() + 1);
}

TEST(DateCurrentTime, LocalOrUtcAsSet) {
    // The tests run with TZ=UTC (CMake sets it), so both must agree with the UTC breakdown of now.
    const time_t now = time(nullptr);
    struct tm utc {};
    gmtime_r(&now, &utc);
    EXPECT_TRUE(Date_GetUseLocalTime());  // starts as local
    Date_SetUseLocalTime(false);
    const struct tm fields = Date_CurrentTime();
    Date_SetUseLocalTime(true);
    EXPECT_EQ(fields.tm_year, utc.tm_year);
    EXPECT_EQ(fields.tm_yday, utc.tm_yday);
    EXPECT_GE(fields.tm_mon, 0);
    EXPECT_LE(fields.tm_mon, 11);
    const struct tm local = Date_CurrentTime();
    EXPECT_EQ(local.tm_year, fields.tm_year);
}

// A stand-in clock serves current_time and the dates (from its start date) until it is taken away.
int64_t g_standInMillis = 0;
int64_t StandInClock() { return g_standInMillis; }

TEST(GameClock, AStandInServesTheMillisecondsAndTheDatesFromItsStart) {
    constexpr time_t kStart = 1577836800;  // 2020-01-01 00:00:00 UTC
    g_standInMillis = 90061500;           // one day, one hour, one minute, one and a half seconds
    Timing_SetGameClock(StandInClock, kStart);
    const int64_t millis = Timing_GameMillis();
    const time_t date = Timing_GameDateNow();
    Date_SetUseLocalTime(false);
    const struct tm fields = Date_CurrentTime();
    Date_SetUseLocalTime(true);
    Timing_SetGameClock(nullptr, 0);
    EXPECT_EQ(millis, 90061500);
    EXPECT_EQ(date, kStart + 90061);
    EXPECT_EQ(fields.tm_year + 1900, 2020);
    EXPECT_EQ(fields.tm_yday, 1);
    EXPECT_EQ(fields.tm_hour, 1);
    EXPECT_EQ(fields.tm_min, 1);
    EXPECT_EQ(fields.tm_sec, 1);
    // Without it the dates are the system's again: read between two readings of the system's clock.
    const time_t systemBefore = time(nullptr);
    const time_t gameDate = Timing_GameDateNow();
    const time_t systemAfter = time(nullptr);
    EXPECT_GE(gameDate, systemBefore);
    EXPECT_LE(gameDate, systemAfter);
}

}  // namespace timing_test
