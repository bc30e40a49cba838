/*
 * Places up to the requested number of units by trial. The entry point validates its arguments,
 * fixes the per-call data in a PlacerCall and then runs a bounded number of tries. Each try
 * settles on a concrete kind, probes it with a throwaway unit and, if the kind passes, makes
 * several position attempts. A remaining count is passed by reference down to the step that
 * settles a placed unit, so tries and attempts stop once it is used up. The level section and the
 * black list are globals prepared before the first kind is resolved.
 */
#include "game/levels/unit_placer.h"

#include <cstdint>
#include <optional>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/levels/abstract_unit_resolution.h"
#include "game/levels/placement_area.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kPlacerScript = "kzl_Script_AddLevelUnits";

// A try picks a kind and an attempt picks a position, so one call tests at most 8 * 10 = 80
// positions.
constexpr int kPlacerTries = 8;
constexpr int kPlacerAttempts = 10;
// Units and probes are made outside every room and moved in only once their cell is free.
constexpr double kPlacerOffBoard = -10000;
// Specs: a random look of the kind's list; a semi-random one, which also keeps one kind for the whole call.
constexpr int kPlacerStandardSpec = unit::kAnyLook;
constexpr int kPlacerOneKindSpec = 225;
// Category bits: kinds kept in a corral, and nests, which bring a sibling unit.
constexpr int64_t kPlacerCorralBit = 0x2000;
constexpr int64_t kPlacerNestBit = 0x8000;
// Moving kinds face right this often.
constexpr int kPlacerFaceRightPercent = 65;
constexpr int kPlacerFaceRight = 0;
constexpr int kPlacerFaceLeft = 180;

// What every try of one call shares.
struct PlacerCall {
    Value spec;
    Value count;
    Value section;
    Value location;
    Value fixedY;
    Value prefix;
    Value playersObject;
    bool diagn;
};

bool PlacerDiagn(kzl::Scope& s) { return static_cast<bool>(Value(s.Global(var::Diagn))); }

// With no living player's animal there is no object index to read, so kNoone stands in for the
// kind.
Value PlacerPlayersObject(kzl::Scope& s) {
    const Value player = s.Global(var::PlayerInst);
    return fn::instance_exists(s, player) ? kzl::TargetVar(player, builtin_var::object_index) : Value(kNoone);
}

// The name of the section's chunk room, or nothing when the level holds none for it.
Value SectionChunkRoomName(kzl::Scope& s, const Value& section) {
    const Value rooms = s.Global(var::LevelChunkNameArr);
    // The checks run left to right, so the length is read only from a real array. With 16 rooms,
    // sections 0 to 15 pass and 16 yields the empty name.
    if (!fn::is_array(s, rooms) || section < 0 || section >= fn::array_length_1d(s, rooms)) return "";
    return fn::room_get_name(s, kzl::Element(rooms, static_cast<int32_t>(section.Int64())));
}

// Whether the kind's category passes LevelCatFilter: a negative filter bans its bits, a positive one demands one.
bool PassesCategoryFilter(kzl::Scope& s, const PlacerCall& call, const Value& cat, const Value& tag) {
    // A filter of 0 passes every kind. With -0x2000 the negation gives 0x2000, and a kind holding
    // that bit is stopped; with 0x1000 a kind lacking that bit is stopped.
    const Value filter = s.Global(var::LevelCatFilter);
    const int64_t bits = cat.Int64();
    const char* line = nullptr;
    if (filter < 0 && (bits & (Value(0) - filter).Int64()) != 0) line = "DIAGN: [-]Filtered out ";
    if (filter > 0 && (bits & filter.Int64()) == 0) line = "DIAGN: [+]Filtered out ";
    if (line == nullptr) return true;
    if (call.diagn) kzl::CallScript(s, kzl_Script_DLog, call.prefix + line + fn::string(s, tag));
    return false;
}

// The placed unit's start state, run as the unit; left is lowered by one, or to the kind's per-section cap first.
void SettleUnit(kzl::Scope& u, const PlacerCall& call, const Value& kind, const PlacementPoint& p, Value& left) {
    // The unit was created off the board, so its start position has to be moved along with its
    // current one.
    u.SetVar(builtin_var::xstart, p.x);
    u.SetVar(builtin_var::ystart, p.y);
    u.SetVar(builtin_var::x, p.x);
    u.SetVar(builtin_var::y, p.y);
    if (Value(u.Self(var::_XSpeed)) != 0 || Value(u.Self(var::_YSpeed)) != 0) {
        u.SetVar(builtin_var::direction, Chance(u, kPlacerFaceRightPercent) ? kPlacerFaceRight : kPlacerFaceLeft);
    }
    // The two scales multiply: a level scale of 0.5 and a unit scale of 0.75 give 0.375.
    u.Self(var::_ShadowScale) = Value(u.Global(var::LevelShadowScale)) * Value(u.Self(var::_ShadowScale));
    const Value sibling = u.Self(var::_SpecialNestSiblingObj);
    // The sibling is created directly at the nest's point, without a free-cell test and without
    // lowering left.
    if (unit::HasBit(u.Self(var::_Cat), kPlacerNestBit) && sibling != call.playersObject) {
        kzl::CallScript(u, kzl_Script_UnitCreate, p.x, p.y, sibling, u.Self(var::_SpecialNestSiblingSpec));
    }
    const Value cap = u.Self(var::_UnitPerSectionMax);
    // For example, with 10 requested and a cap of 2, the first unit lowers left from 10 to 2 and
    // then to 1, the second takes it to 0, and the caller's count - left reports 10.
    if (call.spec == kPlacerStandardSpec && left > cap) {
        if (call.diagn) {
            kzl::CallScript(u, kzl_Script_DLog,
                            call.prefix + "DIAGN: Too many " + fn::object_get_name(u, kind) + " Limiting to ", cap);
        }
        left = cap;
    }
    if (Value(u.Self(var::_UnitType)) == unit::kUnitKind) {
        u.Self(var::_VitalRateFoodLoss) = Value(u.Self(var::_VitalRateFoodLoss)) / 2;
        u.Self(var::_VitalRateHydrationLoss) = Value(u.Self(var::_VitalRateHydrationLoss)) / 2;
    }
    left = left - 1;
}

// One position attempt: a unit of the kind stays at the chosen point when it overlaps nothing there.
void AttemptPlacement(kzl::Scope& s, const PlacerCall& call, const Value& kind, bool inCorral, Value& left) {
    // The point is chosen before a unit exists, so an attempt that finds no point costs nothing to
    // undo.
    const std::optional<PlacementPoint> p =
        ChoosePlacementPoint(s, call.section, call.location, call.fixedY, inCorral);
    if (!p) return;
    const Value unit = kzl::CallScript(s, kzl_Script_UnitCreate, kPlacerOffBoard, kPlacerOffBoard, kind, call.spec);
    bool placed = false;
    WithEach(s, unit, kPlacerScript, [&](kzl::Scope& u) {
        // place_empty tests with the calling instance's own collision mask, which is why it runs
        // as the new unit rather than as the caller.
        if (!fn::place_empty(u, p->x, p->y)) return;
        placed = true;
        SettleUnit(u, call, kind, *p, left);
    });
    if (placed) return;
    if (call.diagn) {
        kzl::CallScript(s, kzl_Script_DLog, call.prefix + "DIAGN: Target location not empty",
                        kzl::CallScript(s, kzl_Script_VectToStr, p->x, p->y));
    }
    // A unit that found no room must go, or every failed attempt would leave one behind off the
    // board.
    if (fn::instance_exists(s, unit)) fn::instance_destroy(s, unit);
}

// What a probe of the kind shows before it is taken away again.
struct PlacerProbe {
    bool made = false;
    bool hasSpecies = false;
    Value cat;
    Value tag;
};

// Category, tag and species list are read from a live instance, so a temporary one is made and its
// values are copied out before it is destroyed.
PlacerProbe ProbeKind(kzl::Scope& s, const PlacerCall& call, const Value& kind) {
    PlacerProbe probe;
    const Value id = kzl::CallScript(s, kzl_Script_UnitCreate, kPlacerOffBoard, kPlacerOffBoard, kind, call.spec);
    if (!fn::instance_exists(s, id)) return probe;
    probe.made = true;
    const Value species = kzl::Member(id, var::_SpecList);
    // The list must be known to exist before it is asked whether it is empty.
    probe.hasSpecies = fn::ds_exists(s, species, unit::kListKind) && !fn::ds_list_empty(s, species);
    probe.cat = kzl::Member(id, var::_Cat);
    probe.tag = kzl::Member(id, var::_Tag);
    fn::instance_destroy(s, id);
    return probe;
}

}  // namespace

TaggedValue& kzl_Script_AddLevelUnits(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, kPlacerScript);
    Return(result, 0);
    const Value object = Argument(argc, args, 0);
    // Only the count is rounded: 2.6 becomes 3, while 0.4 becomes 0 and is refused below. The
    // prefix and the player's kind are filled in after the checks.
    PlacerCall call{Argument(argc, args, 1), fn::round(s, Argument(argc, args, 2)), Argument(argc, args, 3),
                    Argument(argc, args, 4), Argument(argc, args, 5), "", kNoone, PlacerDiagn(s)};
    if (!fn::object_exists(s, object)) {
        if (call.diagn) {
            kzl::CallScript(s, kzl_Script_WLog,
                            Value("@AddLevelUnits() ") + "DIAGN: Object " + fn::string(s, object) + " does not exist");
        }
        return result;
    }
    if (call.count <= 0) {
        if (call.diagn) {
            kzl::CallScript(s, kzl_Script_WLog, Value("@AddLevelUnits() ") + "DIAGN: Invalid UnitCount: ", call.count,
                            " for ", fn::object_get_name(s, object));
        }
        return result;
    }
    Value left = call.count;
    // Written only after both argument checks, so a refused request leaves the section and the
    // black list untouched. It also precedes DemotePredatorRequest, whose outcome depends on the
    // section though it is not passed one.
    s.Global(var::LevelSection) = call.section;
    fn::ds_list_clear(s, s.Global(var::LevelBlackList));
    const Value callObject = DemotePredatorRequest(s, object);
    const bool abstract = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsAbstractUnit, callObject));
    call.prefix = Value("@AddLevelUnits() For unit: ") + fn::object_get_name(s, callObject) + " ";
    call.playersObject = PlacerPlayersObject(s);
    std::optional<Value> remembered;
    for (int attempt = 0; attempt < kPlacerTries && left > 0; ++attempt) {
        Value kind = callObject;
        if (remembered) {
            kind = *remembered;
        } else {
            const std::optional<Value> resolved = ResolveUnitKind(s, callObject, call.prefix, attempt);
            // Ends the whole call with 0 even when earlier tries placed units; those units stay on
            // the board.
            if (!resolved) return Return(result, 0);
            kind = *resolved;
        }
        const PlacerProbe probe = ProbeKind(s, call, kind);
        if (!probe.made) continue;
        if (!probe.hasSpecies) {
            // An abstract request may resolve to another kind on the next try, whereas a concrete
            // one would meet the same empty list again and so ends the call.
            if (abstract) continue;
            if (call.diagn) {
                kzl::CallScript(s, kzl_Script_ELog,
                                call.prefix + "Skipping because _SpecList is empty for obj: " +
                                    fn::string(s, probe.tag) + " Try: " + fn::string(s, attempt));
            }
            return Return(result, 0);
        }
        if (!PassesCategoryFilter(s, call, probe.cat, probe.tag)) continue;
        // Remembered only after the probe and the filter have passed, so a rejected kind is never
        // locked in and the next try resolves afresh.
        if (!remembered && call.spec == kPlacerOneKindSpec) remembered = kind;
        // left carries over between tries, so a later try, possibly with another kind, continues
        // where this one stopped.
        for (int cell = 0; cell < kPlacerAttempts && left > 0; ++cell) {
            AttemptPlacement(s, call, kind, unit::HasBit(probe.cat, kPlacerCorralBit), left);
        }
        if (left > 0 && call.diagn) {
            kzl::CallScript(s, kzl_Script_WLog,
                            call.prefix + "DIAGN: Failed to place " + fn::string(s, call.count) + " units Sect: " +
                                fn::string(s, call.section) + " Rm: " + SectionChunkRoomName(s, call.section));
        }
    }
    return Return(result, call.count - left);
}
