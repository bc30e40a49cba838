#include <gtest/gtest.h>

#include <string>

#include "core/testing/test_values.h"
#include "core/testing/wait_until.h"
#include "ds/ds_grid.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/ds_priority.h"
#include "ds/ds_queue.h"
#include "ds/ds_stack.h"
#include "ds/ds_text_format.h"
#include "ds/memory_stream.h"
#include "ds/testing/ds_calls.h"
#include "ds/testing/ds_fixture.h"

using ds_testing::Arg;
using ds_testing::Call;
using ds_testing::IsUndefined;
using ds_testing::Real;
using ds_testing::Text;

namespace ds_text_format_test {

class DsTextTest : public ds_testing::DataStructureTest {
protected:
    static int Create(const char* kind) {
        if (std::string(kind) == "grid") return static_cast<int>(Real(Call("ds_grid_create", {2, 2})));
        return static_cast<int>(Real(Call((std::string("ds_") + kind + "_create").c_str())));
    }
    static std::string Write(const char* kind, int handle) {
        return Text(Call((std::string("ds_") + kind + "_write").c_str(), {handle}));
    }
};

TEST_F(DsTextTest, EmptyStructuresWriteTheirFixedForms) {
    struct Case {
        const char* kind;
        const char* text;
    };
    for (const Case& c : {Case{"list", "2E01000000000000"}, Case{"stack", "6600000000000000"},
                          Case{"map", "9201000000000000"}, Case{"priority", "F601000000000000"},
                          Case{"queue", "CA000000000000000000000000000000"}}) {
        EXPECT_EQ(Write(c.kind, Create(c.kind)), c.text) << c.kind;
    }
    const int grid = static_cast<int>(Real(Call("ds_grid_create", {0, 0})));
    EXPECT_EQ(Write("grid", grid), "5A0200000000000000000000");
}

TEST_F(DsTextTest, ValuesOfEveryKind) {
    struct Case {
        const char* name;
        TaggedValue value;
        const char* text;  // the list text holding only this value
    };
    const Case cases[] = {
        {"real 1", test_values::Real(1), "2E0100000100000000000000000000000000F03F"},
        {"string abc", test_values::String("abc"), "2E010000010000000100000003000000616263"},
        {"empty string", test_values::String(""), "2E010000010000000100000000000000"},
        {"int32", test_values::Int32(-2), "2E0100000100000007000000FEFFFFFF"},
        {"int64", test_values::Int64(1LL << 33), "2E010000010000000A0000000000000002000000"},
        {"bool", test_values::Bool(true), "2E010000010000000D000000000000000000F03F"},
        {"undefined", test_values::Undefined(), "2E0100000100000005000000"},
        {"array", test_values::Row({2}), "2E01000001000000020000000100000001000000000000000000000000000040"},
    };
    for (const Case& c : cases) {
        CDS_List list;
        list.Add(&c.value);
        char* text = list.Write();
        EXPECT_STREQ(text, c.text) << c.name;

        CDS_List back;
        EXPECT_TRUE(back.Read(text, false)) << c.name;
        ASSERT_EQ(back.Size(), 1) << c.name;
        EXPECT_EQ(back.GetItem(0)->kind, c.value.kind) << c.name;
        EXPECT_EQ(test_values::Text(back.GetItem(0)), test_values::Text(&c.value)) << c.name;
        MemoryManager::Free(text);
    }
    for (const Case& c : cases) {
        TaggedValue v = c.value;
        Value_Release(&v);
    }
}

TEST_F(DsTextTest, APointerIsWrittenAsA32BitNumberSignExtendedAndReadBackAsItsLow32Bits) {
    struct Case {
        int64_t payload;
        const char* text;
        int64_t readBack;
    };
    for (const Case& c : {Case{0x80000000LL, "2E010000010000000300000000000080FFFFFFFF", 0x80000000LL},
                          Case{0x1234, "2E01000001000000030000003412000000000000", 0x1234},
                          Case{0x700000001LL, "2E01000001000000030000000100000000000000", 1}}) {
        TaggedValue pointer{};
        pointer.kind = VALUE_PTR;
        pointer.i64 = c.payload;
        CDS_List list;
        list.Add(&pointer);
        char* text = list.Write();
        EXPECT_STREQ(text, c.text) << c.payload;
        CDS_List back;
        EXPECT_TRUE(back.Read(text, false));
        EXPECT_EQ(back.GetItem(0)->kind, VALUE_PTR);
        EXPECT_EQ(back.GetItem(0)->i64, c.readBack) << c.payload;
        MemoryManager::Free(text);
    }
}

TEST_F(DsTextTest, UnsupportedKindsComeBackUndefinedAndTheRestStaysAligned) {
    CDS_List list;
    const TaggedValue vec = test_values::Kind(VALUE_VEC3);
    const TaggedValue one = test_values::Real(1);
    list.Add(&vec);
    list.Add(&one);
    testing::internal::CaptureStdout();
    char* text = list.Write();
    CDS_List back;
    EXPECT_TRUE(back.Read(text, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Attempting to WriteValue for unsupported type 4\nAttempting to ReadValue for unsupported type 4\n");
    EXPECT_EQ(back.GetItem(0)->kind, VALUE_UNDEFINED);
    EXPECT_EQ(back.GetItem(1)->real, 1.0);
    MemoryManager::Free(text);
}

TEST_F(DsTextTest, RoundTripsOfEveryKind) {
    const int stack = Create("stack");
    Call("ds_stack_push", {stack, 1, "two"});
    const int other = Create("stack");
    Call("ds_stack_read", {other, Write("stack", stack).c_str()});
    EXPECT_EQ(Text(Call("ds_stack_pop", {other})), "two");

    const int queue = Create("queue");
    Call("ds_queue_enqueue", {queue, "a", "b", "c"});
    Call("ds_queue_dequeue", {queue});
    const int queue2 = Create("queue");
    Call("ds_queue_read", {queue2, Write("queue", queue).c_str()});
    EXPECT_EQ(Real(Call("ds_queue_size", {queue2})), 2.0);
    EXPECT_EQ(Text(Call("ds_queue_head", {queue2})), "b");

    const int pq = Create("priority");
    Call("ds_priority_add", {pq, "low", 1});
    Call("ds_priority_add", {pq, "high", 9});
    const int pq2 = Create("priority");
    Call("ds_priority_read", {pq2, Write("priority", pq).c_str()});
    EXPECT_EQ(Text(Call("ds_priority_find_max", {pq2})), "high");

    const int map = Create("map");
    Call("ds_map_add", {map, "k", "v"});
    Call("ds_map_add", {map, 5, 6});
    const int map2 = Create("map");
    Call("ds_map_add", {map2, "gone", 0});
    Call("ds_map_read", {map2, Write("map", map).c_str()});
    EXPECT_EQ(Real(Call("ds_map_size", {map2})), 2.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {map2, "k"})), "v");

    // A 3 x 2 grid into a grid of another size: the size and cells come along, column by column.
    const int grid = static_cast<int>(Real(Call("ds_grid_create", {3, 2})));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) Call("ds_grid_set", {grid, x, y, 10 * x + y});
    const std::string gridText = Write("grid", grid);
    EXPECT_EQ(gridText.substr(24 + 2 * 24, 24), "000000000000000000002440");  // the third value is cell (1, 0)
    const int grid2 = static_cast<int>(Real(Call("ds_grid_create", {7, 7})));
    Call("ds_grid_read", {grid2, gridText.c_str()});
    EXPECT_EQ(Real(Call("ds_grid_width", {grid2})), 3.0);
    EXPECT_EQ(Real(Call("ds_grid_height", {grid2})), 2.0);
    EXPECT_EQ(Real(Call("ds_grid_get", {grid2, 2, 1})), 21.0);
    Call("ds_grid_read", {grid2, gridText.c_str(), 0});
    EXPECT_EQ(Real(Call("ds_grid_get", {grid2, 1, 0})), 10.0);
}

TEST_F(DsTextTest, ReadingAcceptsLowerCaseOlderIdsAndLegacyValues) {
    const int list = Create("list");
    Call("ds_list_read", {list, "2e0100000100000000000000000000000000f03f7"});
    EXPECT_EQ(Real(Call("ds_list_find_value", {list, 0})), 1.0);

    // Id 301: only reals, strings and arrays carry a body.
    Call("ds_list_read", {list, "2D010000030000000700000000000000000000000000084001000000010000007A"});
    EXPECT_EQ(Real(Call("ds_list_size", {list})), 3.0);
    EXPECT_EQ(Call("ds_list_find_value", {list, 0}).v.kind, VALUE_INT32);
    EXPECT_EQ(Real(Call("ds_list_find_value", {list, 1})), 3.0);
    EXPECT_EQ(Text(Call("ds_list_find_value", {list, 2})), "z");

    // Legacy: every value is a kind code, a real and a text.
    const std::string legacy = "2E01000002000000"
                               "00000000000000000000144000000000"
                               "010000000000000000000000020000006869";
    Call("ds_list_read", {list, legacy.c_str(), 1});
    EXPECT_EQ(Real(Call("ds_list_find_value", {list, 0})), 5.0);
    EXPECT_EQ(Text(Call("ds_list_find_value", {list, 1})), "hi");
}

TEST_F(DsTextTest, BadTextsLeaveTheStructureAsItWas) {
    const int stack = Create("stack");
    Call("ds_stack_push", {stack, 7});
    const int list = Create("list");
    Call("ds_list_add", {list, 1});
    const std::string listText = Write("list", list);

    struct Case {
        const char* name;
        const char* kind;
        std::string text;
    };
    const Case cases[] = {
        {"a list text into a stack", "stack", listText},
        {"an empty text", "stack", ""},
        {"not hex", "stack", "zz"},
        {"a negative count", "stack", "66000000FFFFFFFF"},
        {"a count beyond the text", "stack", "6600000004000000000000000000000000000000"},
        {"a string longer than the text", "stack", "6600000001000000010000000A00000061"},
        {"an array with too many rows", "stack", "660000000100000002000000FFFFFF00"},
        {"head above tail", "queue", "CA000000010000000200000002000000050000000500000000"},
        {"tail beyond the slots", "queue", "CA00000003000000000000000200000005000000050000000"},
        {"a negative width", "grid", "5A020000FFFFFFFF01000000"},
        {"width times height beyond the text", "grid", "5A020000FFFF0000FFFF0000"},
        {"a priority count beyond the text", "priority", "F601000002000000050000000500000000"},
        // A text that ends inside a word or a value is damaged; the stream alone would read the missing part as 0.
        {"a count cut short", "stack", "660000000100"},
        {"a real cut short", "stack", "660000000100000000000000000000"},
        {"an array's rows cut short", "stack", "66000000010000000200000001"},
        {"a queue header cut short", "queue", "CA000000000000000000"},
        {"a grid cut after the width", "grid", "5A02000003000000"},
        {"a grid cut inside the height", "grid", "5A020000030000000100"},
        // Empty one way and not the other: later loops would run over nothing.
        {"a grid with no rows", "grid", "5A0200000300000000000000"},
        {"a grid with no columns", "grid", "5A0200000000000003000000"},
    };
    for (const Case& c : cases) {
        const int handle = Create(c.kind);
        if (std::string(c.kind) == "stack") Call("ds_stack_push", {handle, 7});
        if (std::string(c.kind) == "queue") Call("ds_queue_enqueue", {handle, 7});
        if (std::string(c.kind) == "priority") Call("ds_priority_add", {handle, 7, 7});
        const std::string before = Write(c.kind, handle);
        Call((std::string("ds_") + c.kind + "_read").c_str(), {handle, c.text.c_str()});
        EXPECT_EQ(Write(c.kind, handle), before) << c.name;
    }

    // A map text of another kind empties the map; a map text with a bad count leaves it as it was.
    const int map = Create("map");
    Call("ds_map_add", {map, "k", 1});
    const std::string mapBefore = Write("map", map);
    for (const char* damaged : {"92010000FFFFFF7F", "920100000100",
             "920100000100000000000000000000000000F03F00000000000000"}) {
        Call("ds_map_read", {map, damaged});
        EXPECT_EQ(Write("map", map), mapBefore) << damaged;
    }
    Call("ds_map_read", {map, listText.c_str()});
    EXPECT_EQ(Real(Call("ds_map_size", {map})), 0.0);

    // Arrays nested without end are refused.
    std::string deep = "2E01000001000000";
    for (int i = 0; i < 300; ++i) deep += "020000000100000001000000";
    Call("ds_list_read", {list, deep.c_str()});
    EXPECT_EQ(Write("list", list), listText);
}

// Arrays of the shape [1, next, ...]: one that holds itself as next (and as the cells after it), or a chain of them
// ending in [1].
TaggedValue SelfHoldingArray(int times) {
    TaggedValue a = test_values::Row({1});
    Array_ElementForWrite(&a, times);  // the row grown first: a write into an array already held elsewhere copies it
    for (int cell = 1; cell <= times; ++cell) Value_Copy(&a.arr->rows[0].cells[cell], &a);
    return a;
}

TaggedValue NestedArray(int levels) {
    TaggedValue inner = test_values::Row({1});
    for (int level = 1; level < levels; ++level) {
        TaggedValue outer = test_values::Row({1});
        Variable_WriteElement(&outer, &inner, 1);
        Value_Release(&inner);
        inner = outer;
    }
    return inner;
}

// Two cells holding one array nested the given levels deep.
TaggedValue SharedByTwoCells(int levels) {
    TaggedValue shared = NestedArray(levels);
    TaggedValue a = test_values::Row({});
    Variable_WriteElement(&a, &shared, 0);
    Variable_WriteElement(&a, &shared, 1);
    Value_Release(&shared);
    return a;
}

// The cells after the first that an array holding itself holds itself in are emptied, so that it can be freed.
void LetGo(TaggedValue* array) {
    const ValueArrayRow& row = array->arr->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        TaggedValue* cell = &row.cells[i];
        if ((cell->kind & VALUE_KIND_MASK) == VALUE_ARRAY && cell->arr == array->arr) {
            Value_Release(cell);
            Value_InitReal(cell, 0);
        }
    }
}

bool IsArray(const TaggedValue* v) { return (v->kind & VALUE_KIND_MASK) == VALUE_ARRAY; }

// How many levels down the chain of [1, next] arrays hold items.
int LevelsWithItems(const TaggedValue* v) {
    int levels = 0;
    while (IsArray(v) && v->arr != nullptr && v->arr->rowCount > 0 && v->arr->rows[0].length > 1) {
        ++levels;
        v = &v->arr->rows[0].cells[1];
    }
    return levels;
}

// The shape of an array read back: per cell of its first row, the levels of items below it ("-" for a cell that is
// not an array, "e" for an array without rows).
std::string Shape(const TaggedValue* v) {
    if (!IsArray(v) || v->arr == nullptr || v->arr->rowCount == 0) return "not an array with rows";
    std::string shape;
    const ValueArrayRow& row = v->arr->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        const TaggedValue* cell = &row.cells[i];
        if (!shape.empty()) shape += ",";
        if (!IsArray(cell))
            shape += "-";
        else if (cell->arr == nullptr || cell->arr->rowCount == 0)
            shape += "e";
        else
            shape += std::to_string(LevelsWithItems(cell));
    }
    return shape;
}

// Each kind of structure with a value put in it, and that value found again.
struct Kind {
    const char* name;
    void (*put)(int handle, const Arg& value);
    ds_testing::Result (*get)(int handle);
};
const Kind kKinds[] = {
    {"list", [](int h, const Arg& v) { Call("ds_list_add", {h, v}); },
     [](int h) { return Call("ds_list_find_value", {h, 0}); }},
    {"map", [](int h, const Arg& v) { Call("ds_map_add", {h, "k", v}); },
     [](int h) { return Call("ds_map_find_value", {h, "k"}); }},
    {"grid", [](int h, const Arg& v) { Call("ds_grid_set", {h, 1, 0, v}); },
     [](int h) { return Call("ds_grid_get", {h, 1, 0}); }},
    {"stack", [](int h, const Arg& v) { Call("ds_stack_push", {h, v}); },
     [](int h) { return Call("ds_stack_top", {h}); }},
    {"queue", [](int h, const Arg& v) { Call("ds_queue_enqueue", {h, v}); },
     [](int h) { return Call("ds_queue_head", {h}); }},
    {"priority", [](int h, const Arg& v) { Call("ds_priority_add", {h, v, 1}); },
     [](int h) { return Call("ds_priority_find_max", {h}); }},
};

// Every writer writes an array met again inside itself without rows, one nested deeper than a text can hold at the
// level the reader takes, and an array shared by two cells in both: what is written reads back, at a cost that
// follows the structure's size (an array holding itself twice once took 2^256 cells, so the test runs under the
// guard against a hang).
TEST_F(DsTextTest, ArraysHoldingThemselvesOrNestedPastTheReadersDepthAreWrittenAsItReadsThem) {
    struct Case {
        const char* name;
        TaggedValue (*make)();
        const char* shape;  // what reads back
    };
    const Case cases[] = {
        {"an array holding itself", [] { return SelfHoldingArray(1); }, "-,e"},
        {"an array holding itself twice", [] { return SelfHoldingArray(2); }, "-,e,e"},
        {"300 levels", [] { return NestedArray(300); }, "-,255"},
        {"255 levels in two cells", [] { return SharedByTwoCells(255); }, "254,254"},
    };
    core_testing::RunUnderHangGuard("writing arrays that hold themselves", [&] {
        for (const Case& c : cases) {
            test_values::Held array(c.make());
            for (const Kind& kind : kKinds) {
                const int written = Create(kind.name);
                kind.put(written, Arg(array.v));
                const std::string text = Write(kind.name, written);
                const int back = Create(kind.name);
                Call((std::string("ds_") + kind.name + "_read").c_str(), {back, text.c_str()});
                const ds_testing::Result value = kind.get(back);
                EXPECT_EQ(Shape(&value.v), c.shape) << c.name << " in a " << kind.name;
            }
            DataStructures_FreeAll();
            LetGo(&array.v);
        }
    });
}

// The text has no references, so an array held by two cells is written out at both, and a chain of arrays each
// holding the next one twice grows twofold a level. At depth 12 every writer writes it whole and it reads back whole;
// at depth 30 its text would take 77 GB, and past the depth of the text (where the writer cuts it) more than a string
// could hold all the same: every writer refuses it at once, with an error and no result, where it once ran for
// minutes and out of memory.
TEST_F(DsTextTest, AChainOfArraysHoldingTheNextTwiceIsWrittenWholeOrRefusedAtOnce) {
    core_testing::RunUnderHangGuard("writing chains of diamonds", [&] {
        test_values::Held fits(test_values::DiamondChain(12));
        for (const Kind& kind : kKinds) {
            const int written = Create(kind.name);
            kind.put(written, Arg(fits.v));
            const int back = Create(kind.name);
            Call((std::string("ds_") + kind.name + "_read").c_str(), {back, Write(kind.name, written).c_str()});
            const ds_testing::Result value = kind.get(back);
            EXPECT_TRUE(test_values::IsDiamondChain(&value.v, 12)) << kind.name;
        }
        for (const int depth : {30, 300}) {
            test_values::Held refused(test_values::DiamondChain(depth));
            for (const Kind& kind : kKinds) {
                const int written = Create(kind.name);
                kind.put(written, Arg(refused.v));
                EXPECT_TRUE(IsUndefined(Call((std::string("ds_") + kind.name + "_write").c_str(), {written})))
                    << kind.name << " at depth " << depth;
                EXPECT_NE(errors.LastReport().find("Data structure too large to write"), std::string::npos)
                    << kind.name << " at depth " << depth;
                SharedString_Unref(Error_LastText);
                Error_LastText = nullptr;
            }
            DataStructures_FreeAll();
        }
    });
}

TEST_F(DsTextTest, OlderMapForm) {
    const int map = Create("map");
    Call("ds_map_read", {map, "1:61:3FF0000000000000,3:62:6364,0:4000:4008"});
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, "a"})), 1.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {map, "b"})), "cd");
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, 2})), 3.0);

    // Repeated keys are all kept in the older form; the stream form keeps the first.
    Call("ds_map_read", {map, "1:61:3FF0000000000000,1:61:4000000000000000"});
    EXPECT_EQ(Real(Call("ds_map_size", {map})), 2.0);
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, "a"})), 1.0);
    CStream stream(0);
    stream.WriteInt32(402);
    stream.WriteInt32(2);
    for (double value : {1.0, 2.0}) {
        test_values::Held key(test_values::String("a"));
        const TaggedValue v = test_values::Real(value);
        DsWriteValue(&stream, &key.v);
        DsWriteValue(&stream, &v);
    }
    char* repeated = stream.ToHexText();
    Call("ds_map_read", {map, repeated});
    MemoryManager::Free(repeated);
    EXPECT_EQ(Real(Call("ds_map_size", {map})), 1.0);

    // A text cut anywhere reads no further than its end.
    for (const char* cut : {"1:", "1:6", "1:61:", "1:61:3F,", "2:"}) {
        Call("ds_map_read", {map, cut});
        EXPECT_EQ(Real(Call("ds_map_size", {map})), 1.0) << cut;
    }
}

TEST_F(DsTextTest, MarksDoNotSurviveTheText) {
    const int list = Create("list");
    const int map = Create("map");
    Call("ds_list_add", {list, map});
    Call("ds_list_mark_as_map", {list, 0});
    const int back = Create("list");
    Call("ds_list_read", {back, Write("list", list).c_str()});
    EXPECT_EQ(dsLists.Find(back)->GetItem(0)->kind, VALUE_REAL);
}

}  // namespace ds_text_format_test
