// The game's own data file run headless with the game's code: in the game room, an event of the board's queue that
// comes due replaces the weather object with one carrying the event, as the board's alarms run it.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_events.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace level_events_run_test {

using kzl::Value;

class LevelEventsRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        board = game_testing::GameBoard();
        ASSERT_NE(board, nullptr);
    }
    void Queue(double kind, double start, double duration) {
        kzl::Scope s(board, board, "test");
        fn::ds_queue_enqueue(s, Global(var::EventQ), kind, start, duration);
    }
    double QueueSize() {
        kzl::Scope s(board, board, "test");
        return fn::ds_queue_size(s, Global(var::EventQ)).Real();
    }
    void ComeDue() {
        kzl::Scope s(board, board, "test");
        kzl::CallScript(s, kzl_Script_ExecuteGameEvent);
    }
    static double Member(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)).Real(); }

    CInstance* board = nullptr;
};

TEST_F(LevelEventsRun, EachEventComingDueReplacesTheWeatherObject) {
    Queue(3, 10, 30);
    Queue(5, 40, 45);
    const struct {
        double kind, duration, left;
    } due[] = {{3, 30, 3}, {5, 45, 0}};
    int previous = -1;
    for (const auto& d : due) {
        ComeDue();
        const std::vector<CInstance*> weather = game_testing::InstancesOf(objects::ObjFXRain);
        ASSERT_EQ(weather.size(), 1u) << d.kind;
        EXPECT_NE(weather[0]->id, previous);
        previous = weather[0]->id;
        EXPECT_EQ(weather[0]->x, -10003);
        EXPECT_EQ(weather[0]->y, -10003);
        EXPECT_EQ(Member(weather[0], var::_WeatherType), d.kind);
        EXPECT_EQ(Member(weather[0], var::_WaitForStartOfEvent), 999999999);
        EXPECT_EQ(Member(weather[0], var::_WaitForEndOfEvent), d.duration);
        EXPECT_EQ(QueueSize(), d.left);
    }
}

// A cancelled event takes its three entries and leaves the running weather as it is; an empty queue does nothing.
TEST_F(LevelEventsRun, ACancelledEventOrAnEmptyQueueStartsNothing) {
    Queue(-4, 10, 30);
    Queue(4, 40, 20);
    ComeDue();
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjFXRain).empty());
    EXPECT_EQ(QueueSize(), 3);
    ComeDue();
    ASSERT_EQ(game_testing::InstancesOf(objects::ObjFXRain).size(), 1u);
    ComeDue();
    EXPECT_EQ(QueueSize(), 0);
    ASSERT_EQ(game_testing::InstancesOf(objects::ObjFXRain).size(), 1u);
    EXPECT_EQ(Member(game_testing::InstancesOf(objects::ObjFXRain)[0], var::_WeatherType), 4);
}

}  // namespace level_events_run_test
