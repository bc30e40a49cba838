// The data structures as the collector's roots: an object held only by a structure's cell, or by an array in a
// cell, survives collections of every generation while the structure holds it, and while a structure destroyed
// inside a hold waits for its release.
#include <gtest/gtest.h>

#include <string>

#include "core/debug_switches.h"
#include "core/game_data_flags.h"
#include "core/gc_collector.h"
#include "core/object_base.h"
#include "core/resource_hold.h"
#include "core/value_array.h"
#include "ds/ds_entry_points.h"
#include "ds/testing/ds_calls.h"
#include "ds/testing/ds_fixture.h"

namespace ds_collector_roots_test {

class CollectorRoots : public ds_testing::DataStructureTest {
protected:
    void SetUp() override {
        DataStructureTest::SetUp();
        m_savedGlobal = GlobalObject;
        RunnerHeader_GCEnabled = true;
        GlobalObject = ZARaziduRira_Alloc(1, VALUE_UNDEFINED, true);
        GC_GameLoad(GlobalObject);
    }
    void TearDown() override {
        GC_Flush();
        RunnerHeader_GCEnabled = false;
        GlobalObject = m_savedGlobal;
        DataStructureTest::TearDown();
    }
    ZARaziduRira* m_savedGlobal = nullptr;
};

TaggedValue NewObjectValue() {
    TaggedValue v;
    Value_MakeObject(&v);
    return v;
}

TEST_F(CollectorRoots, ObjectsInCellsAndInArraysInCellsSurviveEveryGeneration) {
    const int32_t list = DsList_CreateC();
    const int32_t grid = DsGrid_Create(2, 2);
    for (int32_t generation = 0; generation < 4; ++generation) {
        SCOPED_TRACE("generation " + std::to_string(generation));
        const TaggedValue inList = NewObjectValue();
        DsList_AddFast(list, inList);
        const TaggedValue inArray = NewObjectValue();
        TaggedValue array;
        Value_InitUndefined(&array);
        Value_Assign(Array_ElementForWrite(&array, 3), &inArray);
        DsGrid_SetFast(grid, 1, generation % 2, array);
        Value_Release(&array);
        const TaggedValue garbage = NewObjectValue();

        GC_Collect(generation, generation, true);
        EXPECT_GE(inList.obj->registrySlot, 0);
        EXPECT_GE(inArray.obj->registrySlot, 0);
        EXPECT_LT(garbage.obj->registrySlot, 0);
    }
}

// A built-in that holds the structure may still read it until the outermost hold ends; after the release the object
// is garbage. A map's nested list is ended with the map, its objects kept the same way.
TEST_F(CollectorRoots, AStructureDestroyedInAHoldKeepsItsObjectsUntilItsRelease) {
    using ds_testing::Call;
    using ds_testing::Number;
    const struct {
        const char* what;
        const char* create;
        const char* put;
        const char* destroy;
    } kinds[] = {
        {"list", "ds_list_create", "ds_list_add", "ds_list_destroy"},
        {"map", "ds_map_create", "ds_map_add", "ds_map_destroy"},
        {"stack", "ds_stack_create", "ds_stack_push", "ds_stack_destroy"},
        {"queue", "ds_queue_create", "ds_queue_enqueue", "ds_queue_destroy"},
        {"priority queue", "ds_priority_create", "ds_priority_add", "ds_priority_destroy"},
        {"grid", "ds_grid_create", "ds_grid_set", "ds_grid_destroy"},
        {"map owning a list", "ds_map_create", nullptr, "ds_map_destroy"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const bool grid = std::string(kind.create) == "ds_grid_create";
        const int structure = grid ? Number(Call(kind.create, {1, 1})) : Number(Call(kind.create));
        const TaggedValue object = NewObjectValue();
        if (kind.put == nullptr) {
            const int list = Number(Call("ds_list_create"));
            Call("ds_list_add", {list, object});
            Call("ds_map_add_list", {structure, "list", list});
        } else if (grid) {
            Call(kind.put, {structure, 0, 0, object});
        } else {
            Call(kind.put, {structure, object, object});
        }
        {
            const ResourceHold hold;
            Call(kind.destroy, {structure});
            GC_Collect(3, 0, true);
            EXPECT_GE(object.obj->registrySlot, 0);
        }
        GC_Collect(3, 1, true);
        EXPECT_LT(object.obj->registrySlot, 0);
    }
}

}  // namespace ds_collector_roots_test
