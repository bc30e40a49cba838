#include "game/stand_ins.h"

#include "core/game_code.h"
#include "game/game_variables.h"

namespace {

bool Eats(const kzl::Value& hunter, const kzl::Value& prey) {
    return StandIn_Eats != nullptr && StandIn_Eats(Value_GetInt32(hunter.Raw()), Value_GetInt32(prey.Raw()));
}

}  // namespace

TaggedValue& kzl_Script_IsMyPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsMyPrey");
    return kzl::Return(result, Eats(s.Var(builtin_var::object_index), kzl::Argument(argc, args, 0)) ? 1 : 0);
}

TaggedValue& kzl_Script_IsMyPred(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsMyPred");
    return kzl::Return(result, Eats(kzl::Argument(argc, args, 0), s.Var(builtin_var::object_index)) ? 1 : 0);
}

TaggedValue& kzl_Script_IsCarnivore(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsCarnivore");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UStateToStr");
    return kzl::Return(result, "");
}
