// The view, stage and room geometry in a running room: room 2048 x 1200, view 0 of 1024 x 600 placed by each test.
#include "game/utility/view_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/viewer_game.h"

namespace view_geometry_test {

using kzl::Value;

std::vector<double> Answers;

// The game shell's stage and room area: the stage from (0, 64) to the last cell (2016, 1000), the room area the
// 1024 pixels from 32.
void SetStage(kzl::Scope& s) {
    s.Global(var::StageLeft) = 0;
    s.Global(var::StageTop) = 64;
    s.Global(var::StageRight) = 2016;
    s.Global(var::StageBottom) = 1000;
    s.Global(var::RoomLeft) = 32;
    s.Global(var::RoomTop) = 0;
    s.Global(var::RoomRight) = 1024;
}

void PlaceView(kzl::Scope& s, double x, double y) {
    kzl::CallScript(s, kzl_Script___view_set, 0, 0, x);
    kzl::CallScript(s, kzl_Script___view_set, 1, 0, y);
}

template <typename... A>
double Answer(kzl::Scope& s, CompiledScript script, const A&... args) {
    return kzl::CallScript(s, script, args...).Real();
}

class ViewGeometry : public testing::Test {
protected:
    void SetUp() override { Answers.clear(); }

    game_testing::ViewerGame game;
};

TEST_F(ViewGeometry, EdgesAddTheOffsetToViewZero) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        PlaceView(s, 512, -100);
        for (CompiledScript edge : {kzl_Script_VX, kzl_Script_VXW, kzl_Script_VY, kzl_Script_VYH}) {
            Answers.push_back(Answer(s, edge, 5));
        }
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{517, 1541, -95, 505}));
}

TEST_F(ViewGeometry, SnappingWithinTheViewAndTheStage) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        SetStage(s);
        PlaceView(s, 10, 40);
        for (double x : {0.0, 5000.0, 500.0, -70.0}) Answers.push_back(Answer(s, kzl_Script_SnapTileViewX, x));
        for (double y : {1300.0, 500.0, -50.0}) Answers.push_back(Answer(s, kzl_Script_SnapTileViewY, y));
    };
    game.Run(1);
    // x: the view's left edge (no cell corner), its right edge, a cell corner, the left edge. y: room_height
    // snapped and then held at the stage's bottom, a cell corner, the stage's top.
    EXPECT_EQ(Answers, (std::vector<double>{10, 1034, 480, 10, 1000, 480, 64}));
}

TEST_F(ViewGeometry, PointsInViewOnTheArenaAndInTheRoom) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        SetStage(s);
        PlaceView(s, 512, -100);
        const struct {
            CompiledScript script;
            double x, y;
        } points[] = {
            // In view: 64 pixels around the view, on the stage across, from 0 (not the stage's top) down.
            {kzl_Script_IsPointInView, 448, 100},  {kzl_Script_IsPointInView, 447, 100},
            {kzl_Script_IsPointInView, 1600, 564}, {kzl_Script_IsPointInView, 1601, 100},
            {kzl_Script_IsPointInView, 600, 565},  {kzl_Script_IsPointInView, 600, 0},
            {kzl_Script_IsPointInView, 600, -1},
            // The arena: the view across up to 32 pixels past its right edge, the stage down.
            {kzl_Script_WithinArena, 512, 64},     {kzl_Script_WithinArena, 1568, 1000},
            {kzl_Script_WithinArena, 511, 64},     {kzl_Script_WithinArena, 1569, 64},
            {kzl_Script_WithinArena, 600, 63},
            // The room area across, down to the stage's bottom although the room reaches lower.
            {kzl_Script_WithinRoom, 32, 1000},     {kzl_Script_WithinRoom, 1024, 0},
            {kzl_Script_WithinRoom, 31, 0},        {kzl_Script_WithinRoom, 32, 1001},
        };
        for (const auto& p : points) Answers.push_back(Answer(s, p.script, p.x, p.y));
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0}));
}

}  // namespace view_geometry_test
