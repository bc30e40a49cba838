/*
 * Turns the text of a CSV file into a grid of strings. The whole file is read into memory and cut
 * into lines first, then each line is cut into fields on its own, so quote state never carries
 * from one line to the next. The first line fixes the width before any cell is written, and later
 * lines are fitted to it. load_csv only checks its argument and passes on the handle or -1.
 */
#include "files/csv.h"

#include <array>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_grid.h"
#include "files/file_builtins.h"
#include "files/load_save.h"

namespace {

std::vector<std::string> SplitFields(const std::string& line) {
    // Starting with one field means that n separating commas give n + 1 fields: a,"b,c", yields a,
    // then b,c, then an empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                fields.back().push_back(c);
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                // Skips the second quote of the pair, which would otherwise be taken as the
                // closing one.
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            // A quote opens a quoted stretch anywhere in a field, not just at its start: a"b,c"d
            // is the single field ab,cd.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        // The last line may lack a line break and then runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        // Dropping empty pieces also handles CR LF, where the LF directly after the CR leaves a
        // piece of length 0.
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void load_csv(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    const char* name = Value_GetStringText(&args[0]);
    if (name == nullptr) {
        Error_Report("load_csv - parameter should be a filename", false);
        return;
    }
    result.real = Csv_LoadToGrid(name);
}

constexpr std::array kCsvBuiltins{FileBuiltin{"load_csv", load_csv, 1}};

}  // namespace

int32_t Csv_LoadToGrid(const char* name) {
    int32_t size = 0;
    uint8_t* bytes = LoadSave_ReadLookup(name, &size);
    if (bytes == nullptr) return -1;
    // The text is built with the explicit size, as the buffer is not assumed to end in a zero, and
    // the buffer can then be freed at once.
    const std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    MemoryManager::Free(bytes);

    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) return -1;
    const auto width = static_cast<int32_t>(SplitFields(lines[0]).size());
    const auto height = static_cast<int32_t>(lines.size());
    const int32_t handle = DsGrid_Create(width, height);
    CDS_Grid* grid = dsGrids.Find(handle);
    if (grid == nullptr || grid->Width() != width || grid->Height() != height) {
        // The cells could not be had: the grid cannot be filled.
        if (grid != nullptr) {
            // The table entry is cleared before the delete, so the handle never refers to a freed
            // grid.
            dsGrids.slots[handle] = nullptr;
            delete grid;
        }
        return -1;
    }
    for (int32_t y = 0; y < height; ++y) {
        const std::vector<std::string> fields = SplitFields(lines[static_cast<size_t>(y)]);
        // Both bounds matter: at width 3, a line of two fields sets only x 0 and 1, and a line of
        // four loses its last.
        for (int32_t x = 0; x < width && x < static_cast<int32_t>(fields.size()); ++x) {
            TaggedValue cell;
            Value_InitUndefined(&cell);
            Value_MakeString(&cell, fields[static_cast<size_t>(x)].c_str());
            Grid_SetCell(grid, x, y, &cell);
            Value_Release(&cell);
        }
    }
    return handle;
}

std::span<const FileBuiltin> CsvBuiltins() { return kCsvBuiltins; }
