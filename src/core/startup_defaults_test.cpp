// The state the runner's tables are in when the program starts, before any start-up code runs. Checked in a
// freshly started copy of the test program, since other tests change these tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/instance_id_map.h"
#include "core/object_registry.h"
#include "core/random.h"
#include "core/testing/builtin_calls.h"
#include "core/timing.h"
#include "core/value_conversion.h"
#include "world/game_speed.h"

namespace startup_defaults_test {

bool TablesAreInTheirStartState() {
    bool ok = true;
    const ObjectRegistry& registry = ObjectRegistry_Get();
    ok &= registry.capacity == 128 && registry.count == 0 && registry.searchHint == 0;
    for (int32_t i = 0; i < registry.capacity; ++i) ok &= registry.slots[i] == nullptr;

    const InstanceIdMap* ids = Instance_IdMap();
    ok &= ids->slots.size() == INSTANCE_ID_MAP_START_SLOTS && ids->count == 0;
    for (const InstanceIdMapSlot& slot : ids->slots) ok &= slot.value == nullptr;

    ok &= GameSpeed.fps == 0.0 && GameSpeed.stamp == 0 && GameSpeed.total == 0 && GameSpeed.frameTime == 0;
    ok &= Value_Epsilon == 0.00001;
    ok &= Date_GetUseLocalTime();

    ok &= Random_GetSeed() == 0;
    core_testing::Result seed = core_testing::Call("random_get_seed");
    ok &= seed.v.kind == VALUE_REAL && seed.v.real == 0.0;
    return ok;
}

TEST(StartupDefaultsDeathTest, TablesStartEmptyAndTheGeneratorSeededWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child runs from the program's start
    EXPECT_EXIT(std::_Exit(TablesAreInTheirStartState() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace startup_defaults_test
