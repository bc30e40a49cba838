/*
 * Implements the built-ins that create, copy, change, destroy, find, count, activate and
 * deactivate instances, plus a few small ones, and lists them in a table for registration.
 * Activation goes through Instance_SetActivation, which flips a flag at once and files the
 * instance for the room to move between its lists later. Until then a list can hold instances
 * whose flag says otherwise, so the walks here test flags rather than trust list membership. Bulk
 * changes walk a snapshot or a gathered vector, because testing a region can run game code that
 * makes or changes instances.
 */
#include "world/instance_builtins.h"

#include <vector>

#include "collision/bounding_box.h"
#include "collision/collision_tree.h"
#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "core/self_instance.h"
#include "core/timing.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "world/instance_iterator.h"
#include "world/instance_lifecycle.h"
#include "world/instance_snapshot.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// The answer for nothing found; instance_create, instance_create_depth and instance_copy answer -1
// instead.
constexpr double kNoInstance = -4.0;

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// A marked instance stays in its lists until the room removes it, so walks have to skip it
// themselves.
bool Marked(const CInstance* instance) { return (instance->flags & INSTANCE_MARKED) != 0; }
bool Deactivated(const CInstance* instance) { return (instance->flags & INSTANCE_DEACTIVATED) != 0; }

// Calls act for each instance of the snapshot (instance_snapshot.h) that is still not marked and whose deactivated
// flag is still as asked. The walk holds its snapshot, so act may change the flags and run game code that calls
// another activation built-in: each instance the walk began with is visited once, and none made meanwhile.
template <typename Act>
void ForEachLive(bool deactivated, Act act) {
    const InstanceSnapshot snapshot = InstanceSnapshot_Get(deactivated);
    for (CInstance* i : *snapshot) {
        // Tested at the moment of the visit: an earlier act may have marked this instance or
        // flipped its flag since the snapshot was taken.
        if (!Marked(i) && Deactivated(i) == deactivated) act(i);
    }
}

// The not-me rule: self is active again after a deactivation that caught it.
void KeepSelf(CInstance* self, bool notMe) {
    // The caller may be the global object, which is no instance; then there is nothing to keep.
    self = Self_Instance(self);
    if (notMe && self != nullptr && !Marked(self) && Deactivated(self)) Instance_SetActivation(self, true);
}

// A rectangle held by its edges; inside tells whether a call acts on the instances touching it or
// on those clear of it.
struct Region {
    float left, top, right, bottom;
    bool inside;
};

Region ReadRegion(TaggedValue* args) {
    const float left = QBGF(args, 0), top = QBGF(args, 1);
    // Game code passes a width and height: left 1000 with width 1270 gives a right edge of 2270.
    return {left, top, left + QBGF(args, 2), top + QBGF(args, 3), QBGB(args, 4)};
}

bool BoxOutside(CInstance* i, const Region& r) {
    // Brings the box up to date before it is compared. For a skeleton this raises the Animation
    // Update event, so game code can run in the middle of a region walk.
    CInstance_FreshBox(i);
    // The comparisons are strict, so a shared edge counts as touching: a box 100 to 131 is not
    // outside a region that ends at 100.
    return r.bottom < static_cast<float>(i->bboxTop) || r.top > static_cast<float>(i->bboxBottom) ||
           r.right < static_cast<float>(i->bboxLeft) || r.left > static_cast<float>(i->bboxRight);
}

bool Outside(CInstance* i, const Region& r) {
    // Without a mask sprite the position alone is tested. Only activation does this; the
    // deactivating calls use the box for every instance.
    if (Instance_MaskSprite(i) != nullptr) return BoxOutside(i, r);
    return i->y > r.bottom || i->y < r.top || i->x > r.right || i->x < r.left;
}

// An entry of a keep list: the instance (its id or the instance value), its object, or an ancestor of its object.
bool InKeepList(const CInstance* i, const TaggedValue* list) {
    // A list that is missing, not an array or without rows matches nothing.
    if (list == nullptr || list->kind != VALUE_ARRAY || list->arr == nullptr || list->arr->rowCount < 1) return false;
    // Only the first row is read, so further rows of a two-dimensional array have no effect.
    const ValueArrayRow& row = list->arr->rows[0];
    for (int32_t n = 0; n < row.length; ++n) {
        const int32_t entry = Value_GetTarget(&row.cells[n]);
        if (entry == i->id || entry == i->objectIndex || (i->object != nullptr && i->object->IsDescendantOf(entry))) {
            return true;
        }
    }
    return false;
}

// instance_copy and instance_id_get answer ids whatever the instance-results option says.
void SetIdResult(TaggedValue& result, const CInstance* instance, double none) {
    SetReal(result, instance != nullptr ? instance->id : none);
}

void InstanceCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Instance_SetResult(&result, Command_CreateInstance(QBGI32(args, 2), QBGF(args, 0), QBGF(args, 1)), -1.0);
}

void InstanceCreateDepth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Instance_SetResult(&result,
                       Command_CreateInstanceDepth(QBGI32(args, 3), QBGF(args, 0), QBGF(args, 1), QBGI32(args, 2)),
                       -1.0);
}

// A string selects the layer by name, anything else by id.
void InstanceCreateLayer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t object = QBGI32(args, 3);
    const float x = QBGF(args, 0), y = QBGF(args, 1);
    // The mask strips other bits from the kind before it is compared.
    CInstance* made = (args[2].kind & VALUE_KIND_MASK) == VALUE_STRING
                          ? Command_CreateInstanceLayerName(object, x, y, QBGS(args, 2))
                          : Command_CreateInstanceLayerId(object, x, y, QBGI32(args, 2));
    Instance_SetResult(&result, made, kNoInstance);
}

void InstanceCopy(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    SetIdResult(result, Self_Instance(self) != nullptr ? Command_CopyInstance(self, QBGB(args, 0)) : nullptr, -1.0);
}

void InstanceChange(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    Command_ChangeObject(self, QBGI32(args, 0), QBGB(args, 1));
}

void InstanceDestroy(TaggedValue&, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
    // Without arguments the target is -1, the caller itself, and the events run; a second argument
    // of false marks the instance without them.
    Instance_Destroy(self, other, argc > 0 ? QBGI32(args, 0) : -1, argc > 1 ? QBGB(args, 1) : true);
}

// Calls visit for every active instance the target yields until it answers false.
template <typename Visit>
void ForEachActive(int32_t target, CInstance* self, CInstance* other, Visit visit) {
    InstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* i = it.Current(); i != nullptr; it.Next(), i = it.Current()) {
        // Deactivated instances can still be in the lists this step, hence the test before visit.
        if (Instance_IsActive(i) && !visit(i)) return;
    }
}

void InstanceExists(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    bool found = false;
    // The comma expression notes the hit and answers false, which ends the walk at the first
    // active instance.
    ForEachActive(QBGI32(args, 0), self, other, [&](CInstance*) { return found = true, false; });
    SetReal(result, found ? 1 : 0);
}

void InstanceFind(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    int32_t n = QBGI32(args, 1);
    CInstance* found = nullptr;
    // Counts n down over the active instances. With n = 2 the first two visits see 2 and 1 and go
    // on; the third sees 0, is kept and ends the walk. A negative n skips the walk and answers -4.
    if (n >= 0) ForEachActive(QBGI32(args, 0), self, other, [&](CInstance* i) { return n-- > 0 || (found = i, false); });
    Instance_SetResult(&result, found, kNoInstance);
}

void InstanceNumber(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    const int32_t target = QBGI32(args, 0);
    // -1 and -2 name self and other, so the count is 1 or 0; it is 0 as well when the caller is no
    // instance.
    if (target == -1 || target == -2) {
        const CInstance* named = Self_Instance(target == -1 ? self : other);
        SetReal(result, named != nullptr && Instance_IsActive(named) ? 1 : 0);
        return;
    }
    SetReal(result, Instance_Number(target));
}

void InstanceIdGet(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t n = QBGI32(args, 0);
    // Counts along the room's active list without looking at flags. An instance deactivated this
    // step still has its place here, though instance_find already skips it.
    CInstance* i = CurrentRoom != nullptr && n >= 0 ? CurrentRoom->activeInstances.first : nullptr;
    while (i != nullptr && n-- > 0) i = i->next;
    SetIdResult(result, i, kNoInstance);
}

void ActivateAll() {
    ForEachLive(true, [](CInstance* i) { Instance_SetActivation(i, true); });
}

void InstanceActivateAll(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { ActivateAll(); }

void InstanceActivateObject(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue* args) {
    const int32_t target = QBGI32(args, 0);
    // Targets come in four kinds, tested in this order: self or other, everything, an instance id
    // (above the largest object index), and an object index, which also needs a walk over the
    // deactivated instances.
    if (target == -1 || target == -2) {
        CInstance* named = Self_Instance(target == -1 ? self : other);
        if (named != nullptr && !Marked(named)) Instance_SetActivation(named, true);
    } else if (target == QUERY_ALL) {
        ActivateAll();
    } else if (target > kMaxObjectIndex) {
        CInstance* i = Instance_FindById(target);
        if (i != nullptr && !Marked(i) && Deactivated(i)) Instance_SetActivation(i, true);
    } else {
        ForEachLive(true, [target](CInstance* i) {
            if (Query_MatchesTarget(i, target)) Instance_SetActivation(i, true);
        });
    }
}

void InstanceActivateRegion(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const Region region = ReadRegion(args);
    ForEachLive(true, [&region](CInstance* i) {
        // Differing from inside picks the right side: with inside true it takes instances that are
        // not outside, with inside false those that are.
        if (Outside(i, region) != region.inside) Instance_SetActivation(i, true);
    });
}

void InstanceDeactivateAll(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    ForEachLive(false, [](CInstance* i) { Instance_SetActivation(i, false); });
    // Self is deactivated with the rest and then brought back, so this has to come after the walk.
    KeepSelf(self, QBGB(args, 0));
}

void InstanceDeactivateObject(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue* args) {
    // The matches are gathered first, so no flag changes while the iterator is still walking.
    std::vector<CInstance*> found;
    ForEachActive(QBGI32(args, 0), self, other, [&](CInstance* i) { return found.push_back(i), true; });
    for (CInstance* i : found) Instance_SetActivation(i, false);
}

void InstanceDeactivateRegion(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    const Region region = ReadRegion(args);
    ForEachLive(false, [&region](CInstance* i) {
        if (BoxOutside(i, region) != region.inside) Instance_SetActivation(i, false);
    });
    KeepSelf(self, QBGB(args, 5));
}

// Reads only the arguments passed: a missing not-me is false and a missing keep list is empty.
void InstanceDeactivateRegionSpecial(TaggedValue&, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    const Region region = ReadRegion(args);
    // Arguments past argc were not passed and must not be read, so each optional one is guarded by
    // its own test.
    const bool notMe = argc > 5 && QBGB(args, 5);
    const TaggedValue* keepActive = argc > 6 ? &args[6] : nullptr;
    const TaggedValue* keepInactive = argc > 7 ? &args[7] : nullptr;
    ForEachLive(false, [&](CInstance* i) {
        const bool keep = InKeepList(i, keepActive);
        // A keep-inactive entry is deactivated wherever it stands. A keep-active entry escapes the
        // region test, and its box is then not refreshed either.
        if (InKeepList(i, keepInactive) || (!keep && BoxOutside(i, region) != region.inside)) {
            Instance_SetActivation(i, false);
        }
    });
    // Runs second and wakes every listed instance that is asleep, including ones deactivated
    // before this call. An instance in both lists therefore ends up active.
    ForEachLive(true, [keepActive](CInstance* i) {
        if (InKeepList(i, keepActive)) Instance_SetActivation(i, true);
    });
    KeepSelf(self, notMe);
}

void Sleep(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Milliseconds become microseconds: 5 gives 5000. The widening comes before the
    // multiplication, since large values times 1000 would overflow 32 bits.
    Timing_Sleep(static_cast<int64_t>(QBGI32(args, 0)) * 1000);
}

// Serves both transition built-ins: the arguments are ignored and the answer is -1.
void TransitionAnswer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { SetReal(result, -1); }

// Each entry gives name, function and argument count, -1 for a varying count. instance_create must
// stay first, because InstanceBuiltins leaves it out by dropping the first entry. OnSelfInstance
// wraps instance_change so that a caller that is no instance is left alone.
constexpr BuiltinSpec kInstanceBuiltins[] = {
    {"instance_create", InstanceCreate, 3},
    {"instance_create_depth", InstanceCreateDepth, 4},
    {"instance_create_layer", InstanceCreateLayer, 4},
    {"instance_copy", InstanceCopy, 1},
    {"instance_change", OnSelfInstance<InstanceChange>, 2},
    {"instance_destroy", InstanceDestroy, -1},
    {"instance_exists", InstanceExists, 1},
    {"instance_find", InstanceFind, 2},
    {"instance_number", InstanceNumber, 1},
    {"instance_id_get", InstanceIdGet, 1},
    {"instance_activate_all", InstanceActivateAll, 0},
    {"instance_activate_object", InstanceActivateObject, 1},
    {"instance_activate_region", InstanceActivateRegion, 5},
    {"instance_deactivate_all", InstanceDeactivateAll, 1},
    {"instance_deactivate_object", InstanceDeactivateObject, 1},
    {"instance_deactivate_region", InstanceDeactivateRegion, 6},
    {"instance_deactivate_region_special", InstanceDeactivateRegionSpecial, 5},
    {"sleep", Sleep, 1},
    {"transition_define", TransitionAnswer, 2},
    {"transition_exists", TransitionAnswer, 1},
};

}  // namespace

std::span<const BuiltinSpec> InstanceBuiltins(bool withCreate) {
    const std::span<const BuiltinSpec> all = kInstanceBuiltins;
    return withCreate ? all : all.subspan(1);
}

void Instance_SetActivation(CInstance* instance, bool active) {
    // Filed even when the flag already has the wanted value. An instance flipped twice within a
    // step is still on the list just once.
    PendingInstanceList_Add(&Instance_ActivationChangeList, instance);
    // Has to look at the flag before it is cleared below; only an instance that really wakes up
    // needs its place in the collision tree renewed.
    if (active && Deactivated(instance)) CollisionTree_MarkDirty(instance);
    const uint32_t before = instance->flags;
    instance->flags = active ? before & ~INSTANCE_DEACTIVATED : before | INSTANCE_DEACTIVATED;
    // Both lists are reported as changed, since the instance leaves one group and joins the other.
    // A call that changes nothing reports nothing, which lets later region calls reuse their
    // snapshots.
    if (instance->flags != before) {
        Instance_ActiveListChanged = true;
        Instance_DeactivatedListChanged = true;
    }
}
