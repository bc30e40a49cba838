#include "game/hud/state_names.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

struct CodeName {
    int code;
    const char* name;
};

// The name of the code in the table (equal within the epsilon), or the fallback.
template <size_t N>
const char* NameOf(const Value& code, const std::array<CodeName, N>& names, const char* fallback) {
    for (const CodeName& known : names) {
        if (code == known.code) return known.name;
    }
    return fallback;
}

constexpr std::array<CodeName, 4> kGameStates = {{{1, "READY"}, {2, "PAUSE"}, {4, "DONE"}, {6, "NOT_READY"}}};

constexpr std::array<CodeName, 3> kBehaviourLetters = {{{unit::kRest, "R"}, {unit::kMove, "M"}, {unit::kSleep, "Z"}}};

// The head of a tag, snapped and not; the states whose tag goes on with the behaviour letter and counter.
struct StateHead {
    int state;
    const char* snapped;
    const char* loose;
};
constexpr std::array<StateHead, 4> kCountedStates = {{{unit::kRest, "R:", "r:"},
                                                      {unit::kMove, "M:", "m:"},
                                                      {unit::kFly, "FF:", "ff:"},
                                                      {unit::kSleep, "Z:", "z:"}}};

constexpr std::array<CodeName, 9> kDirections = {{{0, "Dir IDLE"},
                                                  {1, "DIR_E"},
                                                  {2, "DIR_W"},
                                                  {3, "DIR_N"},
                                                  {4, "DIR_S"},
                                                  {5, "DIR_NE"},
                                                  {6, "DIR_SE"},
                                                  {7, "DIR_NW"},
                                                  {8, "DIR_SW"}}};

// A unit variable as the tag reads it: one the unit never set reads as 0. The player's animal has no behaviour
// programme, and a log line must not end the game.
Value UnitVariable(kzl::Scope& s, var::Slot slot) {
    Value v = s.Self(slot);
    if (v.Raw()->kind == VALUE_UNSET) v = 0;
    return v;
}

}  // namespace

TaggedValue& kzl_Script_GameStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameStateToStr");
    return Return(result, NameOf(s.Global(var::GState), kGameStates, "UNKNOWN"));
}

// The tag is always of self, whatever unit the state was read from. Only the unit kinds are read before the
// answer "-".
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UStateToStr");
    const Value unitType = s.Self(var::_UnitType);
    if (unitType != unit::kPlayerKind && unitType != unit::kUnitKind) return Return(result, "-");
    const Value letter = NameOf(UnitVariable(s, var::_BhvState), kBehaviourLetters, "?");
    const Value state = Argument(argc, args, 0);
    const bool snapped = static_cast<bool>(UnitVariable(s, var::_SignalSnapped));
    for (const StateHead& head : kCountedStates) {
        if (state == head.state) {
            return Return(result, Value(snapped ? head.snapped : head.loose) + letter + "[" +
                                      fn::string(s, UnitVariable(s, var::_BhvCount)) + "]");
        }
    }
    if (state == unit::kInactive) {
        return Return(result, Value(snapped ? "I:I" : "i:i") + fn::string(s, UnitVariable(s, var::_InactiveCount)));
    }
    if (state == 0) return Return(result, snapped ? "NON" : "non");
    return Return(result, "???");
}

TaggedValue& kzl_Script_DirToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DirToStr");
    return Return(result, NameOf(Argument(argc, args, 0), kDirections, "Dir?"));
}
