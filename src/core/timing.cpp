// The microsecond clock and the sleep: CLOCK_MONOTONIC for the counter, clock_nanosleep for the
// waitable timer.

#include "core/timing.h"

#include <atomic>
#include <cerrno>

#include "core/worker_thread.h"

namespace {

// Longest single sleep, in microseconds: Timing_Sleep cuts longer requests down to this.
constexpr int64_t kMaxSleep = 3000000;  // 3 seconds

// The monotonic reading taken as zero. Until Timing_Init runs it is 0, so Timing_GetTime gives the
// raw monotonic clock.
constinit std::atomic<int64_t> g_start{0};
constinit std::atomic<int32_t> g_sleepMargin{10};
constinit std::atomic<MessagePumpHook> g_pump{nullptr};
constinit std::atomic<SleepClock> g_seamClock{nullptr};
constinit std::atomic<SleepTimer> g_seamTimer{nullptr};
constinit std::atomic<bool> g_useLocalTime{true};
// Only the main thread reads the game clock: game code runs there.
constinit GameClock g_gameClock = nullptr;
constinit time_t g_gameClockStartDate = 0;

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// A relative wait of ms milliseconds on the monotonic clock; interruptions resume with the time left.
void TimerWait(int64_t ms) {
    // tv_nsec must stay below one second, so whole seconds are split off: 2990 ms becomes 2 s and
    // 990000000 ns.
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

}  // namespace

void Timing_Init() { g_start.store(MonotonicMicros(), std::memory_order_relaxed); }

int64_t Timing_GetTime() { return MonotonicMicros() - g_start.load(std::memory_order_relaxed); }

int64_t Timing_Sleep(int64_t micros) {
    if (micros <= 0) return 0;
    if (micros > kMaxSleep) micros = kMaxSleep;

    // Both hooks are loaded once, so one sleep keeps the same clock and timer even if the seam
    // changes meanwhile.
    SleepClock seamClock = g_seamClock.load(std::memory_order_acquire);
    SleepTimer seamTimer = g_seamTimer.load(std::memory_order_acquire);
    auto now = [seamClock]() { return seamClock != nullptr ? seamClock() : Timing_GetTime(); };

    const int64_t start = now();
    // The division drops the fraction, which is left to the polling. With a margin of 10, 25000 µs
    // gives a 15 ms wait, while 10999 µs gives 0 and polls only.
    const int64_t ms = (micros - static_cast<int64_t>(g_sleepMargin.load(std::memory_order_relaxed)) * 1000) / 1000;
    if (ms > 0) {
        if (seamTimer != nullptr) {
            seamTimer(ms);
        } else {
            TimerWait(ms);
        }
    }

    const bool mainThread = Thread_IsMain();
    int64_t reading;
    // The body runs at least once, so the main thread pumps messages even when the timer has
    // already used up the whole span.
    for (;;) {
        if (mainThread) {
            if (MessagePumpHook pump = g_pump.load(std::memory_order_acquire)) pump();
        }
        reading = now();
        // A reading below start means the clock went backwards. The sleep ends there, as waiting
        // for the clock to catch up could take far longer than asked.
        if (reading < start || reading >= start + micros) break;
    }
    return reading;
}

int64_t Timing_Sleep_Wrapper(int64_t micros) { return Timing_Sleep(micros); }

// A negative margin would lengthen the timer wait past the time asked for.
void Timing_SetSleepMargin(int32_t ms) { g_sleepMargin.store(ms < 0 ? 0 : ms, std::memory_order_relaxed); }
int32_t Timing_GetSleepMargin() { return g_sleepMargin.load(std::memory_order_relaxed); }

void Timing_SetMessagePump(MessagePumpHook hook) { g_pump.store(hook, std::memory_order_release); }

void Timing_SetSleepSeam(SleepClock clock, SleepTimer timer) {
    g_seamClock.store(clock, std::memory_order_release);
    g_seamTimer.store(timer, std::memory_order_release);
}

void Timing_SetGameClock(GameClock clock, time_t startDate) {
    g_gameClock = clock;
    g_gameClockStartDate = startDate;
}

int64_t Timing_GameMillis() { return g_gameClock != nullptr ? g_gameClock() : Timing_GetTime() / 1000; }

time_t Timing_GameDateNow() {
    // The game clock's milliseconds are cut to whole seconds: 90061500 adds 90061 to the start
    // date.
    return g_gameClock != nullptr ? g_gameClockStartDate + static_cast<time_t>(g_gameClock() / 1000) : time(nullptr);
}

void Date_SetUseLocalTime(bool local) { g_useLocalTime.store(local, std::memory_order_relaxed); }
bool Date_GetUseLocalTime() { return g_useLocalTime.load(std::memory_order_relaxed); }

struct tm Date_CurrentTime() {
    const time_t now = Timing_GameDateNow();
    struct tm fields {};
    // The _r forms fill the local struct, so no static buffer is shared between threads.
    if (Date_GetUseLocalTime()) {
        localtime_r(&now, &fields);
    } else {
        gmtime_r(&now, &fields);
    }
    return fields;
}
