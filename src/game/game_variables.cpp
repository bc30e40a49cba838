/*
 * Turns the slot list and the built-in list into records and one table of pointers to them.
 * GameVariables builds both parts on its first call and returns the same table from then on. The
 * static storage keeps the pointers valid after it returns.
 */
#include "game/game_variables.h"

#include <array>
#include <vector>

#include "core/variable_names.h"

namespace builtin_var {

#define BUILTIN_VARIABLE(name) VariableRecord name{#name, -1};
#include "game/game_builtin_variables.inc"
#undef BUILTIN_VARIABLE

}  // namespace builtin_var

namespace {

constexpr std::array<const char*, var::kSlotCount> kSlotNames = {
#define SLOT(name) #name,
#define RESERVED_SLOT(name) "__" #name,
#include "game/game_variable_slots.inc"
#undef SLOT
#undef RESERVED_SLOT
};

VariableRecord* const kBuiltinVariables[] = {
#define BUILTIN_VARIABLE(name) &builtin_var::name,
#include "game/game_builtin_variables.inc"
#undef BUILTIN_VARIABLE
};

}  // namespace

VariableRecord** GameVariables() {
    static std::vector<VariableRecord> slots = [] {
        std::vector<VariableRecord> records;
        for (int32_t i = 0; i < var::kSlotCount; ++i)
            records.push_back({kSlotNames[static_cast<size_t>(i)], kVariableIdBase + i});
        return records;
    }();
    // These pointers lead into slots, which must be complete first: adding a record there later
    // could move the others and leave the table dangling.
    static std::vector<VariableRecord*> table = [] {
        std::vector<VariableRecord*> records;
        for (VariableRecord& record : slots) records.push_back(&record);
        for (VariableRecord* record : kBuiltinVariables) records.push_back(record);
        records.push_back(nullptr);
        return records;
    }();
    return table.data();
}
