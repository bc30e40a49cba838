// The path built-ins: make, copy, edit, inspect and transform paths. A missing path makes a built-in do nothing
// unless it says otherwise; getters answer -1 for it.
#include "motion/path_builtins.h"

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "motion/path.h"
#include "motion/path_table.h"

namespace {

using Args = TaggedValue*;

// Gives null for a negative index, one past the table, or an emptied slot. Answer and Change both
// rely on that null to skip a missing path.
CPath* PathArg(Args args) { return Path_Get(QBGI32(args, 0)); }

// Answers field(path) for an existing path, else missing.
template <typename Field>
void Answer(TaggedValue& result, Args args, double missing, Field field) {
    // The field callback runs only for an existing path, so for a missing one the arguments it
    // would read are never touched.
    const CPath* path = PathArg(args);
    Value_InitReal(&result, path != nullptr ? static_cast<double>(field(*path)) : missing);
}

// Runs edit on an existing path.
template <typename Edit>
void Change(Args args, Edit edit) {
    // Change has no result to fill: the built-ins that use it leave theirs as the caller set it
    // up, whether or not the path exists.
    if (CPath* path = PathArg(args)) edit(*path);
}

// The new path has no points yet and starts out straight, closed and with precision 4, so code
// that wants an open path must say so.
void PathAdd(TaggedValue& result, CInstance*, CInstance*, int, Args) { Value_InitReal(&result, Path_Add()); }

// A missing path answers -1, which no path has (0 would name the first path).
void PathDuplicate(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const int32_t index = Path_Duplicate(QBGI32(args, 0));
    if (index < 0) Error_Report("Trying to duplicate non-existing path.", false);
    Value_InitReal(&result, index);
}

// Argument 0 is the destination and argument 1 the source. Path_Assign refuses a missing source, a
// destination outside the table and a path assigned to itself. In the last case it reports its own
// message first and this one follows. A destination that was deleted is accepted and filled again.
void PathAssign(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (!Path_Assign(QBGI32(args, 0), QBGI32(args, 1))) Error_Report("Error assigning a path.", false);
}

// The destination is checked first, so with both paths missing only the first message is reported.
// Naming the same path twice is allowed and doubles its points: 3 become 6.
void PathAppend(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    CPath* path = PathArg(args);
    if (path == nullptr) {
        Error_Report("Appending to non-existing path.", false);
        return;
    }
    const CPath* source = Path_Get(QBGI32(args, 1));
    if (source == nullptr) {
        Error_Report("Appending a non-existing path.", false);
        return;
    }
    path->Append(*source);
}

void PathDelete(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const int32_t index = QBGI32(args, 0);
    // Path_Delete returns nothing and ignores a bad index, so the report and the answer 0 have to
    // be decided before the call. A deleted path leaves an empty slot, so deleting the same index
    // twice ends up here the second time.
    if (!Path_Exists(index)) {
        Error_Report("Trying to delete non-existing path.", false);
        Value_InitReal(&result, 0);
        return;
    }
    Path_Delete(index);
    Value_InitReal(&result, 1);
}

void PathExists(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Value_InitReal(&result, Path_Exists(QBGI32(args, 0)) ? 1 : 0);
}

// Serves two registered names. A missing path gives the table's placeholder name and no error.
void PathName(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Value_MakeString(&result, Path_GetName(QBGI32(args, 0)));
}

void PathAddPoint(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // The index AddPoint returns is dropped; a script that needs it can read the point count and
    // subtract 1.
    Change(args, [&](CPath& p) { p.AddPoint(QBGF(args, 1), QBGF(args, 2), QBGF(args, 3)); });
}

void PathInsertPoint(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // An index equal to the count appends the point; one beyond it is ignored without a report.
    Change(args, [&](CPath& p) { p.InsertPoint(QBGI32(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4)); });
}

void PathChangePoint(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.ChangePoint(QBGI32(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4)); });
}

void PathDeletePoint(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.DeletePoint(QBGI32(args, 1)); });
}

void PathClearPoints(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [](CPath& p) { p.Clear(); });
}

void PathGetNumber(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, args, -1, [](const CPath& p) { return p.GetNumber(); });
}

// A point index past the ends answers the default point (0, 0) at speed 1.
template <float PathPoint::*Field>
void PathGetPoint(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, args, -1, [&](const CPath& p) {
        // GetPoint leaves this preset alone when the index is bad, so speed index 9 of a 3-point
        // path answers 1. A missing path answers -1 instead, which keeps the two cases apart.
        PathPoint point{0.0f, 0.0f, 1.0f};
        p.GetPoint(QBGI32(args, 1), point);
        return point.*Field;
    });
}

// The field is a template argument, so x, y and speed each get a plain function that the table can
// point to. An existing path without points answers 0, 0 and speed 100, not -1.
template <float PathPoint::*Field>
void PathGetPosition(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, args, -1, [&](const CPath& p) { return p.GetPosition(QBGF(args, 1)).*Field; });
}

void PathGetLength(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, args, -1, [](const CPath& p) { return p.GetLength(); });
}

void PathGetTime(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // The argument is a plain multiplier on the time at full speed: a path of length 150 at speed
    // 100 has time 150, so 0.5 answers 75.
    Answer(result, args, -1, [&](const CPath& p) { return QBGF(args, 1) * p.GetTime(); });
}

void PathGetKind(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, args, -1, [](const CPath& p) { return p.GetKind(); });
}

void PathSetKind(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.SetKind(QBGI32(args, 1)); });
}

void PathGetClosed(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // A missing path reads as 0, the same as an open one, so a script that must tell them apart
    // asks path_exists first.
    Answer(result, args, 0, [](const CPath& p) { return p.GetClosed() ? 1 : 0; });
}

void PathSetClosed(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.SetClosed(QBGB(args, 1)); });
}

void PathGetPrecision(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // This can answer more than 8: a path loaded from a data file keeps its stored value until
    // path_set_precision clamps it.
    Answer(result, args, -1, [](const CPath& p) { return p.GetPrecision(); });
}

void PathSetPrecision(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.SetPrecision(QBGI32(args, 1)); });
}

void PathShift(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.Shift(QBGF(args, 1), QBGF(args, 2)); });
}

void PathRescale(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // The factors work from the centre of the box, so the position of the path as a whole is kept:
    // x values 0 and 10 scaled by 2 become -5 and 15. A negative factor also mirrors that axis.
    Change(args, [&](CPath& p) { p.Rescale(QBGF(args, 1), QBGF(args, 2)); });
}

void PathRotate(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [&](CPath& p) { p.Rotate(QBGF(args, 1)); });
}

void PathMirror(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // Negates x about the centre, swapping left and right; PathFlip does the same with y.
    Change(args, [](CPath& p) { p.Mirror(); });
}

void PathFlip(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    Change(args, [](CPath& p) { p.Flip(); });
}

void PathReverse(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // Position 0 then reads the former last control point on a straight path. For a closed one
    // this also moves the start, not just the direction.
    Change(args, [](CPath& p) { p.Reverse(); });
}

// The number is the count of arguments, path index included, and must cover the highest one the
// function reads: PathInsertPoint reads args 0 to 4, hence 5. A changed argument list must be
// changed here too.
constexpr BuiltinSpec kPathBuiltins[] = {
    {"path_add", PathAdd, 0},
    {"path_duplicate", PathDuplicate, 1},
    {"path_assign", PathAssign, 2},
    {"path_append", PathAppend, 2},
    {"path_delete", PathDelete, 1},
    {"path_exists", PathExists, 1},
    {"path_name", PathName, 1},
    {"path_get_name", PathName, 1},
    {"path_add_point", PathAddPoint, 4},
    {"path_insert_point", PathInsertPoint, 5},
    {"path_change_point", PathChangePoint, 5},
    {"path_delete_point", PathDeletePoint, 2},
    {"path_clear_points", PathClearPoints, 1},
    {"path_get_number", PathGetNumber, 1},
    {"path_get_point_x", PathGetPoint<&PathPoint::x>, 2},
    {"path_get_point_y", PathGetPoint<&PathPoint::y>, 2},
    {"path_get_point_speed", PathGetPoint<&PathPoint::speed>, 2},
    {"path_get_x", PathGetPosition<&PathPoint::x>, 2},
    {"path_get_y", PathGetPosition<&PathPoint::y>, 2},
    {"path_get_speed", PathGetPosition<&PathPoint::speed>, 2},
    {"path_get_length", PathGetLength, 1},
    {"path_get_time", PathGetTime, 2},
    {"path_get_kind", PathGetKind, 1},
    {"path_set_kind", PathSetKind, 2},
    {"path_get_closed", PathGetClosed, 1},
    {"path_set_closed", PathSetClosed, 2},
    {"path_get_precision", PathGetPrecision, 1},
    {"path_set_precision", PathSetPrecision, 2},
    {"path_shift", PathShift, 3},
    {"path_rescale", PathRescale, 3},
    {"path_rotate", PathRotate, 2},
    {"path_mirror", PathMirror, 1},
    {"path_flip", PathFlip, 1},
    {"path_reverse", PathReverse, 1},
};

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const BuiltinSpec> PathBuiltins() { return kPathBuiltins; }
