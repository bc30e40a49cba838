// The compiled game code's link record: the table of compiled functions in code-record order, the variable names
// and built-in slots the code uses, and the head of the script trace. Each game area hands over its own rows; the
// table takes the data file's code-list order from the assets manifest (code_list.h), with a do-nothing function
// for every record whose code is not written yet.
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/script_trace.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/shell/code_list.h"

std::span<const CompiledFunction> GameCode_Written() {
    static const std::vector<CompiledFunction> written = [] {
        std::vector<CompiledFunction> rows;
        for (auto area : {EffectsLink_Rows, HudLink_Rows, LegacyLink_Rows, LevelsLink_Rows, MenusLink_Rows,
                          PathfindingLink_Rows, ShellLink_Rows, SpeciesLink_Rows, StorageLink_Rows, TutorialLink_Rows,
                          UnitsLink_Rows, UtilityLink_Rows, WidgetsLink_Rows}) {
            const std::span<const CompiledFunction> own = area();
            rows.insert(rows.end(), own.begin(), own.end());
        }
        return rows;
    }();
    return written;
}

void Code_GetCompiledLink(CompiledCodeLink* link) {
    static const std::vector<CompiledFunction> table = GameCode_OrderTable(GameCode_Written());
    *link = CompiledCodeLink{nullptr,
                             0,
                             var::kSlotCount,
                             var::kSlotCount,
                             static_cast<int32_t>(table.size()),
                             GameVariables(),
                             kzl::BuiltinSlots(),
                             table.data(),
                             &ScriptTraceHead};
}
