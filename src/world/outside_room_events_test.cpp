// The outside-room and boundary events of the step: by the box for instances with a shape, by the position for
// those without; leaving fires the outside event once per exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/testing/collision_world.h"
#include "motion/instance_motion.h"
#include "world/step_events.h"

namespace outside_room_events_test {

std::vector<std::string> g_log;

void Outside(CInstance* self, CInstance*) { g_log.push_back("outside " + std::to_string(static_cast<int>(self->x))); }
void Boundary(CInstance* self, CInstance*) { g_log.push_back("boundary " + std::to_string(static_cast<int>(self->x))); }

const CompiledFunction kFunctions[] = {{"outside", Outside, nullptr}, {"boundary", Boundary, nullptr}};

class OutsideRoomEvents : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    CInstance* Make(int32_t sprite) {
        const int32_t object = world.AddObject(sprite, false);
        world.World().AddEvent(object, EVENT_OTHER, 0, 0);
        world.World().AddEvent(object, EVENT_OTHER, 1, 1);
        world.World().Link();
        return Command_CreateInstance(object, 0, 0);
    }

    CollisionWorld world{kFunctions, false};
};

TEST_F(OutsideRoomEvents, WithoutAShapeThePositionCountsAndTheEdgeIsInside) {
    CInstance* dot = Make(-1);
    const float width = static_cast<float>(world.World().Room().width);
    CInstance_SetPosition(dot, width, 10);
    HandleOther();
    EXPECT_TRUE(g_log.empty());
    CInstance_SetPosition(dot, width + 1, 10);
    HandleOther();
    HandleOther();
    EXPECT_EQ(g_log, (std::vector<std::string>{"outside 641", "boundary 641", "boundary 641"}));
}

TEST_F(OutsideRoomEvents, LeavingFiresOncePerExit) {
    CInstance* box = Make(kBox32);  // 32 pixels wide
    g_log.clear();
    for (float x : {620.0f, 700.0f, 800.0f, 300.0f, -40.0f}) {
        CInstance_SetPosition(box, x, 10);
        HandleOther();
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"boundary 620", "outside 700", "boundary 700", "boundary 800",
                                               "outside -40", "boundary -40"}));
}

}  // namespace outside_room_events_test
