/*
 * Turns arrays, lists, maps and grids into lines of text for the console or a file, and pads and
 * trims strings. The array, list and map dumps read the size, build their lines and pass them to a
 * DumpOutput made from the optional file name; the grid dump leaves all of this to hud::DumpGrid.
 * The size is held twice: as the built-in answered it for the "Size" line, and through
 * hud::CountOf as the loop bound. The array dump calls the trim script to remove its last
 * separator.
 */
#include "game/hud/debug_prints.h"

#include <string>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/hud/debug_dump.h"
#include "game/utility/logic_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The characters with the codes a to b in order (none when a > b), gathered in one buffer so that a wide range
// costs no more than its length.
Value CodeRun(kzl::Scope& s, const Value& a, const Value& b) {
    std::string run;
    // A backward range such as c to a fails the test at once and gives an empty text.
    for (Value c = a; c <= b; c += 1) {
        const Value character = fn::chr(s, c);
        // Adding a null pointer to a std::string is undefined, so a character without text adds
        // nothing.
        run += character.Text() != nullptr ? character.Text() : "";
    }
    return Value(run.c_str());
}

}  // namespace

TaggedValue& kzl_Script_array_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_array_print");
    Return(result, 0);
    const Value array = Argument(argc, args, 0);
    const Value file = hud::OptionalArgument(argc, args, 1, "");
    const Value n = fn::array_length_1d(s, array);
    const Value count = hud::CountOf(n);
    Value line("  Array: [");
    for (int32_t i = 0; Value(i) < count; ++i) line += fn::string(s, kzl::Element(array, i)) + ", ";
    // The trim takes any run of commas and blanks, not just one separator, so a last element "x ,"
    // is printed as "x". With no elements the line ends in "[" and stays whole, giving "[]".
    line = kzl::CallScript(s, kzl_Script_scr_string_trim_right, line, ", ") + "]";
    const Value size = Value("  Size: ") + fn::string(s, n);
    hud::DumpOutput out(s, file);
    if (out.ToFile()) {
        // The file form starts with two line breaks and has no closing blank line, while the
        // console form has one blank line on each side.
        out.Break();
        out.Break();
        out.Line(line);
        out.Line(size);
    } else {
        out.Line("");
        out.Line(line);
        out.Line(size);
        out.Line("");
    }
    return result;
}

TaggedValue& kzl_Script_ds_list_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ds_list_print");
    Return(result, 0);
    const Value list = Argument(argc, args, 0);
    const Value file = hud::OptionalArgument(argc, args, 1, "");
    const Value n = fn::ds_list_size(s, list);
    const Value count = hud::CountOf(n);
    Value w = 0;
    // The widest index sets the column: 12 entries run to index 11, so w is 2 and index 0 is
    // written as "0 ". An empty list leaves w at 0.
    for (Value i = 0; i < count; i += 1) w = fn::max(s, w, fn::string_length(s, fn::string(s, i)));
    hud::DumpOutput out(s, file);
    out.Blank();
    out.Line(Value("  DS List: ") + fn::string(s, list));
    out.Line(Value("  Size: ") + fn::string(s, n));
    if (!out.ToFile()) out.Line("");
    for (Value i = 0; i < count; i += 1) {
        out.Line(Value(" ") + hud::PadWithBlanks(s, fn::string(s, i), w) + " : " +
                 fn::string(s, fn::ds_list_find_value(s, list, i)));
        // In a file this puts a blank line after each entry; on the console the entries follow
        // each other directly.
        out.Break();
    }
    if (!out.ToFile()) out.Line("");
    return result;
}

TaggedValue& kzl_Script_ds_map_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ds_map_print");
    Return(result, 0);
    const Value map = Argument(argc, args, 0);
    const Value file = hud::OptionalArgument(argc, args, 1, "");
    const Value n = fn::ds_map_size(s, map);
    const Value count = hud::CountOf(n);
    Value w = 0;
    Value key = fn::ds_map_find_first(s, map);
    // The walk is bounded by the count, not by what ds_map_find_next answers after the last key.
    // This first pass only measures the longest key.
    for (Value i = 0; i < count; i += 1) {
        w = fn::max(s, w, fn::string_length(s, fn::string(s, key)));
        key = fn::ds_map_find_next(s, map, key);
    }
    hud::DumpOutput out(s, file);
    out.Blank();
    out.Line(Value("  DS Map: ") + fn::string(s, map));
    out.Line(Value("  Size: ") + fn::string(s, n));
    out.Line("  { ");
    // The measuring pass has moved key past the last entry, so the printing pass has to start
    // again from the first.
    key = fn::ds_map_find_first(s, map);
    for (Value i = 0; i < count; i += 1) {
        out.Line(Value("      ") + hud::PadWithBlanks(s, fn::string(s, key), w) + " : " +
                 fn::string(s, fn::ds_map_find_value(s, map, key)));
        key = fn::ds_map_find_next(s, map, key);
    }
    out.Line("  }");
    out.Blank();
    return result;
}

TaggedValue& kzl_Script_ds_grid_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ds_grid_print");
    Return(result, 0);
    const Value grid = Argument(argc, args, 0);
    // Each cell is written as its plain value wherever it lies, so the column and row go unused.
    hud::DumpGrid(s, grid, hud::OptionalArgument(argc, args, 1, ""), hud::OptionalArgument(argc, args, 2, -1),
                  [](kzl::Scope& cs, const Value& cell, const Value&, const Value&) { return fn::string(cs, cell); },
                  false);
    return result;
}

TaggedValue& kzl_Script_scr_string_pad_right(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_scr_string_pad_right");
    const Value text = Argument(argc, args, 0);
    const Value width = Argument(argc, args, 1);
    const Value pad = Argument(argc, args, 2);
    // The number of characters missing, held at 0 when the text is already wide enough.
    const Value n = fn::max(s, 0, width - fn::string_length(s, text));
    const Value k = fn::string_length(s, pad);
    // Whole copies of the pad come first, then the part that is left over. For "ab", width 7 and
    // pad "xy", n is 5 and k is 2: two copies and one more character give "abxyxyx".
    const Value padded = text + fn::string_repeat(s, pad, kzl::Div(n, k)) +
                         fn::string_copy(s, pad, 1, kzl::CallScript(s, kzl_Script_GetMod, n, k));
    // This cut matters only for a text longer than the width, to which nothing was added: "abcdef"
    // at width 3 becomes "abc".
    return Return(result, fn::string_copy(s, padded, 1, width));
}

// Each range "a..e" is written out before the trim; a ".." at the very start of the set stays as it is.
TaggedValue& kzl_Script_scr_string_trim_right(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_scr_string_trim_right");
    const Value text = Argument(argc, args, 0);
    Value chars = hud::OptionalArgument(argc, args, 1, " ");
    for (Value p = fn::string_pos(s, "..", chars); p >= 2 && fn::string_length(s, chars) > 2;
         p = fn::string_pos(s, "..", chars)) {
        // p is the 1-based place of the first dot, so the range's ends stand at p - 1 and p + 2.
        // In "a..c-" p is 2, the ends are "a" and "c", and the set becomes "abc-".
        const Value a = fn::ord(s, fn::string_char_at(s, chars, p - 1));
        const Value b = fn::ord(s, fn::string_char_at(s, chars, p + 2));
        chars = fn::string_copy(s, chars, 1, p - 2) + CodeRun(s, a, b) + fn::string_delete(s, chars, 1, p + 2);
    }
    // Positions count from 1, so last is both the place of the final character and the length to
    // keep. It reaches 0 when the whole text is trimmed.
    Value last = fn::string_length(s, text);
    while (last > 0 && fn::string_pos(s, fn::string_char_at(s, text, last), chars) > 0) last -= 1;
    return Return(result, fn::string_copy(s, text, 1, last));
}
