/*
 * Script calls for drawing, draw state, colours and screenshots are turned into renderer calls
 * here. The drawing functions unpack their arguments by index and hand them on, so the index order
 * in each call is the script's argument order. Colours are integers with red in the lowest byte,
 * then green, then blue, and alpha usually travels apart from them. Drawing paths and mapping room
 * points to the window depend on two function pointers installed through setters, with a fallback
 * while they are null. The HSV conversions at the end serve the colour functions, and the two
 * tables tie names to functions.
 */
#include "graphics/draw_builtins.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/value_conversion.h"
#include "files/load_save.h"
#include "graphics/device.h"
#include "graphics/draw_primitives.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/pixels.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"

namespace {

// Null until DrawBuiltins_SetPathDrawer is called; F_DrawPath then reports an error as for a path
// that cannot be drawn.
PathDrawer pathDrawer = nullptr;
// Null until DrawBuiltins_SetRoomToWindow is called; PixelAt rounds the room point itself in the
// meantime.
RoomToWindow roomToWindow = nullptr;

// The script's integer is reinterpreted as unsigned so that masks and shifts act on plain bits: -1
// becomes 0xFFFFFFFF.
uint32_t Colour(TaggedValue* args, int n) { return static_cast<uint32_t>(QBGI32(args, n)); }
// The outline flags that scripts pass as reals: set when above 0.
bool RealFlag(TaggedValue* args, int n) { return QBGF(args, n) > 0.0f; }
// Doubles hold all 32-bit values exactly, so colours and pixels pass through unchanged.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

void F_DrawSetColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetDrawColour(Colour(args, 0)); }
void F_DrawGetColour(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Only the 24 colour bits are answered; alpha has its own getter.
    Answer(result, GR_GetDrawColour() & 0xFFFFFFu);
}
void F_DrawSetAlpha(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetDrawAlpha(QBGF(args, 0)); }
void F_DrawGetAlpha(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, GR_GetDrawAlpha()); }
void F_DrawSetCirclePrecision(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetCirclePrecision(QBGI32(args, 0));
}
void F_DrawGetCirclePrecision(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, GR_GetCirclePrecision());
}
void F_DrawSetAlphaTest(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetAlphaTest(QBGB(args, 0)); }
void F_DrawGetAlphaTest(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, GR_GetAlphaTestEnable() ? 1 : 0);
}
void F_DrawSetAlphaTestRef(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetAlphaTestRef(QBGI32(args, 0));
}
void F_DrawGetAlphaTestRef(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Made unsigned first, so the script is not given a negative reference value.
    Answer(result, static_cast<uint32_t>(GR_GetAlphaTestRef()));
}
void F_DrawSetBlendMode(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetBlendMode(QBGI32(args, 0)); }
void F_DrawSetBlendModeExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetBlendModeExt(QBGI32(args, 0), QBGI32(args, 1));
}
void F_DrawSetColourWriteEnable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetColourWriteEnable(QBGB(args, 0), QBGB(args, 1), QBGB(args, 2), QBGB(args, 3));
}
void F_DrawEnableDrawEvent(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    drawEventEnabled = QBGB(args, 0);
}
void F_DrawEnableSwfAA(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { swfAntiAliasing = QBGB(args, 0); }
void F_DrawSetSwfAALevel(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Limited when set, so -0.5 is stored as 0 and 2 as 1, and the getter returns the limited
    // value.
    swfAntiAliasingLevel = std::clamp(QBGF(args, 0), 0.0f, 1.0f);
}
void F_DrawGetSwfAALevel(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, swfAntiAliasingLevel);
}
void F_ShaderEnableCornerId(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    cornerIdEnabled = QBGB(args, 0);
}
void F_DrawEnableSkeletonBlendModes(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    skeletonBlendModes = QBGB(args, 0);
    // This setter writes an answer where its neighbours leave result alone. The -1 is fixed and
    // says nothing of the old or new state; the getter below does.
    Answer(result, -1);
}
void F_DrawGetEnableSkeletonBlendModes(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, skeletonBlendModes ? 1 : 0);
}

void F_DrawPoint(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Point(QBGF(args, 0), QBGF(args, 1));
}
void F_DrawPointColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_PointColour(QBGF(args, 0), QBGF(args, 1), Colour(args, 2));
}
void F_DrawLine(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Line(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3));
}
void F_DrawLineColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_LineColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), Colour(args, 4), Colour(args, 5));
}
void F_DrawLineWidth(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_LineWidth(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4));
}
void F_DrawLineWidthColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The width sits at index 4, so the two colours are one place further on than in
    // draw_line_colour.
    GR_Draw_LineWidthColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4),
                            Colour(args, 5), Colour(args, 6));
}
void F_DrawRectangle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Rectangle(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGB(args, 4));
}
void F_DrawRectangleColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Four colours in the script's order, then the outline flag at index 8.
    GR_Draw_RectangleColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), Colour(args, 4),
                            Colour(args, 5), Colour(args, 6), Colour(args, 7), QBGB(args, 8));
}
void F_DrawRoundRect(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The plain form fixes both corner radii at 10; draw_roundrect_ext takes them from arguments 4
    // and 5 and ends in the same call.
    GR_Draw_RoundRect(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), 10.0f, 10.0f, QBGB(args, 4));
}
void F_DrawRoundRectColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_RoundRectColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), 10.0f, 10.0f,
                            Colour(args, 4), Colour(args, 5), QBGB(args, 6));
}
void F_DrawRoundRectExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The outline goes through RealFlag, so 0.5 sets it while 0 and -1 do not. The coloured form
    // below reads its flag with QBGB instead, so the two conversions are not interchangeable.
    GR_Draw_RoundRect(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                      RealFlag(args, 6));
}
void F_DrawRoundRectColourExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_RoundRectColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4),
                            QBGF(args, 5), Colour(args, 6), Colour(args, 7), QBGB(args, 8));
}
void F_DrawTriangle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Reads the outline as a real above 0, like draw_roundrect_ext and unlike the coloured
    // triangle.
    GR_Draw_Triangle(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                     RealFlag(args, 6));
}
void F_DrawTriangleColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_TriangleColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4),
                           QBGF(args, 5), Colour(args, 6), Colour(args, 7), Colour(args, 8), QBGB(args, 9));
}
void F_DrawCircle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Circle(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGB(args, 3));
}
void F_DrawCircleColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_CircleColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), Colour(args, 3), Colour(args, 4),
                         QBGB(args, 5));
}
void F_DrawEllipse(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Ellipse(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGB(args, 4));
}
void F_DrawEllipseColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_EllipseColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), Colour(args, 4),
                          Colour(args, 5), QBGB(args, 6));
}
void F_DrawArrow(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Arrow(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4));
}
void F_DrawButton(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_Button(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGB(args, 4));
}
void F_DrawHealthbar(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const uint32_t minColour = Colour(args, 6), maxColour = Colour(args, 7);
    // The script names a minimum and a maximum colour, but the call takes three: the one between
    // them is merged here at 0.5. Arguments 6 and 7 therefore fill three parameters, and index 8
    // follows them.
    GR_Draw_Healthbar(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), Colour(args, 5),
                      minColour, Colour_Merge(minColour, maxColour, 0.5f), maxColour, QBGI32(args, 8),
                      QBGB(args, 9), QBGB(args, 10));
}
void F_DrawPath(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t path = QBGI32(args, 0);
    const bool absolute = QBGB(args, 3);
    // An absolute path ignores the script's x and y and is drawn from offset 0, 0.
    const float x = absolute ? 0.0f : QBGF(args, 1), y = absolute ? 0.0f : QBGF(args, 2);
    // A missing drawer and a drawer that answers false end in the same report. The null test must
    // come first, as the second half calls through the pointer.
    if (pathDrawer == nullptr || !pathDrawer(path, x, y, absolute)) {
        Error_Report("Trying to drawn non-existing path.", false);
    }
}
void F_DrawClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Alpha is forced to 255, so whatever the script leaves in the top byte has no effect. Use
    // draw_clear_alpha to choose it.
    GR_Draw_Clear(Colour(args, 0) | 0xFF000000u);
}
void F_DrawClearAlpha(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Draw_ClearAlpha(Colour(args, 0), QBGF(args, 1));
}

// Opens a primitive that the vertex functions below add to and draw_primitive_end closes.
void F_DrawPrimitiveBegin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The -1 takes the place of the texture that draw_primitive_begin_texture reads from its
    // second argument.
    GR_PrimitiveBegin(QBGI32(args, 0), -1.0);
}
void F_DrawPrimitiveBeginTexture(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The texture is read as a double, not as a float like the coordinates, so a large value keeps
    // its precision.
    GR_PrimitiveBegin(QBGI32(args, 0), QBGR(args, 1));
}
void F_DrawVertex(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Passes a position only; the longer forms add a colour with alpha, texture coordinates, or
    // both.
    GR_PrimitiveVertex(QBGF(args, 0), QBGF(args, 1));
}
void F_DrawVertexColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_PrimitiveVertexColour(QBGF(args, 0), QBGF(args, 1), Colour(args, 2), QBGF(args, 3));
}
void F_DrawVertexTexture(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_PrimitiveVertexTexture(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3));
}
void F_DrawVertexTextureColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Texture coordinates come before colour and alpha, so the colour is at index 4 here but at 2
    // in draw_vertex_colour.
    GR_PrimitiveVertexTextureColour(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), Colour(args, 4),
                                    QBGF(args, 5));
}
void F_DrawPrimitiveEnd(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { GR_PrimitiveEnd(); }

// Room coordinates are taken as pixels of the frame until views map them to the window.
// The window pixel that the room point is drawn at.
uint32_t PixelAt(TaggedValue* args) {
    // Read as doubles, so far-off room positions are not rounded to float precision before they
    // are mapped.
    const double x = QBGR(args, 0), y = QBGR(args, 1);
    int32_t windowX, windowY;
    if (roomToWindow != nullptr) {
        // Both outputs are still unset here, so an installed mapping has to write each of them for
        // any point, even one outside the views.
        roomToWindow(x, y, windowX, windowY);
    } else {
        // A point that is not a number or lies beyond 32 bits gives the indefinite value, a pixel off the frame.
        windowX = Real_TruncateInt32(std::nearbyint(x));
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4. Rounding comes first, so the truncation only converts the type.
        windowY = Real_TruncateInt32(std::nearbyint(y));
    }
    return GR_GetPixel(windowX, windowY);
}
void F_DrawGetPixel(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Drops the top byte, leaving a value that the colour functions can take apart.
    Answer(result, PixelAt(args) & 0xFFFFFFu);
}
void F_DrawGetPixelExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Keeps all 32 bits as an unsigned value, so 0xFF000000 is answered as 4278190080 and not as a
    // negative number.
    Answer(result, PixelAt(args));
}

// The colour built-ins.
void F_ColourGetRed(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // For 0x123456 red is 0x56 (86), green 0x34 (52) and blue 0x12 (18).
    Answer(result, Colour(args, 0) & 0xFF);
}
void F_ColourGetGreen(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, (Colour(args, 0) >> 8) & 0xFF);
}
void F_ColourGetBlue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, (Colour(args, 0) >> 16) & 0xFF);
}
// Component picks hue, saturation or value as 0, 1 or 2. The three are computed together and the
// answer is not rounded, so it can have a fraction.
template <int Component>
void F_ColourGetHSV(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    float hsv[3];
    Colour_ToHSV(Colour(args, 0), hsv[0], hsv[1], hsv[2]);
    Answer(result, hsv[Component]);
}
void F_MakeColourRGB(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The channels are added, not masked, so one above 255 carries into the next: red 300 gives
    // 0x12C, which is red 44 and green 1. Unsigned arithmetic makes a negative or huge channel
    // wrap in a defined way.
    const uint32_t sum = static_cast<uint32_t>(QBGI32(args, 0)) + static_cast<uint32_t>(QBGI32(args, 1)) * 256u +
                         static_cast<uint32_t>(QBGI32(args, 2)) * 65536u;
    // Back to signed, so a red of -1 with the others 0 answers -1 rather than 4294967295.
    Answer(result, static_cast<int32_t>(sum));
}
void F_MakeColourHSV(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Clamped to 0..255, a channel that is not a number as 0.
    auto channel = [&](int n) {
        const float c = QBGF(args, n);
        // The comparison is false for a NaN, which sends it to 0; std::clamp would hand it back
        // unchanged. So -5 gives 0 and 300 gives 255. Colour_FromHSV relies on this, as it
        // converts the hue to an integer.
        return c > 0.0f ? std::min(c, 255.0f) : 0.0f;
    };
    Answer(result, Colour_FromHSV(channel(0), channel(1), channel(2)));
}
void F_MergeColour(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The amount is passed on as given, without a limit to 0..1 here.
    Answer(result, Colour_Merge(Colour(args, 0), Colour(args, 1), QBGF(args, 2)));
}

// Reads the rectangle of the frame and writes it, opaque, as a PNG file in the save area.
void SaveFrame(const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Failures end without a report: a missing name, an empty rectangle, no path to write to or no
    // pixels simply leave no file.
    if (name == nullptr || width <= 0 || height <= 0) return;
    const std::string path = LoadSave_WritePath(name);
    if (path.empty()) return;
    // The block belongs to this function from here on and must be released with
    // MemoryManager::Free. The checks that need no pixels come earlier, so their returns have
    // nothing to free.
    uint8_t* block = GR_ReadBackBuffer(x, y, width, height);
    if (block == nullptr) return;
    // The alpha left in the frame is a by-product of blending; kept, it could make parts of the
    // picture see-through in the file.
    Pixels_SetOpaque(block, width, height);
    write_png_file(path.c_str(), block, width, height);
    MemoryManager::Free(block);
}
void F_ScreenSave(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Covers the whole client area. While that still measures 0, SaveFrame returns at its first
    // test.
    SaveFrame(QBGS(args, 0), 0, 0, display.clientWidth, display.clientHeight);
}
void F_ScreenSavePart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t x = QBGI32(args, 1), y = QBGI32(args, 2), width = QBGI32(args, 3), height = QBGI32(args, 4);
    // The four values are checked against the client area before any reading; when the answer is
    // false no file is written.
    if (!GR_ClipToSize(display.clientWidth, display.clientHeight, x, y, width, height)) return;
    SaveFrame(QBGS(args, 0), x, y, width, height);
}

// Each count must cover the highest index its function reads, because the functions do not look at
// the number of arguments they are given: draw_healthbar reads 0 to 10 and so has 11. The two
// spellings of a name must share function and count.
constexpr BuiltinSpec kDrawBuiltins[] = {
    {"draw_enable_drawevent", F_DrawEnableDrawEvent, 1},
    {"draw_getpixel", F_DrawGetPixel, 2},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2},
    {"draw_set_color", F_DrawSetColour, 1},
    {"draw_set_colour", F_DrawSetColour, 1},
    {"draw_set_alpha", F_DrawSetAlpha, 1},
    {"draw_get_color", F_DrawGetColour, 0},
    {"draw_get_colour", F_DrawGetColour, 0},
    {"draw_get_alpha", F_DrawGetAlpha, 0},
    {"draw_set_blend_mode", F_DrawSetBlendMode, 1},
    {"draw_set_blend_mode_ext", F_DrawSetBlendModeExt, 2},
    {"draw_set_color_write_enable", F_DrawSetColourWriteEnable, 4},
    {"draw_set_colour_write_enable", F_DrawSetColourWriteEnable, 4},
    {"draw_set_alpha_test", F_DrawSetAlphaTest, 1},
    {"draw_set_alpha_test_ref_value", F_DrawSetAlphaTestRef, 1},
    {"draw_get_alpha_test", F_DrawGetAlphaTest, 0},
    {"draw_get_alpha_test_ref_value", F_DrawGetAlphaTestRef, 0},
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},
    {"draw_point", F_DrawPoint, 2},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 7},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_button", F_DrawButton, 5},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_path", F_DrawPath, 4},
    {"draw_point_color", F_DrawPointColour, 3},
    {"draw_point_colour", F_DrawPointColour, 3},
    {"draw_line_color", F_DrawLineColour, 6},
    {"draw_line_colour", F_DrawLineColour, 6},
    {"draw_line_width_color", F_DrawLineWidthColour, 7},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7},
    {"draw_rectangle_color", F_DrawRectangleColour, 9},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 9},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 9},
    {"draw_triangle_color", F_DrawTriangleColour, 10},
    {"draw_triangle_colour", F_DrawTriangleColour, 10},
    {"draw_circle_color", F_DrawCircleColour, 6},
    {"draw_circle_colour", F_DrawCircleColour, 6},
    {"draw_ellipse_color", F_DrawEllipseColour, 7},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7},
    {"draw_get_circle_precision", F_DrawGetCirclePrecision, 0},
    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2},
    {"draw_primitive_end", F_DrawPrimitiveEnd, 0},
    {"draw_vertex", F_DrawVertex, 2},
    {"draw_vertex_color", F_DrawVertexColour, 4},
    {"draw_vertex_colour", F_DrawVertexColour, 4},
    {"draw_vertex_texture", F_DrawVertexTexture, 4},
    {"draw_vertex_texture_color", F_DrawVertexTextureColour, 6},
    {"draw_vertex_texture_colour", F_DrawVertexTextureColour, 6},
    {"shader_enable_corner_id", F_ShaderEnableCornerId, 1},
    {"draw_enable_skeleton_blendmodes", F_DrawEnableSkeletonBlendModes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_DrawGetEnableSkeletonBlendModes, 0},
    {"draw_enable_swf_aa", F_DrawEnableSwfAA, 1},
    {"draw_set_swf_aa_level", F_DrawSetSwfAALevel, 1},
    {"draw_get_swf_aa_level", F_DrawGetSwfAALevel, 0},
};

// The screenshot functions are in this group, not in the drawing one, so a program that registers
// only DrawBuiltins lacks them. The short make_color and the _rgb form are the same function.
constexpr BuiltinSpec kColourBuiltins[] = {
    {"screen_save", F_ScreenSave, 1},
    {"screen_save_part", F_ScreenSavePart, 5},
    {"make_color", F_MakeColourRGB, 3},
    {"make_colour", F_MakeColourRGB, 3},
    {"make_color_rgb", F_MakeColourRGB, 3},
    {"make_colour_rgb", F_MakeColourRGB, 3},
    {"make_color_hsv", F_MakeColourHSV, 3},
    {"make_colour_hsv", F_MakeColourHSV, 3},
    {"color_get_red", F_ColourGetRed, 1},
    {"colour_get_red", F_ColourGetRed, 1},
    {"color_get_green", F_ColourGetGreen, 1},
    {"colour_get_green", F_ColourGetGreen, 1},
    {"color_get_blue", F_ColourGetBlue, 1},
    {"colour_get_blue", F_ColourGetBlue, 1},
    {"color_get_hue", F_ColourGetHSV<0>, 1},
    {"colour_get_hue", F_ColourGetHSV<0>, 1},
    {"color_get_saturation", F_ColourGetHSV<1>, 1},
    {"colour_get_saturation", F_ColourGetHSV<1>, 1},
    {"color_get_value", F_ColourGetHSV<2>, 1},
    {"colour_get_value", F_ColourGetHSV<2>, 1},
    {"merge_color", F_MergeColour, 3},
    {"merge_colour", F_MergeColour, 3},
};

}  // namespace

// A view of a constant array with static storage, valid for the whole run without a copy.
std::span<const BuiltinSpec> DrawBuiltins() { return kDrawBuiltins; }
std::span<const BuiltinSpec> ColourBuiltins() { return kColourBuiltins; }

// Passing null is allowed and puts draw_path back to reporting an error.
void DrawBuiltins_SetPathDrawer(PathDrawer drawer) { pathDrawer = drawer; }
// Passing null returns PixelAt to treating room points as frame pixels.
void DrawBuiltins_SetRoomToWindow(RoomToWindow mapping) { roomToWindow = mapping; }

// The three results are scaled to 0..255, the hue too, so 360 degrees correspond to 255. Bits
// above the lowest 24 are ignored.
void Colour_ToHSV(uint32_t colour, float& hue, float& saturation, float& value) {
    const float r = static_cast<float>(colour & 0xFF) / 255.0f, g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    // These zeros are the answer for black, which skips the division by max below.
    float s = 0.0f, h = 0.0f;
    if (max != 0.0f) {
        s = delta / max;
        // A saturation above 0 means that delta is above 0 too, so the divisions below are
        // defined. Greys skip them and keep hue 0.
        if (s != 0.0f) {
            // Exact comparison works because max is a copy of one of the channels. On a tie the
            // earlier branch wins: yellow, with red and green equal, takes this one and gets 60
            // degrees.
            if (max == r) {
                h = (g - b) * 60.0f / delta;
            } else if (max == g) {
                h = (b - r) * 60.0f / delta + 120.0f;
            } else {
                h = (r - g) * 60.0f / delta + 240.0f;
            }
            // Only the red branch can go below 0: magenta, with r = b = 1 and g = 0, gives -60,
            // which becomes 300.
            if (h < 0.0f) h += 360.0f;
        }
    }
    value = std::clamp(max * 255.0f, 0.0f, 255.0f);
    saturation = std::clamp(s * 255.0f, 0.0f, 255.0f);
    // Pure green, at 120 degrees, gives 85 and pure blue, at 240, gives 170.
    hue = std::clamp(h * 255.0f / 360.0f, 0.0f, 255.0f);
}

// The reverse of Colour_ToHSV. The inputs are expected within 0..255, as F_MakeColourHSV ensures,
// because the hue chooses the sector below.
uint32_t Colour_FromHSV(float hue, float saturation, float value) {
    float h = hue * 360.0f / 255.0f;
    // A hue of 255 is the full circle and means red again. Left at 360 it would give sector 6,
    // fall to the default case with f = 0 and come out magenta.
    if (h == 360.0f) h = 0.0f;
    const float s = saturation / 255.0f, v = value / 255.0f;
    // With no saturation the hue does not matter, and the three channels stay at the value, a
    // grey.
    float r = v, g = v, b = v;
    if (s != 0.0f) {
        h = h / 60.0f;
        // The circle is cut into six sectors of 60 degrees: i is the sector and f the position
        // inside it, from 0 up to but not including 1.
        const auto i = static_cast<int32_t>(h);
        const float f = h - static_cast<float>(i);
        // Within a sector one channel stays at v, one stays at the low level p, and the third
        // falls along q or rises along t. Hue 42.5 is 60 degrees, so i = 1 and f = 0, q equals v,
        // and full saturation and value give yellow.
        const float p = v * (1.0f - s), q = v * (1.0f - f * s), t = v * (1.0f - (1.0f - f) * s);
        switch (i) {
            case 0: r = v, g = t, b = p; break;
            case 1: r = q, g = v, b = p; break;
            case 2: r = p, g = v, b = t; break;
            case 3: r = p, g = q, b = v; break;
            case 4: r = t, g = p, b = v; break;
            // For hues in range this is sector 5, from magenta back to red.
            default: r = v, g = p, b = q; break;
        }
    }
    // Adding 0.5 before the cut rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128. The
    // clamp keeps a channel from spilling into its neighbour when the bytes are packed.
    auto byte = [](float channel) { return std::clamp(static_cast<int32_t>(channel * 255.0f + 0.5f), 0, 255); };
    // Red goes in the lowest byte and the top byte stays 0, the layout that Colour_ToHSV reads.
    return static_cast<uint32_t>(byte(r) | byte(g) << 8 | byte(b) << 16);
}
