// Text drawing and measuring in the current font, colour, alpha and alignment; the text state that draw_set_font,
// draw_set_halign and draw_set_valign set; the built-in default font used when no font is set.
#pragma once

#include <cstdint>

class CFontZK;

enum TextHAlign : int32_t { eTextLeft = 0, eTextCentre = 1, eTextRight = 2 };
enum TextVAlign : int32_t { eTextTop = 0, eTextMiddle = 1, eTextBottom = 2 };

// A font that exists becomes current; any other index makes the default font current (-1).
void Text_SetFont(int32_t font);
int32_t Text_GetFont();
// 0, 1 or 2; any other value sets 0.
void Text_SetHAlign(int32_t align);
void Text_SetVAlign(int32_t align);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// At game end: font -1, both alignments 0, draw colour black and alpha 1.
void Text_ResetState();
// At shut-down: the default font goes and the state is reset.
void Text_Shutdown();

// The built-in default font, made on first use.
CFontZK* Text_DefaultFont();
// The current font when it exists, else the default font.
CFontZK* Text_DrawingFont();

// Separation and maximum width below 0 mean the font's line height and no wrapping; angles are degrees, colours
// 0xBBGGRR, alpha 0 to 1. A null text draws nothing.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t maxWidth);
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t maxWidth, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t maxWidth, float xscale,
                          float yscale, float angle);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t maxWidth, float xscale,
                                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha);
// The top of the first of k lines drawn at y with separation s by the untransformed forms, for the vertical
// alignment: middle raises the block by (k x s) / 2 in whole pixels, bottom by k x s.
float Text_FirstLineY(float y, int32_t k, int32_t s);
int32_t Text_Height(const char* text, int32_t separation, int32_t maxWidth);
int32_t Text_Width(const char* text, int32_t maxWidth);
