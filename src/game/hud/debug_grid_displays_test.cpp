// The grid overlays through the drawing calls they make, over a view 0 whose camera the test places, and the
// weight-grid dump line for line.
#include "game/hud/debug_grid_displays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/search_maps.h"

namespace debug_grid_displays_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Grid;
using game_testing::Text;
using kzl::Value;

using Calls = std::vector<std::string>;

// The camera view 0 shows.
double ViewCamera = -1;

// Fixture in which the overlays run against a movable view 0 and a recorder. PlaceView makes a
// camera and keeps its handle in ViewCamera, the replaced view_get_camera answers that handle, and
// Drawn() gives the drawing calls a script made, in order.
class DebugGridDisplays : public game_testing::GameCodeTest {
protected:
    // Debug mode on, and a 1024 x 600 view 0 at (0, 0) over a stage from the room's top. The drawing built-ins
    // record rather than draw; the colour and alpha are also set, for the code that reads them back.
    void SetUp() override {
        // The base fixture is set up first because the lines below already call built-ins and
        // write game globals.
        GameCodeTest::SetUp();
        // The replacement captures nothing and reads ViewCamera at each call, so a test can call
        // PlaceView again without replacing the built-in again. It answers the same camera
        // whichever view is asked for.
        m_camera.Replace("view_get_camera", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&result, ViewCamera);
        });
        PlaceView(0, 0, 1024, 600);
        // The block and weight overlays return at once while Debug is 0, so without this line most
        // tests here would see no drawing.
        Global(var::Debug) = 1;
        Global(var::StageTop) = 0;
        m_recorder.emplace(std::initializer_list<const char*>{"draw_set_font", "draw_set_halign", "draw_set_valign",
                                                              "draw_rectangle", "draw_roundrect", "draw_text"},
                           std::initializer_list<const char*>{"draw_set_colour", "draw_set_alpha"});
    }
    void TearDown() override {
        // The recorder is dropped before the base teardown, the reverse of the order in SetUp.
        // m_camera has no such step and lasts until the fixture object is destroyed.
        m_recorder.reset();
        GameCodeTest::TearDown();
    }

    // View 0 shows the rectangle; ViewWidth and ViewHeight say its size.
    void PlaceView(double x, double y, double width, double height) {
        // Position and size reach the overlays by two routes: the scripts get the view's position
        // through the camera, while ViewCells takes the size from the two globals. Both must be
        // set together or the cell window would not match the camera.
        ViewCamera = Call("camera_create_view", {x, y, width, height}).v.real;
        Global(var::ViewWidth) = width;
        Global(var::ViewHeight) = height;
    }
    game_testing::BuiltinRecorder& Drawn() { return *m_recorder; }
    static double Colour() { return Call("draw_get_colour").v.real; }
    static double Alpha() { return Call("draw_get_alpha").v.real; }
    static std::string Handle(const Value& grid) { return std::to_string(static_cast<int>(grid.Real())); }
    // The console lines since the last call, which forgets them.
    static Calls TakeLines() { return std::exchange(GameCodeTest::Lines(), {}); }

private:
    game_testing::ReplacedBuiltins m_camera;
    std::optional<game_testing::BuiltinRecorder> m_recorder;
};

// rfind with position 0 can match only at the start, so this counts calls that begin with the
// prefix, such as "draw_text" with whatever arguments.
size_t CountOf(const Calls& calls, const std::string& prefix) {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// View 0 from x 33 to 96: the column at 32 lies one pixel left of it, the one at 96 on its right edge.
TEST_F(DebugGridDisplays, DisplayGridPaintsMarkedCellsOfTheViewInTheColourOfTheirCode) {
    // Columns at x 0 and 32 are below 33 and are skipped, those at 64 and 96 are painted, and 128
    // is past 96 and ends the row.
    PlaceView(33, 0, 63, 600);
    // Entries are column, row, value. In row 0 the 1, the -4 and the 5 lie outside the view, which
    // leaves -1 and -7; row 5 has a 1 for black and a -4, which is in no colour table entry and so
    // comes out magenta.
    const Value grid = Grid(6, 6, 0, {{0, 0, 1}, {1, 0, -4}, {2, 0, -1}, {3, 0, -7}, {4, 0, 5}, {2, 5, 1}, {3, 5, -4}});
    EXPECT_EQ(Run(kzl_Script_DisplayGrid, grid).Real(), 0);
    // The full list fixes the order as well as the content: row by row, each square at alpha 0.5
    // and its label at alpha 1. The last three calls come from SetDefaultAlignment, which runs
    // once after the loops.
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_set_font(3)",
                     "draw_set_alpha(0.5)", "draw_set_colour(16776960)", "draw_rectangle(64, 0, 96, 32, 0)",
                     "draw_set_alpha(1)", "draw_text(64, 0, \"64,0\")",
                     "draw_set_alpha(0.5)", "draw_set_colour(255)", "draw_rectangle(96, 0, 128, 32, 0)",
                     "draw_set_alpha(1)", "draw_text(96, 0, \"96,0\")",
                     "draw_set_alpha(0.5)", "draw_set_colour(0)", "draw_rectangle(64, 160, 96, 192, 0)",
                     "draw_set_alpha(1)", "draw_text(64, 160, \"64,160\")",
                     "draw_set_alpha(0.5)", "draw_set_colour(16711935)", "draw_rectangle(96, 160, 128, 192, 0)",
                     "draw_set_alpha(1)", "draw_text(96, 160, \"96,160\")",
                     "draw_set_font(1)", "draw_set_halign(0)", "draw_set_valign(0)"}));
    // The rows start at the stage's top.
    Global(var::StageTop) = 64;
    // With the top at 64 the loop skips rows 0 and 1. The row index is still y / 32, so the two
    // cells at y 160 are read from row 5 as before.
    Run(kzl_Script_DisplayGrid, grid);
    EXPECT_EQ(CountOf(Drawn().Take(), "draw_rectangle"), 2u);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugGridDisplays, BlockAndWeightGridsDrawNothingOutsideDebugMode) {
    // A colour and an alpha that neither overlay uses, so that a change by either script would
    // show in the checks at the end.
    Call("draw_set_colour", {12345});
    Call("draw_set_alpha", {0.3});
    // The two set-up calls above were recorded too; taking them here leaves the recorder empty for
    // the check.
    Drawn().Take();
    Global(var::Debug) = 0;
    // Every cell is 1, so both overlays would have something to paint if the debug check did not
    // stop them.
    const Value grid = Grid(40, 30, 1);
    EXPECT_EQ(Run(kzl_Script_DisplayBlockGrid, grid).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_DisplayWeightGrid, grid).Real(), 0);
    EXPECT_TRUE(Drawn().Calls().empty());
    EXPECT_EQ(Colour(), 12345);
    EXPECT_NEAR(Alpha(), 0.3, 0.01);  // kept as a byte
}

// A 1024 x 600 view covers 32 x 18 cells; the window stops one short of both.
TEST_F(DebugGridDisplays, DisplayBlockGridMarksBlockedCellsOfTheViewWindow) {
    // The grid is larger than the view both ways, so the view's window, not the grid's size, sets
    // the limit: 32 - 1 = 31 columns and 18 - 1 = 17 rows.
    EXPECT_EQ(Run(kzl_Script_DisplayBlockGrid, Grid(40, 30, 1)).Real(), 0);
    const Calls calls = Drawn().Take();
    EXPECT_EQ(CountOf(calls, "draw_roundrect"), 31u * 17u);
    // The colour is set again for every blocked cell, which makes its count equal to that of the
    // squares.
    EXPECT_EQ(CountOf(calls, "draw_set_colour(0)"), 31u * 17u);
    ASSERT_GE(calls.size(), 2u);
    // Index 0 is the colour call, so the first square is at index 1. Its corners are given with
    // the larger one first, 25 before 7.
    EXPECT_EQ(calls[1], "draw_roundrect(25, 25, 7, 7, 0)");
    // The last cell is column 30, row 16: 30 * 32 + 25 = 985 and 16 * 32 + 25 = 537, with the
    // opposite corner 18 pixels up and left.
    EXPECT_EQ(calls.back(), "draw_roundrect(985, 537, 967, 519, 0)");
    EXPECT_EQ(Colour(), 0);
    // Only value 1 is blocked; a window reaching past the grid reads only the grid's cells.
    PlaceView(-64, 0, 1024, 600);
    // The view's left edge gives column -2, raised to 0, and its right end 29 is lowered to the
    // grid's width 3. Of the four marked cells only column 2, row 1 equals 1; the 1.5 shows that
    // the value is not rounded before the comparison.
    Run(kzl_Script_DisplayBlockGrid, Grid(3, 2, 0, {{0, 0, 2}, {1, 0, -1}, {2, 1, 1}, {0, 1, 1.5}}));
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_set_colour(0)", "draw_roundrect(89, 57, 71, 39, 0)"}));
    EXPECT_TRUE(errors.All().empty());
}

// The colour is set only when it differs from the one of the moment (yellow to begin with).
TEST_F(DebugGridDisplays, DisplayWeightGridPaintsEachCodeInItsColourWithTheValueBeside) {
    // This view is exactly 4 x 2 cells. The weight window is not shortened as the block window is,
    // so the whole grid is visited.
    PlaceView(0, 0, 128, 64);
    Call("draw_set_colour", {65535});
    // Forgets the colour call made above, so the expected list starts with the script's own alpha.
    Drawn().Take();
    // 12 is 4 and 8 together and matches no single code, so it is yellow. 4096 at column 1 is left
    // out entirely, while column 2, left at 0, is painted yellow and labelled "0".
    const Value grid = Grid(4, 2, 0,
                            {{0, 0, 12}, {1, 0, 4096}, {3, 0, 4}, {0, 1, 32768}, {1, 1, 1073741824}, {2, 1, 16777216},
                             {3, 1, 12}});
    EXPECT_EQ(Run(kzl_Script_DisplayWeightGrid, grid).Real(), 0);
    // The first two squares need no colour call because yellow is already set. Each square runs
    // from 8 pixels before its cell to 40 after the cell's corner, so column 2 spans 56 to 104.
    // The dark codes check Rgb: 32 + 256 * 32 + 65536 * 96 = 6299680.
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_set_alpha(0.8)",
                     "draw_rectangle(-8, -8, 40, 40, 0)", "draw_text(-16, -16, \"12\")",
                     "draw_rectangle(56, -8, 104, 40, 0)", "draw_text(48, -16, \"0\")",
                     "draw_set_colour(65280)", "draw_rectangle(88, -8, 136, 40, 0)", "draw_text(80, -16, \"4\")",
                     "draw_set_colour(4210752)", "draw_rectangle(-8, 24, 40, 72, 0)", "draw_text(-16, 16, \"32768\")",
                     "draw_set_colour(6299680)", "draw_rectangle(24, 24, 72, 72, 0)",
                     "draw_text(16, 16, \"1073741824\")",
                     "draw_set_colour(1052768)", "draw_rectangle(56, 24, 104, 72, 0)",
                     "draw_text(48, 16, \"16777216\")",
                     "draw_set_colour(65535)", "draw_rectangle(88, 24, 136, 72, 0)", "draw_text(80, 16, \"12\")",
                     "draw_set_alpha(1)"}));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugGridDisplays, TheWeightDumpShowsEachCodeAsItsSymbol) {
    // The longest value as a number is 4096, so the columns are four characters wide even though
    // its symbol ".." has only two.
    const Value grid = Grid(3, 2, 0, {{1, 0, 4096}, {2, 0, 4}, {0, 1, 8}, {1, 1, 123}});
    // Drops console lines left from before, so that the emptiness check after the dump speaks of
    // this dump alone.
    TakeLines();
    EXPECT_EQ(Run(kzl_Script_DisplayDebugWeightGrid, grid, "weights.txt").Real(), 0);
    EXPECT_EQ(sandbox.Read(sandbox.SaveFolder() + "weights.txt"), "\r\n  DS Grid: " + Handle(grid) +
                                                                      "\r\n  Size: 3 x 2\r\n\r\n"
                                                                      "   | 0    | 1    | 2    |\r\n"
                                                                      "   --------------------\r\n"
                                                                      " 0 | 0    , ..   , @P   |\r\n"
                                                                      " 1 | @1   , 123  , 0    |\r\n"
                                                                      "   --------------------\r\n"
                                                                      "\r\n");
    // A dump that goes to a file leaves nothing on the console.
    EXPECT_TRUE(TakeLines().empty());
    // Every code's symbol, the cell at row 2, column 2 as "[]" unless it is 0, and labels after the numbers.
    const Value codes = Grid(14, 3, 0,
                             {{0, 0, 1073741824}, {1, 0, 4}, {2, 0, 8}, {3, 0, 16}, {4, 0, 32}, {5, 0, 64},
                              {6, 0, 1048576}, {7, 0, 2097152}, {8, 0, 4194304}, {9, 0, 8388608}, {10, 0, 16777216},
                              {11, 0, 32768}, {12, 0, 12}, {13, 0, 4096}, {2, 2, 5}});
    // Without a file name the default "" sends the table to the console. The columns are now ten
    // wide, from the digits of 1073741824.
    Run(kzl_Script_DisplayDebugWeightGrid, codes);
    const Calls printed = TakeLines();
    // A blank line, the title, the header, a rule, three rows, a rule and a blank line. Row r is
    // therefore at index 4 + r, which the checks below rely on.
    ASSERT_EQ(printed.size(), 9u);
    EXPECT_EQ(printed[1], "  DS Grid: " + Handle(codes) + "  Size: 14 x 3\n");
    EXPECT_EQ(printed[4], " 0 |  X         , @P         , @1         , @2         , @3         , @4         , "
                          "!4         , !3         , !2         , !1         , !E         , 32768      , "
                          "12         , ..         |\n");
    // Only the first four columns are compared; the rest of this row is zeros.
    EXPECT_EQ(printed[6].rfind(" 2 | 0          , 0          , []         , 0          ,", 0), 0u) << printed[6];
    // WeightSymbol answers "[]" for this position whatever the cell holds, so a plain 0 in the
    // next dump comes from DumpGrid itself.
    Call("ds_grid_set", {Arg(*codes.Raw()), 2, 2, 0});
    Run(kzl_Script_DisplayDebugWeightGrid, codes);
    const std::string row = TakeLines()[6];
    EXPECT_EQ(row.rfind(" 2 | 0          , 0          , 0          , 0          ,", 0), 0u) << row;
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugGridDisplays, AOneCellWeightDumpEndsEveryRowWithABar) {
    const Value grid = Grid(1, 1);
    TakeLines();
    Run(kzl_Script_DisplayDebugWeightGrid, grid);
    // The only column is also the last one, so its cell is closed by a bar and no comma is
    // written.
    EXPECT_EQ(TakeLines(), (Calls{"\n", "  DS Grid: " + Handle(grid) + "  Size: 1 x 1\n", "   | 0 |\n", "   ----\n",
                                  " 0 | 0 |\n", "   ----\n", "\n"}));
    EXPECT_EQ(Text(Global(var::_delimiter)), "|");
    // Labels follow the column numbers, cut to the cell width.
    const Value labels = [] {
        Value array;
        kzl::SetElement(array, 0, "ab");
        kzl::SetElement(array, 1, "c");
        return array;
    }();
    TakeLines();
    // The cells are three wide plus a blank, so "0 ab" just fills its header cell and "1 c" gets
    // one blank.
    Run(kzl_Script_DisplayDebugWeightGrid, Grid(2, 1, 123), "", labels);
    EXPECT_EQ(TakeLines()[2], "   | 0 ab| 1 c |\n");
    EXPECT_EQ(Text(Global(var::_delimiter)), "|");
}

TEST_F(DebugGridDisplays, AWeightDumpOutsideTheSaveAreaWritesNothing) {
    TakeLines();
    // The name climbs out of the save folder, so the file cannot be opened and the table goes
    // neither there nor to the console.
    Run(kzl_Script_DisplayDebugWeightGrid, Grid(2, 2), "../x");
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() + "/x"));
    EXPECT_TRUE(errors.All().empty());
    // The failure message is the last line, so no part of the dump follows it.
    EXPECT_EQ(TakeLines().back(), "ERROR!!! :: Failed to open file: ../x\n");
}

TEST_F(DebugGridDisplays, ACallWithoutAGridRaisesTheArgumentError) {
    // Debug is still 1 from SetUp, which this test needs: outside debug mode two of these scripts
    // return before they read the argument.
    for (CompiledScript script : {kzl_Script_DisplayGrid, kzl_Script_DisplayBlockGrid, kzl_Script_DisplayWeightGrid,
                                  kzl_Script_DisplayDebugWeightGrid}) {
        const size_t before = errors.All().size();
        Run(script);
        // Makes sure that the entry at index before exists. Only that first error is compared, as
        // more may follow when a script goes on without a grid.
        ASSERT_GT(errors.All().size(), before);
        EXPECT_EQ(errors.All()[before], "referencing argument index out of range 0");
    }
}

TEST_F(DebugGridDisplays, AHandleThatNamesNoGridDrawsNoCell) {
    for (CompiledScript script : {kzl_Script_DisplayGrid, kzl_Script_DisplayBlockGrid, kzl_Script_DisplayWeightGrid,
                                  kzl_Script_DisplayDebugWeightGrid}) {
        EXPECT_EQ(Run(script, 999).Real(), 0);
    }
    const Calls calls = Drawn().Take();
    // Calls that set the font, colour or alpha may still happen, so only those that paint or label
    // a cell are counted.
    EXPECT_EQ(CountOf(calls, "draw_rectangle") + CountOf(calls, "draw_roundrect") + CountOf(calls, "draw_text"), 0u);
}

}  // namespace debug_grid_displays_test
