#include "shell/headless_handlers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "core/script_trace.h"

namespace headless_handlers_test {

// Faults while two compiled functions are running, with the handlers of a headless run in place.
void FaultInGameCode(int fault) {
    dup2(STDERR_FILENO, STDOUT_FILENO);  // the report goes to standard output; the death test reads errors
    Headless_InstallHandlers();
    ScriptTraceFrame outer{nullptr, "kzl_Script_Outer", 3};
    ScriptTraceFrame inner{&outer, "kzl_Script_Inner", 7};
    ScriptTraceHead = &inner;
    std::raise(fault);
}

TEST(HeadlessHandlers, AFaultPrintsTheRunningGameCodeAndEndsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int fault : {SIGSEGV, SIGFPE, SIGABRT}) {
        SCOPED_TRACE(fault);
        EXPECT_EXIT(FaultInGameCode(fault), testing::ExitedWithCode(1),
                    "Exception detected during headless!\nKZL stack frame is!\nkzl_Script_Inner \\(line 7\\)\n"
                    "kzl_Script_Outer \\(line 3\\)\nException happened code=0000000[0-9a-f]");
    }
}

}  // namespace headless_handlers_test
