/*
 * Answers the script functions that ask what an instance, a point or a shape touches, and how far
 * apart things are. A handler unpacks its arguments by position, runs a query command or does the
 * geometry itself, and writes the answer into result. Single-answer forms pass the command a null
 * match list and return one instance, while the list forms go through ListForm, which collects
 * matches locally and then copies their ids to the script's list. The table near the end binds
 * script names to handlers, so an argument's index in a handler and the count in its row belong
 * together.
 */
#include "collision/collision_builtins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "collision/bounding_box.h"
#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/resource_hold.h"
#include "core/self_instance.h"
#include "ds/ds_list.h"
#include "world/instance_iterator.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"

namespace {

// The same number is refused as a target by PlaceMeeting, so an answer of "no instance" passed on
// to place_meeting gives false.
constexpr double kNoInstance = -4.0;

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }
// The truth value goes out as the real 1 or 0; PositionMeeting does not use this helper.
void SetBool(TaggedValue& result, bool b) { Value_InitReal(&result, b ? 1.0 : 0.0); }
void SetInstance(TaggedValue& result, CInstance* instance) { Instance_SetResult(&result, instance, kNoInstance); }

// A plain function of the handle, the form in which ListForm passes the lookup to
// HeldResource::Live.
CDS_List* FindList(int32_t handle) { return dsLists.Find(handle); }

// The list forms: the matches of query go to the ds_list (argument listArg), nearest to (rx, ry) first when
// ordered (argument listArg + 1). The answer is the number found; a missing list leaves it undefined. The query's
// tests may pose skeletons, whose events may destroy the list and make another under its handle: the list given is
// held across the query, and one gone meanwhile is left alone, as is the one under its handle, the answer still
// the number found.
template <typename Query>
void ListForm(TaggedValue& result, TaggedValue* args, int listArg, float rx, float ry, Query query) {
    const int32_t handle = QBGI32(args, listArg);
    CDS_List* given = DsList_FromIndex(handle);
    if (given == nullptr) return;
    const HeldResource<CDS_List> held(handle, given);
    // Matches gather here and not in the ds_list, which may no longer exist when the query
    // returns.
    InstanceMatches found;
    query(&found);
    SetReal(result, static_cast<double>(found.size()));
    CDS_List* list = held.Live(FindList);
    if (list == nullptr) return;
    if (QBGB(args, listArg + 1)) {
        std::vector<std::pair<float, CInstance*>> byDistance;
        byDistance.reserve(found.size());
        // A distance that is not a number (an instance, or the place, at none) is no nearness: it goes after
        // every other, so that the sort is given an order it can keep.
        for (CInstance* instance : found) {
            // The squared distance gives the same order as the distance and saves the root: seen
            // from (0, 0), an instance at (3, 4) sorts by 25. It is measured to the instance's
            // position, not to its box.
            const float dx = instance->x - rx, dy = instance->y - ry, d = dx * dx + dy * dy;
            byDistance.emplace_back(std::isnan(d) ? std::numeric_limits<float>::infinity() : d, instance);
        }
        // The sort is not stable, so instances at equal distances come in no promised order.
        std::sort(byDistance.begin(), byDistance.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Writes the order back into found, so the loop below serves the ordered and the unordered
        // case alike.
        for (size_t n = 0; n < found.size(); ++n) found[n] = byDistance[n].second;
    }
    // The list is not emptied first: the ids join whatever the script already had in it.
    for (const CInstance* instance : found) {
        TaggedValue id;
        Value_InitReal(&id, instance->id);
        list->Add(&id);
    }
}

// Shape arguments: (x, y) for points, (x1, y1, x2, y2) for the rest; then object, precise, not-me.
void CollisionPoint(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    SetInstance(result, Command_CollisionPoint(self, QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2), QBGB(args, 3),
                                               QBGB(args, 4), nullptr));
}

void CollisionPointList(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const float x = QBGF(args, 0), y = QBGF(args, 1);
    // Capturing by reference is enough, since ListForm runs the query before it returns. Argument
    // 5 is the list and 6 the ordered flag.
    ListForm(result, args, 5, x, y, [&](InstanceMatches* list) {
        Command_CollisionPoint(self, x, y, QBGI32(args, 2), QBGB(args, 3), QBGB(args, 4), list);
    });
}

using BoxCommand = CInstance* (*)(CInstance*, float, float, float, float, int32_t, bool, bool, InstanceMatches*);

// Rectangle, ellipse and line take the same arguments and differ only in the command. A null match
// list asks it for a single instance.
void BoxQuery(TaggedValue& result, CInstance* self, TaggedValue* args, BoxCommand command) {
    SetInstance(result, command(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGI32(args, 4),
                                QBGB(args, 5), QBGB(args, 6), nullptr));
}

void BoxQueryList(TaggedValue& result, CInstance* self, TaggedValue* args, BoxCommand command, bool fromCentre) {
    const float x1 = QBGF(args, 0), y1 = QBGF(args, 1), x2 = QBGF(args, 2), y2 = QBGF(args, 3);
    // The point from which matches are ordered: for corners (10, 20) and (30, 60) it is the centre
    // (20, 40), or (10, 20) itself when fromCentre is false.
    const float rx = fromCentre ? (x1 + x2) * 0.5f : x1, ry = fromCentre ? (y1 + y2) * 0.5f : y1;
    ListForm(result, args, 7, rx, ry, [&](InstanceMatches* list) {
        command(self, x1, y1, x2, y2, QBGI32(args, 4), QBGB(args, 5), QBGB(args, 6), list);
    });
}

void CollisionRectangle(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    BoxQuery(result, self, args, Command_CollisionRectangle);
}
void CollisionRectangleList(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    BoxQueryList(result, self, args, Command_CollisionRectangle, true);
}
void CollisionEllipse(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    BoxQuery(result, self, args, Command_CollisionEllipse);
}
void CollisionEllipseList(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    BoxQueryList(result, self, args, Command_CollisionEllipse, true);
}
void CollisionLine(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    BoxQuery(result, self, args, Command_CollisionLine);
}
void CollisionLineList(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // A line orders its matches from its first end, so swapping the ends can change the order of
    // the list.
    BoxQueryList(result, self, args, Command_CollisionLine, false);
}

void CollisionCircle(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const float x = QBGF(args, 0), y = QBGF(args, 1), r = QBGF(args, 2);
    // A circle is the ellipse in a square box: centre (100, 50) with radius 10 becomes (90, 40) to
    // (110, 60). With one shape argument fewer than the box forms, the object is argument 3 here
    // and not 4.
    SetInstance(result, Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, QBGI32(args, 3), QBGB(args, 4),
                                                 QBGB(args, 5), nullptr));
}

void CollisionCircleList(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const float x = QBGF(args, 0), y = QBGF(args, 1), r = QBGF(args, 2);
    // The centre is already at hand for the ordering, so this calls ListForm itself instead of
    // going through BoxQueryList.
    ListForm(result, args, 6, x, y, [&](InstanceMatches* list) {
        Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, QBGI32(args, 3), QBGB(args, 4), QBGB(args, 5),
                                 list);
    });
}

// -1 and -2 name self and other where a built-in takes them as the caller's instances.
int32_t ResolveSelfOther(int32_t target, CInstance* self, CInstance* other) {
    // Either may come back null; the matching number then passes through unresolved, so that -1
    // stays -1.
    self = Self_Instance(self);
    other = Self_Instance(other);
    if (target == -1 && self != nullptr) return self->id;
    if (target == -2 && other != nullptr) return other->id;
    return target;
}

void PlaceFree(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    SetBool(result, Command_PlaceFree(self, QBGF(args, 0), QBGF(args, 1)));
}

void PlaceEmpty(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    // The third argument is optional and may be read only when argc says it is there; without it
    // the question is about any instance.
    const int32_t target = argc == 3 ? QBGI32(args, 2) : QUERY_ALL;
    SetBool(result, Command_PlaceEmpty(self, QBGF(args, 0), QBGF(args, 1), target));
}

void PlaceMeeting(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    const int32_t target = ResolveSelfOther(QBGI32(args, 2), self, other);
    // The test for -4 comes first, so no query runs for it. This command takes the target before
    // the coordinates, unlike the other place commands here.
    SetBool(result, target != -4 && Command_PlaceMeeting(self, target, QBGF(args, 0), QBGF(args, 1)));
}

// Compares v with the nearest multiple of snap. With snap 16, 48.0005 is on the grid (0.0005 from
// 48) and 47.99 is not (0.01 away). A snap of 0 or less accepts any value and so never reaches the
// division.
bool OnGrid(double v, double snap) { return snap <= 0.0 || std::fabs(v - std::nearbyint(v / snap) * snap) < 0.001; }

void PlaceSnapped(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // Reads the instance's own position, so self must not be null; the box and the mask play no
    // part.
    SetBool(result, OnGrid(self->x, QBGR(args, 0)) && OnGrid(self->y, QBGR(args, 1)));
}

void InstancePlace(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    SetInstance(result, Command_InstancePlace(self, QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2), nullptr));
}

void InstancePlaceList(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const float x = QBGF(args, 0), y = QBGF(args, 1);
    // The order is by distance from the place asked about, not from where the caller stands now.
    ListForm(result, args, 3, x, y,
             [&](InstanceMatches* list) { Command_InstancePlace(self, x, y, QBGI32(args, 2), list); });
}

void InstancePosition(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The command is not told who is calling, so nothing here keeps the caller itself out of the
    // answer.
    SetInstance(result, Command_InstancePosition(QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2), nullptr));
}

void InstancePositionList(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float x = QBGF(args, 0), y = QBGF(args, 1);
    ListForm(result, args, 3, x, y,
             [&](InstanceMatches* list) { Command_InstancePosition(x, y, QBGI32(args, 2), list); });
}

void PositionEmpty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetBool(result, !Command_PositionMeeting(QBGF(args, 0), QBGF(args, 1), QUERY_ALL));
}

void PositionMeeting(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    const int32_t target = ResolveSelfOther(QBGI32(args, 2), self, other);
    // Resolves self and other as PlaceMeeting does, but hands -4 on to the command and sets the
    // answer through Value_InitBool instead of SetBool.
    Value_InitBool(&result, Command_PositionMeeting(QBGF(args, 0), QBGF(args, 1), target));
}

void PositionChange(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The result is not written here, nor in PositionDestroy, so it stays as the caller prepared
    // it.
    Command_PositionChange(QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2), QBGB(args, 3));
}

void PositionDestroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Command_PositionDestroy(QBGF(args, 0), QBGF(args, 1));
}

void InstanceNearest(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetInstance(result, Command_InstanceNearest(QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2)));
}

void InstanceFurthest(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetInstance(result, Command_InstanceFurthest(QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2)));
}

// The gap from a to b along one axis: 0 when the spans overlap.
double Gap(double from, double lo, double hi) { return from > hi ? from - hi : (from < lo ? from - lo : 0.0); }

void DistanceToPoint(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // Moving or scaling an instance only marks its box stale, so it has to be refreshed before its
    // sides are read.
    CInstance_FreshBox(self);
    // For a box from 10 to 20, a point at 25 gives 5 and one at 3 gives -7; squaring below drops
    // the sign.
    const double dx = Gap(QBGR(args, 0), self->bboxLeft, self->bboxRight);
    const double dy = Gap(QBGR(args, 1), self->bboxTop, self->bboxBottom);
    SetReal(result, std::sqrt(dx * dx + dy * dy));
}

// Widens to 64 bits before subtracting, as the difference of two 32-bit sides may not fit in 32.
// Sides are inclusive pixels: 0..9 and 12..20 are 3 apart, the neighbours 0..9 and 10..19 are 1
// apart, and only spans that share a pixel give 0.
int64_t BoxGap(int32_t aLo, int32_t aHi, int32_t bLo, int32_t bHi) {
    if (aLo > bHi) return static_cast<int64_t>(aLo) - bHi;
    if (bLo > aHi) return static_cast<int64_t>(bLo) - aHi;
    return 0;
}

void DistanceToObject(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    // Both the answer when no other active instance matches and an upper limit: anything farther
    // away also reports 1000000.
    double best = 1000000.0;
    CInstance_FreshBox(self);
    for (CInstance* i : InstanceSelection(QBGI32(args, 0), self, other)) {
        // The caller can be among the selected instances, and its distance of 0 to itself would
        // hide the others.
        if (i == self || !Instance_IsActive(i)) continue;
        CInstance_FreshBox(i);
        // Gaps between boxes at the ends of 32 bits reach 2^32, whose square no 64-bit integer holds.
        const auto dx = static_cast<double>(BoxGap(self->bboxLeft, self->bboxRight, i->bboxLeft, i->bboxRight));
        const auto dy = static_cast<double>(BoxGap(self->bboxTop, self->bboxBottom, i->bboxTop, i->bboxBottom));
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    SetReal(result, best);
}

void PointInRectangle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float px = QBGF(args, 0), py = QBGF(args, 1);
    // All four borders count as inside. The corners are not sorted, so a first corner to the right
    // of or below the second gives false.
    SetBool(result, QBGF(args, 2) <= px && px <= QBGF(args, 4) && QBGF(args, 3) <= py && py <= QBGF(args, 5));
}

void PointInCircle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float dx = QBGF(args, 0) - QBGF(args, 2), dy = QBGF(args, 1) - QBGF(args, 3);
    // The rim counts as inside: (3, 4) lies in the circle of radius 5 around (0, 0).
    SetBool(result, std::sqrt(dx * dx + dy * dy) <= QBGF(args, 4));
}

void PointInTriangle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetBool(result, Geometry_PointInTriangle(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3),
                                             QBGF(args, 4), QBGF(args, 5), QBGF(args, 6), QBGF(args, 7)));
}

void RectangleInRectangle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Geometry_RectangleInRectangle(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3),
                                                  QBGF(args, 4), QBGF(args, 5), QBGF(args, 6), QBGF(args, 7)));
}

void RectangleInCircle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float sx1 = QBGF(args, 0), sy1 = QBGF(args, 1), sx2 = QBGF(args, 2), sy2 = QBGF(args, 3);
    const float cx = QBGF(args, 4), cy = QBGF(args, 5), r = QBGF(args, 6);
    const auto within = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    // Clamping the centre to the rectangle gives the rectangle's point nearest to it. For a
    // rectangle from (0, 0) to (10, 10) and a circle at (13, 5) with radius 4 that is (10, 5), and
    // 9 <= 16 means they touch. The clamp expects the smaller coordinates first.
    if (!within(std::min(sx2, std::max(sx1, cx)), std::min(sy2, std::max(sy1, cy)))) {
        SetReal(result, 0);
        return;
    }
    // A circle is convex, so it holds the whole rectangle exactly when it holds the four corners.
    // Otherwise the answer is 2, a partial overlap.
    const bool all = within(sx1, sy1) && within(sx2, sy1) && within(sx1, sy2) && within(sx2, sy2);
    SetReal(result, all ? 1 : 2);
}

// Projections of the rectangle and the triangle on an axis; touching counts as separated.
bool Separates(float ax, float ay, const float (&rx)[4], const float (&ry)[4], const float (&tx)[3],
               const float (&ty)[3]) {
    // Both ranges start at the first corner and are widened by the others. The axis need not have
    // length 1, since both shapes are scaled by it alike.
    float rmin = ax * rx[0] + ay * ry[0], rmax = rmin, tmin = ax * tx[0] + ay * ty[0], tmax = tmin;
    for (int n = 1; n < 4; ++n) {
        const float p = ax * rx[n] + ay * ry[n];
        rmin = std::min(rmin, p);
        rmax = std::max(rmax, p);
    }
    for (int n = 1; n < 3; ++n) {
        const float p = ax * tx[n] + ay * ty[n];
        tmin = std::min(tmin, p);
        tmax = std::max(tmax, p);
    }
    return rmax <= tmin || rmin >= tmax;
}

void RectangleInTriangle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The corners go round the rectangle: (x1, y1), (x2, y1), (x2, y2), (x1, y2). The same index
    // in rx and ry must name the same corner.
    const float rx[4] = {QBGF(args, 0), QBGF(args, 2), QBGF(args, 2), QBGF(args, 0)};
    const float ry[4] = {QBGF(args, 1), QBGF(args, 1), QBGF(args, 3), QBGF(args, 3)};
    const float tx[3] = {QBGF(args, 4), QBGF(args, 6), QBGF(args, 8)};
    const float ty[3] = {QBGF(args, 5), QBGF(args, 7), QBGF(args, 9)};
    int inside = 0;
    for (int n = 0; n < 4; ++n) {
        inside += Geometry_PointInTriangle(rx[n], ry[n], tx[0], ty[0], tx[1], ty[1], tx[2], ty[2]) ? 1 : 0;
    }
    if (inside > 0) {
        // The triangle is convex, so four corners inside mean the whole rectangle is inside (1);
        // one to three mean a partial overlap (2).
        SetReal(result, inside == 4 ? 1 : 2);
        return;
    }
    // With no corner inside, the shapes can still overlap, as when the triangle lies within the
    // rectangle or their edges cross. Two convex shapes are apart exactly when some edge normal
    // separates them; these two axes are the rectangle's.
    bool separated = Separates(1, 0, rx, ry, tx, ty) || Separates(0, 1, rx, ry, tx, ty);
    for (int n = 0; n < 3 && !separated; ++n) {
        const int m = (n + 1) % 3;
        // The normal of the edge from corner n to corner m: an edge along (4, 2) gives (2, -4).
        // Two equal corners give the axis (0, 0), on which everything projects to 0 and counts as
        // separated, so the answer is 0.
        separated = Separates(ty[m] - ty[n], tx[n] - tx[m], rx, ry, tx, ty);
    }
    SetReal(result, separated ? 0 : 2);
}

// The number in a row is how many arguments the handler reads by index without checking argc.
// PlaceEmpty is the exception: it reads a third when given one. Handlers that work on the calling
// instance's place or box are wrapped in OnSelfInstance.
constexpr BuiltinSpec kCollisionBuiltins[] = {
    {"collision_point", CollisionPoint, 5},
    {"collision_point_list", CollisionPointList, 7},
    {"collision_rectangle", CollisionRectangle, 7},
    {"collision_rectangle_list", CollisionRectangleList, 9},
    {"collision_circle", CollisionCircle, 6},
    {"collision_circle_list", CollisionCircleList, 8},
    {"collision_ellipse", CollisionEllipse, 7},
    {"collision_ellipse_list", CollisionEllipseList, 9},
    {"collision_line", CollisionLine, 7},
    {"collision_line_list", CollisionLineList, 9},
    {"point_in_rectangle", PointInRectangle, 6},
    {"point_in_triangle", PointInTriangle, 8},
    {"point_in_circle", PointInCircle, 5},
    {"rectangle_in_rectangle", RectangleInRectangle, 8},
    {"rectangle_in_triangle", RectangleInTriangle, 10},
    {"rectangle_in_circle", RectangleInCircle, 7},
    {"place_free", OnSelfInstance<PlaceFree>, 2},
    {"place_empty", OnSelfInstance<PlaceEmpty>, 2},
    {"place_meeting", OnSelfInstance<PlaceMeeting>, 3},
    {"place_snapped", OnSelfInstance<PlaceSnapped>, 2},
    {"instance_place", OnSelfInstance<InstancePlace>, 3},
    {"instance_place_list", OnSelfInstance<InstancePlaceList>, 5},
    {"instance_position", InstancePosition, 3},
    {"instance_position_list", InstancePositionList, 5},
    {"position_empty", PositionEmpty, 2},
    {"position_meeting", PositionMeeting, 3},
    {"position_change", PositionChange, 4},
    {"position_destroy", PositionDestroy, 2},
    {"instance_nearest", InstanceNearest, 3},
    {"instance_furthest", InstanceFurthest, 3},
    {"distance_to_point", OnSelfInstance<DistanceToPoint>, 2},
    {"distance_to_object", OnSelfInstance<DistanceToObject>, 1},
};

}  // namespace

// The view points at a constant table that lives as long as the program, so callers may keep it.
std::span<const BuiltinSpec> CollisionBuiltins() { return kCollisionBuiltins; }

// Writes the point as corner 1 plus u times the edge to corner 2 plus v times the edge to corner
// 3, and tests u and v; the corners may run either way round. For (0, 0), (4, 0), (0, 4) and the
// point (1, 1), det is 256 and u = v = 16 * 4 / 256 = 0.25, which is inside.
bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float e1x = x2 - x1, e1y = y2 - y1, e2x = x3 - x1, e2y = y3 - y1, qx = px - x1, qy = py - y1;
    const float e11 = e1x * e1x + e1y * e1y, e22 = e2x * e2x + e2y * e2y, e12 = e1x * e2x + e1y * e2y;
    const float det = e11 * e22 - e12 * e12;
    // A determinant of 0 means the edges are parallel or one has no length; such a triangle
    // contains nothing, and the division below is avoided.
    if (det == 0.0f) return false;
    const float d = 1.0f / det;
    const float p1 = qx * e1x + qy * e1y, p2 = qx * e2x + qy * e2y;
    const float u = (e22 * p1 - e12 * p2) * d, v = (e11 * p2 - e12 * p1) * d;
    // Points on the two edges from corner 1 count as inside, those on the edge opposite it do not:
    // in the triangle above, (2, 2) gives u + v = 1 and is outside.
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2) {
    // Sorting the sides lets either rectangle be given by any two opposite corners.
    const float sl = std::min(sx1, sx2), sr = std::max(sx1, sx2), st = std::min(sy1, sy2), sb = std::max(sy1, sy2);
    const float dl = std::min(dx1, dx2), dr = std::max(dx1, dx2), dt = std::min(dy1, dy2), db = std::max(dy1, dy2);
    // Only the first rectangle lying within the second gives 1, shared borders included, so two
    // equal rectangles give 1. If the first encloses a smaller second one, the answer is 2.
    if (sl >= dl && sr <= dr && st >= dt && sb <= db) return 1;
    // Two closed axis-aligned rectangles share a point exactly when their spans overlap on both axes.
    return sl <= dr && dl <= sr && st <= db && dt <= sb ? 2 : 0;
}
