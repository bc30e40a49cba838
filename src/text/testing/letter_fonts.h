// For tests of fonts and text: a font whose glyphs all advance by the same amount, made from a loaded sprite strip as
// game code makes one (a sprite font with consecutive characters), and made current for drawing and measuring.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/texture_slots.h"
#include "sprites/testing/written_sprites.h"
#include "text/font_table.h"
#include "text/text.h"

// The end of a test that made fonts: the fonts, the default font and every texture slot go.
inline void FreeFontsAndTextures() {
    Text_Shutdown();
    Font_ResetTable();
    GR_Texture_FreeAll();
}

// A sprite of the given size drawn from the given page entries (or strip frames), one per frame.
inline datafile::SpriteInfo GlyphSprite(int32_t width, int32_t height, std::vector<datafile::Mark> frames) {
    datafile::SpriteInfo info;
    info.name = "spr_glyphs";
    info.width = width;
    info.height = height;
    info.frames = std::move(frames);
    return info;
}

// The first frames of a strip.
inline std::vector<datafile::Mark> StripFrames(int32_t frames) {
    std::vector<datafile::Mark> marks;
    for (int32_t f = 0; f < frames; ++f) marks.push_back(WrittenSprites::Frame(static_cast<uint32_t>(f)));
    return marks;
}

class LetterFont {
public:
    // Characters first, first + 1, ... one per frame of a frames-long strip of width x height frames; the sprite
    // font is not proportional, so each glyph advances by width, and a space is added with the same advance.
    LetterFont(int32_t width, int32_t height, int32_t frames, uint32_t first)
        : m_sprites(Strip(width, height, frames), {GlyphSprite(width, height, StripFrames(frames))}) {
        m_font = Font_AddFromSprite(0, static_cast<int32_t>(first), false, 0);
        Text_SetFont(m_font);
    }
    // The given characters (UTF-8), one per frame.
    LetterFont(int32_t width, int32_t height, const char* characters, int32_t frames)
        : m_sprites(Strip(width, height, frames), {GlyphSprite(width, height, StripFrames(frames))}) {
        m_font = Font_AddFromSpriteChars(0, characters, false, 0);
        Text_SetFont(m_font);
    }
    LetterFont(const LetterFont&) = delete;
    LetterFont& operator=(const LetterFont&) = delete;
    ~LetterFont() { FreeFontsAndTextures(); }

    int32_t Index() const { return m_font; }
    CFontZK* Font() const { return Font_Get(m_font); }

private:
    static SpriteStrip Strip(int32_t width, int32_t height, int32_t frames) {
        return {width, height, std::vector<uint32_t>(static_cast<size_t>(frames), 0xFFFFFFFFu)};
    }

    WrittenSprites m_sprites;
    int32_t m_font = -1;
};
