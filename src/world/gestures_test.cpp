// Gestures from the left button of device 0, stepped at 60 steps a second on a fake clock at 96 dots per inch: taps and
// their count, the double tap, drags with their start, movement and end, the flick, and no gestures for data files of
// the old format.
#include "world/gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/game_data.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "services/testing/map_texts.h"
#include "world/input_events.h"
#include "world/run_state.h"

namespace gestures_test {

using services_testing::TextMap;

constexpr int64_t kStep = 16667;

struct Seen {
    int32_t type;
    TextMap values;
};

class Gestures : public testing::Test {
protected:
    void TearDown() override {
        Gesture_Shutdown();
        io::step.buttonDown[0][0] = 0;
        io::deviceX[0] = io::deviceY[0] = 0;
    }
    // One step: the pointer's state, then the gestures at the next time.
    std::vector<Seen> StepWith(bool down, int32_t x = 50, int32_t y = 50) {
        io::step.buttonDown[0][0] = down ? 1 : 0;
        io::deviceX[0] = x;
        io::deviceY[0] = y;
        Gesture_Process(m_now);
        m_now += kStep;
        std::vector<Seen> seen;
        for (const GestureEvent& event : Gesture_LastEvents()) {
            seen.push_back({event.type, services_testing::ReadMap(event.map)});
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
            for (const GestureEvent& event : Gesture_LastEvents()) seen.push_back({event.type, -1, {}});
        }
        EXPECT_EQ(seen.size(), newFormat ? 1u : 0u) << newFormat;
    }
    gameData.header.newFormat = wasNew;
}

}  // namespace gestures_test
