/*
 * Runs the two map scripts through the game code fixture and compares whole maps as nested vectors
 * of reals. Map3x2 builds the usual subject, three rows by two columns with blank -1 and invalid
 * -999, and Cells turns a script's result into plain numbers. Creation is checked together with
 * the globals it sets; writing is checked by position and by what happens to the caller's copy.
 */
#include "game/utility/value_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/value_array.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace value_map_test {

using kzl::Value;

class ValueMap : public game_testing::GameCodeTest {
protected:
    // The cells of a map, row by row.
    static std::vector<std::vector<double>> Cells(const Value& map) {
        std::vector<std::vector<double>> rows;
        const TaggedValue* v = map.Raw();
        // Anything but an array with storage gives an empty vector, so a map that came back as the
        // real 0 fails the comparison instead of being read through a null pointer.
        if (v->kind != VALUE_ARRAY || v->arr == nullptr) return rows;
        for (int32_t i = 0; i < v->arr->rowCount; ++i) {
            rows.emplace_back();
            // The length is taken per row, so a row that came out too short or too long shows up
            // in the comparison.
            for (int32_t j = 0; j < v->arr->rows[i].length; ++j) {
                rows.back().push_back(Value_GetReal(&v->arr->rows[i].cells[j]));
            }
        }
        return rows;
    }
    Value Map3x2() { return Run(kzl_Script_MMapCreate, 3, 2, -1, -999); }
};

TEST_F(ValueMap, ANewMapHoldsTheBlankValueAndSetsTheGlobals) {
    const Value map = Map3x2();
    EXPECT_EQ(Cells(map), (std::vector<std::vector<double>>{{-1, -1}, {-1, -1}, {-1, -1}}));
    EXPECT_EQ(Value(Global(var::MMapBlankVal)).Real(), -1);
    EXPECT_EQ(Value(Global(var::MMapInvalidVal)).Real(), -999);
}

TEST_F(ValueMap, AMapWithoutCellsIsTheRealZero) {
    // For 5 by 0 the outer loop runs five times but the inner one never does, so the result keeps
    // its starting 0.
    for (const auto& [rows, columns] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-2, 3}}) {
        const Value map = Run(kzl_Script_MMapCreate, rows, columns, -1, -999);
        EXPECT_EQ(map.Raw()->kind, VALUE_REAL) << rows << " x " << columns;
        EXPECT_EQ(map.Real(), 0);
    }
    // The globals are assigned before the loops, so even a map without cells replaces them.
    EXPECT_EQ(Value(Global(var::MMapInvalidVal)).Real(), -999);
}

// Rows are tested against the height, columns against row 0's length; an index within the epsilon of 0 is 0.
TEST_F(ValueMap, SettingACellInsideTheMapChangesItAndOutsideChangesNothing) {
    // Row 1.9 is below the height 3 and truncates to 1, and column 0.5 truncates to 0, so the 7
    // lands in cell [1, 0]. Row 3 and column 2 equal the limits and are already outside.
    const struct {
        double row, column;
        std::vector<std::vector<double>> cells;
    } cases[] = {
        {2, 1, {{-1, -1}, {-1, -1}, {-1, 7}}},   {-0.000005, 0, {{7, -1}, {-1, -1}, {-1, -1}}},
        {1.9, 0.5, {{-1, -1}, {7, -1}, {-1, -1}}}, {3, 0, {{-1, -1}, {-1, -1}, {-1, -1}}},
        {0, -1, {{-1, -1}, {-1, -1}, {-1, -1}}},  {0, 2, {{-1, -1}, {-1, -1}, {-1, -1}}},
        {-1, 0, {{-1, -1}, {-1, -1}, {-1, -1}}},
    };
    for (const auto& c : cases) {
        const Value map = Map3x2();
        EXPECT_EQ(Cells(Run(kzl_Script_MMapSet, map, c.row, c.column, 7)), c.cells) << c.row << ", " << c.column;
    }
}

// The script writes into its own copy: the caller's map changes only when it stores the result.
TEST_F(ValueMap, TheCallersMapKeepsItsCellsUntilTheResultIsStored) {
    Global(var::my_csv) = Map3x2();
    const Value changed = Run(kzl_Script_MMapSet, Value(Global(var::my_csv)), 0, 0, 7);
    EXPECT_EQ(Cells(Global(var::my_csv))[0][0], -1);
    EXPECT_EQ(Cells(changed)[0][0], 7);
}

}  // namespace value_map_test
