// A game whose data file switches the collector on: its controller makes 1000 short-lived objects a step, in
// chains of a hundred, and keeps the last of each chain in a global array. Memory stays bounded over 300 frames,
// the kept chains stay whole, and the pass ends cleanly (the sanitizers watch the shut-down).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game_data_flags.h"
#include "core/object_base.h"
#include "core/object_registry.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace collector_game_test {

constexpr int32_t kObjectsPerStep = 1000;
constexpr int32_t kChainLength = 100;
constexpr int32_t kKeptSlot = 0;  // the global variable holding the array

int32_t g_steps = 0;
int32_t g_peakRegistered = 0;
ZARaziduRira* g_roomCodeSelf = nullptr;

void RoomCode(CInstance* self, CInstance*) { g_roomCodeSelf = self; }

void ControllerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Step_0");
    g_peakRegistered = std::max(g_peakRegistered, ObjectRegistry_Get().count);
    ++g_steps;
    kzl::Value previous;
    for (int32_t i = 0; i < kObjectsPerStep; ++i) {
        kzl::Value object;
        Value_MakeObject(object.Raw());
        ZARaziduRira* o = object.Raw()->obj;
        kzl::Slot(o, 0) = kzl::Value(g_steps * kObjectsPerStep + i);
        kzl::Slot(o, 1) = kzl::Value("short-lived");
        if (i % kChainLength != 0) kzl::Slot(o, 2) = previous;
        if (i % kChainLength == kChainLength - 1) {
            GC_PushWriteTarget(GlobalObject);
            Variable_WriteElement(ZARaziduRira_GetSlot(GlobalObject, kKeptSlot), object.Raw(), i / kChainLength);
            GC_PopWriteTarget();
        }
        previous = object;
    }
}

enum Code { kStep, kRoomCode };

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Step_0", ControllerStep, nullptr},
    {"kzl_Room_Collected_Create", RoomCode, nullptr},
};

VariableRecord* g_noVariables[] = {nullptr};

// One global variable, one instance variable.
void CollectorLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr,        0, 1, 1, static_cast<int32_t>(std::size(kFunctions)), g_noVariables,
                             kzl::BuiltinSlots(), kFunctions, &ScriptTraceHead};
}

TestGame CollectedGame() {
    TestGame game;
    game.header.infoFlags = 0x8000;  // the collector is on
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {datafile::ObjectEvent{EVENT_STEP, 0, kStep}};
    game.objects = {controller};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.creationCode = kRoomCode;
    game.rooms = {room};
    game.header.roomOrder = {0};
    return game;
}

double Member(ZARaziduRira* object, int32_t slot) { return Value_GetReal(ZARaziduRira_GetSlot(object, slot)); }

TEST(CollectorGame, ShortLivedObjectsAreCollectedAndTheKeptChainsStayWhole) {
    g_steps = 0;
    g_peakRegistered = 0;
    RunnerHarness harness(CollectedGame().Build(), CollectorLink);
    ASSERT_TRUE(harness.Started());
    ASSERT_TRUE(RunnerHeader_GCEnabled);
    EXPECT_EQ(g_roomCodeSelf, reinterpret_cast<CInstance*>(GlobalObject));
    harness.RunFrames(300);
    ASSERT_EQ(g_steps, 300);
    // 300,000 objects were made; only a few steps' worth are ever registered at once (young objects once stored in
    // the global array stay remembered until an older generation is collected).
    EXPECT_LT(g_peakRegistered, 20 * kObjectsPerStep);

    TaggedValue* kept = ZARaziduRira_GetSlot(GlobalObject, kKeptSlot);
    ASSERT_EQ(kept->kind, VALUE_ARRAY);
    ASSERT_EQ(kept->arr->rowCount, 1);
    ASSERT_EQ(kept->arr->rows[0].length, kObjectsPerStep / kChainLength);
    for (int32_t k = 0; k < kObjectsPerStep / kChainLength; ++k) {
        SCOPED_TRACE("chain " + std::to_string(k));
        const TaggedValue* cell = &kept->arr->rows[0].cells[k];
        ASSERT_EQ(cell->kind, VALUE_OBJECT);
        ZARaziduRira* link = cell->obj;
        const int32_t last = g_steps * kObjectsPerStep + k * kChainLength + kChainLength - 1;
        for (int32_t n = 0; n < kChainLength; ++n) {
            ASSERT_GE(link->registrySlot, 0);
            ASSERT_EQ(Member(link, 0), last - n);
            ASSERT_STREQ(Value_GetStringText(ZARaziduRira_GetSlot(link, 1)), "short-lived");
            const TaggedValue* next = ZARaziduRira_GetSlot(link, 2);
            if (n == kChainLength - 1) break;
            ASSERT_EQ(next->kind, VALUE_OBJECT);
            link = next->obj;
        }
    }
    EXPECT_EQ(harness.End(), 0);
    EXPECT_EQ(GlobalObject, nullptr);
    EXPECT_FALSE(RunnerHeader_GCEnabled);
}

}  // namespace collector_game_test
