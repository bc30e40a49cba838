#include "core/instance.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/instance_hooks.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/memory_manager.h"
#include "core/object_registry.h"
#include "core/value_conversion.h"
#include "core/variable_names.h"

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link)
    : ZARaziduRira(Variable_InstanceCount, VALUE_UNSET), creationStamp(Instance_CreationCounter), id(id), x(x),
      y(y), xstart(x), ystart(y), xprevious(x), yprevious(y) {
    for (InstanceLinkNode& node : links) InstanceLink_Init(&node, this);
    Instance_SetObjectIndex(this, objectIndex, link);
    const int32_t slot = ObjectRegistry_Add(this);
    if (RunnerHeader_GCEnabled) {
        generation = 0;
        birthStamp = GC_CollectionCount;
        ObjectRegistry_UpdateBounds(&GC_GenerationBounds[0], slot);
        InstanceLinkRing_Append(&Instance_LiveRing, &links[INSTANCE_LINK_LIVE]);
        // Script objects reach the instance's built-in variables as members: the accessor pairs of the table. The
        // map is made large enough for them at once (a power of two, kept under its growth threshold).
        const std::span<const BuiltinVariableAccessor> accessors = BuiltinVariable_InstanceAccessors();
        if (!accessors.empty() && members == nullptr) {
            members = MemberMap_Create(static_cast<int32_t>(std::bit_ceil(2 * accessors.size())));
            mapWord = 0;
        }
        for (const BuiltinVariableAccessor& member : accessors) {
            ZARaziduRira_SetMemberObjectAt(this, member.slot, member.accessor, 1);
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
