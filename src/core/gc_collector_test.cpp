/*
 * Exercises the collector end to end: objects are made and held or dropped, a collection is run,
 * and the registry, dispose calls, batch counters or string reference counts are checked. Most
 * tests run in a fixture that installs its own global object and switches the collector and its
 * thread on, then flushes and restores the saved state. The write helper names the container
 * before it assigns, so the barrier sees each store as it would from compiled code. An object that
 * no test stores anywhere is garbage, since a C++ pointer or local value is not a root.
 */
#include "core/gc_collector.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_switches.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/gc_thread.h"
#include "core/object_base.h"
#include "core/object_registry.h"
#include "core/script_ref.h"
#include "core/shared_string.h"
#include "core/testing/instance_world.h"
#include "core/value_array.h"

namespace gc_collector_test {

TaggedValue ObjectValue(ZARaziduRira* object) {
    TaggedValue v;
    v.obj = object;
    v.flags = 0;
    v.kind = VALUE_OBJECT;
    return v;
}

// The pointer returned keeps nothing alive: unless the caller stores the object in something
// reachable, the next collection treats it as dead.
ZARaziduRira* NewObject() {
    TaggedValue v;
    Value_MakeObject(&v);
    return v.obj;
}

// Also asked about objects already swept, so ask before making new ones: freed objects go back
// onto the free lists and may be reused.
bool Registered(const ZARaziduRira* object) { return object->registrySlot >= 0; }

// Stores value into one of container's slots with container as the write target, as compiled code does.
void Store(ZARaziduRira* container, int32_t slot, const TaggedValue* value) {
    // The push and pop must stay paired around the assignment; the barrier takes the container
    // from the write target, not from the slot address.
    GC_PushWriteTarget(container);
    Value_Assign(ZARaziduRira_GetSlot(container, slot), value);
    GC_PopWriteTarget();
}

// An array value (fresh) whose cell 0 holds value, made with no write target (a local variable).
TaggedValue ArrayHolding(const TaggedValue* value) {
    // The caller owns the array's reference and has to release it after storing the value
    // elsewhere.
    TaggedValue array;
    Value_InitUndefined(&array);
    Value_Assign(Array_ElementForWrite(&array, 0), value);
    return array;
}

// The collector on, as a game whose data switches it on: the global object in generation 3, "GC Thread" running.
class CollectorOn : public testing::Test {
protected:
    void SetUp() override {
        m_savedGlobal = GlobalObject;
        // Both switches go on before the game load, because that is where the collector decides
        // whether to start the thread. The global gets four slots, which the tests address as 0 to
        // 3.
        RunnerHeader_GCEnabled = true;
        GC_MultithreadOn = true;
        GlobalObject = ZARaziduRira_Alloc(4, VALUE_UNDEFINED, true);
        GC_GameLoad(GlobalObject);
    }
    void TearDown() override {
        // Member values are dropped first, while the records and the thread still exist; the flush
        // then joins the thread, and only after that are the switches and the previous global put
        // back.
        for (int32_t slot = 0; slot < 4; ++slot) MemberValue_Release(&GlobalObject->slots[slot]);
        GC_Flush();
        GC_MultithreadOn = true;
        RunnerHeader_GCEnabled = false;
        GlobalObject = m_savedGlobal;
    }
    ZARaziduRira* m_savedGlobal = nullptr;
};

TEST(CollectorOff, BarrierStepAndCollectionsDoNothing) {
    ASSERT_FALSE(RunnerHeader_GCEnabled);
    // No game load has run here, so the records are set up by hand; the remembered set read below
    // would otherwise not be there.
    GC_InitGenerations();
    ZARaziduRira* old = NewObject();
    // An old object pointing to a young one is the case the barrier exists for, so an empty
    // remembered set afterwards shows that it did nothing.
    old->generation = 3;
    ZARaziduRira* young = NewObject();
    const uint32_t count = GC_CollectionCount;
    const int32_t frame = GC_FrameNumber;

    GC_WriteBarrier(old, young);
    EXPECT_EQ(GC_Generations[0].rememberedSet->count, 0);
    // With the collector off the push still hands back its argument, but nothing goes on the
    // stack: the current target stays null and the pop returns 0.
    EXPECT_EQ(GC_PushWriteTarget(old), old);
    EXPECT_EQ(GC_CurrentWriteTarget(), nullptr);
    EXPECT_EQ(GC_PopWriteTarget(), 0);
    GC_Step();
    GC_Collect(0, 0, true);
    EXPECT_FALSE(GC_FullCollect(young));
    EXPECT_FALSE(GC_FullCollect(nullptr));
    EXPECT_EQ(GC_CollectionCount, count);
    EXPECT_EQ(GC_FrameNumber, frame);
    EXPECT_TRUE(Registered(young));
    // No collection will free these two, so they are released by hand and do not stay registered
    // for later tests.
    ZARaziduRira_Release(young, false);
    ZARaziduRira_Release(old, false);
}

// Ways a live object is held, each checked against collections of every generation.
struct Holder {
    const char* name;
    std::function<void(ZARaziduRira* kept)> hold;
};

TEST_F(CollectorOn, HeldObjectsSurviveEveryGenerationAndGarbageIsFreed) {
    InstanceWorld world;
    // Belongs to no room of the world, so it survives only if being a live instance is enough to
    // make it a root.
    CInstance* outsideEveryRoom = new CInstance(0.0f, 0.0f, 7, -1, false);
    const Holder holders[] = {
        {"global slot", [](ZARaziduRira* kept) {
             const TaggedValue v = ObjectValue(kept);
             Store(GlobalObject, 0, &v);
         }},
        {"array in a global", [](ZARaziduRira* kept) {
             const TaggedValue v = ObjectValue(kept);
             TaggedValue array = ArrayHolding(&v);
             Store(GlobalObject, 1, &array);
             // Dropping the local reference leaves the global's slot as the array's only holder,
             // so the object must be found through that slot.
             Value_Release(&array);
         }},
        {"array in an array in a global", [](ZARaziduRira* kept) {
             const TaggedValue v = ObjectValue(kept);
             TaggedValue inner = ArrayHolding(&v);
             TaggedValue outer = ArrayHolding(&inner);
             Value_Release(&inner);
             Store(GlobalObject, 2, &outer);
             Value_Release(&outer);
         }},
        {"member of an older object in a global", [](ZARaziduRira* kept) {
             ZARaziduRira* box = NewObject();
             const TaggedValue b = ObjectValue(box);
             Store(GlobalObject, 3, &b);
             // Aged after it went into the global but before it receives the young object.
             // Collecting generation 0 or 1 does not cover the box, so its member is found only if
             // the barrier remembered the store.
             box->generation = 2;
             const TaggedValue v = ObjectValue(kept);
             Store(box, 0, &v);
         }},
        {"instance outside every room", [outsideEveryRoom](ZARaziduRira* kept) {
             const TaggedValue v = ObjectValue(kept);
             Store(outsideEveryRoom, 0, &v);
         }},
    };
    int32_t frame = 0;
    for (const Holder& holder : holders) {
        // Five holders by four generations make 20 collections, with frames 0 to 19. Each pass
        // overwrites what the same holder kept in the pass before.
        for (int32_t generation = 0; generation < GC_GENERATION_COUNT; ++generation) {
            SCOPED_TRACE(std::string(holder.name) + ", generation " + std::to_string(generation));
            ZARaziduRira* kept = NewObject();
            holder.hold(kept);
            ZARaziduRira* garbage = NewObject();
            GC_Collect(generation, frame++, true);
            EXPECT_TRUE(Registered(kept));
            EXPECT_FALSE(Registered(garbage));
            // The probe form answers whether the object is unreachable, so false means that a full
            // mark also reached it.
            EXPECT_FALSE(GC_FullCollect(kept));
            EXPECT_TRUE(Registered(outsideEveryRoom));
            EXPECT_TRUE(Registered(GlobalObject));
        }
    }
    // The collector does not sweep live instances, so the test has to delete its own.
    delete outsideEveryRoom;
}

// Shared by every run of the callback, so a test resets the count before it collects.
int32_t g_disposeCalls = 0;
ZARaziduRira* g_disposedSelf = nullptr;

void CountDispose(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue*) {
    ++g_disposeCalls;
    g_disposedSelf = self;
}

// A plain object whose "dispose" member is a callable function object.
ZARaziduRira* DisposableObject(ZARaziduRira** function) {
    ZARaziduRira* object = NewObject();
    TaggedValue method;
    Value_MakeMethod(&method);
    static_cast<CScriptRef*>(method.obj)->nativeRoutine = CountDispose;
    ZARaziduRira_SetMemberValue(object, "dispose", &method, 0);
    *function = method.obj;
    return object;
}

TEST_F(CollectorOn, DeadObjectIsDisposedOnceThenFreedByTheNextCollection) {
    g_disposeCalls = 0;
    ZARaziduRira* function = nullptr;
    ZARaziduRira* object = DisposableObject(&function);

    // The first collection finds the object dead, calls dispose and leaves it registered; the
    // second finds it dead again, skips the call and frees it.
    GC_Collect(0, 0, true);
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_EQ(g_disposedSelf, reinterpret_cast<CInstance*>(object));
    EXPECT_TRUE(Registered(object));
    EXPECT_TRUE(Registered(function));  // what the disposed object holds outlives the call

    GC_Collect(0, 1, true);
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_FALSE(Registered(object));
}

TEST_F(CollectorOn, TurningTheThreadOffTakesEffectAtTheNextCollection) {
    ZARaziduRira* first = NewObject();
    const int64_t before = GC_SubmittedBatches();
    GC_Collect(0, 0, true);
    EXPECT_EQ(GC_SubmittedBatches(), before + 1);  // handed to the thread
    EXPECT_FALSE(Registered(first));

    GC_MultithreadOn = false;  // what debug_event("MultithreadGCOff") sets
    ZARaziduRira* second = NewObject();
    TaggedValue text;
    Value_MakeString(&text, "released on the main thread");
    Store(second, 0, &text);
    GC_Collect(0, 1, true);
    EXPECT_EQ(GC_SubmittedBatches(), before + 1);
    EXPECT_FALSE(Registered(second));
    // The string had two references, the local and the member. A member freed by the thread would
    // have its release queued, so a count of 1 right after the collection shows that the main
    // thread did the work.
    EXPECT_EQ(text.str->refCount, 1);  // the member's reference went at once
    Value_Release(&text);
}

// Objects held by a global array cell; the global is the container the barrier sees.
void KeepInGlobalArray(int32_t count) {
    // Writing starts at cell 0 on each call, so a later call replaces the earlier objects: 150 and
    // then 400 leaves 400 held and the first 150 unreferenced.
    for (int32_t i = 0; i < count; ++i) {
        const TaggedValue v = ObjectValue(NewObject());
        GC_PushWriteTarget(GlobalObject);
        Variable_WriteElement(ZARaziduRira_GetSlot(GlobalObject, 0), &v, i);
        GC_PopWriteTarget();
    }
}

TEST_F(CollectorOn, GrowthPastDoubleEscalatesAndFourEscalationsReturnToGenerationZero) {
    KeepInGlobalArray(150);
    GC_Step();
    EXPECT_EQ(GC_Generations[0].baselineLive, GC_Generations[0].lastLive);
    EXPECT_EQ(GC_CurrentGeneration, 0) << "150 live objects are too few to escalate";

    // The baseline is a little over 150 and the new live count at least 400, which is past double.
    // From there one step each collects generations 1, 2 and 3 before the policy returns to 0.
    KeepInGlobalArray(400);
    GC_Step();
    EXPECT_GT(GC_Generations[0].lastLive, 2 * GC_Generations[0].baselineLive);
    EXPECT_EQ(GC_CurrentGeneration, 1);
    GC_Step();
    EXPECT_EQ(GC_CurrentGeneration, 2);
    GC_Step();
    EXPECT_EQ(GC_CurrentGeneration, 3);
    GC_Step();
    EXPECT_EQ(GC_CurrentGeneration, 0);
    EXPECT_EQ(GC_Generations[3].baselineLive, GC_Generations[3].lastLive);
    EXPECT_GE(GC_Generations[3].lastLive, 400);
    // One frame for each of the five steps above, counted from the game load in the fixture.
    EXPECT_EQ(GC_FrameNumber, 5);
}

// Many batches of objects whose members hold strings, handed over while the main thread keeps making more: the
// thread frees members while the main thread allocates, and every string reference is dropped exactly once.
TEST_F(CollectorOn, HandOverFreesEveryBatchAndReturnsTheMembers) {
    TaggedValue text;
    Value_MakeString(&text, "shared by every dead object");
    // 50 batches of 40 objects with two members each take 4000 references to one string. A lost
    // release leaves the final count above 1 and a doubled one takes it below.
    for (int32_t frame = 0; frame < 50; ++frame) {
        for (int32_t i = 0; i < 40; ++i) {
            ZARaziduRira* object = NewObject();
            Store(object, 0, &text);
            Store(object, 1, &text);
        }
        GC_Collect(0, frame, true);
    }
    // Joins the thread, so the last batch is processed and its queued releases are done before the
    // counters and the reference count are compared.
    GC_Flush();
    EXPECT_EQ(GC_SubmittedBatches(), GC_ProcessedBatches());
    EXPECT_EQ(text.str->refCount, 1);
    Value_Release(&text);
}

TEST_F(CollectorOn, TheIdleThreadSleeps) {
    ZARaziduRira* object = NewObject();
    GC_Collect(0, 0, true);
    ASSERT_FALSE(Registered(object));
    GC_Collect(0, 1, true);  // waits for the first batch
    // Process CPU time covers all threads, and the main thread sleeps through the interval, so a
    // busy collector thread would show up here.
    timespec before{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timespec after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    // The nanosecond difference may be negative: 1 s and -999000000 ns give 1000000 - 999000 =
    // 1000 microseconds.
    const int64_t usedMicros =
        (after.tv_sec - before.tv_sec) * 1000000 + (after.tv_nsec - before.tv_nsec) / 1000;
    EXPECT_LT(usedMicros, 100000) << "a thread that polls would use the whole 300 ms";
}

// Shut-down: the collector releases the plain objects but no instance, which the id map then deletes once.
TEST_F(CollectorOn, ShutDownReleasesObjectsAndLeavesEachInstanceToTheIdMap) {
    for (const bool collector : {true, false}) {
        SCOPED_TRACE(collector ? "collector on" : "collector off");
        RunnerHeader_GCEnabled = collector;
        auto world = std::make_unique<InstanceWorld>();
        CInstance* a = world->Create(world->AddObject());
        CInstance* b = world->Create(world->AddObject());
        ZARaziduRira* held = NewObject();
        const TaggedValue v = ObjectValue(held);
        Store(a, 0, &v);
        // Both instances hold the same object, which must still be released only once.
        Store(b, 0, &v);
        GC_InstanceFlush();
        EXPECT_TRUE(Registered(a));
        EXPECT_TRUE(Registered(b));
        EXPECT_EQ(Registered(held), !collector);
        EXPECT_EQ(GlobalObject == nullptr, collector);
        world.reset();  // Instance_FreeAll: each instance deleted once (a second delete fails under ASan)
        // With the collector off the flush left the object registered, so it is released here,
        // after the instances that referred to it are gone.
        if (!collector) ZARaziduRira_Release(held, false);
        if (collector) {
            // The flush cleared the global object; the second pass and the fixture's teardown both
            // use its slots, so a new one is loaded.
            GlobalObject = ZARaziduRira_Alloc(4, VALUE_UNDEFINED, true);
            GC_GameLoad(GlobalObject);
        }
    }
    // The second pass left the switch off, and the teardown's flush expects the collector as the
    // fixture set it up.
    RunnerHeader_GCEnabled = true;
}

}  // namespace gc_collector_test
