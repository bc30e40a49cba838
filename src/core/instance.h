// CInstance: one instance of an object resource in a room. Its built-in state (position, motion, image, alarms,
// flags) is a fixed record that the built-in variable table reads and writes; only game-defined instance
// variables live in its member map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/game_data_flags.h"
#include "core/instance_link.h"
#include "core/object_base.h"
#include "core/object_instance_list.h"

class CCode;
class CObject;
class CPhysicsObject;
class CSkeletonInstance;
class IBuffer;

// Instance flags.
constexpr uint32_t INSTANCE_MARKED = 0x1;  // marked for destruction
constexpr uint32_t INSTANCE_DEACTIVATED = 0x2;
constexpr uint32_t INSTANCE_CREATED = 0x4;  // the Create event has run
constexpr uint32_t INSTANCE_BBOX_STALE = 0x8;
constexpr uint32_t INSTANCE_VISIBLE = 0x10;
constexpr uint32_t INSTANCE_SOLID = 0x20;
constexpr uint32_t INSTANCE_PERSISTENT = 0x40;
constexpr uint32_t INSTANCE_DESTROY_STARTED = 0x80;
constexpr uint32_t INSTANCE_CARRIED = 0x100;  // carried into the next room
constexpr uint32_t INSTANCE_PRECISE_MASK = 0x200;
constexpr uint32_t INSTANCE_ON_LAYER = 0x400;
constexpr uint32_t INSTANCE_TIMELINE_RUNNING = 0x800;
constexpr uint32_t INSTANCE_TIMELINE_LOOP = 0x1000;
constexpr uint32_t INSTANCE_OUTSIDE_ROOM = 0x2000;
constexpr uint32_t INSTANCE_PLAIN_DRAW = 0x4000;
constexpr uint32_t INSTANCE_IN_COLLISION_TREE = 0x8000;
constexpr uint32_t INSTANCE_RETIRED = 0x10000;  // destroyed; its memory waits for the collector

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

constexpr uint32_t INSTANCE_NOT_COLLISION_QUERY = 0xFFFFFFFFu;

// The intrusive list nodes of an instance.
constexpr int32_t INSTANCE_LINK_COLLISION = 0;
constexpr int32_t INSTANCE_LINK_DIRTY = 1;
constexpr int32_t INSTANCE_LINK_WITH = 2;
constexpr int32_t INSTANCE_LINK_LIVE = 3;  // every live instance while the collector is on
constexpr int32_t INSTANCE_LINK_COUNT = 4;

// Path and timeline state, made on first use.
struct InstancePathState {
    int32_t pathIndex;
    float pathPosition;  // 0 to 1
    float pathPositionPrevious;
    float pathSpeed;
    float pathScale;
    float pathOrientation;
    int32_t pathEndAction;
    float pathOriginX;
    float pathOriginY;
    int32_t timelineIndex;
    float timelinePreviousPosition;
    float timelinePosition;
    float timelineSpeed;
};

// The collision index's record of where it files an instance: the leaf, the index it belongs to (0: none yet) and
// how many times that index holds the instance.
struct InstanceFiling {
    void* leaf = nullptr;
    uint32_t tree = 0;
    int32_t copies = 0;
};

// Every live instance, wherever it is (a room's lists, a kept room, carried along, a dummy self), while the
// collector is on: the collector roots them all.
inline InstanceLinkRing Instance_LiveRing{{&Instance_LiveRing.head, &Instance_LiveRing.head, nullptr, nullptr}};

// The pass counter: passes over instances advance it and skip instances made after they began.
inline int64_t Instance_CreationCounter = 0;

// Counts the changes that could make an instance on a layer draw where it drew nothing: its sprite or object
// changing, an element joining a layer or being bound to its instance, an object's events changing. The drawing
// pass passes by a layer whose last walk found nothing to draw while the count stands where it was then.
inline uint64_t Instance_DrawChanges = 1;

// Counts the changes that could set an instance moving: its speeds, friction or gravity set, its path state or
// skeleton made. The motion stage passes by a room whose last pass found nothing to move while neither this count
// nor the instance lists changed.
inline uint64_t Instance_MotionChanges = 1;

class CInstance final : public ZARaziduRira {
public:
    // An instance at (x, y) with the id, bound to its object (and added to the object's instance lists when
    // link is set), registered in the object registry. Its slot count is the game's instance variable count.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link);
    // Takes the instance out of the step's pending lists and its object's lists, frees its path state and
    // unregisters it.
    ~CInstance() override;
    // Records are made on a line (the layout below counts on it), side by side on huge pages, and a deleted record
    // is kept for the next instance made (instance_records.cpp). The type itself asks for no more than the object
    // base does: the global object stands as a caller where an instance may, and is read through this type.
    static void* operator new(size_t size);
    static void operator delete(void* record);
    static constexpr size_t kInstanceAlignment = 64;

    // What the step's passes read of every instance comes first, in as few cache lines as it fits: the passes
    // walk every active instance several times a step, and each line more is one more read from memory per
    // instance and pass. The record is aligned to a line, and the object base ends with its variable storage
    // (slots, members) at the start of its third line, which the record's own fields go on to fill. A pass over
    // an object's instance list that runs an event reads the variable storage, the flags, object index and
    // creation stamp and the next and instance links of the instance's node in its own object's list: all on
    // that one line. The first walk of a step (previous position, path, animation) reads the flags and the next
    // line, which holds the sprite index, path and skeleton, position, previous position, image index and speed
    // and the speeds; the motion stage reads them too, and gravity on the line after. Re-filing a moved instance in
    // the collision index reads the flags, those two lines, the box's line and its dirty-list link: its object,
    // scales, angle and mask share the gravity's line, and the box shares its line with its filing in the index and
    // its place in the running collision pass, which the pass's walk over the index reads of every filing.
    uint32_t flags = 0;
    int32_t objectIndex = 0;
    int64_t creationStamp;
    ObjectInstanceNode ownNode{};
    int32_t spriteIndex = -1;
    float friction = 0.0f;
    InstancePathState* pathState = nullptr;
    CSkeletonInstance* skeleton = nullptr;
    float x, y;
    float xprevious, yprevious;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float gravity = 0.0f;
    float gravityDirection = 270.0f;
    float speed = 0.0f;
    float direction = 0.0f;
    CInstance* next = nullptr;  // the room's depth-ordered list
    CInstance* previous = nullptr;
    CObject* object = nullptr;
    int32_t id;
    float imageXscale = 1.0f;
    float imageYscale = 1.0f;
    float imageAngle = 0.0f;
    int32_t maskIndex = -1;
    // The rest is read by the events and built-ins that ask for it, but for the box and the collision place.
    float imageAlpha = 1.0f;
    uint32_t imageBlend = 0xFFFFFF;
    float xstart, ystart;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    // The instance's place in the list of queries of the running collision pass, INSTANCE_NOT_COLLISION_QUERY
    // outside it: the pass sets it for each of its queries and puts it back before it ends.
    uint32_t collisionQueryPlace = INSTANCE_NOT_COLLISION_QUERY;
    // Where the collision index files the instance, kept and read by the index alone (copying an instance leaves
    // it as it was): re-filing a moved instance finds its leaf on the box's line instead of looking it up.
    InstanceFiling filing;
    int32_t alarms[INSTANCE_ALARM_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    CObject* previousObject = nullptr;
    int32_t layer = -1;
    int16_t mouseOverState = 2;
    CPhysicsObject* physicsBody = nullptr;
    ObjectInstanceNode* objectNodes = nullptr;  // its nodes in its object's and ancestors' instance lists
    InstanceLinkNode links[INSTANCE_LINK_COUNT];
    float depth = 0.0f;
    float sortDepth = 0.0f;
    float frameCountCache = -1.0f;
    // Read only as the instance is made: kept past the lines that the passes and the index read.
    CCode* creationCode = nullptr;
    CCode* preCreationCode = nullptr;
};

// An instance is active when it is neither marked for destruction nor deactivated.
inline bool Instance_IsActive(const CInstance* instance) {
    return (instance->flags & (INSTANCE_MARKED | INSTANCE_DEACTIVATED)) == 0;
}

// Instance results are object values: the data file asks for them and the collector runs, which frees a destroyed
// instance once no value refers to it. Without the collector nothing could tell when that is, so results stay ids.
inline bool Instance_ResultsAreObjects() { return Instance_ObjectResults && RunnerHeader_GCEnabled; }

// A built-in's instance result into fresh storage: the instance itself as an object value while instance results
// are objects, else its id as a real; none (a real) when there is no instance.
inline void Instance_SetResult(TaggedValue* result, CInstance* instance, double none) {
    if (instance == nullptr) {
        Value_InitReal(result, none);
    } else if (Instance_ResultsAreObjects()) {
        result->obj = instance;
        result->flags = 0;
        result->kind = VALUE_OBJECT;
    } else {
        Value_InitReal(result, instance->id);
    }
}

// The instance of an object value, or null (another kind, or an object that is not an instance).
inline CInstance* Value_Instance(const TaggedValue* v) {
    if ((v->kind & VALUE_KIND_MASK) != VALUE_OBJECT || v->obj == nullptr) return nullptr;
    return v->obj->objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(v->obj) : nullptr;
}

// What a value names where compiled code takes a target (`with`, `target.name`): an instance value its instance's
// id (a destroyed instance then names nothing, as its id does), any other value its whole number.
int32_t Value_GetTarget(const TaggedValue* v);

// Deletes the member map (with its values) that a deleted instance left for the next instance made.
void Instance_DeleteSpareMembers();

// Takes the instance out of the id map and every list and index, so that it is gone for every query, and leaves
// its memory to the collector, which deletes it once no value refers to it.
void Instance_Retire(CInstance* instance);

// Ends an instance that has left its room's lists (destroyed, or gone with its room): retired while instance results
// are objects, since a value may still hold it; otherwise deleted at once.
inline void Instance_Delete(CInstance* instance) {
    if (Instance_ResultsAreObjects()) {
        Instance_Retire(instance);
    } else {
        delete instance;
    }
}

// The binding of construction and of reading a saved instance: object, mask, depth, solid, visible, persistent
// and sprite from the object table's object of that index (-1 binds index 0 to no object).
void Instance_SetObjectIndex(CInstance* instance, int32_t objectIndex, bool link);
// The binding when game code changes an instance's object: the move between the objects' instance lists is
// left to the pending object-change list.
void CInstance_SetObjectIndex(CInstance* instance, int32_t objectIndex);

void CInstance_InitPathState(InstancePathState* state);
// The instance's path and timeline state, made with the defaults on first use.
InstancePathState* CInstance_PathState(CInstance* instance);
// Alarm n for 0 to 11, -1 for any other n.
inline int32_t CInstance_GetAlarm(const CInstance* instance, int32_t n) {
    return static_cast<uint32_t>(n) < INSTANCE_ALARM_COUNT ? instance->alarms[n] : -1;
}

// Makes this instance a copy of source (persistent instances between rooms, stored room copies,
// instance_copy); with relink it joins the source object's instance lists.
void CInstance_CopyFrom(CInstance* instance, const CInstance* source, bool relink);

// The saved-instance record of game saves; false when a variable's value would not fit in the buffer (the record is
// then cut short there).
bool CInstance_WriteSaved(CInstance* instance, IBuffer* stream);
// Reads a record written by CInstance_WriteSaved. False when the stream ends early or a count or value in it is
// impossible; the instance then holds what was read before the fault.
bool CInstance_ReadSaved(CInstance* instance, IBuffer* stream, bool link);
