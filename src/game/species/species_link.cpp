// The species area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/species/reserve_block.h"
#include "game/species/species_stand_ins.h"

std::span<const CompiledFunction> SpeciesLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // The reserve block.
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_PreCreate_0),
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_Create_0),
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_Alarm_0),
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_Step_2),
        // Stand-ins until the scripts are written (species_stand_ins.h).
        CodeRow("kzl_Object_ObjBear_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjBirdFlying_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjBobcat_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjBovini_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjCat_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjCompactPrey_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjDeer_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjDogWild_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjDogDomestic_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjEagle_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjEgg_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjExitPort_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjFowl_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjFox_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjFruit_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjGoat_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjGrizzly_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjHog_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjHuman_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjLargedeer_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjMiniPrey_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjOwl_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjPond_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjPowerup_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjPuma_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjRabbit_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjRaccoon_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjSmallPrey_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjSnake_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjVegi_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjVegiCrop_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjVegiFlower_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjWeasel_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjWolf_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjInvisiblePond_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjTransPort_Create_0", StandIn_UnitKindCreate),
    };
    return kRows;
}
