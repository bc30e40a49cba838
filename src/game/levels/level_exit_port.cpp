#include "game/levels/level_exit_port.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_eggs_nests_packs.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kExitPortAttempts = 20;
constexpr double kExitPortColumn = 20;
constexpr int kExitPortEggPasses = 10;

// Up to twenty placer calls for one exit port at the location code, until one places it; whether one did.
bool TryExitPort(kzl::Scope& s, const Value& section, double location) {
    for (int attempt = 0; attempt < kExitPortAttempts; ++attempt) {
        const Value placed = kzl::CallScript(s, kzl_Script_AddLevelUnits, objects::ObjExitPort, unit::kAnyLook, 1,
                                             section, location, kByLocationCode);
        if (placed > 0) return true;
    }
    return false;
}

}  // namespace

TaggedValue& kzl_Script_AddLevelExitPort(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelExitPort");
    const Value section = Argument(argc, args, 0);
    if (!fn::instance_exists(s, objects::ObjExitPort)) {
        // A level without an exit cannot be won: a blocked exit column gives way to the whole section.
        if (!TryExitPort(s, section, kExitPortColumn)) TryExitPort(s, section, kWholeSectionLocation);
        if (!fn::instance_exists(s, objects::ObjExitPort)) {
            kzl::CallScript(s, kzl_Script_ELog, "DIAGN: Exit Port Not Added in section: ", section);
        }
    }
    for (int pass = 0; pass < kExitPortEggPasses; ++pass) {
        if (!fn::instance_exists(s, objects::ObjEgg)) {
            kzl::CallScript(s, kzl_Script_AddLevelEggs, section, 1, fn::choose(s, 0, 1));
        }
    }
    return Return(result, 0);
}
