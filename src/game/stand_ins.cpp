#include "game/stand_ins.h"

#include "core/game_code.h"

TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UStateToStr");
    return kzl::Return(result, "");
}

TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_text");
    return kzl::Return(result, 0);
}

namespace {

// The stand-ins that only answer 0.
TaggedValue& AnswerZero(CInstance* self, CInstance* other, TaggedValue& result, const char* name) {
    kzl::Scope s(self, other, name);
    return kzl::Return(result, 0);
}

}  // namespace

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_LevelSetup");
}

TaggedValue& kzl_Script_RoomChunkNameReset(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_RoomChunkNameReset");
}

TaggedValue& kzl_Script_UnitBeginStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_UnitBeginStep");
}

TaggedValue& kzl_Script_UnitStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_UnitStep");
}

TaggedValue& kzl_Script_UnitEndStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_UnitEndStep");
}

TaggedValue& kzl_Script_UnitCollision(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_UnitCollision");
}

TaggedValue& kzl_Script_UnitDraw(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_UnitDraw");
}

TaggedValue& kzl_Script_BlockDecoDraw(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_BlockDecoDraw");
}

void kzl_Object_ObjParentUnit_Alarm_11(CInstance*, CInstance*) {}
