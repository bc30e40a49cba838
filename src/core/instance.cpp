#include "core/instance.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <span>
#include <vector>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/instance_hooks.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/member_layout.h"
#include "core/memory_manager.h"
#include "core/object_registry.h"
#include "core/value_conversion.h"
#include "core/variable_names.h"

namespace {

// Every instance made while the collector is on files the same accessor members in the same order into the same
// fresh map, so they all end with one layout. It is worked out once per accessor table and copied.
struct InstanceAccessorLayout {
    bool made = false;
    uint32_t accessorChanges = 0;  // the accessor table's change count when it was made
    std::vector<MemberMapEntry> entries;
    std::vector<TaggedValue> values;  // what each entry's member holds
    std::vector<int32_t> places;      // the used entries
    MemberMap map{};
    // The map of the last instance deleted with just its accessor members, with its values, for the next instance
    // made: making and deleting instances one after another then allocates, copies and takes no value.
    MemberMap* spare = nullptr;
};

InstanceAccessorLayout g_instanceAccessorLayout;

// A power of two large enough for every accessor at once, kept under the map's growth threshold.
int32_t AccessorMapCapacity(size_t accessorCount) { return static_cast<int32_t>(std::bit_ceil(2 * accessorCount)); }

// Files the accessors as storing them one by one into an empty map would, a later accessor of a slot already filed
// taking its member.
InstanceAccessorLayout& AccessorMemberLayout(std::span<const BuiltinVariableAccessor> accessors) {
    InstanceAccessorLayout& layout = g_instanceAccessorLayout;
    const uint32_t changes = BuiltinVariable_InstanceAccessorChanges();
    if (layout.made && layout.accessorChanges == changes) return layout;
    MemberLayout_DeleteSpare(&layout.spare, layout.places);
    layout.made = true;
    layout.accessorChanges = changes;
    layout.values.assign(accessors.size(), TaggedValue{});
    MemberMap* scratch = MemberMap_Create(AccessorMapCapacity(accessors.size()));
    for (size_t i = 0; i < accessors.size(); ++i) {
        const int32_t filed = MemberMap_FindIndex(scratch, accessors[i].slot);
        TaggedValue* member = filed >= 0 ? scratch->entries[filed].value : &layout.values[i];
        if (filed < 0) MemberMap_Insert(scratch, accessors[i].slot, member);
        member->obj = accessors[i].accessor;
        member->kind = VALUE_OBJECT;
        member->flags = 1;
    }
    layout.entries.assign(scratch->entries, scratch->entries + scratch->capacity);
    layout.map = *scratch;
    layout.map.entries = layout.entries.data();
    layout.places.clear();
    for (int32_t i = 0; i < scratch->capacity; ++i) {
        if (scratch->entries[i].hash != 0) layout.places.push_back(i);
    }
    MemberMap_Delete(scratch);
    return layout;
}

}  // namespace

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link)
    : ZARaziduRira(Variable_InstanceCount, VALUE_UNSET), creationStamp(Instance_CreationCounter), x(x), y(y),
      xprevious(x), yprevious(y), id(id), xstart(x), ystart(y) {
    for (InstanceLinkNode& node : links) InstanceLink_Init(&node, this);
    Instance_SetObjectIndex(this, objectIndex, link);
    const int32_t slot = ObjectRegistry_Add(this);
    if (RunnerHeader_GCEnabled) {
        generation = 0;
        birthStamp = GC_CollectionCount;
        ObjectRegistry_UpdateBounds(&GC_GenerationBounds[0], slot);
        InstanceLinkRing_Append(&Instance_LiveRing, &links[INSTANCE_LINK_LIVE]);
        // Script objects reach the instance's built-in variables as members: the accessor pairs of the table.
        const std::span<const BuiltinVariableAccessor> accessors = BuiltinVariable_InstanceAccessors();
        if (!accessors.empty() && members == nullptr && slots == nullptr && ZARaziduRira_CanAddMembers(this)) {
            // The store's write barrier has nothing to do here: the instance is in the youngest generation.
            InstanceAccessorLayout& layout = AccessorMemberLayout(accessors);
            ZARaziduRira_FileMembersLike(this, &layout.map, layout.places, &layout.spare);
        } else {
            if (!accessors.empty() && members == nullptr) {
                members = MemberMap_Create(AccessorMapCapacity(accessors.size()));
                mapWord = 0;
            }
            for (const BuiltinVariableAccessor& member : accessors) {
                ZARaziduRira_SetMemberObjectAt(this, member.slot, member.accessor, 1);
            }
        }
    }
    objectKind = OBJECT_KIND_INSTANCE;
}

namespace {

// Takes the instance out of the step's pending lists, its physics world, the spatial index and its object's lists,
// frees its skeleton and path state, and takes it off the live ring (it is no longer a root of the collector).
void Detach(CInstance* instance) {
    if (Instance_ActivationChangeList.count > 0) {
        PendingInstanceList_Remove(&Instance_ActivationChangeList, instance);
        if (InstanceHooks.leaveRoom != nullptr) InstanceHooks.leaveRoom(instance);
    }
    PendingInstanceList_Remove(&Instance_DepthChangeList, instance);
    PendingInstanceList_Remove(&Instance_ObjectChangeList, instance);
    if (instance->physicsBody != nullptr && InstanceHooks.releasePhysics != nullptr) {
        InstanceHooks.releasePhysics(instance);
    }
    if (InstanceHooks.leaveCollisionIndex != nullptr) InstanceHooks.leaveCollisionIndex(instance);
    if (instance->skeleton != nullptr) InstanceSkeletons.free(instance);
    MemoryManager::Free(instance->pathState);
    instance->pathState = nullptr;
    if (instance->object != nullptr) InstanceHooks.unlinkObject(instance);
    InstanceLinkNode* live = &instance->links[INSTANCE_LINK_LIVE];
    if (live->list != nullptr) InstanceLink_Unlink(live);
}

}  // namespace

CInstance::~CInstance() {
    if ((flags & INSTANCE_RETIRED) == 0) Detach(this);
    ObjectRegistry_Remove(this);
    // Most instances made with the collector on still hold just their accessor members: their places are known,
    // which spares walking the map's empty places (the base releases any other map).
    InstanceAccessorLayout& layout = g_instanceAccessorLayout;
    if (members != nullptr && layout.made) {
        ZARaziduRira_ReleaseMembersLaidOutAs(this, &layout.map, layout.places, &layout.spare);
    }
}

void Instance_DeleteSpareMembers() {
    InstanceAccessorLayout& layout = g_instanceAccessorLayout;
    MemberLayout_DeleteSpare(&layout.spare, layout.places);
}

int32_t Value_GetTarget(const TaggedValue* v) {
    const CInstance* instance = Value_Instance(v);
    return instance != nullptr ? instance->id : Value_GetInt32(v);
}

void Instance_Retire(CInstance* instance) {
    InstanceIdMap_Remove(Instance_IdMap(), instance);
    Detach(instance);
    instance->flags |= INSTANCE_RETIRED;
}

void Instance_SetObjectIndex(CInstance* instance, int32_t objectIndex, bool link) {
    if (instance->object != nullptr) InstanceHooks.unlinkObject(instance);
    instance->objectIndex = objectIndex == -1 ? 0 : objectIndex;
    instance->object = InstanceHooks_FindObject(objectIndex);
    if (instance->object == nullptr) return;
    if (link) InstanceHooks.linkObject(instance);
    InstanceHooks.takeFromObject(instance, true);
}

void CInstance_SetObjectIndex(CInstance* instance, int32_t objectIndex) {
    PendingInstanceList_Add(&Instance_ObjectChangeList, instance);
    if (instance->previousObject == nullptr) instance->previousObject = instance->object;
    instance->objectIndex = objectIndex;
    instance->object = InstanceHooks_FindObject(objectIndex);
    if (instance->object == nullptr) return;
    InstanceHooks.takeFromObject(instance, !LayerModeEnabled);
    if (!LayerModeEnabled) PendingInstanceList_Add(&Instance_DepthChangeList, instance);
}

void CInstance_InitPathState(InstancePathState* state) {
    *state = InstancePathState{};
    state->pathIndex = -1;
    state->timelineIndex = -1;
    state->timelineSpeed = 1.0f;
}

InstancePathState* CInstance_PathState(CInstance* instance) {
    if (instance->pathState == nullptr) {
        instance->pathState = static_cast<InstancePathState*>(MemAlloc(sizeof(InstancePathState), false));
        ++Instance_MotionChanges;
        CInstance_InitPathState(instance->pathState);
    }
    return instance->pathState;
}

void CInstance_CopyFrom(CInstance* instance, const CInstance* source, bool relink) {
    if (instance->object != nullptr) {
        InstanceHooks.unlinkObject(instance);
        instance->object = nullptr;
    }
    instance->frameCountCache = -1.0f;

    instance->id = source->id;
    instance->spriteIndex = source->spriteIndex;
    ++Instance_DrawChanges;
    instance->imageIndex = source->imageIndex;
    instance->imageSpeed = source->imageSpeed;
    instance->imageXscale = source->imageXscale;
    instance->imageYscale = source->imageYscale;
    instance->imageAngle = source->imageAngle;
    instance->imageAlpha = source->imageAlpha;
    instance->imageBlend = source->imageBlend;
    instance->maskIndex = source->maskIndex;
    instance->depth = source->depth;
    instance->x = source->x;
    instance->y = source->y;
    instance->xstart = source->xstart;
    instance->ystart = source->ystart;
    instance->xprevious = source->xprevious;
    instance->yprevious = source->yprevious;
    instance->direction = source->direction;
    instance->speed = source->speed;
    instance->friction = source->friction;
    instance->gravityDirection = source->gravityDirection;
    instance->gravity = source->gravity;
    instance->hspeed = source->hspeed;
    instance->vspeed = source->vspeed;
    ++Instance_MotionChanges;

    instance->bboxLeft = source->bboxLeft;
    instance->bboxTop = source->bboxTop;
    instance->bboxRight = source->bboxRight;
    instance->bboxBottom = source->bboxBottom;
    instance->objectIndex = source->objectIndex;
    instance->object = source->object;
    if (relink && instance->object != nullptr) InstanceHooks.linkObject(instance);

    std::copy(std::begin(source->alarms), std::end(source->alarms), std::begin(instance->alarms));

    ZARaziduRira_CopyMembers(instance, source);
    instance->flags = source->flags;

    if (const InstancePathState* from = source->pathState) {
        InstancePathState* to = CInstance_PathState(instance);
        to->pathIndex = from->pathIndex;
        to->pathPosition = std::clamp(from->pathPosition, 0.0f, 1.0f);
        to->pathSpeed = from->pathSpeed;
        to->pathScale = from->pathScale;
        to->pathOrientation = from->pathOrientation;
        to->pathEndAction = from->pathEndAction;
        to->pathPositionPrevious = from->pathPositionPrevious;
        to->timelineIndex = from->timelineIndex;
        to->timelinePreviousPosition = from->timelinePreviousPosition;
        to->timelinePosition = from->timelinePosition;
        to->timelineSpeed = from->timelineSpeed;
    }

    instance->creationCode = source->creationCode;
    instance->preCreationCode = source->preCreationCode;
    if (source->skeleton != nullptr) InstanceSkeletons.copy(instance, source);
    instance->layer = source->layer;
}
