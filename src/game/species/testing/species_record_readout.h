// For run tests of species records: the parts of a unit's record that span several variables, read back as the
// record's setters wrote them — the entries of one of its lists in order, the behaviour programme as pairs of state and seconds (with the level's diversity
// off, so no step is stretched), the twelve animation frames in the setter's order, and the grab point a record
// derives from the unit's bounding box.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/tagged_value.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

namespace species_testing {

inline std::vector<double> ListEntries(CInstance* unit, var::Slot slot) {
    kzl::Scope u(unit, unit, "test");
    const kzl::Value list = u.Self(slot);
    std::vector<double> entries;
    const int64_t size = fn::ds_list_size(u, list).Int64();
    for (int64_t i = 0; i < size; ++i) entries.push_back(fn::ds_list_find_value(u, list, i).Real());
    return entries;
}

using ProgrammeSteps = std::vector<std::pair<double, double>>;

inline ProgrammeSteps Programme(CInstance* unit) {
    kzl::Scope u(unit, unit, "test");
    const double stepsPerSecond = u.Var(builtin_var::room_speed).Real();
    const kzl::Value programme = u.Self(var::_BhvArr);
    ProgrammeSteps steps;
    const TaggedValue* v = programme.Raw();
    if (v->kind != VALUE_ARRAY) return steps;
    for (int32_t r = 0; r < v->arr->rowCount; ++r) {
        if (v->arr->rows[r].length < 2) break;
        steps.emplace_back(Value_GetReal(&v->arr->rows[r].cells[0]),
                           Value_GetReal(&v->arr->rows[r].cells[1]) / stepsPerSecond);
    }
    return steps;
}

// Rest, move, sleep, attack, up and down, each as first and last frame.
inline std::vector<double> Frames(CInstance* unit) {
    kzl::Scope u(unit, unit, "test");
    std::vector<double> frames;
    for (var::Slot slot : {var::_ImageRestStart, var::_ImageRestEnd, var::_ImageMoveStart, var::_ImageMoveEnd,
                           var::_ImageSleepStart, var::_ImageSleepEnd, var::_ImageAttackStart, var::_ImageAttackEnd,
                           var::_ImageUpStart, var::_ImageUpEnd, var::_ImageDnStart, var::_ImageDnEnd}) {
        frames.push_back(kzl::Value(u.Self(slot)).Real());
    }
    return frames;
}

// The bounding box's height, whole, divided by the share with the fraction dropped.
inline double BoxHeightShare(CInstance* unit, int share) {
    kzl::Scope u(unit, unit, "test");
    const int64_t height = (u.Var(builtin_var::bbox_bottom) - u.Var(builtin_var::bbox_top)).Int64();
    return static_cast<double>(height / share);
}

}  // namespace species_testing
