/*
 * Records nested timing markers for a frame and draws debug text, rectangles and timing bars
 * through the vertex batcher. DebugOverlay_Init must come first, as it makes the font texture that
 * the text needs. Drawing goes between DebugOverlay_Begin, which saves render states and matrices
 * and sets up pixel coordinates, and DebugOverlay_End, which puts them back. The timer calls are
 * separate: they fill the marker array in the shared overlay state, which
 * DebugOverlay_DrawTimingBars reads. The formatted text functions all end in Debug_DrawString.
 */
#include "graphics/debug_overlay.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/timing.h"
#include "graphics/batcher.h"
#include "graphics/builtin_images.h"
#include "graphics/debug_font.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/matrix.h"
#include "graphics/render_state.h"
#include "graphics/state_manager.h"
#include "graphics/texture_object.h"

float lastFrameRate = 0.0f;
// Holds 14 only until DebugOverlay_Init, which takes the '@' glyph's height of 13 plus 2 and so
// makes it 15.
float debugLineHeight = 14.0f;

namespace {

// Formatted overlay text is cut to this many characters; longer game strings are shortened, never overrun.
constexpr size_t kTextBufferSize = 2048;

// One instance serves the whole overlay. The saved states have a single slot each, so
// DebugOverlay_Begin must not be called again before DebugOverlay_End.
struct OverlayState {
    DebugTimerMarker markers[kDebugMarkerCapacity];
    int32_t markerCount = 0;
    // Indices into markers of those still open, innermost last. Each push adds one marker and one
    // stack entry, so stackTop never passes markerCount and the capacity test on the markers
    // covers both arrays.
    int32_t stack[kDebugMarkerCapacity];
    int32_t stackTop = 0;
    bool frameOpen = false;
    int64_t frameStart = 0;
    TextureObject* font = nullptr;
    // Saved around the overlay's drawing.
    bool depthTest = false, lighting = false, fog = false;
    uint32_t cullMode = 0;
    Matrix4x4 view, projection;
};
OverlayState overlay;

void (*sceneEndHook)() = nullptr;

// Null for codes outside 32 to 136. The unsigned parameter keeps codes from 128 up positive, so
// they are not taken for control characters.
const DebugFontGlyph* GlyphOf(unsigned char code) {
    if (code < kDebugFontFirst || code >= kDebugFontFirst + kDebugFontGlyphCount) return nullptr;
    return &kDebugFontGlyphs[code - kDebugFontFirst];
}

// Formatted overlay text, cut to the buffer.
struct FormattedText {
    // vsnprintf counts the terminator in the size, so at most 2047 characters remain and the text
    // is ended even when cut.
    FormattedText(const char* format, va_list args) { std::vsnprintf(chars, sizeof chars, format, args); }
    operator const char*() const { return chars; }
    char chars[kTextBufferSize];
};

// The characters a count allows: all of the text for a negative count.
int32_t Measure(const char* text, int32_t count) {
    const size_t length = std::strlen(text);
    // A count past the end of the text is lowered to its length, so callers can index up to the
    // result without meeting the terminator.
    return count < 0 ? static_cast<int32_t>(length) : static_cast<int32_t>(std::min<size_t>(length, count));
}

}  // namespace

// May be called again: the font is made only when there is none, while open markers are dropped
// and the next timer call starts a new frame.
void DebugOverlay_Init() {
    overlay.stackTop = 0;
    if (overlay.font == nullptr) overlay.font = GR_Texture_CreateFromBuiltin(15);
    overlay.frameOpen = false;
    debugLineHeight = static_cast<float>(GlyphOf('@')->height) + 2.0f;
}

void DebugOverlay_Shutdown() {
    GR_Texture_DeleteObject(overlay.font);
    // Cleared so that a later DebugOverlay_Init makes the font anew instead of keeping a deleted
    // one.
    overlay.font = nullptr;
}

void DebugTimer_BeginFrame() {
    overlay.stackTop = 0;
    // Must be set before the push below: DebugTimer_Push starts a frame when none is open, and the
    // two would otherwise call each other without end.
    overlay.frameOpen = true;
    overlay.frameStart = Timing_GetTime();
    overlay.markerCount = 0;
    batchCounters = {};
    // This is always marker 0, which DebugTimer_EndFrame relies on for the frame's length.
    DebugTimer_Push(0xFF000080u, "Total");
}

void DebugTimer_Push(uint32_t colour, const char* name) {
    if (!overlay.frameOpen) DebugTimer_BeginFrame();
    if (overlay.markerCount >= kDebugMarkerCapacity) return;
    const int32_t index = overlay.markerCount++;
    overlay.stack[overlay.stackTop++] = index;
    // The end stays 0 until DebugTimer_Pop fills it in.
    overlay.markers[index] = {Timing_GetTime(), 0, colour, name};
}

void DebugTimer_Pop() {
    if (overlay.stackTop == 0) return;
    overlay.markers[overlay.stack[--overlay.stackTop]].end = Timing_GetTime();
}

int64_t DebugTimer_EndFrame() {
    // Without an open frame a new one is started, so marker 0 is valid and the result is close to
    // zero.
    if (!overlay.frameOpen) DebugTimer_BeginFrame();
    // Closes only the innermost marker, which is Total once the pushes made after it have been
    // popped.
    if (overlay.stackTop > 0) DebugTimer_Pop();
    overlay.stackTop = 0;
    const DebugTimerMarker& total = overlay.markers[0];
    overlay.frameOpen = false;
    return total.end - total.start;
}

bool DebugTimer_FrameOpen() { return overlay.frameOpen; }
int32_t DebugTimer_MarkerCount() { return overlay.markerCount; }
// The index must be below DebugTimer_MarkerCount. The reference points into the shared array,
// which the next frame overwrites.
const DebugTimerMarker& DebugTimer_Marker(int32_t index) { return overlay.markers[index]; }

// Reads the current states and matrices before changing them, then sets a projection of one unit
// per back-buffer pixel with the origin at the top left.
void DebugOverlay_Begin() {
    const int32_t w = GR_Display_GetBufferWidth(), h = GR_Display_GetBufferHeight();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    StateManager_PushState();
    overlay.depthTest = StateManager_GetRenderState(kRS_DepthTest) != 0;
    overlay.cullMode = StateManager_GetRenderState(kRS_CullMode);
    overlay.lighting = StateManager_GetRenderState(kRS_Lighting) != 0;
    overlay.fog = StateManager_GetRenderState(kRS_FogEnable) != 0;
    GR_GetMatrix(kMatrixView, overlay.view);
    GR_GetMatrix(kMatrixProjection, overlay.projection);
    Matrix4x4 world, view, projection;
    Matrix_Identity(world);
    Matrix_Identity(view);
    // Moves the origin from the centre to the corner and nudges it by a fraction of a pixel: a
    // width of 1920 gives -960 - 1/1920. The test avoids dividing by a zero width.
    view(3, 0) = static_cast<float>(-(w / 2)) - (fw != 0.0f ? 1.0f / fw : 0.0f);
    view(3, 1) = static_cast<float>(-(h / 2)) + (fh != 0.0f ? 1.0f / fh : 0.0f);
    view(3, 2) = 16000.0f;
    // The negative height turns the vertical axis over, so y grows downwards like the text and bar
    // positions.
    Matrix_Ortho(projection, fw, -fh, 1.0f, 32000.0f);
    GR_SetMatrices(&world, &view, &projection);
    spriteCullingOff = true;
    StateManager_SetState(kRS_CullMode, 0);
    StateManager_SetState(kRS_DepthTest, 0);
    StateManager_SetState(kRS_Lighting, 0);
    StateManager_SetState(kRS_FogEnable, 0);
    StateManager_SetState(kRS_BlendEnable, 1);
    GR_SetTexture(0, overlay.font);
}

void DebugOverlay_End() {
    GR_SetTexture(0, nullptr);
    StateManager_SetState(kRS_CullMode, overlay.cullMode);
    StateManager_SetState(kRS_DepthTest, overlay.depthTest ? 1 : 0);
    StateManager_SetState(kRS_Lighting, overlay.lighting ? 1 : 0);
    StateManager_SetState(kRS_FogEnable, overlay.fog ? 1 : 0);
    StateManager_SetState(kRS_BlendEnable, 1);
    GR_SetMatrices(nullptr, &overlay.view, &overlay.projection);
    // Pairs with the push in DebugOverlay_Begin, so the two functions must be called in equal
    // numbers.
    StateManager_PopState();
}

// Draws each marker as two triangles between y = 10 and 20, in recording order. A span of
// kDebugBarScale time units is as wide as nominalWidth.
void DebugOverlay_DrawTimingBars(float nominalWidth) {
    auto* v = static_cast<Vertex_UVColourPos*>(
        GR_Batch_Alloc(kPrimTriangleList, nullptr, kFormatUVColourPos, 6 * overlay.markerCount));
    for (int32_t i = 0; i < overlay.markerCount; ++i, v += 6) {
        const DebugTimerMarker& m = overlay.markers[i];
        const float x0 = static_cast<float>(m.start - overlay.frameStart) / kDebugBarScale * nominalWidth;
        const float x1 = static_cast<float>(m.end - overlay.frameStart) / kDebugBarScale * nominalWidth;
        const float corners[6][2] = {{x0, 10}, {x1, 10}, {x1, 20}, {x1, 20}, {x0, 20}, {x0, 10}};
        for (int32_t k = 0; k < 6; ++k) v[k] = {0.0f, 0.0f, m.colour, corners[k][0], corners[k][1], 0.5f};
    }
    auto* lines = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimLineList, nullptr, kFormatUVColourPos, 10));
    // Whole pixels per quarter: a width of 1366 gives 341, so the five tick lines stand at 0, 341,
    // 682, 1023 and 1364.
    const int32_t quarter = static_cast<int32_t>(nominalWidth) / 4;
    for (int32_t k = 0; k < 5; ++k) {
        const auto x = static_cast<float>(k * quarter);
        lines[2 * k] = {0.0f, 0.0f, 0xFFFFFFFFu, x, 8.0f, 0.4f};
        lines[2 * k + 1] = {0.0f, 0.0f, 0xFFFFFFFFu, x, 20.0f, 0.4f};
    }
}

void Debug_DrawRect(float x, float y, float w, float h, uint32_t colour) {
    auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleStrip, nullptr, kFormatUVColourPos, 4));
    // Strip order is bottom left, top left, bottom right, top right; the two triangles then share
    // a diagonal and fill the rectangle.
    v[0] = {0.0f, 0.0f, colour, x, y + h, 0.0f};
    v[1] = {0.0f, 0.0f, colour, x, y, 0.0f};
    v[2] = {0.0f, 0.0f, colour, x + w, y + h, 0.0f};
    v[3] = {0.0f, 0.0f, colour, x + w, y, 0.0f};
}

// Characters 33 to 136 draw a glyph; the space only advances; a tab moves to the next multiple of 64. Codes with no
// glyph (other control characters, 137 and up) neither draw nor advance.
int32_t Debug_DrawString(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text,
                         int32_t count) {
    const int32_t n = Measure(text, count);
    if (n == 0) return 0;
    // Reserves six vertices for each character as if all of them drew a glyph; the surplus is
    // given back after the loop.
    auto* v = static_cast<Vertex_UVColourPos*>(
        GR_Batch_Alloc(kPrimTriangleList, overlay.font, kFormatUVColourPos, 6 * n));
    float penX = std::trunc(x);
    const float penY = std::trunc(y);
    int32_t unused = 0;
    for (int32_t i = 0; i < n; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        const DebugFontGlyph* glyph = GlyphOf(code);
        if (code == '\t') {
            // Rounds up to a multiple of 64: a pen at 10 gives 73 / 64, cut to 1, so 64. A pen
            // already at 64 gives 127 / 64, also cut to 1, and stays.
            penX = std::trunc((penX + 63.0f) * 0.015625f) * 64.0f;
        } else if (code == ' ') {
            // The space is the first entry of the glyph table, so glyph is not null here.
            penX += static_cast<float>(glyph->width) * scaleX;
        } else if (glyph != nullptr) {
            const float right = penX + static_cast<float>(glyph->width) * scaleX;
            const float bottom = penY + static_cast<float>(glyph->height) * scaleY;
            const float u0 = static_cast<float>(glyph->u) / 256.0f, v0 = static_cast<float>(glyph->v) / 128.0f;
            const float u1 = static_cast<float>(glyph->u + glyph->width) / 256.0f;
            const float v1 = static_cast<float>(glyph->v + glyph->height) / 128.0f;
            *v++ = {u0, v0, colour, penX, penY, 0.7f};
            *v++ = {u1, v0, colour, right, penY, 0.7f};
            *v++ = {u1, v1, colour, right, bottom, 0.7f};
            *v++ = {u1, v1, colour, right, bottom, 0.7f};
            *v++ = {u0, v1, colour, penX, bottom, 0.7f};
            *v++ = {u0, v0, colour, penX, penY, 0.7f};
            penX = right;
            // Skips the count below, which is only for characters that used none of their six
            // vertices.
            continue;
        }
        ++unused;
    }
    // v advances only for drawn glyphs, so the unused vertices all lie at the end. A text of eight
    // characters with one space reserves 48 and returns 6.
    if (unused > 0) GR_Batch_Uncount(6 * unused);
    return static_cast<int32_t>(penX - x);
}

// Adds unscaled widths, 7 for a space. A tab has no glyph and adds nothing here, although
// Debug_DrawString moves the pen for it.
int32_t Debug_TextWidth(const char* text, int32_t count) {
    const int32_t n = Measure(text, count);
    int32_t width = 0;
    for (int32_t i = 0; i < n; ++i) {
        const DebugFontGlyph* glyph = GlyphOf(static_cast<unsigned char>(text[i]));
        if (glyph != nullptr) width += glyph->width;
    }
    return width;
}

int32_t Debug_Printf(float x, float y, uint32_t colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText text(format, args);
    // The arguments can be released already, because the constructor has written the finished text
    // into its own buffer.
    va_end(args);
    return Debug_DrawString(x, y, 1.0f, 1.0f, colour, text, -1);
}

int32_t Debug_DrawText(float x, float y, uint32_t outlineColour, uint32_t colour, const char* format, ...) {
    if (format == nullptr) return 0;
    va_list args;
    va_start(args, format);
    const FormattedText text(format, args);
    va_end(args);
    // Four copies, shifted one pixel along each diagonal, form the outline. They go first so that
    // the text in its own colour is drawn over them; the 2 added to the result covers the outline
    // on both sides.
    for (const float dy : {-1.0f, 1.0f}) {
        for (const float dx : {-1.0f, 1.0f}) Debug_DrawString(x + dx, y + dy, 1.0f, 1.0f, outlineColour, text, -1);
    }
    return Debug_DrawString(x, y, 1.0f, 1.0f, colour, text, -1) + 2;
}

int32_t Debug_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText text(format, args);
    va_end(args);
    // For a width of 320 and a text of 100 this gives 110.5, which Debug_DrawString cuts to 110.
    const float x = (width + 1.0f - static_cast<float>(Debug_TextWidth(text, -1))) * 0.5f;
    return Debug_DrawString(x, y, 1.0f, 1.0f, colour, text, -1);
}

// There is one hook: a new one replaces the last, and null turns it off.
void GR_SetSceneEndHook(void (*hook)()) { sceneEndHook = hook; }

void GR_RunSceneEndHook() {
    if (sceneEndHook != nullptr) sceneEndHook();
}
