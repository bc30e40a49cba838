/*
 * Decides what a level section gets and hands each decision to one placer script through
 * PlaceInSection. The decisions mix random draws with the state of the game: the eggs already in
 * the level, and the nest named by the player's instance. The egg and nest routines use the counts
 * the placer answers, while the pack routine ignores them. The nest routine also writes its
 * location and swarm count into the calling instance.
 */
#include "game/levels/level_eggs_nests_packs.h"

#include <cstdint>
#include <optional>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr double kSpecialEggLocation = 3;
// The three nest limits are exclusive bounds on a single draw from 1 to 100: 1 to 64 allows the
// player's nest, 1 to 19 adds a further placement after it, and 1 to 49 makes that placement a
// small prey's nest instead of insects.
constexpr int kPlayersNestBelow = 65;
constexpr int kExtraNestBelow = 20;
constexpr int kSmallPreyNestBelow = 50;
constexpr int kSingleSwarmChance = 80;
constexpr double kSwarmLocation = 13;
// The location codes of a pack's units, in order.
constexpr double kPackPattern[] = {4, 6, 13, 5, 7, 8, 4, 6, 13, 7};
// Derived from the table, so the clamp in AddLevelPack keeps its index inside the pattern when
// entries are added or removed.
constexpr double kLargestPack = sizeof(kPackPattern) / sizeof(kPackPattern[0]);

Value PlaceInSection(kzl::Scope& s, const Value& object, const Value& spec, const Value& count, const Value& section,
                     const Value& location) {
    return kzl::CallScript(s, kzl_Script_AddLevelUnits, object, spec, count, section, location, kByLocationCode);
}

// The special egg kind to add: the first of the two, in shuffled order, that no egg of the level has; none when both
// are in the level.
std::optional<Value> MissingSpecialEgg(kzl::Scope& s) {
    Value candidates;
    kzl::SetElement(candidates, 0, sprites::spr_166_special_egg);
    kzl::SetElement(candidates, 1, sprites::spr_167_special_egg);
    candidates = kzl::CallScript(s, kzl_Script_ArrayShuffle, candidates);
    // The bound must match the number of candidates set above.
    for (int32_t i = 0; i < 2; ++i) {
        const Value candidate = kzl::Element(candidates, i);
        bool present = false;
        // The callback's scope has the visited egg as self, so _Spec is read from that egg. With
        // no eggs at all, the first shuffled candidate is answered.
        WithEach(s, objects::ObjEgg, "kzl_Script_AddLevelEggs", [&](kzl::Scope& egg) {
            if (Value(egg.Self(var::_Spec)) == candidate) present = true;
        });
        if (!present) return candidate;
    }
    return std::nullopt;
}

// The nest object the player's animal names; none without a player's animal.
Value PlayersNestObject(kzl::Scope& s) {
    const Value player = s.Global(var::PlayerInst);
    // kNoone equals neither nest that AddLevelNests accepts, so a missing player leads on to the
    // small prey or insect choice.
    return fn::instance_exists(s, player) ? kzl::Member(player, var::_NestObjectType) : Value(unit::kNoone);
}

}  // namespace

TaggedValue& kzl_Script_AddLevelEggs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelEggs");
    const Value section = Argument(argc, args, 0);
    const Value randomCount = Argument(argc, args, 1);
    const Value specialCount = Argument(argc, args, 2);
    Value total = 0;
    if (specialCount > 0) {
        // The kind is looked up once per call, so a specialCount of 3 asks for three eggs of the
        // same kind.
        if (const std::optional<Value> special = MissingSpecialEgg(s)) {
            total += PlaceInSection(s, objects::ObjEgg, *special, specialCount, section, kSpecialEggLocation);
        }
    }
    if (randomCount > 0) {
        // One location is drawn for the whole batch, not one for each egg.
        total += PlaceInSection(s, objects::ObjEgg, unit::kAnyLook, randomCount, section, fn::choose(s, 14, 7, 13, 9));
    }
    return Return(result, total);
}

TaggedValue& kzl_Script_AddLevelNests(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelNests");
    const Value section = Argument(argc, args, 0);
    // Both decisions below share this draw. In section 2 with a snake nest, 10 tries the snake
    // nest and then a small prey's nest; 30 goes on to the small prey's nest only if the snake
    // nest was not placed; 60 would go on to insects instead.
    const Value r = fn::irandom_range(s, 1, 100);
    Value placed = 0;
    const Value nest = PlayersNestObject(s);
    if (section > 0 && r < kPlayersNestBelow &&
        (nest == objects::ObjDecoNestSnake || nest == objects::ObjDecoNestRabbit)) {
        s.Self(var::rndLoc) = fn::choose(s, 12, 1);
        placed = PlaceInSection(s, nest, unit::kAnyLook, 1, section, s.Self(var::rndLoc));
    }
    // A skipped first block also counts as nothing placed, because placed starts at 0.
    if (placed < 1 || r < kExtraNestBelow) {
        if (r < kSmallPreyNestBelow) {
            s.Self(var::rndLoc) = fn::choose(s, 11, 0);
            placed = PlaceInSection(s, objects::ObjDecoNestSmallPrey, unit::kAnyLook, 1, section, s.Self(var::rndLoc));
        } else {
            s.Self(var::rndCount) = kzl::CallScript(s, kzl_Script_Iff, Chance(s, kSingleSwarmChance), 1, 2);
            s.Self(var::rndLoc) = kSwarmLocation;
            placed = PlaceInSection(s, objects::ObjDecoInsects, unit::kAnyLook, s.Self(var::rndCount), section,
                                    kSwarmLocation);
        }
    }
    return Return(result, placed);
}

TaggedValue& kzl_Script_AddLevelPack(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPack");
    const Value object = Argument(argc, args, 0);
    const Value spec = Argument(argc, args, 1);
    // Sizes of 0 or -3 become 1, and 12 becomes 10.
    const Value size = fn::clamp(s, Argument(argc, args, 2), 1, kLargestPack);
    const Value section = Argument(argc, args, 3);
    // Each unit needs its own placer call to get its own location code: size 3 uses 4, 6 and 13. A
    // unit that finds no place does not shift the codes of the later ones.
    for (int i = 0; Value(i) < size; ++i) PlaceInSection(s, object, spec, 1, section, kPackPattern[i]);
    return Return(result, 0);
}
