#include "game/units/unit_catalogue.h"

#include <initializer_list>

#include "core/game_code.h"
#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The property keys of a kind's map.
enum UnitProp { kObj, kSpr, kCat, kFam, kTag, kAggr, kPrey, kPred, kEnemy, kSpec };

// Where the temporary instances stand while the catalogue is built.
constexpr int kOffBoard = -999;

// Runs body once per unit instance, as that instance (the other being the caller).
template <typename Body>
void WithEveryUnit(kzl::Scope& s, const char* name, Body body) {
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    if (With_Begin(&it, &withSelf, &withOther, unit::kParentUnit) > 0) {
        do {
            kzl::Scope u(withSelf, withOther, name);
            body(u);
        } while (With_Next(&it, &withSelf));
    }
    With_End(&it, &withSelf, &withOther);
}

bool ListHolds(kzl::Scope& s, const Value& list, const Value& entry) {
    return fn::ds_list_find_index(s, list, entry) != -1;
}

// As A (self): the kinds that list A as prey become its predators; a kind listing A as both enemy and prey is
// reported with Diagn on.
void DerivePredators(kzl::Scope& a) {
    const Value kind = a.Var(builtin_var::object_index);
    const Value predators = a.Self(var::_PredList);
    fn::ds_list_clear(a, predators);
    WithEveryUnit(a, "kzl_Script_MainSetupUnitArr", [&](kzl::Scope& b) {
        const Value prey = b.Self(var::_PreyList);
        const Value other = b.Var(builtin_var::object_index);
        if (!fn::ds_list_empty(b, prey) && other != kind && ListHolds(b, prey, kind)) {
            fn::ds_list_add(b, predators, other);
        }
    });
    WithEveryUnit(a, "kzl_Script_MainSetupUnitArr", [&](kzl::Scope& c) {
        const Value other = c.Var(builtin_var::object_index);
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
    fn::ds_map_add(u, map, kObj, u.Var(builtin_var::object_index));
    fn::ds_map_add(u, map, kSpr, u.Var(builtin_var::sprite_index));
    fn::ds_map_add(u, map, kTag, u.Self(var::_Tag));
    fn::ds_map_add(u, map, kFam, u.Self(var::_Fam));
    fn::ds_map_add(u, map, kCat, u.Self(var::_Cat));
    fn::ds_map_add(u, map, kAggr, u.Self(var::_AggressivePerc));
    fn::ds_map_add(u, map, kPrey, fn::ds_list_write(u, u.Self(var::_PreyList)));
    fn::ds_map_add(u, map, kPred, fn::ds_list_write(u, u.Self(var::_PredList)));
    fn::ds_map_add(u, map, kEnemy, fn::ds_list_write(u, u.Self(var::_EnemyList)));
    fn::ds_map_add(u, map, kSpec, fn::ds_list_write(u, u.Self(var::_SpecList)));
    return map;
}

}  // namespace

TaggedValue& kzl_Script_MainSetupUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainSetupUnitArr");
    WithEveryUnit(s, "kzl_Script_MainSetupUnitArr", [](kzl::Scope& u) {
        kzl::CallScript(u, kzl_Script_ILog, Value("Dbg UnitArr: ") + u.Self(var::_Tag));
        fn::instance_destroy(u);
    });
    s.Global(var::ObjUnitArr) = 0;
    for (int i = 0; fn::object_exists(s, i); ++i) {
        if (fn::object_get_parent(s, i) == unit::kParentUnit) {
            kzl::CallScript(s, kzl_Script_UnitCreate, kOffBoard, kOffBoard, i, unit::kAnyLook);
        }
    }
    WithEveryUnit(s, "kzl_Script_MainSetupUnitArr", DerivePredators);
    int n = 0;
    WithEveryUnit(s, "kzl_Script_MainSetupUnitArr",
                  [&](kzl::Scope& u) { u.Global(var::ObjUnitArr).SetElement(n++, CatalogueEntry(u)); });
    WithEveryUnit(s, "kzl_Script_MainSetupUnitArr", [](kzl::Scope& u) { fn::instance_destroy(u); });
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
        if (fn::ds_map_find_value(s, map, kObj) != object) continue;
        const Value v = fn::ds_map_find_value(s, map, key);
        if (!fn::is_undefined(s, v)) {
            if (key == kPrey || key == kPred || key == kEnemy) {
                const Value list = fn::ds_list_create(s);
                fn::ds_list_read(s, list, v);
                return Return(result, list);
            }
            return Return(result, v);
        }
        if (static_cast<bool>(Value(s.Global(var::Diagn)))) {
            kzl::CallScript(s, kzl_Script_ELog, "DIAGN: eUnitProp does not exist: ", key);
        }
    }
    return Return(result, unit::kNoone);
}
