// The start-up structures and music table set up by a room's controller in a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/runtime_error.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/global_structures.h"
#include "game/testing/board_object_game.h"
#include "game/testing/tapped_builtin.h"

namespace global_structures_run_test {

using kzl::Value;

// Type codes for ds_exists. A handle is just a number, and a list and a map may share the same
// one, so the kind has to be given with it.
constexpr int kListKind = 2;
constexpr int kMapKind = 1;
constexpr int kQueueKind = 4;
constexpr var::Slot kAvatarMaps[] = {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints,
                                     var::SelectBButton};

// Everything is copied out as plain numbers while the controller's Create code runs, so the checks
// after the run don't depend on the game's globals or handles still being there.
struct StartUp {
    std::vector<double> music;  // title, menu, next, loss, won, index, audio groups loaded
    std::vector<double> playlist;
    double playlistLength = 0;
    std::vector<double> mapsAtFirstDraw;  // per avatar map: 1 + its size when it exists, 0 when not
    std::vector<double> avatarRows;
    std::vector<std::pair<double, double>> spiral;
    double spiralMax = 0, spiralCore = 0;
    double blackList = 0, eventQueue = 0;
    std::vector<double> zeroes;  // the food-web arrays, the active region, the text boxes' list and start flag
    double kinds = 0;
};

TEST(GlobalStructuresRun, TheControllerSetsUpTheWholeRunsStructures) {
    // Static so that the lambdas below can use it without a capture. A static outlives one run of
    // the test, so it is emptied before each use.
    static StartUp got;
    got = StartUp{};
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        // MainCreateStructures expects the start biome to be set already; MainCreate does that in
        // the real game, so the test does it here.
        s.Global(var::LevelBiom) = 1;
        // This and the next global start at 5, so a 0 found later proves that the script wrote it.
        s.Global(var::CTB_TrainList) = 5;
        s.Global(var::ActiveRect) = 5;
        kzl::CallScript(s, kzl_Script_MainCreateSound);
        {
            // Looks into the middle of MainCreateStructures: the first call of choose records
            // whether the avatar maps exist at that moment. The block ends the tap's life right
            // after the script, so nothing else is observed.
            game_testing::TappedBuiltin tap("choose", [](CInstance* self, int, TaggedValue*) {
                // Later draws are ignored, since the maps are being filled by then and their sizes
                // would say nothing about the start.
                if (!got.mapsAtFirstDraw.empty()) return;
                kzl::Scope t(self, self, "test");
                for (var::Slot map : kAvatarMaps) {
                    const Value handle = t.Global(map);
                    const bool made = static_cast<bool>(fn::ds_exists(t, handle, kMapKind));
                    // An existing empty map gives 1 + 0 = 1 and one with 13 rows would give 14, so
                    // a map that exists but is already filled can be told from an empty one and
                    // from a missing one.
                    got.mapsAtFirstDraw.push_back(made ? 1 + fn::ds_map_size(t, handle).Real() : 0);
                }
            });
            kzl::CallScript(s, kzl_Script_MainCreateStructures);
        }
        // This order is the order of the expected list {9, 1, 2, 0, 10, 0, 0}; the two have to
        // change together.
        for (var::Slot music : {var::MusPlayTitle, var::MusPlayMenu, var::MusPlayNextLevel, var::MusPlayLoss,
                                var::MusPlayWin, var::MusIndex, var::AudioGroupsLoaded}) {
            got.music.push_back(Value(s.Global(music)).Real());
        }
        const Value playlist = s.Global(var::MusPlayArr);
        got.playlistLength = fn::array_length_1d(s, playlist).Real();
        for (int i = 0; i < got.playlistLength; ++i) got.playlist.push_back(kzl::Element(playlist, i).Real());
        for (var::Slot map : kAvatarMaps) got.avatarRows.push_back(fn::ds_map_size(s, s.Global(map)).Real());
        const Value spiral = s.Global(var::SpiralArr);
        got.spiralMax = Value(s.Global(var::SpiralMax)).Real();
        got.spiralCore = Value(s.Global(var::SpiralMaxCore)).Real();
        for (int row = 0; row < fn::array_height_2d(s, spiral).Real(); ++row) {
            // Column 0 of a row is its x and column 1 its y, the layout that MainCreateStructures
            // writes.
            got.spiral.emplace_back(kzl::Element(spiral, row * ARRAY_INDEX_STRIDE).Real(),
                                    kzl::Element(spiral, row * ARRAY_INDEX_STRIDE + 1).Real());
        }
        got.blackList = fn::ds_exists(s, s.Global(var::LevelBlackList), kListKind).Real();
        got.eventQueue = fn::ds_exists(s, s.Global(var::EventQ), kQueueKind).Real();
        // Ten globals are collected here and CBT_Init is added below, which gives the eleven
        // zeroes expected at the end.
        for (var::Slot zero : {var::FoodWebPreySprArr, var::FoodWebPreyTagArr, var::FoodWebPredSprArr,
                               var::FoodWebPredTagArr, var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr,
                               var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr, var::ActiveRect,
                               var::CTB_TrainList}) {
            got.zeroes.push_back(Value(s.Global(zero)).Real());
        }
        got.kinds = fn::array_length_1d(s, s.Global(var::ObjUnitArr)).Real();
        // Raised first, so the 0 read afterwards can only come from MainCreateEnums.
        s.Global(var::CBT_Init) = 1;
        kzl::CallScript(s, kzl_Script_MainCreateEnums);
        got.zeroes.push_back(Value(s.Global(var::CBT_Init)).Real());
    };
    static std::vector<std::string> lines;
    lines.clear();
    // Collects the console text of the whole run; the hook is removed after it, so later tests
    // don't write into this list.
    Console_SetLinkHook([](const char* text) { lines.emplace_back(text); });
    game_testing::RunBoardObjectGame(10, {{4, "ObjKindB"}, {5, "ObjKindC"}});
    Console_SetLinkHook(nullptr);

    // Checked first: an error inside the controller's code could leave the copied values
    // incomplete and make the later failures misleading.
    EXPECT_FALSE(Error_EndedByError);
    for (const std::string& line : lines) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(got.music, (std::vector<double>{9, 1, 2, 0, 10, 0, 0}));
    EXPECT_EQ(got.playlistLength, 6);
    EXPECT_EQ(got.playlist, (std::vector<double>{4, 3, 5, 6, 7, 8}));
    // Five ones: at the first draw each map existed and was still empty.
    EXPECT_EQ(got.mapsAtFirstDraw, (std::vector<double>{1, 1, 1, 1, 1}));
    EXPECT_EQ(got.avatarRows, (std::vector<double>{13, 13, 13, 13, 13}));
    EXPECT_EQ(got.spiralMax, 25);
    EXPECT_EQ(got.spiralCore, 9);
    // Stops the test when rows are missing, because the next lines read up to row 24.
    ASSERT_EQ(got.spiral.size(), 25u);
    // Rows 0, 8 and 24 are the centre, the last of the core and the last of all, so a shifted
    // table shows up here.
    EXPECT_EQ(got.spiral[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(got.spiral[8], std::make_pair(1.0, -1.0));
    EXPECT_EQ(got.spiral[24], std::make_pair(-2.0, 2.0));
    // Every cell within two of the centre once, the core's first.
    const std::set<std::pair<double, double>> cells(got.spiral.begin(), got.spiral.end());
    // A set drops duplicates. With 25 different cells and none further than two away, checked
    // below, the whole five by five square is covered.
    EXPECT_EQ(cells.size(), 25u);
    for (size_t row = 0; row < got.spiral.size(); ++row) {
        // The distance is the larger of the two offsets: (-1, 1) is at 1 and (2, -1) at 2. Rows 1
        // to 8 must be at 1 and the rest at 2.
        const double reach = std::max(std::abs(got.spiral[row].first), std::abs(got.spiral[row].second));
        EXPECT_EQ(reach, row == 0 ? 0 : row < 9 ? 1 : 2) << row;
    }
    EXPECT_EQ(got.blackList, 1);
    EXPECT_EQ(got.eventQueue, 1);
    EXPECT_EQ(got.zeroes, (std::vector<double>(11, 0)));
    EXPECT_EQ(got.kinds, 3);
}

}  // namespace global_structures_run_test
