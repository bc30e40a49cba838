// The text form of arrays whose cells hold a struct with a toString that changes or frees the array being written,
// or the array around it: every writer gives the array's text as its writing began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_data_flags.h"
#include "core/gc_collector.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/test_values.h"
#include "core/testing/to_string_struct.h"
#include "core/value_array.h"

namespace value_text_test {

using namespace core_testing;
namespace tv = test_values;

// The game's variable that holds the array being written.
TaggedValue g_array;

void Store(TaggedValue* array, int32_t index, const TaggedValue& value) { Variable_WriteElement(array, &value, index); }

// The cells 1, a struct (whose toString changes the game's array), and 3.
void FillRow(TaggedValue* array, const TaggedValue& changing) {
    Store(array, 0, tv::Real(1));
    Store(array, 1, changing);
    Store(array, 2, tv::Real(3));
}

// The changes, made through the game's variable, which owns the array.
void ReplaceTheInnerArray() { Store(&g_array, 0, tv::Real(0)); }
void AddRows() { Store(&g_array, 40 * ARRAY_INDEX_STRIDE, tv::Real(9)); }

// The writers of the text form: show_debug_message's text is its output without the line end.
constexpr const char* kWriters[] = {"string", "show_debug_message", "string_hash_to_newline"};

std::string WrittenBy(const char* writer, const TaggedValue& value) {
    if (std::string(writer) != "show_debug_message") return Text(writer, {value});
    static std::vector<std::string> outputs;
    outputs.clear();
    Console_SetLinkHook([](const char* text) { outputs.emplace_back(text); });
    ::testing::internal::CaptureStdout();
    Call(writer, {value});
    (void)::testing::internal::GetCapturedStdout();
    Console_SetLinkHook(nullptr);
    std::string message = outputs.empty() ? "" : outputs[0];
    if (!message.empty()) message.pop_back();
    return message;
}

class ChangedWhileWritten : public ::testing::Test {
protected:
    void SetUp() override { Value_InitUndefined(&g_array); }
    void TearDown() override { Value_Release(&g_array); }
};

TEST_F(ChangedWhileWritten, EveryWriterGivesTheArrayAsItsWritingBegan) {
    const struct {
        const char* what;
        void (*change)();
        bool nested;  // the struct sits in an array in the written array's first cell
        const char* text;
    } cases[] = {
        {"the inner array replaced (freed)", ReplaceTheInnerArray, true, "{ { { { 1,s,3 },  } },  }"},
        {"rows added to the written array", AddRows, false, "{ { 1,s,3 },  }"},
        {"rows added around the inner array", AddRows, true, "{ { { { 1,s,3 },  } },  }"},
    };
    for (const auto& c : cases) {
        for (const char* writer : kWriters) {
            SCOPED_TRACE(std::string(c.what) + ", " + writer);
            Value_Release(&g_array);
            Value_InitUndefined(&g_array);
            const ToStringStruct changing("s", c.change);
            if (c.nested) {
                TaggedValue row;
                Value_InitUndefined(&row);
                FillRow(&row, changing.value);
                Store(&g_array, 0, row);
                Value_Release(&row);
            } else {
                FillRow(&g_array, changing.value);
            }
            EXPECT_EQ(WrittenBy(writer, g_array), c.text);
        }
    }
}

// A struct that the change leaves held by nothing but the text's copy of the array stays alive through a
// collection the change runs, and is written.
TEST_F(ChangedWhileWritten, ACollectionInTheToStringKeepsTheCopiedCells) {
    ZARaziduRira* const savedGlobal = GlobalObject;
    RunnerHeader_GCEnabled = true;
    GlobalObject = ZARaziduRira_Alloc(1, VALUE_UNDEFINED, true);
    GC_GameLoad(GlobalObject);
    {
        TaggedValue row;
        Value_InitUndefined(&row);
        const ToStringStruct dropping("s", [] {
            ReplaceTheInnerArray();
            GC_Collect(3, 0, true);
        });
        const ToStringStruct answeringT("t");
        Store(&row, 0, dropping.value);
        Store(&row, 1, answeringT.value);
        Store(&g_array, 0, row);
        Value_Release(&row);
        const Result text = Call("string", {g_array});
        EXPECT_STREQ(Value_GetStringText(&text.v), "{ { { { s,t },  } },  }");
    }
    Value_Release(&g_array);
    Value_InitUndefined(&g_array);
    GC_Flush();
    RunnerHeader_GCEnabled = false;
    GlobalObject = savedGlobal;
}

void DropTheArray() {
    Value_Release(&g_array);
    Value_InitReal(&g_array, 0);
}

// An operator's type error writes both operands' texts: the left one's toString may free the array whose cells both
// operands are, and both texts and kinds are still written.
TEST_F(ChangedWhileWritten, ATypeErrorWritesBothOperandsThoughTheLeftOnesToStringFreesTheirArray) {
    const ToStringStruct dropping("s", DropTheArray);
    FillRow(&g_array, dropping.value);
    TaggedValue* left = const_cast<TaggedValue*>(Cell(g_array, 0, 1));
    const TaggedValue* right = Cell(g_array, 0, 2);
    runner::CatchingErrors = true;
    Value_AddAssign(left, right);
    runner::CatchingErrors = false;
    EXPECT_TRUE(runner::ErrorRaised);
    runner::ErrorRaised = false;
    EXPECT_EQ(std::string(Error_PendingText), "invalid type for += lhs=s (type=" + std::to_string(VALUE_OBJECT) +
                                                  "), rhs=3 (type=" + std::to_string(VALUE_REAL) + ")");
}

}  // namespace value_text_test
