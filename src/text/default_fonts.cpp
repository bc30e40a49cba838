/*
 * Builds the font used when no other is set, choosing between two sources by the data format flag
 * at the moment of the call. Both builders follow the same path: make an empty CFontZK, fill in
 * its properties, load an image into a texture slot, cover it with one page entry, then hand over
 * the glyph table. The caller owns the result.
 */
#include "text/default_fonts.h"

#include <algorithm>
#include <vector>

#include "datafile/game_data.h"
#include "graphics/builtin_images.h"
#include "graphics/debug_font.h"
#include "graphics/texture_slots.h"
#include "text/builtin_font_data.h"
#include "text/font.h"

namespace {

// The entry starts at 0, 0 and spans the image unscaled, so glyph positions are plain image
// pixels. A slot without a texture gives a zero-sized entry.
void TakeWholeTexture(CFontZK& font, int32_t slot) {
    font.texture = slot;
    const TextureSlot* texture = GR_Texture_GetSlot(slot);
    const auto w = static_cast<int16_t>(texture != nullptr ? texture->width : 0);
    const auto h = static_cast<int16_t>(texture != nullptr ? texture->height : 0);
    font.SetOwnedPageEntry({0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(slot)});
}

void SetGlyphs(CFontZK& font, std::vector<FontGlyph> glyphs) {
    // The heights must be read before the move below empties the vector.
    for (const FontGlyph& glyph : glyphs) font.lineHeight = std::max<int32_t>(font.lineHeight, glyph.height);
    font.SetOwnedGlyphs(std::move(glyphs));
}

std::unique_ptr<CFontZK> NewFormatFont() {
    auto font = std::make_unique<CFontZK>();
    font->familyName = "Roboto Mono";
    font->size = 11.0f;
    font->bold = true;
    font->first = 32;
    font->last = 127;
    font->charset = 1;
    font->antialias = 2;
    TakeWholeTexture(*font, GR_Texture_CreateFromData(kBuiltinFontPng, kBuiltinFontPngSize, false));
    SetGlyphs(*font, std::vector<FontGlyph>(kBuiltinFontGlyphs, kBuiltinFontGlyphs + kBuiltinFontGlyphCount));
    return font;
}

std::unique_ptr<CFontZK> DebugImageFont() {
    auto font = std::make_unique<CFontZK>();
    font->familyName = "debug";
    font->size = 10.0f;
    font->antialias = 3;
    font->first = kDebugFontFirst;
    // The range is inclusive: 32 + 105 - 1 = 136.
    font->last = kDebugFontFirst + kDebugFontGlyphCount - 1;
    font->texelInset = 0.5f;
    TakeWholeTexture(
        *font, GR_Texture_AddFromObject(GR_Texture_CreateFromBuiltin(15), kDebugFontImageWidth, kDebugFontImageHeight));
    std::vector<FontGlyph> glyphs;
    for (int32_t i = 0; i < kDebugFontGlyphCount; ++i) {
        const DebugFontGlyph& g = kDebugFontGlyphs[i];
        // The advance equals the glyph's width, so neighbours touch with no added gap.
        glyphs.push_back({static_cast<uint16_t>(kDebugFontFirst + i), g.u, g.v, g.width, g.height, g.width, 0, 0});
    }
    SetGlyphs(*font, std::move(glyphs));
    return font;
}

}  // namespace

std::unique_ptr<CFontZK> DefaultFont_Create() { return gameData.header.newFormat ? NewFormatFont() : DebugImageFont(); }
