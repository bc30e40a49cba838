#include "motion/motion_builtins.h"

#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "motion/instance_motion.h"
#include "motion/motion_commands.h"

namespace {

void MotionAdd(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CInstance_AddMotion(self, QBGF(args, 0), QBGF(args, 1));
}

void MotionSet(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CInstance_SetDirection(self, QBGF(args, 0));
    CInstance_SetSpeed(self, QBGF(args, 1));
}

void PathStart(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CInstance_StartPath(self, QBGI32(args, 0), QBGF(args, 1), 1.0f, 0.0f, !QBGB(args, 3), QBGI32(args, 2));
}

void PathEnd(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue*) {
    CInstance_StartPath(self, -1, 0.0f, 1.0f, 0.0f, true, PATH_END_STOP);
}

void MoveContactAll(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveContact(self, QBGF(args, 0), QBGF(args, 1), true);
}

void MoveContactSolid(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveContact(self, QBGF(args, 0), QBGF(args, 1), false);
}

void MoveContact(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    const float direction = QBGF(args, 0);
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

void MoveBounceAll(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_Bounce(self, QBGB(args, 0), true);
}

void MoveBounceSolid(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_Bounce(self, QBGB(args, 0), false);
}

void MoveSnap(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveSnap(self, QBGF(args, 0), QBGF(args, 1));
}

void MoveTowardsPoint(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveTowardsPoint(self, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2));
}

void MoveRandom(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveRandom(self, QBGI32(args, 0), QBGI32(args, 1));
}

void MoveWrap(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_MoveWrap(self, QBGB(args, 0), QBGB(args, 1), QBGF(args, 2));
}

// The planning grid and planners are not built yet: every planning call says so by name.
template <const char* kName>
void NotYetAvailable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Error_Raise("%s: motion planning is not available yet", kName);
}

constexpr char mp_grid_create[] = "mp_grid_create";
constexpr char mp_grid_destroy[] = "mp_grid_destroy";
constexpr char mp_grid_clear_all[] = "mp_grid_clear_all";
constexpr char mp_grid_clear_cell[] = "mp_grid_clear_cell";
constexpr char mp_grid_clear_rectangle[] = "mp_grid_clear_rectangle";
constexpr char mp_grid_add_cell[] = "mp_grid_add_cell";
constexpr char mp_grid_get_cell[] = "mp_grid_get_cell";
constexpr char mp_grid_add_rectangle[] = "mp_grid_add_rectangle";
constexpr char mp_grid_add_instances[] = "mp_grid_add_instances";
constexpr char mp_grid_path[] = "mp_grid_path";
constexpr char mp_grid_draw[] = "mp_grid_draw";
constexpr char mp_grid_to_ds_grid[] = "mp_grid_to_ds_grid";
constexpr char mp_linear_step[] = "mp_linear_step";
constexpr char mp_linear_path[] = "mp_linear_path";
constexpr char mp_linear_step_object[] = "mp_linear_step_object";
constexpr char mp_linear_path_object[] = "mp_linear_path_object";
constexpr char mp_potential_settings[] = "mp_potential_settings";
constexpr char mp_potential_step[] = "mp_potential_step";
constexpr char mp_potential_path[] = "mp_potential_path";
constexpr char mp_potential_step_object[] = "mp_potential_step_object";
constexpr char mp_potential_path_object[] = "mp_potential_path_object";

constexpr BuiltinSpec kMotionBuiltins[] = {
    {"motion_set", MotionSet, 2},
    {"motion_add", MotionAdd, 2},
    {"path_start", PathStart, 4},
    {"path_end", PathEnd, 0},
    {"move_random", MoveRandom, 2},
    {"move_snap", MoveSnap, 2},
    {"move_wrap", MoveWrap, 3},
    {"move_towards_point", MoveTowardsPoint, 3},
    {"move_contact", MoveContact, 1},
    {"move_contact_all", MoveContactAll, 2},
    {"move_contact_solid", MoveContactSolid, 2},
    {"move_outside_all", MoveOutsideAll, 2},
    {"move_outside_solid", MoveOutsideSolid, 2},
    {"move_bounce", MoveBounceSolid, 1},
    {"move_bounce_all", MoveBounceAll, 1},
    {"move_bounce_solid", MoveBounceSolid, 1},
};

constexpr BuiltinSpec kPlanningBuiltins[] = {
    {"mp_linear_step", NotYetAvailable<mp_linear_step>, 4},
    {"mp_linear_path", NotYetAvailable<mp_linear_path>, 5},
    {"mp_linear_step_object", NotYetAvailable<mp_linear_step_object>, 4},
    {"mp_linear_path_object", NotYetAvailable<mp_linear_path_object>, 5},
    {"mp_potential_settings", NotYetAvailable<mp_potential_settings>, 4},
    {"mp_potential_step", NotYetAvailable<mp_potential_step>, 4},
    {"mp_potential_path", NotYetAvailable<mp_potential_path>, 6},
    {"mp_potential_step_object", NotYetAvailable<mp_potential_step_object>, 4},
    {"mp_potential_path_object", NotYetAvailable<mp_potential_path_object>, 6},
    {"mp_grid_create", NotYetAvailable<mp_grid_create>, 6},
    {"mp_grid_destroy", NotYetAvailable<mp_grid_destroy>, 1},
    {"mp_grid_clear_all", NotYetAvailable<mp_grid_clear_all>, 1},
    {"mp_grid_clear_cell", NotYetAvailable<mp_grid_clear_cell>, 3},
    {"mp_grid_clear_rectangle", NotYetAvailable<mp_grid_clear_rectangle>, 5},
    {"mp_grid_add_cell", NotYetAvailable<mp_grid_add_cell>, 3},
    {"mp_grid_get_cell", NotYetAvailable<mp_grid_get_cell>, 3},
    {"mp_grid_add_rectangle", NotYetAvailable<mp_grid_add_rectangle>, 5},
    {"mp_grid_add_instances", NotYetAvailable<mp_grid_add_instances>, 3},
    {"mp_grid_path", NotYetAvailable<mp_grid_path>, 7},
    {"mp_grid_draw", NotYetAvailable<mp_grid_draw>, 1},
    {"mp_grid_to_ds_grid", NotYetAvailable<mp_grid_to_ds_grid>, 2},
};

}  // namespace

std::span<const BuiltinSpec> MotionBuiltins() { return kMotionBuiltins; }

std::span<const BuiltinSpec> MotionPlanningBuiltins() { return kPlanningBuiltins; }
