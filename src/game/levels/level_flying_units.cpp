/*
 * Draws a location code into the calling instance's rndLoc, then has the shared unit placer put
 * the flyers there. Both placing scripts must store the code before PlaceFlyers runs, since that
 * helper reads it back from rndLoc instead of taking it as an argument.
 */
#include "game/levels/level_flying_units.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The flyers at the location code drawn into rndLoc: 1 when the placer placed any.
Value PlaceFlyers(kzl::Scope& s, int object, const Value& count, const Value& section) {
    const Value placed = kzl::CallScript(s, kzl_Script_AddLevelUnits, object, unit::kAnyLook, count, section,
                                         s.Self(var::rndLoc), kByLocationCode);
    // Reduces the placer's count to a flag: one butterfly placed out of three asked for still
    // answers 1.
    return placed > 0 ? 1 : 0;
}

}  // namespace

TaggedValue& kzl_Script_AddLevelFlyingBirds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelFlyingBirds");
    const Value count = Argument(argc, args, 0);
    // A count of 0.5 stops here too. Returning before the draw leaves rndLoc with its former code.
    if (count < 1) return Return(result, 0);
    s.Self(var::rndLoc) = fn::choose(s, 17, 18, 1);
    return Return(result, PlaceFlyers(s, objects::ObjBirdFlying, count, Argument(argc, args, 1)));
}

TaggedValue& kzl_Script_AddLevelButterflies(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelButterflies");
    // Drawn before anything looks at the count, so even a count of 0 changes rndLoc.
    s.Self(var::rndLoc) = fn::choose(s, 14, 13, 9, 10);
    return Return(result, PlaceFlyers(s, objects::ObjDecoButterfly, Argument(argc, args, 0), Argument(argc, args, 1)));
}

TaggedValue& kzl_Script_script580(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_script580");
    return Return(result, 0);
}
