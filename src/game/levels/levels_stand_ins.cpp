#include "game/levels/levels_stand_ins.h"

#include "core/game_code.h"

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LevelSetup");
    return kzl::Return(result, 0);
}

