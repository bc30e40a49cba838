#include "game/levels/levels_stand_ins.h"

#include "core/game_code.h"
#include "game/units/unit_codes.h"

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LevelSetup");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_ResetLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetLevelPowerups");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_CleanupLevel(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_CleanupLevel");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_GetGridXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetGridXY");
    const kzl::Value coordinate = kzl::Argument(argc, args, 0) + kzl::Argument(argc, args, 1);
    return kzl::Return(result, unit::WholeDiv(coordinate, unit::kCell));
}
