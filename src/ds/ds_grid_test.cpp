/*
 * Checks the grid built-ins by calling them by script name, as a game would, and the direct
 * accessors of compiled code by calling them as functions. Most expectations rest on Numbered,
 * whose cell values tell their own position, and on Cells, which turns a whole grid into one line
 * of text. Messages are checked by capturing standard output, missing handles through
 * ReportedMissing. The fixture resets the handle table, the accessor choice, the checked flag and
 * the precision, which are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/raised_errors.h"
#include "ds/ds_grid.h"
#include "ds/testing/ds_calls.h"

using ds_testing::Arg;
using ds_testing::Call;
using ds_testing::IsUndefined;
using ds_testing::Real;
using ds_testing::ReportedMissing;
using ds_testing::Text;
using test_values::Int32;

namespace ds_grid_test {

class DsGridTest : public testing::Test {
protected:
    void SetUp() override {
        // Frees what an earlier test left, so that the first grid of a test gets handle 0. The
        // expected messages spell out "Grid 0" and depend on this.
        DataStructures_FreeAll();
        DsCheckedMode = true;
        // Separate from the flag above: this chooses the built-in routines, while DsCheckedMode
        // governs the direct accessors.
        DsGrid_SelectAccessors(true);
    }
    void TearDown() override {
        DataStructures_FreeAll();
        DsCheckedMode = true;
        DsGrid_SelectAccessors(true);
        // RegionsSearchesAndClear widens the precision to 0.5, which would make later searches
        // match values that differ.
        DsPrecision_Set(0.00000001);
    }

    static int Grid(int w, int h) { return static_cast<int>(Real(Call("ds_grid_create", {w, h}))); }

    // A grid whose cell (x, y) holds 10 * x + y.
    static int Numbered(int w, int h) {
        // With at most ten rows no two cells are equal, so a value names its cell: 32 can only be
        // column 3, row 2.
        const int grid = Grid(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) Call("ds_grid_set", {grid, x, y, 10 * x + y});
        return grid;
    }

    static double Cell(int grid, int x, int y) { return Real(Call("ds_grid_get", {grid, x, y})); }

    // Rows top to bottom, cells separated by spaces, rows by "|".
    static std::string Cells(int grid) {
        std::string text;
        const int w = static_cast<int>(Real(Call("ds_grid_width", {grid})));
        const int h = static_cast<int>(Real(Call("ds_grid_height", {grid})));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                auto v = Call("ds_grid_get", {grid, x, y});
                // Cells can hold texts or numbers, and the two are turned into text by different
                // helpers.
                text += v.v.kind == VALUE_STRING ? Text(v) : test_values::Text(&v.v);
                text += x + 1 < w ? " " : "";
            }
            text += y + 1 < h ? "|" : "";
        }
        return text;
    }

    RaisedErrors errors;
};

TEST_F(DsGridTest, NewCellsAreZeroAndStatisticsCoverTheClippedRectangle) {
    const int grid = Grid(3, 2);
    EXPECT_EQ(Cells(grid), "0 0 0|0 0 0");
    EXPECT_EQ(Real(Call("ds_grid_get_max", {grid, 0, 0, 2, 1})), 0.0);
    // This rectangle lies wholly outside the 3 x 2 grid. No cell means no maximum, hence
    // undefined, while the mean falls back to 0.
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get_max", {grid, 5, 5, 9, 9})));
    EXPECT_EQ(Real(Call("ds_grid_get_mean", {grid, 5, 5, 9, 9})), 0.0);

    const int numbered = Numbered(4, 3);
    EXPECT_EQ(Real(Call("ds_grid_get_sum", {numbered, 3, 2, 2, 1})), 21 + 22 + 31 + 32);  // corners in any order
    // Clipped to columns 0 to 1 and rows 0 to 1, which hold 0, 1, 10 and 11. The next line clips
    // at the other end, to columns 1 to 3 and rows 1 to 2.
    EXPECT_EQ(Real(Call("ds_grid_get_max", {numbered, -5, -5, 1, 1})), 11.0);
    EXPECT_EQ(Real(Call("ds_grid_get_min", {numbered, 1, 1, 9, 9})), 11.0);
    EXPECT_EQ(Real(Call("ds_grid_get_mean", {numbered, 0, 0, 1, 0})), 5.0);
    // Replaces the 0 of the pair 0 and 10. If the text still counted in the divisor, the mean
    // would stay 5.
    Call("ds_grid_set", {numbered, 0, 0, "text"});
    EXPECT_EQ(Real(Call("ds_grid_get_mean", {numbered, 0, 0, 1, 0})), 10.0);  // reals only

    testing::internal::CaptureStdout();
    auto best = Call("ds_grid_get_max", {numbered, 0, 0, 1, 0});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
    EXPECT_EQ(Text(best), "text");  // a text that is no number counts as greater
}

TEST_F(DsGridTest, DisksTakeTheCellsWithinTheRadius) {
    const int grid = Numbered(6, 6);
    // A radius of 0 still takes the centre cell itself. In the next line the centre lies between
    // four cells, about 0.71 from each, so a radius of 0.5 reaches none.
    EXPECT_EQ(Real(Call("ds_grid_get_disk_sum", {grid, 2, 3, 0})), 23.0);
    EXPECT_EQ(Real(Call("ds_grid_get_disk_sum", {grid, 0.5, 0.5, 0.5})), 0.0);
    // The centre and its four direct neighbours, 110 in sum and 22 on average. The diagonal cells
    // are about 1.41 away and stay out.
    EXPECT_EQ(Real(Call("ds_grid_get_disk_sum", {grid, 2, 2, 1})), 22 + 12 + 32 + 21 + 23);
    EXPECT_EQ(Real(Call("ds_grid_get_disk_mean", {grid, 2, 2, 1})), 22.0);
    // A radius of 1.5 does reach the diagonal cell (1, 1) with 11, but not (2, 0) with 20. The
    // line after it has a disk cut by the lower right corner, leaving 55, 45 and 54.
    EXPECT_EQ(Real(Call("ds_grid_get_disk_max", {grid, 0, 0, 1.5})), 11.0);
    EXPECT_EQ(Real(Call("ds_grid_get_disk_min", {grid, 5, 5, 1})), 45.0);
    Call("ds_grid_set_disk", {grid, 0, 0, 1, -1});
    EXPECT_EQ(Cell(grid, 0, 0) + Cell(grid, 1, 0) + Cell(grid, 0, 1), -3.0);
    EXPECT_EQ(Cell(grid, 1, 1), 11.0);
    EXPECT_EQ(Real(Call("ds_grid_value_disk_exists", {grid, 4, 4, 1, 44})), 1.0);
    // 34 sits in column 3, row 4, exactly 1 from the centre. 99 is in no cell, so the last search
    // answers -1.
    EXPECT_EQ(Real(Call("ds_grid_value_disk_x", {grid, 4, 4, 1, 34})), 3.0);
    EXPECT_EQ(Real(Call("ds_grid_value_disk_y", {grid, 4, 4, 1, 99})), -1.0);
}

TEST_F(DsGridTest, CellOperations) {
    const int grid = Grid(2, 2);
    Call("ds_grid_set", {grid, 0, 0, "ab"});
    Call("ds_grid_add", {grid, 0, 0, "cd"});
    Call("ds_grid_set", {grid, 1, 0, "text"});
    Call("ds_grid_add", {grid, 1, 0, 4});  // a number onto a text replaces it
    // Starts as an integer value; the addition turns the cell into a real, which the kind check
    // below confirms.
    Call("ds_grid_set", {grid, 0, 1, Int32(2)});
    Call("ds_grid_add", {grid, 0, 1, 1});
    Call("ds_grid_multiply", {grid, 0, 0, 3});  // a text is left alone
    Call("ds_grid_set", {grid, 1, 1, 5});
    Call("ds_grid_multiply", {grid, 1, 1, 3});
    EXPECT_EQ(Cells(grid), "abcd 4|3 15");
    EXPECT_EQ(Call("ds_grid_get", {grid, 0, 1}).v.kind, VALUE_REAL);

    // Joined texts of any length.
    std::string longText(3000, 'x');
    Call("ds_grid_add", {grid, 0, 0, longText.c_str()});
    EXPECT_EQ(Text(Call("ds_grid_get", {grid, 0, 0})), "abcd" + longText);

    // Cell (1, 0) holds 4 from the addition above. The post form answers that old value, the pre
    // form the one just written.
    EXPECT_EQ(Real(Call("ds_grid_set_post", {grid, 1, 0, "new"})), 4.0);
    EXPECT_EQ(Text(Call("ds_grid_set_pre", {grid, 1, 0, "newer"})), "newer");

    testing::internal::CaptureStdout();
    // An addition outside the grid is reported as a write, in the same words as a set. The
    // messages must come in the order of the three calls.
    Call("ds_grid_add", {grid, 2, 0, 1});
    Call("ds_grid_set", {grid, -1, 0, 1});
    auto outside = Call("ds_grid_get", {grid, -1, 0});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Grid 0, index out of bounds writing [2,0] - size is [2,2]\n"
              "Grid 0, index out of bounds writing [-1,0] - size is [2,2]\n"
              "Grid 0, index out of bounds reading [-1,0] - size is [2,2]\n");
    EXPECT_TRUE(IsUndefined(outside));
}

TEST_F(DsGridTest, RegionsSearchesAndClear) {
    const int grid = Numbered(5, 6);
    // The corners are given lower right first and cover columns 1 to 3, rows 1 to 4. (4, 4) is one
    // column outside and keeps its 44.
    Call("ds_grid_add_region", {grid, 3, 4, 1, 1, 100});
    EXPECT_EQ(Cell(grid, 1, 1), 111.0);
    EXPECT_EQ(Cell(grid, 3, 4), 134.0);
    EXPECT_EQ(Cell(grid, 4, 4), 44.0);
    // Column 0 alone, rows 0 to 5, which held 0 to 5 before.
    Call("ds_grid_multiply_region", {grid, 0, 0, 0, 5, 0});
    EXPECT_EQ(Real(Call("ds_grid_get_sum", {grid, 0, 0, 0, 5})), 0.0);

    const int search = Grid(5, 6);
    // Two cells hold 7. The answer (1, 5) shows that columns are searched from the left; a search
    // row by row would meet (4, 0) first.
    Call("ds_grid_set", {search, 4, 0, 7});
    Call("ds_grid_set", {search, 1, 5, 7});
    EXPECT_EQ(Real(Call("ds_grid_value_x", {search, 0, 0, 4, 5, 7})), 1.0);
    EXPECT_EQ(Real(Call("ds_grid_value_y", {search, 0, 0, 4, 5, 7})), 5.0);
    EXPECT_EQ(Real(Call("ds_grid_value_exists", {search, 0, 0, 4, 4, 7})), 1.0);
    // Leaves out column 4 and row 5, and with them both cells that hold 7.
    EXPECT_EQ(Real(Call("ds_grid_value_exists", {search, 0, 0, 3, 4, 7})), 0.0);
    EXPECT_EQ(Real(Call("ds_grid_value_x", {search, 0, 0, 3, 4, 7})), -1.0);

    // The precision decides equality; its sign does not matter.
    Call("ds_grid_set", {search, 0, 0, 1.0});
    EXPECT_EQ(Real(Call("ds_grid_value_exists", {search, 0, 0, 0, 0, 1.4})), 0.0);
    // 1.0 and 1.4 differ by 0.4, which is more than the default precision but within 0.5.
    Call("ds_set_precision", {-0.5});
    EXPECT_EQ(Real(Call("ds_grid_value_exists", {search, 0, 0, 0, 0, 1.4})), 1.0);

    Call("ds_grid_clear", {search, "z"});
    EXPECT_EQ(Text(Call("ds_grid_get", {search, 4, 5})), "z");
}

TEST_F(DsGridTest, GridRegionsCopyOverlapsFaithfully) {
    // The overlap makes the copying order matter. In "right and down", (0, 0) goes to (1, 1) and
    // the old (1, 1) to (2, 2); a plain forward copy would overwrite the 11 first and put 0 in (2,
    // 2). With the target column -2, source columns 0 and 1 fall outside, so (0, 0) receives 20.
    struct Case {
        const char* name;
        int x1, y1, x2, y2, xpos, ypos;
        const char* expected;
    };
    // A 4 x 3 grid numbered 10 * x + y, copied onto itself.
    const Case cases[] = {
        {"right and down", 0, 0, 2, 1, 1, 1, "0 10 20 30|1 0 10 20|2 1 11 21"},
        {"left and up", 1, 1, 3, 2, 0, 0, "11 21 31 30|12 22 32 31|2 12 22 32"},
        {"negative target skips source columns", 0, 0, 3, 0, -2, 0, "20 30 20 30|1 11 21 31|2 12 22 32"},
        {"cut at the right edge", 0, 0, 3, 0, 2, 2, "0 10 20 30|1 11 21 31|2 12 0 10"},
    };
    for (const Case& c : cases) {
        const int grid = Numbered(4, 3);
        Call("ds_grid_set_grid_region", {grid, grid, c.x1, c.y1, c.x2, c.y2, c.xpos, c.ypos});
        EXPECT_EQ(Cells(grid), c.expected) << c.name;
        Call("ds_grid_destroy", {grid});
    }

    const int source = Numbered(2, 2);
    const int target = Grid(3, 3);
    // Over ones, the addition at (1, 1) gives 1 + 0, 1 + 1, 1 + 10 and 1 + 11. The multiplication
    // then takes the single source cell 11 to (0, 0).
    Call("ds_grid_set_region", {target, 0, 0, 2, 2, 1});
    Call("ds_grid_add_grid_region", {target, source, 0, 0, 1, 1, 1, 1});
    Call("ds_grid_multiply_grid_region", {target, source, 1, 1, 1, 1, 0, 0});
    EXPECT_EQ(Cells(target), "11 1 1|1 1 11|1 2 12");
}

TEST_F(DsGridTest, SortShuffleResizeAndCopy) {
    const int grid = Grid(2, 3);
    const double column[] = {3, 1, 2};
    for (int y = 0; y < 3; ++y) {
        Call("ds_grid_set", {grid, 0, y, column[y]});
        // The second column is ten times the first, so a sort that moved only the key cells would
        // show at once.
        Call("ds_grid_set", {grid, 1, y, column[y] * 10});
    }
    Call("ds_grid_sort", {grid, 0, 1});
    EXPECT_EQ(Cells(grid), "1 10|2 20|3 30");
    Call("ds_grid_sort", {grid, 0, 0});
    EXPECT_EQ(Cells(grid), "3 30|2 20|1 10");
    // The grid has columns 0 and 1, so sorting by 2 or -1 must leave the rows as they are.
    Call("ds_grid_sort", {grid, 2, 1});
    Call("ds_grid_sort", {grid, -1, 1});
    EXPECT_EQ(Cells(grid), "3 30|2 20|1 10");

    Call("ds_grid_shuffle", {grid});
    // The order after a shuffle is not predictable, but the sum shows that no cell was lost or
    // doubled: 6 + 60.
    EXPECT_EQ(Real(Call("ds_grid_get_sum", {grid, 0, 0, 1, 2})), 66.0);

    const int square = Numbered(3, 3);
    // From 3 x 3 to 2 x 4: column 2 is dropped, the shared cells keep their values and the new row
    // is filled with 0.
    Call("ds_grid_resize", {square, 2, 4});
    EXPECT_EQ(Cells(square), "0 10|1 11|2 12|0 0");

    // Copying a grid onto itself must not lose its cells. The copy after it also takes over the
    // size: grid had three rows and now has four.
    Call("ds_grid_copy", {square, square});
    EXPECT_EQ(Cells(square), "0 10|1 11|2 12|0 0");
    Call("ds_grid_copy", {grid, square});
    EXPECT_EQ(Cells(grid), "0 10|1 11|2 12|0 0");

    Call("ds_grid_destroy", {square});
    // For a destroyed grid the width answers 0 while the maximum stays undefined; both report the
    // missing handle.
    EXPECT_EQ(Real(Call("ds_grid_width", {square})), 0.0);
    EXPECT_TRUE(ReportedMissing());
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get_max", {square, 0, 0, 1, 1})));
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsGridTest, ReleaseModeSwapsTheAccessors) {
    const int grid = Grid(2, 2);
    // DsCheckedMode stays true, so the silence below comes from the swapped routines alone.
    DsGrid_SelectAccessors(false);
    testing::internal::CaptureStdout();
    Call("ds_grid_set", {grid, 5, 5, 1});
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {grid, 5, 5})));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Call("ds_grid_set", {grid, 1, 1, 4});
    EXPECT_EQ(Cell(grid, 1, 1), 4.0);
    DsGrid_SelectAccessors(true);
    testing::internal::CaptureStdout();
    Call("ds_grid_get", {grid, 5, 5});
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DsGridTest, DirectAccessorsOfCompiledCode) {
    const int32_t grid = DsGrid_Create(3, 2);
    TaggedValue value = test_values::Real(5);
    DsGrid_SetFast(grid, 2, 1, value);
    TaggedValue result = test_values::Undefined();
    EXPECT_EQ(DsGrid_GetFast(result, grid, 2, 1).real, 5.0);

    testing::internal::CaptureStdout();
    // result still holds the 5 read above, so the check below shows that a failed read clears it.
    DsGrid_GetFast(result, grid, -1, 0);
    DsGrid_SetFast(grid, 3, 0, value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Grid 0, index out of bounds reading [-1,0] - size is [3,2]\n"
              "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n");
    EXPECT_EQ(result.kind, VALUE_UNDEFINED);
    // A handle that was never given out, which is reported as missing rather than as a bad cell.
    DsGrid_GetFast(result, grid + 1, 0, 0);
    EXPECT_TRUE(ReportedMissing());

    // The flag alone silences the direct accessors, for a bad cell as well as for a missing grid.
    DsCheckedMode = false;
    testing::internal::CaptureStdout();
    DsGrid_SetFast(grid, 3, 0, value);
    DsGrid_GetFast(result, grid + 1, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(ReportedMissing());
}

TEST_F(DsGridTest, SizesBeyondReasonAreRefused) {
    // The negative width becomes 0 and the height is kept.
    const int grid = Grid(-3, 4);
    EXPECT_EQ(Real(Call("ds_grid_width", {grid})), 0.0);
    EXPECT_EQ(Real(Call("ds_grid_height", {grid})), 4.0);
    // 100000 x 100000 would be 10,000,000,000 cells, more than a 32-bit integer can count. The
    // resize is refused and the old size stays.
    Call("ds_grid_resize", {grid, 100000, 100000});
    EXPECT_EQ(Real(Call("ds_grid_width", {grid})), 0.0);
    // With no columns there is no cell to set, and afterwards none that could be the maximum.
    Call("ds_grid_set_region", {grid, 0, 0, 10, 10, 1});
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get_max", {grid, 0, 0, 10, 10})));
}

}  // namespace ds_grid_test
