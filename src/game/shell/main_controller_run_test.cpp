// The game's own data file run headless with the game's code: the main controller starts the run in the first room
// (start values, log lines, tooltip, joystick), and its room start gives every room the shell's settings and the
// game room its start of play.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/game_state.h"
#include "game/shell/main_controller.h"
#include "game/testing/room_instances.h"
#include "game/testing/started_game.h"
#include "game/testing/tapped_builtin.h"
#include "game/utility/text_helpers.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/room.h"
#include "world/run_state.h"

namespace main_controller_run_test {

using game_testing::InstancesOf;
using kzl::Value;

// Reads a global variable through its slot on the global object, from outside a script's scope.
Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
void SetGlobal(var::Slot slot, const Value& v) { Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw()); }

class MainControllerRun : public game_testing::StartedGameTest {};

TEST_F(MainControllerRun, TheControllerStartsTheRunInTheFirstRoom) {
    Start();
    // 2 is the state logged as "PAUSE", the line looked for in the log below.
    EXPECT_EQ(Global(var::GState).Real(), 2);
    EXPECT_EQ(Global(var::LastHiTimeStamp).Real(), -4);
    EXPECT_EQ(Global(var::LastLoTimeStamp).Real(), 0);
    EXPECT_EQ(Global(var::NewPlayerName).Text(), std::string(Global(var::CfgPlayerName).Text()));
    EXPECT_EQ(Global(var::HealthColor).Real(), 1573114);
    EXPECT_EQ(Global(var::FoodColor).Real(), 6937600);
    EXPECT_EQ(Global(var::HydrationColor).Real(), 16744966);
    EXPECT_EQ(Global(var::StaminaColor).Real(), 16711935);
    EXPECT_EQ(Global(var::ScoreColor).Real(), 701660);
    EXPECT_EQ(controller->depth, -9999);
    // Both percentages are drawn at random, so the test pins their form and not their value: a
    // whole number from 1 to 100, both ends allowed. The trip through int64_t drops a fraction, so
    // 37.5 would come back as 37 and fail.
    for (var::Slot percent : {var::FrameRandomPercent, var::LevelRandomPercent}) {
        const double drawn = Global(percent).Real();
        EXPECT_EQ(drawn, static_cast<double>(static_cast<int64_t>(drawn)));
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 100);
    }
    // The global holds the tooltip's instance id; the instance must exist and be active, yet wait
    // outside the room at (-100, -100).
    const CInstance* tooltip = Instance_FindById(static_cast<int32_t>(Global(var::ToolTipInst).Real()));
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(Instance_IsActive(tooltip));
    EXPECT_EQ(tooltip->x, -100);
    EXPECT_EQ(tooltip->y, -100);
    // The option is off unless a player switches it on: no on-screen joystick.
    EXPECT_NE(Global(var::VJArr).Raw()->kind, VALUE_ARRAY);

    // Scripts called from the test need an instance to run in; the controller serves as both self
    // and other.
    kzl::Scope s(controller, controller, "test");
    const Value os = kzl::CallScript(s, kzl_Script_OsToStr);
    // The system's name and the start time differ between machines and runs, so the expected line
    // is put together from the same script and the stored time.
    const std::string start = std::string("@MainCreate() Start... System: ") + os.Text() +
                              fn::string(s, Global(var::CfgStatStartTime)).Text();
    const std::string log = harness->ConsoleLog();
    // The closing bracket makes sure that nothing follows the time on that line.
    EXPECT_NE(log.find(start + "]"), std::string::npos) << start << "\n" << log;
    // find answers its largest value for a missing text, so a missing " Started at " fails this
    // comparison too.
    EXPECT_LT(log.find(" Started at "), log.find(start));
    EXPECT_LT(log.find(start), log.find("Game State: PAUSE"));
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// Switched on by the time the structures are made (after the configuration is applied), the option sets up stick 0.
// The start-up runs again in the running game, where the switch can be watched.
TEST_F(MainControllerRun, TheOnScreenJoystickOptionSetsUpStickZero) {
    Start();
    // The tap switches the option on when the start-up makes a queue. It has to be in place before
    // MainCreate is called below.
    game_testing::TappedBuiltin tap("ds_queue_create", [](CInstance*, int, TaggedValue*) {
        SetGlobal(var::CfgVStickEnable, 1);
    });
    kzl::Scope s(controller, controller, "test");
    kzl::CallScript(s, kzl_Script_MainCreate);
    // Stick 0 idle at (412, 556), radius 40, circular gate, drawn as circles (column 9 is written by nothing).
    std::vector<double> stick;
    for (int32_t column = 0; column <= 16; ++column) {
        // Skipping column 9 leaves 16 values, so from the tenth on a value's place is one less
        // than its column: the first -4 stands at index 12 and belongs to column 13.
        if (column != 9) stick.push_back(kzl::Element(Global(var::VJArr), column).Real());
    }
    EXPECT_EQ(stick, (std::vector<double>{0, 0, 40, 412, 556, 1, 0, -1, 0, 0, 0, 0, -4, -4, 0, 0}));
}

TEST_F(MainControllerRun, TheGameStateIsStoredAsGivenAndLoggedByName) {
    Start();
    kzl::Scope s(controller, controller, "test");
    // 3 has no name of its own, yet it must be stored like the others.
    const struct {
        double state;
        const char* line;
    } kCases[] = {{3, "Game State: UNKNOWN"}, {4, "Game State: DONE"}, {6, "Game State: NOT_READY"},
                  {1, "Game State: READY"}, {2, "Game State: PAUSE"}};
    for (const auto& c : kCases) {
        // The search begins where the log ended before the call. Start has already logged "Game
        // State: PAUSE", so a search of the whole log would find that line even if the call wrote
        // none.
        const size_t before = harness->ConsoleLog().size();
        kzl::CallScript(s, kzl_Script_MainSetGState, c.state);
        EXPECT_EQ(Global(var::GState).Real(), c.state);
        EXPECT_NE(harness->ConsoleLog().find(c.line, before), std::string::npos) << c.line;
    }
}

// What one room looked like after its first frame, copied out because the next room change
// overwrites the globals.
struct RoomStart {
    int room;
    double speed, gState, heartBeat, musIndex, sessions, startTime, displayWidth;
    std::vector<double> colours;  // window colours given during the room change
};

TEST_F(MainControllerRun, EveryRoomStartsAtTheShellsSpeedAndTheGameRoomStartsPlay) {
    Start();
    // Static, because the tap's function captures nothing.
    static std::vector<double> colours;
    game_testing::TappedBuiltin tap("window_set_colour",
                                    [](CInstance*, int, TaggedValue* args) { colours.push_back(args[0].real); });
    // The designed view the start screen gives; without one the canvas waits.
    SetGlobal(var::ViewWidth, 1024);
    SetGlobal(var::ViewHeight, 600);
    std::vector<RoomStart> starts;
    // Six rounds of the game room and then the menu give 12 records: even places are the game
    // room, and a place halved is the round. Six rounds are enough to see the music index come
    // back to 0.
    for (int entry = 0; entry < 6; ++entry) {
        for (int room : {rooms::RoomGame, rooms::RoomMainMenu}) {
            // Values a room other than the game room must leave as they are.
            SetGlobal(var::GState, 4);
            SetGlobal(var::RoomHeartBeat, 7);
            SetGlobal(var::RoomStartTime, -1);
            SetGlobal(var::CurrentDisplayWidth, 0);
            // Emptied right before the change, so the record holds only the colours this room was
            // given.
            colours.clear();
            Command_RoomGoto(room);
            // One frame is run after the room is asked for, so that the change and the room's
            // start have happened before the globals are read.
            harness->RunFrames(1);
            starts.push_back({run::currentRoomIndex, static_cast<double>(CurrentRoom->speed),
                              Global(var::GState).Real(), Global(var::RoomHeartBeat).Real(),
                              Global(var::MusIndex).Real(), Global(var::CfgStatSessionCount).Real(),
                              Global(var::RoomStartTime).Real(), Global(var::CurrentDisplayWidth).Real(), colours});
        }
    }
    ASSERT_EQ(starts.size(), 12u);
    // The index goes up by one with each entry to the game room and wraps after 5. The menu leaves
    // it alone, so both records of a round share a value.
    const double musIndex[] = {1, 2, 3, 4, 5, 0};
    for (size_t i = 0; i < starts.size(); ++i) {
        const RoomStart& got = starts[i];
        const bool game = i % 2 == 0;
        SCOPED_TRACE(i);
        EXPECT_EQ(got.room, game ? rooms::RoomGame : rooms::RoomMainMenu);
        EXPECT_EQ(got.speed, 50);
        // The time was set to -1 and the display width to 0 before the change, so these two checks
        // prove that both kinds of room write them.
        EXPECT_GE(got.startTime, 0);
        EXPECT_GT(got.displayWidth, 0);
        // Exactly one window colour is given per room change, and it is 0.
        EXPECT_EQ(got.colours, std::vector<double>{0});
        // The game room sets the state to 1, logged as "READY", and its heartbeat to 0; the menu
        // must keep the 4 and 7 written before the change.
        EXPECT_EQ(got.gState, game ? 1 : 4);
        EXPECT_EQ(got.heartBeat, game ? 0 : 7);
        EXPECT_EQ(got.musIndex, musIndex[i / 2]);
        // Sessions count entries to the game room only: places 0 and 1 both expect 1, places 10
        // and 11 both expect 6.
        EXPECT_EQ(got.sessions, static_cast<double>(i / 2 + 1));
    }
    const Value parallax(ZARaziduRira_GetSlot(GlobalObject, var::LevelParallaxArr));
    for (int layer = 0; layer < 8; ++layer) EXPECT_EQ(kzl::Element(parallax, layer).Real(), 1) << layer;
}

TEST_F(MainControllerRun, AMenuScreenGetsItsMenuBox) {
    Start();
    // The numbers below hold for a room of this size, so another size stops the test here.
    ASSERT_EQ(CurrentRoom->width, 1024);
    ASSERT_EQ(CurrentRoom->height, 600);
    kzl::Scope s(controller, controller, "test");
    // No frame is run after this call, so the box read below must be filled in while the instance
    // is created.
    const Value screen = kzl::CallScript(s, kzl_Script_instance_create, 0, 0, objects::ObjRoomParent);
    CInstance* parent = Instance_FindById(static_cast<int32_t>(screen.Real()));
    ASSERT_NE(parent, nullptr);
    // These variables belong to the new instance, so they are read from its own slots and not from
    // the global object.
    const auto read = [&](var::Slot slot) { return Value(ZARaziduRira_GetSlot(parent, slot)); };
    // The box leaves 36 at the left, right and bottom and 40 at the top: 36 + 952 + 36 = 1024 and
    // 40 + 524 + 36 = 600.
    EXPECT_EQ(read(var::_MenuX).Real(), 36);
    EXPECT_EQ(read(var::_MenuY).Real(), 40);
    EXPECT_EQ(read(var::_MenuW).Real(), 952);
    EXPECT_EQ(read(var::_MenuH).Real(), 524);
    EXPECT_EQ(read(var::_MenuType).Int64(), 31);
    EXPECT_EQ(read(var::_OkX).Real(), 904);
    EXPECT_EQ(read(var::_OkY).Real(), -32);
}

}  // namespace main_controller_run_test
