// Motion-planning grids through their built-ins: cells, rectangles, instances, the path search and the copy into a
// data-structure grid.
#include "motion/motion_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "collision/testing/collision_world.h"
#include "collision/testing/orphaned_skeletons.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "ds/ds_entry_points.h"
#include "graphics/batcher.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "shell/builtins_registration.h"
#include "world/instance_lifecycle.h"

namespace motion_grid_test {

using core_testing::Arg;
using Points = std::vector<std::pair<float, float>>;

// Fixture for tests that reach the grids by script name. Grids and paths live in global tables
// that outlast a test, so each test starts with one empty path and ends with both tables emptied;
// tests that expect index 0 or a count of 0 rely on that.
class MotionGrid : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("mp_grid_create", Function_Game_Register);
        path = Path_Add();
    }
    void TearDown() override {
        MotionGrid_DestroyAll();
        Path_FreeAll();
    }

    static double Real(const char* name, std::initializer_list<Arg> args) { return core_testing::Real(name, args); }
    static void Do(const char* name, std::initializer_list<Arg> args) { core_testing::Call(name, args); }
    // Finds the text anywhere in the last report, so a report may carry more around it. An earlier
    // report is lost once another follows, so check right after the call that raises it.
    bool Reported(const char* text) const { return errors.LastReport().find(text) != std::string::npos; }

    // A 10 x 10 grid of 32-pixel cells at the room's origin.
    static int32_t Grid() { return static_cast<int32_t>(Real("mp_grid_create", {0, 0, 10, 10, 32, 32})); }

    // Gives the path's points as pairs that a test can compare whole. The speed is not in the
    // pairs, so it is checked here against the 100 that BuildPath gives each point.
    Points PathPoints() const {
        Points points;
        const CPath* p = Path_Get(path);
        for (int32_t i = 0; i < p->GetNumber(); ++i) {
            PathPoint point;
            p->GetPoint(i, point);
            EXPECT_EQ(point.speed, 100.0f);
            points.emplace_back(point.x, point.y);
        }
        return points;
    }

    // Every cell of the grid reads 0 or -1.
    static void ExpectOnlyFreeOrForbidden(int32_t grid) {
        // A search writes distances of 1 and up into the cells, and FindPath lowers them back to 0
        // afterwards. A label left behind would count as blocked in the next search. The bounds
        // fit the 10 x 10 grids of this fixture.
        for (int32_t x = 0; x < 10; ++x) {
            for (int32_t y = 0; y < 10; ++y) {
                const double cell = Real("mp_grid_get_cell", {grid, x, y});
                EXPECT_TRUE(cell == 0 || cell == -1) << x << "," << y << " holds " << cell;
            }
        }
    }

    RaisedErrors errors;
    int32_t path = -1;
};

// Start 16 / 32 is column 0 and goal 304 / 32 is column 9. The cells between, columns 1 to 8, give
// the centres 48 to 272, while the end points are the ones passed in.
TEST_F(MotionGrid, AStraightPathRunsThroughTheCellCentres) {
    const int32_t grid = Grid();
    EXPECT_EQ(Real("mp_grid_path", {grid, path, 16, 16, 304, 16, 0}), 1);
    Points expected{{16, 16}};
    for (float x = 48; x <= 272; x += 32) expected.emplace_back(x, 16);
    expected.emplace_back(304, 16);
    EXPECT_EQ(PathPoints(), expected);
    EXPECT_EQ(Path_Get(path)->GetKind(), 0);
    EXPECT_FALSE(Path_Get(path)->GetClosed());
    ExpectOnlyFreeOrForbidden(grid);
}

// The labels run 1, 2, 3 over cells (0,0), (1,1) and (2,2). Going back from the goal, no side
// neighbour of (2,2) holds 2, so the walk takes the diagonal to (1,1), whose centre is (48,48).
TEST_F(MotionGrid, ADiagonalPathTakesTheStaircase) {
    const int32_t grid = Grid();
    EXPECT_EQ(Real("mp_grid_path", {grid, path, 16, 16, 80, 80, 1}), 1);
    EXPECT_EQ(PathPoints(), (Points{{16, 16}, {48, 48}, {80, 80}}));
    ExpectOnlyFreeOrForbidden(grid);
}

// With (1,0) forbidden, the diagonal from (0,0) to (1,1) is refused although both of its ends are
// free, since it needs both side cells open. So (0,1) is labelled 2 and (1,1) gets 3 from there.
TEST_F(MotionGrid, ADiagonalNeverCutsACorner) {
    const int32_t grid = Grid();
    Do("mp_grid_add_cell", {grid, 1, 0});
    EXPECT_EQ(Real("mp_grid_path", {grid, path, 16, 16, 48, 48, 1}), 1);
    EXPECT_EQ(PathPoints(), (Points{{16, 16}, {16, 48}, {48, 48}})) << "round the forbidden cell, not past it";
}

TEST_F(MotionGrid, AWallIsPassedThroughItsGapAndAClosedWallKeepsTheOldPath) {
    const int32_t grid = Grid();
    Do("mp_grid_add_rectangle", {grid, 160, 319, 191, 0});  // column 5, corners bottom-to-top
    // Opens row 9 of the wall, the one way left from column 0 to column 9.
    Do("mp_grid_clear_cell", {grid, 5, 9});
    EXPECT_EQ(Real("mp_grid_path", {grid, path, 16, 16, 304, 16, 0}), 1);
    const Points throughGap = PathPoints();
    // Any route has to cross column 5 at (5,9), whose centre is 5 * 32 + 16 = 176 and 9 * 32 + 16
    // = 304. The rest of the route is left open, as several are equally short.
    EXPECT_NE(std::find(throughGap.begin(), throughGap.end(), std::make_pair(176.0f, 304.0f)), throughGap.end());
    ExpectOnlyFreeOrForbidden(grid);
    Do("mp_grid_add_cell", {grid, 5, 9});
    // Diagonals are allowed here, which shows that they do not slip through a closed wall either.
    // A failed search does not reach BuildPath, so the path keeps its points, but its labels still
    // have to be removed.
    EXPECT_EQ(Real("mp_grid_path", {grid, path, 16, 16, 304, 16, 1}), 0);
    EXPECT_EQ(PathPoints(), throughGap);
    ExpectOnlyFreeOrForbidden(grid);
}

TEST_F(MotionGrid, StartsAndGoalsOutsideOrForbiddenFailAtOnce) {
    const int32_t grid = Grid();
    Do("mp_grid_add_cell", {grid, 3, 3});
    struct Case {
        int xs, ys, xg, yg;
    };
    // In turn: a start left of the grid, a goal on the far edge, a forbidden start and a forbidden
    // goal. The -1 needs the bounds check, because -1 / 32 truncates to column 0 and would pass
    // for a real cell. The far edge 10 * 32 = 320 already lies outside.
    for (const Case c : {Case{-1, 16, 100, 100}, Case{16, 16, 320, 16}, Case{100, 100, 16, 16}, Case{16, 16, 100, 100}}) {
        EXPECT_EQ(Real("mp_grid_path", {grid, path, c.xs, c.ys, c.xg, c.yg, 1}), 0) << c.xs << "," << c.ys;
    }
    EXPECT_EQ(Path_Get(path)->GetNumber(), 0);
    // The start's cell is popped first and is the goal's as well, so the walk back adds no centres
    // and the path is just the two given points.
    EXPECT_EQ(Real("mp_grid_path", {grid, path, 10, 10, 20, 20, 0}), 1);
    EXPECT_EQ(PathPoints(), (Points{{10, 10}, {20, 20}})) << "one shared cell: start and goal";
}

// Columns 40 / 32 = 1 to 100 / 32 = 3 and rows 70 / 32 = 2 to 130 / 32 = 4 are covered, since a
// cell touched in part counts whole. For the third grid 1000 / 32 = 31 is clamped to 9, leaving
// the corner cell.
TEST_F(MotionGrid, RectanglesAreTheSameInAnyCornerOrderAndClampedToTheGrid) {
    const int32_t a = Grid(), b = Grid(), c = Grid();
    Do("mp_grid_add_rectangle", {a, 40, 70, 100, 130});
    Do("mp_grid_add_rectangle", {b, 100, 130, 40, 70});
    Do("mp_grid_add_rectangle", {c, 300, 300, 1000, 1000});
    for (int32_t x = 0; x < 10; ++x) {
        for (int32_t y = 0; y < 10; ++y) {
            const double inside = x >= 1 && x <= 3 && y >= 2 && y <= 4 ? -1 : 0;
            EXPECT_EQ(Real("mp_grid_get_cell", {a, x, y}), inside) << x << "," << y;
            EXPECT_EQ(Real("mp_grid_get_cell", {b, x, y}), inside) << x << "," << y;
            EXPECT_EQ(Real("mp_grid_get_cell", {c, x, y}), x == 9 && y == 9 ? -1 : 0) << x << "," << y;
        }
    }
    Do("mp_grid_clear_rectangle", {a, 0, 0, 319, 319});
    EXPECT_EQ(Real("mp_grid_get_cell", {a, 2, 3}), 0);
    Do("mp_grid_add_cell", {a, 10, 0});  // outside: ignored
    // This -1 is the answer for a cell outside the grid, not a stored value.
    EXPECT_EQ(Real("mp_grid_get_cell", {a, 10, 0}), -1);
    EXPECT_EQ(Real("mp_grid_get_cell", {a, 9, 0}), 0);
}

TEST_F(MotionGrid, SlotsAreReusedAndMissingGridsAnswerTheirMissingValues) {
    EXPECT_EQ(Grid(), 0);
    EXPECT_EQ(Grid(), 1);
    EXPECT_EQ(Grid(), 2);
    Do("mp_grid_destroy", {1});
    EXPECT_EQ(MotionGrid_Count(), 2);
    // The freed slot 1 is taken before a new slot 3 is opened, so an index kept after its grid was
    // destroyed can come to name another grid.
    EXPECT_EQ(Grid(), 1);
    Do("mp_grid_destroy", {7});
    Do("mp_grid_add_cell", {7, 0, 0});
    EXPECT_EQ(Real("mp_grid_get_cell", {7, 0, 0}), -1);
    EXPECT_EQ(Real("mp_grid_path", {7, path, 16, 16, 48, 16, 0}), 0);
    // Using an index without a grid is silent: neither the destroy, the cell calls nor the search
    // reports anything.
    EXPECT_EQ(errors.LastReport(), "");
}

TEST_F(MotionGrid, CellSizesAndCountsBelowOneAreRefused) {
    // Each set breaks one of the four conditions: cell width 0, cell height -1, no columns, and -5
    // rows. A size of 0 would otherwise be divided by when a coordinate is turned into a cell.
    for (const auto& args : {std::vector<int>{0, 0, 10, 10, 0, 32}, std::vector<int>{0, 0, 10, 10, 32, -1},
                             std::vector<int>{0, 0, 0, 10, 32, 32}, std::vector<int>{0, 0, 10, -5, 32, 32}}) {
        EXPECT_EQ(Real("mp_grid_create", {args[0], args[1], args[2], args[3], args[4], args[5]}), -1);
    }
    EXPECT_EQ(MotionGrid_Count(), 0);
    EXPECT_TRUE(Reported("mp_grid_create: the cell size and the cell counts must be 1 or more."));
}

TEST_F(MotionGrid, GridsOfMoreThanSixteenMillionCellsAreRefused) {
    // 65536 * 32768 is 2^31, one more than a signed 32-bit number holds, so the product must be
    // taken in 64 bits for the limit to catch it.
    EXPECT_EQ(Real("mp_grid_create", {0, 0, 65536, 32768, 1, 1}), -1);
    EXPECT_TRUE(Reported("mp_grid_create: a grid may have at most 16777216 cells."));
    EXPECT_EQ(MotionGrid_Count(), 0);
    // 4096 * 4096 is exactly 16777216, and the limit itself is still allowed.
    EXPECT_GE(Real("mp_grid_create", {0, 0, 4096, 4096, 1, 1}), 0) << "the largest grid";
}

TEST_F(MotionGrid, AMissingPathIsReported) {
    const int32_t grid = Grid();
    // The grid and both points are valid, so the refusal rests on path index 99 alone.
    EXPECT_EQ(Real("mp_grid_path", {grid, 99, 16, 16, 48, 16, 0}), 0);
    EXPECT_TRUE(Reported("Trying to assign to a non-existing path."));
}

TEST_F(MotionGrid, CellsCopyIntoADsGridOfTheSameSize) {
    const int32_t grid = static_cast<int32_t>(Real("mp_grid_create", {0, 0, 3, 2, 8, 8}));
    Do("mp_grid_add_cell", {grid, 2, 1});
    // The second grid has as many cells but its sides swapped, so a check of the cell count alone
    // would let it through.
    const int32_t same = DsGrid_Create(3, 2), other = DsGrid_Create(2, 3);
    Do("mp_grid_to_ds_grid", {grid, same});
    TaggedValue cell;
    EXPECT_EQ(DsGrid_GetFast(cell, same, 2, 1).real, -1);
    EXPECT_EQ(DsGrid_GetFast(cell, same, 1, 1).real, 0);
    Do("mp_grid_to_ds_grid", {grid, other});
    EXPECT_TRUE(Reported("Error, grid sizes do not match (mp_grid_to_ds_grid) "));
    // One motion grid exists here, so the next index names none, while the destination is valid.
    Do("mp_grid_to_ds_grid", {grid + 1, same});
    EXPECT_TRUE(Reported("Invalid source or destination grid"));
    // The fixture's teardown does not free data-structure grids, so the test does it.
    DataStructures_FreeAll();
}

// Grids whose cells reach the ends of 32 bits: cells, corners and the grid's far edge are found without wrapping.
TEST_F(MotionGrid, GridsAtTheEndsOf32BitsFindTheirCellsPathsAndCorners) {
    constexpr int32_t kMost = INT32_MAX, kLeast = INT32_MIN;
    // Ten 32-pixel cells a side ending at the last coordinate: a row's path from its first cell to its last point.
    const int32_t high = static_cast<int32_t>(Real("mp_grid_create", {kMost - 319, kMost - 319, 10, 10, 32, 32}));
    // The start is 19 pixels in, so column 0, and the goal 319 pixels in, so column 9. The far
    // edge is 2^31, which would wrap to a negative number in 32 bits and put both points outside.
    EXPECT_EQ(Real("mp_grid_path", {high, path, kMost - 300, kMost - 300, kMost, kMost - 300, 0}), 1);
    // Points are counted rather than compared, because floats just below 2^31 are 128 apart and
    // cannot tell 32-pixel cells from each other.
    EXPECT_EQ(Path_Get(path)->GetNumber(), 10) << "the start, eight cell centres and the goal";
    ExpectOnlyFreeOrForbidden(high);

    // Ten cells of 2^28 from the first coordinate: the grid spans more than 32 bits hold.
    const int32_t low = static_cast<int32_t>(Real("mp_grid_create", {kLeast, kLeast, 10, 10, 1 << 28, 1 << 28}));
    // The goal falls in cell 7 both ways: (2^31 - 100) / 2^28 is just under 8.
    EXPECT_EQ(Real("mp_grid_path", {low, path, kLeast, kLeast, -100, -100, 1}), 1);
    EXPECT_EQ(Real("mp_grid_path", {low, path, kLeast, kLeast, kMost, 0, 1}), 0) << "past the grid's far edge";
    // Coordinate 0 lies 2^31 from the corner, which is cell 8, and the last coordinate would be
    // cell 15, clamped to 9.
    Do("mp_grid_add_rectangle", {low, 0, 0, kMost, kMost});
    for (int32_t x = 0; x < 10; ++x) {
        for (int32_t y = 0; y < 10; ++y) {
            EXPECT_EQ(Real("mp_grid_get_cell", {low, x, y}), x >= 8 && y >= 8 ? -1 : 0) << x << "," << y;
        }
    }

    // Drawn, each cell is a rectangle of its own: the batch holds the last one, whose corner lies past 2^31 - 1.
    const int32_t edge = static_cast<int32_t>(Real("mp_grid_create", {kMost, kMost, 2, 1, 1, 1}));
    GR_Batch_Flush();
    Do("mp_grid_draw", {edge});
    const auto* corner = reinterpret_cast<const Vertex_UVColourPos*>(batch.staging);
    // The second cell's left side is exactly 2^31; its top, 2^31 - 1, rounds to the same float.
    // Had the corner wrapped in 32 bits, x would be negative.
    EXPECT_EQ(corner[0].x, 2147483648.0f);
    EXPECT_EQ(corner[0].y, 2147483648.0f);
    GR_Batch_Flush();
}

TEST(MotionGridInstances, AnInstanceForbidsTheCellsItsBoxCoversOrItsMaskMeets) {
    core_testing::RegisterOnce("mp_grid_create", Function_Game_Register);
    CollisionWorld world({}, false);
    const int32_t wall = world.AddObject(kBox32, true);
    const int32_t dot = world.AddObject(kPrecise4, false);
    world.World().Link();
    Command_CreateInstance(wall, 40, 40);  // box 40..71: cells 1..2 of 32-pixel cells
    CInstance* speck = Command_CreateInstance(dot, 200, 200);  // box 200..203, solid only at 200..201
    const int32_t grid = MotionGrid_Create(0, 0, 10, 10, 32, 32);
    // The last 0 asks for no precise test, and the wall's box reaches from 40 / 32 = 1 to 71 / 32
    // = 2 on both axes.
    core_testing::Call("mp_grid_add_instances", {grid, wall, 0});
    for (int32_t x = 0; x < 4; ++x) {
        for (int32_t y = 0; y < 4; ++y) {
            EXPECT_EQ(MotionGrid_GetCell(grid, x, y), x >= 1 && x <= 2 && y >= 1 && y <= 2 ? -1 : 0);
        }
    }
    // Pixel cells over the precise sprite: its box covers all 16, its mask only the left half.
    const int32_t fine = MotionGrid_Create(200, 200, 4, 4, 1, 1);
    // Precise is false, yet the cells are tested against the mask, because the instance has no
    // mask of its own set and its sprite's kind is precise.
    MotionGrid_AddInstance(MotionGrid_Hold(fine), speck, false);
    EXPECT_EQ(MotionGrid_GetCell(fine, 0, 0), -1);
    EXPECT_EQ(MotionGrid_GetCell(fine, 1, 3), -1);
    EXPECT_EQ(MotionGrid_GetCell(fine, 2, 0), 0) << "the mask is empty there";
    EXPECT_EQ(MotionGrid_GetCell(fine, 3, 3), 0);
    // There is no fixture here to empty the table, and a grid left in it would shift the indices
    // and counts other tests expect.
    MotionGrid_DestroyAll();
}

// Adding a parent's instances refreshes the box of each skeleton among them. When the first one's event takes the
// children from the parent, the call still adds every instance the parent named when it began.
TEST(MotionGridInstances, AnAnimationEventChangingAParentLeavesTheCallWithTheInstancesItNamed) {
    core_testing::RegisterOnce("mp_grid_create", Function_Game_Register);
    CollisionWorld world{OrphanedSkeletons::kFunctions, false};
    const OrphanedSkeletons skeletons(world);
    Command_CreateInstance(skeletons.child, 48, 48);    // box 38..58: cell 1 of 32-pixel cells
    Command_CreateInstance(skeletons.child, 208, 208);  // box 198..218: cell 6
    const int32_t grid = MotionGrid_Create(0, 0, 10, 10, 32, 32);

    // Armed after the instances and the grid are made, so that the event falls within the call
    // below.
    skeletons.OrphanOnNextUpdate();
    core_testing::Call("mp_grid_add_instances", {grid, skeletons.parent, 0});
    // Without this the cell checks could pass although the event had not run and nothing had been
    // put to the test.
    EXPECT_TRUE(OrphanedSkeletons::Orphaned());
    for (int32_t x = 0; x < 10; ++x) {
        for (int32_t y = 0; y < 10; ++y) {
            // The instance at cell (6,6) is the telling one: it would be missed if the parent's
            // instances were looked up again after the first one's event.
            EXPECT_EQ(MotionGrid_GetCell(grid, x, y), (x == 1 && y == 1) || (x == 6 && y == 6) ? -1 : 0) << x << y;
        }
    }
    MotionGrid_DestroyAll();
}

}  // namespace motion_grid_test
