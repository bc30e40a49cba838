// For headless runs of widgets in a data file built for the test: the universal input folded in at an input object's
// Begin Step, a callback script that writes "clicked <its id>" to the log, how often a text stands in the log, and
// fonts 0 and 1 whose one character "A" is a solid white block, 10 x 12, on a page of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "data_file_writer.h"
#include "font_writer.h"
#include "game/game_builtins.h"
#include "game/shell/universal_input.h"
#include "texture_writer.h"

namespace widgets_testing {

constexpr int16_t kBlockGlyphWidth = 10;
constexpr int16_t kBlockGlyphHeight = 12;

// The body of "kzl_Script_ClickLog".
inline TaggedValue& ClickLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ClickLog");
    fn::show_debug_message(s, kzl::Value("clicked ") + fn::string(s, kzl::Argument(argc, args, 0)));
    return result;
}

// The body of "kzl_Object_ObjInput_Step_1".
inline void UniversalInputBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInput_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
}

inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The glyph's page entry, the whole of page `page`, and the page itself.
inline datafile::TexturePageEntryInfo BlockGlyphEntry(int16_t page) {
    return {0, 0, kBlockGlyphWidth, kBlockGlyphHeight, 0, 0, kBlockGlyphWidth, kBlockGlyphHeight, kBlockGlyphWidth,
            kBlockGlyphHeight, page};
}
inline std::vector<uint8_t> BlockGlyphPage() {
    return datafile::RawImageFromAlpha(kBlockGlyphWidth, kBlockGlyphHeight,
                                       std::vector<uint8_t>(static_cast<size_t>(kBlockGlyphWidth * kBlockGlyphHeight),
                                                            0xFF));
}

// Fonts 0 and 1, both the block, its glyph at the page entry written from BlockGlyphEntry.
inline void WriteBlockFonts(datafile::DataFileWriter& writer, uint8_t formatVersion, datafile::Mark glyphEntry) {
    datafile::FontInfo font;
    font.name = "fnt_block";
    font.family = "Block";
    font.size = kBlockGlyphHeight;
    font.first = 'A';
    font.last = 'A';
    font.entry = glyphEntry;
    font.glyphs = {
        datafile::FontGlyphInfo{'A', 0, 0, kBlockGlyphWidth, kBlockGlyphHeight, kBlockGlyphWidth, 0, {}}};
    datafile::WriteFonts(writer, formatVersion, {font, font});
}

}  // namespace widgets_testing
