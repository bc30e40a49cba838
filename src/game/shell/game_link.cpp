// The compiled game code's link record: the table of compiled functions in code-record order, the variable names
// and built-in slots the code uses, and the head of the script trace. The game's code joins the table as it is
// written, in the data file's code-list order (global scripts, room creation code, object events, then scripts
// by game area).
#include <array>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/script_trace.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"

namespace {

constexpr CompiledFunction Script(const char* name, CompiledScript script) { return {name, nullptr, script}; }

constexpr std::array kCompiledFunctions = {
    // Logic and arithmetic helpers.
    Script("kzl_Script_GetAngleBetween2Points", kzl_Script_GetAngleBetween2Points),
    Script("kzl_Script_GetLineFunctionY", kzl_Script_GetLineFunctionY),
    Script("kzl_Script_GetMod", kzl_Script_GetMod),
    Script("kzl_Script_GetPieceLinearY", kzl_Script_GetPieceLinearY),
    Script("kzl_Script_GetVectorFromAngle", kzl_Script_GetVectorFromAngle),
    Script("kzl_Script_Iff", kzl_Script_Iff),
    Script("kzl_Script_IsDecimal", kzl_Script_IsDecimal),
    Script("kzl_Script_IsEven", kzl_Script_IsEven),
    Script("kzl_Script_IsOdd", kzl_Script_IsOdd),
    Script("kzl_Script_IsWithinRange", kzl_Script_IsWithinRange),
    Script("kzl_Script_smooth_direction", kzl_Script_smooth_direction),
    Script("kzl_Script_WrapAround", kzl_Script_WrapAround),
    // Random helpers.
    Script("kzl_Script_ArrayShuffle", kzl_Script_ArrayShuffle),
    Script("kzl_Script_Chance", kzl_Script_Chance),
    Script("kzl_Script_GetDistributedArr", kzl_Script_GetDistributedArr),
    Script("kzl_Script_GetRandomListItem", kzl_Script_GetRandomListItem),
    Script("kzl_Script_GetSemiRandomListItem", kzl_Script_GetSemiRandomListItem),
    Script("kzl_Script_GetSemiRandomNumber", kzl_Script_GetSemiRandomNumber),
    Script("kzl_Script_IR", kzl_Script_IR),
    Script("kzl_Script_IRDEV", kzl_Script_IRDEV),
    Script("kzl_Script_IRSKW", kzl_Script_IRSKW),
    // Game log.
    Script("kzl_Script_DLog", kzl_Script_DLog),
    Script("kzl_Script_ELog", kzl_Script_ELog),
    Script("kzl_Script_GetFormattedLog", kzl_Script_GetFormattedLog),
    Script("kzl_Script_ILog", kzl_Script_ILog),
    Script("kzl_Script_SaveLogOnFile", kzl_Script_SaveLogOnFile),
    Script("kzl_Script_TLog", kzl_Script_TLog),
    Script("kzl_Script_WLog", kzl_Script_WLog),
};

}  // namespace

void Code_GetCompiledLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr,
                             0,
                             var::kSlotCount,
                             var::kSlotCount,
                             static_cast<int32_t>(kCompiledFunctions.size()),
                             GameVariables(),
                             kzl::BuiltinSlots(),
                             kCompiledFunctions.data(),
                             &ScriptTraceHead};
}
