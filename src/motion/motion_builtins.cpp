/*
 * Connects script calls to the motion code: each wrapper reads its arguments by position, converts
 * them with QBGF, QBGI32 or QBGB, and passes them on to the instance setters, movement commands,
 * planners or motion grids. Numeric and yes/no answers go back as reals in the result value. Paths
 * and grids are named by index, and the planners that fill a path first check that it exists. The
 * two tables at the end pair script names with wrappers and argument counts; the wrappers do not
 * check the count themselves, so a table entry and the highest argument its wrapper reads must
 * change together.
 */
#include "motion/motion_builtins.h"

#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "motion/instance_motion.h"
#include "motion/motion_commands.h"
#include "motion/motion_grid.h"
#include "motion/motion_planning.h"
#include "motion/path_table.h"
#include "world/instance_iterator.h"

namespace {

// Adds to the present motion, where MotionSet replaces it: with hspeed 2, direction 0 and amount 3
// give hspeed 5.
void MotionAdd(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CInstance_AddMotion(self, QBGF(args, 0), QBGF(args, 1));
}

// Each setter recomputes hspeed and vspeed from direction and speed, so after the second call
// nothing of the old motion is left. An instance moving up at 3 that gets (0, 5) ends with hspeed
// 5 and vspeed 0.
void MotionSet(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CInstance_SetDirection(self, QBGF(args, 0));
    CInstance_SetSpeed(self, QBGF(args, 1));
}

// The script's order differs from the callee's: argument 2 is the end action, and argument 3 says
// absolute while the parameter says relative, hence the negation. Scale 1 and orientation 0 follow
// the path as it was defined.
void PathStart(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CInstance_StartPath(self, QBGI32(args, 0), QBGF(args, 1), 1.0f, 0.0f, !QBGB(args, 3), QBGI32(args, 2));
}

// The index of -1 is what ends following; the other values only fill the parameters.
void PathEnd(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue*) {
    CInstance_StartPath(self, -1, 0.0f, 1.0f, 0.0f, true, PATH_END_STOP);
}

// The final true makes any instance an obstacle (Command_PlaceEmpty with QUERY_ALL), while false
// asks Command_PlaceFree. The instance moves pixel by pixel and stops before the first blocked
// place; if it is already blocked at the start, it does not move. A maximum of 0 or less means
// 1000 steps.
void MoveContactAll(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveContact(self, QBGF(args, 0), QBGF(args, 1), true);
}

void MoveContactSolid(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveContact(self, QBGF(args, 0), QBGF(args, 1), false);
}

void MoveContact(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    const float direction = QBGF(args, 0);
    // The test picks the command, because Command_MoveContact returns at once from a blocked place
    // and Command_MoveOutside does nothing from a free one. The maximum of -1 selects the default
    // of 1000 steps for both.
    if (Command_PlaceFree(self, self->x, self->y)) {
        Command_MoveContact(self, direction, -1.0f, false);
    } else {
        Command_MoveOutside(self, direction, -1.0f, false);
    }
}

void MoveOutsideAll(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveOutside(self, QBGF(args, 0), QBGF(args, 1), true);
}

void MoveOutsideSolid(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveOutside(self, QBGF(args, 0), QBGF(args, 1), false);
}

// Argument 0 chooses the advanced bounce, which searches for free directions in steps of 10
// degrees instead of flipping hspeed and vspeed. In both forms an instance that is already blocked
// is first put back at its previous position.
void MoveBounceAll(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_Bounce(self, QBGB(args, 0), true);
}

// In the simple form, a corner that is free along each axis but blocked diagonally reverses both:
// hspeed 4 and vspeed -4 become -4 and 4.
void MoveBounceSolid(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_Bounce(self, QBGB(args, 0), false);
}

// Ties round to even, so x 40 with a snap of 16 gives 40 / 16 = 2.5, then 2, and ends at 32. A
// snap of 0 or less leaves that axis alone.
void MoveSnap(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveSnap(self, QBGF(args, 0), QBGF(args, 1));
}

// The offset to the point is used only for its direction, and the speed then replaces its length:
// an offset of (3, 4) at speed 10 gives hspeed 6 and vspeed 8. An instance already on the point
// gets direction 0 and so moves right.
void MoveTowardsPoint(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveTowardsPoint(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2));
}

// Gives up after 100 random places; if none of them was free, the instance stays where it is.
void MoveRandom(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveRandom(self, QBGI32(args, 0), QBGI32(args, 1), 100);
}

// Argument 2 is the margin beyond the room edge. In a room 640 wide with margin 10, x -11 becomes
// -11 + 640 + 20 = 649, and x values from -10 to 650 are left alone.
void MoveWrap(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveWrap(self, QBGB(args, 0), QBGB(args, 1), QBGF(args, 2));
}

// The integer that MotionGrid_Create answers is handed back as a real; scripts pass it as argument
// 0 of the other grid calls, where QBGI32 turns it into an integer again.
void GridCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, MotionGrid_Create(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3),
                                              QBGI32(args, 4), QBGI32(args, 5)));
}

void GridDestroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { MotionGrid_Destroy(QBGI32(args, 0)); }

void GridClearAll(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    MotionGrid_ClearAll(QBGI32(args, 0));
}

void GridClearCell(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    MotionGrid_ClearCell(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2));
}

void GridAddCell(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    MotionGrid_AddCell(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2));
}

void GridGetCell(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, MotionGrid_GetCell(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2)));
}

void GridClearRectangle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    MotionGrid_ClearRectangle(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
}

void GridAddRectangle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    MotionGrid_AddRectangle(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
}

// The grid is held across the instances: game code run by one's box refresh may destroy it and make another grid
// under its index, which the rest must not fill.
void GridAddInstances(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue* args) {
    const HeldResource<CMotionGrid> grid = MotionGrid_Hold(QBGI32(args, 0));
    const bool precise = QBGB(args, 2);
    for (CInstance* instance : InstanceSelection(QBGI32(args, 1), self, other)) {
        // Activity is tested at each instance's turn, not once beforehand, since game code run for
        // an earlier one may have changed it. A false answer from MotionGrid_AddInstance ends the
        // whole loop, not just this turn.
        if (Instance_IsActive(instance) && !MotionGrid_AddInstance(grid, instance, precise)) return;
    }
}

// Placed on the left of && by its callers, so that a missing path is reported once and the planner
// is not run. The script call then still gets an answer, 0.
bool PathExistsOrReport(int32_t path) {
    if (Path_Exists(path)) return true;
    Error_Report("Trying to assign to a non-existing path.", false);
    return false;
}

void GridPath(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Here the path is argument 1, because the grid comes first; the planners without a grid take
    // it as argument 0.
    const int32_t path = QBGI32(args, 1);
    const bool found = PathExistsOrReport(path) && MotionGrid_Path(QBGI32(args, 0), path, QBGI32(args, 2),
                                                                   QBGI32(args, 3), QBGI32(args, 4), QBGI32(args, 5),
                                                                   QBGB(args, 6));
    Value_InitReal(&result, found ? 1 : 0);
}

void GridDraw(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { MotionGrid_Draw(QBGI32(args, 0)); }

void GridToDsGrid(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    MotionGrid_ToDsGrid(QBGI32(args, 0), QBGI32(args, 1));
}

void Answer(TaggedValue& result, bool value) { Value_InitReal(&result, value ? 1 : 0); }

// Considers all objects and lets the script set the final flag through argument 3. The object form
// uses argument 3 for the object instead and fixes that flag to true, so the two differ although
// both take four arguments.
void LinearStep(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, Motion_LinearStep(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), MOTION_ALL_OBJECTS,
                                     QBGB(args, 3)));
}

void LinearStepObject(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, Motion_LinearStep(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3), true));
}

void LinearPath(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const int32_t path = QBGI32(args, 0);
    Answer(result, PathExistsOrReport(path) && Motion_LinearPath(self, path, QBGF(args, 1), QBGF(args, 2),
                                                                 QBGF(args, 3), MOTION_ALL_OBJECTS, QBGB(args, 4)));
}

void LinearPathObject(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const int32_t path = QBGI32(args, 0);
    Answer(result, PathExistsOrReport(path) && Motion_LinearPath(self, path, QBGF(args, 1), QBGF(args, 2),
                                                                 QBGF(args, 3), QBGI32(args, 4), true));
}

// Passes no instance, so the settings do not belong to the caller, and the table registers it
// without OnSelfInstance.
void SetPotentialSettings(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Motion_PotentialSettings(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGB(args, 3));
}

void PotentialStep(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, Motion_PotentialStep(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), MOTION_ALL_OBJECTS,
                                        QBGB(args, 3)));
}

void PotentialStepObject(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, Motion_PotentialStep(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3), true));
}

// Takes one number more than LinearPath, which moves the final flag, or the object in the next
// wrapper, from argument 4 to argument 5.
void PotentialPath(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const int32_t path = QBGI32(args, 0);
    Answer(result, PathExistsOrReport(path) &&
                       Motion_PotentialPath(self, path, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4),
                                            MOTION_ALL_OBJECTS, QBGB(args, 5)));
}

void PotentialPathObject(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const int32_t path = QBGI32(args, 0);
    Answer(result, PathExistsOrReport(path) && Motion_PotentialPath(self, path, QBGF(args, 1), QBGF(args, 2),
                                                                    QBGF(args, 3), QBGF(args, 4), QBGI32(args, 5),
                                                                    true));
}

// The last number in an entry is the argument count and must cover the highest index that the
// wrapper reads. move_bounce and move_bounce_solid share one wrapper, so a change to it affects
// both names.
constexpr BuiltinSpec kMotionBuiltins[] = {
    {"motion_set", OnSelfInstance<MotionSet>, 2},
    {"motion_add", OnSelfInstance<MotionAdd>, 2},
    {"path_start", OnSelfInstance<PathStart>, 4},
    {"path_end", OnSelfInstance<PathEnd>, 0},
    {"move_random", OnSelfInstance<MoveRandom>, 2},
    {"move_snap", OnSelfInstance<MoveSnap>, 2},
    {"move_wrap", OnSelfInstance<MoveWrap>, 3},
    {"move_towards_point", OnSelfInstance<MoveTowardsPoint>, 3},
    {"move_contact", OnSelfInstance<MoveContact>, 1},
    {"move_contact_all", OnSelfInstance<MoveContactAll>, 2},
    {"move_contact_solid", OnSelfInstance<MoveContactSolid>, 2},
    {"move_outside_all", OnSelfInstance<MoveOutsideAll>, 2},
    {"move_outside_solid", OnSelfInstance<MoveOutsideSolid>, 2},
    {"move_bounce", OnSelfInstance<MoveBounceSolid>, 1},
    {"move_bounce_all", OnSelfInstance<MoveBounceAll>, 1},
    {"move_bounce_solid", OnSelfInstance<MoveBounceSolid>, 1},
};

// Planner entries that act on the caller go through OnSelfInstance; the settings and grid entries
// do not. GridAddInstances receives self and other as well, but only to resolve which instances
// its argument 1 selects.
constexpr BuiltinSpec kPlanningBuiltins[] = {
    {"mp_linear_step", OnSelfInstance<LinearStep>, 4},
    {"mp_linear_path", OnSelfInstance<LinearPath>, 5},
    {"mp_linear_step_object", OnSelfInstance<LinearStepObject>, 4},
    {"mp_linear_path_object", OnSelfInstance<LinearPathObject>, 5},
    {"mp_potential_settings", SetPotentialSettings, 4},
    {"mp_potential_step", OnSelfInstance<PotentialStep>, 4},
    {"mp_potential_path", OnSelfInstance<PotentialPath>, 6},
    {"mp_potential_step_object", OnSelfInstance<PotentialStepObject>, 4},
    {"mp_potential_path_object", OnSelfInstance<PotentialPathObject>, 6},
    {"mp_grid_create", GridCreate, 6},
    {"mp_grid_destroy", GridDestroy, 1},
    {"mp_grid_clear_all", GridClearAll, 1},
    {"mp_grid_clear_cell", GridClearCell, 3},
    {"mp_grid_clear_rectangle", GridClearRectangle, 5},
    {"mp_grid_add_cell", GridAddCell, 3},
    {"mp_grid_get_cell", GridGetCell, 3},
    {"mp_grid_add_rectangle", GridAddRectangle, 5},
    {"mp_grid_add_instances", GridAddInstances, 3},
    {"mp_grid_path", GridPath, 7},
    {"mp_grid_draw", GridDraw, 1},
    {"mp_grid_to_ds_grid", GridToDsGrid, 2},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
// It also preserves the order of the table.
std::span<const BuiltinSpec> MotionBuiltins() { return kMotionBuiltins; }

std::span<const BuiltinSpec> MotionPlanningBuiltins() { return kPlanningBuiltins; }
