/*
 * Checks lists by calling the built-ins by name, by using CDS_List directly and through the C
 * entries. Most cases build a list with Call, then compare its contents as one comma-separated
 * text read back through the size and find_value built-ins. Error reports are shared state:
 * looking at one consumes it, so each check must directly follow the call it is about. The last
 * case sends the same arguments through the dispatcher and through game code and expects equal
 * lists, results and reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/code.h"
#include "core/code_link.h"
#include "core/game_code.h"
#include "core/script_trace.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/testing/ds_calls.h"
#include "ds/testing/ds_fixture.h"

using ds_testing::Arg;
using ds_testing::Call;
using ds_testing::IsUndefined;
using ds_testing::Real;
using ds_testing::ReportedMissing;
using ds_testing::TakeLastReport;
using ds_testing::Text;
using test_values::Int32;

namespace ds_list_test {

// Handles are predictable here: the first case expects numbering to start at 0, and others rely on
// consecutive lists getting consecutive handles.
class DsListTest : public ds_testing::DataStructureTest {
protected:
    static int List() { return static_cast<int>(Real(Call("ds_list_create"))); }

    static std::string Items(int list) {
        std::string text;
        const int n = static_cast<int>(Real(Call("ds_list_size", {list})));
        for (int i = 0; i < n; ++i) {
            auto v = Call("ds_list_find_value", {list, i});
            // Strings and other kinds need different helpers to become text; an undefined value
            // shows up as "undefined", which the tests on emptied slots depend on.
            text += v.v.kind == VALUE_STRING ? Text(v) : test_values::Text(&v.v);
            text += i + 1 < n ? "," : "";
        }
        return text;
    }
};

TEST_F(DsListTest, FreedHandlesAreReusedFirst) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(List(), i);
    // The second argument of ds_exists picks the kind of structure: 2 asks for a list, 1 for a
    // map.
    EXPECT_EQ(Real(Call("ds_exists", {3, 2})), 1.0);
    Call("ds_list_destroy", {3});
    EXPECT_EQ(Real(Call("ds_exists", {3, 2})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {3, 1})), 0.0);  // no map 3 either
    EXPECT_EQ(List(), 3);
    EXPECT_EQ(Real(Call("ds_exists", {3, 2})), 1.0);
    // Slot 3 was the only gap and has just been refilled, so the next handle extends the table to
    // 5.
    EXPECT_EQ(List(), 5);
    EXPECT_EQ(DsLists_CountLive(), 6);

    // Freeing everything keeps the table's length; creation starts again from the first slot.
    DataStructures_FreeAll();
    EXPECT_EQ(DsLists_CountLive(), 0);
    EXPECT_EQ(dsLists.length, 6);
    // The table is empty but still six long, so the lowest slot is handed out instead of a new
    // one.
    EXPECT_EQ(DsLists_AllocSlot(), 0);
    EXPECT_EQ(Real(Call("ds_exists", {0, 2})), 0.0);  // the slot stays empty until a list is stored there
}

// A full list grows by the larger of 16 and an eighth of its capacity. Up to 128 that is 16 each
// time, as 128 / 8 is still 16; then 144 / 8 = 18 gives 162, and 162 / 8 = 20 (rounded down) gives
// 182.
TEST_F(DsListTest, AddGrowsByAnEighthPastOneHundredTwentyEight) {
    CDS_List list;
    TaggedValue one = test_values::Real(1);
    int32_t last = 0;
    std::vector<int32_t> capacities;
    // The 163rd value is the first that does not fit in 162, so it triggers the last step expected
    // below.
    for (int i = 0; i < 163; ++i) {
        list.Add(&one);
        if (list.Capacity() != last) capacities.push_back(last = list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182}));
}

TEST_F(DsListTest, BadHandlesReportAndLeaveTheDefaultResult) {
    const int list = List();
    Call("ds_list_add", {list});  // a value is required: the handle error even for a live list
    EXPECT_TRUE(ReportedMissing());
    // A live empty list and a destroyed one both answer 0; only the report tells them apart.
    EXPECT_EQ(Real(Call("ds_list_size", {list})), 0.0);
    EXPECT_EQ(TakeLastReport(), "");

    Call("ds_list_destroy", {list});
    EXPECT_EQ(Real(Call("ds_list_size", {list})), 0.0);
    EXPECT_TRUE(ReportedMissing());
    // This built-in writes no result without a list, so the answer is undefined where ds_list_size
    // gives 0.
    EXPECT_TRUE(IsUndefined(Call("ds_list_empty", {list})));
    EXPECT_TRUE(ReportedMissing());

    Call("ds_list_destroy", {list});  // destroyed before: silently nothing
    EXPECT_EQ(TakeLastReport(), "");
    // A handle outside the table is reported, in contrast to the destroyed one above, which is
    // still within it.
    Call("ds_list_destroy", {-1});
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsListTest, PositionsOutsideTheListAreIgnoredOrExtend) {
    const int list = List();
    Call("ds_list_add", {list, 10, 20});
    Call("ds_list_insert", {list, 2, 30});  // at the size: appends
    Call("ds_list_insert", {list, 5, 99});
    Call("ds_list_insert", {list, -1, 99});
    // Position 3 is the size at this point: insert would append there, but replace and delete need
    // an existing value.
    Call("ds_list_replace", {list, 3, 99});
    Call("ds_list_delete", {list, 3});
    EXPECT_EQ(Items(list), "10,20,30");
    EXPECT_TRUE(IsUndefined(Call("ds_list_find_value", {list, 3})));
    EXPECT_EQ(Real(Call("ds_list_find_index", {list, 20})), 1.0);
    EXPECT_EQ(Real(Call("ds_list_find_index", {list, 21})), -1.0);

    Call("ds_list_delete", {list, 0});
    EXPECT_EQ(Items(list), "20,30");

    const int fresh = List();
    // Extends an empty list to six values; the five skipped slots were never used and read as the
    // real 0.
    Call("ds_list_set", {fresh, 5, "x"});
    EXPECT_EQ(Items(fresh), "0,0,0,0,0,x");
    Call("ds_list_set", {fresh, -1, "y"});  // a console line, nothing else
    EXPECT_EQ(Real(Call("ds_list_size", {fresh})), 6.0);

    // A slot vacated by delete and exposed again by set holds no stale copy of the moved value.
    Call("ds_list_delete", {fresh, 0});
    // After the delete the list is 0,0,0,0,x and slot 5, where x used to be, was reset to 0.
    // Setting position 7 shows slots 5 and 6 again; without that reset a second x would appear.
    Call("ds_list_set", {fresh, 7, 1});
    EXPECT_EQ(Items(fresh), "0,0,0,0,x,0,0,1");
}

// A clear leaves its emptied slots reading as undefined wherever a later operation shows them again; the slots no
// value ever used read as the real 0.
TEST_F(DsListTest, SlotsAClearEmptiedReadAsUndefinedWhenShownAgain) {
    // Every case starts from the same state: one value, 9, in slot 0, slots 1 to 3 emptied by the
    // clear, and slots from 4 on never used.
    struct Case {
        const char* what;
        std::function<int(int)> after;  // runs on the cleared list; answers the list to read
        const char* items;
    };
    const Case cases[] = {
        {"set past the end", [](int l) { Call("ds_list_set", {l, 5, 8}); return l; },
         "9,undefined,undefined,undefined,0,8"},
        {"set_post answers an emptied slot",
         [](int l) {
             // The set_post answer is added to the end of the list so that it shows in the text:
             // the last undefined is the old value of slot 2.
             Call("ds_list_add", {l, Arg(Call("ds_list_set_post", {l, 2, 8}).v)});
             return l;
         },
         "9,undefined,8,undefined"},
        {"delete, then set", [](int l) {
             Call("ds_list_add", {l, 10});
             // Removing 9 moves 10 to slot 0 and resets the vacated slot 1 to 0, while slots 2 and
             // 3 stay undefined. Hence the 0 between 10 and the undefined values.
             Call("ds_list_delete", {l, 0});
             Call("ds_list_set", {l, 4, 8});
             return l;
         },
         "10,0,undefined,undefined,8"},
        {"insert, then set", [](int l) {
             // Inserting at 0 pushes 9 into slot 1, using up one emptied slot, so only slots 2 and
             // 3 are left undefined.
             Call("ds_list_insert", {l, 0, 7});
             Call("ds_list_set", {l, 5, 8});
             return l;
         },
         "7,9,undefined,undefined,0,8"},
        {"a second, shorter clear", [](int l) {
             // This clear covers just one value, but the emptied range keeps its larger end of 4,
             // so all four slots read as undefined.
             Call("ds_list_clear", {l});
             Call("ds_list_set", {l, 4, 8});
             return l;
         },
         "undefined,undefined,undefined,undefined,8"},
        {"a copy", [](int l) {
             const int copy = static_cast<int>(Real(Call("ds_list_create")));
             // The destination starts with six values of its own, to show that none of them
             // survives behind the copied ones and that the source's emptied range comes along.
             Call("ds_list_add", {copy, 5, 6, 7, 8, 9, 10});
             Call("ds_list_copy", {copy, l});
             Call("ds_list_set", {copy, 4, 8});
             return copy;
         },
         "9,undefined,undefined,undefined,8"},
        {"read from text", [](int l) {
             const int source = static_cast<int>(Real(Call("ds_list_create")));
             Call("ds_list_add", {source, 1, 2});
             const std::string text = Text(Call("ds_list_write", {source}));
             // Unlike the other operations, a read leaves the slots behind its values as 0, not
             // undefined.
             Call("ds_list_read", {l, text.c_str()});
             Call("ds_list_set", {l, 4, 8});
             return l;
         },
         "1,2,0,0,8"},
    };
    for (const Case& c : cases) {
        // Four values, a clear, then one value: the starting state the cases build on. The string
        // among them makes the clear release something as well as skip plain numbers.
        const int list = List();
        Call("ds_list_add", {list, 1, "a", 3, 4});
        Call("ds_list_clear", {list});
        Call("ds_list_add", {list, 9});
        EXPECT_EQ(Items(c.after(list)), c.items) << c.what;
    }
}

TEST_F(DsListTest, SetPreAndPostAnswerTheNewAndTheOldValue) {
    const int list = List();
    Call("ds_list_add", {list, "a"});
    EXPECT_EQ(Text(Call("ds_list_set_pre", {list, 0, "b"})), "b");
    EXPECT_EQ(Text(Call("ds_list_set_post", {list, 0, "c"})), "b");
    // The list held one value, so this call extends it to three; the old value at position 2 is
    // the 0 it was extended with.
    EXPECT_EQ(Real(Call("ds_list_set_post", {list, 2, "d"})), 0.0);  // a position the call added
    EXPECT_EQ(Items(list), "c,0,d");

    // The negative position reaches CDS_List::Set and raises its error, whereas ds_list_set prints
    // a console line instead.
    Call("ds_list_set_pre", {list, -1, "e"});
    EXPECT_EQ(errors.Last(), "DS_LIST index is negative (-1)\n");
}

TEST_F(DsListTest, SortIsStableAscendingAndReversesTiesDescending) {
    // 1a and 1b are equal under the tolerance but told apart by their exact value.
    const double a = 1.0, b = 1.0 + 1e-9;
    struct Case {
        bool ascending;
        std::vector<double> expected;
    };
    // From 2, a, b the descending sort leaves 2 before a, then moves b in front of its equal a and
    // stops at 2, giving 2, b, a. Ascending moves only 2 to the end and keeps a before b.
    for (const Case& c : {Case{true, {a, b, 2.0}}, Case{false, {2.0, b, a}}}) {
        CDS_List list;
        for (double x : {2.0, a, b}) {
            TaggedValue v = test_values::Real(x);
            list.Add(&v);
        }
        list.Sort(c.ascending);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetItem(i)->real, c.expected[i]) << c.ascending << i;
    }
}

TEST_F(DsListTest, SortAgreesWithTheInsertionOrderOnEveryKindOfList) {
    // Whatever path the sort takes, the outcome is that of the in-place insertion sort.
    auto insertion = [](std::vector<TaggedValue> items, bool ascending) {
        for (size_t i = 1; i < items.size(); ++i)
            for (size_t j = i; j > 0; --j) {
                if ((DsValue_Compare(&items[j - 1], &items[j]) > 0) != ascending) break;
                std::swap(items[j - 1], items[j]);
            }
        return items;
    };
    // The lists cover both paths. Distinct reals with a duplicate, and strings with a duplicate,
    // can use the stable sort; reals that lie very close together and a list of mixed kinds have
    // to fall back to insertion.
    std::vector<std::vector<TaggedValue>> lists = {
        {test_values::Real(3), test_values::Real(1), test_values::Real(2), test_values::Real(1)},
        {test_values::Real(1), test_values::Real(1 + 5e-9), test_values::Real(1 + 1e-8), test_values::Real(0.5)},
        {test_values::String("b"), test_values::String("a"), test_values::String("b"), test_values::String("")},
        {test_values::Real(2), test_values::String("x"), Int32(1), test_values::String("3")},
    };
    for (auto& items : lists) {
        for (bool ascending : {true, false}) {
            CDS_List list;
            for (auto& v : items) list.Add(&v);
            list.Sort(ascending);
            auto expected = insertion(items, ascending);
            // Compares raw bytes, which is stricter than DsValue_Compare: two values that merely
            // tie under the tolerance but sit in the wrong order are still told apart.
            for (size_t i = 0; i < items.size(); ++i)
                EXPECT_EQ(std::memcmp(list.GetItem(static_cast<int32_t>(i)), &expected[i], sizeof(TaggedValue)), 0);
        }
        // Both directions are built from the same items, so their strings may be released only
        // after the inner loop ends.
        for (auto& v : items) Value_Release(&v);
    }
}

TEST_F(DsListTest, ShuffleKeepsTheValues) {
    const int list = List();
    for (int i = 0; i < 20; ++i) Call("ds_list_add", {list, i});
    Call("ds_list_shuffle", {list});
    // The shuffled order is random and cannot be checked itself. Sorting ascending must bring back
    // 0 to 19, which shows that no value was lost or doubled.
    Call("ds_list_sort", {list, 1});
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += std::to_string(i) + (i < 19 ? "," : "");
    EXPECT_EQ(Items(list), expected);
}

TEST_F(DsListTest, MarkedValuesOwnTheirNestedStructures) {
    const int list = List();
    const int map = static_cast<int>(Real(Call("ds_map_create")));
    const int inner = List();
    Call("ds_list_add", {list, map, inner, 7});
    EXPECT_EQ(Real(Call("ds_list_mark_as_map", {list, 0})), map);
    EXPECT_EQ(Real(Call("ds_list_mark_as_list", {list, 1})), inner);
    // Position 3 is one past the last value, so nothing is marked and the answer is -1.
    EXPECT_EQ(Real(Call("ds_list_mark_as_map", {list, 3})), -1.0);
    // A marked value is found as the plain handle, without its mark.
    for (int at : {0, 1}) EXPECT_EQ(Call("ds_list_find_value", {list, at}).v.kind, VALUE_REAL) << at;

    // Replacing a marked value releases it without touching the nested structure.
    const int keep = List();
    Call("ds_list_add", {keep, map});
    Call("ds_list_mark_as_map", {keep, 0});
    // The plain 0 takes the place of the marked value, mark included, so the clear that follows
    // finds nothing to destroy and the map lives on.
    Call("ds_list_replace", {keep, 0, 0});
    Call("ds_list_clear", {keep});
    EXPECT_EQ(Real(Call("ds_exists", {map, 1})), 1.0);

    // Now the marks in the first list still stand: clearing it ends both the map and the inner
    // list, but not the list itself.
    Call("ds_list_clear", {list});
    EXPECT_EQ(Real(Call("ds_exists", {map, 1})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {inner, 2})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {list, 2})), 1.0);
}

TEST_F(DsListTest, AFoundStringOutlivesTheList) {
    const int list = List();
    Call("ds_list_add", {list, "kept text", 2});
    auto found = Call("ds_list_find_value", {list, 0});
    // The found value must hold the text by itself, as the list that supplied it is gone before
    // the text is read.
    Call("ds_list_destroy", {list});
    EXPECT_EQ(Text(found), "kept text");
}

TEST_F(DsListTest, ACopyDoesNotTakeOverNestedStructures) {
    const int first = List();
    const int map = static_cast<int>(Real(Call("ds_map_create")));
    Call("ds_list_add", {first, map});
    Call("ds_list_mark_as_map", {first, 0});
    const int second = List();
    // The copy gets the map's handle as a plain number; the mark, and with it the ownership, stays
    // with the first list.
    Call("ds_list_copy", {second, first});
    EXPECT_EQ(Real(Call("ds_list_find_value", {second, 0})), map);

    // The copy goes first on purpose: had it taken the mark, the map would already be gone at the
    // next check.
    Call("ds_list_destroy", {second});
    EXPECT_EQ(Real(Call("ds_exists", {map, 1})), 1.0);
    Call("ds_list_destroy", {first});
    EXPECT_EQ(Real(Call("ds_exists", {map, 1})), 0.0);

    // The freed handle is reused by an unrelated map; no stale holder can destroy it.
    const int reused = static_cast<int>(Real(Call("ds_map_create")));
    EXPECT_EQ(reused, map);
    EXPECT_EQ(Real(Call("ds_exists", {reused, 1})), 1.0);
}

TEST_F(DsListTest, CopyingOntoItselfKeepsEverything) {
    const int list = List();
    Call("ds_list_add", {list, "text", 2});
    // Assign returns at once when source and destination are the same list.
    Call("ds_list_copy", {list, list});
    EXPECT_EQ(Items(list), "text,2");
}

TEST_F(DsListTest, CyclesOfNestedStructuresAreClearedOnce) {
    // list -> map -> list (the same list), through marks: clearing and destroying end.
    const int list = List();
    const int map = static_cast<int>(Real(Call("ds_map_create")));
    Call("ds_list_add", {list, map});
    Call("ds_list_mark_as_map", {list, 0});
    // Closes the circle: the map now owns the list that owns the map.
    Call("ds_map_add_list", {map, "back", list});

    // Destroying the map leads back to this list, which is skipped because it is marked as
    // clearing. Without that the two would go on destroying each other.
    Call("ds_list_clear", {list});
    EXPECT_EQ(Real(Call("ds_exists", {map, 1})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {list, 2})), 1.0);

    const int self = List();
    // The shortest cycle, a list that owns itself, this time ended by destroy instead of clear.
    Call("ds_list_add", {self, self});
    Call("ds_list_mark_as_list", {self, 0});
    Call("ds_list_destroy", {self});
    EXPECT_EQ(Real(Call("ds_exists", {self, 2})), 0.0);
}

TEST_F(DsListTest, CEntriesFillAList) {
    const int32_t list = DsList_CreateC();
    const int map = static_cast<int>(Real(Call("ds_map_create")));
    for (int64_t i = 0; i < 4; ++i) DsList_AddC(list, i);
    DsList_AddMapC(list, map);
    // GetItem gives the stored value, mark included, unlike find_value. The handle was added as a
    // real, whose kind is 0, so only the mark remains.
    EXPECT_EQ(DsList_FromIndex(list)->GetItem(4)->kind, DS_MARK_MAP);
    EXPECT_EQ(DsList_FromIndex(list)->GetItem(0)->kind, VALUE_INT64);
    DsList_ClearC(list);
    EXPECT_EQ(Real(Call("ds_exists", {map, 1})), 0.0);
    EXPECT_EQ(DsList_FromIndex(list + 1), nullptr);
}

// Defined at namespace scope so that both exist before the test builds its link from
// kzl::BuiltinSlots().
kzl::Builtin gameListAdd("ds_list_add");
kzl::Builtin gameListFindValue("ds_list_find_value");

// Game code reaches the two hottest list built-ins past the dispatcher; every call must still do what the
// dispatcher's call does, reports included.
TEST_F(DsListTest, GameCodeCallsAddAndFindAsTheDispatcherDoes) {
    ds_testing::EnsureRegistered();
    static VariableRecord* noVariables[] = {nullptr};
    CompiledCodeLink link{nullptr, 0, 0, 0, 0, noVariables, kzl::BuiltinSlots(), nullptr, &ScriptTraceHead};
    Code_SetCompiledLink(&link);
    std::string error;
    // The link has to be resolved before the first call through either of the two objects above.
    ASSERT_TRUE(Code_ResolveLink(&error)) << error;
    kzl::Scope s(nullptr, nullptr, "kzl_Script_test");

    const int viaDispatcher = List();
    const int viaGameCode = List();
    ASSERT_EQ(viaGameCode, viaDispatcher + 1);
    // Each handle in the dispatcher's list's terms: the game-code list is the next handle.
    struct Case {
        const char* name;
        kzl::Value handleOffset;  // added to the list's handle, or a handle of another kind
        kzl::Value operand;       // the value added, then the position read
    };
    const Case cases[] = {
        {"a real handle and a real", kzl::Value(0.0), kzl::Value(7.0)},
        {"a text added", kzl::Value(0.0), kzl::Value("seven")},
        {"a handle that names nothing", kzl::Value(40.0), kzl::Value(1.0)},
        {"a fractional handle", kzl::Value(0.75), kzl::Value(2.0)},
        {"a handle given as text", kzl::Value("handle"), kzl::Value(3.0)},
        {"a position past the end", kzl::Value(0.0), kzl::Value(1000.0)},
        {"a negative position", kzl::Value(0.0), kzl::Value(-1.0)},
        {"a position 2^32 further on", kzl::Value(0.0), kzl::Value(4294967296.0 + 1)},
        {"a position given as text", kzl::Value(0.0), kzl::Value("1")},
    };
    // Turns an offset into a handle for the given list: 0.75 on list 1 gives 1.75, which still
    // names list 1, and a text offset gives the list's number as text.
    const auto handleFor = [](const kzl::Value& offset, int list) {
        if (offset.Raw()->kind != VALUE_REAL) return kzl::Value(std::to_string(list).c_str());
        return kzl::Value(list + offset.Raw()->real);
    };
    // The two lists are not reset between cases but grow side by side. Position 1 therefore finds
    // "seven" in the later cases, also when asked for as 2^32 + 1, whose low 32 bits are 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kzl::Value dispatcherHandle = handleFor(c.handleOffset, viaDispatcher);
        const kzl::Value gameHandle = handleFor(c.handleOffset, viaGameCode);

        Call("ds_list_add", {Arg(*dispatcherHandle.Raw()), Arg(*c.operand.Raw())});
        // Taken before the game-code call, so that a report from one route cannot be mistaken for
        // one from the other.
        const bool dispatcherReported = ReportedMissing();
        gameListAdd(s, gameHandle, c.operand);
        EXPECT_EQ(ReportedMissing(), dispatcherReported);
        EXPECT_EQ(Items(viaGameCode), Items(viaDispatcher));

        const auto found = Call("ds_list_find_value", {Arg(*dispatcherHandle.Raw()), Arg(*c.operand.Raw())});
        const bool dispatcherMissing = ReportedMissing();
        const kzl::Value gameFound = gameListFindValue(s, gameHandle, c.operand);
        EXPECT_EQ(ReportedMissing(), dispatcherMissing);
        EXPECT_EQ(gameFound.Raw()->kind, found.v.kind);
        // Reals and strings are compared by content; for other kinds, such as undefined, the equal
        // kind is the whole check.
        if (found.v.kind == VALUE_REAL) {
            EXPECT_EQ(gameFound.Raw()->real, found.v.real);
        } else if (found.v.kind == VALUE_STRING) {
            EXPECT_STREQ(Value_GetStringText(gameFound.Raw()), Text(found).c_str());
        }
    }
    // A text the list holds stays alive in it after the caller's value is gone.
    {
        // Both arguments are temporaries that end with this statement, so the list must have its
        // own hold on the text.
        gameListAdd(s, kzl::Value(static_cast<double>(viaGameCode)), kzl::Value(std::string("held").c_str()));
    }
    const kzl::Value last = gameListFindValue(s, kzl::Value(static_cast<double>(viaGameCode)),
                                              Real(Call("ds_list_size", {viaGameCode})) - 1);
    EXPECT_STREQ(Value_GetStringText(last.Raw()), "held");
    // Frees the code state set up from link while that local object still exists.
    Code_Free();
}

}  // namespace ds_list_test
