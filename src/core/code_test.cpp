/*
 * Runs hand-written pieces of compiled game code through code records and checks how they are
 * bound, executed and traced. The fixture installs a link made of a function table, two variable
 * records and the shared built-in slots, plus a fresh global object with two slots. Tests that
 * call a built-in first resolve the link, because that gives a slot its index and forms. A call
 * then ends in a plain form, a value form or the table's routine, and call counters or differing
 * results show which one ran. The function table outlives a single test, so tests that change an
 * entry set it up again first.
 */
#include "core/code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/builtin_function.h"
#include "core/builtin_variables.h"
#include "core/code_link.h"
#include "core/game_code.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/testing/captured_stdout.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/value_array.h"
#include "core/variable_names.h"

// Two small pieces of game code as the compiler writes them: a step event that calls a built-in and a script.
namespace code_test {

using namespace test_values;

// These slot numbers have to agree with the ids in m_total and m_label and with the order of
// m_variables: total is 0 and label is 1.
constexpr int32_t kTotal = 0;  // global variable slots
constexpr int32_t kLabel = 1;

// The names are what ties these objects to the routines added in SetUp. Resolving the link looks
// each slot up by its name, so a changed spelling on one side makes Code_ResolveLink fail.
kzl::Builtin test_twice{"test_twice"};
kzl::Builtin test_number{"test_number"};
// A built-in with plain forms: reals go to the form, anything else to the routine.
kzl::Builtin test_halve{"test_halve"};
kzl::Builtin test_larger{"test_larger"};
kzl::Builtin test_between{"test_between"};

// Tells a test whether a call reached the routine or was answered by the plain form. It keeps its
// value between tests, so a test that counts sets it to 0 first.
int g_halveRoutineCalls = 0;
void HalveRoutine(TaggedValue& r, CInstance*, CInstance*, int, TaggedValue* args) {
    ++g_halveRoutineCalls;
    // QBGR turns the argument into a number, which is why the text "8" gives 4 and true gives 0.5
    // here.
    Value_InitReal(&r, QBGR(args, 0) / 2);
}
int g_betweenRoutineCalls = 0;
void BetweenRoutine(TaggedValue& r, CInstance*, CInstance*, int, TaggedValue* args) {
    ++g_betweenRoutineCalls;
    // std::clamp needs the low bound to be no greater than the high one. The arguments 5, "6" and
    // 10 give 6.
    Value_InitReal(&r, std::clamp(QBGR(args, 0), QBGR(args, 1), QBGR(args, 2)));
}

// Has the CompiledScript form, so the caller supplies the storage for the result and gets the same
// reference back.
TaggedValue& kzl_Script_scr_add(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                TaggedValue** args) {
    // The scope puts a frame with this name on the script trace for as long as the function runs,
    // and s.Line records the line that an error report prints for it.
    kzl::Scope s(self, other, "kzl_Script_scr_add");
    s.Line(1); kzl::Value sum = kzl::Argument(argc, args, 0) + kzl::Argument(argc, args, 1);
    s.Line(2); return kzl::Return(result, sum);
}

// Each run adds test_twice(3), which is 6, to the total. Starting from 0, the first run leaves 6
// and the second 12, and 12 is the first total that sets the label.
void kzl_Object_ObjCounter_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCounter_Step_0");
    s.Line(1); s.Global(kTotal) = kzl::CallScript(s, kzl_Script_scr_add, s.Global(kTotal), test_twice(s, 3));
    s.Line(2); if (s.Global(kTotal) >= 12) s.Global(kLabel) = "done";
}

// Three calls deep, the innermost passes a bad argument to a built-in.
TaggedValue& kzl_Script_scr_inner(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_scr_inner");
    // An empty kzl::Value is undefined. QBGR inside test_number rejects it, and that raises the
    // error the trace test looks for.
    s.Line(7); test_number(s, kzl::Value());
    return result;
}
TaggedValue& kzl_Script_scr_middle(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_scr_middle");
    // The line numbers 7, 4 and 2 in this chain differ on purpose of telling the frames apart: the
    // report has to show each one beside its own function.
    s.Line(4); kzl::CallScript(s, kzl_Script_scr_inner);
    return result;
}
void kzl_Object_ObjCounter_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCounter_Create_0");
    s.Line(2); kzl::CallScript(s, kzl_Script_scr_middle);
}

// The position in this table is the code record's index, so reordering entries changes what
// CCode(0, 0), CCode(1, 1) and CCode(2, 0) bind to. The event or the script pointer is set, not
// both. The inner and middle scripts need no entry because they are called directly by function
// pointer.
const CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjCounter_Step_0", kzl_Object_ObjCounter_Step_0, nullptr},
    {"kzl_Script_scr_add", nullptr, kzl_Script_scr_add},
    {"kzl_Object_ObjCounter_Create_0", kzl_Object_ObjCounter_Create_0, nullptr},
};

// Gives each test a link and a global object of its own, and puts the runner's globals back
// afterwards.
class CodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        // The function table is shared by the whole process while SetUp runs once per test, so the
        // flag keeps the same names from being added again.
        if (!registered) {
            Function_Add("test_twice", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue* args) {
                Value_InitReal(&r, QBGR(args, 0) * 2);
            }, 1);
            Function_Add("test_number", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue* args) {
                Value_InitReal(&r, QBGR(args, 0));
            }, 1);
            Function_Add("test_halve", HalveRoutine, 1);
            Function_Add("test_larger", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue* args) {
                Value_InitReal(&r, std::max(QBGR(args, 0), QBGR(args, 1)));
            }, 2);
            Function_Add("test_between", BetweenRoutine, 3);
            registered = true;
        }
        BuiltinVariables_Init();
        // No data image, two global and two instance variables, and three functions, the length of
        // kFunctions. Code_SetCompiledLink stores just the pointer, so the link is a member that
        // lives as long as the test.
        m_link = CompiledCodeLink{nullptr, 0, 2, 2, 3, m_variables, kzl::BuiltinSlots(), kFunctions, &ScriptTraceHead};
        Code_SetCompiledLink(&m_link);
        m_savedGlobal = GlobalObject;
        // Both slots start undefined. Tests rely on this to show that a step event did not run.
        GlobalObject = ZARaziduRira_Alloc(2, VALUE_UNDEFINED, true);
    }
    void TearDown() override {
        // The test's object has to be released before the saved pointer is put back, since
        // GlobalObject is what refers to it here.
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = m_savedGlobal;
        // Also forgets the link, which points into this fixture and would dangle once the fixture
        // is destroyed.
        Code_Free();
        // Undoes the switch made by OldExecRunsNothingAndSucceeds, so later tests execute code
        // again.
        runner::ExecuteCode = true;
    }

    VariableRecord m_total{"total", 0};
    VariableRecord m_label{"label", 1};
    // The closing null is required: the loops over the records stop at it and not at a count.
    VariableRecord* m_variables[3] = {&m_total, &m_label, nullptr};
    CompiledCodeLink m_link{};
    ZARaziduRira* m_savedGlobal = nullptr;
};

// The first constructor argument is the index into the function table. A second argument of 1
// gives the flagged kind, 0 the ordinary one.
TEST_F(CodeTest, RecordIBindsEntryI) {
    int32_t listed = Code_ListCount();
    {
        CCode step(0, 0);
        CCode script(1, 1);
        CCode outsideFile(-1, 0);
        // Valid entries are 0 to 2, so 3 is the first index for which Code_CompiledFunction
        // answers null.
        CCode pastTable(3, 0);
        EXPECT_EQ(step.compiledEntry, &kFunctions[0]);
        EXPECT_STREQ(step.name, "kzl_Object_ObjCounter_Step_0");
        EXPECT_STREQ(step.text, "");
        EXPECT_EQ(step.kind, kCodeKindCode);
        EXPECT_EQ(script.compiledEntry, &kFunctions[1]);
        EXPECT_EQ(script.kind, kCodeKindCodeFlagged);
        // A damaged index binds nothing and runs nothing.
        EXPECT_EQ(pastTable.compiledEntry, nullptr);
        TaggedValue result = Undefined();
        EXPECT_TRUE(Code_Execute(nullptr, nullptr, &pastTable, &result, 0));

        EXPECT_TRUE(outsideFile.unlisted);
        // Four records exist but three are counted, because the one with index -1 stays off the
        // list. The newest listed record is the head.
        EXPECT_EQ(Code_ListCount(), listed + 3);
        EXPECT_EQ(Code_ListHead(), &pastTable);
    }
    // Leaving the block destroys the records, and their destructors take them off the list again.
    EXPECT_EQ(Code_ListCount(), listed);
}

TEST_F(CodeTest, CompiledGameCodeRunsThroughItsRecord) {
    std::string error;
    ASSERT_TRUE(Code_ResolveLink(&error)) << error;
    EXPECT_GE(test_twice.Slot().index, 0);

    // The global starts undefined, so it needs a number before the step event can add to it.
    Value_InitReal(ZARaziduRira_GetSlot(GlobalObject, kTotal), 0);
    CCode step(0, 0);
    TaggedValue result = Undefined();
    // Two frames take the total from 0 to 6 and then to 12, where the label is set.
    for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(Code_Execute(nullptr, nullptr, &step, &result, 0));
    EXPECT_EQ(Text(ZARaziduRira_GetSlot(GlobalObject, kTotal)), "12");
    EXPECT_EQ(Text(ZARaziduRira_GetSlot(GlobalObject, kLabel)), "done");
    // The scopes of the event and of the script it called have both removed their frames.
    EXPECT_EQ(ScriptTraceHead, nullptr);
    // An event has no result parameter, so the caller's value stays as it was.
    EXPECT_EQ(result.kind, VALUE_UNDEFINED);
}

TEST_F(CodeTest, OldExecRunsNothingAndSucceeds) {
    std::string error;
    ASSERT_TRUE(Code_ResolveLink(&error));
    runner::ExecuteCode = false;
    CCode step(0, 0);
    TaggedValue result = Undefined();
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &step, &result, 0));
    // Had the step event run, it would have written to this slot. It is still undefined, as SetUp
    // left it, although Code_Execute answered true.
    EXPECT_EQ(ZARaziduRira_GetSlot(GlobalObject, kTotal)->kind, VALUE_UNDEFINED);
}

TEST_F(CodeTest, ARecordWithoutCompiledCodeIsNotInterpretedAndSaysSo) {
    CCode pastTable(3, 0);
    // The notice prints the record's name and index, so the name is set here to have a known text
    // to compare.
    pastTable.name = "kzl_Script_uncompiled";
    TaggedValue result = Real(5);
    const std::string first = CapturedStdout([&] { Code_Execute(nullptr, nullptr, &pastTable, &result, 0); });
    EXPECT_EQ(first, "Code \"kzl_Script_uncompiled\" (code record 3) was not run: it has no compiled function and "
                     "this runner has no bytecode interpreter\n");
    // With nothing run, the result keeps the 5 it came in with.
    EXPECT_EQ(result.real, 5.0);
    EXPECT_EQ(ZARaziduRira_GetSlot(GlobalObject, kTotal)->kind, VALUE_UNDEFINED);
    // Said once per record, not every time it is asked for.
    EXPECT_EQ(CapturedStdout([&] { Code_Execute(nullptr, nullptr, &pastTable, &result, 0); }), "");
}

TEST_F(CodeTest, ConstantRecordCopiesItsValue) {
    CCode constant(-1, 0);
    constant.kind = kCodeKindConstant;
    constant.constantValue = String("hello");
    TaggedValue result = String("previous");
    Code_Execute(nullptr, nullptr, &constant, &result, 0);
    EXPECT_EQ(result.str, constant.constantValue.str);
    // The string is shared and not duplicated: one reference belongs to the constant and one to
    // the result. Both are released below before the constant takes an array.
    EXPECT_EQ(result.str->refCount, 2);
    Value_Release(&result);

    Value_Release(&constant.constantValue);
    constant.constantValue = Row({1, 2});
    Code_Execute(nullptr, nullptr, &constant, &result, 0);
    EXPECT_EQ(result.arr, constant.constantValue.arr);
    // An array is shared in the same way, with one reference on each side.
    EXPECT_EQ(result.arr->refCount, 2);
    Value_Release(&result);

    // Kinds of 0 or less run nothing.
    constant.kind = 0;
    Value_InitReal(&result, 3);
    Code_Execute(nullptr, nullptr, &constant, &result, 0);
    EXPECT_EQ(result.real, 3.0);
}

TEST_F(CodeTest, ErrorThreeCallsDeepListsTheFramesInnermostFirst) {
    std::string error;
    ASSERT_TRUE(Code_ResolveLink(&error));
    CCode create(2, 0);
    // Collects what is raised while it is in scope, so the message and the report can be examined
    // afterwards.
    RaisedErrors raised;
    TaggedValue result = Undefined();
    Code_Execute(nullptr, nullptr, &create, &result, 0);
    EXPECT_EQ(raised.Last(), "test_number argument 1 incorrect type (undefined) expecting a Number (QBGR)");
    // Searches for the three lines as one piece, which fixes their order but leaves the rest of
    // the report open.
    EXPECT_NE(raised.LastReport().find("called from - kzl_Script_scr_inner (line 7)\n"
                                       "called from - kzl_Script_scr_middle (line 4)\n"
                                       "called from - kzl_Object_ObjCounter_Create_0 (line 2)\n"),
              std::string::npos)
        << raised.LastReport();
    EXPECT_EQ(ScriptTraceHead, nullptr);
}

// Uses a link of its own with one built-in variable, one name that is no variable, and two slots
// that match no function.
TEST_F(CodeTest, LinkVariablesAndSlotsResolveByName) {
    BuiltinVariable_Add("test_builtin_variable", [](CInstance*, int32_t, TaggedValue*) { return true; }, nullptr);
    VariableRecord builtinName{"test_builtin_variable", -1};
    VariableRecord notAVariable{"__result", -1};
    VariableRecord* variables[] = {&m_total, &m_label, &builtinName, &notAVariable, nullptr};
    BuiltinSlot known{"test_twice", -1};
    BuiltinSlot missingA{"no_such_builtin", -1};
    BuiltinSlot missingB{"draw_nothing", -1};
    BuiltinSlot* slots[] = {&known, &missingA, &missingB, nullptr};
    CompiledCodeLink link{nullptr, 0, 2, 2, 3, variables, slots, kFunctions, &ScriptTraceHead};
    Code_SetCompiledLink(&link);

    // With false, the global count is taken from the link too. Both counts are 2, so the first two
    // records are registered as instance names and again as global names, which is why label is
    // found as member 1 and total as global 0.
    Code_RegisterLinkVariables(false);
    EXPECT_EQ(Variable_GlobalCount, 2);
    EXPECT_EQ(Variable_InstanceCount, 2);
    EXPECT_EQ(Variable_MemberNameFind("label"), 1);
    EXPECT_EQ(Variable_GlobalNameFind("total"), 0);
    EXPECT_EQ(builtinName.id, 0);
    // Registration looks records with id -1 up among the built-in variables, and a name missing
    // there stays at -1.
    EXPECT_EQ(notAVariable.id, -1);

    // Every unresolved slot is named in one error; a slot found by name gets its index.
    std::string error;
    EXPECT_FALSE(Code_ResolveLink(&error));
    // Resolving goes on after the first miss, and the names appear in slot order.
    EXPECT_EQ(error, "The game code calls functions that do not exist: no_such_builtin, draw_nothing");
    int32_t twice = -1;
    Function_Find("test_twice", twice);
    EXPECT_EQ(known.index, twice);
    EXPECT_EQ(builtinName.id, 0);
    // Resolving the records gives a name that is neither registered nor built in a number from
    // 100000 up.
    EXPECT_GE(notAVariable.id, 100000);
}

TEST_F(CodeTest, PlainFormsTakeOnlyReals) {
    // Comes before the forms are set, because replacing a routine drops its forms. It also
    // restores the halving routine in case the end of this test has already run in the process.
    Function_Replace("test_halve", HalveRoutine);
    Function_SetRealForms("test_halve", [](double x) { return x / 2; }, nullptr);
    Function_SetRealForms("test_larger", nullptr, [](double a, double b) { return std::max(a, b); });
    Function_SetRealForms("test_between", nullptr, nullptr, [](double x, double low, double high) {
        return std::clamp(x, low, high);
    });
    std::string error;
    ASSERT_TRUE(Code_ResolveLink(&error)) << error;
    kzl::Scope s(nullptr, nullptr, "kzl_Script_test");
    g_halveRoutineCalls = 0;
    g_betweenRoutineCalls = 0;

    // The integer 5 is passed as a real, so the form answers 2.5 and the counter checked below
    // stays at 0.
    EXPECT_EQ(test_halve(s, 5).Raw()->real, 2.5);
    EXPECT_EQ(test_halve(s, kzl::Value(3.0)).Raw()->real, 1.5);
    EXPECT_EQ(test_larger(s, kzl::Value(2.0), 7.5).Raw()->real, 7.5);
    EXPECT_EQ(test_between(s, kzl::Value(12.0), 0, 10).Raw()->real, 10.0);
    EXPECT_EQ(g_halveRoutineCalls, 0);
    EXPECT_EQ(g_betweenRoutineCalls, 0);

    // A boolean and a text are no reals: the routine converts them.
    EXPECT_EQ(test_halve(s, true).Raw()->real, 0.5);
    EXPECT_EQ(test_halve(s, kzl::Value("8")).Raw()->real, 4.0);
    EXPECT_EQ(g_halveRoutineCalls, 2);
    // One argument that is not a real is enough to send the whole call to the routine, here the
    // low bound: 5 clamped to 6..10 is 6.
    EXPECT_EQ(test_between(s, 5, kzl::Value("6"), 10).Raw()->real, 6.0);
    EXPECT_EQ(g_betweenRoutineCalls, 1);

    // A replaced routine loses the plain form.
    Function_Replace("test_halve", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) {
        // Answers -1 whatever it is given, a value the halving form would not produce from 5.
        ++g_halveRoutineCalls;
        Value_InitReal(&r, -1);
    });
    ASSERT_TRUE(Code_ResolveLink(&error)) << error;
    EXPECT_EQ(test_halve(s, 5).Raw()->real, -1.0);
    EXPECT_EQ(g_halveRoutineCalls, 3);
}

TEST_F(CodeTest, AValueFormTakesTheCallUnlessItHandsItOver) {
    // The form adds where the routine takes the larger, so each result shows which of the two ran.
    static int routineCalls = 0;
    // The counter is static, so this lambda captures nothing and still converts to a plain routine
    // pointer.
    const BuiltinRoutine larger = [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue* args) {
        ++routineCalls;
        Value_InitReal(&r, std::max(QBGR(args, 0), QBGR(args, 1)));
    };
    // Clears a real form that PlainFormsTakeOnlyReals may have left on this entry, which could
    // otherwise answer calls with two reals.
    Function_Replace("test_larger", larger);
    Function_SetValueForm("test_larger", [](TaggedValue& r, const TaggedValue& a, const TaggedValue& b) {
        // Returning false hands the call over. The second argument is a real in each call below,
        // so its kind is not checked.
        if (a.kind != VALUE_REAL) return false;
        Value_InitReal(&r, a.real + b.real);
        return true;
    });
    std::string error;
    ASSERT_TRUE(Code_ResolveLink(&error)) << error;
    kzl::Scope s(nullptr, nullptr, "kzl_Script_test");
    routineCalls = 0;

    // The form gives 2 + 7.5 = 9.5, where the routine would give 7.5.
    EXPECT_EQ(test_larger(s, kzl::Value(2.0), 7.5).Raw()->real, 9.5);
    EXPECT_EQ(test_larger(s, 1, kzl::Value(4.0)).Raw()->real, 5.0);
    EXPECT_EQ(routineCalls, 0);

    // Handed over: the routine runs on the same arguments.
    EXPECT_EQ(test_larger(s, kzl::Value("8"), 7.5).Raw()->real, 8.0);
    // true is a boolean and not a real, so the form declines. The routine reads it as 1 and 7.5 is
    // the larger.
    EXPECT_EQ(test_larger(s, true, 7.5).Raw()->real, 7.5);
    EXPECT_EQ(routineCalls, 2);

    // The profiler times built-ins by the dispatcher, so while it measures the form stands aside.
    Profiler_SetOn(true);
    // 7.5 and not 9.5 shows that the routine ran. Switching the profiler refreshes the slots, so
    // the link need not be resolved again.
    EXPECT_EQ(test_larger(s, 2.0, 7.5).Raw()->real, 7.5);
    Profiler_SetOn(false);
    EXPECT_EQ(routineCalls, 3);

    // A replaced routine loses its form.
    Function_Replace("test_larger", larger);
    ASSERT_TRUE(Code_ResolveLink(&error)) << error;
    EXPECT_EQ(test_larger(s, 2.0, 7.5).Raw()->real, 7.5);
    EXPECT_EQ(routineCalls, 4);
}

TEST_F(CodeTest, CodeTableMakesRecordsOnlyForRealIndexes) {
    Code_SetRecordCount(3, false);
    int32_t first = Code_Add(0, 0);
    int32_t none = Code_Add(-1, 0);
    ASSERT_NE(Code_Get(first), nullptr);
    EXPECT_EQ(Code_Get(first)->compiledEntry, &kFunctions[0]);
    EXPECT_EQ(Code_Get(none), nullptr);
    // Adding index -1 still uses up a number although no record is made, so the numbers of later
    // entries keep their place.
    EXPECT_EQ(none, first + 1);
    EXPECT_EQ(Code_Get(-1), nullptr);
}

}  // namespace code_test
