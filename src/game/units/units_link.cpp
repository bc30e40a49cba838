// The units area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/units/behaviour_programme.h"
#include "game/units/board_queries.h"
#include "game/units/board_view.h"
#include "game/units/food_web.h"
#include "game/units/health_displays.h"
#include "game/units/move_targets.h"
#include "game/units/npc_forced_pause.h"
#include "game/units/npc_path_step.h"
#include "game/units/npc_state_machine.h"
#include "game/units/player_animal.h"
#include "game/units/player_auto_move.h"
#include "game/units/player_control.h"
#include "game/units/player_path_step.h"
#include "game/units/player_score.h"
#include "game/units/player_state_machine.h"
#include "game/units/powerup_triggers.h"
#include "game/units/predator_prey_signals.h"
#include "game/units/random_move_targets.h"
#include "game/units/species_record.h"
#include "game/units/state_executors.h"
#include "game/units/unit_animation.h"
#include "game/units/unit_begin_step.h"
#include "game/units/unit_catalogue.h"
#include "game/units/unit_collision.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_debug_display.h"
#include "game/units/unit_draw.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_parent_events.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_resurrection.h"
#include "game/units/unit_state_machine.h"
#include "game/units/unit_stats.h"
#include "game/units/unit_step_cycle.h"
#include "game/units/unit_tree.h"
#include "game/units/unit_vocalisation.h"
#include "game/units/vitals.h"
#include "game/units/weighted_grid.h"
#include "game/units/weighted_move.h"

// Hands the link a read-only view of this area's rows; nothing is copied or registered here. To
// make another function of the area known through this table, include the header that declares it
// and add a row for it. A name that is not declared stops the build, whereas a row that was left
// out does not show up in this file at all.
std::span<const CompiledFunction> UnitsLink_Rows() {
    // Static storage is what keeps the returned span valid, since a plain local array would be
    // gone once the function returned. Being constexpr, the rows are fixed at compile time and do
    // not depend on the start-up order of other files, and the array takes its length from the
    // list, so no count needs updating. The macro rows name just the function. CodeRow spells out
    // the record's name beside the function, which lets UnitParent_EmptyAlarm answer nine alarm
    // records, 0 to 3 and 6 to 10, while alarm 11 has a function of its own.
    static constexpr CompiledFunction kRows[] = {
        // Unit animation frames.
        SCRIPT_ROW(kzl_Script_GetValidImageIndex),
        // Unit statistics and combat figures.
        SCRIPT_ROW(kzl_Script_GetPackStrength),
        SCRIPT_ROW(kzl_Script_GetStandardSpec),
        SCRIPT_ROW(kzl_Script_GetStatAcuity),
        SCRIPT_ROW(kzl_Script_GetStatHealth),
        SCRIPT_ROW(kzl_Script_GetStatSpeed),
        SCRIPT_ROW(kzl_Script_GetStatStrength),
        SCRIPT_ROW(kzl_Script_GetTooWeakToFight),
        SCRIPT_ROW(kzl_Script_GetUnitDamage),
        SCRIPT_ROW(kzl_Script_GetUnitEnergy),
        SCRIPT_ROW(kzl_Script_GetUnitSpeedDowngrade),
        SCRIPT_ROW(kzl_Script_GetUnitSpeedUpgrade),
        // Board and unit queries.
        SCRIPT_ROW(kzl_Script_GetAIDiversityRatio),
        SCRIPT_ROW(kzl_Script_GetFreeGridCelXY),
        SCRIPT_ROW(kzl_Script_GetNearestUnitInstance),
        SCRIPT_ROW(kzl_Script_GetPowerupSprite),
        SCRIPT_ROW(kzl_Script_GetUnitPortrait),
        SCRIPT_ROW(kzl_Script_GetUnitSnapped),
        // The unit state machine.
        SCRIPT_ROW(kzl_Script_IsValidState),
        SCRIPT_ROW(kzl_Script_SetUState),
        // Behaviour programmes.
        SCRIPT_ROW(kzl_Script_ForceSynchCount),
        SCRIPT_ROW(kzl_Script_ForceUnitBehavior),
        SCRIPT_ROW(kzl_Script_GetUnitBehaviorNextPos),
        SCRIPT_ROW(kzl_Script_GetUnitBehaviorNextType),
        SCRIPT_ROW(kzl_Script_RestartUnitBehavior),
        SCRIPT_ROW(kzl_Script_SetNextUnitBehavior),
        SCRIPT_ROW(kzl_Script_SetUnitBehavior),
        SCRIPT_ROW(kzl_Script_SetUnitBehaviorNextPos),
        // Food-web relations.
        SCRIPT_ROW(kzl_Script_IsCarnivore),
        SCRIPT_ROW(kzl_Script_IsCombinedAggression),
        SCRIPT_ROW(kzl_Script_IsMyEnemy),
        SCRIPT_ROW(kzl_Script_IsMyPred),
        SCRIPT_ROW(kzl_Script_IsMyPrey),
        SCRIPT_ROW(kzl_Script_IsSameSpeciesAggressive),
        SCRIPT_ROW(kzl_Script_OptimizeDoruzuLists),
        SCRIPT_ROW(kzl_Script_SetMyRelationToPlayer),
        // Vitals and the player's score.
        SCRIPT_ROW(kzl_Script_SetUnitFood),
        SCRIPT_ROW(kzl_Script_SetUnitHealth),
        SCRIPT_ROW(kzl_Script_SetUnitHydration),
        SCRIPT_ROW(kzl_Script_SetUnitStamina),
        SCRIPT_ROW(kzl_Script_UpdatePlayerScore),
        SCRIPT_ROW(kzl_Script_UpdatePlayerTotalPoints),
        SCRIPT_ROW(kzl_Script_UpdateUnitFood),
        SCRIPT_ROW(kzl_Script_UpdateUnitHealth),
        SCRIPT_ROW(kzl_Script_UpdateUnitHydration),
        // Unit predicates.
        SCRIPT_ROW(kzl_Script_IsAbstractUnit),
        SCRIPT_ROW(kzl_Script_IsAutoPlayer),
        SCRIPT_ROW(kzl_Script_IsHighVitals),
        SCRIPT_ROW(kzl_Script_IsImmovable),
        SCRIPT_ROW(kzl_Script_IsLowVitals),
        SCRIPT_ROW(kzl_Script_IsPortalOpen),
        SCRIPT_ROW(kzl_Script_IsUnitCloseby),
        SCRIPT_ROW(kzl_Script_IsUnitOscillating),
        // Sound channels and unit vocalisation.
        SCRIPT_ROW(kzl_Script_UnitVocalize),
        // The species record.
        SCRIPT_ROW(kzl_Script_SetUnitBlend),
        SCRIPT_ROW(kzl_Script_SetUnitBlendLevel),
        SCRIPT_ROW(kzl_Script_SetUnitCounters),
        SCRIPT_ROW(kzl_Script_SetUnitId),
        SCRIPT_ROW(kzl_Script_SetUnitImageStyle),
        SCRIPT_ROW(kzl_Script_SetUnitInactiveCount),
        SCRIPT_ROW(kzl_Script_SetUnitIntel),
        SCRIPT_ROW(kzl_Script_SetUnitVitals),
        // Pointer markers, camera scroll and depth order.
        SCRIPT_ROW(kzl_Script_SetAnimatedTrackTarget),
        SCRIPT_ROW(kzl_Script_SetAnimatedUnitTarget),
        SCRIPT_ROW(kzl_Script_SetCameraScroll),
        SCRIPT_ROW(kzl_Script_SetDepthZSorted),
        // The board objects' tree and its Create scripts.
        SCRIPT_ROW(kzl_Script_BlockParentCreate),
        SCRIPT_ROW(kzl_Script_DecoParentCreate),
        SCRIPT_ROW(kzl_Script_GrandParenCreate),
        SCRIPT_ROW(kzl_Script_UnitParentCreate),
        CODE_ROW(kzl_Object_ObjGrandParent_Create_0),
        CODE_ROW(kzl_Object_ObjGrandParent_PreCreate_0),
        CODE_ROW(kzl_Object_ObjParentBlock_Create_0),
        CODE_ROW(kzl_Object_ObjParentBlock_Destroy_0),
        CODE_ROW(kzl_Object_ObjParentBlock_Step_2),
        CODE_ROW(kzl_Object_ObjParentBlock_Draw_0),
        CODE_ROW(kzl_Object_ObjParentBlock_PreCreate_0),
        CODE_ROW(kzl_Object_ObjParentDeco_Create_0),
        CODE_ROW(kzl_Object_ObjParentDeco_Destroy_0),
        CODE_ROW(kzl_Object_ObjParentDeco_Step_2),
        CODE_ROW(kzl_Object_ObjParentDeco_Draw_0),
        CODE_ROW(kzl_Object_ObjParentDeco_PreCreate_0),
        CODE_ROW(kzl_Object_ObjParentUnit_PreCreate_0),
        CODE_ROW(kzl_Object_ObjParentUnit_Create_0),
        CODE_ROW(kzl_Object_ObjParentUnit_Destroy_0),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_0", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_1", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_2", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_3", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_6", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_7", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_8", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_9", UnitParent_EmptyAlarm),
        CodeRow("kzl_Object_ObjParentUnit_Alarm_10", UnitParent_EmptyAlarm),
        CODE_ROW(kzl_Object_ObjParentUnit_Alarm_11),
        CODE_ROW(kzl_Object_ObjParentUnit_Step_1),
        CODE_ROW(kzl_Object_ObjParentUnit_Step_0),
        CODE_ROW(kzl_Object_ObjParentUnit_Step_2),
        CODE_ROW(kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630),
        CODE_ROW(kzl_Object_ObjParentUnit_Other_10),
        CODE_ROW(kzl_Object_ObjParentUnit_Other_3),
        CODE_ROW(kzl_Object_ObjParentUnit_Draw_0),
        // Unit creation and destruction.
        SCRIPT_ROW(kzl_Script_PostProcessUnit),
        SCRIPT_ROW(kzl_Script_SpawnBonus),
        SCRIPT_ROW(kzl_Script_UnitCreate),
        SCRIPT_ROW(kzl_Script_UnitCreateRock),
        SCRIPT_ROW(kzl_Script_UnitCreateTree),
        SCRIPT_ROW(kzl_Script_UnitDestroy),
        // The unit catalogue, the global structures and the player's animal.
        SCRIPT_ROW(kzl_Script_MainGetUnitArr),
        SCRIPT_ROW(kzl_Script_MainSetupUnitArr),
        SCRIPT_ROW(kzl_Script_AssignAvatarProperties),
        SCRIPT_ROW(kzl_Script_GrabPlayerColorMutex),
        SCRIPT_ROW(kzl_Script_ReleasePlayerColorMutex),
        SCRIPT_ROW(kzl_Script_ResetIdlePlay),
        SCRIPT_ROW(kzl_Script_ResetPlayer),
        SCRIPT_ROW(kzl_Script_SetPlayerExitXY),
        SCRIPT_ROW(kzl_Script_SetPlayerExtraPred),
        SCRIPT_ROW(kzl_Script_SetPlayerExtraPrey),
        SCRIPT_ROW(kzl_Script_SetPlayerPosition),
        SCRIPT_ROW(kzl_Script_SetPlayerProps),
        // Nests, cell reservations, the chase and threat, the targets and resurrection.
        SCRIPT_ROW(kzl_Script_PopulateUnitNest),
        SCRIPT_ROW(kzl_Script_ReserveUnitSpace),
        SCRIPT_ROW(kzl_Script_ResetPathArr),
        SCRIPT_ROW(kzl_Script_SpawnUnitNestSiblings),
        SCRIPT_ROW(kzl_Script_SetChaseProcess),
        SCRIPT_ROW(kzl_Script_SetThreatProcess),
        SCRIPT_ROW(kzl_Script_SetUnitLTarget),
        SCRIPT_ROW(kzl_Script_SetUnitResurrection),
        SCRIPT_ROW(kzl_Script_SetUnitSTarget),
        // Nesting units' and nests' begin steps, and the meeting of two units.
        SCRIPT_ROW(kzl_Script_UnitBeginStepNested),
        SCRIPT_ROW(kzl_Script_UnitStepNest),
        SCRIPT_ROW(kzl_Script_UnitCollision),
        // The weighted grid and the weighted move choice.
        SCRIPT_ROW(kzl_Script_SetUnitWeightedGrid),
        SCRIPT_ROW(kzl_Script_SetUnitWeightedMove),
        // The units' begin step.
        SCRIPT_ROW(kzl_Script_UnitBeginStep),
        // The units' step and end step.
        SCRIPT_ROW(kzl_Script_UnitStep),
        SCRIPT_ROW(kzl_Script_UnitEndStep),
        // The blocks' and decorations' drawing.
        SCRIPT_ROW(kzl_Script_BlockDecoDraw),
        // The player's control input.
        SCRIPT_ROW(kzl_Script_GetPerspective),
        SCRIPT_ROW(kzl_Script_GetPlayerDrift),
        SCRIPT_ROW(kzl_Script_GetPlayerKbGamepad),
        SCRIPT_ROW(kzl_Script_GetPlayerMouse),
        // The units' debug displays.
        SCRIPT_ROW(kzl_Script_DisplayUnitDebugInfo),
        SCRIPT_ROW(kzl_Script_DisplayUnitGrid),
        // The state executors and the predator and prey signals.
        SCRIPT_ROW(kzl_Script_ExecINACTIVEState),
        SCRIPT_ROW(kzl_Script_ExecNPCSourceState),
        SCRIPT_ROW(kzl_Script_ExecTriggerGrabberState),
        SCRIPT_ROW(kzl_Script_GetSignalNPCPredPrey),
        SCRIPT_ROW(kzl_Script_GetSignalPlayerPredPrey),
        SCRIPT_ROW(kzl_Script_script513),
        SCRIPT_ROW(kzl_Script_script517),
        // Unit drawing and the vital bars.
        SCRIPT_ROW(kzl_Script_DrawUnitGhost),
        SCRIPT_ROW(kzl_Script_UnitDraw),
        SCRIPT_ROW(kzl_Script_DisplayNPCHPs),
        SCRIPT_ROW(kzl_Script_DisplayUnitHPStats),
        SCRIPT_ROW(kzl_Script_DrawHealthBar),
        SCRIPT_ROW(kzl_Script_DrawHP),
        // The NPC path step and its move targets.
        SCRIPT_ROW(kzl_Script_UnitStepNPCMoveCritical),
        SCRIPT_ROW(kzl_Script_UnitStepNPCMoveNonCritical),
        SCRIPT_ROW(kzl_Script_UnitStepNPCMoveRandom),
        SCRIPT_ROW(kzl_Script_UnitStepNPCSpeed),
        // How long an NPC keeps fleeing from or chasing the player's animal.
        SCRIPT_ROW(kzl_Script_ResetNPCForcedPause),
        SCRIPT_ROW(kzl_Script_UnitStepNPCForcedPause),
        // The NPC state machine.
        SCRIPT_ROW(kzl_Script_UnitStepNPC),
        // The player's animal's movement: its path step, its own choice of target, the power-up tokens it uses by
        // itself and its step logic.
        SCRIPT_ROW(kzl_Script_UnitStepPlayerSpeed),
        SCRIPT_ROW(kzl_Script_UnitStepPlayerAutoMove),
        SCRIPT_ROW(kzl_Script_UnitStepPlayerPowerupTrig),
        SCRIPT_ROW(kzl_Script_UnitStepPlayer),
    };
    // The array converts to a span that carries its own length, so the caller needs no end marker
    // and sees an added row without further changes.
    return kRows;
}
