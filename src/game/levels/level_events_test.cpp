/*
 * Checks the bookkeeping of event scheduling without the game's data file. The fixture builds a
 * board and a queue, Schedule runs the script with that board as self, and the tests read back the
 * counters, alarms, queue and log lines. TakeQueue empties the queue as it reads, so a size check
 * has to come before it.
 */
#include "game/levels/level_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_builtin_variables.h"
#include "game_asset_indices.h"

namespace level_events_test {

using kzl::Value;

// A board standing in for the game's, with no event scheduled, in a room that is not the game room, at 50 steps a
// second; EventQ a new queue, every log line written.
class LevelEvents : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // Adds objects until the index of ObjFXRain exists. The board then gets an object of its
        // own, so it is never counted as weather.
        while (world.AddObject() < objects::ObjFXRain) {
        }
        board = world.Create(world.AddObject());
        kzl::Slot(board, var::_EventCount) = 0;
        kzl::Slot(board, var::_EventTime) = 0;
        kzl::Scope s(board, board, "test");
        s.SetVar(builtin_var::room_speed, 50);
        Global(var::EventQ) = fn::ds_queue_create(s);
        Global(var::MsgLog) = 0;
        // Warnings are written only while this is set; the test of the ninth event also runs with
        // it off.
        Global(var::Diagn) = 1;
    }

    void Schedule(double kind, double delay, double duration) {
        RunAs(board, kzl_Script_AddLevelEvent, kind, delay, duration);
    }
    double Member(var::Slot slot) { return Value(kzl::Slot(board, slot)).Real(); }
    double QueueSize() {
        kzl::Scope s(Self(), Self(), "test");
        return fn::ds_queue_size(s, Global(var::EventQ)).Real();
    }
    // The queue's entries, taken off it.
    std::vector<double> TakeQueue() {
        kzl::Scope s(Self(), Self(), "test");
        std::vector<double> entries;
        while (!fn::ds_queue_empty(s, Global(var::EventQ))) {
            entries.push_back(fn::ds_queue_dequeue(s, Global(var::EventQ)).Real());
        }
        return entries;
    }
    // Answers a copy, so a list kept from before a call can be compared with the alarms after it.
    // An alarm that is not set reads -1.
    std::vector<double> Alarms() { return std::vector<double>(board->alarms, board->alarms + 8); }
    int WarningsHolding(const std::string& text) {
        int found = 0;
        for (const std::string& line : Lines()) {
            // The line must also carry the warning mark, so the text in an ordinary log line does
            // not count.
            if (line.find("WRN") != std::string::npos && line.find(text) != std::string::npos) ++found;
        }
        return found;
    }

    game_testing::RoomBuiltinVariables roomVariables;
    InstanceWorld world{var::kSlotCount};
    CInstance* board = nullptr;
};

TEST_F(LevelEvents, EventsAreLaidEndToEndOnTheQueueAndTheBoardsAlarms) {
    // The events run from 10 to 30, 35 to 65 and 65 to 75 seconds; the alarms are the three starts
    // times 50.
    Schedule(3, 10, 20);
    Schedule(4, 5, 30);
    Schedule(3, 0, 10);
    EXPECT_EQ(Member(var::_EventCount), 3);
    EXPECT_EQ(Member(var::_EventTime), 75);
    EXPECT_EQ(Alarms(), (std::vector<double>{500, 1750, 3250, -1, -1, -1, -1, -1}));
    EXPECT_EQ(TakeQueue(), (std::vector<double>{3, 10, 20, 4, 35, 30, 3, 65, 10}));
}

TEST_F(LevelEvents, ANinthEventIsRefusedWithAWarningWhileDiagnosing) {
    for (int diagn : {1, 0}) {
        // Both passes share one board, so the counters and queue are put back by hand.
        kzl::Slot(board, var::_EventCount) = 0;
        kzl::Slot(board, var::_EventTime) = 0;
        TakeQueue();
        Lines().clear();
        Global(var::Diagn) = diagn;
        // The kinds run 3 to 7 and then 3 to 5, so none is refused for its kind. Each event takes
        // 1 + 2 seconds: the eighth starts at 22 and ends at 24. The queue size of 24 is eight
        // events of three entries.
        for (int kind = 0; kind < 8; ++kind) Schedule(3 + kind % 5, 1, 2);
        const std::vector<double> alarms = Alarms();
        Schedule(5, 1, 2);
        EXPECT_EQ(Member(var::_EventCount), 8);
        EXPECT_EQ(Member(var::_EventTime), 24);
        EXPECT_EQ(QueueSize(), 24);
        EXPECT_EQ(Alarms(), alarms);
        EXPECT_EQ(alarms[7], 50 * 22);
        // The expected number of warnings is diagn itself: one when set, none when clear.
        EXPECT_EQ(WarningsHolding("Diagn: @AddLevelEvent() Too Many events were scheduled. Ignoring hisevent."), diagn);
    }
}

TEST_F(LevelEvents, AKindThatIsNoWeatherChangesNothing) {
    // 2 and 8 lie just outside the weather kinds, 3.5 falls between two of them, and -4 is the
    // kind that marks a cancelled event on the queue.
    for (double kind : {2.0, 8.0, -4.0, 3.5}) {
        Lines().clear();
        Schedule(kind, 10, 20);
        EXPECT_EQ(Member(var::_EventCount), 0) << kind;
        EXPECT_EQ(Member(var::_EventTime), 0) << kind;
        EXPECT_EQ(QueueSize(), 0) << kind;
        EXPECT_EQ(Alarms(), std::vector<double>(8, -1)) << kind;
        EXPECT_EQ(WarningsHolding("Diagn: @AddLevelEvent() Unknown event: "), 1) << kind;
    }
}

// Only the game room starts weather: elsewhere the event waits on the queue.
TEST_F(LevelEvents, OutsideTheGameRoomAnEventComingDueStaysQueued) {
    Schedule(3, 10, 20);
    RunAs(board, kzl_Script_ExecuteGameEvent);
    EXPECT_EQ(QueueSize(), 3);
    // The one active instance is the board, so no weather object was created.
    EXPECT_EQ(CurrentRoom->activeInstances.count, 1);
}

}  // namespace level_events_test
