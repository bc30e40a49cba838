// The levels area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/levels/levels_stand_ins.h"

std::span<const CompiledFunction> LevelsLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // Stand-ins until the scripts are written (levels_stand_ins.h).
        SCRIPT_ROW(kzl_Script_LevelSetup),
        SCRIPT_ROW(kzl_Script_RoomChunkNameReset),
        SCRIPT_ROW(kzl_Script_LevelRoomSpawn),
        SCRIPT_ROW(kzl_Script_CleanupLevel),
        SCRIPT_ROW(kzl_Script_GetGridXY),
    };
    return kRows;
}
