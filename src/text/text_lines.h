// Splitting a text into the lines that drawing and measuring walk: at line feeds, carriage returns and their
// pairs, or, with a maximum width, by words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontZK;

// The whole text as 32-bit characters in which each line end is overwritten with 0, and where each line starts.
struct TextLines {
    std::vector<uint32_t> characters;
    std::vector<uint32_t> starts;

    int32_t Count() const { return static_cast<int32_t>(starts.size()); }
    const uint32_t* Line(int32_t k) const { return characters.data() + starts[static_cast<size_t>(k)]; }
};

// A negative maximum width means no wrapping; wrapping measures with the font's unscaled advances. A null text
// gives no lines.
void Text_SplitLines(const char* text, int32_t maxWidth, CFontZK* font, TextLines& out);
