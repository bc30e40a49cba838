/*
 * Runs the two background scripts on a layer fixture and reads their effects back in three ways:
 * the parallax array, the older interface's property getter and a recording of the layer builtins
 * called. Add fills in the arguments that a test does not vary, so each case states only slot,
 * position, parallax and foreground. The cases cover the clamped slot with its stored factor, the
 * order of the property writes, and what a reset changes and leaves alone.
 */
#include "game/levels/level_backgrounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/legacy/compatibility_backgrounds.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/layer_game_code_fixture.h"

namespace level_backgrounds_test {

using game_testing::Numbers;
using kzl::Value;

constexpr double kNoImage = 99;  // no sprite of the test

// Every parallax factor at 1, as each room start leaves them.
class LevelBackgrounds : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        // One entry for each slot, so a slot that a test did not write still reads 1.
        Global(var::LevelParallaxArr) = game_testing::Array(std::vector<double>(8, 1));
    }
    // A visible slot behind the board at (x, y), tiled across, still, unblended.
    void Add(double slot, double x, double y, double parallax, double foreground = 0) {
        // The arguments after y are htiled 1, vtiled 0, both speeds 0 and visible 1; 16777215 is
        // 0xFFFFFF, the white blend that leaves colours unchanged.
        Run(kzl_Script_AddLevelBackground, slot, kNoImage, x, y, 1, 0, 0, 0, 1, 16777215, foreground, parallax);
    }
    double Property(double code, double slot) { return Run(kzl_Script___background_get, code, slot).Real(); }
    std::vector<double> Parallax() { return Numbers(Global(var::LevelParallaxArr)); }
};

// A parallax of -0.25 loses its sign and, lying between 0 and 1, becomes 1 - 0.25 = 0.75, while 0,
// 1 and 2.5 lie outside that open range and are stored as they are. Slot 9 lands in 7 and slot -1
// in 0.
TEST_F(LevelBackgrounds, TheSlotIsClampedAndTheParallaxArgumentStoredAsItsFactor) {
    const struct {
        double slot, parallax;
        int written;
        double stored;
    } cases[] = {
        {3, 0.01, 3, 0.99}, {3, -0.25, 3, 0.75}, {3, 0.25, 3, 0.75}, {3, 1, 3, 1}, {3, 2.5, 3, 2.5},
        {3, -2.5, 3, 2.5},  {3, 0, 3, 0},         {9, 0.5, 7, 0.5},  {-1, 0.1, 0, 0.9},
    };
    for (const auto& c : cases) {
        // Refilled for each case, so that exactly one entry can differ from 1 and a write to a
        // wrong slot shows.
        Global(var::LevelParallaxArr) = game_testing::Array(std::vector<double>(8, 1));
        Add(c.slot, 40, 12, c.parallax);
        std::vector<double> expected(8, 1);
        expected[c.written] = c.stored;
        const std::vector<double> got = Parallax();
        ASSERT_EQ(got.size(), 8u);
        // Compared with a tolerance because 1 - p is computed in binary floating point.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << c.slot << " / " << c.parallax << " @" << i;
        EXPECT_EQ(Property(3, c.written), 40) << c.slot;
        EXPECT_EQ(Property(4, c.written), 12) << c.slot;
        EXPECT_EQ(Property(0, c.written), 1) << c.slot;
    }
}

// The foreground flag goes last: turning the slot into a foreground rebuilds its layer from the settings already
// written, so everything written before survives it; the image, even one that is no image, is written first.
TEST_F(LevelBackgrounds, TheTenPropertiesAreWrittenInOrderEvenForAnImageThatIsNone) {
    // Done before the recorder exists, so the calls that make the background are not among those
    // recorded.
    Property(0, 2);  // the slot's default background, made on first use
    {
        game_testing::BuiltinRecorder recorder(
            {}, {"layer_background_change", "layer_x", "layer_y", "layer_background_htiled", "layer_background_vtiled",
                 "layer_hspeed", "layer_vspeed", "layer_set_visible", "layer_background_blend"});
        Run(kzl_Script_AddLevelBackground, 2, kNoImage, 30, 64, 1, 1, 2, 3, 1, 255, 1, 0.5);
        std::vector<std::string> names;
        // Keeps the text before the opening parenthesis, so the order is compared without the
        // arguments.
        for (const std::string& call : recorder.Calls()) names.push_back(call.substr(0, call.find('(')));
        const std::vector<std::string> firstWrites = {
            "layer_background_change", "layer_x",           "layer_y",
            "layer_background_htiled", "layer_background_vtiled", "layer_hspeed",
            "layer_vspeed",            "layer_set_visible", "layer_background_blend"};
        // The nine names must be there before the range below is cut from the list. Later calls
        // are left unchecked, since the foreground rebuild may call the same builtins again.
        ASSERT_GE(names.size(), firstWrites.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + firstWrites.size()), firstWrites);
    }
    const struct {
        double code, value;
    } kept[] = {{0, 1}, {1, 1}, {2, kNoImage}, {3, 30}, {4, 64}, {7, 1}, {8, 1}, {11, 2}, {12, 3}, {13, 255}};
    for (const auto& k : kept) EXPECT_EQ(Property(k.code, 2), k.value) << "property " << k.code;
}

TEST_F(LevelBackgrounds, ResetHidesEverySlotAndPutsItBehindTheBoard) {
    // Odd slots start in the foreground and even ones behind, so the reset meets both states.
    for (int slot = 0; slot < 8; ++slot) Add(slot, slot * 10, 0, 0.5, slot % 2);
    Run(kzl_Script_ResetBackgrounds);
    for (int slot = 0; slot < 8; ++slot) {
        const std::vector<double> found = Numbers(Run(kzl_Script___background_get_element, slot));
        ASSERT_EQ(found.size(), 3u) << slot;
        EXPECT_EQ(Builtin("layer_background_get_visible", {found[0]}).Real(), 0) << slot;
        EXPECT_EQ(found[2], 0) << slot;  // behind the board
        // The reset writes only the visible and foreground properties, so x stays, as does the
        // parallax factor checked below.
        EXPECT_EQ(Property(3, slot), slot * 10) << slot;
    }
    EXPECT_EQ(Parallax(), std::vector<double>(8, 0.5));
}

}  // namespace level_backgrounds_test
