/*
 * Swaps placeholder instances standing on the stage for units requested from the unit placer. The
 * object is checked first and the stage bounds are read once; the loop then notes the position,
 * destroys and places, one instance at a time, and sums the placer's answers into the result.
 */
#include "game/levels/abstract_unit_types.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/unit_placer.h"
#include "game/units/unit_predicates.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kAbstractTypeScript = "kzl_Script_AddAbstractType";
constexpr int kAbstractReplacementCount = 1;

}  // namespace

// The placeholder goes before its replacement is placed, so it never blocks its own spot. The placer runs as the
// caller: the placeholder it would otherwise run as is gone.
TaggedValue& kzl_Script_AddAbstractType(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, kAbstractTypeScript);
    const Value placeholder = Argument(argc, args, 0);
    const Value spec = Argument(argc, args, 1);
    const Value section = Argument(argc, args, 2);
    if (!kzl::CallScript(s, kzl_Script_IsAbstractUnit, placeholder)) return Return(result, 0);
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    const Value right = s.Var(builtin_var::room_width);
    Value placed = 0;
    WithEach(s, placeholder, kAbstractTypeScript, [&](kzl::Scope& p) {
        // The position is read while the instance still exists, because the placer needs it after
        // the destroy.
        const Value x = p.Var(builtin_var::x);
        const Value y = p.Var(builtin_var::y);
        if (!fn::point_in_rectangle(p, x, y, 0, top, right, bottom)) return;
        fn::instance_destroy(p, p.Var(builtin_var::id));
        // The placer gets the abstract object itself, so the species is chosen anew for each
        // placeholder. A blocked spot adds 0: two placeholders with one blocked give 1.
        placed += kzl::CallScript(s, kzl_Script_AddLevelUnits, placeholder, spec, kAbstractReplacementCount, section,
                                  x, y);
    });
    return Return(result, placed);
}
