/*
 * Gives each of these level scripts a body that opens a scope under the script's own name and
 * answers 0. The bodies keep no state between calls and do not call one another, so no order among
 * them matters. Neither the section nor any other argument plays a part in the answer.
 */
#include "game/levels/levels_stand_ins.h"

#include "core/game_code.h"

// The argument count and list are unnamed because the body reads neither. A call with no
// arguments, or with a null list, therefore gets the same answer as a full one.
TaggedValue& kzl_Script_AddLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    // The scope has a name so that it lives until the function returns; an unnamed one would end
    // on this same line. The text repeats the function's name by hand, so renaming one means
    // renaming the other.
    kzl::Scope s(self, other, "kzl_Script_AddLevelPowerups");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelExitPort(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelExitPort");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelEggs(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelEggs");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelNests(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelNests");
    // A caller that adds this answer to a count of units adds nothing.
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelPack(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPack");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelPlants(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPlants");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelPonds(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPonds");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelButterflies(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelButterflies");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_AddLevelFlyingBirds(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelFlyingBirds");
    return kzl::Return(result, 0);
}

// The pass is not read, so pass 1 and pass 3 get the same 0.
TaggedValue& kzl_Script_Lev_ForestGreen_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int,
                                              TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_ForestGreen_Tiles");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_Lev_ForestArctic_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_ForestArctic_Tiles");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_Lev_ForestFarm_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_ForestFarm_Tiles");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_Lev_Cave_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_Cave_Tiles");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_Lev_Volcano_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_Volcano_Tiles");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_Lev_Swamp_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_Swamp_Tiles");
    return kzl::Return(result, 0);
}

// A repeated pass, or one out of order, makes no difference to the answer.
TaggedValue& kzl_Script_Lev_Desert_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_Lev_Desert_Tiles");
    return kzl::Return(result, 0);
}
