// The main menu's play button in the game run headless: a release over it, wherever the press began, plays the click
// and leads through the loading room into the game room with the difficulty unchanged; a press on it released
// elsewhere leaves the player in the main menu.
#include "game/menus/play_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/testing/main_menu_run.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace play_button_run_test {

using game_testing::InstancesOf;
using kzl::Value;

using Point = game_testing::WindowPoint;

// Where the tooltip instance was asked to show, and what.
struct ShownTooltip {
    double x = 0;
    double y = 0;
    std::string text;
};

class PlayButtonRun : public game_testing::MainMenuRunTest {
protected:
    void SetUp() override {
        MainMenuRunTest::SetUp();
        SetGlobal(var::MsgLog, 0);
        SetGlobal(var::Diagn, 0);
        SetGlobal(var::CfgLevel, 1);
        SetGlobal(var::CfgGameTrain, 0);
    }

    // The middle of the room's one play button.
    static Point ButtonMiddle() {
        const std::vector<CInstance*> buttons = InstancesOf(objects::ObjBButton);
        EXPECT_EQ(buttons.size(), 1u);
        if (buttons.size() != 1) return {0, 0};
        return MaskMiddle(buttons[0]);
    }

    // The rooms of the coming frames, up to the game room.
    std::vector<int> RoomsUntilTheGameRoom() {
        std::vector<int> rooms;
        for (int frame = 0; frame < 40 && run::currentRoomIndex != rooms::RoomGame; ++frame) {
            harness->RunFrames(1);
            rooms.push_back(run::currentRoomIndex);
        }
        return rooms;
    }

    // The tooltip instance's place and text while it is asked to show, else empty; it is then asked no more.
    static ShownTooltip TakeShownTooltip() {
        CInstance* tip = Instance_FindById(Value_GetInt32(Global(var::ToolTipInst).Raw()));
        if (tip == nullptr) {
            ADD_FAILURE() << "no tooltip instance";
            return {};
        }
        ShownTooltip shown;
        if (static_cast<bool>(Value(kzl::Slot(tip, var::_ShowTip)))) {
            shown = {Value(kzl::Slot(tip, var::_XLoc)).Real(), Value(kzl::Slot(tip, var::_YLoc)).Real(),
                     Value(kzl::Slot(tip, var::_Text)).Text()};
        }
        kzl::Slot(tip, var::_ShowTip) = 0;
        return shown;
    }
};

// The top-left corner of the room is on no button of the main menu.
constexpr Point kElsewhere = {2, 2};

TEST_F(PlayButtonRun, AReleaseOverTheButtonPlaysTheClickAndStartsTheLevel) {
    EnterMainMenu("Tester");
    SetGlobal(var::CfgMode, 2);
    const Point middle = ButtonMiddle();
    game_testing::BuiltinRecorder sounds({}, {"audio_play_sound"});
    PressThenRelease(kElsewhere, middle);
    const std::vector<int> rooms = RoomsUntilTheGameRoom();
    ASSERT_FALSE(rooms.empty());
    EXPECT_EQ(rooms.back(), rooms::RoomGame);
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), rooms::RoomLoad), rooms.end());
    EXPECT_EQ(Global(var::CfgMode).Real(), 2);
    const std::vector<std::string>& calls = sounds.Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("audio_play_sound(16,", 0) == 0; }));
}

TEST_F(PlayButtonRun, APressOnTheButtonReleasedElsewhereLeavesThePlayerInTheMenu) {
    EnterMainMenu("Tester");
    game_testing::BuiltinRecorder sounds({}, {"audio_play_sound"});
    PressThenRelease(ButtonMiddle(), kElsewhere);
    harness->RunFrames(5);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    for (const std::string& call : sounds.Calls()) EXPECT_NE(call.rfind("audio_play_sound(16,", 0), 0u) << call;
}

size_t CallsStartingWith(const std::vector<std::string>& calls, const std::string& start) {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind(start, 0) == 0;
    }));
}

bool AnyCallHolds(const std::vector<std::string>& calls, const std::string& start, const std::string& part) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind(start, 0) == 0 && call.find(part) != std::string::npos;
    });
}

// The shown animal decides the lines and the badge; an animal outside the table draws nothing at all.
TEST_F(PlayButtonRun, TheDrawingFollowsTheShownAnimal) {
    EnterMainMenu("Tester");
    const std::vector<CInstance*> buttons = InstancesOf(objects::ObjBButton);
    ASSERT_EQ(buttons.size(), 1u);
    const struct {
        double hovered;
        double current;
        int mode;
        size_t texts;
        const char* name;
        const char* levelLine;
        const char* badge;
    } cases[] = {
        {999999999, 3, 0, 3, "\"Snake\"", "\"Easy Level 1\"", "draw_sprite_ext(277, 0,"},
        {999999999, 3, 1, 3, "\"Snake\"", "\"Level 1\"", "draw_sprite_ext(277, 0,"},
        {7, 3, 0, 1, "", "", "draw_sprite_ext(277, 1,"},
        {999999999, 13, 0, 0, "", "", ""},
        {-1, 3, 0, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SetGlobal(var::DoruzuHoverIndex, c.hovered);
        SetGlobal(var::CfgDoruzuIndex, c.current);
        SetGlobal(var::CfgMode, c.mode);
        SetGlobal(var::CfgLevel, 0);
        game_testing::BuiltinRecorder drawing({"draw_self", "draw_sprite_ext", "draw_text"});
        kzl_Object_ObjBButton_Draw_0(buttons[0], buttons[0]);
        const std::vector<std::string>& calls = drawing.Calls();
        SCOPED_TRACE(testing::Message() << "hovered " << c.hovered << ", current " << c.current << ", mode " << c.mode);
        EXPECT_EQ(CallsStartingWith(calls, "draw_text("), c.texts);
        if (c.texts == 0) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(CallsStartingWith(calls, "draw_self("), 1u);
        if (*c.name != '\0') {
            EXPECT_TRUE(AnyCallHolds(calls, "draw_text(", c.name));
        }
        if (*c.levelLine != '\0') {
            EXPECT_TRUE(AnyCallHolds(calls, "draw_text(", std::string(", ") + c.levelLine));
        }
        EXPECT_EQ(CallsStartingWith(calls, c.badge), 1u);
        EXPECT_EQ(CallsStartingWith(calls, "draw_sprite_ext(218, " + std::to_string(static_cast<int>(
                                                                        c.hovered == 7 ? 7 : c.current))),
                  1u);
    }
}

// Hovered, the button is drawn at 1.05: the portrait, badge and tooltip hang on its grown size and move, the name
// stays at the place the button was made at.
TEST_F(PlayButtonRun, HoveredTheButtonGrowsAndWhatHangsOnItsSizeMoves) {
    EnterMainMenu("Tester");
    const std::vector<CInstance*> buttons = InstancesOf(objects::ObjBButton);
    ASSERT_EQ(buttons.size(), 1u);
    CInstance* button = buttons[0];
    SetGlobal(var::DoruzuHoverIndex, 999999999);
    SetGlobal(var::CfgDoruzuIndex, 3);
    SetGlobal(var::CfgMode, 0);
    // The button is 96 pixels square at (600, 250).
    const struct {
        int hover;
        double scale;
        double nameY;
        double badgeX;
        double badgeY;
        double tooltipX;
    } cases[] = {
        {0, 1, 344, 632, 282, 670},
        {1, 1.05, 348.8, 634, 284, 674.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hover " << c.hover);
        kzl::Slot(button, var::_hover) = c.hover;
        kzl::Slot(button, var::_tooltipShow) = 1;
        TakeShownTooltip();
        game_testing::BuiltinRecorder drawing({"draw_self", "draw_sprite_ext", "draw_text"});
        kzl_Object_ObjBButton_Draw_0(button, button);
        kzl::Scope b(button, button, "test");
        EXPECT_NEAR(b.Var(builtin_var::image_xscale).Real(), c.scale, 1e-6);
        EXPECT_NEAR(b.Var(builtin_var::image_yscale).Real(), c.scale, 1e-6);
        EXPECT_EQ(Value(kzl::Slot(button, var::_OriginalX)).Real(), 600);
        EXPECT_EQ(Value(kzl::Slot(button, var::_OriginalY)).Real(), 250);
        const std::vector<std::string>& calls = drawing.Calls();
        const auto name = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("draw_text(", 0) == 0 && call.find("\"Snake\"") != std::string::npos;
        });
        const auto badge = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("draw_sprite_ext(277,", 0) == 0;
        });
        ASSERT_NE(name, calls.end());
        ASSERT_NE(badge, calls.end());
        EXPECT_EQ(game_testing::Arguments(*name)[0], 600);
        EXPECT_NEAR(game_testing::Arguments(*name)[1], c.nameY, 1e-4);
        EXPECT_EQ(game_testing::Arguments(*badge)[2], c.badgeX);
        EXPECT_EQ(game_testing::Arguments(*badge)[3], c.badgeY);
        const ShownTooltip tooltip = TakeShownTooltip();
        EXPECT_EQ(tooltip.text, " Click To Play ");
        EXPECT_NEAR(tooltip.x, c.tooltipX, 1e-4);
        EXPECT_EQ(tooltip.y, 242);
    }
}

// A button made with the pointer already over it keeps the tooltip its creation asked for; one whose pointer was away
// in its first step shows it only after resting on it for 3 x room_speed steps.
TEST_F(PlayButtonRun, TheTooltipShowsAtOnceOnlyForAPointerOverTheButtonInItsFirstStep) {
    EnterMainMenu("Tester");
    const Point middle = ButtonMiddle();
    CInstance* button = InstancesOf(objects::ObjBButton)[0];
    EXPECT_EQ(Value(kzl::Slot(button, var::_tooltipShow)).Real(), 0);
    game_testing::PushPointerTo(middle.x, middle.y);
    int waited = 0;
    for (int frame = 0; frame < 10 && !static_cast<bool>(Value(kzl::Slot(button, var::_hover))); ++frame) {
        harness->RunFrames(1);
    }
    ASSERT_EQ(Value(kzl::Slot(button, var::_hover)).Real(), 1);
    while (waited < 200 && !static_cast<bool>(Value(kzl::Slot(button, var::_tooltipShow)))) {
        harness->RunFrames(1);
        ++waited;
    }
    EXPECT_EQ(waited, 3 * 50);

    // Made under the pointer, a second button shows its tooltip from its first step on.
    CInstance* made = game_testing::CreateInstance(Controller(), objects::ObjBButton, 600, 250);
    ASSERT_NE(made, nullptr);
    harness->RunFrames(1);
    EXPECT_EQ(Value(kzl::Slot(made, var::_hover)).Real(), 1);
    EXPECT_EQ(Value(kzl::Slot(made, var::_tooltipShow)).Real(), 1);
}

}  // namespace play_button_run_test
