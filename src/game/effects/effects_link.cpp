// The effects area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/effects/bonus_pop_ups.h"
#include "game/effects/breakable_burst.h"
#include "game/effects/decoration_creatures.h"
#include "game/effects/decoration_nests.h"
#include "game/effects/rain_effect.h"
#include "game/effects/shadow_controller.h"
#include "game/effects/sparkle.h"
#include "game/effects/target_markers.h"
#include "game/species/species_events.h"

// Hands the linker one row per event or script of the effects area. A row pairs a record name with
// the function that runs for it, so an event whose row is left out has no function from this
// table. A function shared by several objects is listed once under its own name and again under
// each other object's record name: the begin step of the insect nest also answers for the rabbit,
// small prey and snake nests, and the butterfly's draw answers for the insects.
std::span<const CompiledFunction> EffectsLink_Rows() {
    // CODE_ROW serves where the record and the function have the same name; CodeRow takes the
    // record name as text where they differ, as in the eight pre-create rows that lead to
    // Species_PreCreate. In those rows the text must match the record exactly, because a misspelt
    // string still builds while a misspelt function name does not. SCRIPT_ROW is for a script,
    // whose function also takes a result and an argument list, unlike the events with just self
    // and other. Being constexpr, the table needs no set-up at run time, so it can be read at any
    // point of the start.
    static constexpr CompiledFunction kRows[] = {
        // The pointer markers.
        CODE_ROW(kzl_Object_ObjAnimatedTrackTarget_Create_0),
        CODE_ROW(kzl_Object_ObjAnimatedTrackTarget_Step_0),
        CODE_ROW(kzl_Object_ObjAnimatedTrackTarget_Alarm_0),
        CODE_ROW(kzl_Object_ObjAnimatedTrackTarget_Draw_0),
        CODE_ROW(kzl_Object_ObjAnimatedTrackTarget_PreCreate_0),
        CODE_ROW(kzl_Object_ObjAnimatedUnitTarget_Create_0),
        CODE_ROW(kzl_Object_ObjAnimatedUnitTarget_Step_0),
        CODE_ROW(kzl_Object_ObjAnimatedUnitTarget_Alarm_0),
        CODE_ROW(kzl_Object_ObjAnimatedUnitTarget_Destroy_0),
        CODE_ROW(kzl_Object_ObjAnimatedUnitTarget_Draw_0),
        CODE_ROW(kzl_Object_ObjAnimatedUnitTarget_PreCreate_0),
        // The decoration creatures.
        CODE_ROW(kzl_Object_ObjDecoButterfly_Create_0),
        CODE_ROW(kzl_Object_ObjDecoButterfly_Step_1),
        CODE_ROW(kzl_Object_ObjDecoButterfly_Step_0),
        CODE_ROW(kzl_Object_ObjDecoButterfly_Draw_0),
        CodeRow("kzl_Object_ObjDecoButterfly_PreCreate_0", Species_PreCreate),
        CODE_ROW(kzl_Object_ObjDecoElev_Create_0),
        CodeRow("kzl_Object_ObjDecoElev_PreCreate_0", Species_PreCreate),
        CODE_ROW(kzl_Object_ObjDecoGnats_Create_0),
        CODE_ROW(kzl_Object_ObjDecoGnats_Step_0),
        CodeRow("kzl_Object_ObjDecoGnats_PreCreate_0", Species_PreCreate),
        CODE_ROW(kzl_Object_ObjDecoInsects_Create_0),
        CODE_ROW(kzl_Object_ObjDecoInsects_Step_0),
        CODE_ROW(kzl_Object_ObjDecoInsects_Step_2),
        CodeRow("kzl_Object_ObjDecoInsects_Draw_0", kzl_Object_ObjDecoButterfly_Draw_0),
        CODE_ROW(kzl_Object_ObjDecoInsects_Alarm_0),
        CodeRow("kzl_Object_ObjDecoInsects_PreCreate_0", Species_PreCreate),
        // The decoration nests.
        CODE_ROW(kzl_Object_ObjDecoNestMiniPrey_Create_0),
        CODE_ROW(kzl_Object_ObjDecoNestMiniPrey_Step_1),
        CodeRow("kzl_Object_ObjDecoNestMiniPrey_PreCreate_0", Species_PreCreate),
        CODE_ROW(kzl_Object_ObjDecoNestRabbit_Create_0),
        CodeRow("kzl_Object_ObjDecoNestRabbit_Step_1", kzl_Object_ObjDecoNestMiniPrey_Step_1),
        CodeRow("kzl_Object_ObjDecoNestRabbit_PreCreate_0", Species_PreCreate),
        CODE_ROW(kzl_Object_ObjDecoNestSmallPrey_Create_0),
        CodeRow("kzl_Object_ObjDecoNestSmallPrey_Step_1", kzl_Object_ObjDecoNestMiniPrey_Step_1),
        CodeRow("kzl_Object_ObjDecoNestSmallPrey_PreCreate_0", Species_PreCreate),
        CODE_ROW(kzl_Object_ObjDecoNestSnake_Create_0),
        CodeRow("kzl_Object_ObjDecoNestSnake_Step_1", kzl_Object_ObjDecoNestMiniPrey_Step_1),
        CodeRow("kzl_Object_ObjDecoNestSnake_PreCreate_0", Species_PreCreate),
        // The bonus pop-ups.
        CODE_ROW(kzl_Object_ObjBonus_Create_0),
        CODE_ROW(kzl_Object_ObjBonus_Alarm_0),
        CODE_ROW(kzl_Object_ObjBonus_Step_0),
        CODE_ROW(kzl_Object_ObjBonus_Draw_0),
        CODE_ROW(kzl_Object_ObjBonus_PreCreate_0),
        // The sparkle of a used token.
        CODE_ROW(kzl_Object_ObjSparkle_PreCreate_0),
        CODE_ROW(kzl_Object_ObjSparkle_Create_0),
        CODE_ROW(kzl_Object_ObjSparkle_Alarm_0),
        CODE_ROW(kzl_Object_ObjSparkle_Step_0),
        CODE_ROW(kzl_Object_ObjSparkle_Draw_0),
        // The burst of a unit taken off the board and its pieces.
        CODE_ROW(kzl_Object_ObjBreakableParent_PreCreate_0),
        CODE_ROW(kzl_Object_ObjBreakableParent_Create_0),
        CODE_ROW(kzl_Object_ObjBreakableParent_Step_1),
        CODE_ROW(kzl_Object_ObjBreakableParent_Draw_0),
        CODE_ROW(kzl_Object_ObjBreakableChunk_PreCreate_0),
        CODE_ROW(kzl_Object_ObjBreakableChunk_Create_0),
        CODE_ROW(kzl_Object_ObjBreakableChunk_Step_0),
        CODE_ROW(kzl_Object_ObjBreakableChunk_Draw_0),
        // The shadow controller beneath the board objects.
        CODE_ROW(kzl_Object_ObjShadowController_PreCreate_0),
        CODE_ROW(kzl_Object_ObjShadowController_Create_0),
        CODE_ROW(kzl_Object_ObjShadowController_Draw_0),
        // The weather of a level.
        CODE_ROW(kzl_Object_ObjFXRain_PreCreate_0),
        CODE_ROW(kzl_Object_ObjFXRain_Create_0),
        CODE_ROW(kzl_Object_ObjFXRain_Step_0),
        CODE_ROW(kzl_Object_ObjFXRain_Alarm_0),
        CODE_ROW(kzl_Object_ObjFXRain_Alarm_1),
        CODE_ROW(kzl_Object_ObjFXRain_Alarm_2),
        CODE_ROW(kzl_Object_ObjFXRain_Draw_0),
        CODE_ROW(kzl_Object_ObjFXRain_Destroy_0),
        SCRIPT_ROW(kzl_Script_rain_set_drop_count),
    };
    // The span refers to the table without copying it, so the table has to be static: a plain
    // local array would be gone once the function returned. The span takes its length from the
    // array, so a new row needs no count changed anywhere.
    return kRows;
}
