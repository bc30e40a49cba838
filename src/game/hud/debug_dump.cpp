/*
 * Formats a grid as a text table and sends its lines to a file or the debug console. DumpGrid
 * makes one DumpOutput, whose constructor picks the destination and whose destructor closes the
 * file when the dump returns. The grid is read twice: once to find the longest cell, then again to
 * write the rows at that width.
 */
#include "game/hud/debug_dump.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/debug_prints.h"

using kzl::Value;

namespace hud {

DumpOutput::DumpOutput(kzl::Scope& s, const Value& file) : m_s(s) {
    // An empty m_handle means the console, -1 a file that did not open, and any other value a
    // handle the destructor must close.
    if (file != "") m_handle = fn::file_text_open_append(s, file);
}

DumpOutput::~DumpOutput() {
    if (Opened()) fn::file_text_close(m_s, *m_handle);
}

void DumpOutput::Line(const Value& text) {
    if (!ToFile()) {
        fn::show_debug_message(m_s, text);
    } else if (Opened()) {
        fn::file_text_write_string(m_s, *m_handle, text);
        fn::file_text_writeln(m_s, *m_handle);
    }
}

// On the console this does nothing, which is why Blank sends an empty message there instead.
void DumpOutput::Break() {
    if (Opened()) fn::file_text_writeln(m_s, *m_handle);
}

void DumpOutput::Blank() {
    if (ToFile()) {
        Break();
    } else {
        Line("");
    }
}

Value PadWithBlanks(kzl::Scope& s, const Value& text, const Value& width) {
    return kzl::CallScript(s, kzl_Script_scr_string_pad_right, text, width, " ");
}

namespace {

// A string is never 0 here: comparing one that holds no number with 0 would raise a conversion error.
bool IsZero(const Value& cell) { return !IsText(cell) && cell == 0; }

}  // namespace

void DumpGrid(kzl::Scope& s, const Value& grid, const Value& file, const Value& names, DumpCellText cellText,
              bool separatorInCaller) {
    const Value width = fn::ds_grid_width(s, grid);
    const Value height = fn::ds_grid_height(s, grid);
    // The loops run to these counts, while the heading prints the sizes as they were answered.
    const Value w = CountOf(width);
    const Value h = CountOf(height);
    DumpOutput out(s, file);
    if (out.ToFile()) {
        out.Break();
        out.Line(Value("  DS Grid: ") + fn::string(s, grid));
        out.Line(Value("  Size: ") + fn::string(s, width) + " x " + fn::string(s, height));
        out.Break();
    } else {
        out.Line("");
        out.Line(Value("  DS Grid: ") + fn::string(s, grid) + "  Size: " + fn::string(s, width) + " x " +
                 fn::string(s, height));
    }
    // Measured on the plain string form, not on what cellText returns, so a longer text from
    // cellText is cut to the column.
    Value longest = 0;
    for (Value y = 0; y < h; y += 1) {
        for (Value x = 0; x < w; x += 1) {
            longest = fn::max(s, longest, fn::string_length(s, fn::string(s, fn::ds_grid_get(s, grid, x, y))));
        }
    }
    const Value cw = longest + 1;
    const Value rw = fn::string_length(s, fn::string(s, height));
    Value header = Value(" ") + PadWithBlanks(s, " ", rw) + " |";
    for (Value x = 0; x < w; x += 1) {
        Value label = fn::string(s, x);
        if (names != -1) label += Value(" ") + kzl::Element(names, static_cast<int32_t>(x.Int64()));
        header += Value(" ") + PadWithBlanks(s, label, cw) + "|";
    }
    out.Line(header);
    // With 3 columns and a longest cell of 5, cw is 6 and the rule has (3 + 1) x 6 = 24 dashes.
    const Value rule = Value(" ") + PadWithBlanks(s, " ", rw) + " " + fn::string_repeat(s, "-", (w + 1) * cw);
    out.Line(rule);
    for (Value y = 0; y < h; y += 1) {
        Value row = Value(" ") + PadWithBlanks(s, fn::string(s, y), rw) + " | ";
        for (Value x = 0; x < w; x += 1) {
            const Value separator = x < w - 1 ? ", " : "|";
            // Stored before cellText runs, so the callback can read the separator of its own cell.
            if (separatorInCaller) s.Self(var::_delimiter) = separator;
            const Value cell = fn::ds_grid_get(s, grid, x, y);
            row += PadWithBlanks(s, IsZero(cell) ? Value("0") : cellText(s, cell, x, y), cw) + separator;
        }
        out.Line(row);
    }
    out.Line(rule);
    out.Blank();
}

}  // namespace hud
