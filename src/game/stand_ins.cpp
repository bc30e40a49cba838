#include "game/stand_ins.h"

#include "core/game_code.h"
#include "game/game_variables.h"

TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UStateToStr");
    return kzl::Return(result, "");
}

TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_text");
    return kzl::Return(result, 0);
}

namespace {

// The vitals setters stand in by storing their argument as it is.
TaggedValue& StoreVital(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                        const char* name, var::Slot slot) {
    kzl::Scope s(self, other, name);
    s.Self(slot) = kzl::Argument(argc, args, 0);
    return kzl::Return(result, 0);
}

}  // namespace

TaggedValue& kzl_Script_SetUnitHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    return StoreVital(self, other, result, argc, args, "kzl_Script_SetUnitHealth", var::_VitalHealth);
}

TaggedValue& kzl_Script_SetUnitFood(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    return StoreVital(self, other, result, argc, args, "kzl_Script_SetUnitFood", var::_VitalFood);
}

TaggedValue& kzl_Script_SetUnitHydration(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    return StoreVital(self, other, result, argc, args, "kzl_Script_SetUnitHydration", var::_VitalHydration);
}
