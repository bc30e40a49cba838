// The game's link against its name lists: every code record has at most one row across the areas, every variable
// slot carries its enumerator's name, and every built-in handle its built-in's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_link.h"
#include "core/variable_names.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/code_list.h"
#include "game/widgets/tagged_text_layout.h"
#include "game_asset_indices.h"

namespace game_link_test {

TEST(GameLink, NoRecordHasTwoRowsAcrossTheAreas) {
    std::set<std::string_view> seen;
    for (const CompiledFunction& row : GameCode_Written()) {
        EXPECT_TRUE(seen.insert(row.name).second) << row.name << " has two rows";
        EXPECT_TRUE((row.event != nullptr) != (row.script != nullptr)) << row.name;
    }
    EXPECT_GT(seen.size(), 500u);
}

// The tagged text's helpers are scripts of the data file like every other: each has its place in the script table
// and its record runs the function written for it.
TEST(GameLink, TheTaggedTextHelpersHaveTheirPlacesAndTheirRows) {
    const struct {
        int place;
        const char* record;
        CompiledScript function;
    } helpers[] = {
        {scripts::_ctb_build_word_list, "kzl_Script__ctb_build_word_list", kzl_Script__ctb_build_word_list},
        {scripts::_ctb_word_to_message, "kzl_Script__ctb_word_to_message", kzl_Script__ctb_word_to_message},
        {scripts::_ctb_create_tag, "kzl_Script__ctb_create_tag", kzl_Script__ctb_create_tag},
        {scripts::_ctb_create_word, "kzl_Script__ctb_create_word", kzl_Script__ctb_create_word},
    };
    const std::vector<CompiledFunction> table = GameCode_OrderTable(GameCode_Written());
    for (const auto& helper : helpers) {
        const auto row = std::find_if(table.begin(), table.end(), [&](const CompiledFunction& f) {
            return std::string_view(f.name) == helper.record;
        });
        ASSERT_NE(row, table.end()) << helper.record;
        EXPECT_EQ(row->script, helper.function) << helper.record;
        EXPECT_GE(helper.place, 0);
    }
}

TEST(GameLink, EverySlotOfTheVariableTableIsNamedAfterItsEnumerator) {
    const struct {
        var::Slot slot;
        std::string name;
    } slots[] = {
#define SLOT(name) {var::name, #name},
#define RESERVED_SLOT(name) {var::name, "__" #name},
#include "game/game_variable_slots.inc"
#undef SLOT
#undef RESERVED_SLOT
    };
    ASSERT_EQ(std::size(slots), static_cast<size_t>(var::kSlotCount));
    VariableRecord** table = GameVariables();
    for (const auto& [slot, name] : slots) {
        EXPECT_EQ(table[slot]->name, name) << slot;
        EXPECT_EQ(table[slot]->id, kVariableIdBase + slot) << name;
    }
    // A few by hand, the reserved form among them.
    EXPECT_STREQ(table[var::MsgLog]->name, "MsgLog");
    EXPECT_STREQ(table[var::objectNames]->name, "__objectNames");
    EXPECT_STREQ(table[var::d3dDeprecatedMessage]->name, "__d3dDeprecatedMessage");
    // The built-in variables follow the slots, then the table ends.
    EXPECT_STREQ(table[var::kSlotCount]->name, "current_time");
    size_t count = 0;
    while (table[count] != nullptr) ++count;
    EXPECT_GT(count, static_cast<size_t>(var::kSlotCount));
}

TEST(GameLink, EveryBuiltinHandleIsNamedOnceAfterItsBuiltin) {
    const struct {
        const kzl::Builtin& handle;
        std::string name;
    } handles[] = {
#define BUILTIN(name) {fn::name, #name},
#define BUILTIN_NAMED(handle, name) {fn::handle, name},
#include "game/game_builtins.inc"
#undef BUILTIN
#undef BUILTIN_NAMED
    };
    std::set<std::string> seen;
    for (const auto& [handle, name] : handles) {
        EXPECT_EQ(handle.Slot().name, name);
        EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
    }
    EXPECT_EQ(fn::NewKZLArray.Slot().name, std::string("@@NewKZLArray@@"));
}

}  // namespace game_link_test
