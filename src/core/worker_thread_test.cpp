/*
 * Runs WorkerThread and NamedMutex on real threads. Routines that report get their test's Shared
 * record through Argument() and raise atomic flags there; the number a routine answers becomes
 * ExitCode in Join. Tests steer a live thread with the release flag or a stop request, then check
 * what it left behind.
 */
#include "core/worker_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/named_mutex.h"
#include "core/testing/wait_until.h"
#include "core/timing.h"

namespace worker_thread_test {

// Declared before the wrapper in each test that uses it, so on an early exit the wrapper's
// destructor joins the thread while this is still alive. The flags are atomic because both threads
// touch them; name is plain and is read only after Join.
struct Shared {
    std::atomic<bool> ran{false};
    std::atomic<bool> release{false};
    // Starts true, so a false value proves the routine wrote it.
    std::atomic<bool> onMain{true};
    std::string name;
};

int32_t RunOnce(WorkerThread* thread) {
    auto* shared = static_cast<Shared*>(thread->Argument());
    shared->onMain = Thread_IsMain();
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    shared->name = name;
    shared->ran = true;
    return 17;
}

class PriorityTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(PriorityTest, StartsAndRunsWhateverThePriorityCode) {
    Thread_MarkMain();
    Shared shared;
    WorkerThread thread;
    ASSERT_TRUE(thread.Start(RunOnce, &shared, "Prio test", GetParam()));
    thread.Join();
    EXPECT_TRUE(shared.ran);
    EXPECT_FALSE(shared.onMain);  // the entry clears the thread-local slot
    EXPECT_TRUE(Thread_IsMain());
    EXPECT_EQ(thread.ExitCode(), 17);
    // A refused priority leaves this at 0: only a failed pthread_create stores a code.
    EXPECT_EQ(thread.LastError(), 0);
}

// 0 below normal, 1 normal, 2 time-critical (refused without the privilege: ignored), others the default.
INSTANTIATE_TEST_SUITE_P(Codes, PriorityTest, ::testing::Values(0, 1, 2, 5, -1));

// Holds the thread between ran and release, so the test decides when the routine returns.
int32_t WaitForRelease(WorkerThread* thread) {
    auto* shared = static_cast<Shared*>(thread->Argument());
    shared->ran = true;
    while (!shared->release.load()) std::this_thread::yield();
    return 3;
}

TEST(WorkerThread, RunningIsClearedWhenTheRoutineReturnsBeforeJoin) {
    Shared shared;
    WorkerThread thread;
    EXPECT_FALSE(thread.Running());
    ASSERT_TRUE(thread.Start(WaitForRelease, &shared, "Running test", 1));
    EXPECT_TRUE(thread.Running());  // set before the thread is created
    ASSERT_TRUE(core_testing::WaitUntil([&] { return shared.ran.load(); }));
    EXPECT_TRUE(thread.Running());
    shared.release = true;
    // The owner sees the routine end through the flag alone, without joining (as the audio group loader does).
    EXPECT_TRUE(core_testing::WaitUntil([&] { return !thread.Running(); }));
    // Running drops inside the thread, just before it ends; the exit code is stored only by Join.
    thread.Join();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.ExitCode(), 3);
}

// Reads the stop flag under TermLock but sleeps outside it, so the stopping side can get the lock
// between rounds.
int32_t PollStop(WorkerThread* thread) {
    int32_t rounds = 0;
    for (;;) {
        thread->TermLock().Lock();
        const bool stop = thread->StopRequested();
        thread->TermLock().Unlock();
        if (stop) break;
        ++rounds;
        WorkerThread::Sleep(1);
    }
    return rounds;
}

TEST(WorkerThread, StopsWhenAskedUnderItsTermLock) {
    WorkerThread thread;
    ASSERT_TRUE(thread.Start(PollStop, nullptr, "GC Thread", 1));
    WorkerThread::Sleep(5);
    {
        // The lock must be gone before Join: PollStop needs it to see the request, and Join waits
        // without time-out.
        NamedMutexLock hold(thread.TermLock());
        thread.RequestStop();
    }
    thread.Join();
    EXPECT_TRUE(thread.StopRequested());
    EXPECT_FALSE(thread.Running());
    // Zero rounds are possible when the stop comes before the first check.
    EXPECT_GE(thread.ExitCode(), 0);
}

int32_t ReadNameAfterRelease(WorkerThread* thread) {
    auto* shared = static_cast<Shared*>(thread->Argument());
    while (!shared->release.load()) std::this_thread::yield();  // Start has returned: the name is set
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    shared->name = name;
    return 0;
}

// The 23-character name is cut to 15; Linux refuses a longer thread name outright, so without the
// cut none would be set.
TEST(WorkerThread, LongNamesAreCutTo15Characters) {
    Shared shared;
    WorkerThread thread;
    ASSERT_TRUE(thread.Start(ReadNameAfterRelease, &shared, "Audio group load thread", 1));
    shared.release = true;
    thread.Join();
    EXPECT_EQ(shared.name, "Audio group loa");
}

TEST(WorkerThread, AJoinedWrapperStartsAgain) {
    Shared first;
    Shared second;
    WorkerThread thread;
    ASSERT_TRUE(thread.Start(RunOnce, &first, "Again", 1));
    thread.Join();
    ASSERT_TRUE(thread.Start(RunOnce, &second, "Again", 1));
    thread.Join();
    EXPECT_TRUE(first.ran);
    EXPECT_TRUE(second.ran);
    thread.Join();  // a second join does nothing
}

// PollStop ends only on a stop request, so the destructor has to make one before it joins, or the
// delete would hang.
TEST(WorkerThread, DeletingAStartedWrapperStopsAndJoinsIt) {
    auto* thread = new WorkerThread();
    ASSERT_TRUE(thread->Start(PollStop, nullptr, "Left running", 1));
    delete thread;  // must not leave the routine running on freed memory
}

TEST(WorkerThread, SleepSuspendsAtLeastThatLong) {
    Timing_Init();
    const int64_t before = Timing_GetTime();
    WorkerThread::Sleep(15);
    EXPECT_GE(Timing_GetTime() - before, 15000);
    WorkerThread::Sleep(0);
    WorkerThread::Sleep(-3);
}

TEST(NamedMutex, IsRecursiveAndExcludesOtherThreads) {
    NamedMutex mutex("DsMutex");
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Lock());  // the owner enters again
    std::atomic<bool> entered{false};
    std::thread other([&] {
        mutex.Lock();
        entered = true;
        mutex.Unlock();
    });
    // Gives the other thread time to reach Lock; a slow start cannot make the check below fail.
    WorkerThread::Sleep(20);
    EXPECT_FALSE(entered);
    EXPECT_EQ(mutex.Unlock(), 0);
    WorkerThread::Sleep(5);
    EXPECT_FALSE(entered);  // still held once
    EXPECT_EQ(mutex.Unlock(), 0);
    other.join();
    EXPECT_TRUE(entered);
}

// The counter is not atomic, so without the lock increments could be lost and the total fall below
// 4 * 20000 = 80000.
TEST(NamedMutex, GuardsACounterAcrossThreads) {
    NamedMutex mutex("Counter");
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                NamedMutexLock hold(mutex);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter, 80000);
}

}  // namespace worker_thread_test
