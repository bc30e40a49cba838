/*
 * Moves, creates, changes and destroys instances and sets their sprites, alarms, paths and
 * timelines on behalf of the named actions. A call arrives through kMotionActions, and the handler
 * converts its arguments and passes them to the motion, path or lifecycle code, or writes the
 * instance's fields itself. SetRelative stores the ActionRelative flag that later actions read,
 * either directly or through Action_Relative, Action_RelativeX and Action_RelativeY. Path and
 * timeline values sit in a separate InstancePathState that an instance may not have yet, so
 * handlers either check for it or create it before use.
 */
#include "actions/action_builtins.h"

#include <cstdio>
#include <cstring>

#include "actions/action_support.h"
#include "core/instance.h"
#include "core/random.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "motion/instance_motion.h"
#include "motion/motion_commands.h"
#include "motion/motion_planning.h"
#include "sprites/sprite_table.h"
#include "world/event.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"

namespace {

using Args = TaggedValue*;

// The directions of the nine characters of action_move's text: the 3 x 3 grid read row by row from the top left;
// the middle one stops.
constexpr int32_t kStopCell = 4;
// Degrees by character index. Characters i and 8 - i point in opposite directions, such as 225 at
// index 0 and 45 at index 8. The 0 at index 4 is a filler, since that cell stops the instance.
constexpr float kCellDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
constexpr int32_t kMoveRandomTries = 99;

// The flag is shared state and stays as set until it is written again, so it affects each later
// action that reads it, whichever instance that action runs for.
void SetRelative(TaggedValue&, CInstance*, CInstance*, int, Args args) { ActionRelative = QBGB(args, 0); }

void Move(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const char* cells = QBGS(args, 0);
    // The exact length matters: the loop below indexes the text with 0 to 8 without further
    // checks.
    if (cells == nullptr || std::strlen(cells) != 9) {
        Error_Report("Wrong argument to action_move().", false);
        return;
    }
    // With no cell marked the instance keeps its motion. This return also guards the loop below,
    // which would never end without a '1' to find.
    if (std::strchr(cells, '1') == nullptr) return;
    CInstance_SetSpeed(self, Action_Relative(QBGF(args, 1), self->speed));
    int32_t cell = 0;
    // Drawing again until a marked cell comes up gives each marked cell the same chance:
    // "100000001" picks index 0 or 8 equally often, after 4.5 draws on average.
    do {
        cell = static_cast<int32_t>(Random_Below(9));
    } while (cells[cell] != '1');
    CInstance_SetDirection(self, kCellDirections[cell]);
    // This comes last, so that the stop cell overrides the speed set above, even one that was
    // given as relative.
    if (cell == kStopCell) CInstance_SetSpeed(self, 0);
}

void SetMotion(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    if (ActionRelative) {
        // A relative motion is added as a vector; the two numbers are not added one by one. An
        // instance moving at speed 3 in direction 0 that gets direction 90 and speed 4 ends up at
        // speed 5.
        CInstance_AddMotion(self, QBGF(args, 0), QBGF(args, 1));
    } else {
        CInstance_SetDirection(self, QBGF(args, 0));
        CInstance_SetSpeed(self, QBGF(args, 1));
    }
}

void SetHspeed(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    CInstance_SetHspeed(self, Action_Relative(QBGF(args, 0), self->hspeed));
}

void SetVspeed(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    CInstance_SetVspeed(self, Action_Relative(QBGF(args, 0), self->vspeed));
}

void SetGravity(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    self->gravityDirection = Action_Relative(QBGF(args, 0), self->gravityDirection);
    self->gravity = Action_Relative(QBGF(args, 1), self->gravity);
    // The gravity fields are written directly and not through a setter, so the motion change
    // counter has to be stepped here. SetFriction does the same for its field.
    ++Instance_MotionChanges;
}

void SetFriction(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    self->friction = Action_Relative(QBGF(args, 0), self->friction);
    ++Instance_MotionChanges;
}

// The target point follows the relative flag, but the speed in the third argument is taken as
// given.
void MovePoint(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_MoveTowardsPoint(self, Action_RelativeX(self, QBGF(args, 0)), Action_RelativeY(self, QBGF(args, 1)),
                             QBGF(args, 2));
}

void MoveTo(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    CInstance_SetPosition(self, Action_RelativeX(self, QBGF(args, 0)), Action_RelativeY(self, QBGF(args, 1)));
}

// The start position is absolute, so the relative flag has no effect here.
void MoveStart(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    CInstance_SetPosition(self, self->xstart, self->ystart);
}

void MoveRandom(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_MoveRandom(self, QBGI32(args, 0), QBGI32(args, 1), kMoveRandomTries);
}

void Snap(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_MoveSnap(self, QBGF(args, 0), QBGF(args, 1));
}

void Wrap(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t direction = QBGI32(args, 0);
    if (direction < 0 || direction > 2) return;
    // Direction 0 wraps horizontally, 1 vertically and 2 both ways: 2 passes both tests, while 0
    // and 1 each fail one. Other values have already returned above.
    Command_MoveWrap(self, direction != 1, direction != 0, 0.0f);
}

void ReverseXdir(TaggedValue&, CInstance* self, CInstance*, int, Args) { CInstance_SetHspeed(self, -self->hspeed); }

void ReverseYdir(TaggedValue&, CInstance* self, CInstance*, int, Args) { CInstance_SetVspeed(self, -self->vspeed); }

void MoveContact(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_MoveContact(self, QBGF(args, 0), QBGF(args, 1), QBGB(args, 2));
}

void Bounce(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_Bounce(self, QBGB(args, 0), QBGB(args, 1));
}

void Path(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // The last two arguments change places on the way: the end action, argument 2, goes last, and
    // the flag in argument 3 is passed on inverted.
    CInstance_StartPath(self, QBGI32(args, 0), QBGF(args, 1), 1.0f, 0.0f, !QBGB(args, 3), QBGI32(args, 2));
}

void PathEnd(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    // Starting path -1 is how the current path is ended; no separate call is used for it.
    CInstance_StartPath(self, -1, 0.0f, 1.0f, 0.0f, false, PATH_END_STOP);
}

void PathPosition(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // An instance that never had path state counts as being at position 0, so a relative setting
    // then equals an absolute one. PathSpeed uses the same base, whereas the timeline actions
    // start from -1.
    const float base = self->pathState != nullptr ? self->pathState->pathPosition : 0.0f;
    CInstance_SetPathPosition(self, Action_Relative(QBGF(args, 0), base));
}

void PathSpeed(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const float base = self->pathState != nullptr ? self->pathState->pathSpeed : 0.0f;
    CInstance_SetPathSpeed(self, Action_Relative(QBGF(args, 0), base));
}

// The goal follows the relative flag, but the step size in the third argument does not.
// PotentialStep treats its arguments the same way.
void LinearStep(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Motion_LinearStep(self, Action_RelativeX(self, QBGF(args, 0)), Action_RelativeY(self, QBGF(args, 1)),
                      QBGF(args, 2), MOTION_ALL_OBJECTS, QBGB(args, 3));
}

void PotentialStep(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Motion_PotentialStep(self, Action_RelativeX(self, QBGF(args, 0)), Action_RelativeY(self, QBGF(args, 1)),
                         QBGF(args, 2), MOTION_ALL_OBJECTS, QBGI32(args, 3) != 0);
}

void KillObject(TaggedValue&, CInstance* self, CInstance*, int, Args) { Command_Destroy(self); }

void CreateObject(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_CreateInstance(QBGI32(args, 0), Action_RelativeX(self, QBGF(args, 1)),
                           Action_RelativeY(self, QBGF(args, 2)));
}

void CreateObjectMotion(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_CreateInstanceMoving(QBGI32(args, 0), Action_RelativeX(self, QBGF(args, 1)),
                                 Action_RelativeY(self, QBGF(args, 2)), QBGF(args, 3), QBGF(args, 4));
}

void CreateObjectRandom(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // The four ids are read once, up front, because the loops below test them repeatedly.
    const int32_t objects[4] = {QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3)};
    bool any = false;
    for (int32_t object : objects) any = any || Object_Exists(object);
    // At least one object must exist, or the draw below would go on for ever.
    if (!any) return;
    int32_t pick = 0;
    // Missing objects are skipped by drawing again, so the existing entries share the chance
    // equally. An id that is listed twice counts twice: of 5, 5, 7 and a missing one, 5 is picked
    // two times out of three.
    do {
        pick = static_cast<int32_t>(Random_Below(4));
    } while (!Object_Exists(objects[pick]));
    Command_CreateInstance(objects[pick], Action_RelativeX(self, QBGF(args, 4)), Action_RelativeY(self, QBGF(args, 5)));
}

void ChangeObject(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_ChangeObject(self, QBGI32(args, 0), QBGB(args, 1));
}

void KillPosition(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Command_PositionDestroy(Action_RelativeX(self, QBGF(args, 0)), Action_RelativeY(self, QBGF(args, 1)));
}

// False, with the report, when the sprite does not exist.
bool SetSprite(CInstance* self, int32_t sprite) {
    if (!Sprite_Exists(sprite)) {
        // The fixed text has 41 characters and an int32_t needs at most 11, so 96 bytes hold the
        // message with its terminator.
        char message[96];
        std::snprintf(message, sizeof message, "Setting instance to non-existing sprite: %d", sprite);
        Error_Report(message, false);
        return false;
    }
    CInstance_SetSpriteIndex(self, sprite);
    return true;
}

void SpriteSet(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // A missing sprite ends the whole action, so the frame and the animation speed keep their old
    // values too.
    if (!SetSprite(self, QBGI32(args, 0))) return;
    const int32_t subimage = QBGI32(args, 1);
    // A negative subimage, such as -1, leaves the current frame alone; the sprite and the speed
    // still change.
    if (subimage >= 0) self->imageIndex = static_cast<float>(subimage);
    self->imageSpeed = QBGF(args, 2);
}

void SpriteTransform(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t mirror = QBGI32(args, 3);
    const float xscale = QBGF(args, 0), yscale = QBGF(args, 1);
    // Mirror 1 flips x, 2 flips y and 3 flips both, by negating the scale that was given: scale 2
    // with mirror 1 becomes -2. The three values replace the old ones whatever the relative flag
    // says.
    CInstance_SetImageXScale(self, mirror == 1 || mirror == 3 ? -xscale : xscale);
    CInstance_SetImageYScale(self, mirror == 2 || mirror == 3 ? -yscale : yscale);
    CInstance_SetImageAngle(self, QBGF(args, 2));
}

void SpriteColour(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    self->imageBlend = QBGU32(args, 0);
    // Blend and alpha are written directly, so the plain-drawing state is brought up to date after
    // each of them. A new direct write to either field needs the same call.
    CInstance_UpdatePlainDrawing(self);
    self->imageAlpha = QBGF(args, 1);
    CInstance_UpdatePlainDrawing(self);
}

void SetSpriteScaled(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    if (!SetSprite(self, QBGI32(args, 0))) return;
    const float scale = QBGF(args, 1);
    // A scale of 0 or less keeps the instance's present scales, while the sprite has already been
    // changed.
    if (scale > 0.0f) {
        CInstance_SetImageXScale(self, scale);
        CInstance_SetImageYScale(self, scale);
    }
}

void SetAlarm(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t alarm = QBGI32(args, 1);
    // The alarm number indexes a fixed array, so it is checked before the first access, and a bad
    // number is ignored without a report.
    if (alarm < 0 || alarm >= INSTANCE_ALARM_COUNT) return;
    const int32_t value = QBGI32(args, 0), current = self->alarms[alarm];
    // A relative value is added just to an alarm that is at 0 or above. With 30 given, an alarm at
    // 10 becomes 40, while an idle one at -1 becomes 30 and not 29.
    self->alarms[alarm] = ActionRelative && current >= 0 ? current + value : value;
}

// The base of a relative timeline setting: the current value, or -1 when the instance had no timeline state.
float TimelineBase(CInstance* self, float InstancePathState::*field) {
    // This has to be read before the next line, because CInstance_PathState creates the state when
    // it is missing and the difference would be lost.
    const bool had = self->pathState != nullptr;
    InstancePathState* state = CInstance_PathState(self);
    // With no earlier state a relative 5 therefore ends at 4, since it is added to -1.
    return had ? state->*field : -1.0f;
}

// Sets the timeline and its position, creating the state if needed. The running and loop flags are
// left to the callers.
void StartTimeline(CInstance* self, int32_t timeline, float position) {
    InstancePathState* state = CInstance_PathState(self);
    state->timelineIndex = timeline;
    state->timelinePosition = position;
}

void SetTimeline(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    StartTimeline(self, QBGI32(args, 0), QBGF(args, 1));
    // The loop flag is not touched, so it keeps what an earlier action_timeline_set chose.
    self->flags |= INSTANCE_TIMELINE_RUNNING;
}

void SetTimelinePosition(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const float base = TimelineBase(self, &InstancePathState::timelinePosition);
    // The direct access relies on the TimelineBase call above, which has made sure that pathState
    // exists. It must therefore come first, even when the setting is absolute and the base is not
    // used.
    self->pathState->timelinePosition = Action_Relative(QBGF(args, 0), base);
}

void SetTimelineSpeed(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const float base = TimelineBase(self, &InstancePathState::timelineSpeed);
    self->pathState->timelineSpeed = Action_Relative(QBGF(args, 0), base);
}

void TimelineSet(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    StartTimeline(self, QBGI32(args, 0), QBGF(args, 1));
    // The third argument is a choice in which 0 means start at once; anything else leaves the
    // timeline set but not running.
    if (QBGI32(args, 2) != 0) {
        self->flags &= ~INSTANCE_TIMELINE_RUNNING;
    } else {
        self->flags |= INSTANCE_TIMELINE_RUNNING;
    }
    // Looping needs exactly 1; any other number turns it off, so an old loop setting never
    // survives this action.
    if (QBGI32(args, 3) == 1) {
        self->flags |= INSTANCE_TIMELINE_LOOP;
    } else {
        self->flags &= ~INSTANCE_TIMELINE_LOOP;
    }
}

// The position is not changed, so a paused timeline goes on from where it was.
void TimelineStart(TaggedValue&, CInstance* self, CInstance*, int, Args) { self->flags |= INSTANCE_TIMELINE_RUNNING; }

void TimelinePause(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    self->flags &= ~INSTANCE_TIMELINE_RUNNING;
}

void TimelineStop(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    // Going back to 0 is what separates stop from pause. The timeline index stays, so a later
    // start plays the same timeline from its beginning.
    CInstance_PathState(self)->timelinePosition = 0.0f;
    self->flags &= ~INSTANCE_TIMELINE_RUNNING;
}

// Both spellings of the sprite colour action lead to one handler. The creation actions and
// action_kill_position are registered without OnSelfInstance, since self serves them just as the
// base of a relative position.
constexpr BuiltinSpec kMotionActions[] = {
    {"action_set_relative", SetRelative, 1},
    {"action_move", OnSelfInstance<Move>, 2},
    {"action_set_motion", OnSelfInstance<SetMotion>, 2},
    {"action_set_hspeed", OnSelfInstance<SetHspeed>, 1},
    {"action_set_vspeed", OnSelfInstance<SetVspeed>, 1},
    {"action_set_gravity", OnSelfInstance<SetGravity>, 2},
    {"action_set_friction", OnSelfInstance<SetFriction>, 1},
    {"action_move_point", OnSelfInstance<MovePoint>, 3},
    {"action_move_to", OnSelfInstance<MoveTo>, 2},
    {"action_move_start", OnSelfInstance<MoveStart>, 0},
    {"action_move_random", OnSelfInstance<MoveRandom>, 2},
    {"action_snap", OnSelfInstance<Snap>, 2},
    {"action_wrap", OnSelfInstance<Wrap>, 1},
    {"action_reverse_xdir", OnSelfInstance<ReverseXdir>, 0},
    {"action_reverse_ydir", OnSelfInstance<ReverseYdir>, 0},
    {"action_move_contact", OnSelfInstance<MoveContact>, 3},
    {"action_bounce", OnSelfInstance<Bounce>, 2},
    {"action_path", OnSelfInstance<Path>, 4},
    {"action_path_end", OnSelfInstance<PathEnd>, 0},
    {"action_path_position", OnSelfInstance<PathPosition>, 1},
    {"action_path_speed", OnSelfInstance<PathSpeed>, 1},
    {"action_linear_step", OnSelfInstance<LinearStep>, 4},
    {"action_potential_step", OnSelfInstance<PotentialStep>, 4},
    {"action_kill_object", OnSelfInstance<KillObject>, 0},
    {"action_create_object", CreateObject, 3},
    {"action_create_object_motion", CreateObjectMotion, 5},
    {"action_create_object_random", CreateObjectRandom, 6},
    {"action_change_object", OnSelfInstance<ChangeObject>, 2},
    {"action_kill_position", KillPosition, 2},
    {"action_sprite_set", OnSelfInstance<SpriteSet>, 3},
    {"action_sprite_transform", OnSelfInstance<SpriteTransform>, 4},
    {"action_sprite_color", OnSelfInstance<SpriteColour>, 2},
    {"action_sprite_colour", OnSelfInstance<SpriteColour>, 2},
    {"action_set_sprite", OnSelfInstance<SetSpriteScaled>, 2},
    {"action_set_alarm", OnSelfInstance<SetAlarm>, 2},
    {"action_set_timeline", OnSelfInstance<SetTimeline>, 2},
    {"action_set_timeline_position", OnSelfInstance<SetTimelinePosition>, 1},
    {"action_set_timeline_speed", OnSelfInstance<SetTimelineSpeed>, 1},
    {"action_timeline_set", OnSelfInstance<TimelineSet>, 4},
    {"action_timeline_start", OnSelfInstance<TimelineStart>, 0},
    {"action_timeline_pause", OnSelfInstance<TimelinePause>, 0},
    {"action_timeline_stop", OnSelfInstance<TimelineStop>, 0},
};

}  // namespace

// As with the flow actions, the span refers to a static table and can be kept.
std::span<const BuiltinSpec> ActionMotionBuiltins() { return kMotionActions; }
