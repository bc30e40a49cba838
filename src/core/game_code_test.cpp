// The language's whole division and built-in calls, as compiled code writes them.
#include "core/game_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/profiler_link.h"
#include "core/script_trace.h"
#include "core/testing/raised_errors.h"

namespace game_code_test {

using kzl::Value;

TEST(GameCodeDiv, TruncatesBothOperandsAndTheQuotientTowardZero) {
    constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
    const struct {
        Value a, b;
        int64_t quotient;
    } cases[] = {
        {7, 2, 3},     {-7, 2, -3},   {7.9, 2.9, 3},           {-0.5, 1, 0},
        {1024, 32, 32}, {-33, 32, -1}, {Value::Int64(kSmallest), -1, kSmallest},
    };
    RaisedErrors errors;
    for (const auto& c : cases) {
        const Value q = kzl::Div(c.a, c.b);
        EXPECT_EQ(q.Raw()->kind, VALUE_INT64);
        EXPECT_EQ(q.Int64(), c.quotient) << c.a.Real() << " div " << c.b.Real();
    }
    EXPECT_TRUE(errors.All().empty());
    // A divisor that truncates to 0 raises the error and gives 0.
    EXPECT_EQ(kzl::Div(5, 0.5).Int64(), 0);
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_EQ(errors.All().front(), "Divide by zero");
}

// What the recording built-in saw on its last call: each argument's kind and the running built-in's name.
struct Seen {
    std::vector<int32_t> kinds;
    std::string running;
};
Seen g_seen;

void Record(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    g_seen.kinds.clear();
    for (int i = 0; i < argc; ++i) g_seen.kinds.push_back(args[i].kind);
    g_seen.running = Function_Current() != nullptr ? Function_Current()->name : "";
    // The first argument read as a number: an argument error names the running built-in.
    Value_InitReal(&result, argc > 0 ? QBGR(args, 0) : -1.0);
}

void Twice(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 2 * QBGR(args, 0));
}

void Thrice(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 3 * QBGR(args, 0));
}

const kzl::Builtin test_record_("test_game_code_record");
const kzl::Builtin test_scaled_("test_game_code_scaled");

// Registers the two built-ins (once for the program) and resolves the program's slots against the table.
void LinkTestBuiltins() {
    int32_t id = -1;
    if (!Function_Find("test_game_code_record", id)) {
        Function_Add("test_game_code_record", Record, -1);
        Function_Add("test_game_code_scaled", Twice, 1);
    }
    static VariableRecord* noVariables[] = {nullptr};
    static CompiledCodeLink link{nullptr, 0, 0, 0, 0, noVariables, kzl::BuiltinSlots(), nullptr, &ScriptTraceHead};
    Code_SetCompiledLink(&link);
    std::string error;
    Code_ResolveLink(&error);  // slots of other tests' built-ins may stay unresolved
}

TEST(GameCodeBuiltinCall, ArgumentsReachTheRoutineWhichRunsAsTheCurrentBuiltin) {
    LinkTestBuiltins();
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Test");
    const Value held("text");
    RaisedErrors errors;
    const struct {
        const char* what;
        std::function<Value()> call;
        std::vector<int32_t> kinds;
        double result;
    } cases[] = {
        {"no argument", [&] { return test_record_(s); }, {}, -1},
        {"reals", [&] { return test_record_(s, 1.5, 2, 3); }, {VALUE_REAL, VALUE_REAL, VALUE_REAL}, 1.5},
        {"held value and boolean", [&] { return test_record_(s, Value(4.0), true); }, {VALUE_REAL, VALUE_BOOL}, 4},
        {"string literal", [&] { return test_record_(s, 7, "seven"); }, {VALUE_REAL, VALUE_STRING}, 7},
        {"held strings", [&] { return test_record_(s, held, held); }, {VALUE_STRING, VALUE_STRING},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_seen = Seen{};
        EXPECT_EQ(c.call().Real(), c.result);
        EXPECT_EQ(g_seen.kinds, c.kinds);
        EXPECT_EQ(g_seen.running, "test_game_code_record");
        EXPECT_EQ(Function_Current(), nullptr);
    }
    // Only the string read as a number raised an error, and it names the built-in.
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_EQ(errors.All().front(), "test_game_code_record argument 1 incorrect type (string) expecting a Number (QBGR)");
    Code_SetCompiledLink(nullptr);
}

// A routine replaced after the slots were resolved is the one game code calls, with its plain forms forgotten, also
// when it is replaced while no link is set.
TEST(GameCodeBuiltinCall, ReplacedRoutineIsCalled) {
    LinkTestBuiltins();
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Test");
    const Value x(5.0);
    EXPECT_EQ(test_scaled_(s, x).Real(), 10);
    Function_Replace("test_game_code_scaled", Thrice);
    EXPECT_EQ(test_scaled_(s, x).Real(), 15);
    Function_Replace("test_game_code_scaled", Twice);
    Function_SetRealForms("test_game_code_scaled", [](double a) { return 2 * a; }, nullptr);
    EXPECT_EQ(test_scaled_(s, x).Real(), 10);
    EXPECT_NE(test_scaled_.Slot().realOne, nullptr);
    Function_Replace("test_game_code_scaled", Thrice);
    EXPECT_EQ(test_scaled_(s, x).Real(), 15) << "the replaced routine's plain form still answered";
    Code_SetCompiledLink(nullptr);
    Function_Replace("test_game_code_scaled", Twice);
    EXPECT_EQ(test_scaled_(s, x).Real(), 10);
}

std::vector<std::string> g_markers;
std::string g_runningAfterThrow;

void Throws(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { throw std::runtime_error("out"); }

const kzl::Builtin test_throws_("test_game_code_throws");

// A built-in that runs game code (as one that runs an event does) whose built-in throws: the outer built-in is the
// running one again once the exception reaches it.
void RunsThrowingGameCode(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Inner");
    try {
        test_throws_(s);
    } catch (const std::runtime_error&) {
        g_runningAfterThrow = Function_Current() != nullptr ? Function_Current()->name : "";
    }
    Value_InitReal(&result, 1);
}

const kzl::Builtin test_runs_throwing_("test_game_code_runs_throwing");

TEST(GameCodeBuiltinCall, AThrowingRoutinePutsBackTheRunningBuiltinAndTheProfilerSeesEveryCall) {
    int32_t id = -1;
    if (!Function_Find("test_game_code_throws", id)) {
        Function_Add("test_game_code_throws", Throws, 0);
        Function_Add("test_game_code_runs_throwing", RunsThrowingGameCode, 0);
    }
    LinkTestBuiltins();
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Test");
    g_runningAfterThrow.clear();
    EXPECT_EQ(test_runs_throwing_(s).Real(), 1);
    EXPECT_EQ(g_runningAfterThrow, "test_game_code_runs_throwing");
    EXPECT_THROW(test_throws_(s), std::runtime_error);
    EXPECT_EQ(Function_Current(), nullptr);

    // While the profiler measures, the slots leave every call to the dispatcher, which marks it with the built-in's
    // index; once it stops, the slots run their routines again, unmarked.
    g_markers.clear();
    Profiler_SetHooks([](uint32_t category, uint32_t name) {
        g_markers.push_back(std::to_string(category) + ":" + std::to_string(name));
    }, [] { g_markers.push_back("pop"); });
    Profiler_SetOn(true);
    EXPECT_EQ(test_scaled_.Slot().routine, nullptr);
    const double twice = test_scaled_(s, Value(4.0)).Real();
    EXPECT_THROW(test_throws_(s), std::runtime_error);
    Profiler_SetOn(false);
    EXPECT_NE(test_scaled_.Slot().routine, nullptr);
    EXPECT_EQ(test_scaled_(s, Value(5.0)).Real(), 10);
    Profiler_SetHooks(nullptr, nullptr);
    EXPECT_EQ(twice, 8);
    const std::string scaled = std::to_string(test_scaled_.Slot().index);
    const std::string throws = std::to_string(test_throws_.Slot().index);
    EXPECT_EQ(g_markers, (std::vector<std::string>{"0:" + scaled, "pop", "0:" + throws, "pop"}));
    EXPECT_EQ(Function_Current(), nullptr);
    Code_SetCompiledLink(nullptr);
}

}  // namespace game_code_test
