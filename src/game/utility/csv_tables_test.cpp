#include "game/utility/csv_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/scoped_data_home.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace csv_tables_test {

using game_testing::Text;
using kzl::Value;
using Rows = std::vector<std::vector<std::string>>;

class CsvTables : public game_testing::GameCodeTest {};

// The cells of a table, each as text ("<n>" for a number n); no rows for a value that is no array.
Rows CellsOf(const Value& table) {
    Rows rows;
    const TaggedValue* v = table.Raw();
    if (v->kind != VALUE_ARRAY || v->arr == nullptr) return rows;
    for (int32_t i = 0; i < v->arr->rowCount; ++i) {
        std::vector<std::string> row;
        for (int32_t j = 0; j < v->arr->rows[i].length; ++j) {
            const TaggedValue& cell = v->arr->rows[i].cells[j];
            const char* text = Value_GetStringText(&cell);
            row.push_back(cell.kind == VALUE_STRING ? (text != nullptr ? text : "")
                                                    : "<" + std::to_string(static_cast<int>(cell.real)) + ">");
        }
        rows.push_back(row);
    }
    return rows;
}

// A table of the rows; a row without cells exists only below a row with cells.
Value Table(const Rows& rows) {
    Value table;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            kzl::SetElement(table, static_cast<int32_t>(i * ARRAY_INDEX_STRIDE + j), rows[i][j].c_str());
        }
    }
    return table;
}

TEST_F(CsvTables, CsvLoadSplitsEachLineIntoTextCells) {
    const struct {
        const char* file;
        const char* separator;  // null: the default
        Rows rows;
    } cases[] = {
        {"a,b,c", nullptr, {{"a", "b", "c"}}},
        {"a,,b", nullptr, {{"a", "", "b"}}},
        {",a", nullptr, {{"", "a"}}},
        {"a,b,", nullptr, {{"a", "b"}}},
        {",", nullptr, {{""}}},
        {"a, \"b,c\"", nullptr, {{"a", " \"b", "c\""}}},
        {"1,2", nullptr, {{"1", "2"}}},
        {"a\n\nb\n", nullptr, {{"a"}, {}, {"b"}}},
        {"a\nb", nullptr, {{"a"}, {"b"}}},
        {"a;b", ";", {{"a", "b"}}},
        {"a, b", ", ", {{"a", " b"}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "table" + std::to_string(++n);
        sandbox.PutGameFile(name + ".csv", c.file);
        const Value table = c.separator != nullptr ? Run(kzl_Script_CsvLoad, name.c_str(), c.separator)
                                                   : Run(kzl_Script_CsvLoad, name.c_str());
        EXPECT_EQ(CellsOf(table), c.rows) << c.file;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(CsvTables, CsvLoadWritesADebugLinePerCell) {
    sandbox.PutGameFile("cells.csv", "a,,b\n");
    Run(kzl_Script_CsvLoad, "cells");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Array[0,0] = a\n", "Array[0,1] = \n", "Array[0,2] = b\n"}));
}

TEST_F(CsvTables, CsvLoadOfAnEmptyOrMissingFileGivesUndefined) {
    sandbox.PutGameFile("empty.csv", "");
    EXPECT_EQ(Run(kzl_Script_CsvLoad, "empty").Raw()->kind, VALUE_UNDEFINED);
    EXPECT_EQ(Run(kzl_Script_CsvLoad, "missing").Raw()->kind, VALUE_UNDEFINED);
    EXPECT_TRUE(errors.All().empty());
}

// A cell past the width of a row would land in the next row: it is left out, and the log says so.
TEST_F(CsvTables, CsvLoadLeavesOutTheCellsPastTheWidthOfARow) {
    sandbox.PutGameFile("wide.csv", std::string(ARRAY_INDEX_STRIDE, ',') + "x\nnext\n");
    const Rows wide = CellsOf(Run(kzl_Script_CsvLoad, "wide"));
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], std::vector<std::string>(ARRAY_INDEX_STRIDE, ""));
    EXPECT_EQ(wide[1], std::vector<std::string>{"next"});
    ASSERT_EQ(Lines().size(), ARRAY_INDEX_STRIDE + 2u);
    EXPECT_EQ(Lines()[ARRAY_INDEX_STRIDE - 1], "Array[0,31999] = \n");
    EXPECT_NE(Lines()[ARRAY_INDEX_STRIDE].find(
                  "@CsvLoad() Line 0 has more cells than a table row holds: the rest is dropped"),
              std::string::npos);
    EXPECT_EQ(Lines().back(), "Array[1,0] = next\n");
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(CsvTables, CsvSaveWritesOneLinePerRowAndCountsInTheCallersI) {
    const Rows rows = {{"a", "b"}, {}, {"c", "d", "e"}};
    Run(kzl_Script_CsvSave, "saved", Table(rows));
    EXPECT_EQ(Value(Global(var::i)).Real(), 3);
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "saved.csv"), "a,b\r\n\r\nc,d,e\r\n");
    // Only the last character of a longer separator is dropped at the end of a row.
    Run(kzl_Script_CsvSave, "wide", Table({{"a", "b"}}), ", ");
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "wide.csv"), "a, b,\r\n");
    // A value that is no array is a table without rows.
    Run(kzl_Script_CsvSave, "none", 5);
    EXPECT_EQ(Value(Global(var::i)).Real(), 0);
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "none.csv"), "");
    EXPECT_TRUE(errors.All().empty());

    // What was saved loads back (the save area is a place the loader looks).
    runner::WorkingDirectory = sandbox.SaveFolder();
    EXPECT_EQ(CellsOf(Run(kzl_Script_CsvLoad, "saved")), rows);
}

TEST_F(CsvTables, CsvSaveToAFileThatCannotBeOpenedWritesNothing) {
    // A place outside the game folder and the save area: the sandbox refuses it.
    const std::string name = sandbox.Root() + "/elsewhere/locked";
    Global(var::i) = 7;
    Run(kzl_Script_CsvSave, name.c_str(), Table({{"a"}, {"b"}}));
    EXPECT_EQ(Value(Global(var::i)).Real(), 0);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(TempSandbox::Read(name + ".csv"), "<missing>");
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), "!WRN! F:0 T:0 - [@CsvSave() Failed to open: " + name + ".csv] \n");
}

TEST_F(CsvTables, CsvPrintWritesEveryCellWithACommaAndABlank) {
    Run(kzl_Script_CSVPrint, Table({{}, {"a", "b"}}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"\n", "a, b, \n"}));
}

TEST_F(CsvTables, CsvExampleSetsCellTwoTwoAndSavesTesting) {
    sandbox.PutGameFile("demo.csv", "x,y\n");
    Run(kzl_Script_CsvExample);
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "testing.csv"), "x,y\r\n\r\n0,0,AWESOME\r\n");
}

// A headless run whose Create event saves a two-row table as "testing".
void SaverCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSaver_Create_0");
    kzl::CallScript(s, kzl_Script_CsvSave, "testing", Table({{"a", "b"}, {"c"}}));
}

constexpr CompiledFunction kSaverFunctions[] = {{"kzl_Object_ObjSaver_Create_0", SaverCreate, nullptr}};

TEST(CsvRun, ACreateEventSavesTestingInTheSaveArea) {
    const game_testing::ScopedDataHome dataHome;
    const std::string& home = dataHome.Folder();
    TestGame game;
    datafile::ObjectDefinition saver;
    saver.name = "ObjSaver";
    saver.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects = {saver};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    {
        game_testing::RunFunctions = kSaverFunctions;
        RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(1);
        harness.End();
    }
    EXPECT_EQ(TempSandbox::Read(home + "/test_game/testing.csv"), "a,b\r\nc\r\n");
}

}  // namespace csv_tables_test
