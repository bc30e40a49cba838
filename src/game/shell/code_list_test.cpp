// The compiled-function table against the data file's code list: the order is the list's, written functions
// answer their records, and the rest do nothing in the form their record needs.
#include "game/shell/code_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/code_link.h"

namespace code_list_test {

int g_calls = 0;
void CountingEvent(CInstance*, CInstance*) { ++g_calls; }

TEST(CodeList, TheTableFollowsTheCodeListWithWrittenFunctionsInTheirPlaces) {
    const std::span<const char* const> list = GameCode_List();
    // A long list shows that the included file was really filled in, not left nearly empty.
    ASSERT_GT(list.size(), 1000u);
    EXPECT_STREQ(list[0], "kzl_GlobalScript_0");
    const std::string event = "kzl_Object_ObjMain_Create_0";
    // One name from the list and one outside it cover both outcomes: the first must land in its
    // place, the second must be left out.
    const CompiledFunction written[] = {{"kzl_Object_ObjMain_Create_0", CountingEvent, nullptr},
                                        {"kzl_Script_NotInTheList", nullptr, nullptr}};
    const std::vector<CompiledFunction> table = GameCode_OrderTable(written);
    ASSERT_EQ(table.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_STREQ(table[i].name, list[i]) << i;
        // Exactly one pointer may be set in each entry, the script one for script names and the
        // event one otherwise.
        const bool script = std::strncmp(list[i], "kzl_Script_", 11) == 0;
        EXPECT_EQ(table[i].script != nullptr, script) << list[i];
        EXPECT_EQ(table[i].event != nullptr, !script) << list[i];
        if (event == list[i]) {
            g_calls = 0;
            table[i].event(nullptr, nullptr);
            EXPECT_EQ(g_calls, 1);
        }
    }
    // This compares pointers, not text; it holds because GameCode_Unlisted hands back the name
    // pointer it was given.
    EXPECT_EQ(GameCode_Unlisted(written), (std::vector<const char*>{written[1].name}));
}

TEST(CodeList, EveryFunctionTheGameHasWrittenIsInTheCodeList) {
    EXPECT_TRUE(GameCode_Unlisted(GameCode_Written()).empty());
    // Names each stray function in the failure output.
    for (const char* name : GameCode_Unlisted(GameCode_Written())) ADD_FAILURE() << name << " has no code record";
}

}  // namespace code_list_test
