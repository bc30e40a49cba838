/*
 * Checks the keyboard, pointer, perspective and drift scripts by running them on a player's animal
 * placed on a small stage. Input is written straight into the universal input globals, and the
 * collision and digit-key built-ins are replaced by functions that answer from one shared board,
 * so a test decides which cells are blocked and can see which were asked about. Results are read
 * back from the animal's request arrays, the last sound, the marker counts and the countdowns. The
 * board outlives a single test, so it is emptied during set-up, and table-driven tests fill it
 * anew for their cases.
 */
#include "game/units/player_control.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_variables.h"
#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/held_tokens.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/vitals_fixture.h"
#include "game/testing/weighted_board.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"
#include "world/room.h"

namespace player_control_test {

using game_testing::Numbers;
using kzl::Value;

using Cell = std::pair<double, double>;

// The board the replaced collision built-ins answer from: the cells holding a block (each also holds no free place)
// and those reserved by an invisible block; the places place_free was asked about, in order.
struct Board {
    // Cells are compared as exact pairs of doubles, so a block is found only when the script asks
    // for precisely its coordinates; a position such as 320.5 would miss a block at 320.
    std::set<Cell> blocks;
    std::set<Cell> reserved;
    std::vector<Cell> freeAsked;
    std::set<double> keysPressed;
};
Board& TheBoard() {
    static Board board;
    return board;
}

// Logs the question before answering it, so freeAsked also shows repeated questions and the order
// of the slide's attempts.
void PlaceFree(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const Cell cell{Value_GetReal(&args[0]), Value_GetReal(&args[1])};
    TheBoard().freeAsked.push_back(cell);
    Value_InitReal(&result, TheBoard().blocks.contains(cell) ? 0 : 1);
}

// Object index 0 selects the reserved cells and any other index the blocks. That lets
// GetPlayerMouse ask about the same cell twice, first for a block and then for a reserve, and get
// different answers.
void PlaceMeeting(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const Cell cell{Value_GetReal(&args[0]), Value_GetReal(&args[1])};
    const std::set<Cell>& cells = Value_GetReal(&args[2]) == 0 ? TheBoard().reserved : TheBoard().blocks;
    Value_InitReal(&result, cells.contains(cell) ? 1 : 0);
}

// The argument is a character code, since the script asks with ord of the digit's text: key 3
// arrives as '3', the value 51.
void KeyboardCheckPressed(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, TheBoard().keysPressed.contains(Value_GetReal(&args[0])) ? 1 : 0);
}

// The room's size, which the fixture's table (the instance group only) lacks.
template <int32_t CRoom::*Field>
bool RoomSize(CInstance*, int32_t, TaggedValue* out) {
    // Without a current room the size is 0, which would make GetPlayerMouse clamp the pointer to
    // 0.
    Value_InitReal(out, CurrentRoom != nullptr ? CurrentRoom->*Field : 0);
    return true;
}
void RoomSizeVariables() {
    BuiltinVariable_Add("room_width", RoomSize<&CRoom::width>, nullptr);
    BuiltinVariable_Add("room_height", RoomSize<&CRoom::height>, nullptr);
}

// Both expected values are written out here instead of being taken from player_control, so a
// changed constant there makes the refusal cases fail.
constexpr double kNoCell = 999999999;
constexpr double kRefusal = 30;

// The stage's cells run from (0, 64) to (320, 320); the player's animal stands on cell (96, 128), input from the
// keyboard only, the game READY.
class PlayerControl : public game_testing::VitalsTest {
protected:
    // Adds the room's size beside the instance variables, because GetPlayerMouse clamps the
    // pointer to room_width and room_height before it does anything with a click.
    PlayerControl() { BuiltinVariables_SetGroups({BuiltinInstanceVariables_Register, RoomSizeVariables}); }

    void SetUp() override {
        VitalsTest::SetUp();
        // The condition does the work and the body stays empty: objects are added until
        // AddObject's answer reaches ObjSparkle.
        while (world.AddObject() < objects::ObjSparkle) {
        }
        // The board is a static that lives on between tests, so blocks and pressed keys of an
        // earlier test have to be dropped here.
        TheBoard() = Board{};
        player = Player(10);
        Place(96, 128);
        // These values let a request through: the snapped flag opens the directions, an inactive
        // count of 0 keeps steering allowed, and -4 (no instance) under the pointer sends a click
        // to the ground branch.
        const struct {
            var::Slot slot;
            double value;
        } unitValues[] = {
            {var::_SignalSnapped, 1}, {var::_InactiveCount, 0}, {var::_InactiveType, 0}, {var::_ImageXFlip, 1},
            {var::_PlayerMouseOverInst, -4}, {var::_PlayerIsDoomed, 0}, {var::_TargInst, -4},
        };
        for (const auto& v : unitValues) Var(player, v.slot) = v.value;
        Var(player, var::_PlayerKbArr) = game_testing::Array({0, 0, 0});
        Var(player, var::_PlayerMouseArr) = game_testing::Array({0, 0, 0});
        // SpiralMaxCore 9 makes the search around a clicked block visit entries 1 to 8, the eight
        // neighbours; entry 0 is skipped. With all directions at 0, a test that holds no key
        // leaves the request alone.
        const struct {
            var::Slot slot;
            double value;
        } globals[] = {
            {var::StageLeft, 0},  {var::StageRight, 320},        {var::StageTop, 64},   {var::StageBottom, 320},
            {var::UnivLeft, 0},   {var::UnivRight, 0},           {var::UnivUp, 0},      {var::UnivDn, 0},
            {var::UnivX, 0},      {var::UnivY, 0},               {var::UnivPressed, 0}, {var::UnivReleased, 0},
            {var::UnivMouseType, 1}, {var::MachineKeyboardPresent, 1}, {var::MachineGamepadPresent, 0},
            {var::KeyboardOdometer, 0}, {var::CfgIdlePlay, 0},   {var::SpiralMaxCore, 9},
        };
        for (const auto& g : globals) Global(g.slot) = g.value;
        game_testing::SetSpiralCore(Global(var::SpiralArr));
        replaced.Replace("place_free", PlaceFree);
        replaced.Replace("place_meeting", PlaceMeeting);
        replaced.Replace("keyboard_check_pressed", KeyboardCheckPressed);
    }

    void Place(double x, double y) {
        // Positions are stored as floats. The cells and the half pixel in 320.5 are exact in that
        // type, so they can be compared with doubles without a tolerance.
        player->x = static_cast<float>(x);
        player->y = static_cast<float>(y);
    }
    // Holds the direction keys (right, left, down, up).
    void Hold(double right, double left, double down, double up) {
        Global(var::UnivRight) = right;
        Global(var::UnivLeft) = left;
        Global(var::UnivDn) = down;
        Global(var::UnivUp) = up;
    }
    std::vector<double> Keyboard() { return Numbers(Var(player, var::_PlayerKbArr)); }
    std::vector<double> Pointer() { return Numbers(Var(player, var::_PlayerMouseArr)); }
    // Counts the live instances of a marker object, which shows whether a click added, kept or
    // removed its marker.
    double Markers(int object) { return core_testing::Call("instance_number", {object}).v.real; }

    game_testing::ReplacedBuiltins replaced;
    CInstance* player = nullptr;
};

TEST_F(PlayerControl, ThePerspectiveShrinksTowardsTheTopOfTheRoom) {
    // The scale is 0.8 + y / 128 * 0.2, so y 64 gives 0.9 and y 96 gives 0.95. At y -10 the
    // formula yields about 0.784 and the clamp lifts it to 0.8; at 500 the script answers 1 before
    // computing anything.
    const struct {
        double y, scale;
    } cases[] = {{64, 0.9}, {-10, 0.8}, {0, 0.8}, {128.000001, 1}, {128, 1}, {500, 1}, {96, 0.95}};
    for (const auto& c : cases) {
        Place(0, c.y);
        EXPECT_NEAR(RunAs(player, kzl_Script_GetPerspective).Real(), c.scale, 1e-6) << c.y;
    }
}

// Each case holds keys (right, left, down, up) on the animal at (x, y) among the blocks; the cells place_free was
// asked about, the request and whether the refusal sound played.
TEST_F(PlayerControl, AMoveIntoABlockSlidesAlongItAndAMoveOffTheStageIsRefused) {
    // The first cell asked about is the snapped target, later ones are the slide's. Moving right
    // from (96, 128), the turn of -45 asks for (128, 128) again and the turn of 45 for (128, 96).
    // From y 96 the second alternative would be y 64, the top row, and is dropped before
    // place_free, hence two questions. At an edge, x 320 equals its snapped value and is refused
    // without a question, while 320.5 does not: no sound, and the clamped cell (320, 128) is still
    // asked about.
    const struct {
        const char* what;
        double x, y;
        std::vector<double> keys;
        std::set<Cell> blocks;
        std::vector<Cell> asked;
        std::vector<double> request;
        bool refused;
    } cases[] = {
        {"free", 96, 128, {1, 0, 0, 0}, {}, {{128, 128}}, {128, 128, 1}, false},
        {"right into a block goes up-right", 96, 128, {1, 0, 0, 0}, {{128, 128}},
         {{128, 128}, {128, 128}, {128, 96}}, {128, 96, 1}, false},
        {"right, both alternatives blocked", 96, 128, {1, 0, 0, 0}, {{128, 128}, {128, 96}},
         {{128, 128}, {128, 128}, {128, 96}}, {128, 128, 1}, false},
        {"down-right into a block goes down", 96, 128, {1, 0, 1, 0}, {{128, 160}}, {{128, 160}, {96, 160}},
         {96, 160, 1}, false},
        {"down-right, then right", 96, 128, {1, 0, 1, 0}, {{128, 160}, {96, 160}},
         {{128, 160}, {96, 160}, {128, 128}}, {128, 128, 1}, false},
        {"no alternative on the top row", 96, 96, {1, 0, 0, 0}, {{128, 96}}, {{128, 96}, {128, 96}}, {128, 96, 1},
         false},
        {"right at the right edge", 320, 128, {1, 0, 0, 0}, {}, {}, {320, 128, 0}, true},
        {"right and down at the right edge", 320, 128, {1, 0, 1, 0}, {}, {{320, 160}}, {320, 160, 1}, false},
        {"up at the top row", 96, 64, {0, 0, 0, 1}, {}, {}, {96, 64, 0}, true},
        {"right at the edge between cells", 320.5, 128, {1, 0, 0, 0}, {}, {{320, 128}}, {320.5, 128, 0}, false},
        {"right and left cancel", 96, 128, {1, 1, 0, 1}, {}, {{96, 96}}, {96, 96, 1}, false},
    };
    for (const auto& c : cases) {
        TheBoard() = Board{c.blocks, {}, {}, {}};
        // Reset to no instance for each case, so a refusal sound from an earlier case cannot pass
        // for this one's.
        Global(var::LastHiSoundObj) = -4;
        Place(c.x, c.y);
        Hold(c.keys[0], c.keys[1], c.keys[2], c.keys[3]);
        EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), c.request[2]) << c.what;
        EXPECT_EQ(TheBoard().freeAsked, c.asked) << c.what;
        EXPECT_EQ(Keyboard(), c.request) << c.what;
        EXPECT_EQ(Value(Global(var::LastHiSoundObj)).Real(), c.refused ? kRefusal : -4) << c.what;
    }
    // Straight up turns the animal to face left.
    EXPECT_EQ(Get(player, var::_ImageXFlip), -1);
    // The counter runs on through the loop: all eleven cases count once, the refused ones too,
    // because it rises before the edges are looked at.
    EXPECT_EQ(Value(Global(var::KeyboardOdometer)).Real(), 11);
}

TEST_F(PlayerControl, AFlyerMovesIntoABlockWithoutSliding) {
    Var(player, var::_Cat) = 0x4;
    TheBoard().blocks = {{128, 128}};
    Hold(1, 0, 0, 0);
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), 1);
    // The script asks for the free place before it looks at the flyer bit, so one question is
    // expected; a second would mean that a slide was tried.
    EXPECT_EQ(TheBoard().freeAsked, (std::vector<Cell>{{128, 128}}));
    EXPECT_EQ(Keyboard(), (std::vector<double>{128, 128, 1}));
    EXPECT_EQ(Get(player, var::_ImageXFlip), 1);
}

TEST_F(PlayerControl, KeysAreIgnoredBetweenCellsAndCountedButDroppedWhileInactive) {
    Hold(1, 0, 0, 0);
    // The cell (5, 6) is no cell of the grid, so finding it again later proves that the script
    // changed the state and left the coordinates alone.
    Var(player, var::_PlayerKbArr) = game_testing::Array({5, 6, 2});
    Var(player, var::_SignalSnapped) = 0;
    // A taken request is cleared before anything else.
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), 0);
    EXPECT_EQ(Keyboard(), (std::vector<double>{5, 6, 0}));
    EXPECT_EQ(Value(Global(var::KeyboardOdometer)).Real(), 0);
    // On a cell again the key is read and counted, but an inactive count above 0 with type 1 or 2
    // returns before a new request is written.
    Var(player, var::_SignalSnapped) = 1;
    Var(player, var::_InactiveCount) = 3;
    for (double type : {1.0, 2.0}) {
        Var(player, var::_InactiveType) = type;
        EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), 0) << type;
        EXPECT_EQ(Keyboard(), (std::vector<double>{5, 6, 0})) << type;
    }
    EXPECT_EQ(Value(Global(var::KeyboardOdometer)).Real(), 2);
    // The inactive count is still 3 here; type 3 alone makes the difference, and the move from
    // (96, 128) goes through.
    Var(player, var::_InactiveType) = 3;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), 1);
    EXPECT_EQ(Keyboard(), (std::vector<double>{128, 128, 1}));
    // Without a keyboard or a gamepad the directions are not read.
    Global(var::MachineKeyboardPresent) = 0;
    // Puts the state back to 0, because the waiting request of the previous call would otherwise
    // be answered again as 1.
    Var(player, var::_PlayerKbArr) = game_testing::Array({5, 6, 0});
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), 0);
    // Either device is enough to open the directions, so the gamepad alone brings the request
    // back.
    Global(var::MachineGamepadPresent) = 1;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerKbGamepad).Real(), 1);
}

// Tokens 4 and 2 lie in the inventory; each case presses digit keys in one step and lists the tokens used (their
// cool-down started).
TEST_F(PlayerControl, TheLowestDigitKeyPressedUsesTheTokenOfItsPlace) {
    Global(var::CfgSound) = 0;
    for (double index : {4.0, 2.0}) game_testing::MakeUsableToken(world.Create(objects::ObjInvToken), index);
    // Key n stands for token index n - 1, so '3' uses token 2 and '5' token 4. With '1' and '3'
    // down the search stops at key 1, whose token 0 is not held, and token 2 stays unused. Key 9
    // lies past the eight token keys, and without a keyboard no digit is read.
    const struct {
        std::set<double> digits;
        double keyboardPresent;
        std::vector<double> used;
    } cases[] = {
        {{'3', '5'}, 1, {2}},
        {{'5'}, 1, {4}},
        {{'1', '3'}, 1, {}},
        {{'9'}, 1, {}},
        {{'3'}, 0, {}},
        {{}, 1, {}},
    };
    for (const auto& c : cases) {
        // Token 2 is used in the first case; making all tokens ready again keeps its cool-down
        // from being counted in the cases that follow.
        game_testing::ReadyAllTokens();
        TheBoard().keysPressed = c.digits;
        Global(var::MachineKeyboardPresent) = c.keyboardPresent;
        RunAs(player, kzl_Script_GetPlayerKbGamepad);
        EXPECT_EQ(game_testing::UsedTokenKinds(), c.used) << c.digits.size();
    }
    // No direction was held, so using tokens must leave the request array as it was.
    EXPECT_EQ(Keyboard(), (std::vector<double>{0, 0, 0}));
}

TEST_F(PlayerControl, ThePointerIsReadOnlyWhenTheGameIsReadyAndOnAClick) {
    Global(var::UnivX) = 100;
    Global(var::UnivY) = 140;
    Global(var::UnivPressed) = 1;
    // States other than 1 return before the pointer is looked at, so the click that is already
    // pending leaves the request array untouched.
    for (double state : {0.0, 2.0, 4.0, 6.0}) {
        Global(var::GState) = state;
        EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 0) << state;
    }
    EXPECT_EQ(Pointer(), (std::vector<double>{0, 0, 0}));
    Global(var::GState) = 1;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 1);
    // The click at (100, 140) snaps to cell (96, 128), and a marker appears on the ground but not
    // on a unit.
    EXPECT_EQ(Pointer(), (std::vector<double>{96, 128, 1}));
    EXPECT_EQ(Markers(objects::ObjAnimatedTrackTarget), 1);
    EXPECT_EQ(Markers(objects::ObjAnimatedUnitTarget), 0);
    // Without a click a waiting request stays, a taken one is cleared.
    Global(var::UnivPressed) = 0;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 1);
    Var(player, var::_PlayerMouseArr) = game_testing::Array({96, 128, 2});
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 0);
    // Clearing a taken request changes the state alone; the old cell stays in the array.
    EXPECT_EQ(Pointer(), (std::vector<double>{96, 128, 0}));
    // On a touch screen the release is the click.
    Global(var::UnivMouseType) = 2;
    // UnivPressed is still 0 from above, so this request can come from the release alone.
    Global(var::UnivReleased) = 1;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 1);
}

// Each case clicks at (x, y) with the stage's top at 64 or 96 among the blocks; the request and whether the refusal
// sound played.
TEST_F(PlayerControl, AClickOnABlockSeeksTheNearestFreeCellOnTheStage) {
    // The clicked cell (160, 160) and its eight neighbours, which leaves the spiral's inner ring
    // nothing to offer.
    std::set<Cell> surrounded;
    for (double x : {128, 160, 192}) {
        for (double y : {128, 160, 192}) surrounded.insert({x, y});
    }
    // A click counts from 64 above the stage's top to 32 below its bottom. With the top at 96 the
    // limit is y 32: 26 is dropped, while 36 is clamped to 96. Below, 352 passes and 353 does not.
    // The spiral tries east, then south-east, then south: in the last column the first two lie
    // past x 320, so (320, 192) is taken. Free cells above the stage's top are passed over, which
    // is why a click can be refused with such cells beside it.
    const struct {
        const char* what;
        double top, x, y;
        std::set<Cell> blocks;
        std::vector<double> request;
        bool refused;
    } cases[] = {
        {"free ground", 64, 170, 170, {}, {160, 160, 1}, false},
        {"a block, east free", 64, 170, 170, {{160, 160}}, {192, 160, 1}, false},
        {"a block, south-east next", 64, 170, 170, {{160, 160}, {192, 160}}, {192, 192, 1}, false},
        {"surrounded", 64, 170, 170, surrounded, {kNoCell, kNoCell, 0}, true},
        {"the corner, the rest off the stage", 64, 5, 70, {{0, 64}, {32, 64}, {32, 96}, {0, 96}},
         {kNoCell, kNoCell, 0}, true},
        {"only the row above the stage free", 96, 170, 96, {{160, 96}, {192, 96}, {192, 128}, {160, 128}, {128, 128}, {128, 96}},
         {kNoCell, kNoCell, 0}, true},
        {"the last column", 64, 330, 170, {{320, 160}}, {320, 192, 1}, false},
        {"70 above the stage", 96, 170, 26, {}, {0, 0, 0}, false},
        {"60 above the stage", 96, 170, 36, {}, {160, 96, 1}, false},
        {"below the stage's bottom edge", 64, 170, 353, {}, {0, 0, 0}, false},
        {"on the bottom edge", 64, 170, 352, {}, {160, 352, 1}, false},
    };
    Global(var::GState) = 1;
    Global(var::UnivPressed) = 1;
    for (const auto& c : cases) {
        TheBoard() = Board{c.blocks, {}, {}, {}};
        Global(var::LastHiSoundObj) = -4;
        Global(var::StageTop) = c.top;
        Global(var::UnivX) = c.x;
        Global(var::UnivY) = c.y;
        // Starting from zeros shows that a click too far outside the stage writes no cell, whereas
        // a refused block overwrites both coordinates with kNoCell.
        Var(player, var::_PlayerMouseArr) = game_testing::Array({0, 0, 0});
        EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), c.request[2]) << c.what;
        EXPECT_EQ(Pointer(), c.request) << c.what;
        EXPECT_EQ(Value(Global(var::LastHiSoundObj)).Real(), c.refused ? kRefusal : -4) << c.what;
    }
}

TEST_F(PlayerControl, AFlyerOrAReservedCellTakesTheClickedBlockAndAClickedUnitIsMarked) {
    Global(var::GState) = 1;
    Global(var::UnivPressed) = 1;
    Global(var::UnivX) = 170;
    Global(var::UnivY) = 170;
    TheBoard().blocks = {{160, 160}};
    Var(player, var::_Cat) = 0x4;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 1);
    EXPECT_EQ(Pointer(), (std::vector<double>{160, 160, 1}));
    // Taking the flyer bit away leaves the reserve as the one reason for accepting the blocked
    // cell.
    Var(player, var::_Cat) = 0;
    TheBoard().reserved = {{160, 160}};
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 1);
    EXPECT_EQ(Pointer(), (std::vector<double>{160, 160, 1}));
    // Two clicks on the ground have been accepted by now, yet a single ground marker is left.
    EXPECT_EQ(Markers(objects::ObjAnimatedTrackTarget), 1);
    // A unit standing on the block: the request is its cell, the marker moves from the ground to the unit.
    TheBoard().reserved.clear();
    CInstance* prey = Unit(animal, 1);
    // A unit under the pointer is checked before blocks, so the block at (160, 160) no longer
    // matters. The cell still comes from the snapped click; the unit supplies the marker and
    // _TargInst.
    Var(player, var::_PlayerMouseOverInst) = prey->id;
    EXPECT_EQ(RunAs(player, kzl_Script_GetPlayerMouse).Real(), 1);
    EXPECT_EQ(Pointer(), (std::vector<double>{160, 160, 1}));
    EXPECT_EQ(Markers(objects::ObjAnimatedTrackTarget), 0);
    EXPECT_EQ(Markers(objects::ObjAnimatedUnitTarget), 1);
    EXPECT_EQ(Get(player, var::_TargInst), prey->id);
}

class PlayerDrift : public PlayerControl {
protected:
    void SetUp() override {
        PlayerControl::SetUp();
        // The wider stage puts the turning points at x 96 and 904. Three sections get past the
        // early return for a single one, and with no keys required the score of 1000 alone decides
        // whether the exit is open.
        Global(var::StageRight) = 1000;
        Global(var::LevelMaxSections) = 3;
        Global(var::LevelExitScoreRequired) = 1000;
        Global(var::LevelExitKeysCount) = 0;
        Global(var::LevelExitKeysRequired) = 0;
        Var(player, var::_PlayerExitDir) = 0;
        Var(player, var::_PlayerExitCountDown) = 9000;  // the level's set-up, before the clock's 10 seconds
        // The exit lies to the right of the whole stage, so a first drift goes right unless a test
        // moves it.
        Var(player, var::_PlayerExitX) = 2000;
    }
    double Drift(CInstance* unit) { return RunAs(unit, kzl_Script_GetPlayerDrift).Real(); }
    // Whether the unit's countdown is now plus a whole number of seconds from fewest to most.
    bool HeldFor(CInstance* unit, double fewest, double most) {
        // The hold is measured from the test clock: at 10000 a countdown of 12000 gives 2000, two
        // whole seconds. The remainder check rejects a hold that is not made of whole seconds.
        const double held = Get(unit, var::_PlayerExitCountDown) - game_testing::Clock;
        return held >= fewest * 1000 && held <= most * 1000 && static_cast<int>(held) % 1000 == 0;
    }
};

TEST_F(PlayerDrift, OnALevelOfOneSectionThereIsNoDrift) {
    Global(var::LevelMaxSections) = 1;
    // A drift left over from before has to be wiped, not merely left out of the answer.
    Var(player, var::_PlayerExitDir) = 2;
    EXPECT_EQ(Drift(player), 0);
    EXPECT_EQ(Get(player, var::_PlayerExitDir), 0);
}

TEST_F(PlayerDrift, TheFirstDriftPointsAtTheExitAndHoldsForOneToThreeSeconds) {
    Place(500, 128);
    EXPECT_EQ(Drift(player), 1);
    EXPECT_TRUE(HeldFor(player, 1, 3));
    // The gate is closed until the countdown passes.
    Var(player, var::_PlayerExitX) = 0;
    // The exit now lies to the left, but the stored drift is answered unchanged because the
    // countdown set by the first call has not passed.
    EXPECT_EQ(Drift(player), 1);
    Var(player, var::_PlayerExitCountDown) = 9000;
    // A stored direction of 0 is what makes the script choose by the exit's side again; with 1
    // left in place it would keep drifting right.
    Var(player, var::_PlayerExitDir) = 0;
    EXPECT_EQ(Drift(player), 2);  // the exit lies to the left
    EXPECT_TRUE(HeldFor(player, 1, 3));
}

TEST_F(PlayerDrift, ADriftTurnsRoundNearTheStagesSides) {
    // The pairs sit on either side of the margin: 96 is not greater than 0 + 96 and turns, 97
    // holds; 904 is not less than 1000 - 96 and turns, 903 holds.
    const struct {
        double x, dir, turned;
    } cases[] = {{96, 2, 1}, {97, 2, 2}, {904, 1, 2}, {903, 1, 1}};
    for (const auto& c : cases) {
        Place(c.x, 128);
        Var(player, var::_PlayerExitDir) = c.dir;
        // The previous case has pushed the countdown past the clock, so it is set back to open the
        // gate.
        Var(player, var::_PlayerExitCountDown) = 9000;
        EXPECT_EQ(Drift(player), c.turned) << c.x;
        EXPECT_EQ(Get(player, var::_PlayerExitDir), c.turned) << c.x;
        EXPECT_TRUE(c.turned != c.dir ? HeldFor(player, 5, 7) : HeldFor(player, 1, 3)) << c.x;
    }
}

// Another unit passes the player's gate but holds its own countdown.
TEST_F(PlayerDrift, AnotherUnitFollowsThePlayersGate) {
    CInstance* deer = Unit(animal, 1);
    deer->x = 500;
    Var(deer, var::_PlayerExitDir) = 0;
    // The deer's own countdown lies far ahead, so if the script read that one as its gate, the
    // second call below could not set a new hold.
    Var(deer, var::_PlayerExitCountDown) = 50000;
    Var(player, var::_PlayerExitCountDown) = 20000;
    // The gate is shut, yet the answer is 1: a direction of 0 is filled in from the exit's side
    // before the countdown is looked at.
    EXPECT_EQ(Drift(deer), 1);
    EXPECT_EQ(Get(deer, var::_PlayerExitCountDown), 50000);
    Var(player, var::_PlayerExitCountDown) = 9000;
    EXPECT_EQ(Drift(deer), 1);
    // The player's countdown let the call through, but the new hold is written to the deer.
    EXPECT_TRUE(HeldFor(deer, 1, 3));
    EXPECT_EQ(Get(player, var::_PlayerExitCountDown), 9000);
}

// With the exit open the unit mostly drops its chase and heads for the exit, gate or not.
TEST_F(PlayerDrift, AnOpenExitPullsMostDriftsStraightAtIt) {
    Var(player, var::_PlayerScore) = 1000;
    // The countdown keeps the gate shut throughout, so an answer of 2 can come only from the pull
    // towards the exit at x 0, and a call that is not pulled answers the stored 1.
    Var(player, var::_PlayerExitCountDown) = 90000;
    Var(player, var::_PlayerExitX) = 0;
    Place(500, 128);
    int pulled = 0;
    for (int i = 0; i < 200; ++i) {
        Var(player, var::_PlayerExitDir) = 1;
        // Any value other than 0 would do: the pull ends the chase and sets it to 0, and a call
        // without the pull must leave it at 5.
        Var(player, var::_NPCChaseCountDown) = 5;
        if (Drift(player) == 2) {
            ++pulled;
            EXPECT_EQ(Get(player, var::_NPCChaseCountDown), 0);
        } else {
            EXPECT_EQ(Get(player, var::_NPCChaseCountDown), 5);
        }
    }
    // At 85 percent about 170 of the 200 calls are pulled. The bounds are wide enough for chance
    // and still tell the pull from one that happens rarely or in all calls.
    EXPECT_GT(pulled, 140);
    EXPECT_LT(pulled, 200);
    // Not while keys are missing.
    Global(var::LevelExitKeysRequired) = 1;
    // The score still suffices, but 0 keys of 1 fail the check before chance is asked, so the shut
    // gate answers the stored drift.
    Var(player, var::_PlayerExitDir) = 1;
    EXPECT_EQ(Drift(player), 1);
}

}  // namespace player_control_test
