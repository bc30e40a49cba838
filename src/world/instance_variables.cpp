// The instance group of the built-in variable table: position, motion, image, path and time-line state, flags,
// depth and layer of the instance through which a script reaches them, and five rows that do not depend on it.
// Variable access hands these routines only instances (a script whose self is the global object reads undefined
// and writes nothing).
#include "world/instance_variables.h"

#include <array>

#include "collision/bounding_box.h"
#include "collision/collision_tree.h"
#include "core/builtin_function.h"
#include "core/builtin_variable_rules.h"
#include "core/instance.h"
#include "core/instance_pending_lists.h"
#include "graphics/device.h"
#include "graphics/gl/gl_texture.h"
#include "motion/instance_motion.h"
#include "sprites/sprite_instance.h"
#include "sprites/sprite_table.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

namespace {

using Instance = CInstance;
using Value = TaggedValue;

// Position and motion.
bool GV_X(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->x); }
bool SV_X(Instance* self, int32_t, const Value* v) {
    // SetPosition takes both coordinates, so a write to x hands the current y back unchanged, and
    // SV_Y does the same with x. Moves go through that call; a plain store to self->x here would
    // bypass it.
    CInstance_SetPosition(self, Variable_Float(v), self->y);
    return true;
}
bool GV_Y(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->y); }
bool SV_Y(Instance* self, int32_t, const Value* v) {
    CInstance_SetPosition(self, self->x, Variable_Float(v));
    return true;
}
bool GV_Xprevious(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->xprevious); }
// The previous and start positions are plain stores: writing them does not move the instance, and
// CInstance_SetPosition is not involved.
bool SV_Xprevious(Instance* self, int32_t, const Value* v) {
    self->xprevious = Variable_Float(v);
    return true;
}
bool GV_Yprevious(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->yprevious); }
bool SV_Yprevious(Instance* self, int32_t, const Value* v) {
    self->yprevious = Variable_Float(v);
    return true;
}
bool GV_Xstart(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->xstart); }
bool SV_Xstart(Instance* self, int32_t, const Value* v) {
    self->xstart = Variable_Float(v);
    return true;
}
bool GV_Ystart(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->ystart); }
bool SV_Ystart(Instance* self, int32_t, const Value* v) {
    self->ystart = Variable_Float(v);
    return true;
}
bool GV_Hspeed(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->hspeed); }
bool SV_Hspeed(Instance* self, int32_t, const Value* v) {
    // hspeed and vspeed, and speed and direction, are two forms of the same velocity, and the
    // instance stores all four because each getter reads its own field. A write therefore goes
    // through a motion setter; storing one field alone would leave the other form out of date.
    CInstance_SetHspeed(self, Variable_Float(v));
    return true;
}
bool GV_Vspeed(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->vspeed); }
bool SV_Vspeed(Instance* self, int32_t, const Value* v) {
    CInstance_SetVspeed(self, Variable_Float(v));
    return true;
}
bool GV_Direction(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->direction); }
bool SV_Direction(Instance* self, int32_t, const Value* v) {
    CInstance_SetDirection(self, Variable_Float(v));
    return true;
}
bool GV_Speed(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->speed); }
bool SV_Speed(Instance* self, int32_t, const Value* v) {
    CInstance_SetSpeed(self, Variable_Float(v));
    return true;
}
bool GV_Friction(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->friction); }
bool SV_Friction(Instance* self, int32_t, const Value* v) {
    self->friction = Variable_Float(v);
    // The counter goes up on each write, even one that stores the value already there, so a
    // difference in it means that a write happened and not that the value differs.
    ++Instance_MotionChanges;
    return true;
}
bool GV_Gravity(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->gravity); }
bool SV_Gravity(Instance* self, int32_t, const Value* v) {
    self->gravity = Variable_Float(v);
    ++Instance_MotionChanges;
    return true;
}
bool GV_GravityDirection(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->gravityDirection); }
bool SV_GravityDirection(Instance* self, int32_t, const Value* v) {
    // Unlike friction and gravity, the direction is stored without counting a motion change.
    self->gravityDirection = Variable_Float(v);
    return true;
}

// Identity and flags.
bool GV_InCollisionTree(Instance* self, int32_t, Value* out) {
    // Answers from the flag bit alone; the tree itself is not searched.
    return Variable_Flag(out, (self->flags & INSTANCE_IN_COLLISION_TREE) != 0);
}
bool GV_ObjectIndex(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->objectIndex); }
bool GV_Id(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->id); }
bool GV_Alarm(Instance* self, int32_t index, Value* out) {
    // The script's index goes through Variable_IndexIn with the alarm count before it is used as a
    // subscript, here and in the setter, so both reach the same element for the same index.
    return Variable_Real(out, self->alarms[Variable_IndexIn(index, INSTANCE_ALARM_COUNT)]);
}
bool SV_Alarm(Instance* self, int32_t index, const Value* v) {
    // The floor comes before the conversion so that negative fractions go down and not towards
    // zero: -0.5 becomes -1, where truncation alone would give 0. Positive values come out the
    // same either way, 2.9 giving 2.
    self->alarms[Variable_IndexIn(index, INSTANCE_ALARM_COUNT)] = Real_TruncateInt32(std::floor(Variable_Float(v)));
    return true;
}

// Changes just the bits in flag and leaves the rest of the word alone. It suits flags that need no
// further work when they change; solid has its own setter because the collision tree must follow
// it.
void SetFlag(Instance* self, uint32_t flag, bool set) {
    if (set) {
        self->flags |= flag;
    } else {
        self->flags &= ~flag;
    }
}

bool GV_Solid(Instance* self, int32_t, Value* out) { return Variable_Flag(out, (self->flags & INSTANCE_SOLID) != 0); }
bool SV_Solid(Instance* self, int32_t, const Value* v) {
    if (Variable_FlagNonZero(v)) {
        // Becoming solid also marks the box stale and the instance dirty in the tree, so that both
        // are brought up to date for an instance that may not have been indexed until now. This
        // runs even if the instance was solid already.
        self->flags |= INSTANCE_SOLID | INSTANCE_BBOX_STALE;
        CollisionTree_MarkDirty(self);
        return true;
    }
    self->flags &= ~INSTANCE_SOLID;
    // Being solid is one of several reasons to be in the tree. An instance that stops being solid
    // stays there if the tree indexes all objects, or if its object has either of these two flags.
    // An instance with no object has no such flags, so it is removed unless everything is indexed.
    const bool objectIndexed =
        self->object != nullptr && (self->object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) != 0;
    if (!CollisionTree_IndexesAllObjects() && !objectIndexed) CollisionTree_Remove(self);
    return true;
}
bool GV_Visible(Instance* self, int32_t, Value* out) {
    return Variable_Flag(out, (self->flags & INSTANCE_VISIBLE) != 0);
}
bool SV_Visible(Instance* self, int32_t, const Value* v) {
    // Visible and persistent take any non-zero value as true through Variable_FlagNonZero, while
    // the time-line flags below go through Variable_FlagRounded. Swapping the two helpers could
    // change what a fractional value means to a script.
    SetFlag(self, INSTANCE_VISIBLE, Variable_FlagNonZero(v));
    return true;
}
bool GV_Persistent(Instance* self, int32_t, Value* out) {
    return Variable_Flag(out, (self->flags & INSTANCE_PERSISTENT) != 0);
}
bool SV_Persistent(Instance* self, int32_t, const Value* v) {
    SetFlag(self, INSTANCE_PERSISTENT, Variable_FlagNonZero(v));
    return true;
}

// A new depth takes effect when the step stage ends: the instance waits in the depth-change list (once).
bool GV_Depth(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->depth); }
bool SV_Depth(Instance* self, int32_t, const Value* v) {
    const float depth = Variable_Float(v);
    // Writing the depth the instance already has queues nothing. Otherwise the field changes at
    // once, so a script reads its new depth back immediately, although the change is applied
    // later.
    if (depth == self->depth) return true;
    self->depth = depth;
    PendingInstanceList_Add(&Instance_DepthChangeList, self);
    return true;
}

// The box is recomputed first when something it depends on changed.
const Instance* FreshBox(Instance* self) {
    // Returns the instance so that each of the four box getters can refresh and read in one
    // expression. A getter that read its edge directly could return a value from before the
    // instance last moved or changed its image.
    CInstance_FreshBox(self);
    return self;
}
bool GV_BboxLeft(Instance* self, int32_t, Value* out) { return Variable_Real(out, FreshBox(self)->bboxLeft); }
bool GV_BboxRight(Instance* self, int32_t, Value* out) { return Variable_Real(out, FreshBox(self)->bboxRight); }
bool GV_BboxTop(Instance* self, int32_t, Value* out) { return Variable_Real(out, FreshBox(self)->bboxTop); }
bool GV_BboxBottom(Instance* self, int32_t, Value* out) { return Variable_Real(out, FreshBox(self)->bboxBottom); }

// Image.
bool GV_SpriteIndex(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->spriteIndex); }
bool SV_SpriteIndex(Instance* self, int32_t, const Value* v) {
    // The sprite goes through its setter and not a plain store, and so do the scales, the angle
    // and the mask below.
    CInstance_SetSpriteIndex(self, Value_GetInt32(v));
    return true;
}
// Reads go through CInstance_RescaleImageIndex and not straight to the field, while the setter
// stores the number as given, with no wrapping or range check. A value read back may therefore
// differ from the one written.
bool GV_ImageIndex(Instance* self, int32_t, Value* out) { return Variable_Real(out, CInstance_RescaleImageIndex(self)); }
bool SV_ImageIndex(Instance* self, int32_t, const Value* v) {
    self->imageIndex = Variable_Float(v);
    return true;
}
bool GV_ImageSingle(Instance* self, int32_t index, Value* out) {
    // This row joins the image speed and index into one value: -1 while the image speed is not 0,
    // otherwise the same answer as image_index.
    return self->imageSpeed != 0.0f ? Variable_Real(out, -1.0) : GV_ImageIndex(self, index, out);
}
bool SV_ImageSingle(Instance* self, int32_t, const Value* v) {
    const double x = Value_GetReal(v);
    // A negative value starts the animation at speed 1 and leaves the image index where it was;
    // zero or more stops it on that image. Writing 3 sets speed 0 and index 3; writing -1
    // afterwards sets speed 1, keeps index 3, and the row then reads -1.
    if (x < 0.0) {
        self->imageSpeed = 1.0f;
    } else {
        self->imageSpeed = 0.0f;
        self->imageIndex = static_cast<float>(x);
    }
    return true;
}
bool GV_ImageNumber(Instance* self, int32_t, Value* out) { return Variable_Real(out, CInstance_ImageNumber(self)); }

// The sprite's size or origin times a scale, in single precision; 0 without a sprite.
template <int32_t (*Field)(int32_t), float CInstance::*Scale>
bool GV_SpriteExtent(Instance* self, int32_t, Value* out) {
    // The sprite is checked before Field is called with its index. The scale keeps its sign, so a
    // sprite 32 wide at an x scale of -2 reads -64. In the product below, ->* binds tighter than
    // *, so the scale is fetched from self first and then multiplied.
    if (Sprite_Get(self->spriteIndex) == nullptr) return Variable_Real(out, 0.0);
    return Variable_Real(out, static_cast<float>(Field(self->spriteIndex)) * self->*Scale);
}

bool GV_ImageXscale(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->imageXscale); }
bool SV_ImageXscale(Instance* self, int32_t, const Value* v) {
    CInstance_SetImageXScale(self, Variable_Float(v));
    return true;
}
bool GV_ImageYscale(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->imageYscale); }
bool SV_ImageYscale(Instance* self, int32_t, const Value* v) {
    CInstance_SetImageYScale(self, Variable_Float(v));
    return true;
}
bool GV_ImageAngle(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->imageAngle); }
bool SV_ImageAngle(Instance* self, int32_t, const Value* v) {
    CInstance_SetImageAngle(self, Variable_Float(v));
    return true;
}
bool GV_ImageAlpha(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->imageAlpha); }
bool SV_ImageAlpha(Instance* self, int32_t, const Value* v) {
    // The new alpha must be stored before the update call, which is given only the instance and so
    // has to find the value there. The blend setter keeps the same order.
    self->imageAlpha = Variable_Float(v);
    CInstance_UpdatePlainDrawing(self);
    return true;
}
bool GV_ImageBlend(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->imageBlend); }
bool SV_ImageBlend(Instance* self, int32_t, const Value* v) {
    // The colour is not read through Variable_Float, since a float holds integers exactly only up
    // to 16777216. The cast drops the const that the setter signature puts on v, so that v can be
    // passed on.
    self->imageBlend = QBGU32(const_cast<Value*>(v), 0);
    CInstance_UpdatePlainDrawing(self);
    return true;
}
bool GV_ImageSpeed(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->imageSpeed); }
bool SV_ImageSpeed(Instance* self, int32_t, const Value* v) {
    // A plain store: the image index stays as it is, and a speed of 0 is what makes image_single
    // report the index.
    self->imageSpeed = Variable_Float(v);
    return true;
}
bool GV_MaskIndex(Instance* self, int32_t, Value* out) { return Variable_Real(out, self->maskIndex); }
bool SV_MaskIndex(Instance* self, int32_t, const Value* v) {
    Instance_SetMaskIndex(self, Variable_Rounded(v));
    return true;
}

// Paths and time lines: an instance that never used either has no path state; its reads answer the defaults
// below, and the first write makes the state.
template <typename T, T InstancePathState::*Field, int Absent>
bool GV_PathField(Instance* self, int32_t, Value* out) {
    // Reading never makes the state, so a script can query these rows without giving the instance
    // one. Once any row has made it, the others answer from its fields and no longer from Absent:
    // after a write to timeline_index, timeline_speed reads the stored speed and not -1.
    return Variable_Real(out, self->pathState != nullptr ? static_cast<double>(self->pathState->*Field) : Absent);
}
template <float InstancePathState::*Field>
bool SV_PathFloat(Instance* self, int32_t, const Value* v) {
    // Used for the time-line position and speed, which are stored directly with no range check
    // here.
    CInstance_PathState(self)->*Field = Variable_Float(v);
    return true;
}
// The path rows go through the motion setters.
template <void (*Set)(CInstance*, float)>
bool SV_PathSetter(Instance* self, int32_t, const Value* v) {
    // The setter is a template argument, so each path row in the table gets its own routine with
    // the signature the table needs. The end action has a separate routine because it is a rounded
    // integer and not a float.
    Set(self, Variable_Float(v));
    return true;
}
bool SV_PathEndaction(Instance* self, int32_t, const Value* v) {
    CInstance_SetPathEndAction(self, Variable_Rounded(v));
    return true;
}
// Position, running and loop flags stay as they are.
bool SV_TimelineIndex(Instance* self, int32_t, const Value* v) {
    CInstance_PathState(self)->timelineIndex = Variable_Rounded(v);
    return true;
}
bool GV_TimelineRunning(Instance* self, int32_t, Value* out) {
    // Running and loop are bits in the instance's flags and not part of the path state, so reading
    // or writing them does not make that state.
    return Variable_Flag(out, (self->flags & INSTANCE_TIMELINE_RUNNING) != 0);
}
bool SV_TimelineRunning(Instance* self, int32_t, const Value* v) {
    SetFlag(self, INSTANCE_TIMELINE_RUNNING, Variable_FlagRounded(v));
    return true;
}
bool GV_TimelineLoop(Instance* self, int32_t, Value* out) {
    return Variable_Flag(out, (self->flags & INSTANCE_TIMELINE_LOOP) != 0);
}
bool SV_TimelineLoop(Instance* self, int32_t, const Value* v) {
    SetFlag(self, INSTANCE_TIMELINE_LOOP, Variable_FlagRounded(v));
    return true;
}

// Rows that do not depend on the instance.
bool GV_AsyncLoad(Instance*, int32_t, Value* out) { return Variable_Real(out, run::asyncLoad); }
bool GV_EventData(Instance*, int32_t, Value* out) { return Variable_Real(out, run::eventData); }
bool GV_DisplayAa(Instance*, int32_t, Value* out) {
    // The sample limit is asked for only when a device exists; without one the mask stays 0. Each
    // supported count is its own bit, so the counts can be added up: a limit of 8 gives 2 + 4 + 8
    // = 14, and 16 gives 30.
    const int32_t samples = GR_DeviceExists() ? gl::Texture_MaxSamples() : 0;
    int32_t mask = 0;
    for (int32_t count : {2, 4, 8, 16}) {
        if (samples >= count) mask |= count;
    }
    return Variable_Real(out, mask);
}
bool GV_DeltaTime(Instance*, int32_t, Value* out) { return Variable_Real(out, static_cast<double>(run::stepTime)); }
bool GV_WebglEnabled(Instance*, int32_t, Value* out) { return Variable_Real(out, 1.0); }

// An instance on a layer made on demand for a depth reads -1, as does one on no layer.
bool GV_Layer(Instance* self, int32_t, Value* out) {
    // The flag is tested first because self->layer can hold an id while the instance is on no
    // layer, so the id alone does not prove membership.
    if ((self->flags & INSTANCE_ON_LAYER) == 0) return Variable_Real(out, -1.0);
    const CLayer* layer = Layer_FindById(CurrentRoom, self->layer);
    return Variable_Real(out, layer != nullptr && !layer->dynamic ? layer->id : -1);
}
// An id that no layer has leaves the instance on no layer, keeping the id.
bool SV_Layer(Instance* self, int32_t, const Value* v) {
    // The instance leaves its old layer while self->layer still holds the old id, as the call gets
    // only the room and the instance. Only then is the new id stored and looked up. Writing the
    // current id again also leaves and rejoins the layer.
    Layer_RemoveInstance(CurrentRoom, self);
    self->layer = Variable_Truncated(v);
    if (CLayer* layer = Layer_FindById(CurrentRoom, self->layer)) Layer_AddInstance(CurrentRoom, layer, self);
    return true;
}

using Path = InstancePathState;

// Each row is a name, a read routine and a write routine, with nullptr where a variable has no
// write routine. The array's size follows from its rows, but their order is part of the table's
// layout, so a row must not be moved for tidiness. The template arguments choose the field, and
// for path rows also the answer given without a path state, such as -1 for path_index and 0 for
// path_speed.
constexpr std::array kInstanceVariables = {
    BuiltinVariableSpec{"x", GV_X, SV_X},
    BuiltinVariableSpec{"y", GV_Y, SV_Y},
    BuiltinVariableSpec{"xprevious", GV_Xprevious, SV_Xprevious},
    BuiltinVariableSpec{"yprevious", GV_Yprevious, SV_Yprevious},
    BuiltinVariableSpec{"xstart", GV_Xstart, SV_Xstart},
    BuiltinVariableSpec{"ystart", GV_Ystart, SV_Ystart},
    BuiltinVariableSpec{"hspeed", GV_Hspeed, SV_Hspeed},
    BuiltinVariableSpec{"vspeed", GV_Vspeed, SV_Vspeed},
    BuiltinVariableSpec{"direction", GV_Direction, SV_Direction},
    BuiltinVariableSpec{"speed", GV_Speed, SV_Speed},
    BuiltinVariableSpec{"friction", GV_Friction, SV_Friction},
    BuiltinVariableSpec{"gravity", GV_Gravity, SV_Gravity},
    BuiltinVariableSpec{"gravity_direction", GV_GravityDirection, SV_GravityDirection},
    BuiltinVariableSpec{"in_collision_tree", GV_InCollisionTree, nullptr},
    BuiltinVariableSpec{"object_index", GV_ObjectIndex, nullptr},
    BuiltinVariableSpec{"id", GV_Id, nullptr},
    BuiltinVariableSpec{"alarm", GV_Alarm, SV_Alarm},
    BuiltinVariableSpec{"solid", GV_Solid, SV_Solid},
    BuiltinVariableSpec{"visible", GV_Visible, SV_Visible},
    BuiltinVariableSpec{"persistent", GV_Persistent, SV_Persistent},
    BuiltinVariableSpec{"depth", GV_Depth, SV_Depth},
    BuiltinVariableSpec{"bbox_left", GV_BboxLeft, nullptr},
    BuiltinVariableSpec{"bbox_right", GV_BboxRight, nullptr},
    BuiltinVariableSpec{"bbox_top", GV_BboxTop, nullptr},
    BuiltinVariableSpec{"bbox_bottom", GV_BboxBottom, nullptr},
    BuiltinVariableSpec{"sprite_index", GV_SpriteIndex, SV_SpriteIndex},
    BuiltinVariableSpec{"image_index", GV_ImageIndex, SV_ImageIndex},
    BuiltinVariableSpec{"image_single", GV_ImageSingle, SV_ImageSingle},
    BuiltinVariableSpec{"image_number", GV_ImageNumber, nullptr},
    BuiltinVariableSpec{"sprite_width", GV_SpriteExtent<Sprite_GetWidth, &CInstance::imageXscale>, nullptr},
    BuiltinVariableSpec{"sprite_height", GV_SpriteExtent<Sprite_GetHeight, &CInstance::imageYscale>, nullptr},
    BuiltinVariableSpec{"sprite_xoffset", GV_SpriteExtent<Sprite_GetXOffset, &CInstance::imageXscale>, nullptr},
    BuiltinVariableSpec{"sprite_yoffset", GV_SpriteExtent<Sprite_GetYOffset, &CInstance::imageYscale>, nullptr},
    BuiltinVariableSpec{"image_xscale", GV_ImageXscale, SV_ImageXscale},
    BuiltinVariableSpec{"image_yscale", GV_ImageYscale, SV_ImageYscale},
    BuiltinVariableSpec{"image_angle", GV_ImageAngle, SV_ImageAngle},
    BuiltinVariableSpec{"image_alpha", GV_ImageAlpha, SV_ImageAlpha},
    BuiltinVariableSpec{"image_blend", GV_ImageBlend, SV_ImageBlend},
    BuiltinVariableSpec{"image_speed", GV_ImageSpeed, SV_ImageSpeed},
    BuiltinVariableSpec{"mask_index", GV_MaskIndex, SV_MaskIndex},
    BuiltinVariableSpec{"path_index", GV_PathField<int32_t, &Path::pathIndex, -1>, nullptr},
    BuiltinVariableSpec{"path_position", GV_PathField<float, &Path::pathPosition, 0>,
                        SV_PathSetter<CInstance_SetPathPosition>},
    BuiltinVariableSpec{"path_positionprevious", GV_PathField<float, &Path::pathPositionPrevious, 0>,
                        SV_PathSetter<CInstance_SetPathPositionPrevious>},
    BuiltinVariableSpec{"path_speed", GV_PathField<float, &Path::pathSpeed, 0>, SV_PathSetter<CInstance_SetPathSpeed>},
    BuiltinVariableSpec{"path_scale", GV_PathField<float, &Path::pathScale, 0>, SV_PathSetter<CInstance_SetPathScale>},
    BuiltinVariableSpec{"path_orientation", GV_PathField<float, &Path::pathOrientation, 0>,
                        SV_PathSetter<CInstance_SetPathOrientation>},
    BuiltinVariableSpec{"path_endaction", GV_PathField<int32_t, &Path::pathEndAction, 0>, SV_PathEndaction},
    BuiltinVariableSpec{"timeline_index", GV_PathField<int32_t, &Path::timelineIndex, -1>, SV_TimelineIndex},
    BuiltinVariableSpec{"timeline_position", GV_PathField<float, &Path::timelinePosition, -1>,
                        SV_PathFloat<&Path::timelinePosition>},
    BuiltinVariableSpec{"timeline_speed", GV_PathField<float, &Path::timelineSpeed, -1>,
                        SV_PathFloat<&Path::timelineSpeed>},
    BuiltinVariableSpec{"timeline_running", GV_TimelineRunning, SV_TimelineRunning},
    BuiltinVariableSpec{"timeline_loop", GV_TimelineLoop, SV_TimelineLoop},
    BuiltinVariableSpec{"async_load", GV_AsyncLoad, nullptr},
    BuiltinVariableSpec{"event_data", GV_EventData, nullptr},
};

// The layer row is the only one here that uses the instance; the other three ignore it.
constexpr std::array kInstanceVariablesAfterPhysics = {
    BuiltinVariableSpec{"display_aa", GV_DisplayAa, nullptr},
    BuiltinVariableSpec{"delta_time", GV_DeltaTime, nullptr},
    BuiltinVariableSpec{"webgl_enabled", GV_WebglEnabled, nullptr},
    BuiltinVariableSpec{"layer", GV_Layer, SV_Layer},
};

}  // namespace

// The span points at an array that lives as long as the program, so callers may keep it.
std::span<const BuiltinVariableSpec> InstanceVariables() { return kInstanceVariables; }

std::span<const BuiltinVariableSpec> InstanceVariablesAfterPhysics() { return kInstanceVariablesAfterPhysics; }
