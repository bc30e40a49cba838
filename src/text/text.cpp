/*
 * Draws and measures text of several lines in the current font and alignment, held in one
 * file-wide state beside a default font made on demand. A draw call splits the text into lines,
 * places the first by the vertical alignment, and passes each non-empty line, shifted by its own
 * width, to the font through a callback. The callback carries the colours: the plain forms take
 * them from the draw state, the coloured forms from the caller. Measuring uses the same font
 * choice and the same splitter, so line breaks match those of drawing.
 */
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/resource_hold.h"
#include "graphics/debug_overlay.h"
#include "graphics/draw_state.h"
#include "text/default_fonts.h"
#include "text/font.h"
#include "text/font_table.h"
#include "text/text_lines.h"

#include "core/math_builtins.h"

namespace {

struct TextState {
    // Kept even after the font behind it is deleted; Text_DrawingFont then falls back to the
    // default font, as it does for -1.
    int32_t font = -1;
    int32_t hAlign = eTextLeft;
    int32_t vAlign = eTextTop;
    // Owned, but released only by Text_Shutdown, never by the state's own end at exit: its texture slot lives in the
    // texture table, which exit may destroy first, and every shut-down releases the font before freeing the table.
    CFontZK* defaultFont = nullptr;
};

TextState state;


// Only a negative value selects the line height. Zero is kept and puts the lines on top of each
// other.
int32_t Separation(CFontZK* font, int32_t separation) { return separation < 0 ? font->LineHeight() : separation; }

// The line's left end for the horizontal alignment, in whole pixels.
int32_t AlignOffset(int32_t width) {
    // An odd width drops its half pixel: 45 gives -22.
    if (state.hAlign == eTextCentre) return -(width / 2);
    if (state.hAlign == eTextRight) return -width;
    return 0;
}

// A line drawn in a font made from a skeleton sprite poses the skeleton of the instance being drawn or tested, whose
// events may delete the font, replace it or set another: the text is drawn in the font it began with, held across
// each line, and ends once that font went or is no longer the drawing font.
HeldResource<CFontZK> HoldDrawingFont() { return HeldResource<CFontZK>(state.font, Text_DrawingFont()); }
bool StillDrawing(const HeldResource<CFontZK>& font) {
    // The lookup looks the font up afresh, so a new font under the same index is seen as a
    // different pointer. Index -1 leads to the default font, so text drawn without a set font also
    // continues.
    return font.Live([](int32_t index) { return index == state.font ? Text_DrawingFont() : nullptr; }) != nullptr;
}

// The untransformed forms: whole-pixel vertical placement, each line offset by its alignment.
template <typename DrawLine>
void DrawLines(float x, float y, const char* text, int32_t separation, int32_t maxWidth, DrawLine drawLine) {
    // Leaving before the font is asked for also keeps a null text from creating the default font.
    if (text == nullptr) return;
    const DebugTimerScope marker(0x00FFFF00u, "Text");
    const HeldResource<CFontZK> held = HoldDrawingFont();
    CFontZK* font = Text_DrawingFont();
    TextLines lines;
    Text_SplitLines(text, maxWidth, font, lines);
    const int32_t s = Separation(font, separation), k = lines.Count();
    // With y 100, three lines, separation 12 and bottom alignment, the first line lands at 64 and
    // the others at 76 and 88.
    y = Text_FirstLineY(y, k, s);
    for (int32_t j = 0; j < k; ++j) {
        const uint32_t* line = lines.Line(j);
        // An empty line still takes up its step, because each position is computed from j and not
        // from the lines drawn.
        if (*line == 0) continue;
        const int32_t offset = AlignOffset(font->TextWidth(line));
        drawLine(*font, x + static_cast<float>(offset), y + static_cast<float>(j * s), line);
        if (!StillDrawing(held)) return;
    }
}

// The transformed forms: lines step along the rotated vertical, alignment moves along the rotated baseline.
template <typename DrawLine>
void DrawLinesTransformed(float x, float y, const char* text, int32_t separation, int32_t maxWidth, float xscale,
                          float yscale, float degrees, DrawLine drawLine) {
    if (text == nullptr) return;
    const DebugTimerScope marker(0x00FFFF00u, "Text");
    const HeldResource<CFontZK> held = HoldDrawingFont();
    CFontZK* font = Text_DrawingFont();
    TextLines lines;
    Text_SplitLines(text, maxWidth, font, lines);
    const int32_t k = lines.Count();
    const float a = degrees * kRadiansPerDegreeF, cs = std::cos(a), sn = std::sin(a);
    // The line height already includes the font's scaleY, so the steps below multiply by yscale
    // alone. A separation given by the caller is likewise scaled by yscale only.
    const float s = static_cast<float>(Separation(font, separation));
    // Screen y grows downward, so the baseline runs along (cs, -sn) and the next line lies along
    // (sn, cs). At 90 degrees the text climbs the screen and, with yscale 1 and s 12, each line
    // starts 12 further right.
    const float stepX = yscale * s * sn, stepY = yscale * s * cs;
    // Half steps are kept here, unlike in Text_FirstLineY: three lines of 15 in the middle
    // alignment move back 22.5, not 22.
    float steps = 0.0f;
    if (state.vAlign == eTextMiddle) steps = static_cast<float>(k) / 2.0f;
    if (state.vAlign == eTextBottom) steps = static_cast<float>(k);
    x -= steps * stepX;
    y -= steps * stepY;
    for (int32_t j = 0; j < k; ++j) {
        const uint32_t* line = lines.Line(j);
        const float lx = x + static_cast<float>(j) * stepX, ly = y + static_cast<float>(j) * stepY;
        if (*line == 0) continue;
        const float w = static_cast<float>(font->TextWidth(line));
        float m = 0.0f;
        if (state.hAlign == eTextCentre) m = -(xscale * w * 0.5f);
        if (state.hAlign == eTextRight) m = -(xscale * w);
        drawLine(*font, lx + m * cs, ly - m * sn, line, a);
        if (!StillDrawing(held)) return;
    }
}

}  // namespace

void Text_SetFont(int32_t font) {
    if (Font_Exists(font)) {
        state.font = font;
        return;
    }
    // The default font is made at once, even if no text is ever drawn with it.
    Text_DefaultFont();
    state.font = -1;
}
int32_t Text_GetFont() { return state.font; }

void Text_SetHAlign(int32_t align) { state.hAlign = align >= 0 && align <= 2 ? align : eTextLeft; }
void Text_SetVAlign(int32_t align) { state.vAlign = align >= 0 && align <= 2 ? align : eTextTop; }
int32_t Text_GetHAlign() { return state.hAlign; }
int32_t Text_GetVAlign() { return state.vAlign; }

// Leaves the default font alive, so pointers to it outlast a reset.
void Text_ResetState() {
    state.font = -1;
    state.hAlign = eTextLeft;
    state.vAlign = eTextTop;
    GR_SetDrawColour(0xFF000000u);
    GR_SetDrawAlpha(1.0f);
}

void Text_Shutdown() {
    delete state.defaultFont;
    // Cleared so that a second shut-down deletes nothing and a later Text_DefaultFont makes a new
    // font.
    state.defaultFont = nullptr;
    Text_ResetState();
}

// Callers borrow the pointer; it dangles after Text_Shutdown.
CFontZK* Text_DefaultFont() {
    if (state.defaultFont == nullptr) state.defaultFont = DefaultFont_Create().release();
    return state.defaultFont;
}

CFontZK* Text_DrawingFont() {
    // Resolved on each call, so deleting the current font takes effect at the next text call
    // without the state being told.
    CFontZK* font = Font_Get(state.font);
    return font != nullptr ? font : Text_DefaultFont();
}

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t maxWidth) {
    // Read once before the first line, so events run while drawing cannot recolour the lines that
    // follow.
    const uint32_t colour = GR_GetDrawColour();
    const float alpha = GR_GetDrawAlpha();
    DrawLines(x, y, text, separation, maxWidth, [&](CFontZK& font, float lx, float ly, const uint32_t* line) {
        font.DrawString(lx, ly, line, colour, alpha);
    });
}

void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t maxWidth, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha) {
    DrawLines(x, y, text, separation, maxWidth, [&](CFontZK& font, float lx, float ly, const uint32_t* line) {
        // Each line receives all four colours; they are not spread over the block of lines.
        font.DrawStringColour(lx, ly, line, c1, c2, c3, c4, alpha);
    });
}

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t maxWidth, float xscale,
                          float yscale, float angle) {
    const uint32_t colour = GR_GetDrawColour();
    const float alpha = GR_GetDrawAlpha();
    DrawLinesTransformed(x, y, text, separation, maxWidth, xscale, yscale, angle,
                         [&](CFontZK& font, float lx, float ly, const uint32_t* line, float radians) {
                             // The font's own scale is multiplied in here: xscale 2 with a font
                             // scaleX of 1.5 passes 3.
                             font.DrawStringTransformed(lx, ly, line, xscale * font.scaleX, yscale * font.scaleY,
                                                        radians, colour, alpha);
                         });
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t maxWidth, float xscale,
                                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha) {
    DrawLinesTransformed(x, y, text, separation, maxWidth, xscale, yscale, angle,
                         [&](CFontZK& font, float lx, float ly, const uint32_t* line, float radians) {
                             font.DrawStringTransformedColour(lx, ly, line, xscale * font.scaleX, yscale * font.scaleY,
                                                              radians, c1, c2, c3, c4, alpha);
                         });
}

float Text_FirstLineY(float y, int32_t k, int32_t s) {
    if (state.vAlign == eTextMiddle) return y - static_cast<float>(k * s / 2);
    if (state.vAlign == eTextBottom) return y - static_cast<float>(k * s);
    return y;
}

int32_t Text_Height(const char* text, int32_t separation, int32_t maxWidth) {
    CFontZK* font = Text_DrawingFont();
    TextLines lines;
    Text_SplitLines(text, maxWidth, font, lines);
    if (lines.Count() == 0) return 0;
    // The last line counts with its line height, not the separation: three lines of height 12 at
    // separation 20 give 12 + 40 = 52.
    return font->LineHeight() + Separation(font, separation) * (lines.Count() - 1);
}

// The result can exceed maxWidth, since wrapping uses unscaled advances and TextWidth scaled ones:
// five glyphs advancing by 10 fit in 55, yet measure 75 at scaleX 1.5. No lines give 0.
int32_t Text_Width(const char* text, int32_t maxWidth) {
    CFontZK* font = Text_DrawingFont();
    TextLines lines;
    Text_SplitLines(text, maxWidth, font, lines);
    int32_t widest = 0;
    for (int32_t j = 0; j < lines.Count(); ++j) widest = std::max(widest, font->TextWidth(lines.Line(j)));
    return widest;
}
