// What the debug dumps share: where their lines go, and the table that both grid dumps write.
#pragma once

#include <cstdint>
#include <optional>

#include "core/game_code.h"

namespace hud {

// An optional argument of a dump: the caller's value, or the default when the call has fewer arguments.
inline kzl::Value OptionalArgument(int argc, TaggedValue** args, int n, const kzl::Value& otherwise) {
    return n < argc ? kzl::Argument(argc, args, n) : otherwise;
}

// Whether the value is a text (its kind with the flag bits masked off).
inline bool IsText(const kzl::Value& v) { return (v.Raw()->kind & VALUE_KIND_MASK) == VALUE_STRING; }

// A size a data-structure or array operation answered, as the count a loop runs to: the undefined that answers a
// handle naming no structure (after the operation's own error) counts as none, so the dump goes on and ends.
inline kzl::Value CountOf(const kzl::Value& size) {
    const uint32_t kind = size.Raw()->kind & VALUE_KIND_MASK;
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 ? size : kzl::Value(0);
}

// The lines of one dump: appended to the text file of the save area that a name other than "" names, else passed
// to the debug console one message each. A file that does not open (a name outside the save area, no free
// handle) takes nothing: the open has already said why on the console, and the dump writes no further.
class DumpOutput {
public:
    DumpOutput(kzl::Scope& s, const kzl::Value& file);
    DumpOutput(const DumpOutput&) = delete;
    DumpOutput& operator=(const DumpOutput&) = delete;
    // Closes the file.
    ~DumpOutput();

    bool ToFile() const { return m_handle.has_value(); }
    // The text as a line of its own: on the console one message, in the file the text and a line end.
    void Line(const kzl::Value& text);
    // In the file, a line end: an empty line when nothing precedes it on the line.
    void Break();
    // An empty line of the framing: on the console an empty message, in the file a line end.
    void Blank();

private:
    bool Opened() const { return m_handle.has_value() && *m_handle != -1; }

    kzl::Scope& m_s;
    std::optional<kzl::Value> m_handle;
};

// The text filled with blanks or cut to the width, as scr_string_pad_right makes it.
kzl::Value PadWithBlanks(kzl::Scope& s, const kzl::Value& text, const kzl::Value& width);

// How a grid dump shows a cell other than 0 (0 always shows as "0"), given its column and row.
using DumpCellText = kzl::Value (*)(kzl::Scope& s, const kzl::Value& cell, const kzl::Value& column,
                                    const kzl::Value& row);

// Writes the grid as a table: the heading with handle and size, the header of column numbers (each followed by its
// name when names is an array), a rule, a row per grid row with every cell padded and cut to one width (the
// longest cell text plus one), and the rule again. Each separator written after a cell is also stored in the
// calling instance's _delimiter when separatorInCaller is set.
void DumpGrid(kzl::Scope& s, const kzl::Value& grid, const kzl::Value& file, const kzl::Value& names,
              DumpCellText cellText, bool separatorInCaller);

}  // namespace hud
