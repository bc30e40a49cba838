// The data structures as the collector's roots: an object held only by a structure's cell, or by an array in a
// cell, survives collections of every generation while the structure holds it.
#include <gtest/gtest.h>

#include "core/debug_switches.h"
#include "core/game_data_flags.h"
#include "core/gc_collector.h"
#include "core/object_base.h"
#include "core/value_array.h"
#include "ds/ds_entry_points.h"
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

}  // namespace ds_collector_roots_test
