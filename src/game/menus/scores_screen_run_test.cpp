// The high-score screen in the game run headless, over configuration files whose score lists the game's own list
// writer made: rows best first at 8 + 60 n, a medal and a medal colour only for the first three that scored, scores
// padded to line up, ranks below 10 with a leading space, long names cut; equal scores in the queue's order; the
// guest, nameless sections and sections from 99 on never listed; a section without a score list for the animal
// listed with 0; the current player's total points only for a named player; the frame shows the rows and a medal.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/shell/player_names.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game/utility/text_helpers.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "world/run_state.h"

namespace scores_screen_run_test {

using kzl::Value;

constexpr int kAnimal = 1;
constexpr double kYellow = 0x00FFFF;

struct StoredPlayer {
    int section;
    std::string name;
    double score;  // with the selected animal
};

class ScoresScreenRun : public game_testing::MenuScriptRunTest {
protected:
    void SetUp() override {
        MenuScriptRunTest::SetUp();
        SetGlobal(var::CfgDoruzuIndex, kAnimal);
    }

    // A player section as the configuration writer lays it out, its score list made by the game's list writer.
    std::string Section(const StoredPlayer& player) {
        Value scores;
        kzl::SetElement(scores, 0, 1);
        kzl::SetElement(scores, kAnimal, player.score);
        const std::string list = Call(kzl_Script_ArrayToStr, scores).Text();
        return "[Player" + std::to_string(player.section) + "]\r\nCfgPlayerName=\"" + player.name +
               "\"\r\nCfgHighScr=\"" + list + "\"\r\n";
    }
    // The first player the text stores becomes the current one.
    void EnterWith(const std::string& config) {
        WriteConfig(config);
        const size_t name = config.find("CfgPlayerName=\"");
        if (name != std::string::npos) {
            const size_t start = name + std::string("CfgPlayerName=\"").size();
            BecomePlayer(config.substr(start, config.find('"', start) - start));
        }
        Enter(rooms::RoomMainMenu);
        Enter(rooms::RoomScores);
    }
    std::string SectionsOf(std::initializer_list<StoredPlayer> players) {
        std::string text;
        for (const StoredPlayer& p : players) text += Section(p);
        return text;
    }

    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }
    static std::string Text(CInstance* instance) { return Of(instance, var::_t).Text(); }
    // The labels inside the scroll box (their parents are the box's wrappers), in order of creation.
    static std::vector<CInstance*> RowLabels() {
        std::vector<CInstance*> labels;
        for (CInstance* label : game_testing::InstancesOf(objects::obj_lightui_label)) {
            CInstance* parent = Instance_FindById(Value_GetInt32(Of(label, var::_parent).Raw()));
            if (parent != nullptr && parent->objectIndex == objects::obj_lightui_scroll_box_dummy)
                labels.push_back(label);
        }
        return labels;
    }
    // The medals: the icon buttons with the empty id.
    static std::vector<CInstance*> Medals() {
        std::vector<CInstance*> medals;
        for (CInstance* icon : game_testing::InstancesOf(objects::obj_lightui_icon_button)) {
            if (Of(icon, var::_id) == "") medals.push_back(icon);
        }
        return medals;
    }
    // The names of the rows, top first, with their rank prefix taken off.
    static std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        const std::vector<CInstance*> labels = RowLabels();
        for (size_t i = 0; i < labels.size(); i += 2) names.push_back(Text(labels[i]).substr(4));
        return names;
    }
};

TEST_F(ScoresScreenRun, RowsAreRankedPaddedAndTheFirstThreeMedalled) {
    const std::string longName = "Maximilian Alexander Wolfgang";
    const std::string config =
        SectionsOf({{0, "Ann", 99},     {1, "Bob", 1000}, {2, "Cy", 100},  {3, "Dee", 999},   {4, "Gus", 7},
                    {5, "Hal", 8},      {6, "Ida", 9},    {7, "Jo", 10},   {8, "Kim", 11},    {9, longName, 12},
                    {10, "Eve", 0},     {11, "Enter Your Name", 5000},     {12, "", 4000},    {99, "Zed", 9999}});
    EnterWith(config);
    const std::string cut = Call(kzl_Script_GetFormatUserName, longName.c_str()).Text();
    ASSERT_EQ(cut.size(), 18u);
    ASSERT_EQ(cut.substr(15), "...");
    const struct {
        const char* rank;
        std::string name;
        const char* score;
    } rows[] = {
        {" 1. ", "Bob", "  1000"}, {" 2. ", "Dee", "   999"}, {" 3. ", "Cy", "   100"}, {" 4. ", "Ann", "     99"},
        {" 5. ", cut, "     12"},  {" 6. ", "Kim", "     11"}, {" 7. ", "Jo", "     10"}, {" 8. ", "Ida", "     9"},
        {" 9. ", "Hal", "     8"}, {"10. ", "Gus", "     7"}, {"11. ", "Eve", "     0"},
    };
    const std::vector<CInstance*> labels = RowLabels();
    ASSERT_EQ(labels.size(), 2 * std::size(rows));
    const double medalColours[] = {100 + 95 * 256 + 8 * 65536, 64 + 64 * 256 + 64 * 65536, 160 + 60 * 256};
    for (size_t n = 0; n < std::size(rows); ++n) {
        CInstance* name = labels[2 * n];
        CInstance* score = labels[2 * n + 1];
        EXPECT_EQ(Text(name), rows[n].rank + rows[n].name) << n;
        EXPECT_EQ(Number(name, var::_x), 61) << n;
        EXPECT_EQ(Number(name, var::_y), 8 + 60.0 * n) << n;
        EXPECT_EQ(Number(name, var::_color), n < 3 ? medalColours[n] : 0) << n;
        EXPECT_EQ(Text(score), rows[n].score) << n;
        EXPECT_EQ(Number(score, var::_x), 392) << n;
        EXPECT_EQ(Number(score, var::_y), 8 + 60.0 * n) << n;
        EXPECT_EQ(Number(score, var::_color), kYellow) << n;
    }
    const std::vector<CInstance*> medals = Medals();
    ASSERT_EQ(medals.size(), 3u);
    for (size_t n = 0; n < medals.size(); ++n) {
        EXPECT_EQ(Number(medals[n], var::_x), 0) << n;
        EXPECT_EQ(Number(medals[n], var::_y), 8 + 60.0 * n - 20) << n;
        EXPECT_EQ(Number(medals[n], var::_sprite), sprites::spr_255_icon_button_sheet) << n;
        EXPECT_EQ(Number(medals[n], var::_index), 10.0 + n) << n;
        EXPECT_EQ(Number(medals[n], var::_cb), -4) << n;
    }
}

TEST_F(ScoresScreenRun, EqualScoresFollowTheQueueAndAZeroScoreHasNoMedal) {
    const struct {
        std::string config;
        std::vector<std::string> names;
        size_t medals;
    } cases[] = {
        {SectionsOf({{0, "A", 50}, {1, "B", 50}, {2, "C", 50}}), {"A", "C", "B"}, 3},
        {SectionsOf({{0, "X", 20}, {3, "Y", 20}}), {"X", "Y"}, 2},
        {SectionsOf({{0, "Z", 0}, {1, "W", 5}}), {"W", "Z"}, 1},
    };
    for (const auto& c : cases) {
        EnterWith(c.config);
        EXPECT_EQ(ListedNames(), c.names);
        EXPECT_EQ(Medals().size(), c.medals);
    }
    // The zero score's name is black.
    EXPECT_EQ(Number(RowLabels()[2], var::_color), 0);
}

TEST_F(ScoresScreenRun, ASectionWithoutAScoreForTheAnimalIsListedWithZero) {
    Value shortScores;
    kzl::SetElement(shortScores, 0, 70);
    const std::string shortList = Call(kzl_Script_ArrayToStr, shortScores).Text();
    EnterWith(Section({0, "Ann", 30}) + "[Player1]\r\nCfgPlayerName=\"Mend\"\r\n" +
              "[Player2]\r\nCfgPlayerName=\"Bad\"\r\nCfgHighScr=\"not a list\"\r\n" +
              "[Player3]\r\nCfgPlayerName=\"Short\"\r\nCfgHighScr=\"" + shortList + "\"\r\n");
    ASSERT_TRUE(run::gameRunning);
    std::vector<std::string> names = ListedNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "Ann");
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bad", "Mend", "Short"}));
    const std::vector<CInstance*> labels = RowLabels();
    for (size_t n = 1; n < 4; ++n) EXPECT_EQ(Text(labels[2 * n + 1]), "     0") << n;
}

TEST_F(ScoresScreenRun, OnlyANamedPlayerSeesTheirTotalPoints) {
    for (const bool guest : {false, true}) {
        WriteConfig(SectionsOf({{0, "Ann", 30}}));
        BecomePlayer("Ann");
        Enter(rooms::RoomMainMenu);
        SetGlobal(var::CfgTotPoints, 4321);
        SetGlobal(var::CfgPlayerName, guest ? Global(var::CfgGuestName) : Value("Ann"));
        Enter(rooms::RoomScores);
        std::vector<CInstance*> totals;
        for (CInstance* label : game_testing::InstancesOf(objects::obj_lightui_label)) {
            if (Number(label, var::_x) == 600) totals.push_back(label);
        }
        std::vector<CInstance*> pictures;
        for (CInstance* icon : game_testing::InstancesOf(objects::obj_lightui_icon_button)) {
            if (Number(icon, var::_sprite) == sprites::spr_246_hud_nest_icon_total_points_p) pictures.push_back(icon);
        }
        if (guest) {
            EXPECT_TRUE(totals.empty());
            EXPECT_TRUE(pictures.empty());
            continue;
        }
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(Text(totals[0]), "Ann#Total Points#      4321");
        EXPECT_EQ(Number(totals[0], var::_y), 134);
        EXPECT_EQ(Number(totals[0], var::_color), 0xFFFFFF);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(Number(pictures[0], var::_x), 600);
        EXPECT_EQ(Number(pictures[0], var::_y), 218);
        EXPECT_EQ(Of(pictures[0], var::_id), "Do Nothing");
    }
}

TEST_F(ScoresScreenRun, TheFrameShowsThreeRowsWithTheGoldMedalOnTheFirst) {
    EnterWith(SectionsOf({{0, "Ann", 300}, {1, "Bob", 200}, {2, "Cy", 100}}));
    harness->RunFrames(4);
    ASSERT_EQ(RowLabels().size(), 6u);
    const std::vector<CInstance*> medals = Medals();
    ASSERT_EQ(medals.size(), 3u);
    EXPECT_EQ(Number(medals[0], var::_index), 10);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    const game_testing::SavedScreen screen = game_testing::SaveScreen(home, "scores.png");
    ASSERT_EQ(screen.width, 1024);
    // Rows start at the box's place, (56, 120) on the screen; a row's name covers pixels of its own colour where an
    // empty fourth row shows only the box's background.
    const auto lit = [&](int top) {
        int differing = 0;
        const int bx = 56 + 61, by = 120 + top;
        for (int y = by; y < by + 24; ++y) {
            for (int x = bx; x < bx + 120; ++x) {
                for (int c = 0; c < 3; ++c) {
                    if (screen.Channel(x, y, c) != screen.Channel(bx + 300, by + 50, c)) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        return differing;
    };
    for (int n = 0; n < 3; ++n) EXPECT_GT(lit(8 + 60 * n), 0) << n;
    EXPECT_EQ(lit(8 + 60 * 3), 0);
    // The first medal covers its place at (56, 108), where an empty row shows the background.
    const auto rgb = [&](int x, int y) {
        return (screen.Channel(x, y, 0) << 16) | (screen.Channel(x, y, 1) << 8) | screen.Channel(x, y, 2);
    };
    EXPECT_NE(rgb(56 + 40, 108 + 32), rgb(56 + 40, 108 + 32 + 180));
}

TEST_F(ScoresScreenRun, EscapeAndTheConfirmInputLeaveForTheMainMenu) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE}) {
        EXPECT_EQ(LeaveWithKey(rooms::RoomScores, key), rooms::RoomMainMenu) << key;
    }
}

}  // namespace scores_screen_run_test
