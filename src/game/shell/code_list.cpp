/*
 * Joins the names of the included code list to the functions written in C++. GameCode_OrderTable
 * walks the list and fills the gaps, while GameCode_Unlisted checks the opposite direction.
 */
#include "game/shell/code_list.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr const char* kCodeList[] = {
#include "game_code_list.inc"
};

void DoesNothing(CInstance*, CInstance*) {}

TaggedValue& ReturnsNothing(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) { return result; }

}  // namespace

std::span<const char* const> GameCode_List() { return kCodeList; }

std::vector<CompiledFunction> GameCode_OrderTable(std::span<const CompiledFunction> written) {
    std::unordered_map<std::string_view, const CompiledFunction*> byName;
    // Of two functions with the same name the first one wins, because emplace leaves an existing
    // key alone.
    for (const CompiledFunction& function : written) byName.emplace(function.name, &function);
    std::vector<CompiledFunction> table;
    table.reserve(std::size(kCodeList));
    for (const char* name : kCodeList) {
        if (auto found = byName.find(name); found != byName.end()) {
            table.push_back(*found->second);
        } else if (std::strncmp(name, "kzl_Script_", 11) == 0) {
            table.push_back({name, nullptr, ReturnsNothing});
        } else {
            table.push_back({name, DoesNothing, nullptr});
        }
    }
    return table;
}

std::vector<const char*> GameCode_Unlisted(std::span<const CompiledFunction> written) {
    const std::unordered_set<std::string_view> listed(std::begin(kCodeList), std::end(kCodeList));
    std::vector<const char*> unlisted;
    for (const CompiledFunction& function : written) {
        if (!listed.count(function.name)) unlisted.push_back(function.name);
    }
    return unlisted;
}
