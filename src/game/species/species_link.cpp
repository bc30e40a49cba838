// The species area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/species/bear_bobcat_cat.h"
#include "game/species/cattle_species.h"
#include "game/species/compact_prey_species.h"
#include "game/species/deer_species.h"
#include "game/species/dogs_and_fox.h"
#include "game/species/eagle.h"
#include "game/species/egg_unit.h"
#include "game/species/exit_port.h"
#include "game/species/flying_bird_species.h"
#include "game/species/fruit_species.h"
#include "game/species/pond_species.h"
#include "game/species/reserve_block.h"
#include "game/species/species_events.h"
#include "game/species/species_stand_ins.h"

// Hands the link one table that pairs the name of each code record with the function that answers
// it. A name joins object, event and number: kzl_Object_ObjFox_Step_1 is the fox's Begin Step,
// kzl_Object_ObjEagle_Step_2 the eagle's End Step, and an Other_10 is User Event 0, which a unit
// runs again when it comes back after being eaten. The function only returns the table; it calls
// none of the handlers and keeps no state that changes, so a second call gives the same rows.
std::span<const CompiledFunction> SpeciesLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // The reserve block.
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_PreCreate_0),
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_Create_0),
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_Alarm_0),
        CODE_ROW(kzl_Object_ObjInvisibleBlockReserve_Step_2),
        // The food sources and the exit port.
        CODE_ROW(kzl_Object_ObjFruit_Create_0),
        CODE_ROW(kzl_Object_ObjFruit_Step_1),
        CODE_ROW(kzl_Object_ObjPond_Create_0),
        CODE_ROW(kzl_Object_ObjEgg_Create_0),
        CODE_ROW(kzl_Object_ObjEgg_Step_1),
        CODE_ROW(kzl_Object_ObjEgg_Alarm_0),
        CODE_ROW(kzl_Object_ObjExitPort_Create_0),
        CODE_ROW(kzl_Object_ObjExitPort_Step_1),
        CODE_ROW(kzl_Object_ObjExitPort_Step_2),
        // Every unit kind's PreCreate.
        CodeRow("kzl_Object_ObjBear_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjBirdFlying_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjBobcat_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjBovini_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjCat_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjCompactPrey_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjDeer_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjDogWild_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjDogDomestic_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjEagle_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjEgg_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjExitPort_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjFowl_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjFox_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjFruit_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjGoat_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjGrizzly_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjHog_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjHuman_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjLargedeer_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjMiniPrey_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjOwl_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjPond_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjPowerup_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjPuma_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjRabbit_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjRaccoon_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjSmallPrey_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjSnake_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjVegi_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjVegiCrop_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjVegiFlower_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjWeasel_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjWolf_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjInvisiblePond_PreCreate_0", Species_PreCreate),
        CodeRow("kzl_Object_ObjTransPort_PreCreate_0", Species_PreCreate),
        // The land carnivores and the eagle.
        CODE_ROW(kzl_Object_ObjBear_Create_0),
        CODE_ROW(kzl_Object_ObjBear_Other_10),
        CODE_ROW(kzl_Object_ObjBobcat_Create_0),
        CODE_ROW(kzl_Object_ObjBobcat_Other_10),
        CODE_ROW(kzl_Object_ObjCat_Create_0),
        CODE_ROW(kzl_Object_ObjCat_Other_10),
        CODE_ROW(kzl_Object_ObjDogWild_Create_0),
        CODE_ROW(kzl_Object_ObjDogDomestic_Create_0),
        CODE_ROW(kzl_Object_ObjFox_Create_0),
        CODE_ROW(kzl_Object_ObjFox_Step_1),
        CODE_ROW(kzl_Object_ObjEagle_Create_0),
        CODE_ROW(kzl_Object_ObjEagle_Step_2),
        // Stand-ins until the species are written (species_stand_ins.h).
        CodeRow("kzl_Object_ObjFowl_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjGoat_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjGrizzly_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjHog_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjHuman_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjLargedeer_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjMiniPrey_Create_0", StandIn_UnitKindCreate),
        CodeRow("kzl_Object_ObjOwl_Create_0", StandIn_UnitKindCreate),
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
        CodeRow("kzl_Object_ObjGrizzly_Other_10", StandIn_UnitKindTint),
        CodeRow("kzl_Object_ObjRabbit_Other_10", StandIn_UnitKindTint),
        CodeRow("kzl_Object_ObjSnake_Other_10", StandIn_UnitKindTint),
        CodeRow("kzl_Object_ObjWolf_Other_10", StandIn_UnitKindTint),
        // The grazers and the flying birds.
        CODE_ROW(kzl_Object_ObjBovini_Create_0),
        CODE_ROW(kzl_Object_ObjBovini_Other_10),
        CODE_ROW(kzl_Object_ObjCompactPrey_Create_0),
        CODE_ROW(kzl_Object_ObjBirdFlying_Create_0),
        CODE_ROW(kzl_Object_ObjBirdFlying_Other_10),
        CODE_ROW(kzl_Object_ObjBirdFlying_Step_1),
        CODE_ROW(kzl_Object_ObjDeer_Create_0),
        CODE_ROW(kzl_Object_ObjDeer_Step_1),
    };
    // The array converts to a span, which holds a pointer and a length and copies no rows. This
    // works because kRows is static and lives as long as the program; as an ordinary local it
    // would be gone on return and the span would point at dead storage. The length comes from the
    // array's type, so adding or removing a row needs no count kept in step, and the rows are
    // const, so a caller can read them but not change them.
    return kRows;
}
