// The utility area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/utility/csv_tables.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/instance_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/placeholders.h"
#include "game/utility/pointer_input.h"
#include "game/utility/random_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/text_helpers.h"
#include "game/utility/time_helpers.h"
#include "game/utility/value_map.h"
#include "game/utility/view_geometry.h"

// Gives the link a read-only view of the utility rows, grouped by subject. A script added to one
// of the utility headers needs its own row here as well, since declaring it does not put it in the
// table. Each function named in a row must be declared by an included header. The names are kept
// exactly as the functions are spelled, including mixed forms such as
// kzl_Script_PLaySoundHeartBeat and kzl_Script_string_trim_trail, so tidying a spelling here alone
// would no longer compile. The table is constexpr, so the rows are fixed at compile time and
// calling this has no start-up order to respect.
std::span<const CompiledFunction> UtilityLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // Logic and arithmetic helpers.
        SCRIPT_ROW(kzl_Script_GetAngleBetween2Points),
        SCRIPT_ROW(kzl_Script_GetLineFunctionY),
        SCRIPT_ROW(kzl_Script_GetMod),
        SCRIPT_ROW(kzl_Script_GetPieceLinearY),
        SCRIPT_ROW(kzl_Script_GetVectorFromAngle),
        SCRIPT_ROW(kzl_Script_Iff),
        SCRIPT_ROW(kzl_Script_IsDecimal),
        SCRIPT_ROW(kzl_Script_IsEven),
        SCRIPT_ROW(kzl_Script_IsOdd),
        SCRIPT_ROW(kzl_Script_IsWithinRange),
        SCRIPT_ROW(kzl_Script_smooth_direction),
        SCRIPT_ROW(kzl_Script_WrapAround),
        // Time and alarm helpers.
        SCRIPT_ROW(kzl_Script_AlarmExpired),
        SCRIPT_ROW(kzl_Script_AlarmRestartIfExpired),
        SCRIPT_ROW(kzl_Script_GetTodayString),
        SCRIPT_ROW(kzl_Script_TimeDelayMsec),
        SCRIPT_ROW(kzl_Script_TimeToStr),
        // Pointer input helpers.
        SCRIPT_ROW(kzl_Script_IsInputPressed),
        SCRIPT_ROW(kzl_Script_IsMouseOutsideWindow),
        // Random helpers.
        SCRIPT_ROW(kzl_Script_ArrayShuffle),
        SCRIPT_ROW(kzl_Script_Chance),
        SCRIPT_ROW(kzl_Script_GetDistributedArr),
        SCRIPT_ROW(kzl_Script_GetRandomListItem),
        SCRIPT_ROW(kzl_Script_GetSemiRandomListItem),
        SCRIPT_ROW(kzl_Script_GetSemiRandomNumber),
        SCRIPT_ROW(kzl_Script_IR),
        SCRIPT_ROW(kzl_Script_IRDEV),
        SCRIPT_ROW(kzl_Script_IRSKW),
        // Text conversions and string helpers.
        SCRIPT_ROW(kzl_Script_ArrayToStr),
        SCRIPT_ROW(kzl_Script_BoolToStr),
        SCRIPT_ROW(kzl_Script_GetFormattedPercent),
        SCRIPT_ROW(kzl_Script_GetIndexFromString),
        SCRIPT_ROW(kzl_Script_GetStringFromIndex),
        SCRIPT_ROW(kzl_Script_GetTrimText),
        SCRIPT_ROW(kzl_Script_IdToStr),
        SCRIPT_ROW(kzl_Script_ListToStr),
        SCRIPT_ROW(kzl_Script_NumToStr),
        SCRIPT_ROW(kzl_Script_OsToStr),
        SCRIPT_ROW(kzl_Script_StrContains),
        SCRIPT_ROW(kzl_Script_string_trim_trail),
        SCRIPT_ROW(kzl_Script_StringReverse),
        SCRIPT_ROW(kzl_Script_StringSplitToArray),
        SCRIPT_ROW(kzl_Script_StringSplitToList),
        SCRIPT_ROW(kzl_Script_StrLimit),
        SCRIPT_ROW(kzl_Script_StrToArray),
        SCRIPT_ROW(kzl_Script_StrToNum),
        SCRIPT_ROW(kzl_Script_VectToStr),
        // Data-structure helpers.
        SCRIPT_ROW(kzl_Script_array_to_list),
        SCRIPT_ROW(kzl_Script_DeleteListItem),
        SCRIPT_ROW(kzl_Script_DisplayDsList),
        SCRIPT_ROW(kzl_Script_DisplayDsMap),
        SCRIPT_ROW(kzl_Script_DsGridValidate),
        SCRIPT_ROW(kzl_Script_IsInArray),
        SCRIPT_ROW(kzl_Script_IsInList),
        SCRIPT_ROW(kzl_Script_IsKeyInMap),
        SCRIPT_ROW(kzl_Script_IsValueInMap),
        SCRIPT_ROW(kzl_Script_list_to_array),
        // View, room and grid geometry.
        SCRIPT_ROW(kzl_Script_DistanceToObject),
        SCRIPT_ROW(kzl_Script_GetSpiralArray),
        SCRIPT_ROW(kzl_Script_IsLineOfSight),
        SCRIPT_ROW(kzl_Script_IsPointInView),
        SCRIPT_ROW(kzl_Script_RectCreate),
        SCRIPT_ROW(kzl_Script_RectOffset),
        SCRIPT_ROW(kzl_Script_SmartSnapTile),
        SCRIPT_ROW(kzl_Script_SnapTile),
        SCRIPT_ROW(kzl_Script_SnapTileViewX),
        SCRIPT_ROW(kzl_Script_SnapTileViewY),
        SCRIPT_ROW(kzl_Script_VX),
        SCRIPT_ROW(kzl_Script_VXW),
        SCRIPT_ROW(kzl_Script_VY),
        SCRIPT_ROW(kzl_Script_VYH),
        SCRIPT_ROW(kzl_Script_WithinArena),
        SCRIPT_ROW(kzl_Script_WithinRoom),
        // CSV tables.
        SCRIPT_ROW(kzl_Script_CsvExample),
        SCRIPT_ROW(kzl_Script_CsvLoad),
        SCRIPT_ROW(kzl_Script_CSVPrint),
        SCRIPT_ROW(kzl_Script_CsvSave),
        // Drawing, instance and placeholder helpers.
        SCRIPT_ROW(kzl_Script_DisplayStatus),
        SCRIPT_ROW(kzl_Script_InstanceCreateLayer),
        SCRIPT_ROW(kzl_Script_LoadCfgMap),
        SCRIPT_ROW(kzl_Script_LoadSpriteFromURL),
        SCRIPT_ROW(kzl_Script_MainCfgReadData),
        SCRIPT_ROW(kzl_Script_MMapCreate),
        SCRIPT_ROW(kzl_Script_MMapSet),
        SCRIPT_ROW(kzl_Script_SaveCfgMap),
        SCRIPT_ROW(kzl_Script_SetDefaultAlignment),
        SCRIPT_ROW(kzl_Script_ShowGlow),
        // Sound channels and unit vocalisation.
        SCRIPT_ROW(kzl_Script_PlayMusic),
        SCRIPT_ROW(kzl_Script_PLaySoundHeartBeat),
        SCRIPT_ROW(kzl_Script_PlaySoundAmbient),
        SCRIPT_ROW(kzl_Script_PlaySoundHi),
        SCRIPT_ROW(kzl_Script_PlaySoundLo),
        SCRIPT_ROW(kzl_Script_SetMusic),
        SCRIPT_ROW(kzl_Script_SetSound),
        SCRIPT_ROW(kzl_Script_StopSound),
    };
    // The array converts to a span that takes its length from the array type, so adding or
    // removing a row needs no count to be updated. The span does not own the rows; it stays valid
    // after the return only because the table is static, and a plain local array would leave the
    // caller with a dangling view. Repeated calls give a view of the same rows.
    return kRows;
}
