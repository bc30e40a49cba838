// Gestures from the left button of device 0, stepped at 60 steps a second on a fake clock at 96 dots per inch: taps and
// their count, the double tap, drags with their start, movement and end, the flick, and no gestures for data files of
// the old format. With devices 0 and 1 held together: pinches (which fingers' moves start one, out, in, end) and
// rotations (start, rotating, end, and a turn too small to start one).
#include "world/gestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "datafile/game_data.h"
#include "ds/testing/replaced_maps.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "services/testing/map_texts.h"
#include "world/input_events.h"
#include "world/run_state.h"
#include "world/testing/event_world.h"

namespace gestures_test {

using services_testing::TextMap;

constexpr int64_t kStep = 16667;

struct Finger {
    bool down;
    int32_t x, y;
};

struct Seen {
    int32_t type;
    TextMap values;
};

class Gestures : public testing::Test {
protected:
    void TearDown() override {
        Gesture_Shutdown();
        for (int32_t device : {0, 1}) {
            io::step.buttonDown[device][0] = 0;
            io::deviceX[device] = io::deviceY[device] = 0;
        }
    }
    // One step: the pointer's state, then the gestures at the next time.
    std::vector<Seen> StepWith(bool down, int32_t x = 50, int32_t y = 50) {
        Press(0, down, x, y);
        return Step();
    }
    // One step with two pointers: devices 0 and 1.
    std::vector<Seen> StepTwo(const Finger& first, const Finger& second) {
        Press(0, first.down, first.x, first.y);
        Press(1, second.down, second.x, second.y);
        return Step();
    }
    // Only the pinch and rotate events: the fingers' own drags run beside them.
    static std::vector<Seen> TwoFingerOnly(std::vector<Seen> seen) {
        std::erase_if(seen, [](const Seen& s) { return s.type < kGesturePinchStart; });
        return seen;
    }
    static void Press(int32_t device, bool down, int32_t x, int32_t y) {
        io::step.buttonDown[device][0] = down ? 1 : 0;
        io::deviceX[device] = x;
        io::deviceY[device] = y;
    }
    std::vector<Seen> Step() {
        Gesture_Process(m_now);
        m_now += m_step;
        std::vector<Seen> seen;
        for (const GestureEvent& event : Gesture_LastEvents()) {
            seen.push_back({event.type, services_testing::ReadMap(event.map.handle)});
        }
        return seen;
    }
    std::vector<int32_t> Types(const std::vector<Seen>& seen) {
        std::vector<int32_t> types;
        for (const Seen& s : seen) types.push_back(s.type);
        return types;
    }
    // Steps until the pointer has been idle long enough for every recogniser to finish; answers what they sent.
    std::vector<Seen> Idle() {
        std::vector<Seen> all;
        for (int i = 0; i < 12; ++i) {
            for (Seen& s : StepWith(false)) all.push_back(std::move(s));
        }
        return all;
    }
    int64_t m_now = 1000000;
    int64_t m_step = kStep;
};

TEST_F(Gestures, AShortStillClickIsOneTapInTheStepOfItsRelease) {
    EXPECT_TRUE(StepWith(true).empty());
    EXPECT_TRUE(StepWith(true).empty());
    const std::vector<Seen> seen = StepWith(false);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{kGestureTap});
    EXPECT_EQ(seen[0].values.at("tapcount"), "1");
    EXPECT_EQ(seen[0].values.at("touch"), "0");
    EXPECT_EQ(seen[0].values.at("rawposX"), "50");
    EXPECT_EQ(seen[0].values.at("rawstartposY"), "50");
    EXPECT_TRUE(Idle().empty());
}

// A gesture event that destroys event_data and makes a map of its own, which takes the freed handle.
std::vector<int32_t> g_gameMaps;
void ReplaceEventData(CInstance*, CInstance*) { g_gameMaps = ds_testing::ReplaceMaps({run::eventData}); }
const CompiledFunction kFunctions[] = {{"replace_event_data", ReplaceEventData, nullptr}};

// The next pass destroys the maps the last one made for its events, not the game's map that took the handle.
TEST_F(Gestures, AMapTheGameMakesInAGestureEventOutlivesTheEventsMap) {
    EventWorld world{kFunctions};
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_GESTURE, kGestureGlobal + kGestureTap, 0);
    world.Link();
    Room_CreateInstance(&world.Room(), 0, 0, object);
    StepWith(true);
    StepWith(false);
    ASSERT_EQ(Gesture_LastEvents().size(), 1u);
    ASSERT_EQ(g_gameMaps, std::vector<int32_t>{Gesture_LastEvents()[0].map.handle}) << "the game's map took the handle";
    StepWith(false);
    EXPECT_TRUE(ds_testing::GameMapsKept(g_gameMaps));
}

TEST_F(Gestures, ASecondClickCloseInTimeAndPlaceCountsTwoTapsAndADoubleTap) {
    StepWith(true);
    ASSERT_EQ(Types(StepWith(false)), std::vector<int32_t>{kGestureTap});
    EXPECT_TRUE(StepWith(true, 53, 51).empty()) << "3 pixels away is within 0.1 inch";
    const std::vector<Seen> seen = StepWith(false, 53, 51);
    ASSERT_EQ(Types(seen), (std::vector<int32_t>{kGestureTap, kGestureDoubleTap}));
    EXPECT_EQ(seen[0].values.at("tapcount"), "2");
    EXPECT_EQ(seen[1].values.at("rawposX"), "53");
    EXPECT_TRUE(Idle().empty());
}

TEST_F(Gestures, ASecondClickTooLateOrTooFarIsANewSingleTap) {
    StepWith(true);
    StepWith(false);
    for (int i = 0; i < 7; ++i) StepWith(false);  // more than 0.1 s
    StepWith(true);
    std::vector<Seen> seen = StepWith(false);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{kGestureTap});
    EXPECT_EQ(seen[0].values.at("tapcount"), "1");
    Idle();

    StepWith(true);
    StepWith(false);
    StepWith(true, 70, 50);  // 20 pixels: more than 0.1 inch
    seen = StepWith(false, 70, 50);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{kGestureTap});
    EXPECT_EQ(seen[0].values.at("tapcount"), "1");
}

TEST_F(Gestures, AHoldOverTheDragTimeStartsADragThatReportsMovesAndASlowEnd) {
    std::vector<int32_t> types;
    int steps = 0;
    while (types.empty() && steps < 20) {
        types = Types(StepWith(true));
        ++steps;
    }
    ASSERT_EQ(types, std::vector<int32_t>{kGestureDragStart});
    EXPECT_EQ(steps, 11) << "the first step more than 0.16 s after the press";
    const std::vector<Seen> moved = StepWith(true, 60, 45);
    ASSERT_EQ(Types(moved), std::vector<int32_t>{kGestureDragging});
    EXPECT_EQ(moved[0].values.at("rawdiffX"), "10");
    EXPECT_EQ(moved[0].values.at("rawdiffY"), "-5");
    EXPECT_TRUE(StepWith(true, 60, 45).empty()) << "no movement, no dragging event";
    const std::vector<Seen> end = StepWith(false, 60, 45);
    ASSERT_EQ(Types(end), std::vector<int32_t>{kGestureDragEnd});
    EXPECT_EQ(end[0].values.at("isflick"), "0");
    EXPECT_TRUE(Idle().empty());
}

TEST_F(Gestures, AFastReleaseIsAFlickAndAQuickMoveStartsADragAtOnce) {
    StepWith(true);
    EXPECT_EQ(Types(StepWith(true, 70, 50)), std::vector<int32_t>{kGestureDragStart}) << "20 pixels in one step";
    EXPECT_EQ(Types(StepWith(true, 90, 50)), std::vector<int32_t>{kGestureDragging});
    // The last move: 20 pixels in one step, about 12.5 inches a second.
    const std::vector<Seen> end = StepWith(false, 90, 50);
    ASSERT_EQ(Types(end), (std::vector<int32_t>{kGestureDragEnd, kGestureFlick}));
    EXPECT_EQ(end[0].values.at("isflick"), "1");
}

// The "gui" keys are window pixels through the GUI layer's inverse: here a layer drawn at twice its size, 6 pixels in.
TEST_F(Gestures, GuiPositionsGoThroughTheGuiTransform) {
    const Matrix4x4 unscaled = guiInverseTransform;
    guiInverseTransform.m[0] = guiInverseTransform.m[5] = 0.5f;
    guiInverseTransform.m[12] = guiInverseTransform.m[13] = -3.0f;
    StepWith(true);
    ASSERT_EQ(Types(StepWith(true, 70, 50)), std::vector<int32_t>{kGestureDragStart});
    const std::vector<Seen> moved = StepWith(true, 80, 45);
    guiInverseTransform = unscaled;
    ASSERT_EQ(Types(moved), std::vector<int32_t>{kGestureDragging});
    const TextMap& values = moved[0].values;
    EXPECT_EQ(values.at("rawposX"), "80");
    EXPECT_EQ(values.at("guiposX"), "37");
    EXPECT_EQ(values.at("guiposY"), "19.50");
    EXPECT_EQ(values.at("guidiffX"), "5");
    EXPECT_EQ(values.at("guidiffY"), "-2.50");
    EXPECT_EQ(values.at("guistartposX"), "22");
}

TEST_F(Gestures, OldFormatDataFiresNoGestureEvents) {
    const bool wasNew = gameData.header.newFormat;
    std::vector<GestureEvent> seen;
    for (bool newFormat : {false, true}) {
        gameData.header.newFormat = newFormat;
        seen.clear();
        for (bool down : {true, true, false}) {
            io::step.buttonDown[0][0] = down ? 1 : 0;
            run::lastStepTime += kStep;
            HandleMouse();
            for (const GestureEvent& event : Gesture_LastEvents()) seen.push_back({event.type, {}, {}});
        }
        EXPECT_EQ(seen.size(), newFormat ? 1u : 0u) << newFormat;
    }
    gameData.header.newFormat = wasNew;
}

TEST_F(Gestures, TwoPointsMovingApartAndTogetherPinchOutInAndEnd) {
    EXPECT_TRUE(TwoFingerOnly(StepTwo({true, 100, 100}, {true, 200, 100})).empty());
    // 10 pixels each, apart: more than the pinch distance; the pinch starts in the next step.
    EXPECT_TRUE(TwoFingerOnly(StepTwo({true, 90, 100}, {true, 210, 100})).empty());
    const std::vector<Seen> start = TwoFingerOnly(StepTwo({true, 90, 100}, {true, 210, 100}));
    ASSERT_EQ(Types(start), std::vector<int32_t>{kGesturePinchStart});
    EXPECT_EQ(start[0].values.at("rawposX1"), "90");
    EXPECT_EQ(start[0].values.at("rawposX2"), "210");
    EXPECT_EQ(start[0].values.at("rawmidpointX"), "150");
    EXPECT_EQ(start[0].values.at("absolutescale"), "1");
    EXPECT_NE(start[0].values.at("touch1"), start[0].values.at("touch2"));

    const std::vector<Seen> out = TwoFingerOnly(StepTwo({true, 60, 100}, {true, 240, 100}));  // 120 to 180 pixels
    ASSERT_EQ(Types(out), std::vector<int32_t>{kGesturePinchOut});
    EXPECT_EQ(out[0].values.at("relativescale"), "1.50");
    EXPECT_EQ(out[0].values.at("absolutescale"), "1.50");
    EXPECT_EQ(out[0].values.at("rawposX1"), "60");
    EXPECT_EQ(out[0].values.at("rawmidpointX"), "150");
    EXPECT_TRUE(TwoFingerOnly(StepTwo({true, 60, 100}, {true, 240, 100})).empty()) << "no movement, no event";

    const std::vector<Seen> in = TwoFingerOnly(StepTwo({true, 105, 100}, {true, 195, 100}));  // 180 to 90 pixels
    ASSERT_EQ(Types(in), std::vector<int32_t>{kGesturePinchIn});
    EXPECT_EQ(in[0].values.at("relativescale"), "0.50");
    EXPECT_EQ(in[0].values.at("absolutescale"), "0.75");

    const std::vector<Seen> end = TwoFingerOnly(StepTwo({true, 105, 100}, {false, 195, 100}));
    ASSERT_EQ(Types(end), std::vector<int32_t>{kGesturePinchEnd});
    EXPECT_EQ(end[0].values.at("relativescale"), "1");
    StepTwo({false, 105, 100}, {false, 195, 100});
    EXPECT_TRUE(TwoFingerOnly(Idle()).empty());
}

// Pointers at opposite ends of 32 bits, or both near one end: the ways between them and their midpoint are worked out
// in full, never wrapped round.
TEST_F(Gestures, PointersAtTheEndsOf32BitsAreFarApart) {
    constexpr int32_t kMost = INT32_MAX, kLeast = INT32_MIN;
    StepWith(true, kLeast, 0);
    StepWith(false, kLeast, 0);
    StepWith(true, kMost, 0);
    std::vector<Seen> seen = StepWith(false, kMost, 0);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{kGestureTap}) << "a click at the other end is no double tap";
    EXPECT_EQ(seen[0].values.at("tapcount"), "1");
    Idle();

    StepWith(true, kLeast, 0);
    EXPECT_EQ(Types(StepWith(true, kMost, 0)), std::vector<int32_t>{kGestureDragStart}) << "the longest step";
    seen = StepWith(true, kLeast, 0);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{kGestureDragging});
    EXPECT_EQ(seen[0].values.at("rawdiffX"), "-4294967295");
    EXPECT_EQ(seen[0].values.at("diffX"), "-4294967295");
    EXPECT_EQ(Types(StepWith(false, kLeast, 0)), (std::vector<int32_t>{kGestureDragEnd, kGestureFlick}));
    Idle();

    // Two fingers 1000 pixels apart below the last column; the first moves 400 pixels away from the second (that far
    // out a sample's inches, as floats, step by 2).
    StepTwo({true, kMost - 1000, 100}, {true, kMost, 100});
    StepTwo({true, kMost - 1400, 100}, {true, kMost, 100});
    seen = TwoFingerOnly(StepTwo({true, kMost - 1400, 100}, {true, kMost, 100}));
    ASSERT_EQ(Types(seen), std::vector<int32_t>{kGesturePinchStart});
    EXPECT_EQ(seen[0].values.at("rawmidpointX"), "2147482947");
    EXPECT_EQ(seen[0].values.at("rawmidpointY"), "100");
}

// Fingers 100 pixels apart on a level line; each moves once by 12 pixels or not at all.
TEST_F(Gestures, APinchStartsOnlyForFingersMovingTowardsOrAwayFromEachOther) {
    const struct {
        const char* name;
        int32_t dx1, dy1, dx2, dy2;
        bool pinches;
    } cases[] = {
        {"the first towards the second", 12, 0, 0, 0, true},
        {"the second away from the first", 0, 0, 12, 0, true},
        {"both apart", -12, 0, 12, 0, true},
        {"the first within 45 degrees of the line", 10, -6, 0, 0, true},
        {"the first beyond 45 degrees of the line", 6, -10, 0, 0, false},
        {"the first across the line", 0, 12, 0, 0, false},
        {"both the same way along the line", 12, 0, 12, 0, false},
        {"both the same way across the line", 0, 12, 0, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Seen> seen;
        StepTwo({true, 100, 100}, {true, 200, 100});
        for (int i = 0; i < 4; ++i) {
            for (Seen& s : TwoFingerOnly(StepTwo({true, 100 + c.dx1, 100 + c.dy1}, {true, 200 + c.dx2, 100 + c.dy2}))) {
                seen.push_back(std::move(s));
            }
        }
        EXPECT_EQ(Types(seen), c.pinches ? std::vector<int32_t>{kGesturePinchStart} : std::vector<int32_t>{});
        StepTwo({false, 0, 0}, {false, 0, 0});
        Idle();
    }
}

// Two fingers 400 pixels apart turning about their midpoint by `degrees` each step, from a level line; the line's angle
// is measured from the downward y axis. 50 steps a second: the rotate time of 0.16 s is 8 steps, so a sample lies on
// its far end.
class GestureRotation : public Gestures {
protected:
    GestureRotation() { m_step = 20000; }
    std::vector<Seen> Turn(double degrees, bool down = true) {
        const double angle = (90 + degrees) * std::numbers::pi / 180;
        const auto dx = static_cast<int32_t>(std::lround(200 * std::sin(angle)));
        const auto dy = static_cast<int32_t>(std::lround(200 * std::cos(angle)));
        return TwoFingerOnly(StepTwo({down, 500 - dx, 500 - dy}, {down, 500 + dx, 500 + dy}));
    }
    static double Value(const Seen& seen, const char* key) { return std::stod(seen.values.at(key)); }
};

TEST_F(GestureRotation, TwoPointsTurningAboutTheirMidpointRotate) {
    double turned = 0;
    std::vector<Seen> start;
    for (int i = 0; i < 20 && start.empty(); ++i) {
        start = Turn(turned);
        turned += 2;
    }
    ASSERT_EQ(Types(start), std::vector<int32_t>{kGestureRotateStart}) << "2 degrees a step turns 16 in 0.16 s";
    EXPECT_EQ(start[0].values.at("absoluteangle"), "0");
    EXPECT_EQ(start[0].values.at("rawpivotX"), "500");
    EXPECT_EQ(start[0].values.at("rawpivotY"), "500");

    const std::vector<Seen> first = Turn(turned);
    ASSERT_EQ(Types(first), std::vector<int32_t>{kGestureRotating});
    EXPECT_NEAR(Value(first[0], "relativeangle"), 2, 0.3);
    EXPECT_NEAR(Value(first[0], "absoluteangle"), 2, 0.3);
    const std::vector<Seen> second = Turn(turned + 2);
    ASSERT_EQ(Types(second), std::vector<int32_t>{kGestureRotating});
    EXPECT_NEAR(Value(second[0], "relativeangle"), 2, 0.3);
    EXPECT_NEAR(Value(second[0], "absoluteangle"), 4, 0.3);
    EXPECT_TRUE(Turn(turned + 2).empty()) << "no turn, no event";

    const std::vector<Seen> end = Turn(turned + 2, false);
    ASSERT_EQ(Types(end), std::vector<int32_t>{kGestureRotateEnd});
    EXPECT_NEAR(Value(end[0], "absoluteangle"), 4, 0.3);
    EXPECT_TRUE(TwoFingerOnly(Idle()).empty());
}

// Two fingers turning 180 degrees a second start a rotation whatever the step times: at 60 steps a second no sample
// lies on the far end of the rotate time, nor with steps of 16.0 to 17.4 ms.
TEST_F(GestureRotation, ARotationStartsAtRealStepTimes) {
    const struct {
        const char* name;
        std::vector<int64_t> steps;  // repeated in turn
    } cases[] = {
        {"60 steps a second", {16667}},
        {"jittered steps", {16000, 17400, 16300, 17100, 16700, 16000, 17300, 16500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t starts = 0;
        double degrees = 0;
        for (size_t i = 0; degrees < 270; ++i) {  // 1.5 s
            m_step = c.steps[i % c.steps.size()];
            for (const Seen& s : Turn(degrees)) starts += s.type == kGestureRotateStart ? 1 : 0;
            degrees += 180.0 * static_cast<double>(m_step) / 1000000;
        }
        EXPECT_EQ(starts, 1);
        Turn(degrees, false);
        Idle();
    }
}

TEST_F(GestureRotation, ATurnBelowTheRotateAngleOverTheRotateTimeStartsNothing) {
    // Half a degree a step: 4 degrees over the rotate time, below its 5.
    std::vector<int32_t> types;
    for (int i = 0; i < 30; ++i) {
        for (const Seen& s : Turn(0.5 * i)) types.push_back(s.type);
    }
    EXPECT_TRUE(types.empty()) << types.size();
}

}  // namespace gestures_test
