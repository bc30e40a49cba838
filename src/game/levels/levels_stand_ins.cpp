#include "game/levels/levels_stand_ins.h"

#include "core/game_code.h"

// The stand-ins marked weak are those whose calls tests of their callers follow: in the test programs a double that
// writes the calls down takes their place (game/testing/stand_in_calls.h).

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LevelSetup");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_RoomChunkNameReset(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkNameReset");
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

[[gnu::weak]]
TaggedValue& kzl_Script_RoomChunkRead(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkRead");
    return kzl::Return(result, 0);
}
