// The profiler's link for lower floors: markers open and close only while profiling is on with hooks registered;
// the dispatcher opens one per built-in it calls, closed (and the built-in no longer current) even when it throws.
#include "core/profiler_link.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/testing/builtin_calls.h"

namespace profiler_link_test {

// Log of hook calls in the order they happen, shared by both hooks and emptied before each test.
std::vector<std::string> g_markers;

// Category 1 with name 7 is logged as "push 1:7".
void Push(uint32_t category, uint32_t name) {
    g_markers.push_back("push " + std::to_string(category) + ":" + std::to_string(name));
}
void Pop() { g_markers.push_back("pop"); }

// Leaves by an exception, to drive the dispatcher's way out of a failing built-in.
void Throws(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { throw std::runtime_error("out"); }
void Quiet(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {}

class ProfilerLinkTest : public testing::Test {
protected:
    void SetUp() override {
        g_markers.clear();
        // SetUp runs before each test, but the two built-ins need adding once; a single key covers
        // both.
        core_testing::RegisterOnce("profiler_link_test_quiet", [] {
            Function_Add("profiler_link_test_quiet", Quiet, 0);
            Function_Add("profiler_link_test_throws", Throws, 0);
        });
    }
    void TearDown() override {
        // The flag and the hooks are globals that outlive the test, so without this reset the next
        // test would start with them set.
        Profiler_SetOn(false);
        Profiler_SetHooks(nullptr, nullptr);
    }
    static int32_t IndexOf(const char* name) {
        // Stays -1 when the lookup leaves it unwritten.
        int32_t id = -1;
        Function_Find(name, id);
        return id;
    }
};

TEST_F(ProfilerLinkTest, MarkersOpenAndCloseOnlyWhileProfilingWithHooks) {
    Profiler_PopIfOn();  // no hooks yet: nothing to call
    { const ProfilerMarker marker(kProfileSection, 3); }
    Profiler_SetHooks(Push, Pop);
    { const ProfilerMarker marker(kProfileCode, 7); }
    // The hooks are in place by now, but the flag is still off, so the marker for 7 logged
    // nothing.
    EXPECT_TRUE(g_markers.empty());
    Profiler_SetOn(true);
    { const ProfilerMarker marker(kProfileCode, 7); }
    // A pop does not check for an open marker: this one adds a second "pop" after the one from the
    // marker's destructor.
    Profiler_PopIfOn();
    EXPECT_EQ(g_markers, (std::vector<std::string>{"push 1:7", "pop", "pop"}));
}

TEST_F(ProfilerLinkTest, TheDispatcherMarksEachBuiltInByItsIndexAndClosesItWhenItThrows) {
    Profiler_SetHooks(Push, Pop);
    core_testing::CallByName<core_testing::Result>("profiler_link_test_quiet", {});
    EXPECT_TRUE(g_markers.empty()) << "profiling is off";
    Profiler_SetOn(true);
    core_testing::CallByName<core_testing::Result>("profiler_link_test_quiet", {});
    // The exception has to reach the caller, and the log compared below still needs a "pop" after
    // the push of the throwing built-in.
    EXPECT_THROW(core_testing::CallByName<core_testing::Result>("profiler_link_test_throws", {}),
                 std::runtime_error);
    // The index depends on what was registered before, so it is looked up rather than written as a
    // number.
    const std::string quiet = std::to_string(IndexOf("profiler_link_test_quiet"));
    const std::string throws = std::to_string(IndexOf("profiler_link_test_throws"));
    EXPECT_EQ(g_markers, (std::vector<std::string>{"push 0:" + quiet, "pop", "push 0:" + throws, "pop"}));
    EXPECT_EQ(Function_Current(), nullptr) << "a built-in that throws is no longer the current one";
}

}  // namespace profiler_link_test
