/*
 * Calls the display's Create, Begin Step and Destroy events by hand on one instance and reads the
 * ring, counters and average from its variables. Each step samples lastFrameRate, which Sample
 * sets just before, so a test decides the exact contents of the ring. The averages depend on the
 * number of steps since Create, so the sample counts in the tests cannot be changed freely.
 */
#include "game/shell/frame_rate_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/debug_overlay.h"
#include "shell/builtins_registration.h"

namespace frame_rate_display_test {

using kzl::Value;

class FrameRateDisplay : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        fps = world.Create(world.AddObject());
        // The step event returns at once while this is off, so the tests need it on by default.
        Global(var::DebugFPS) = 1;
        lastFrameRate = 50;
    }
    void TearDown() override {
        // This variable lives outside the fixture, so its value would otherwise carry over into
        // later tests.
        lastFrameRate = 0;
        GameCodeTest::TearDown();
    }

    // Makes the object at the room speed.
    void Create(double roomSpeed) {
        kzl::Scope s(fps, fps, "test");
        s.SetVar(builtin_var::room_speed, roomSpeed);
        kzl_Object_ObjFps_Create_0(fps, fps);
    }
    // Samples each rate once, in order.
    void Sample(const std::vector<float>& rates) {
        for (float rate : rates) {
            lastFrameRate = rate;
            kzl_Object_ObjFps_Step_1(fps, fps);
        }
    }
    void Sample(int steps, float rate) { Sample(std::vector<float>(static_cast<size_t>(steps), rate)); }
    double Get(var::Slot slot) { return Value(kzl::Slot(fps, slot)).Real(); }
    std::vector<double> Ring() { return game_testing::Numbers(kzl::Slot(fps, var::_FpsArr)); }

    InstanceWorld world{var::kSlotCount};
    CInstance* fps = nullptr;
};

TEST_F(FrameRateDisplay, TheRingHoldsOneSecondAtTheRoomSpeedWithinFiveToAHundredSamples) {
    const struct {
        double roomSpeed;
        size_t samples;
    } cases[] = {{3, 5}, {5, 5}, {50, 50}, {100, 100}, {240, 100}};
    // Every pass runs Create on the same instance, so it also shows that a new ring replaces the
    // longer or shorter one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roomSpeed);
        Create(c.roomSpeed);
        EXPECT_EQ(Ring(), std::vector<double>(c.samples, 0));
        // The index starts one past the end; the first step then wraps it to 0.
        EXPECT_EQ(Get(var::_FpsIx), static_cast<double>(c.samples));
    }
    EXPECT_EQ(Get(var::_FpsHeartbeat), 0);
    EXPECT_EQ(Get(var::_FpsAverage), 0);
    EXPECT_EQ(Get(var::_FpsColorFast), 65280);
    EXPECT_EQ(Get(var::_FpsColorSlow), 255);
    EXPECT_EQ(Get(var::_FpsColorHeavy), 65535);
    EXPECT_EQ(Get(var::_FpsX), 512);
    EXPECT_EQ(Get(var::_FpsY), 2);
}

TEST_F(FrameRateDisplay, TheFirstAverageComesOneSampleShortOfAFullRing) {
    Create(50);
    Sample(48, 50);
    EXPECT_EQ(Get(var::_FpsAverage), 0);
    // The 49th step has 49 mod 50 = 49, which triggers the average: 49 × 50 / 50 = 49.
    Sample(1, 50);  // 49 samples of 50 and the start value 0
    EXPECT_EQ(Get(var::_FpsAverage), 49);
    // This reaches step 98, one short of the next refresh, so the old average must still stand.
    Sample(49, 50);
    EXPECT_EQ(Get(var::_FpsAverage), 49);
    Sample(1, 50);
    EXPECT_EQ(Get(var::_FpsAverage), 50);
    EXPECT_EQ(Get(var::_FpsHeartbeat), 99);
    // The ring's length stays as made when the room speed changes.
    kzl::Scope s(fps, fps, "test");
    s.SetVar(builtin_var::room_speed, 30);
    Sample(50, 50);
    EXPECT_EQ(Ring().size(), 50u);
}

TEST_F(FrameRateDisplay, TheAverageIsTheRoundedMeanOfTheRing) {
    const struct {
        int slow;
        double average;
    } cases[] = {{1, 50}, {2, 49}};  // 49.5 rounds to the even 50; 49 stays
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slow);
        Create(50);
        // Step 99 has just refreshed the average, so the next 50 samples fill the whole ring and
        // end on the refresh at step 149. One slow sample gives (49 × 50 + 25) / 50 = 49.5, two
        // give 2450 / 50 = 49.
        Sample(99, 50);
        Sample(c.slow, 25);
        Sample(50 - c.slow, 50);
        EXPECT_EQ(Get(var::_FpsAverage), c.average);
    }
}

TEST_F(FrameRateDisplay, WithTheSwitchOffNothingChangesAndTheRingGoesOnWhereItStopped) {
    Create(5);
    Sample({10, 20, 30});
    Global(var::DebugFPS) = 0;
    Sample(7, 99);
    // The seven samples of 99 left no trace, and index and step count stand still too, so sampling
    // resumes at index 3.
    EXPECT_EQ(Ring(), (std::vector<double>{10, 20, 30, 0, 0}));
    EXPECT_EQ(Get(var::_FpsHeartbeat), 3);
    EXPECT_EQ(Get(var::_FpsIx), 2);
    EXPECT_EQ(Get(var::_FpsAverage), 0);
    Global(var::DebugFPS) = 1;
    Sample({40, 50});
    EXPECT_EQ(Ring(), (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(Get(var::_FpsAverage), 20);  // refreshed at the fourth sample, over 10, 20, 30, 40 and 0
    Sample({60});
    // The index goes from 4 back to 0, so 60 replaces the oldest sample, 10.
    EXPECT_EQ(Ring(), (std::vector<double>{60, 20, 30, 40, 50}));
}

TEST_F(FrameRateDisplay, DestroyReleasesTheRing) {
    Create(50);
    kzl_Object_ObjFps_Destroy_0(fps, fps);
    // The variable holds the plain number 0 again in place of the array.
    EXPECT_EQ(Get(var::_FpsArr), 0);
}

}  // namespace frame_rate_display_test
