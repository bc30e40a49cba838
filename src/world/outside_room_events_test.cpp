// The outside-room and boundary events of the step: by the box for instances with a shape, by the position for
// those without; leaving fires the outside event once per exit. The outside-view and view-boundary events of the
// room's visible views, upright and turned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/testing/collision_world.h"
#include "core/game_data_flags.h"
#include "motion/instance_motion.h"
#include "world/step_events.h"

namespace outside_room_events_test {

std::vector<std::string> g_log;

void Outside(CInstance* self, CInstance*) { g_log.push_back("outside " + std::to_string(static_cast<int>(self->x))); }
void Boundary(CInstance* self, CInstance*) { g_log.push_back("boundary " + std::to_string(static_cast<int>(self->x))); }
void OutsideView(CInstance*, CInstance*) { g_log.push_back("outside view"); }
void ViewBoundary(CInstance*, CInstance*) { g_log.push_back("view boundary"); }

const CompiledFunction kFunctions[] = {{"outside", Outside, nullptr},
                                       {"boundary", Boundary, nullptr},
                                       {"outside_view", OutsideView, nullptr},
                                       {"view_boundary", ViewBoundary, nullptr}};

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

// A room whose view 1 shows the square (100, 100) to (300, 300), and a point and a 32-pixel box that have the
// events of view 1; the one a case does not move waits well inside the view, where it gets no event.
class ViewEvents : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        m_savedLayerMode = LayerModeEnabled;
        LayerModeEnabled = false;  // views with their own rectangles
        dot = Make(-1);
        box = Make(kBox32);
        CRoom& room = world.World().Room();
        room.viewsEnabled = true;
        RoomView& view = room.views[1];
        view.visible = true;
        view.xview = view.yview = 100;
        view.wview = view.hview = 200;
    }
    CInstance* Make(int32_t sprite) {
        const int32_t object = world.AddObject(sprite, false);
        world.World().AddEvent(object, EVENT_OTHER, 41, 2);
        world.World().AddEvent(object, EVENT_OTHER, 51, 3);
        world.World().Link();
        return Command_CreateInstance(object, 0, 0);
    }
    std::vector<std::string> EventsAt(CInstance* moved, float x, float y) {
        CInstance* waiting = moved == dot ? box : dot;
        CInstance_SetPosition(waiting, 184, 184);
        CInstance_SetPosition(moved, x, y);
        g_log.clear();
        HandleOther();
        return g_log;
    }

    void TearDown() override { LayerModeEnabled = m_savedLayerMode; }

    CollisionWorld world{kFunctions, false};
    CInstance* dot = nullptr;
    CInstance* box = nullptr;
    bool m_savedLayerMode = false;
};

using Log = std::vector<std::string>;
const Log kOutside{"outside view"};
const Log kOnBoundary{"view boundary"};

struct ViewCase {
    bool box;
    float angle, x, y;
    Log expected;
};

// Turned by 45 degrees the view is the diamond |x - 200| + |y - 200| <= 141.4 inside the box 58.6 to 341.4.
const ViewCase kViewCases[] = {
    {true, 0, 150, 150, {}},            // box 150..181 well inside
    {true, 0, 90, 150, kOnBoundary},    // crosses the left edge
    {true, 0, 270, 150, kOnBoundary},   // right 301 beyond the right edge at 300
    {true, 0, 40, 150, kOutside},       // right 71 left of the view
    {true, 0, 301, 150, kOutside},      // left of the box past the right edge
    {false, 0, 100, 300, {}},           // a point on the edge is inside, and points have no boundary
    {false, 0, 99, 150, kOutside},
    {false, 45, 70, 70, kOutside},      // inside the box, beyond the turned edge
    {false, 45, 200, 200, {}},
    // All four corners beyond one edge, but the box meets the view's box: outside and on the boundary.
    {true, 45, 60, 60, {"outside view", "view boundary"}},
    {true, 45, 20, 20, kOutside},       // beyond the view's box as well
    {true, 45, 110, 110, kOnBoundary},  // one corner beyond, one inside
    {true, 45, 150, 150, {}},           // every corner strictly inside
};

TEST_F(ViewEvents, OutsideAndBoundaryFollowTheViewsShape) {
    for (const ViewCase& c : kViewCases) {
        world.World().Room().views[1].angle = c.angle;
        EXPECT_EQ(EventsAt(c.box ? box : dot, c.x, c.y), c.expected)
            << (c.box ? "box" : "point") << " angle " << c.angle << " at " << c.x << ", " << c.y;
    }
}

TEST_F(ViewEvents, AHiddenViewOrViewsOffGiveNoEvents) {
    EXPECT_EQ(EventsAt(dot, 0, 0), kOutside);
    world.World().Room().views[1].visible = false;
    EXPECT_TRUE(EventsAt(dot, 0, 0).empty());
    world.World().Room().views[1].visible = true;
    world.World().Room().viewsEnabled = false;
    EXPECT_TRUE(EventsAt(dot, 0, 0).empty());
}

}  // namespace outside_room_events_test
