// The debug overlay's drawing side: the timing markers that the frame loop, the step and text drawing open and close
// during a frame, the bars they become, and the overlay's own text and rectangles in the debug font, drawn in pixels
// of the display with the origin at its top-left corner. What the overlay shows and when is decided at the end of
// each scene by a hook the shell registers.
#pragma once

#include <cstdint>

constexpr int32_t kDebugMarkerCapacity = 1024;
// The time the whole width of the timing display stands for: each quarter is one frame at 60 frames a second.
constexpr float kDebugBarScale = 66666.664f;

struct DebugTimerMarker {
    int64_t start;
    int64_t end;
    uint32_t colour;   // 0xAABBGGRR
    const char* name;  // the caller's text, not copied
};

// 1,000,000 over the length of the last ended overlay frame (fps_real).
extern float lastFrameRate;
// Line spacing of debug text: 14 until the overlay starts, then the height of the glyph '@' plus 2.
extern float debugLineHeight;

// Run when the display starts: makes the font texture when there is none.
void DebugOverlay_Init();
// Run when the graphics shut down: the font texture goes with the device's objects.
void DebugOverlay_Shutdown();

void DebugTimer_BeginFrame();
void DebugTimer_Push(uint32_t colour, const char* name);
void DebugTimer_Pop();
// Closes the innermost marker and empties the stack; answers the length of the first marker ("Total").
int64_t DebugTimer_EndFrame();
bool DebugTimer_FrameOpen();
int32_t DebugTimer_MarkerCount();
const DebugTimerMarker& DebugTimer_Marker(int32_t index);

// Opens a marker for the life of the scope.
class DebugTimerScope {
public:
    DebugTimerScope(uint32_t colour, const char* name) { DebugTimer_Push(colour, name); }
    ~DebugTimerScope() { DebugTimer_Pop(); }
    DebugTimerScope(const DebugTimerScope&) = delete;
    DebugTimerScope& operator=(const DebugTimerScope&) = delete;
};

// The overlay's projection and render states, saved and put back around its drawing.
void DebugOverlay_Begin();
void DebugOverlay_End();
// A bar per marker between y 10 and 20, with ticks at the quarters of the nominal width.
void DebugOverlay_DrawTimingBars(float nominalWidth);

void Debug_DrawRect(float x, float y, float w, float h, uint32_t colour);
// At most count characters (a negative count: the whole text); answers the advance.
int32_t Debug_DrawString(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text,
                         int32_t count);
int32_t Debug_Printf(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Outlined text: four copies in the outline colour around one in the colour; answers the advance plus 2.
int32_t Debug_DrawText(float x, float y, uint32_t outlineColour, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int32_t Debug_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t Debug_TextWidth(const char* text, int32_t count);

// Called at the end of every scene while it is still open, before the batch is flushed.
void GR_SetSceneEndHook(void (*hook)());
void GR_RunSceneEndHook();
