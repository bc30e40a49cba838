/*
 * These script bodies run as a board instance: they place a new instance, finish its setup, raise
 * a pop-up over it and release what it owns. Data passes between them through instance variables
 * and a few globals rather than through return values. PreseteSpec has to be written before an
 * instance is created, because the new instance's Create handler runs inside that call.
 * Post-processing comes after a species has set its kind, sense and lists, and the grid it makes
 * is freed by the destroy handler.
 */
#include "game/units/unit_creation.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/board_view.h"
#include "game/units/species_record.h"
#include "game/units/unit_catalogue.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_processes.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The tree kinds, and the cave biome whose trees stand differently.
constexpr int kTreeTop = 5;
constexpr int kTreeBottom = 6;
constexpr int kCave = 8;
// Pixels a cave tree's bottom is moved up: placed at y 200, it ends at 168.
constexpr int kCaveTreeLift = 32;
constexpr int kTreeTopLayer = -10000;
constexpr int kRockLayer = 1;
// Blocks up to this height cast the larger shadow.
constexpr int kLowBlock = 32;
// The catalogue column of the kinds that eat a kind.
constexpr int kPredatorsColumn = 7;

// A random frame of the instance's sprite.
Value RandomFrame(kzl::Scope& s) {
    // Frames count from 0, so the upper bound is the count less one: a sprite of four frames
    // passes 0 and 3.
    return kzl::CallScript(s, kzl_Script_IR, 0, s.Var(builtin_var::image_number) - 1);
}

// The player's animal clears its aim when it was aiming at the unit.
void ForgetPlayerTarget(kzl::Scope& s) {
    // Read before the loop, because inside the body the scope is the player's and id would be the
    // player's own.
    const Value unitId = s.Var(builtin_var::id);
    WithEach(s, Value(s.Global(var::PlayerInst)), "kzl_Script_UnitDestroy", [&](kzl::Scope& p) {
        // A player aiming at something else keeps its aim; the return ends this pass of the body
        // only.
        if (Value(p.Self(var::_TargInst)) != unitId) return;
        kzl::CallScript(p, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
        kzl::CallScript(p, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
    });
}

// List and grid handles are plain numbers counted separately, so the same number can name one of
// each. The kind must therefore fit the slot, and any kind other than kListKind is destroyed as a
// grid. The slot keeps its old number afterwards.
void DestroyIfExists(kzl::Scope& s, var::Slot slot, int kind) {
    const Value handle = s.Self(slot);
    if (!fn::ds_exists(s, handle, kind)) return;
    if (kind == unit::kListKind) {
        fn::ds_list_destroy(s, handle);
    } else {
        fn::ds_grid_destroy(s, handle);
    }
}

// " Preds: 2" for a list that is not empty, nothing for an empty one.
Value ListCount(kzl::Scope& s, const char* label, var::Slot slot) {
    const Value list = s.Self(slot);
    if (fn::ds_list_empty(s, list)) return "";
    // Wrapping the label in a Value makes the plus join text; the label brings its own spaces.
    return Value(label) + fn::string(s, fn::ds_list_size(s, list));
}

}  // namespace

TaggedValue& kzl_Script_UnitCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitCreate");
    s.SetVar(builtin_var::x, Argument(argc, args, 0));
    s.SetVar(builtin_var::y, Argument(argc, args, 1));
    // Set before the create call, since the new unit's Create handler runs before that call
    // returns.
    s.Global(var::PreseteSpec) = Argument(argc, args, 3);
    return Return(result, kzl::CallScript(s, kzl_Script_instance_create, s.Var(builtin_var::x),
                                          s.Var(builtin_var::y), Argument(argc, args, 2)));
}

// Expects _UnitType, _Sense and the three relation lists to be set already. Run it once per unit:
// a second run would overwrite the _SurvGrid handle while the first grid still exists.
TaggedValue& kzl_Script_PostProcessUnit(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_PostProcessUnit");
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value prefix = Value("DIAGN: @PostProcessUnit() Validation Of ") +
                         fn::object_get_name(s, s.Var(builtin_var::object_index)) +
                         kzl::CallScript(s, kzl_Script_VectToStr, x, y) + " Spr: " +
                         fn::sprite_get_name(s, s.Var(builtin_var::sprite_index));
    const bool diagn = static_cast<bool>(Value(s.Global(var::Diagn)));
    const Value xSpeed = s.Self(var::_XSpeed);
    const Value ySpeed = s.Self(var::_YSpeed);
    if (diagn && xSpeed != ySpeed) {
        kzl::CallScript(s, kzl_Script_WLog,
                        prefix + " _XSpeed != _YSpeed " + kzl::CallScript(s, kzl_Script_VectToStr, xSpeed, ySpeed));
    }
    // Position and box agree only when the collision box starts at the instance's origin. A
    // mismatch is logged and changes nothing.
    if (diagn && x != s.Var(builtin_var::bbox_left)) kzl::CallScript(s, kzl_Script_WLog, prefix + " x != bbox_left");
    if (diagn && y != s.Var(builtin_var::bbox_top)) kzl::CallScript(s, kzl_Script_ELog, prefix + " y != bbox_top");
    const Value kind = s.Self(var::_UnitType);
    // Until ObjUnitArr has become an array there is no catalogue to ask, so the unit keeps the
    // list it came with. Other kinds, such as rocks, keep theirs too.
    if ((kind == unit::kUnitKind || kind == unit::kPlayerKind) && fn::is_array(s, s.Global(var::ObjUnitArr))) {
        // Freed before the slot is overwritten, as the handle would otherwise be lost with the
        // list still allocated.
        fn::ds_list_destroy(s, s.Self(var::_PredList));
        s.Self(var::_PredList) =
            kzl::CallScript(s, kzl_Script_MainGetUnitArr, s.Var(builtin_var::object_index), kPredatorsColumn);
    }
    // The side is odd, so the grid has a middle cell with _Sense cells on each side: sense 3 gives
    // 7 cells, sense 0 gives one.
    const Value side = Value(s.Self(var::_Sense)) * 2 + 1;
    const int32_t cells = Value_GetInt32(side.Raw());
    s.Self(var::_SurvGrid) = fn::ds_grid_create(s, cells, cells);
    if (diagn) {
        // Built after the predator list is replaced, so the count is that of the catalogue's list.
        const Value line = Value(s.Self(var::_Tag)) + " Stats: " + ListCount(s, " Preds: ", var::_PredList) +
                           ListCount(s, " Prey: ", var::_PreyList) + ListCount(s, " Enemies: ", var::_EnemyList);
        kzl::CallScript(s, kzl_Script_TLog, Value("@PostProcessUnit() ") + line);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_UnitCreateTree(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitCreateTree");
    const Value sprite = Argument(argc, args, 0);
    const Value kind = Argument(argc, args, 1);
    if (kind == kTreeTop) {
        kzl::CallScript(s, kzl_Script_SetLayerId, kTreeTopLayer);
        s.Self(var::_ShadowScale) = 0;
    } else if (kind == kTreeBottom) {
        kzl::CallScript(s, kzl_Script_SetLayerId, 0);
        s.Self(var::_ShadowScale) = -1.25;
    } else {
        kzl::CallScript(s, kzl_Script_SetLayerId, 0);
        s.Self(var::_ShadowScale) = 0.3;
    }
    kzl::CallScript(s, kzl_Script_SetUnitId, "Tree", sprite, kind, 0);
    // _SpecList must exist by now; the caller's inherited Create handler has to run before this
    // helper.
    fn::ds_list_add(s, s.Self(var::_SpecList), sprite);
    // This must follow the choice by kind above, because it overrides the shadow set there. In a
    // cave the bottom turns invisible and loses its shadow, while the top casts one of -1.2 in
    // place of 0. Trunks stay as they were.
    if (Value(s.Global(var::LevelBiom)) == kCave) {
        if (kind == kTreeBottom) {
            s.SetVar(builtin_var::y, s.Var(builtin_var::y) - kCaveTreeLift);
            s.Self(var::_ImageAlpha) = 0;
            s.Self(var::_ShadowScale) = 0;
        } else if (kind == kTreeTop) {
            s.Self(var::_ShadowScale) = -1.2;
        }
    }
    // The draw pulls the frame back into the frame range, which the object tree leaves at 0 .. 0: the range holds
    // the drawn frame alone, or every tree would show frame 0 from its first draw.
    const Value frame = RandomFrame(s);
    s.SetVar(builtin_var::image_index, frame);
    s.Self(var::_ImageIndexStart) = frame;
    s.Self(var::_ImageIndexEnd) = frame;
    s.Self(var::_Spec) = s.Var(builtin_var::sprite_index);
    return Return(result, 0);
}

TaggedValue& kzl_Script_UnitCreateRock(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitCreateRock");
    // The parent handler runs first, because the lines below add to _SpecList and overwrite values
    // of the new instance.
    fn::event_inherited(s);
    s.Self(var::_LayerId) = kRockLayer;
    // Resets the wish, so a species asked for earlier does not carry over to the next unit
    // created.
    s.Global(var::PreseteSpec) = unit::kAnyLook;
    const Value sprite = s.Var(builtin_var::sprite_index);
    kzl::CallScript(s, kzl_Script_SetUnitId, Argument(argc, args, 0), sprite, 0, 0);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprite);
    s.SetVar(builtin_var::image_index, RandomFrame(s));
    s.Self(var::_Spec) = sprite;
    // sprite_height includes the instance's vertical scale, so a scaled block is judged by its
    // size on the board. Exactly 32 still counts as low and gets 0.42.
    const double shadow = s.Var(builtin_var::sprite_height) <= kLowBlock ? 0.42 : 0.28;
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, shadow);
    return Return(result, 0);
}

// Destroying an instance does not free its data structures, so each list and grid is released here
// by handle. Arrays are only let go by overwriting the variable, and the runtime reclaims them
// once nothing refers to them.
TaggedValue& kzl_Script_UnitDestroy(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitDestroy");
    const Value kind = s.Self(var::_UnitType);
    if (kind == unit::kUnitKind) {
        ForgetPlayerTarget(s);
    } else if (kind == unit::kPlayerKind) {
        s.Self(var::_PlayerKbArr) = 0;
        s.Self(var::_PlayerMouseArr) = 0;
        s.Self(var::_PlayerPowerupCountArr) = 0;
    }
    for (var::Slot list : {var::_SpecList, var::_PreyList, var::_PredList, var::_EnemyList}) {
        DestroyIfExists(s, list, unit::kListKind);
    }
    DestroyIfExists(s, var::_SurvGrid, unit::kGridKind);
    DestroyIfExists(s, var::_UnitDbgGrid, unit::kGridKind);
    s.Self(var::_PathArr) = 0;
    s.Self(var::_BhvArr) = 0;
    return Return(result, 0);
}

// The pop-up stands over the middle of a mirrored unit's box and over the right edge of any other.
TaggedValue& kzl_Script_SpawnBonus(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SpawnBonus");
    const Value health = Argument(argc, args, 0);
    const Value food = Argument(argc, args, 1);
    const Value hydration = Argument(argc, args, 2);
    const Value score = Argument(argc, args, 3);
    // Only four zeros skip the pop-up; a single negative change is enough to raise one.
    if (health == 0 && food == 0 && hydration == 0 && score == 0) return Return(result, 0);
    // The factor is halved again below, so 1 yields half the box width and 2 the whole. With a box
    // from 100 to 131, a mirrored unit gives 31 / 2 = 15 and x 115, any other 62 / 2 = 31 and x
    // 131. The integer division drops the half pixel.
    const int factor = Value(s.Self(var::_ImageXFlip)) < 0 ? 1 : 2;
    const Value left = s.Var(builtin_var::bbox_left);
    const int64_t span = (Value(factor) * (s.Var(builtin_var::bbox_right) - left)).Int64();
    const Value bonus = kzl::CallScript(s, kzl_Script_instance_create, left + Value::Int64(span / 2),
                                        s.Var(builtin_var::bbox_top), objects::ObjBonus);
    // The changes are stored after creation, so the pop-up's own Create handler cannot read them
    // yet.
    kzl::SetMember(bonus, var::_HealthChange, health);
    kzl::SetMember(bonus, var::_FoodChange, food);
    kzl::SetMember(bonus, var::_HydrationChange, hydration);
    kzl::SetMember(bonus, var::_ScoreChange, score);
    return Return(result, 0);
}
