#include "game/utility/csv_tables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The packed index of table[row, column].
int32_t PackedIndex(int64_t row, int64_t column) { return static_cast<int32_t>(row * ARRAY_INDEX_STRIDE + column); }
int32_t Cell(const Value& row, const Value& column) { return PackedIndex(row.Int64(), column.Int64()); }

// How many cells row r of a table holds: a column past a row's width would name a cell of the next row, and a row
// past the last one a packed index reaches (computed in 64 bits, it would wrap around in 32) holds none.
int64_t RowWidth(int64_t row) {
    return std::clamp<int64_t>(int64_t{INT32_MAX} - row * ARRAY_INDEX_STRIDE + 1, 0, ARRAY_INDEX_STRIDE);
}

// The cells of a line, at most width of them (cut tells whether more followed). Each cell ends at the separator's
// first character; the last cell is the rest of the line.
std::vector<Value> SplitLine(kzl::Scope& s, Value line, const Value& separator, int64_t width, bool& cut) {
    std::vector<Value> cells;
    cut = false;
    while (fn::string_length(s, line) > 0) {
        if (static_cast<int64_t>(cells.size()) == width) {
            cut = true;
            break;
        }
        if (!(fn::string_count(s, separator, line) > 0)) {
            cells.push_back(fn::string_copy(s, line, 1, fn::string_length(s, line)));
            break;
        }
        const Value at = fn::string_pos(s, separator, line);
        cells.push_back(fn::string_copy(s, line, 1, at - 1));
        line = fn::string_delete(s, line, 1, at);
    }
    return cells;
}

}  // namespace

// Reads working_directory + name + ".csv" into table[line, cell], one debug line per stored cell. A file that does
// not open gives undefined at once (reading on from the failed handle would never reach its end). What the table
// cannot hold is logged and left out: the cells of a line past the width of a row, and every line past the last
// row. A line's cells are stored from the last one back, so that its row grows once rather than once per cell.
TaggedValue& kzl_Script_CsvLoad(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_CsvLoad");
    const Value separator = argc > 1 ? Argument(argc, args, 1) : Value(",");
    Value table;
    const Value file = fn::file_text_open_read(
        s, s.Var(builtin_var::working_directory) + fn::string(s, Argument(argc, args, 0)) + ".csv");
    if (file < 0) return Return(result, Value());
    for (int64_t row = 0; !fn::file_text_eof(s, file); ++row) {
        const Value line = fn::file_text_read_string(s, file);
        const Value rowText = fn::string(s, static_cast<double>(row));
        if (RowWidth(row) == 0 && fn::string_length(s, line) > 0) {
            kzl::CallScript(s, kzl_Script_WLog,
                            Value("@CsvLoad() Line ") + rowText +
                                " is past the last row of a table: the rest of the file is not read");
            break;
        }
        bool cut = false;
        const std::vector<Value> cells = SplitLine(s, line, separator, RowWidth(row), cut);
        for (size_t column = cells.size(); column-- > 0;) {
            kzl::SetElement(table, PackedIndex(row, static_cast<int64_t>(column)), cells[column]);
        }
        for (size_t column = 0; column < cells.size(); ++column) {
            fn::show_debug_message(s, Value("Array[") + rowText + "," + fn::string(s, static_cast<double>(column)) +
                                          "] = " + fn::string(s, cells[column]));
        }
        if (cut) {
            kzl::CallScript(s, kzl_Script_WLog,
                            Value("@CsvLoad() Line ") + rowText +
                                " has more cells than a table row holds: the rest is dropped");
        }
        fn::file_text_readln(s, file);
    }
    fn::file_text_close(s, file);
    return Return(result, table);
}

// One debug line per row, every cell followed by ", ".
TaggedValue& kzl_Script_CSVPrint(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_CSVPrint");
    const Value table = Argument(argc, args, 0);
    for (Value row = 0; row < fn::array_height_2d(s, table); row += 1) {
        Value text("");
        for (Value column = 0; column < fn::array_length_2d(s, table, row); column += 1) {
            text = text + (fn::string(s, kzl::Element(table, Cell(row, column))) + ", ");
        }
        fn::show_debug_message(s, text);
    }
    return Return(result, 0);
}

// Writes name + ".csv" one line per row, the cells joined by the separator (only its last character is dropped
// at the end of a row). The rows are counted in the caller's i. A file that does not open is logged once and
// nothing is written, leaving i at 0.
TaggedValue& kzl_Script_CsvSave(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_CsvSave");
    const Value name = Argument(argc, args, 0);
    const Value table = Argument(argc, args, 1);
    const Value separator = argc > 2 ? Argument(argc, args, 2) : Value(",");
    const Value fileName = fn::string(s, name) + ".csv";
    const Value file = fn::file_text_open_write(s, fileName);
    if (file < 0) {
        s.Self(var::i) = 0;
        kzl::CallScript(s, kzl_Script_WLog, Value("@CsvSave() Failed to open: ") + fileName);
        return Return(result, 0);
    }
    for (s.Self(var::i) = 0; Value(s.Self(var::i)) < fn::array_height_2d(s, table);
         s.Self(var::i) = Value(s.Self(var::i)) + 1) {
        const Value row = s.Self(var::i);
        Value text("");
        for (Value column = 0; column < fn::array_length_2d(s, table, row); column += 1) {
            text = text + fn::string(s, kzl::Element(table, Cell(row, column)));
            text = text + separator;
        }
        text = fn::string_delete(s, text, fn::string_length(s, text), 1);
        fn::file_text_write_string(s, file, text);
        fn::file_text_writeln(s, file);
    }
    fn::file_text_close(s, file);
    return Return(result, 0);
}

// The family's sample: load "demo", print it, set cell [2, 2] and save the table as "testing".
TaggedValue& kzl_Script_CsvExample(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_CsvExample");
    s.Self(var::my_csv) = kzl::CallScript(s, kzl_Script_CsvLoad, "demo");
    kzl::CallScript(s, kzl_Script_CSVPrint, s.Self(var::my_csv));
    Value table = s.Self(var::my_csv);
    kzl::SetElement(table, 2 * ARRAY_INDEX_STRIDE + 2, "AWESOME");
    s.Self(var::my_csv) = table;
    kzl::CallScript(s, kzl_Script_CsvSave, "testing", s.Self(var::my_csv));
    return Return(result, 0);
}
