#include "game/levels/levels_stand_ins.h"

#include "core/game_code.h"

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LevelSetup");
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
