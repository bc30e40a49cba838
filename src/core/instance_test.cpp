#include "core/instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/huge_pages.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "core/object_registry.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "core/testing/instance_world.h"
#include "core/variable_names.h"
#include "world/object.h"
#include "world/room.h"

namespace instance_test {

std::vector<float> Depths(const InstanceList& list) {
    std::vector<float> depths;
    for (const CInstance* i = list.first; i != nullptr; i = i->next) depths.push_back(i->depth);
    return depths;
}

TEST(InstanceTest, NewInstanceDefaults) {
    InstanceWorld world;
    CInstance* i = world.Create(world.AddObject(), 0.0f, 12.0f, 34.0f);
    EXPECT_EQ(i->objectKind, OBJECT_KIND_INSTANCE);
    EXPECT_EQ(i->slotCount, 4);
    EXPECT_EQ(i->defaultMemberKind, VALUE_UNSET);
    EXPECT_EQ(i->imageSpeed, 1.0f);
    EXPECT_EQ(i->imageXscale, 1.0f);
    EXPECT_EQ(i->imageYscale, 1.0f);
    EXPECT_EQ(i->imageAlpha, 1.0f);
    EXPECT_EQ(i->imageBlend, 0xFFFFFFu);
    EXPECT_EQ(i->gravityDirection, 270.0f);
    EXPECT_EQ(i->layer, -1);
    EXPECT_EQ(i->mouseOverState, 2);
    EXPECT_EQ(i->frameCountCache, -1.0f);
    EXPECT_EQ(i->pathState, nullptr);
    for (float f : {i->x, i->xstart, i->xprevious}) EXPECT_EQ(f, 12.0f);
    for (float f : {i->y, i->ystart, i->yprevious}) EXPECT_EQ(f, 34.0f);
    for (int32_t n = 0; n < INSTANCE_ALARM_COUNT; ++n) EXPECT_EQ(CInstance_GetAlarm(i, n), -1);
    i->alarms[11] = 5;
    EXPECT_EQ(CInstance_GetAlarm(i, 11), 5);
    EXPECT_EQ(CInstance_GetAlarm(i, 12), -1);
    EXPECT_EQ(CInstance_GetAlarm(i, -1), -1);
    EXPECT_GE(i->registrySlot, 0);
    EXPECT_EQ(ObjectRegistry_Get().slots[i->registrySlot], i);

    InstancePathState state;
    CInstance_InitPathState(&state);
    EXPECT_EQ(state.pathIndex, -1);
    EXPECT_EQ(state.timelineIndex, -1);
    EXPECT_EQ(state.timelineSpeed, 1.0f);
    EXPECT_EQ(state.pathPosition, 0.0f);
}

// A field's place: the lines from its first byte to its last.
struct Field {
    uintptr_t first;
    uintptr_t last;
};
template <typename T>
Field Of(const T& field) {
    const auto at = reinterpret_cast<uintptr_t>(&field);
    return {at / 64, (at + sizeof field - 1) / 64};
}
// How many cache lines the fields lie on.
size_t LinesOf(std::initializer_list<Field> fields) {
    std::vector<uintptr_t> lines;
    for (const Field& f : fields) {
        for (uintptr_t line = f.first; line <= f.last; ++line) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return static_cast<size_t>(std::unique(lines.begin(), lines.end()) - lines.begin());
}

// The fields each pass of a step reads of every instance share one cache line of the record, as the record's
// comment promises: a field that slips off its line is one more read from memory per instance and pass.
TEST(InstanceTest, WhatAStepReadsOfEveryInstanceSharesItsLines) {
    InstanceWorld world;
    const CInstance* i = world.Create(world.AddObject());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(i) % 64, 0u);
    // An event run by an object's stage: the variable storage, the flags, object, creation stamp and list links.
    EXPECT_EQ(LinesOf({Of(i->slots), Of(i->members), Of(i->flags), Of(i->objectIndex), Of(i->creationStamp),
                       Of(i->ownNode.next), Of(i->ownNode.instance)}),
              1u);
    // The first walk of a step and the motion stage, but for gravity.
    EXPECT_EQ(LinesOf({Of(i->spriteIndex), Of(i->friction), Of(i->pathState), Of(i->skeleton), Of(i->x), Of(i->y),
                       Of(i->xprevious), Of(i->yprevious), Of(i->imageIndex), Of(i->imageSpeed), Of(i->hspeed),
                       Of(i->vspeed)}),
              1u);
    // Re-filing a moved instance in the collision index, and the collision pass's walk over the index.
    EXPECT_EQ(LinesOf({Of(i->object), Of(i->imageXscale), Of(i->imageYscale), Of(i->imageAngle), Of(i->maskIndex)}),
              1u);
    EXPECT_EQ(LinesOf({Of(i->bboxLeft), Of(i->bboxBottom), Of(i->collisionQueryPlace)}), 1u);
}

// A deleted record is the next one made, so that making and deleting instances again and again takes no more
// memory.
TEST(InstanceTest, DeletedRecordsAreReused) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    auto* first = new CInstance(0.0f, 0.0f, 5, object, false);
    auto* second = new CInstance(0.0f, 0.0f, 6, object, false);
    EXPECT_NE(first, second);
    delete first;
    auto* again = new CInstance(0.0f, 0.0f, 7, object, false);
    EXPECT_EQ(again, first);
    const size_t regions = HugePages_RegionBytes();
    for (int round = 0; round < 1000; ++round) delete new CInstance(0.0f, 0.0f, 8, object, false);
    EXPECT_EQ(HugePages_RegionBytes(), regions);
    delete again;
    delete second;
}

TEST(InstanceTest, DepthInsertionKeepsTiesInInsertionOrder) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    CInstance* firstTen = world.Create(object, 10.0f);
    world.Create(object, 0.0f);
    CInstance* secondTen = world.Create(object, 10.0f);
    world.Create(object, -5.0f);
    const InstanceList& list = world.Room().activeInstances;
    EXPECT_EQ(Depths(list), (std::vector<float>{-5.0f, 0.0f, 10.0f, 10.0f}));
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list.last, secondTen);
    EXPECT_EQ(secondTen->previous, firstTen);

    InstanceList_Remove(&world.Room().activeInstances, firstTen);
    EXPECT_EQ(firstTen->next, nullptr);
    EXPECT_EQ(firstTen->previous, nullptr);
    EXPECT_EQ(Depths(list), (std::vector<float>{-5.0f, 0.0f, 10.0f}));
    EXPECT_EQ(list.count, 3);
    InstanceList_InsertByDepth(&world.Room().activeInstances, firstTen);
    EXPECT_EQ(list.last, firstTen);
}

TEST(InstanceTest, BindingTakesTheObjectsSettingsAndLinksItsLists) {
    InstanceWorld world;
    const int32_t parent = world.AddObject();
    const int32_t child = world.AddObject(parent);
    CObject* object = Object_Find(child);
    object->flags = OBJECT_SOLID | OBJECT_PERSISTENT;
    object->depth = -20;
    object->maskIndex = 3;
    object->spriteIndex = 8;

    CInstance* i = world.Create(child, -20.0f);
    EXPECT_EQ(i->object, object);
    EXPECT_EQ(i->objectIndex, child);
    EXPECT_EQ(i->maskIndex, 3);
    EXPECT_EQ(i->spriteIndex, 8);
    EXPECT_EQ(i->flags & (INSTANCE_SOLID | INSTANCE_VISIBLE | INSTANCE_PERSISTENT | INSTANCE_BBOX_STALE),
              INSTANCE_SOLID | INSTANCE_PERSISTENT | INSTANCE_BBOX_STALE);
    EXPECT_EQ(object->instances.count, 1);
    EXPECT_EQ(object->instancesWithDescendants.count, 1);
    EXPECT_EQ(Object_Find(parent)->instances.count, 0);
    EXPECT_EQ(Object_Find(parent)->instancesWithDescendants.count, 1);

    CInstance unbound(0.0f, 0.0f, 1, -1, true);
    EXPECT_EQ(unbound.objectIndex, 0);
    EXPECT_EQ(unbound.object, nullptr);
    CInstance missing(0.0f, 0.0f, 2, 77, true);
    EXPECT_EQ(missing.objectIndex, 77);
    EXPECT_EQ(missing.object, nullptr);
}

TEST(InstanceTest, ChangingTheObjectQueuesTheInstance) {
    InstanceWorld world;
    const int32_t from = world.AddObject();
    const int32_t to = world.AddObject();
    Object_Find(to)->depth = 7;
    Object_Find(to)->flags = OBJECT_SOLID;
    CInstance* i = world.Create(from);

    for (bool layers : {false, true}) {
        LayerModeEnabled = layers;
        PendingInstanceList_Clear(&Instance_ObjectChangeList);
        PendingInstanceList_Clear(&Instance_DepthChangeList);
        i->depth = 1.0f;
        i->previousObject = nullptr;
        CInstance_SetObjectIndex(i, to);
        CInstance_SetObjectIndex(i, to);
        EXPECT_EQ(Instance_ObjectChangeList.count, 1);
        EXPECT_EQ(i->previousObject, Object_Find(from));
        EXPECT_EQ(i->object, Object_Find(to));
        EXPECT_EQ(i->depth, layers ? 1.0f : 7.0f);
        EXPECT_EQ(Instance_DepthChangeList.count, layers ? 0 : 1);
        EXPECT_EQ(i->flags & (INSTANCE_SOLID | INSTANCE_VISIBLE), INSTANCE_SOLID);
        // The move between the objects' lists waits for the flush of the object-change list.
        EXPECT_EQ(Object_Find(from)->instances.count, 1);
        i->object = Object_Find(from);
    }
    LayerModeEnabled = false;
}

TEST(InstanceTest, DestructionLeavesEveryListAndTheRegistry) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    auto* i = new CInstance(0.0f, 0.0f, 5, object, true);
    InstanceList_InsertByDepth(&world.Room().activeInstances, i);
    PendingInstanceList_Add(&Instance_ObjectChangeList, i);
    PendingInstanceList_Add(&Instance_DepthChangeList, i);
    PendingInstanceList_Add(&Instance_ActivationChangeList, i);
    CInstance_PathState(i);
    const int32_t registered = ObjectRegistry_Get().count;

    delete i;
    EXPECT_EQ(Instance_ObjectChangeList.count, 0);
    EXPECT_EQ(Instance_DepthChangeList.count, 0);
    EXPECT_EQ(Instance_ActivationChangeList.count, 0);
    EXPECT_EQ(world.Room().activeInstances.count, 0);
    EXPECT_EQ(world.Room().activeInstances.first, nullptr);
    EXPECT_EQ(Object_Find(object)->instances.count, 0);
    EXPECT_EQ(ObjectRegistry_Get().count, registered - 1);
}

TEST(InstanceTest, CopyFromTakesStateMembersAndPathButNotThePathOrigin) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    CInstance* source = world.Create(object, 3.0f, 1.0f, 2.0f);
    source->speed = 4.0f;
    source->alarms[2] = 9;
    source->flags |= INSTANCE_CREATED;
    source->layer = 12;
    Value_InitReal(ZARaziduRira_GetOrAddMember(source, 1), 42.0);
    InstancePathState* path = CInstance_PathState(source);
    path->pathIndex = 3;
    path->pathPosition = 1.5f;
    path->pathOriginX = 99.0f;
    path->timelineSpeed = 2.0f;

    CInstance copy(0.0f, 0.0f, 1, -1, false);
    CInstance_CopyFrom(&copy, source, true);
    EXPECT_EQ(copy.id, source->id);
    EXPECT_EQ(copy.x, 1.0f);
    EXPECT_EQ(copy.y, 2.0f);
    EXPECT_EQ(copy.depth, 3.0f);
    EXPECT_EQ(copy.speed, 4.0f);
    EXPECT_EQ(copy.alarms[2], 9);
    EXPECT_EQ(copy.flags, source->flags);
    EXPECT_EQ(copy.layer, 12);
    EXPECT_EQ(copy.frameCountCache, -1.0f);
    EXPECT_EQ(ZARaziduRira_FindMember(&copy, 1)->real, 42.0);
    ASSERT_NE(copy.pathState, nullptr);
    EXPECT_EQ(copy.pathState->pathIndex, 3);
    EXPECT_EQ(copy.pathState->pathPosition, 1.0f);
    EXPECT_EQ(copy.pathState->pathOriginX, 0.0f);
    EXPECT_EQ(copy.pathState->timelineSpeed, 2.0f);
    EXPECT_EQ(copy.object, Object_Find(object));
    EXPECT_EQ(Object_Find(object)->instances.count, 2);
}

TEST(InstanceIdMapTest, FindsRemovesAndFreesEachInstanceOnce) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    CInstance* a = world.Create(object);
    CInstance* b = world.Create(object);
    // An id that shares a's home slot.
    const size_t home = InstanceIdMap_Home(a->id, INSTANCE_ID_MAP_START_SLOTS);
    int32_t shared = a->id + 1;
    while (InstanceIdMap_Home(shared, INSTANCE_ID_MAP_START_SLOTS) != home) ++shared;
    auto* c = new CInstance(0.0f, 0.0f, shared, object, true);
    InstanceIdMap_Insert(Instance_IdMap(), c->id, c);
    EXPECT_EQ(Instance_FindById(a->id), a);
    EXPECT_EQ(Instance_FindById(b->id), b);
    EXPECT_EQ(Instance_FindById(c->id), c);
    EXPECT_EQ(Instance_FindById(-5), nullptr);
    EXPECT_EQ(Instance_FindById(123), nullptr);

    EXPECT_TRUE(InstanceIdMap_Remove(Instance_IdMap(), a));
    EXPECT_FALSE(InstanceIdMap_Remove(Instance_IdMap(), a));
    EXPECT_EQ(Instance_FindById(a->id), nullptr);
    EXPECT_EQ(Instance_FindById(c->id), c);
    EXPECT_TRUE(InstanceIdMap_Insert(Instance_IdMap(), a->id, a));

    // An id already filed is refused, and removal goes by identity: the twin that was never filed removes nothing,
    // and an instance filed under a negative id is found for removal.
    CInstance twin(0.0f, 0.0f, b->id, object, false);
    EXPECT_FALSE(InstanceIdMap_Insert(Instance_IdMap(), b->id, &twin));
    EXPECT_FALSE(InstanceIdMap_Remove(Instance_IdMap(), &twin));
    EXPECT_EQ(Instance_FindById(b->id), b);
    CInstance negative(0.0f, 0.0f, -7, object, false);
    EXPECT_TRUE(InstanceIdMap_Insert(Instance_IdMap(), -7, &negative));
    EXPECT_TRUE(InstanceIdMap_Remove(Instance_IdMap(), &negative));

    const int32_t registered = ObjectRegistry_Get().count;
    Instance_FreeAll();  // under AddressSanitizer a second destruction of any of them would stop the test
    EXPECT_EQ(Instance_IdMap()->count, 0);
    EXPECT_EQ(ObjectRegistry_Get().count, registered - 3);
    EXPECT_EQ(Object_Find(object)->instances.count, 0);
    world.Room().activeInstances = InstanceList{};
}

// A crowd far larger than the start's slots: the map grows while it fills and shrinks while it empties, and every
// id is found, refused a second filing and removed on the way.
TEST(InstanceIdMapTest, CrowdGrowsAndShrinksTheMapKeepingEveryId) {
    constexpr int32_t kCrowd = 6000;
    InstanceWorld world;
    const int32_t object = world.AddObject();
    std::vector<CInstance*> crowd;
    for (int32_t i = 0; i < kCrowd; ++i) crowd.push_back(world.Create(object));
    InstanceIdMap* map = Instance_IdMap();
    EXPECT_GT(map->slots.size(), INSTANCE_ID_MAP_START_SLOTS);
    EXPECT_EQ(map->count, kCrowd);
    for (CInstance* instance : crowd) {
        ASSERT_EQ(Instance_FindById(instance->id), instance);
        ASSERT_FALSE(InstanceIdMap_Insert(map, instance->id, instance));
    }
    // Every other one leaves first, so that the shrinking map files again entries that still stand in runs.
    for (size_t i = 0; i < crowd.size(); i += 2) ASSERT_TRUE(InstanceIdMap_Remove(map, crowd[i]));
    for (size_t i = 1; i < crowd.size(); i += 2) ASSERT_EQ(Instance_FindById(crowd[i]->id), crowd[i]);
    for (size_t i = 1; i < crowd.size(); i += 2) ASSERT_TRUE(InstanceIdMap_Remove(map, crowd[i]));
    EXPECT_EQ(map->slots.size(), INSTANCE_ID_MAP_START_SLOTS);
    EXPECT_EQ(map->count, 0);
    for (CInstance* instance : crowd) InstanceIdMap_Insert(map, instance->id, instance);
    EXPECT_GT(map->slots.size(), INSTANCE_ID_MAP_START_SLOTS);
    // Clearing goes back to the start size, as whatever runs next expects.
    Instance_FreeAll();
    EXPECT_EQ(map->slots.size(), INSTANCE_ID_MAP_START_SLOTS);
    EXPECT_EQ(map->count, 0);
    world.Room().activeInstances = InstanceList{};
}

// Ids made in turn are filed side by side, sixteen to a block, yet a crowd of them forms no long run of taken slots
// that a search for a later or missing id would have to walk.
TEST(InstanceIdMapTest, IdsInTurnShareBlocksAndFormNoLongRun) {
    constexpr int32_t kCrowd = 6000;
    constexpr size_t kSlots = 16384;
    for (int32_t first : {1, 100001, 16 * 4097 + 5}) {
        SCOPED_TRACE(first);
        std::vector<bool> taken(kSlots);
        for (int32_t id = first; id < first + kCrowd; ++id) {
            const size_t home = InstanceIdMap_Home(id, kSlots);
            if (id % 16 != 0) {
                ASSERT_EQ(home, InstanceIdMap_Home(id - 1, kSlots) + 1);
            }
            size_t slot = home;
            while (taken[slot]) slot = (slot + 1) % kSlots;
            taken[slot] = true;
        }
        size_t run = 0, longest = 0;
        for (size_t i = 0; i < 2 * kSlots; ++i) {
            run = taken[i % kSlots] ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 64u);
    }
}

// The first count ids from `from` on whose home slot is home.
std::vector<int32_t> IdsAtHome(size_t home, int32_t from, size_t count) {
    std::vector<int32_t> ids;
    for (int32_t id = from; ids.size() < count; ++id) {
        if (InstanceIdMap_Home(id, INSTANCE_ID_MAP_START_SLOTS) == home) ids.push_back(id);
    }
    return ids;
}

// Ids whose home is the table's last slot run on past its end into the first slots, where ids at home there are
// pushed further. Whichever one leaves, every other one is still found, and filing it again works.
TEST(InstanceIdMapTest, RemovingFromARunThatWrapsKeepsTheOthersFound) {
    // Homes: the last slot three times (they take the last, the first and the second), the first slot, the second.
    std::vector<int32_t> ids = IdsAtHome(INSTANCE_ID_MAP_START_SLOTS - 1, 1, 3);
    ids.push_back(IdsAtHome(0, 1, 1)[0]);
    ids.push_back(IdsAtHome(1, 1, 1)[0]);
    InstanceWorld world;
    const int32_t object = world.AddObject();
    std::vector<std::unique_ptr<CInstance>> instances;
    for (int32_t id : ids) instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, id, object, false));
    InstanceIdMap* map = Instance_IdMap();
    ASSERT_EQ(map->slots.size(), INSTANCE_ID_MAP_START_SLOTS);
    for (const auto& leaving : instances) {
        SCOPED_TRACE(leaving->id);
        for (const auto& instance : instances) ASSERT_TRUE(InstanceIdMap_Insert(map, instance->id, instance.get()));
        ASSERT_TRUE(InstanceIdMap_Remove(map, leaving.get()));
        for (const auto& instance : instances) {
            EXPECT_EQ(Instance_FindById(instance->id), instance == leaving ? nullptr : instance.get());
        }
        for (const auto& instance : instances) InstanceIdMap_Remove(map, instance.get());
        EXPECT_EQ(map->count, 0);
    }
}

// Shut-down: the collector's teardown releases every registered object, then the instances still in the id map
// are deleted, then the object free list. Each instance must be destroyed once, with the collector on or off.
TEST(InstanceTest, ShutDownDestroysEveryInstanceOnce) {
    for (bool collector : {false, true}) {
        RunnerHeader_GCEnabled = collector;
        InstanceWorld world;
        const int32_t object = world.AddObject();
        std::vector<CInstance*> instances;
        for (int k = 0; k < 3; ++k) instances.push_back(world.Create(object));
        ZARaziduRira* plain = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
        ZARaziduRira_SetMemberObject(plain, "owner", instances[0], 0);

        const ObjectRegistry& registry = ObjectRegistry_Get();
        const int32_t registered = registry.count;
        ZARaziduRira_Release(plain, false);
        for (CInstance* i : instances) {
            ZARaziduRira_Release(i, false);
            EXPECT_EQ(registry.slots[i->registrySlot], i);
        }
        Instance_FreeAll();
        world.Room().activeInstances = InstanceList{};
        ZARaziduRira_DeleteFreeList();  // AddressSanitizer stops the test on a second destruction
        EXPECT_EQ(registry.count, registered - 4) << collector;
    }
    RunnerHeader_GCEnabled = false;
}

bool GetX(CInstance* self, int32_t, TaggedValue* out) {
    Value_InitReal(out, self->x);
    return true;
}
bool SetX(CInstance* self, int32_t, const TaggedValue* value) {
    self->x = static_cast<float>(value->real);
    return true;
}
bool GetId(CInstance* self, int32_t, TaggedValue* out) {
    Value_InitReal(out, self->id);
    return true;
}
bool GetRoom(CInstance*, int32_t, TaggedValue* out) {
    Value_InitReal(out, 3.0);
    return true;
}
void AddInstanceGroup() {
    BuiltinVariable_Add("x", GetX, SetX);
    BuiltinVariable_Add("id", GetId, nullptr);
}
void AddGlobalGroup() { BuiltinVariable_Add("room", GetRoom, nullptr); }

// With the collector on, every instance holds the instance built-in variables as members: accessor pairs of the
// table's getters and setters, shared by every instance; the global ones are not members.
TEST(InstanceTest, WithTheCollectorOnBuiltinVariablesAreSharedAccessorMembers) {
    BuiltinVariables_SetGroups({AddInstanceGroup, AddGlobalGroup});
    BuiltinVariables_Init();
    EXPECT_FALSE(BuiltinVariable_IsGlobal("x"));
    EXPECT_TRUE(BuiltinVariable_IsGlobal("room"));
    EXPECT_FALSE(BuiltinVariable_IsGlobal("speed"));  // not in the table
    {
        InstanceWorld world(16);
        const int32_t object = world.AddObject();
        CInstance* plain = world.Create(object);
        RunnerHeader_GCEnabled = true;
        CInstance* a = world.Create(object);
        CInstance* b = world.Create(object);
        RunnerHeader_GCEnabled = false;
        EXPECT_FALSE(ZARaziduRira_HasMember(plain, "x"));
        for (const char* name : {"x", "id"}) {
            ASSERT_TRUE(ZARaziduRira_HasMember(a, name)) << name;
            const TaggedValue* member = ZARaziduRira_FindMemberByName(a, name);
            EXPECT_EQ(member->kind, VALUE_OBJECT) << name;
            EXPECT_EQ(member->flags, 1u) << name;
            EXPECT_EQ(member->obj->objectKind, OBJECT_KIND_ACCESSOR) << name;
            EXPECT_EQ(ZARaziduRira_FindMemberByName(b, name)->obj, member->obj) << name;
        }
        EXPECT_FALSE(ZARaziduRira_HasMember(a, "room"));

        // The pair reaches the instance it is called with.
        a->x = 12.0f;
        ZARaziduRira* accessX = ZARaziduRira_FindMemberByName(a, "x")->obj;
        TaggedValue v;
        Value_InitUnset(&v);
        JS_CallGetter(accessX, a, &v);
        EXPECT_EQ(v.real, 12.0);
        Value_InitReal(&v, 30.0);
        JS_CallSetter(accessX, b, &v);
        EXPECT_EQ(b->x, 30.0f);
        EXPECT_EQ(a->x, 12.0f);
        ZARaziduRira* accessId = ZARaziduRira_FindMemberByName(a, "id")->obj;
        JS_CallSetter(accessId, a, &v);  // read-only: nothing
        JS_CallGetter(accessId, a, &v);
        EXPECT_EQ(v.real, a->id);
        ZARaziduRira* notAnInstance = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
        JS_CallGetter(accessId, notAnInstance, &v);
        EXPECT_EQ(v.kind, VALUE_UNDEFINED);
        ZARaziduRira_Release(notAnInstance, false);

        // A new game's name tables give the names other slots: later instances file the members under the new ones.
        Variable_ResetTables(0, 0);
        Variable_MemberNameId("speed");  // the first free slot, which "x" or "id" held before
        RunnerHeader_GCEnabled = true;
        CInstance* c = world.Create(object);
        RunnerHeader_GCEnabled = false;
        EXPECT_FALSE(ZARaziduRira_HasMember(c, "speed"));
        for (const char* name : {"x", "id"}) {
            ASSERT_TRUE(ZARaziduRira_HasMember(c, name)) << name;
            EXPECT_EQ(ZARaziduRira_FindMemberByName(c, name)->obj->objectKind, OBJECT_KIND_ACCESSOR) << name;
        }
        Variable_ResetTables(0, 0);
    }
    BuiltinVariables_SetGroups({});
    BuiltinVariables_Free();
}

// Enough instance variables that their slots meet in the map and displace each other.
const std::vector<std::string>& ManyInstanceVariableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int32_t n = 0; n < 45; ++n) made.push_back("many_" + std::to_string(n));
        return made;
    }();
    return names;
}
void AddManyInstanceVariables() {
    for (const std::string& name : ManyInstanceVariableNames()) BuiltinVariable_Add(name.c_str(), GetX, SetX);
}

// Slot, stored value and place of every member, in the map's walking order.
struct FiledMember {
    int32_t place;
    int32_t key;
    uint64_t payload;
    uint32_t flags;
    uint32_t kind;
    bool operator==(const FiledMember&) const = default;
};
std::vector<FiledMember> FiledMembers(ZARaziduRira* object) {
    std::vector<FiledMember> filed;
    int32_t position = 0;
    while (MemberMapEntry* e = MemberMap_Next(object->members, &position)) {
        filed.push_back({position - 1, e->key, static_cast<uint64_t>(e->value->i64), e->value->flags, e->value->kind});
    }
    return filed;
}

// A world whose instances have the many variables' accessors as members.
class InstanceAccessorMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuiltinVariables_SetGroups({AddManyInstanceVariables, AddGlobalGroup});
        BuiltinVariables_Init();
        world.emplace(16);
        object = world->AddObject();
    }
    void TearDown() override {
        world.reset();
        BuiltinVariables_SetGroups({});
        BuiltinVariables_Free();
        Variable_ResetTables(0, 0);
    }
    CInstance* CreateWithCollector() {
        RunnerHeader_GCEnabled = true;
        CInstance* instance = world->Create(object);
        RunnerHeader_GCEnabled = false;
        return instance;
    }

    std::optional<InstanceWorld> world;
    int32_t object = -1;
};

// An instance's accessor members are what filing the accessors one by one into an empty map of the same size
// makes: the same places (so the same walking order, also once other members are added) and the same values, each
// instance with values of its own.
TEST_F(InstanceAccessorMembersTest, WithTheCollectorOnAccessorMembersAreFiledAsOneByOne) {
    CInstance* a = CreateWithCollector();
    CInstance* b = CreateWithCollector();
    ZARaziduRira* byHand = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    byHand->members = MemberMap_Create(a->members->capacity);
    for (const BuiltinVariableAccessor& member : BuiltinVariable_InstanceAccessors()) {
        ZARaziduRira_SetMemberObjectAt(byHand, member.slot, member.accessor, 1);
    }
    EXPECT_EQ(a->members->count, static_cast<int32_t>(ManyInstanceVariableNames().size()));
    EXPECT_EQ(FiledMembers(a), FiledMembers(byHand));
    EXPECT_EQ(FiledMembers(b), FiledMembers(byHand));

    TaggedValue* first = ZARaziduRira_FindMemberByName(a, "many_0");
    EXPECT_NE(first, ZARaziduRira_FindMemberByName(b, "many_0"));
    Value_InitReal(first, 5.0);
    EXPECT_EQ(ZARaziduRira_FindMemberByName(b, "many_0")->kind, VALUE_OBJECT);

    for (int32_t n = 0; n < 40; ++n) {
        const std::string name = "added_" + std::to_string(n);
        Value_InitReal(ZARaziduRira_MemberByName(b, name.c_str()), n);
        Value_InitReal(ZARaziduRira_MemberByName(byHand, name.c_str()), n);
    }
    EXPECT_EQ(FiledMembers(b), FiledMembers(byHand));
    ZARaziduRira_Release(byHand, false);
}

// A deleted instance's map is kept for the next instance made: that instance still gets the accessors alone, even
// where the deleted one had written another value over a member.
TEST_F(InstanceAccessorMembersTest, WithTheCollectorOnTheNextInstanceTakesADeletedOnesMembers) {
    CInstance* model = CreateWithCollector();
    CInstance* deleted = CreateWithCollector();
    const std::vector<FiledMember> accessorsOnly = FiledMembers(model);
    MemberMap* kept = deleted->members;
    Value_MakeString(ZARaziduRira_FindMemberByName(deleted, "many_0"), "written over the accessor");
    InstanceList_Remove(&world->Room().activeInstances, deleted);
    InstanceIdMap_Remove(Instance_IdMap(), deleted);
    delete deleted;

    CInstance* next = CreateWithCollector();
    CInstance* after = CreateWithCollector();
    EXPECT_EQ(next->members, kept);
    EXPECT_EQ(FiledMembers(next), accessorsOnly);
    EXPECT_NE(after->members, kept);
    EXPECT_EQ(FiledMembers(after), accessorsOnly);
    for (const std::string& name : ManyInstanceVariableNames()) {
        EXPECT_NE(ZARaziduRira_FindMemberByName(next, name.c_str()),
                  ZARaziduRira_FindMemberByName(after, name.c_str()))
            << name;
    }
}

TEST(InstanceTest, WithTheCollectorOnNewInstancesWidenGenerationZero) {
    InstanceWorld world;
    RunnerHeader_GCEnabled = true;
    GC_GenerationBounds[0] = RegistrySlotBounds{};
    CInstance* i = world.Create(world.AddObject());
    RunnerHeader_GCEnabled = false;
    EXPECT_EQ(i->generation, 0);
    EXPECT_EQ(i->birthStamp, GC_CollectionCount);
    EXPECT_EQ(GC_GenerationBounds[0].lowest, i->registrySlot);
    EXPECT_EQ(GC_GenerationBounds[0].highest, i->registrySlot);
    GC_GenerationBounds[0] = RegistrySlotBounds{};
}

}  // namespace instance_test
