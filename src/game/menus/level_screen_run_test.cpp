// The level-selection screen in the game run headless: one page of 50 tiles, ten to a row, numbered from 1 with
// 0-based ids; the levels the animal has reached, the first and the current one open (the current one highlighted),
// every other locked; each tile tinted with its level's theme colour while there is one; debug mode opens every
// level by filling the animal's list; Escape and the confirm input leave without picking. Then, from a
// configuration file written and read back by the game, a click on an open tile selects its level; the frame shown
// before holds the tile grid on the page colour.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/shell/config_file.h"
#include "game/shell/level_access.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "world/run_state.h"

namespace level_screen_run_test {

using kzl::Value;

constexpr int kTiles = 50;
constexpr int kReachedFrame = 0, kCurrentFrame = 1, kLockedFrame = 2;
constexpr double kDefaultTint = 0xFFFFFF;

class LevelScreenRun : public game_testing::MenuScriptRunTest {
protected:
    void SetUp() override {
        MenuScriptRunTest::SetUp();
        BecomePlayer("Ann");
    }
    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }
    Value AnimalScores() const {
        return kzl::Element(Global(var::CfgAccScr), Value_GetInt32(Global(var::CfgDoruzuIndex).Raw()));
    }
    // The animal's list holds a score for each of the first n levels.
    void SetReachedLevels(int n) {
        CInstance* self = Controller();
        kzl::Scope s(self, self, "test");
        const Value scores = AnimalScores();
        fn::ds_list_clear(s, scores);
        for (int i = 0; i < n; ++i) fn::ds_list_add(s, scores, 10 * (i + 1));
    }
};

TEST_F(LevelScreenRun, ReachedFirstAndCurrentLevelsAreOpenAndEveryOtherLocked) {
    const Value gameTints = Global(var::LevelThemeColorArr);
    Value shortTints;
    kzl::SetElement(shortTints, 0, 0x112233);
    kzl::SetElement(shortTints, 1, 0x445566);
    const struct {
        int reached;
        int current;
        bool debug;
        int openBelow;  // levels below it open, and the first and the current
        Value tints;
    } cases[] = {
        {7, 3, false, 7, gameTints},
        {0, 5, false, 0, shortTints},
        {2, 2, true, kTiles, gameTints},
    };
    for (const auto& c : cases) {
        SetReachedLevels(c.reached);
        SetGlobal(var::CfgLevel, c.current);
        SetGlobal(var::Debug, c.debug ? 1 : 0);
        SetGlobal(var::LevelThemeColorArr, c.tints);
        Enter(rooms::RoomLevels);
        SetGlobal(var::Debug, 0);
        const std::vector<CInstance*> pages = game_testing::InstancesOf(objects::obj_lightui_panel);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<CInstance*> containers = game_testing::InstancesOf(objects::obj_lightui_panel_container);
        ASSERT_EQ(containers.size(), 1u);
        EXPECT_EQ(Number(containers[0], var::_show_nav), 0);
        const std::vector<CInstance*> tiles = game_testing::InstancesOf(objects::obj_lightui_level_button);
        ASSERT_EQ(tiles.size(), static_cast<size_t>(kTiles));
        CInstance* self = Controller();
        kzl::Scope s(self, self, "test");
        const int tintCount = Value_GetInt32(fn::array_length_1d(s, c.tints).Raw());
        for (int level = 0; level < kTiles; ++level) {
            CInstance* tile = tiles[static_cast<size_t>(level)];
            const bool open = level < c.openBelow || level == 0 || level == c.current;
            const int frame = !open ? kLockedFrame : level == c.current ? kCurrentFrame : kReachedFrame;
            EXPECT_EQ(Number(tile, var::_x), 10 + 90 * (level % 10)) << "level " << level;
            EXPECT_EQ(Number(tile, var::_y), 8 + 88 * (level / 10)) << "level " << level;
            EXPECT_EQ(Number(tile, var::_index), frame) << "reached " << c.reached << " level " << level;
            EXPECT_EQ(Number(tile, var::_active), open ? 1 : 0) << "reached " << c.reached << " level " << level;
            EXPECT_EQ(Of(tile, var::_t), Value(level + 1)) << "level " << level;
            EXPECT_EQ(Of(tile, var::_id), Value(level)) << "level " << level;
            EXPECT_EQ(Number(tile, var::_cb), scripts::RoomLevelButtonCallback) << "level " << level;
            const Value tint = level < tintCount ? kzl::Element(c.tints, level) : Value(kDefaultTint);
            EXPECT_EQ(Of(tile, var::_blend), tint) << "level " << level;
        }
        if (c.debug) {
            // Every level the animal had not reached got a score of 0; the last of them is its last level.
            EXPECT_EQ(fn::ds_list_size(s, AnimalScores()).Real(), kTiles);
            EXPECT_EQ(Call(kzl_Script_MainGetGameLevelAccess, 1).Real(), 20);
            for (int level = c.reached; level < kTiles; ++level)
                EXPECT_EQ(Call(kzl_Script_MainGetGameLevelAccess, level).Real(), 0) << "level " << level;
            EXPECT_EQ(kzl::Element(Global(var::CfgLastLevels), Value_GetInt32(Global(var::CfgDoruzuIndex).Raw())),
                      Value(kTiles - 1));
        }
        Enter(rooms::RoomMainMenu);
    }
}

TEST_F(LevelScreenRun, EscapeAndTheConfirmInputLeaveWithoutPicking) {
    SetReachedLevels(7);
    SetGlobal(var::CfgLevel, 3);
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE}) {
        EXPECT_EQ(LeaveWithKey(rooms::RoomLevels, key), rooms::RoomMainMenu) << key;
        EXPECT_EQ(Global(var::CfgLevel).Real(), 3) << key;
    }
}

TEST_F(LevelScreenRun, AClickOnAnOpenTileOfTheStoredPlayerSelectsItsLevel) {
    // The player "Ann" has reached the first three levels with the selected animal; the file the game writes is
    // read back over settings put back to their defaults.
    SetReachedLevels(3);
    SetGlobal(var::CfgLevel, 0);
    Call(kzl_Script_MainCfgWriteUser, "Ann");
    Call(kzl_Script_MainCfgDefaultUser);
    ASSERT_EQ(Call(kzl_Script_MainGetGameLevelAccess, 2).Real(), -1);
    Call(kzl_Script_MainCfgReadUser, Global(var::CfgUserSect), "");
    ASSERT_EQ(Global(var::CfgPlayerName), "Ann");
    ASSERT_EQ(Call(kzl_Script_MainGetGameLevelAccess, 2).Real(), 30);

    Enter(rooms::RoomMainMenu);
    Call(kzl_Script_RoomOptionsButtonCallback, "ButtonLevels");
    for (int frame = 0; frame < 5 && run::currentRoomIndex != rooms::RoomLevels; ++frame) harness->RunFrames(1);
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomLevels);
    // A widget takes its place from its parent's of the step before: the tiles are in place three steps in.
    harness->RunFrames(4);
    const std::vector<CInstance*> tiles = game_testing::InstancesOf(objects::obj_lightui_level_button);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTiles));
    const int left = static_cast<int>(Number(tiles[2], var::button_x));
    const int top = static_cast<int>(Number(tiles[2], var::button_y));

    if (GR_DeviceExists()) {
        const game_testing::SavedScreen screen = game_testing::SaveScreen(home, "levels.png");
        ASSERT_EQ(screen.width, 1024);
        const auto rgb = [&](int x, int y) {
            return (screen.Channel(x, y, 0) << 16) | (screen.Channel(x, y, 1) << 8) | screen.Channel(x, y, 2);
        };
        // Left of the first column the window's own background shows; every tile covers its place.
        const int background = rgb(static_cast<int>(Number(tiles[0], var::button_x)) - 5, top + 40);
        for (int level : {0, 2, 9, 40, 49}) {
            const int x = static_cast<int>(Number(tiles[static_cast<size_t>(level)], var::button_x));
            const int y = static_cast<int>(Number(tiles[static_cast<size_t>(level)], var::button_y));
            EXPECT_EQ(x, 36 + 30 + 10 + 90 * (level % 10)) << "level " << level;
            EXPECT_EQ(y, 40 + 50 + 8 + 88 * (level / 10)) << "level " << level;
            EXPECT_NE(rgb(x + 20, y + 20), background) << "level " << level;
        }
    }

    ClickAt(left + 48, top + 20);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_EQ(Global(var::CfgLevel).Real(), 2);
}

}  // namespace level_screen_run_test
