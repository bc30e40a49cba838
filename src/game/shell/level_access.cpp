#include "game/shell/level_access.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kLevelClosed = -1;

int32_t ListPosition(const Value& v) { return Value_GetInt32(v.Raw()); }

// The score list of an animal.
Value ScoreList(kzl::Scope& s, const Value& animal) {
    return kzl::Element(s.Global(var::CfgAccScr), ListPosition(animal));
}

Value ClampToLevels(kzl::Scope& s, const Value& level) {
    return fn::clamp(s, level, 0, Value(s.Global(var::MaxLevels)) - 1);
}

}  // namespace

// The next level, open but without a score, answers undefined, which compares above any number: callers take any
// answer other than -1 as open.
TaggedValue& kzl_Script_MainGetGameLevelAccess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainGetGameLevelAccess");
    const Value level = ClampToLevels(s, Argument(argc, args, 0));
    const Value list = ScoreList(s, s.Global(var::CfgDoruzuIndex));
    if (level > fn::ds_list_size(s, list)) return Return(result, kLevelClosed);
    return Return(result, fn::ds_list_find_value(s, list, level));
}

// Scores only rise. A level beyond the end of the list is booked at its own place, the levels skipped on the way
// reached with a score of 0, so that the levels up to the one after it open.
TaggedValue& kzl_Script_MainSetGameLevelAccess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGameLevelAccess");
    const Value list = ScoreList(s, fn::clamp(s, Argument(argc, args, 0), 0, unit::kLastPlayableAnimal));
    const Value level = ClampToLevels(s, Argument(argc, args, 1));
    const Value score = Argument(argc, args, 2);
    while (level >= fn::ds_list_size(s, list)) fn::ds_list_add(s, list, 0);
    if (score > fn::ds_list_find_value(s, list, level)) {
        fn::ds_list_replace(s, list, level, score);
        return Return(result, 1);
    }
    return Return(result, 0);
}

// The animal is not checked: the caller passes the current animal.
TaggedValue& kzl_Script_MainSetHighScore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetHighScore");
    const Value animal = Argument(argc, args, 0);
    const Value list = ScoreList(s, animal);
    const int32_t n = ListPosition(fn::ds_list_size(s, list));
    s.Global(var::CfgHighScr).SetElement(ListPosition(animal), 0);
    for (int32_t i = 0; i < n; ++i) {
        const Value sum =
            kzl::Element(s.Global(var::CfgHighScr), ListPosition(animal)) + fn::ds_list_find_value(s, list, i);
        s.Global(var::CfgHighScr).SetElement(ListPosition(animal), sum);
    }
    return Return(result, 0);
}

// The earlier high score: one level's score (the current level's, or the score given when larger) in place of the
// sum, and nothing when the current level has no entry. Nothing calls it.
TaggedValue& kzl_Script_MainSetHighScore_OLD(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetHighScore_OLD");
    const Value animal = Argument(argc, args, 0);
    const Value list = ScoreList(s, animal);
    if (s.Global(var::CfgLevel) < fn::ds_list_size(s, list)) {
        const Value best =
            fn::max(s, fn::ds_list_find_value(s, list, s.Global(var::CfgLevel)), Argument(argc, args, 1));
        s.Global(var::CfgHighScr).SetElement(ListPosition(animal), best);
    }
    return Return(result, 0);
}
