// The game's own data file run headless in the game room, its view 0 moved across the board: the view-relative
// cell accessors address a grid from two cells left of the view's left edge and from its top edge.
#include "game/levels/board_grid.h"

#include <gtest/gtest.h>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/game_room.h"

namespace board_grid_run_test {

using kzl::Value;

class BoardGridRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        kzl::Scope s(controller, controller, "test");
        grid = fn::ds_grid_create(s, kColumns, kRows);
        // Each cell holds its own id, so a read shows which cell it reached.
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) fn::ds_grid_set(s, grid, x, y, x + y * kColumns);
        }
        kzl::CallScript(s, kzl_Script___view_set, 0, 0, kViewX);
        kzl::CallScript(s, kzl_Script___view_set, 1, 0, kViewY);
    }
    void TearDown() override {
        {
            kzl::Scope s(controller, controller, "test");
            fn::ds_grid_destroy(s, grid);
        }
        GameRoomTest::TearDown();
    }
    Value Get(double x, double y) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_GetGridCel, grid, x, y);
    }
    Value Put(double x, double y, double value) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_SetGridCel, grid, x, y, value);
    }
    double Cell(int x, int y) {
        kzl::Scope s(controller, controller, "test");
        return fn::ds_grid_get(s, grid, x, y).Real();
    }

    static constexpr int kColumns = 10;
    static constexpr int kRows = 4;
    static constexpr double kViewX = 320;
    static constexpr double kViewY = 64;
    Value grid;
};

// The column is shifted two cells left of the view and the row is not; a coordinate just before an edge falls
// into the cell on the edge's far side only past a whole cell, as the division cuts toward zero.
TEST_F(BoardGridRun, CellsAreAddressedFromTheViewsEdges) {
    const struct {
        double dx, dy;
        double cell;  // the id read, -4 outside the grid
    } cases[] = {
        {0, 0, -4},          {63, 0, -4},        {64, 0, 0},        {64 + 31, 31, 0}, {96, 32, 11},
        {64, -31, 0},        {64, -32, -4},      {64 + 9 * 32, 0, 9}, {64 + 10 * 32, 0, -4},
        {64, 3 * 32, 30},    {64, 4 * 32, -4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(kViewX + c.dx, kViewY + c.dy).Real(), c.cell) << c.dx << ", " << c.dy;
    }
}

// A write lands in the very cell a read at the same place reads, answering 1; outside the grid nothing is written
// and the answer is -4.
TEST_F(BoardGridRun, AWriteLandsWhereTheReadLooks) {
    EXPECT_EQ(Put(kViewX + 96, kViewY + 64, -7).Real(), 1);
    EXPECT_EQ(Cell(1, 2), -7);
    EXPECT_EQ(Get(kViewX + 96, kViewY + 64).Real(), -7);
    EXPECT_EQ(Put(kViewX + 32, kViewY + 64, -7).Real(), -4);
    EXPECT_EQ(Put(kViewX + 96, kViewY + 4 * 32, -7).Real(), -4);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            if (x == 1 && y == 2) continue;
            EXPECT_EQ(Cell(x, y), x + y * kColumns) << x << ", " << y;
        }
    }
}

}  // namespace board_grid_run_test
