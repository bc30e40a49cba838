// Programs started without waiting are reaped once they end, without waiting for those still running, and children
// started otherwise are left alone. Work done apart: one child answers request after request; a request that crashes
// it or runs past its bound of CPU time ends only that child and the next request goes to a fresh one; once the
// worker's CPU time is spent no request is sent; what the child prints goes nowhere.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/testing/scoped_env.h"
#include "core/testing/wait_until.h"
#include "platform/testing/child_processes.h"
#include "platform/testing/temp_folder.h"

extern char** environ;

namespace process_test {

using platform_testing::IsGone;
using platform_testing::IsZombie;
using platform_testing::StartedChild;

// A link's opener (a stand-in for the desktop's, which ends at once), a program, and one still running are started
// without waiting; a child the test starts itself ends beside them. Reaping takes the two that ended, at once, and
// leaves the running one and the test's own; the running one is reaped once it too has ended.
TEST(ProgramsStartedWithoutWaiting, AreReapedOnceEndedWithoutWaitingForTheOthers) {
    const platform_testing::TempFolder folder;
    const std::string opener = folder.Path() + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    const ScopedEnv path("PATH", (folder.Path() + ":" + std::getenv("PATH")).c_str());

    const pid_t link = StartedChild([] { ASSERT_TRUE(Shell_Open("https://example.invalid/", nullptr, nullptr)); });
    const pid_t program = StartedChild([] { ASSERT_TRUE(Program_Execute("true", "", nullptr, false)); });
    const pid_t running = StartedChild([] { ASSERT_TRUE(Program_Execute("sleep", "600", nullptr, false)); });
    pid_t own = 0;
    char* ownArgs[] = {const_cast<char*>("true"), nullptr};
    ASSERT_EQ(::posix_spawnp(&own, "true", nullptr, nullptr, ownArgs, environ), 0);
    for (const pid_t pid : {link, program, running}) ASSERT_NE(pid, 0);
    ASSERT_TRUE(core_testing::WaitUntil([&] { return IsZombie(link) && IsZombie(program) && IsZombie(own); }));

    core_testing::RunUnderHangGuard("reaping beside a running program", Process_ReapEnded);
    EXPECT_TRUE(IsGone(link)) << "the link's opener";
    EXPECT_TRUE(IsGone(program));
    EXPECT_FALSE(IsGone(running) || IsZombie(running)) << "still running";
    EXPECT_TRUE(IsZombie(own)) << "the test's own child is left to the test";

    ASSERT_EQ(::kill(running, SIGKILL), 0);
    ASSERT_TRUE(core_testing::WaitUntil([&] { return IsZombie(running); }));
    Process_ReapEnded();
    EXPECT_TRUE(IsGone(running));
    EXPECT_EQ(::waitpid(own, nullptr, 0), own);
}

// Echoes a request, or does what it names.
std::string Work(const std::string& request) {
    if (request == "crash") std::abort();
    if (request == "spin") {
        volatile uint64_t turns = 0;
        for (;;) turns = turns + 1;
    }
    if (request == "print") {
        std::fputs("printed by the child\n", stderr);
        std::fputs("printed by the child\n", stdout);
        std::fflush(stdout);
    }
    if (request == "allocate") {
        const std::string block(size_t{1} << 30, 'x');  // past the child's bound of memory
        return block.substr(0, 1);
    }
    return "answer to " + request;
}

using Outcome = WorkerProcess::Outcome;

struct Step {
    const char* request;
    Outcome outcome;
    int32_t children;  // started so far
};

void RunSteps(WorkerProcess& worker, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::string answer = "stale";
        EXPECT_EQ(worker.Run(step.request, answer), step.outcome) << step.request;
        EXPECT_EQ(worker.ChildrenStarted(), step.children) << step.request;
        EXPECT_EQ(answer, step.outcome == Outcome::Answered ? std::string("answer to ") + step.request : "")
            << step.request;
    }
}

// The bound of a request leaves room for a sanitizer's report of the allocation's end.
TEST(WorkerProcess, OneChildAnswersEachRequestAndAFaultEndsOnlyThatRequest) {
    WorkerProcess worker(Work, {2000, 10000, 60000, 256ull << 20});
    RunSteps(worker, {{"one", Outcome::Answered, 1},
                      {"two", Outcome::Answered, 1},
                      {"crash", Outcome::Faulted, 1},
                      {"three", Outcome::Answered, 2},
                      {"allocate", Outcome::Faulted, 2},
                      {"four", Outcome::Answered, 3}});
}

// Each spin takes the request's bound (100 ms) until the worker's 350 ms are spent: the fourth is ended at what is
// left, and from then on nothing is sent, nor a child started.
TEST(WorkerProcess, ARequestPastItsBoundEndsItsChildAndTheWorkersCpuTimeBoundsThemAll) {
    WorkerProcess worker(Work, {100, 350, 60000, 256ull << 20});
    RunSteps(worker, {{"spin", Outcome::PastBound, 1},
                      {"one", Outcome::Answered, 2},
                      {"spin", Outcome::PastBound, 2},
                      {"spin", Outcome::PastBound, 3},
                      {"spin", Outcome::PastBound, 4},
                      {"two", Outcome::Spent, 4}});
}

TEST(WorkerProcess, WhatTheChildPrintsGoesNowhere) {
    WorkerProcess worker(Work, {2000, 10000, 60000, 256ull << 20});
    std::string answer;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(worker.Run("print", answer), WorkerProcess::Outcome::Answered);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(answer, "answer to print");
}

}  // namespace process_test
