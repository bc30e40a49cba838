/*
 * Creates an instance through the legacy creation script and then writes the caller's values into
 * it. Creation comes first because the writes need the new instance's id. The status function
 * writes its members with the new instance as self, the layer function sets the built-in depth by
 * id. Both set the result to 0 at the start and leave it so.
 */
#include "game/utility/instance_helpers.h"

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

}  // namespace

// An empty text makes nothing. The arguments are handed over unchanged but for the end alpha, lowered by 0.01.
TaggedValue& kzl_Script_DisplayStatus(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayStatus");
    Return(result, 0);
    if (Argument(argc, args, 0) == "") return result;
    const Value inst = kzl::CallScript(s, kzl_Script_instance_create, 0, 0, objects::ObjDisplayStatus);
    // Inside the body the new instance is self, while the captured arguments are still those of
    // the script's caller.
    WithEach(s, inst, "kzl_Script_DisplayStatus", [&](kzl::Scope& w) {
        w.Self(var::_timeout) = Argument(argc, args, 3);
        w.Self(var::_bColor) = Argument(argc, args, 1);
        w.Self(var::_fColor) = Argument(argc, args, 2);
        w.Self(var::_alpha0) = Argument(argc, args, 4);
        w.Self(var::_alpha1) = Argument(argc, args, 5) - 0.01;
        w.Self(var::_alphaStep) = Argument(argc, args, 6);
        w.Self(var::_text) = Argument(argc, args, 0);
        w.Self(var::_interrupt) = Argument(argc, args, 7);
    });
    return result;
}

TaggedValue& kzl_Script_InstanceCreateLayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_InstanceCreateLayer");
    Return(result, 0);
    const Value inst = kzl::CallScript(s, kzl_Script_instance_create, Argument(argc, args, 0),
                                       Argument(argc, args, 1), Argument(argc, args, 2));
    const Value depth = Argument(argc, args, 3);
    // The creation call takes only position and object, so the depth follows separately.
    // ARRAY_INDEX_NONE addresses the variable itself and not an array element.
    Variable_SetTargetValue(Value_GetInt32(inst.Raw()), builtin_var::depth.id, ARRAY_INDEX_NONE, depth.Raw());
    return result;
}
