// Instance results as object values: the built-ins that answer an instance answer the instance itself while the
// data file's option and the collector are both on, and its id otherwise; an instance value reads as its instance
// wherever an instance or object id is taken; and a value that outlives its instance (destroyed, gone with its room)
// keeps reading as a destroyed instance's id does, however often the collector runs, until no value holds it and
// the collector frees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/testing/collision_world.h"
#include "core/game_code.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/gc_collector.h"
#include "core/object_registry.h"
#include "core/script_object_services.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "core/with_iteration.h"
#include "shell/builtins_registration.h"

namespace instance_objects_test {

using core_testing::Arg;
using core_testing::Result;

constexpr int32_t kGlobalSlots = 3;
// Instance variable slot 0, as compiled code names it.
const VariableRecord kMember{"kept_member", 100000};

Result Call(const char* name, std::initializer_list<Arg> args, CInstance* self = nullptr) {
    return core_testing::Call(name, args, self);
}

// Stores value into slot of container with container as the write target, as compiled code does.
void Store(ZARaziduRira* container, int32_t slot, const TaggedValue* value) {
    GC_PushWriteTarget(container);
    Value_Assign(ZARaziduRira_GetSlot(container, slot), value);
    GC_PopWriteTarget();
}

// The text form of the value, as string() gives it.
std::string TextOf(const TaggedValue* v) { return core_testing::Text("string", {*v}); }

// The rounds a with-statement over the value's target runs.
int32_t WithRounds(const TaggedValue* v) {
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    WithIterator it;
    int32_t rounds = With_Begin(&it, &self, &other, Value_GetTarget(v));
    if (rounds > 0) {
        rounds = 1;
        while (With_Next(&it, &self)) ++rounds;
    }
    With_End(&it, &self, &other);
    return rounds;
}

// The collector on (as the header's flag makes it) with a global object of a few slots; each test sets the
// instance-objects option itself.
class InstanceObjects : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("instance_find", Function_Game_Register);
        thing = world.AddObject(kBox32, false);
        plain = world.AddObject(-1, false);
        spare = world.AddObject(-1, false);
        world.World().Link();
        m_savedGlobal = GlobalObject;
        RunnerHeader_GCEnabled = true;
        GlobalObject = ZARaziduRira_Alloc(kGlobalSlots, VALUE_UNDEFINED, true);
        GC_GameLoad(GlobalObject);
    }
    void TearDown() override {
        for (int32_t slot = 0; slot < kGlobalSlots; ++slot) MemberValue_Release(&GlobalObject->slots[slot]);
        // Whatever was retired and is held no more goes now; the live instances go with the world.
        GC_FullCollect(nullptr);
        GC_Flush();
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = m_savedGlobal;
        RunnerHeader_GCEnabled = false;
        Instance_ObjectResults = false;
    }

    // a at (0, 0) and b at (100, 0), boxes 32 x 32.
    void MakePair() {
        a = Command_CreateInstanceDepth(thing, 0, 0, 0);
        b = Command_CreateInstanceDepth(thing, 100, 0, 0);
    }

    CollisionWorld world{{}, false};
    int32_t thing = -1, plain = -1, spare = -1;
    CInstance* a = nullptr;
    CInstance* b = nullptr;
    ZARaziduRira* m_savedGlobal = nullptr;
};

constexpr double kThing = -10;  // stands for the object of a and b in the argument lists below
constexpr double kPlain = -11;  // an object without instances

struct Query {
    const char* name;
    std::vector<double> args;
    char expect;  // 'a', 'b', or 'n' for none (-4)
};

const Query kQueries[] = {
    {"instance_find", {kThing, 1}, 'b'},
    {"instance_find", {kThing, 5}, 'n'},
    {"instance_nearest", {90, 0, kThing}, 'b'},
    {"instance_nearest", {90, 0, kPlain}, 'n'},
    {"instance_furthest", {90, 0, kThing}, 'a'},
    {"instance_position", {5, 5, kThing}, 'a'},
    {"instance_position", {50, 50, kThing}, 'n'},
    {"collision_point", {110, 10, kThing, 0, 0}, 'b'},
    {"collision_point", {60, 10, kThing, 0, 0}, 'n'},
    {"collision_rectangle", {-5, -5, 5, 5, kThing, 0, 0}, 'a'},
    {"collision_circle", {110, 10, 4, kThing, 0, 0}, 'b'},
    {"collision_ellipse", {95, 5, 105, 15, kThing, 0, 0}, 'b'},
    {"collision_line", {-10, 10, 10, 10, kThing, 0, 0}, 'a'},
    {"collision_line", {-10, 100, 10, 100, kThing, 0, 0}, 'n'},
};

TEST_F(InstanceObjects, InstanceResultsAreObjectsOnlyWhileTheCollectorRunsAndHasNotShutDown) {
    MakePair();
    struct Mode {
        bool option, collector, objects;
    };
    for (const Mode mode : {Mode{false, true, false}, Mode{true, true, true}, Mode{true, false, false}}) {
        Instance_ObjectResults = mode.option;
        RunnerHeader_GCEnabled = mode.collector;
        const std::string modeName =
            std::string(mode.option ? "object results on" : "object results off") + (mode.collector ? ", collector on" : ", off");
        for (const Query& q : kQueries) {
            SCOPED_TRACE(std::string(q.name) + ", " + modeName);
            std::vector<Arg> args;
            for (const double x : q.args) args.emplace_back(x == kThing ? thing : x == kPlain ? plain : x);
            const Result r = core_testing::CallValues(q.name, core_testing::ValuesOf(args));
            if (q.expect == 'n') {
                EXPECT_EQ(r.v.kind, VALUE_REAL) << "nothing found stays the real -4";
                EXPECT_EQ(r.v.real, -4);
                continue;
            }
            CInstance* want = q.expect == 'a' ? a : b;
            if (mode.objects) {
                ASSERT_EQ(r.v.kind, VALUE_OBJECT);
                EXPECT_EQ(r.v.obj, want);
            } else {
                ASSERT_EQ(r.v.kind, VALUE_REAL);
                EXPECT_EQ(r.v.real, want->id);
            }
        }
        SCOPED_TRACE(modeName);
        const Result made = Call("instance_create_depth", {200, 0, 0, spare});
        if (mode.objects) {
            ASSERT_EQ(made.v.kind, VALUE_OBJECT);
            EXPECT_EQ(made.v.obj, Instance_FindById(Room_LastInstanceId));
        } else {
            ASSERT_EQ(made.v.kind, VALUE_REAL);
            EXPECT_EQ(made.v.real, Room_LastInstanceId);
        }
        EXPECT_EQ(Call("instance_id_get", {0}).v.kind, VALUE_REAL) << "ids stay ids";
        EXPECT_EQ(Call("instance_copy", {0}, a).v.kind, VALUE_REAL);
        RaisedErrors raised;
        const Result missing = Call("instance_create_depth", {0, 0, 0, 555});
        EXPECT_EQ(missing.v.kind, VALUE_REAL);
        EXPECT_EQ(missing.v.real, -1);
    }
    RunnerHeader_GCEnabled = true;
}

TEST_F(InstanceObjects, AnInstanceValueIsTakenAsItsInstance) {
    Instance_ObjectResults = true;
    MakePair();
    const Result va = Call("instance_find", {thing, 0});
    const Result vb = Call("instance_find", {thing, 1});
    ASSERT_EQ(va.v.obj, a);
    EXPECT_STREQ(Value_KindName(&va.v), "object");
    EXPECT_EQ(JS_ToNumber(&va.v).real, a->id);
    EXPECT_EQ(Call("instance_exists", {va.v}).v.real, 1);
    EXPECT_EQ(Call("instance_number", {va.v}).v.real, 1);
    EXPECT_EQ(Call("instance_place", {90, 0, vb.v}, a).v.obj, b) << "an instance value as the object argument";
    EXPECT_EQ(Call("distance_to_object", {vb.v}, a).v.real, Call("distance_to_object", {b->id}, a).v.real);
    EXPECT_EQ(WithRounds(&va.v), 1);
    EXPECT_EQ(WithRounds(&vb.v), 1);
    kzl::Slot(b, 0) = kzl::Value(7);
    EXPECT_EQ(kzl::TargetVar(kzl::Value(&vb.v), kMember).Real(), 7) << "target.name through an instance value";
    // Comparison and text form as for any object: never equal, no text without a "toString".
    EXPECT_NE(Value_Compare(&va.v, &va.v, 0.0, false), 0);
    TaggedValue id;
    Value_InitReal(&id, a->id);
    EXPECT_NE(Value_Compare(&va.v, &id, 0.0, false), 0);
    EXPECT_EQ(TextOf(&va.v), "");

    TaggedValue keep;
    Value_InitUndefined(&keep);
    Variable_WriteElement(&keep, &vb.v, 0);
    Call("instance_deactivate_region_special", {-1000, -1000, 3000, 3000, 1, 0, keep});
    Value_Release(&keep);
    EXPECT_FALSE(Instance_IsActive(a));
    EXPECT_TRUE(Instance_IsActive(b)) << "an instance value in the keep list keeps its instance";
    Call("instance_activate_all", {});

    Call("instance_destroy", {va.v});
    EXPECT_NE(a->flags & INSTANCE_MARKED, 0u);
    EXPECT_EQ(Call("instance_exists", {va.v}).v.real, 0) << "marked";
    EXPECT_EQ(b->flags & INSTANCE_MARKED, 0u);
}

TEST_F(InstanceObjects, KeptValuesOutliveTheirInstancesAndGoWithTheLastHolder) {
    Instance_ObjectResults = true;
    CRoom* room = new CRoom();
    CRoom* home = CurrentRoom;
    CurrentRoom = room;
    const Result first = Call("instance_create_depth", {0, 0, 0, thing});
    const Result second = Call("instance_create_depth", {50, 0, 0, thing});
    const Result third = Call("instance_create_depth", {100, 0, 0, thing});
    const Result unheld = Call("instance_create_depth", {150, 0, 0, thing});
    ASSERT_EQ(third.v.kind, VALUE_OBJECT);
    const int32_t ids[] = {static_cast<CInstance*>(first.v.obj)->id, static_cast<CInstance*>(second.v.obj)->id,
                           static_cast<CInstance*>(third.v.obj)->id};

    // Held by a global, by a cell of an array in a global and by a member of a struct in a global.
    Store(GlobalObject, 0, &first.v);
    GC_PushWriteTarget(GlobalObject);
    Variable_WriteElement(ZARaziduRira_GetSlot(GlobalObject, 1), &second.v, 3);
    GC_PopWriteTarget();
    TaggedValue structValue;
    Value_MakeObject(&structValue);
    Store(GlobalObject, 2, &structValue);
    Store(structValue.obj, 0, &third.v);

    // The first is destroyed, the others go with their room; then every generation is collected, twice over.
    Call("instance_destroy", {first.v});
    Call("instance_destroy", {unheld.v});
    Room_RemoveMarkedInstances(room);
    CurrentRoom = home;
    delete room;
    const int32_t registeredBefore = ObjectRegistry_Get().count;
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) GC_Collect(g, round * GC_GENERATION_COUNT + g, true);
    }
    EXPECT_EQ(ObjectRegistry_Get().count, registeredBefore - 1) << "only the instance no value holds is freed";

    const TaggedValue* kept[] = {ZARaziduRira_GetSlot(GlobalObject, 0),
                                 Value_ArrayElement2D(ZARaziduRira_GetSlot(GlobalObject, 1), 3),
                                 ZARaziduRira_GetSlot(ZARaziduRira_GetSlot(GlobalObject, 2)->obj, 0)};
    for (int32_t n = 0; n < 3; ++n) {
        SCOPED_TRACE("kept value " + std::to_string(n));
        const TaggedValue* v = kept[n];
        ASSERT_EQ(v->kind, VALUE_OBJECT);
        EXPECT_EQ(JS_ToNumber(v).real, ids[n]);
        EXPECT_EQ(Call("instance_exists", {*v}).v.real, 0);
        EXPECT_EQ(Call("instance_exists", {ids[n]}).v.real, 0) << "as its id reads";
        EXPECT_EQ(Call("instance_number", {*v}).v.real, 0);
        EXPECT_EQ(WithRounds(v), 0);
        {
            RaisedErrors raised;
            EXPECT_EQ(kzl::TargetVar(kzl::Value(v), kMember).Raw()->kind, VALUE_UNDEFINED);
            EXPECT_EQ(raised.All().size(), 1u) << "the error of a missing instance, as for its id";
        }
        Call("instance_destroy", {*v});
        EXPECT_NE(Value_Compare(v, v, 0.0, false), 0);
        EXPECT_EQ(TextOf(v), "");
        EXPECT_EQ(Instance_FindById(ids[n]), nullptr);
    }

    // Once nothing holds them, a collection of every generation frees them.
    for (int32_t slot = 0; slot < kGlobalSlots; ++slot) MemberValue_Release(&GlobalObject->slots[slot]);
    const int32_t heldBefore = ObjectRegistry_Get().count;
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) GC_Collect(g, 2 * GC_GENERATION_COUNT + g, true);
    EXPECT_EQ(ObjectRegistry_Get().count, heldBefore - 4) << "the three instances and the struct";
}

TEST_F(InstanceObjects, WithoutTheOptionADestroyedInstanceIsDeletedAtOnce) {
    MakePair();
    const int32_t registered = ObjectRegistry_Get().count;
    Instance_Destroy(nullptr, nullptr, a->id, true);
    Room_RemoveMarkedInstances(CurrentRoom);
    EXPECT_EQ(ObjectRegistry_Get().count, registered - 1);
    EXPECT_EQ(Instance_FindById(b->id), b);
}

}  // namespace instance_objects_test
