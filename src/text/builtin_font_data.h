// The built-in font of newer data files, rendered at build time from a bold monospaced TrueType font at size 11:
// its glyph records (characters 32 to 126 and the substitute U+25AF for missing ones, no kerning pairs) and the PNG
// image they sit on.
#pragma once

#include <cstdint>

#include "text/font.h"

extern const FontGlyph kBuiltinFontGlyphs[];
extern const int32_t kBuiltinFontGlyphCount;
extern const uint8_t kBuiltinFontPng[];
extern const uint32_t kBuiltinFontPngSize;
