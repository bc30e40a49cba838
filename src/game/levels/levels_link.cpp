// The levels area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include <vector>

#include "game/levels/abstract_unit_types.h"
#include "game/levels/active_region.h"
#include "game/levels/biome_settings.h"
#include "game/levels/biome_writers.h"
#include "game/levels/block_merge.h"
#include "game/levels/board_blank_rectangle.h"
#include "game/levels/board_grid.h"
#include "game/levels/chunk_capture.h"
#include "game/levels/chunk_copy.h"
#include "game/levels/chunk_rooms.h"
#include "game/levels/chunk_selection.h"
#include "game/levels/farm_units_writer.h"
#include "game/levels/food_web_structure.h"
#include "game/levels/forest_units_writer.h"
#include "game/levels/game_board_controller.h"
#include "game/levels/level_backgrounds.h"
#include "game/levels/level_build_state.h"
#include "game/levels/level_cleanup.h"
#include "game/levels/level_eggs_nests_packs.h"
#include "game/levels/level_events.h"
#include "game/levels/level_exit_port.h"
#include "game/levels/level_flying_units.h"
#include "game/levels/level_plants_ponds.h"
#include "game/levels/level_powerups.h"
#include "game/levels/level_scenarios.h"
#include "game/levels/level_setup.h"
#include "game/levels/player_placement.h"
#include "game/levels/pointer_cursor.h"
#include "game/levels/powerup_distribution.h"
#include "game/levels/transport_portal.h"
#include "game/levels/unit_placer.h"
#include "game/levels/unit_validation.h"

// Builds the list on the first call and hands out a view of it on every call. The fixed table
// comes first in its written order, then whatever ChunkRoom_Rows gives, so the chunk rooms' rows
// are kept there and not in this table. The caller gets no copy: the span points into storage that
// this function keeps until the program ends. Nothing here compares names, so a name listed twice,
// in the table or across both sources, reaches the caller twice.
std::span<const CompiledFunction> LevelsLink_Rows() {
    // SCRIPT_ROW and CODE_ROW are given only the function, while CodeRow takes the record's name
    // as text beside it. That lets several records share one function: Alarm_1 to Alarm_7 use the
    // function of Alarm_0, and Other_5 and Other_3 use that of Destroy_0, so a change to either
    // function reaches all the records that share it. The text is not tied to a declaration, so a
    // misspelt name in a CodeRow still compiles. Being constexpr, the table is fixed at compile
    // time and has no start-up order to mind.
    static constexpr CompiledFunction kRows[] = {
        SCRIPT_ROW(kzl_Script_CreateChunkArray),
        SCRIPT_ROW(kzl_Script_GetRandomRoomChunkName),
        CODE_ROW(kzl_Room_RoomLoad_Create),
        CODE_ROW(kzl_Room_RoomGame_Create),
        CODE_ROW(kzl_Room_RoomNextLevel_Create),
        SCRIPT_ROW(kzl_Script_SetLevelBiom),
        SCRIPT_ROW(kzl_Script_GetGameLevel),
        SCRIPT_ROW(kzl_Script_LevelToStr),
        SCRIPT_ROW(kzl_Script_GetLevelDifficultyPerc),
        SCRIPT_ROW(kzl_Script_GetSectionDifficultyPerc),
        SCRIPT_ROW(kzl_Script_LevelRoomSpawn),
        SCRIPT_ROW(kzl_Script_GetValidUnitArr),
        SCRIPT_ROW(kzl_Script_GetAlternativeUnit),
        SCRIPT_ROW(kzl_Script_OptimiseUnits),
        SCRIPT_ROW(kzl_Script_OptimiseUnitsInit),
        // The board grid, the pointer's cursor and the food web's groups.
        SCRIPT_ROW(kzl_Script_GetGridXY),
        SCRIPT_ROW(kzl_Script_GetGridCel),
        SCRIPT_ROW(kzl_Script_SetGridCel),
        SCRIPT_ROW(kzl_Script_SetupPathfinding),
        SCRIPT_ROW(kzl_Script_GetMouseOverUnitCursor),
        SCRIPT_ROW(kzl_Script_CreateFoodWebStructure),
        // The chunk rooms' capture and their copy onto the board.
        SCRIPT_ROW(kzl_Script_RoomChunkNameReset),
        SCRIPT_ROW(kzl_Script_RoomChunkRead),
        SCRIPT_ROW(kzl_Script_RoomChunkReadObjs),
        SCRIPT_ROW(kzl_Script_RoomChunkReadTiles),
        SCRIPT_ROW(kzl_Script_RoomChunkWriteTiles),
        SCRIPT_ROW(kzl_Script_RoomChunkWriteObjs),
        // The unit placer, the player's animal and the placeholders' replacements.
        SCRIPT_ROW(kzl_Script_AddLevelUnits),
        SCRIPT_ROW(kzl_Script_AddLevelPlayer),
        SCRIPT_ROW(kzl_Script_AddAbstractType),
        // The content placers over it.
        SCRIPT_ROW(kzl_Script_AddLevelExitPort),
        SCRIPT_ROW(kzl_Script_AddLevelEggs),
        SCRIPT_ROW(kzl_Script_AddLevelNests),
        SCRIPT_ROW(kzl_Script_AddLevelPack),
        SCRIPT_ROW(kzl_Script_AddLevelPlants),
        SCRIPT_ROW(kzl_Script_AddLevelPonds),
        SCRIPT_ROW(kzl_Script_AddLevelFlyingBirds),
        SCRIPT_ROW(kzl_Script_AddLevelButterflies),
        SCRIPT_ROW(kzl_Script_script580),
        // The level's backgrounds, timed events, power-up maxima and clean-up.
        SCRIPT_ROW(kzl_Script_AddLevelBackground),
        SCRIPT_ROW(kzl_Script_ResetBackgrounds),
        SCRIPT_ROW(kzl_Script_AddLevelEvent),
        SCRIPT_ROW(kzl_Script_ExecuteGameEvent),
        SCRIPT_ROW(kzl_Script_ResetLevelPowerups),
        SCRIPT_ROW(kzl_Script_AssignLevelPowerups),
        SCRIPT_ROW(kzl_Script_AddLevelPowerups),
        SCRIPT_ROW(kzl_Script_CleanupLevel),
        // The biome writers and the units writers.
        SCRIPT_ROW(kzl_Script_Lev_ForestGreen_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_ForestArctic_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_ForestFarm_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_Cave_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_Volcano_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_Swamp_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_Desert_Tiles),
        SCRIPT_ROW(kzl_Script_Lev_Forest_Units),
        SCRIPT_ROW(kzl_Script_Lev_ForestFarm_Units),
        SCRIPT_ROW(kzl_Script_Lev_Scenarios),
        // The level's three stages.
        SCRIPT_ROW(kzl_Script_LevelSetup),
        // The veil over the board while a HUD menu is open.
        SCRIPT_ROW(kzl_Script_GameBoardDrawBlankRectangle),
        // The controller of the played level and the transport portal.
        SCRIPT_ROW(kzl_Script_GameBoardCreate),
        SCRIPT_ROW(kzl_Script_GameBoardBeginStep),
        SCRIPT_ROW(kzl_Script_GameBoardEndStep),
        SCRIPT_ROW(kzl_Script_GameBoardDraw),
        SCRIPT_ROW(kzl_Script_GameBoardEndDraw),
        SCRIPT_ROW(kzl_Script_GameBoardDestroy),
        CODE_ROW(kzl_Object_ObjGameBoard_PreCreate_0),
        CODE_ROW(kzl_Object_ObjGameBoard_Create_0),
        CODE_ROW(kzl_Object_ObjGameBoard_Step_1),
        CODE_ROW(kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_1", kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_2", kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_3", kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_4", kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_5", kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_6", kzl_Object_ObjGameBoard_Alarm_0),
        CodeRow("kzl_Object_ObjGameBoard_Alarm_7", kzl_Object_ObjGameBoard_Alarm_0),
        CODE_ROW(kzl_Object_ObjGameBoard_Step_2),
        CODE_ROW(kzl_Object_ObjGameBoard_Draw_0),
        CODE_ROW(kzl_Object_ObjGameBoard_Draw_73),
        CODE_ROW(kzl_Object_ObjGameBoard_Destroy_0),
        CodeRow("kzl_Object_ObjGameBoard_Other_5", kzl_Object_ObjGameBoard_Destroy_0),
        CodeRow("kzl_Object_ObjGameBoard_Other_3", kzl_Object_ObjGameBoard_Destroy_0),
        CODE_ROW(kzl_Object_ObjTransPort_Create_0),
        CODE_ROW(kzl_Object_ObjTransPort_Collision_512be3c5_42b2_4949_9da5_b453331e3630),
    };
    // A vector joins the two sources because the table's length is fixed, while the chunk rooms'
    // rows arrive as a span whose length is read at run time. The initialiser runs once, on the
    // first call, and the language makes any other thread that arrives meanwhile wait for it. The
    // insert copies the rows, so their source is not needed afterwards, and an empty span adds
    // nothing. The vector is const, so it cannot regrow later and leave spans already handed out
    // pointing at freed storage.
    static const std::vector<CompiledFunction> rows = [] {
        std::vector<CompiledFunction> all(std::begin(kRows), std::end(kRows));
        const std::span<const CompiledFunction> chunkRooms = ChunkRoom_Rows();
        all.insert(all.end(), chunkRooms.begin(), chunkRooms.end());
        return all;
    }();
    // The vector turns into a span over its own elements here, without a copy. This depends on the
    // vector being static: a span over an ordinary local would dangle as soon as the function
    // returned.
    return rows;
}
