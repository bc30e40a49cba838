// The debug font: the 256 x 128 image of built-in image 15 and the rectangle of each of its glyphs. The image is
// drawn at build time from a TrueType font into exactly these rectangles; the debug overlay and the default font
// of older data files read both.
#pragma once

#include <cstdint>

struct DebugFontGlyph {
    uint8_t u, v;   // top-left corner in the image
    uint8_t width;  // also the advance
    uint8_t height;
};

constexpr int32_t kDebugFontFirst = 32;
constexpr int32_t kDebugFontGlyphCount = 105;  // characters 32 to 136
constexpr int32_t kDebugFontImageWidth = 256;
constexpr int32_t kDebugFontImageHeight = 128;

// Rows start at v = 2, 17, 32, 48, 65, 81 and 103 or 104. Columns 0 to 6 of the first row stay empty: the space
// at u = 255 reaches past the right edge, and a repeating sampler reads them in its place.
constexpr DebugFontGlyph kDebugFontGlyphs[kDebugFontGlyphCount] = {
    {255, 2, 7, 13}, {7, 2, 7, 13}, {15, 2, 8, 13}, {24, 2, 11, 13}, {36, 2, 10, 13}, {47, 2, 13, 13},
    {61, 2, 12, 13}, {74, 2, 5, 13}, {80, 2, 7, 13}, {88, 2, 7, 13}, {96, 2, 9, 13}, {106, 2, 11, 13},
    {118, 2, 5, 13}, {124, 2, 7, 13}, {132, 2, 5, 13}, {138, 2, 7, 13}, {0, 17, 11, 13}, {12, 17, 11, 13},
    {24, 17, 11, 13}, {36, 17, 11, 13}, {48, 17, 11, 13}, {60, 17, 11, 13}, {72, 17, 11, 13}, {84, 17, 11, 13},
    {96, 17, 11, 13}, {108, 17, 11, 13}, {120, 17, 5, 13}, {126, 17, 5, 13}, {132, 17, 11, 13}, {144, 17, 11, 13},
    {156, 17, 11, 13}, {168, 17, 9, 13}, {0, 32, 13, 13}, {14, 32, 11, 13}, {26, 32, 11, 13}, {38, 32, 11, 13},
    {50, 32, 12, 13}, {63, 32, 10, 13}, {74, 32, 10, 13}, {85, 32, 12, 13}, {98, 32, 12, 13}, {111, 32, 5, 13},
    {117, 32, 7, 13}, {125, 32, 11, 13}, {137, 32, 9, 13}, {147, 32, 14, 13}, {162, 32, 12, 13}, {175, 32, 13, 13},
    {0, 48, 10, 15}, {11, 48, 13, 15}, {25, 48, 11, 15}, {37, 48, 10, 15}, {48, 48, 10, 15}, {59, 48, 11, 15},
    {71, 48, 9, 15}, {81, 48, 15, 15}, {97, 48, 11, 15}, {109, 48, 11, 15}, {121, 48, 10, 15}, {132, 48, 6, 15},
    {139, 48, 7, 15}, {147, 48, 6, 15}, {154, 48, 11, 15}, {166, 48, 9, 15}, {0, 65, 10, 14}, {11, 65, 9, 14},
    {21, 65, 11, 14}, {33, 65, 10, 14}, {44, 65, 11, 14}, {56, 65, 11, 14}, {68, 65, 7, 14}, {76, 65, 10, 14},
    {87, 65, 10, 14}, {98, 65, 5, 14}, {104, 65, 6, 14}, {111, 65, 10, 14}, {122, 65, 5, 14}, {128, 65, 15, 14},
    {144, 65, 10, 14}, {155, 65, 10, 14}, {0, 81, 10, 15}, {11, 81, 10, 15}, {22, 81, 7, 15}, {30, 81, 9, 15},
    {40, 81, 7, 15}, {48, 81, 10, 15}, {59, 81, 10, 15}, {70, 81, 15, 15}, {86, 81, 10, 15}, {97, 81, 10, 15},
    {108, 81, 9, 15}, {118, 81, 10, 15}, {129, 81, 4, 15}, {134, 81, 8, 15}, {143, 81, 11, 15}, {0, 103, 9, 13},
    {10, 103, 9, 13}, {20, 103, 9, 13}, {30, 103, 9, 13}, {40, 103, 9, 13}, {50, 104, 9, 13}, {60, 104, 9, 13},
    {70, 104, 9, 13}, {80, 104, 9, 13}, {90, 104, 9, 13},
};

// The image's coverage, one byte per pixel, rows from the top (made at build time).
extern const uint8_t kDebugFontAlpha[kDebugFontImageWidth * kDebugFontImageHeight];
