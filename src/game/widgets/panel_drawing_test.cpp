#include "game/widgets/panel_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_builtin_variables.h"
#include "game/widgets/testing/frame_sprites.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace panel_drawing_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr int kFrame = sprites::spr_266_window_container_frame;  // 128 x 128
constexpr int kBar = sprites::spr_267_window_caption_bar;        // 256 x 40

// A 1024 x 600 room; the draw colour and alpha are put back as they were.
class PanelDrawing : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        world.Room().width = 1024;
        world.Room().height = 600;
        drawState.emplace();
    }
    void TearDown() override {
        drawState.reset();
        GameCodeTest::TearDown();
    }

    // The calls of a panel of the frame sprite with corner 60 at (100, 50), w x 200.
    std::vector<std::string> Panel(double w, double frame = 0) {
        BuiltinRecorder recorder({"draw_sprite_part", "draw_set_colour", "draw_rectangle"});
        EXPECT_EQ(Run(kzl_Script_lightui_draw_window_panel, kFrame, frame, 60, 100, 50, w, 200).Real(), 0);
        return recorder.Take();
    }

    game_testing::RoomBuiltinVariables roomVariables;
    InstanceWorld world{var::kSlotCount};
    widgets_testing::FrameSprites frameSprites;
    std::optional<widgets_testing::KeptDrawState> drawState;
};

// Corners from the sprite's corners, white strips between them, black over the room outside, then the shadow band
// from the sprite's bottom 6 rows; the frame argument is not what is drawn.
TEST_F(PanelDrawing, APanelDrawsCornersStripsSurroundAndShadowBandInOrder) {
    EXPECT_EQ(Panel(300, 3), (std::vector<std::string>{
                                 "draw_sprite_part(266, 0, 0, 0, 60, 60, 100, 50)",
                                 "draw_sprite_part(266, 0, 68, 0, 60, 60, 340, 50)",
                                 "draw_sprite_part(266, 0, 0, 68, 60, 60, 100, 190)",
                                 "draw_sprite_part(266, 0, 68, 68, 60, 60, 340, 190)",
                                 "draw_set_colour(16777215)",
                                 "draw_rectangle(160, 50, 339, 59, 0)",
                                 "draw_rectangle(160, 235, 340, 244, 0)",
                                 "draw_rectangle(100, 110, 109, 190, 0)",
                                 "draw_rectangle(399, 110, 390, 190, 0)",
                                 "draw_set_colour(0)",
                                 "draw_rectangle(0, 0, 1024, 50, 0)",
                                 "draw_rectangle(0, 250, 1024, 600, 0)",
                                 "draw_rectangle(0, 0, 100, 600, 0)",
                                 "draw_rectangle(400, 0, 1024, 600, 0)",
                                 "draw_sprite_part(266, 0, 30, 122, 90, 6, 160, 244)",
                                 "draw_sprite_part(266, 0, 30, 122, 90, 6, 250, 244)",
                             }));
}

// The band between the bottom corners (w - 120 pixels) in samples of 90, the last one cut at the right corner.
TEST_F(PanelDrawing, TheShadowBandIsDrawnInSamplesOfNinetyCutAtTheCorner) {
    const struct {
        double w;
        std::vector<std::string> samples;
    } cases[] = {
        {300, {"90, 6, 160, 244", "90, 6, 250, 244"}},
        {320, {"90, 6, 160, 244", "90, 6, 250, 244", "20, 6, 340, 244"}},
        {301, {"90, 6, 160, 244", "90, 6, 250, 244", "1, 6, 340, 244"}},
        {200, {"80, 6, 160, 244"}},
        {120, {}},
        {100, {}},
    };
    const std::string sample = "draw_sprite_part(266, 0, 30, 122, ";
    for (const auto& c : cases) {
        std::vector<std::string> drawn;
        for (const std::string& call : Panel(c.w)) {
            if (call.starts_with(sample)) drawn.push_back(call.substr(sample.size(), call.size() - sample.size() - 1));
        }
        EXPECT_EQ(drawn, c.samples) << "w " << c.w;
        EXPECT_EQ(Value(Global(var::shadow_width)).Real(), c.w - 120) << "w " << c.w;
    }
}

// A band of more than a million samples would hold the frame for good: it is reported, the rest of the panel drawn.
TEST_F(PanelDrawing, APanelTooWideForItsShadowBandIsReportedWithoutTheBand) {
    size_t reported = 0;
    for (double w : {1e12, std::numeric_limits<double>::infinity()}) {
        const std::vector<std::string> calls = Panel(w);
        EXPECT_EQ(calls.size(), 14u) << w;
        EXPECT_TRUE(calls.back().starts_with("draw_rectangle(")) << w;
        EXPECT_EQ(errors.All().size(), ++reported) << w;
        EXPECT_NE(errors.Last().find("shadow samples"), std::string::npos) << errors.Last();
    }
}

TEST_F(PanelDrawing, APanelLeavesTheColourBlackAndTheAlphaAsItFoundIt) {
    core_testing::Call("draw_set_alpha", {0.5});
    core_testing::Call("draw_set_colour", {255});
    const double alpha = core_testing::Call("draw_get_alpha").v.real;
    {
        BuiltinRecorder recorder({"draw_sprite_part", "draw_rectangle"});
        Run(kzl_Script_lightui_draw_window_panel, kFrame, 0, 60, 100, 50, 300, 200);
    }
    EXPECT_EQ(core_testing::Call("draw_get_colour").v.real, 0);
    EXPECT_EQ(core_testing::Call("draw_get_alpha").v.real, alpha);
    EXPECT_NE(alpha, 1);
}

// Over the board of a level the pause and food-web buttons have veiled the view: the panel leaves what lies outside
// it as the veil made it, and only the draw colour turns black as in the screens' rooms.
TEST_F(PanelDrawing, APanelOverTheBoardLeavesTheRoomOutsideItUncovered) {
    run::currentRoomIndex = rooms::RoomGame;
    const std::vector<std::string> calls = Panel(300);
    run::currentRoomIndex = -1;
    const auto blackAt = std::find(calls.begin(), calls.end(), "draw_set_colour(0)");
    ASSERT_NE(blackAt, calls.end());
    EXPECT_TRUE(std::next(blackAt) == calls.end() || std::next(blackAt)->starts_with("draw_sprite_part"))
        << *std::next(blackAt);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.starts_with("draw_rectangle"); }),
              4);
}

// Caps from the sprite's ends, the middle one piece of the sprite cut to the bar (so a bar narrower than two caps
// passes a negative size); the frame is passed on truncated, places as 32-bit floats.
TEST_F(PanelDrawing, BarsDrawTwoCapsAndTheSpritesOwnMiddle) {
    const struct {
        const char* what;
        CompiledScript script;
        double frame, x, length, cap;
        std::vector<std::string> calls;
    } cases[] = {
        {"across",
         kzl_Script_lightui_draw_sprite_repeat_x,
         1,
         10,
         300,
         100,
         {"draw_sprite_part(267, 1, 0, 0, 100, 40, 10, 20)", "draw_sprite_part(267, 1, 156, 0, 100, 40, 210, 20)",
          "draw_sprite_part(267, 1, 100, 0, 100, 40, 110, 20)"}},
        {"across, wider than the sprite",
         kzl_Script_lightui_draw_sprite_repeat_x,
         0,
         10,
         640,
         100,
         {"draw_sprite_part(267, 0, 0, 0, 100, 40, 10, 20)", "draw_sprite_part(267, 0, 156, 0, 100, 40, 550, 20)",
          "draw_sprite_part(267, 0, 100, 0, 440, 40, 110, 20)"}},
        {"across, narrower than two caps, the image index's frame",
         kzl_Script_lightui_draw_sprite_repeat_x,
         -1,
         10,
         150,
         100,
         {"draw_sprite_part(267, -1, 0, 0, 100, 40, 10, 20)", "draw_sprite_part(267, -1, 156, 0, 100, 40, 60, 20)",
          "draw_sprite_part(267, -1, 100, 0, -50, 40, 110, 20)"}},
        {"across, a fractional frame and place",
         kzl_Script_lightui_draw_sprite_repeat_x,
         1.7,
         0.1,
         300,
         100,
         {"draw_sprite_part(267, 1, 0, 0, 100, 40, 0.1000000015, 20)",
          "draw_sprite_part(267, 1, 156, 0, 100, 40, 200.1000061, 20)",
          "draw_sprite_part(267, 1, 100, 0, 100, 40, 100.0999985, 20)"}},
        {"down",
         kzl_Script_lightui_draw_sprite_repeat_y,
         1,
         10,
         100,
         15,
         {"draw_sprite_part(267, 1, 0, 0, 256, 15, 10, 20)", "draw_sprite_part(267, 1, 0, 25, 256, 15, 10, 105)",
          "draw_sprite_part(267, 1, 0, 15, 256, 70, 10, 35)"}},
        {"down, shorter than two caps",
         kzl_Script_lightui_draw_sprite_repeat_y,
         0,
         10,
         20,
         15,
         {"draw_sprite_part(267, 0, 0, 0, 256, 15, 10, 20)", "draw_sprite_part(267, 0, 0, 25, 256, 15, 10, 25)",
          "draw_sprite_part(267, 0, 0, 15, 256, -10, 10, 35)"}},
    };
    for (const auto& c : cases) {
        BuiltinRecorder recorder({}, {"draw_sprite_part"});
        EXPECT_EQ(Run(c.script, kBar, c.frame, c.x, 20, c.length, c.cap).Real(), 0) << c.what;
        EXPECT_EQ(recorder.Take(), c.calls) << c.what;
        EXPECT_EQ(Value(Global(var::width)).Real(), 256) << c.what;
        EXPECT_EQ(Value(Global(var::height)).Real(), 40) << c.what;
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace panel_drawing_test
