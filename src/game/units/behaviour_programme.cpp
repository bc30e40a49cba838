#include "game/units/behaviour_programme.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/board_queries.h"
#include "game/units/unit_codes.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The columns of a programme's row.
constexpr int kState = 0;
constexpr int kLength = 1;
constexpr int kMaxRow = 2147000000;

// Cell [row, column] of the programme, the row truncated to a whole number.
int32_t Cell(const Value& row, int column) {
    return static_cast<int32_t>(row.Int64() * ARRAY_INDEX_STRIDE + column);
}

Value Rows(kzl::Scope& s) { return fn::array_height_2d(s, s.Self(var::_BhvArr)); }

Value Read(kzl::Scope& s, const Value& row, int column) {
    return kzl::Element(s.Self(var::_BhvArr), Cell(row, column));
}

// Makes the current row's step the one running, with its whole length left.
void LoadRow(kzl::Scope& s) {
    const Value row = s.Self(var::_BhvPos);
    s.Self(var::_BhvState) = Read(s, row, kState);
    s.Self(var::_BhvCountMax) = Read(s, row, kLength);
    s.Self(var::_BhvCount) = s.Self(var::_BhvCountMax);
}

// The row after the current one, wrapping to row 0; a blank programme writes the caller's line and gives row 0.
Value NextRow(kzl::Scope& s, const Value& rows, const char* blank) {
    Value next = Value(s.Self(var::_BhvPos)) + 1;
    if (rows < 1) {
        kzl::CallScript(s, kzl_Script_ELog, blank);
        next = 0;
    }
    if (next >= rows) next = 0;
    return next;
}

}  // namespace

// Pairs of unit state and seconds, in programme order. With diversity on, steps longer than a second are
// stretched or shortened unit by unit, the programme starts at a random row, and its first step is cut short, so
// units of one species do not move in step.
TaggedValue& kzl_Script_SetUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitBehavior");
    if (Value(s.Global(var::Diagn)) && argc < 3) {
        kzl::CallScript(s, kzl_Script_ELog, "DIAGN: SetUnitBehavior() Not enough info");
        return Return(result, 0);
    }
    s.Self(var::_BhvArr) = 0;
    const Value steps = s.Var(builtin_var::room_speed);
    for (int i = 0; i < argc; i += 2) {
        const Value state = Argument(argc, args, i);
        Value length = Argument(argc, args, i + 1) * steps;
        if (s.Global(var::AIDiversity) > 0 && length > steps) {
            length = fn::round(s, kzl::CallScript(s, kzl_Script_GetAIDiversityRatio) * length);
        }
        s.Self(var::_BhvArr).SetElement(Cell(i / 2, kState), state);
        s.Self(var::_BhvArr).SetElement(Cell(i / 2, kLength), length);
    }
    s.Self(var::_BhvPos) = 0;
    if (s.Global(var::AIDiversity) > 0) s.Self(var::_BhvPos) = fn::clamp(s, fn::irandom(s, Rows(s) - 1), 0, kMaxRow);
    kzl::CallScript(s, kzl_Script_SetNextUnitBehavior);
    if (s.Global(var::AIDiversity) > 0 && s.Self(var::_BhvCount) > 0) {
        s.Self(var::_BhvCount) = Value(1) + fn::round(s, fn::random(s, 0.15) * s.Self(var::_BhvCountMax));
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetNextUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetNextUnitBehavior");
    s.Self(var::_BhvPos) = kzl::CallScript(s, kzl_Script_GetUnitBehaviorNextPos);
    LoadRow(s);
    return Return(result, 0);
}

TaggedValue& kzl_Script_GetUnitBehaviorNextPos(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitBehaviorNextPos");
    return Return(result, NextRow(s, Rows(s), "@GetUnitBehaviorNextPos() _BhvArr is blank"));
}

// A blank programme answers rest.
TaggedValue& kzl_Script_GetUnitBehaviorNextType(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitBehaviorNextType");
    const Value rows = Rows(s);
    const Value next = NextRow(s, rows, "@GetUnitBehaviorNextType() _BhvArr is blank");
    if (rows < 1) return Return(result, unit::kRest);
    return Return(result, Read(s, next, kState));
}

// Moves the cursor only: the running step keeps its state and count.
TaggedValue& kzl_Script_SetUnitBehaviorNextPos(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitBehaviorNextPos");
    s.Self(var::_BhvPos) = kzl::CallScript(s, kzl_Script_GetUnitBehaviorNextPos);
    return Return(result, 0);
}

// From the last row the next step is row 0.
TaggedValue& kzl_Script_RestartUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RestartUnitBehavior");
    s.Self(var::_BhvPos) = fn::clamp(s, Rows(s) - 1, 0, kMaxRow);
    kzl::CallScript(s, kzl_Script_SetNextUnitBehavior);
    return Return(result, 0);
}

// The first row with the state wins, and is loaded afresh even when it is already running; a programme without
// the state is left as it is.
TaggedValue& kzl_Script_ForceUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ForceUnitBehavior");
    const Value wanted = Argument(argc, args, 0);
    const Value rows = Rows(s);
    for (Value row = 0; row < rows; row += 1) {
        if (Read(s, row, kState) == wanted) {
            s.Self(var::_BhvPos) = row;
            LoadRow(s);
            break;
        }
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_ForceSynchCount(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ForceSynchCount");
    s.Self(var::_SynchCount) = Argument(argc, args, 0);
    return Return(result, 0);
}
