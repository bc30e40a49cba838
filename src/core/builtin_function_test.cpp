/*
 * Registers small probe routines as built-ins and runs them through the dispatcher to check name
 * lookup, argument passing, calls to scripts and the conversions and error texts of the accessors.
 * The function table, the loaded scripts and the compiled code link are shared by the whole
 * process. Table entries stay after a test, so tests use names of their own and compare positions
 * with Function_Count() instead of fixed numbers. Tests that set a compiled link clear it again
 * before they end. Accessors are probed through InBuiltin, which runs them inside one registered
 * built-in, because their messages name the built-in that is running.
 */
#include "core/builtin_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/code.h"
#include "core/code_link.h"
#include "core/script_object_services.h"
#include "core/script_trace.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/value_conversion.h"
#include "data_file_writer.h"
#include "datafile/game_data_image.h"
#include "world/script.h"

namespace builtin_function_test {

using namespace test_values;

// Loads an SCPT chunk naming the given scripts, script i bound to code record codeIndexes[i].
class LoadedScripts {
public:
    // Both lists must have the same length, as one index walks them together. The scripts go into
    // the process-wide script list and shadow built-ins of the same name until the destructor
    // runs.
    LoadedScripts(const std::vector<std::string>& names, const std::vector<uint32_t>& codeIndexes) {
        datafile::DataFileWriter writer;
        datafile::ChunkBuilder& chunk = writer.AddChunk("SCPT");
        auto n = static_cast<uint32_t>(names.size());
        chunk.U32(n);
        // Each offset points past the count (4 bytes) and the n offsets (4 bytes each) to an
        // 8-byte record. With three scripts the records start at 16, 24 and 32.
        for (uint32_t i = 0; i < n; ++i) chunk.Offset(chunk.At(4 + 4 * n + 8 * i));
        for (uint32_t i = 0; i < n; ++i) {
            chunk.Text(names[i]);
            chunk.U32(codeIndexes[i]);
        }
        // The image is a member so that it lives as long as the scripts loaded from it: the
        // destructor's body frees the scripts before the member goes.
        m_image = GameDataImage(writer.Build());
        GameData_WalkChunks(m_image, [](ChunkReader& reader) {
            if (reader.TagWord() == ChunkTag_Word("SCPT")) {
                EXPECT_TRUE(Script_Load(reader));
            }
        });
    }
    // A copy would free the shared script list a second time, possibly while the first object
    // still counts on it.
    LoadedScripts(const LoadedScripts&) = delete;
    LoadedScripts& operator=(const LoadedScripts&) = delete;
    ~LoadedScripts() { Script_Free(); }

private:
    GameDataImage m_image;
};

// Registers a routine and answers the id that Function_Find gives. Lookup takes the first entry of
// a name, and scripts come before the table, so a name already in use would yield the id of the
// earlier owner.
int32_t Add(const char* name, BuiltinRoutine routine, int32_t argc = -1) {
    Function_Add(name, routine, argc);
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, id));
    return id;
}

// Calls through the pointer-taking entry of the dispatcher, with null for self and other. The list
// is taken by value because the dispatcher wants a pointer to non-const elements.
TaggedValue& Call(int32_t id, TaggedValue& result, std::vector<TaggedValue*> args) {
    return Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), id, args.data());
}

// Lookup asks scripts first, then extension functions, then the table. The test makes one name
// exist twice in the table and, for a while, as a script too.
TEST(FunctionFindTest, IdSpacesAndShadowing) {
    auto nothing = [](TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {};
    int32_t first = Add("test_shadowed_name", nothing);
    Function_Add("test_shadowed_name", nothing, 0);  // a second entry of a name is never found
    int32_t id = 0;
    ASSERT_TRUE(Function_Find("test_shadowed_name", id));
    EXPECT_EQ(id, first);

    {
        // The name is second in the script list, index 1, so its id is the script base plus 1. The
        // enclosing braces end the scripts' life before the next lookup.
        LoadedScripts scripts({"scr_other", "test_shadowed_name", "scr_last"}, {0, 1, 2});
        ASSERT_TRUE(Function_Find("test_shadowed_name", id));
        EXPECT_EQ(id, 100000 + 1);
    }
    // With the scripts freed, the name resolves to its first table entry again.
    ASSERT_TRUE(Function_Find("test_shadowed_name", id));
    EXPECT_EQ(id, first);

    for (const char* unknown : {"no_such_function", "", "TEST_SHADOWED_NAME"}) {
        // Preset to a value that is no answer, so that the check below proves a failed lookup
        // writes -1.
        id = 7;
        EXPECT_FALSE(Function_Find(unknown, id)) << unknown;
        EXPECT_EQ(id, -1) << unknown;
    }
    EXPECT_FALSE(Function_Find(nullptr, id));

    // With compiled code, script_execute is an ordinary name of the table.
    EXPECT_FALSE(Function_Find("script_execute", id));
    // This flag is shared by the process and is put back below. The checks in between are EXPECT,
    // which goes on after a failure, so the reset is still reached.
    CompiledCodeMode = false;
    EXPECT_TRUE(Function_Find("script_execute", id));
    EXPECT_EQ(id, 499999);
    CompiledCodeMode = true;
}

TEST(FunctionTableTest, GetReplaceAndLongNames) {
    auto one = [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&r, 1); };
    auto two = [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&r, 2); };
    int32_t id = Add("test_replaceable", one, 3);
    Function_Replace("test_replaceable", two);
    // Replacing an unknown name must do nothing: it neither adds an entry nor changes another one.
    Function_Replace("test_not_registered", one);

    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int32_t argc = 0;
    ASSERT_TRUE(Function_Get(id, name, routine, argc));
    EXPECT_STREQ(name, "test_replaceable");
    // The lambda is cast to the routine type so that two function pointers are compared.
    EXPECT_EQ(routine, static_cast<BuiltinRoutine>(two));
    // Function_Replace swaps the routine only; the argument count given at registration stays.
    EXPECT_EQ(argc, 3);
    // The count is one past the last index, the first value that must be refused.
    EXPECT_FALSE(Function_Get(Function_Count(), name, routine, argc));
    EXPECT_FALSE(Function_Get(-1, name, routine, argc));

    // A name longer than the 63 characters of the field is cut, never written past it.
    std::string longName = "test_" + std::string(80, 'x');
    // The name has 85 characters, of which the table keeps the first 63. Lookup compares the
    // stored text, so the cut name is the one that finds the entry.
    Function_Add(longName.c_str(), one, 0);
    int32_t longId = -1;
    ASSERT_TRUE(Function_Find(longName.substr(0, 63).c_str(), longId));
    EXPECT_EQ(longId, Function_Count() - 1);
}

TEST(BuiltinCallTest, ArgumentsAreRawCopiesAndResultIsReleased) {
    // The routine must convert to a plain function pointer and so can capture nothing; static
    // variables carry what it sees back to the test.
    static TaggedValue* seenArgs = nullptr;
    static int32_t seenRefCount = 0;
    int32_t id = Add("test_probe_args", [](TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
        // The old string must already be gone from result when the routine starts.
        EXPECT_EQ(r.kind, VALUE_UNDEFINED);
        EXPECT_EQ(argc, 2);
        seenArgs = args;
        seenRefCount = args[1].str->refCount;
        Value_InitReal(&r, QBGR(args, 0) * 2);
    });
    Held number(Real(21));
    Held text(String("shared"));
    TaggedValue result = String("old result");
    SharedString* old = result.str;
    old->refCount++;  // keep the record alive to see that the dispatcher released it
    Call(id, result, {&number.v, &text.v});
    EXPECT_EQ(result.kind, VALUE_REAL);
    EXPECT_EQ(result.real, 42.0);
    // The extra reference made the count 2; the dispatcher's release brings it back to 1, which
    // the next line gives up.
    EXPECT_EQ(old->refCount, 1);
    SharedString_Release(old);
    EXPECT_EQ(seenRefCount, 1);  // no reference was taken for the copy
    // Only the address is compared. The copies lived on the dispatcher's stack and must not be
    // read after the call.
    EXPECT_NE(seenArgs, &number.v);
}

TEST(BuiltinCallTest, ManyArguments) {
    int32_t id = Add("test_sum", [](TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
        double sum = 0;
        for (int i = 0; i < argc; ++i) sum += QBGR(args, i);
        Value_InitReal(&r, sum);
    });
    std::vector<TaggedValue> values;
    for (int i = 1; i <= 12; ++i) values.push_back(Real(i));
    std::vector<TaggedValue*> pointers;
    // The addresses are taken only once the vector is complete, since growing it could move its
    // elements.
    for (TaggedValue& v : values) pointers.push_back(&v);
    TaggedValue result = Undefined();
    // Counts on both sides of the fixed argument array, both entries: every argument reaches the routine.
    for (size_t count : {12u, 9u, 8u, 7u, 3u, 1u}) {
        // The counts only fall, so resizing cuts the list and never adds null pointers.
        pointers.resize(count);
        // The values are 1, 2, 3 and so on, so the sum is n(n+1)/2: 78 for twelve arguments, 36
        // for eight. A lost or repeated argument would change it.
        const double expected = static_cast<double>(count * (count + 1) / 2);
        Call(id, result, pointers);
        EXPECT_EQ(result.real, expected) << count;
        // The array always holds twelve values; the count passed decides how many the routine
        // reads.
        Builtin_CallWithValues(nullptr, nullptr, result, static_cast<int>(count), id, values.data());
        EXPECT_EQ(result.real, expected) << count;
    }
}

TEST(BuiltinCallTest, ScriptAndExtensionIdsDoNotIndexTheTable) {
    static int scriptCalls = 0;
    static double scriptArgument = 0;
    static const CompiledFunction functions[] = {
        {"kzl_Script_scr_double", nullptr,
         [](CInstance*, CInstance*, TaggedValue& r, int argc, TaggedValue** args) -> TaggedValue& {
             ++scriptCalls;
             // The dispatcher hands over an undefined result, yet the compiled script finds the
             // real 0 in it. This is why a script without code leaves 0 and not undefined.
             EXPECT_EQ(r.kind, VALUE_REAL);
             EXPECT_EQ(r.real, 0.0);
             scriptArgument = argc > 0 ? args[0]->real : -1;
             Value_InitReal(&r, scriptArgument * 2);
             return r;
         }},
    };
    VariableRecord* noVariables[] = {nullptr};
    BuiltinSlot* noSlots[] = {nullptr};
    CompiledCodeLink link{nullptr, 0, 0, 0, 1, noVariables, noSlots, functions, &ScriptTraceHead};
    // The link, and the two arrays it points to, are locals of this test, so it must be cleared
    // before they go out of scope.
    Code_SetCompiledLink(&link);
    // The first script is bound to code record 0; the index 0xFFFFFFFF leaves the second without
    // code.
    LoadedScripts scripts({"scr_double", "scr_without_code"}, {0, 0xFFFFFFFFu});

    int32_t id = -1;
    ASSERT_TRUE(Function_Find("scr_double", id));
    Held arg(Real(4));
    TaggedValue result = Undefined();
    Call(id, result, {&arg.v});
    EXPECT_EQ(scriptCalls, 1);
    EXPECT_EQ(result.real, 8.0);
    // Values already in place reach the script as pointers to them.
    TaggedValue inPlace[] = {Real(6), Real(1)};
    // Scripts take pointers to their arguments, so the dispatcher builds a pointer list over these
    // two values. The script doubles the first: 6 gives 12.
    Builtin_CallWithValues(nullptr, nullptr, result, 2, id, inPlace);
    EXPECT_EQ(scriptCalls, 2);
    EXPECT_EQ(result.real, 12.0);

    // A script with no code, and an unknown script index, leave the real 0.
    ASSERT_TRUE(Function_Find("scr_without_code", id));
    // The result still holds 12 from the call before, so a 0 afterwards shows that it was reset.
    Call(id, result, {});
    EXPECT_EQ(result.kind, VALUE_REAL);
    EXPECT_EQ(result.real, 0.0);
    Call(100000 + 50, result, {});
    EXPECT_EQ(result.real, 0.0);

    // Ids outside every space call nothing.
    for (int32_t bad : {-1, Function_Count(), 99999, 500000 + 3}) {
        // A defined value goes in, so undefined afterwards shows that the dispatcher cleared the
        // result and that nothing wrote to it.
        Value_InitReal(&result, 5);
        Call(bad, result, {&arg.v});
        EXPECT_EQ(result.kind, VALUE_UNDEFINED) << bad;
    }
    EXPECT_EQ(scriptCalls, 2);
    Code_SetCompiledLink(nullptr);
}

// A registered routine cannot capture, so the closure of the current probe is kept here for it to
// call.
std::function<void(TaggedValue*)> g_probe;

// Runs fn on one argument inside a built-in named "test_accessor"; collects the raised texts.
int32_t ProbeId() {
    // The static makes the registration happen once, on first use; later probes reuse the same
    // entry.
    static const int32_t id = Add("test_accessor", [](TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
        g_probe(args);
    });
    return id;
}

// Answers what the accessor returned and replaces the contents of errors, so the list covers the
// latest call only. The argument is copied raw: whoever passes a string must keep it alive during
// the call, and for longer if the answer points into its text.
template <typename R>
R InBuiltin(const TaggedValue& arg, R (*fn)(TaggedValue*), std::vector<std::string>* errors) {
    int32_t id = ProbeId();
    R answer{};
    // The closure refers to locals of this function and is stale once it returns. Each probe sets
    // it anew before its call.
    g_probe = [&](TaggedValue* args) { answer = fn(args); };
    RaisedErrors raised;
    TaggedValue copy = arg;
    TaggedValue result = Undefined();
    Call(id, result, {&copy});
    *errors = raised.All();
    return answer;
}

TEST(ArgumentAccessorTest, QBGI32) {
    // The cases below hold raw copies of these strings, so the owners are declared first and
    // outlive the table.
    Held twelve(String("12"));
    Held minus(String("-3"));
    Held blank(String(" 4"));
    Held digitThenText(String("5x"));
    struct Case {
        TaggedValue arg;
        int32_t expected;
        std::string error;
    } cases[] = {
        {Real(7.9), 7, ""},
        {Real(-7.9), -7, ""},
        {Real(4294967297.0), 1, ""},  // low 32 bits of the 64-bit truncation
        {Real(NAN), 0, ""},
        {Int32(-5), -5, ""},
        {Int64(0x100000002LL), 2, ""},
        {Bool(true), 1, ""},
        {twelve.v, 12, ""},
        {minus.v, 0, "test_accessor argument 1 incorrect type (string) expecting a Number (QBGI32)"},
        {blank.v, 0, "test_accessor argument 1 incorrect type (string) expecting a Number (QBGI32)"},
        {digitThenText.v, 0,
         "test_accessor argument 1 unable to convert to integer from provided string (5x), result is nan"},
        {Undefined(), 0, "test_accessor argument 1 incorrect type (undefined) expecting a Number (QBGI32)"},
        {Kind(VALUE_ARRAY), 0, "test_accessor argument 1 incorrect type (array) expecting a Number (QBGI32)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The unary plus turns the lambda into a function pointer, without which the template
        // could not deduce its result type.
        int32_t got = InBuiltin(c.arg, +[](TaggedValue* a) { return QBGI32(a, 0); }, &errors);
        EXPECT_EQ(got, c.expected) << Text(&c.arg);
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << Text(&c.arg);
        } else {
            // ASSERT ends the test here on a mismatch, so errors[0] is not read from an empty
            // list.
            ASSERT_EQ(errors.size(), 1u) << Text(&c.arg);
            EXPECT_EQ(errors[0], c.error);
        }
    }
}

// The same values go through both accessors. They differ for -1.0, which is false as a truth value
// but wraps to 0xFFFFFFFF as an unsigned number.
TEST(ArgumentAccessorTest, TruthAndUnsigned) {
    struct Case {
        TaggedValue arg;
        bool b;
        uint32_t u;
    } cases[] = {
        {Real(0.5), false, 0},     {Real(0.6), true, 0},   {Real(2.0), true, 2},
        {Real(-1.0), false, 0xFFFFFFFFu}, {Real(4294967295.0), true, 0xFFFFFFFFu},
        {Int64(-5), false, 0xFFFFFFFBu},  {Int32(3), true, 3}, {Bool(false), false, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(InBuiltin(c.arg, +[](TaggedValue* a) { return QBGB(a, 0); }, &errors), c.b) << Text(&c.arg);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(InBuiltin(c.arg, +[](TaggedValue* a) { return QBGU32(a, 0); }, &errors), c.u) << Text(&c.arg);
        EXPECT_TRUE(errors.empty());
    }
    // A bool holding NaN counts as true; undefined is false without an error.
    TaggedValue nanBool = Bool(true);
    // A bool keeps its value in the real field, so NaN can be put there directly. It is unequal to
    // 0.0 and therefore true.
    nanBool.real = NAN;
    std::vector<std::string> errors;
    EXPECT_TRUE(InBuiltin(nanBool, +[](TaggedValue* a) { return QBGB(a, 0); }, &errors));
    EXPECT_FALSE(InBuiltin(Undefined(), +[](TaggedValue* a) { return QBGB(a, 0); }, &errors));
    EXPECT_TRUE(errors.empty());
    Held text(String("1"));
    // QBGB converts no strings, so a text that the numeric accessors would take is an error here.
    EXPECT_FALSE(InBuiltin(text.v, +[](TaggedValue* a) { return QBGB(a, 0); }, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test_accessor argument 1 incorrect type (string) expecting a Number (QBGB)");
}

TEST(ArgumentAccessorTest, RealsPointersAndTexts) {
    std::vector<std::string> errors;
    Held digits(String("2.5"));
    EXPECT_EQ(InBuiltin(digits.v, +[](TaggedValue* a) { return QBGR(a, 0); }, &errors), 2.5);
    // 2.5 has an exact float form, so the comparison needs no tolerance.
    EXPECT_EQ(InBuiltin(digits.v, +[](TaggedValue* a) { return QBGF(a, 0); }, &errors), 2.5f);
    EXPECT_EQ(InBuiltin(Real(-2.9), +[](TaggedValue* a) { return Arg_GetInt64(a, 0); }, &errors), -2);
    EXPECT_EQ(InBuiltin(Int32(-9), +[](TaggedValue* a) { return Arg_GetInt64(a, 0); }, &errors), -9);
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(InBuiltin(Undefined(), +[](TaggedValue* a) { return QBGR(a, 0); }, &errors), 0.0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test_accessor argument 1 incorrect type (undefined) expecting a Number (QBGR)");
    EXPECT_EQ(InBuiltin(Undefined(), +[](TaggedValue* a) { return Arg_GetInt64(a, 0); }, &errors), 0);
    EXPECT_EQ(errors[0], "test_accessor argument 1 incorrect type (undefined) expecting a Number");

    EXPECT_EQ(InBuiltin(Real(77.7), +[](TaggedValue* a) { return Arg_GetPointer(a, 0); }, &errors), 77);
    // A bool is taken by the other numeric accessors but not by this one, which also answers -1
    // instead of 0 on failure.
    EXPECT_EQ(InBuiltin(Bool(true), +[](TaggedValue* a) { return Arg_GetPointer(a, 0); }, &errors), -1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test_accessor argument 1 incorrect type (bool) expecting a Number or Pointer");

    // The text is copied into a std::string at once, as the pointer may lead into the scratch
    // buffer that is reset at the end.
    auto text = [](const TaggedValue& v, std::vector<std::string>* e) {
        return std::string(InBuiltin(v, +[](TaggedValue* a) { return QBGS(a, 0); }, e));
    };
    EXPECT_EQ(text(Real(3), &errors), "3");
    // A real with a fraction is written with two decimals. The string "2.5" in the next check
    // comes back unchanged, since its own characters are lent out.
    EXPECT_EQ(text(Real(2.5), &errors), "2.50");
    EXPECT_EQ(text(digits.v, &errors), "2.5");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(text(Undefined(), &errors), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test_accessor argument 1 incorrect type (undefined) expecting a String (QBGS)");
    // Gives up the scratch texts that the converted numbers took; by now they have all been
    // copied.
    TextBuffer_Reset();
}

// The chain is test_outer, then the compiled event, then test_inner. When the inner call returns,
// the saved index must make test_outer the running built-in again, so that an error raised
// afterwards names it.
TEST(ArgumentAccessorTest, NestedCallsKeepTheOuterName) {
    static int32_t inner = Add("test_inner", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) {
        Value_InitReal(&r, 1);
    });
    // The outer built-in runs game code (a code record bound to a compiled event) that calls the inner one.
    static const CompiledFunction functions[] = {
        {"kzl_Object_ObjTest_Step_0",
         [](CInstance* self, CInstance* other) {
             TaggedValue result = Undefined();
             // With a count of 0 the dispatcher reads no argument pointers, so null will do for
             // the list.
             Builtin_CallByIndex(self, other, result, 0, inner, nullptr);
         },
         nullptr},
    };
    VariableRecord* noVariables[] = {nullptr};
    BuiltinSlot* noSlots[] = {nullptr};
    CompiledCodeLink link{nullptr, 0, 0, 0, 1, noVariables, noSlots, functions, &ScriptTraceHead};
    Code_SetCompiledLink(&link);
    // The static pointer lets the routine below, which captures nothing, reach the local code
    // record.
    static CCode* code = nullptr;
    CCode record(0, 0);
    code = &record;
    int32_t outer = Add("test_outer", [](TaggedValue& r, CInstance* self, CInstance* other, int, TaggedValue* args) {
        Code_Execute(self, other, code, &r, 0);
        EXPECT_EQ(Function_Current()->name, std::string("test_outer"));
        // The undefined argument raises its error only now, after the nested call has come and
        // gone; raised before it, the name would prove nothing.
        QBGR(args, 0);
    });
    RaisedErrors raised;
    TaggedValue arg = Undefined();
    TaggedValue result = Undefined();
    Call(outer, result, {&arg});
    EXPECT_EQ(raised.Last(), "test_outer argument 1 incorrect type (undefined) expecting a Number (QBGR)");
    // Once the outermost call has returned, no built-in is running.
    EXPECT_EQ(Function_Current(), nullptr);
    Code_SetCompiledLink(nullptr);
}

}  // namespace builtin_function_test
