/*
 * Builds ObjUnitArr in passes over live units and answers lookups from it. The build clears the
 * board, creates one instance of each kind, derives the predator lists while all of them stand,
 * writes one map per instance and destroys them again. Lists go into the maps as text, so an entry
 * does not depend on the lists of an instance that is gone. A lookup scans the array for the
 * object and turns the prey, predator or enemy text back into a list.
 */
#include "game/units/unit_catalogue.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The property keys of a kind's map.
enum UnitProp {
    // The keys run from 0 here to 9 for kPropSpec, and callers pass them as plain numbers, so a
    // new key belongs at the end.
    kPropObj,
    kPropSpr,
    kPropCat,
    kPropFam,
    kPropTag,
    kPropAggr,
    kPropPrey,
    kPropPred,
    kPropEnemy,
    kPropSpec,
};

// Where the temporary instances stand while the catalogue is built.
constexpr int kCatalogueOffBoard = -999;

// Runs body once per unit instance, as that instance.
template <typename Body>
void WithEveryUnit(kzl::Scope& s, Body body) {
    WithEach(s, objects::ObjParentUnit, "kzl_Script_MainSetupUnitArr", body);
}

bool ListHolds(kzl::Scope& s, const Value& list, const Value& entry) {
    return fn::ds_list_find_index(s, list, entry) != -1;
}

// As A (self): the kinds that list A as prey become its predators; a kind listing A as both enemy and prey is
// reported with Diagn on.
void DerivePredators(kzl::Scope& a) {
    const Value kind = a.Var(builtin_var::object_index);
    const Value predators = a.Self(var::_PredList);
    // Whatever the list held before is dropped, so it ends up holding only what the prey lists
    // yield.
    fn::ds_list_clear(a, predators);
    WithEveryUnit(a, [&](kzl::Scope& b) {
        const Value prey = b.Self(var::_PreyList);
        const Value other = b.Var(builtin_var::object_index);
        // The pass visits this unit too; the kind test keeps a species that eats its own kind from
        // being listed as its own predator.
        if (!fn::ds_list_empty(b, prey) && other != kind && ListHolds(b, prey, kind)) {
            fn::ds_list_add(b, predators, other);
        }
    });
    // This second pass only reports and changes no list.
    WithEveryUnit(a, [&](kzl::Scope& c) {
        const Value other = c.Var(builtin_var::object_index);
        // The return ends the body for this one instance; the loop goes on with the next.
        if (other == kind) return;
        const Value enemies = c.Self(var::_EnemyList);
        const Value prey = c.Self(var::_PreyList);
        if (!fn::ds_list_empty(c, enemies) && ListHolds(c, enemies, kind) && !fn::ds_list_empty(c, prey) &&
            static_cast<bool>(Value(c.Global(var::Diagn))) && ListHolds(c, prey, kind)) {
            kzl::CallScript(c, kzl_Script_ELog,
                            Value("@MainSetupUnitArr() ") + "DIAGN: " + fn::object_get_name(c, other) +
                                " is Both Enemy And Prey for obj: " + fn::object_get_name(c, kind));
        }
    });
}

// The kind's map, entries added in the catalogue's key order.
Value CatalogueEntry(kzl::Scope& u) {
    const Value map = fn::ds_map_create(u);
    fn::ds_map_add(u, map, kPropObj, u.Var(builtin_var::object_index));
    fn::ds_map_add(u, map, kPropSpr, u.Var(builtin_var::sprite_index));
    fn::ds_map_add(u, map, kPropTag, u.Self(var::_Tag));
    fn::ds_map_add(u, map, kPropFam, u.Self(var::_Fam));
    fn::ds_map_add(u, map, kPropCat, u.Self(var::_Cat));
    fn::ds_map_add(u, map, kPropAggr, u.Self(var::_AggressivePerc));
    // The text is a snapshot, which is why the predator list has to be complete before this runs.
    fn::ds_map_add(u, map, kPropPrey, fn::ds_list_write(u, u.Self(var::_PreyList)));
    fn::ds_map_add(u, map, kPropPred, fn::ds_list_write(u, u.Self(var::_PredList)));
    fn::ds_map_add(u, map, kPropEnemy, fn::ds_list_write(u, u.Self(var::_EnemyList)));
    fn::ds_map_add(u, map, kPropSpec, fn::ds_list_write(u, u.Self(var::_SpecList)));
    return map;
}

}  // namespace

TaggedValue& kzl_Script_MainSetupUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainSetupUnitArr");
    // Units already on the board would otherwise get entries of their own and add their kind to
    // predator lists a second time.
    WithEveryUnit(s, [](kzl::Scope& u) {
        kzl::CallScript(u, kzl_Script_ILog, Value("Dbg UnitArr: ") + u.Self(var::_Tag));
        fn::instance_destroy(u);
    });
    // Dropping the old array keeps a rebuild with fewer kinds from leaving old entries at the end.
    // If no kind is found the 0 stays, and lookups read it as an empty catalogue.
    s.Global(var::ObjUnitArr) = 0;
    // Object indices are tried upward from 0, and the first one that does not exist ends the
    // search.
    for (int i = 0; fn::object_exists(s, i); ++i) {
        if (fn::object_get_parent(s, i) == objects::ObjParentUnit) {
            kzl::CallScript(s, kzl_Script_UnitCreate, kCatalogueOffBoard, kCatalogueOffBoard, i, unit::kAnyLook);
        }
    }
    // Each unit looks through the prey lists of all the others, so this must wait until the last
    // kind is created and come before the entries are written.
    WithEveryUnit(s, DerivePredators);
    int n = 0;
    // Entries lie in the order the units are visited, not by object index, so a lookup has to
    // compare kPropObj.
    WithEveryUnit(s, [&](kzl::Scope& u) { u.Global(var::ObjUnitArr).SetElement(n++, CatalogueEntry(u)); });
    WithEveryUnit(s, [](kzl::Scope& u) { fn::instance_destroy(u); });
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainGetUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainGetUnitArr");
    const Value object = Argument(argc, args, 0);
    const Value key = Argument(argc, args, 1);
    const Value catalogue = s.Global(var::ObjUnitArr);
    const int64_t kinds = fn::is_array(s, catalogue) ? fn::array_length_1d(s, catalogue).Int64() : 0;
    for (int32_t i = 0; i < kinds; ++i) {
        const Value map = kzl::Element(catalogue, i);
        if (fn::ds_map_find_value(s, map, kPropObj) != object) continue;
        const Value v = fn::ds_map_find_value(s, map, key);
        if (!fn::is_undefined(s, v)) {
            // The species list under kPropSpec is stored as text as well, but is handed back as
            // that text.
            if (key == kPropPrey || key == kPropPred || key == kPropEnemy) {
                const Value list = fn::ds_list_create(s);
                fn::ds_list_read(s, list, v);
                return Return(result, list);
            }
            return Return(result, v);
        }
        // After the report the scan runs on to the end and the answer is kNoone.
        if (static_cast<bool>(Value(s.Global(var::Diagn)))) {
            kzl::CallScript(s, kzl_Script_ELog, "DIAGN: eUnitProp does not exist: ", key);
        }
    }
    return Return(result, unit::kNoone);
}
