// The unit marker in a running room: room 1024 x 640 under view 0 of 1024 x 600 in a window of the same size, black,
// with the player's animal (no sprite) on (320, 288), played by the player, and one unit, drawn as a white 16 x 16
// square, on the same row. The markers run their own events and are drawn with the same square. The unit's End Step
// writes down, every step, the markers on the board and where the first one and the animal stand.
#include "game/effects/target_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/universal_input.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/unpaced_frames.h"
#include "game/units/board_view.h"
#include "game/units/player_control.h"
#include "game/units/unit_member.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace target_markers_run_test {

using kzl::Value;

// These numbers are the slots SetUp fills in game.objects. The track marker's slot, 109, is
// written there as a plain number.
constexpr int kAnimal = 1;
constexpr int kUnit = 2;
constexpr int kUnitMarker = 110;
constexpr uint32_t kBlack = 0xFF000000u;

// One record per End Step of the unit. Without a marker the phase stays -1 and the marker's place
// (0, 0), so read those fields only where markers is above 0.
struct Step {
    double markers, target, phase;  // target: the animal's _TargInst, -4 without the animal
    double markerX, markerY, animalX, animalY;
};
// The tests also use this as a clock. The animal's Step runs before the unit's End Step, so an
// empty list there means the room's first step.
std::vector<Step> Steps;

// What the unit is and what the animal does in its Step.
double UnitFamily = 1;
// UnitCreate reads this and UnitFamily, so a test must set them before it starts the harness.
// SetUp puts both back to their defaults.
double UnitX = 640;
// Left empty, the animal does nothing in its Step. TearDown empties it, so one test's behaviour
// does not carry over into the next.
std::function<void(kzl::Scope&)> AnimalStep;
// The animal's target right after it marked the unit, while the new marker stood.
double MarkedTarget = 0;

// Gives the globals and the animal's own variables the values the scripts under test start from.
// GState 1 is the ready state both Draw events ask for, and SPEED_RUN is the divisor in the track
// marker's life.
void AnimalCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Create_0");
    const std::pair<var::Slot, Value> globals[] = {
        {var::StageLeft, 0},        {var::StageRight, 992},           {var::StageTop, 64},
        {var::StageBottom, 576},    {var::PlayerInst, s.Var(builtin_var::id)},
        {var::GState, 1},           {var::MachineKeyboardPresent, 1}, {var::MachineGamepadPresent, 0},
        {var::UnivMouseType, 1},    {var::CfgIdlePlay, 0},            {var::IsGameTrainMode, 0},
        {var::KeyboardOdometer, 0}, {var::ViewWidth, 1024},           {var::ViewHeight, 600},
        {var::SPEED_RUN, 8},
    };
    for (const auto& [slot, value] : globals) s.Global(slot) = value;
    // With _Cat at 0 the animal has no flyer bit, and -4 in _TargInst means no target, the same
    // value the unit marker's Destroy writes back.
    const std::pair<var::Slot, Value> values[] = {
        {var::_Cat, 0},           {var::_PlayerIsDoomed, 0},        {var::_TargInst, -4},
        {var::_InactiveCount, 0}, {var::_InactiveType, 0},          {var::_PlayerMouseOverInst, -4},
        {var::_PlayerMouseArr, game_testing::Array({0, 0, 0})},
    };
    for (const auto& [slot, value] : values) s.Self(slot) = value;
}

// The pointer over the unit marks it, as the unit's own pointer events will.
void AnimalBeginStep(CInstance* self, CInstance* other) {
    // The input script comes first so that UnivX and UnivY are up to date when position_meeting
    // uses them. All this happens in Begin Step, so the click script called in Step finds
    // _PlayerMouseOverInst already set for the same step.
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
    const bool over = static_cast<bool>(fn::position_meeting(s, s.Global(var::UnivX), s.Global(var::UnivY), kUnit));
    s.Self(var::_PlayerMouseOverInst) = over ? fn::instance_find(s, kUnit, 0) : Value(-4);
}

void AnimalStepEvent(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Step_0");
    if (AnimalStep) AnimalStep(s);
}

// The room places the unit at x 0, and its real x is set here, while y keeps the room's 288. State
// 1 is not the sleeping state and _Cat 0 is no flyer, so of the conditions in LostTarget only the
// family can make a living unit unfit.
void UnitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjUnit_Create_0");
    s.SetVar(builtin_var::x, UnitX);
    s.Self(var::_Fam) = UnitFamily;
    s.Self(var::_Cat) = 0;
    s.Self(var::_UState) = 1;
}

// End Step comes after the Step events of the animal and the markers, so a record shows what they
// left behind in that step, including a marker that was destroyed in it.
void UnitEndStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjUnit_Step_2");
    // The target starts at -4, so a dead animal and an animal without a target give the same
    // value. The last test finds the step of the death by it.
    Step step{fn::instance_number(s, kUnitMarker).Real(), -4, -1, 0, 0, 0, 0};
    const Value player = s.Global(var::PlayerInst);
    if (fn::instance_exists(s, player)) {
        step.target = kzl::Member(player, var::_TargInst).Real();
        step.animalX = kzl::TargetVar(player, builtin_var::x).Real();
        step.animalY = kzl::TargetVar(player, builtin_var::y).Real();
    }
    if (step.markers > 0) {
        const Value marker = fn::instance_find(s, kUnitMarker, 0);
        step.phase = kzl::Member(marker, var::_Phase).Real();
        step.markerX = kzl::TargetVar(marker, builtin_var::x).Real();
        step.markerY = kzl::TargetVar(marker, builtin_var::y).Real();
    }
    Steps.push_back(step);
}

// The order matters: the third number of each ObjectEvent in SetUp is an index into this table.
// For example {EVENT_DRAW, 0, 14} is the unit marker's Draw, the fifteenth row. A row put in the
// middle shifts the later numbers.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjPlayer_Create_0", AnimalCreate, nullptr},
    {"kzl_Object_ObjPlayer_Step_1", AnimalBeginStep, nullptr},
    {"kzl_Object_ObjPlayer_Step_0", AnimalStepEvent, nullptr},
    {"kzl_Object_ObjUnit_Create_0", UnitCreate, nullptr},
    {"kzl_Object_ObjUnit_Step_2", UnitEndStep, nullptr},
    {"kzl_Object_ObjAnimatedTrackTarget_Create_0", kzl_Object_ObjAnimatedTrackTarget_Create_0, nullptr},
    {"kzl_Object_ObjAnimatedTrackTarget_Step_0", kzl_Object_ObjAnimatedTrackTarget_Step_0, nullptr},
    {"kzl_Object_ObjAnimatedTrackTarget_Alarm_0", kzl_Object_ObjAnimatedTrackTarget_Alarm_0, nullptr},
    {"kzl_Object_ObjAnimatedTrackTarget_Draw_0", kzl_Object_ObjAnimatedTrackTarget_Draw_0, nullptr},
    {"kzl_Object_ObjAnimatedTrackTarget_PreCreate_0", kzl_Object_ObjAnimatedTrackTarget_PreCreate_0, nullptr},
    {"kzl_Object_ObjAnimatedUnitTarget_Create_0", kzl_Object_ObjAnimatedUnitTarget_Create_0, nullptr},
    {"kzl_Object_ObjAnimatedUnitTarget_Step_0", kzl_Object_ObjAnimatedUnitTarget_Step_0, nullptr},
    {"kzl_Object_ObjAnimatedUnitTarget_Alarm_0", kzl_Object_ObjAnimatedUnitTarget_Alarm_0, nullptr},
    {"kzl_Object_ObjAnimatedUnitTarget_Destroy_0", kzl_Object_ObjAnimatedUnitTarget_Destroy_0, nullptr},
    {"kzl_Object_ObjAnimatedUnitTarget_Draw_0", kzl_Object_ObjAnimatedUnitTarget_Draw_0, nullptr},
    {"kzl_Object_ObjAnimatedUnitTarget_PreCreate_0", kzl_Object_ObjAnimatedUnitTarget_PreCreate_0, nullptr},
};

// A sprite of -1 gives the object none, while 0 is the white square.
datafile::ObjectDefinition Object(const char* name, int sprite, std::vector<datafile::ObjectEvent> events) {
    datafile::ObjectDefinition object;
    object.name = name;
    object.sprite = sprite;
    object.events = std::move(events);
    return object;
}

// The game with the objects the click and the markers name: the reserve block (0), the block parent (46) and the
// two markers (109, 110).
class TargetMarkersRun : public testing::Test {
protected:
    // Fills in the definitions but does not build them. Build runs inside each test, after the
    // test has chosen the unit's family and place.
    void SetUp() override {
        using datafile::ObjectEvent;
        game.header.windowWidth = 1024;
        game.header.windowHeight = 600;
        // The highest slot in use is 110, so 111 entries are needed. The slots not named below
        // keep an empty definition.
        game.objects.resize(111);
        game.objects[0] = Object("ObjInvisibleBlockReserve", -1, {});
        game.objects[46] = Object("ObjParentBlock", -1, {});
        // For EVENT_STEP the second number picks the kind of step: 1 is Begin Step, 0 is Step and
        // 2 is End Step.
        game.objects[kAnimal] = Object("ObjPlayer", -1,
                                       {ObjectEvent{EVENT_CREATE, 0, 0}, ObjectEvent{EVENT_STEP, 1, 1},
                                        ObjectEvent{EVENT_STEP, 0, 2}});
        game.objects[kUnit] = Object("ObjUnit", 0, {ObjectEvent{EVENT_CREATE, 0, 3}, ObjectEvent{EVENT_STEP, 2, 4}});
        game.objects[109] = Object("ObjAnimatedTrackTarget", 0,
                                   {ObjectEvent{EVENT_CREATE, 0, 5}, ObjectEvent{EVENT_STEP, 0, 6},
                                    ObjectEvent{EVENT_ALARM, 0, 7}, ObjectEvent{EVENT_DRAW, 0, 8},
                                    ObjectEvent{EVENT_PRE_CREATE, 0, 9}});
        game.objects[kUnitMarker] = Object("ObjAnimatedUnitTarget", 0,
                                           {ObjectEvent{EVENT_CREATE, 0, 10}, ObjectEvent{EVENT_STEP, 0, 11},
                                            ObjectEvent{EVENT_ALARM, 0, 12}, ObjectEvent{EVENT_DESTROY, 0, 13},
                                            ObjectEvent{EVENT_DRAW, 0, 14}, ObjectEvent{EVENT_PRE_CREATE, 0, 15}});
        game.header.roomOrder = {0};
        game_testing::RunFunctions = kFunctions;
        Steps.clear();
        UnitFamily = 1;
        UnitX = 640;
        MarkedTarget = 0;
    }
    void TearDown() override { AnimalStep = nullptr; }

    // The order of the two lists ties each object to its place. Instance ids start at 100001 with
    // the animal, which makes the unit 100002, the number the tests compare targets with.
    std::vector<uint8_t> Build() const {
        datafile::RoomInfo room = game_testing::ViewedRoom({kAnimal, kUnit}, 100001, 1024, 640, {{320, 288}, {0, 288}});
        room.colour = 0;
        return TestGame_BuildWithBlockSprite(game, room);
    }

    TestGame game;
};

// The click on the unit 320 px away marks it; the marker flies off the animal, and once it is more than 64 px away
// the frame shows it, while the animal's own spot stays black.
TEST_F(TargetMarkersRun, AClickOnAFarUnitShowsTheUnitMarkerOnceItLeavesTheAnimal) {
    // The click script runs in every step, as the press may arrive in any of them.
    AnimalStep = [](kzl::Scope& s) { kzl::CallScript(s, kzl_Script_GetPlayerMouse); };
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(2);
    // (648, 296) is the middle of the unit's 16 x 16 square, which has its corner on (640, 288).
    game_testing::PushPointerTo(648, 296);
    game_testing::PushButton(true, 648, 296);
    // Gives the press up to five frames to make a marker and stops at the first one, so that the
    // button is still down when the click is read.
    for (int i = 0; i < 5 && (Steps.empty() || Steps.back().markers == 0); ++i) harness.RunFrames(1);
    game_testing::PushButton(false, 648, 296);
    ASSERT_FALSE(Steps.empty());
    ASSERT_EQ(Steps.back().markers, 1);
    EXPECT_EQ(Steps.back().target, 100002);
    bool away = false;
    for (int i = 0; i < 120 && !away; ++i) {
        harness.RunFrames(1);
        ASSERT_EQ(Steps.back().markers, 1) << i;
        // The same 64 px as kHiddenNear: beyond it on either axis the animal no longer hides the
        // marker. With a start speed of 2 that grows by 6% a step, and the animal standing still,
        // the flight covers about 65 px in 18 steps, well inside the 120 frames allowed.
        away = std::abs(Steps.back().markerX - Steps.back().animalX) > 64 ||
               std::abs(Steps.back().markerY - Steps.back().animalY) > 64;
    }
    ASSERT_TRUE(away);
    // Pixels can be read back only where there is a graphics device, and without one the recorded
    // steps are still checked.
    if (GR_DeviceExists()) {
        // Draw rounds the marker's position, so the same rounding is used here, and 8 more pixels
        // lead to the middle of the square. The view starts at (0, 0) and is as large as the
        // window, so room and window coordinates agree.
        const auto x = static_cast<int32_t>(std::round(Steps.back().markerX)) + 8;
        const auto y = static_cast<int32_t>(std::round(Steps.back().markerY)) + 8;
        // White at the lowest alpha, 0.3, over black gives about 76, or 0x4C, so 0x40 leaves some
        // room for rounding.
        EXPECT_GE(game_testing::PixelAt(x, y) & 0xFFu, 0x40u) << x << ", " << y;  // white at 0.3 to 0.7
        EXPECT_EQ(game_testing::PixelAt(328, 296), kBlack);
    }
    EXPECT_EQ(harness.End(), 0);
    EXPECT_EQ(harness.ConsoleLog().find("ERROR"), std::string::npos) << harness.ConsoleLog();
}

// Family 8 is the pond family that LostTarget rejects even though the unit exists.
TEST_F(TargetMarkersRun, APondMarkedIsDroppedInTheMarkersFirstStepAndTheAnimalHasNoTargetLeft) {
    UnitFamily = 8;
    AnimalStep = [](kzl::Scope& s) {
        // Marks the unit in the first step only. A second marking would put the target back and
        // spoil the check on the second record.
        if (!Steps.empty()) return;
        kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 1, fn::instance_find(s, kUnit, 0));
        // Taken at once, inside the same event, because the marker's own Step may clear the target
        // before the unit's End Step writes its record.
        if (fn::instance_exists(s, kUnitMarker)) MarkedTarget = Value(s.Self(var::_TargInst)).Real();
    };
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(3);
    EXPECT_EQ(harness.End(), 0);
    // Proves that the target was really set, so the -4 below comes from the marker's Destroy and
    // not from a marking that never happened.
    EXPECT_EQ(MarkedTarget, 100002);
    ASSERT_GE(Steps.size(), 2u);
    EXPECT_EQ(Steps[1].markers, 0);
    EXPECT_EQ(Steps[1].target, -4);
}

// The animal dies while the marker circles its unit: the marker goes in the same step, without an error.
TEST_F(TargetMarkersRun, TheMarkerGoesQuietlyWhenTheAnimalDiesWhileItCircles) {
    // Only 20 px from the animal, so the flight is short: it speeds up while more than 10 px away,
    // slows once, and is within 8 px after about seven steps, when the phase turns to 1.
    UnitX = 340;
    AnimalStep = [](kzl::Scope& s) {
        if (Steps.empty()) {
            kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 1, fn::instance_find(s, kUnit, 0));
        } else if (Steps.size() >= 3 && Steps[Steps.size() - 3].phase == 1) {
            fn::instance_destroy(s);
        }
    };
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(40);
    EXPECT_EQ(harness.End(), 0);
    EXPECT_EQ(harness.ConsoleLog().find("ERROR"), std::string::npos) << harness.ConsoleLog();
    size_t died = 0;
    while (died < Steps.size() && Steps[died].target != -4) ++died;
    ASSERT_LT(died, Steps.size());
    ASSERT_GE(died, 3u);
    // The step before the death must still show a circling marker, otherwise the marker could have
    // gone for some other reason.
    EXPECT_EQ(Steps[died - 1].phase, 1);
    EXPECT_EQ(Steps[died - 1].markers, 1);
    // Starts at the step of the death itself, so a marker that lasted even one step longer would
    // fail.
    for (size_t i = died; i < Steps.size(); ++i) EXPECT_EQ(Steps[i].markers, 0) << i;
}

}  // namespace target_markers_run_test
