/*
 * Closes each rendered frame for the debug overlay: it updates the frame rate, passes a mouse
 * release to the tap handling and draws what the bits of runner::DebugMask switch on. The mask
 * joins input and drawing, since taps change its bits before the same frame's drawing reads them.
 * One tap sequence opens the banner; while that shows, a second one opens a menu whose fields
 * toggle the timing bars and the audio page. Both sequences count in tapSequenceCounter, which
 * returns to 0 when one is completed or missed.
 */
#include "shell/debug_overlay_frame.h"

#include <cmath>
#include <cstdlib>

#include "audio/audio_debug.h"
#include "audio/ogg_audio.h"
#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "datafile/options_chunk.h"
#include "graphics/batcher.h"
#include "graphics/debug_overlay.h"
#include "graphics/device.h"
#include "input/io_state.h"
#include "platform/window_settings.h"
#include "world/camera.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

// Column, row and tolerance: {3, 6, 1} accepts columns 2 to 4 and rows 5 to 7.
const TapCell kBannerSequence[kBannerSequenceLength] = {{3, 6, 1}, {7, 2, 2}, {1, 4, 1}, {8, 8, 2},
                                                        {2, 7, 1}, {6, 3, 2}, {4, 8, 1}};
const TapCell kMenuSequence[kMenuSequenceLength] = {{7, 7, 1}, {2, 3, 1}, {8, 5, 1}, {3, 8, 1},
                                                    {6, 2, 1}, {1, 6, 1}, {5, 1, 1}, {4, 4, 1}};
int32_t tapSequenceCounter = 0;

namespace {

constexpr uint32_t kBanner = 0x1;
// The value that -debug assigns to the mask, so that option shows the timing bars.
constexpr uint32_t kTimingBars = 0x2;
constexpr uint32_t kMenu = 0x8;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The mouse of device 0 in the units of what is on screen: the first view's port when it shows, else the room,
// else the display.
void PointerInOverlayUnits(int32_t& x, int32_t& y) {
    const int32_t displayWidth = GR_Display_GetBufferWidth(), displayHeight = GR_Display_GetBufferHeight();
    int32_t w = displayWidth, h = displayHeight;
    if (CurrentRoom != nullptr) {
        w = CurrentRoom->width;
        h = CurrentRoom->height;
        if (CurrentRoom->viewsEnabled && CurrentRoom->views[0].visible) {
            w = CurrentRoom->views[0].wport;
            h = CurrentRoom->views[0].hport;
        }
    }
    // Multiplying first keeps the precision of whole numbers: mouse 400 on a display 800 wide over
    // a room 320 wide gives 400 * 320 / 800 = 160. A display of size 0 gives 0 and avoids dividing
    // by it.
    x = displayWidth != 0 ? io::mouseX * w / displayWidth : 0;
    y = displayHeight != 0 ? io::mouseY * h / displayHeight : 0;
}

// DebugOverlay_HandleTap repeats the places of CLOSE, FPS and AUDIO as plain numbers, so a label
// moved here has to be moved there too.
void DrawBanner(float nominalWidth) {
    Debug_DrawRect(0.0f, 0.0f, nominalWidth, 100.0f, 0xC0000000u);
    Debug_DrawTextCentred(40.0f, nominalWidth, kWhite, "Quib Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908",
                          Object_BuildMarker != 0 ? '*' : ' ');
    if (gameData.headerLoaded) {
        Debug_DrawTextCentred(54.0f, nominalWidth, kWhite, "Game : %s v%d.%d", gameData.header.headerTitle.c_str(),
                              gameOptions.versionMajor, gameOptions.versionMinor);
    }
    Debug_Printf(nominalWidth - 80.0f, 80.0f, kWhite, "CLOSE");
    if ((runner::DebugMask & kMenu) != 0) {
        Debug_Printf(10.0f, 10.0f, kWhite, (runner::DebugMask & kTimingBars) != 0 ? "FPS : ON" : "FPS : OFF");
        Debug_Printf(10.0f, 30.0f, kWhite,
                     (runner::DebugMask & kDebugOverlayAudio) != 0 ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

}  // namespace

bool DebugOverlay_MatchTap(const TapCell* sequence, int32_t length, int32_t x, int32_t y, float nominalWidth,
                           float nominalHeight) {
    // Scales to tenths of the window: x = 480 of 640 gives column 7. Truncation goes towards zero,
    // so -10 still falls in column 0, while x = 640 gives 10, which is off the grid.
    const auto column = static_cast<int32_t>(std::trunc(static_cast<float>(x) / nominalWidth * 10.0f));
    const auto row = static_cast<int32_t>(std::trunc(static_cast<float>(y) / nominalHeight * 10.0f));
    // Returns before the counter is touched, so a tap off the grid keeps the progress made.
    if (column < 0 || column > 9 || row < 0 || row > 9) return false;
    // The counter must be below length here; completing a sequence sets it back to 0 before the
    // other one uses it.
    const TapCell& entry = sequence[tapSequenceCounter];
    if (std::abs(column - entry.column) <= entry.tolerance && std::abs(row - entry.row) <= entry.tolerance) {
        if (++tapSequenceCounter < length) return false;
        tapSequenceCounter = 0;
        return true;
    }
    tapSequenceCounter = 0;
    return false;
}

void DebugOverlay_HandleTap(int32_t x, int32_t y, float nominalWidth, float nominalHeight) {
    uint32_t& mask = runner::DebugMask;
    if ((mask & kBanner) == 0) {
        if (DebugOverlay_MatchTap(kBannerSequence, kBannerSequenceLength, x, y, nominalWidth, nominalHeight)) {
            mask |= kBanner;
        }
        // Leaves even when this tap has just opened the banner, so it does not also count as the
        // first tap of the menu sequence.
        return;
    }
    const auto fx = static_cast<float>(x);
    // At a width of 640 this is x from 561 to 623. Clearing kMenu sends the same tap on to the
    // menu sequence below, and the bits for the bars and the audio page stay as they are.
    if (nominalWidth - 80.0f < fx && fx < nominalWidth - 16.0f && 81 <= y && y <= 95) mask &= ~(kBanner | kMenu);
    if ((mask & kMenu) == 0) {
        if (DebugOverlay_MatchTap(kMenuSequence, kMenuSequenceLength, x, y, nominalWidth, nominalHeight)) {
            mask |= kMenu;
        }
    } else if (11 <= x && x <= 73 && 11 <= y && y <= 25) {
        mask ^= kTimingBars;
    } else if (10 < x && x < 74 && 30 < y && y < 46) {
        // The same size of field as FPS, 20 lower: x from 11 to 73 and y from 31 to 45.
        mask ^= kDebugOverlayAudio;
    }
}

void DebugOverlay_EndFrame() {
    // Runs, like the frame count and the rate, on frames that draw nothing too, so it has to come
    // before the early return.
    const int64_t frameTime = DebugTimer_EndFrame();
    ++renderedFrameCount;
    const auto nominalWidth = static_cast<float>(windowSettings.nominalWidth);
    const auto nominalHeight = static_cast<float>(windowSettings.nominalHeight);
    if (IO_ButtonReleased(1, 0) != 0) {
        int32_t x, y;
        PointerInOverlayUnits(x, y);
        DebugOverlay_HandleTap(x, y, nominalWidth, nominalHeight);
    }
    // Read before the update, so the text shows the rate from the frame before.
    const auto shownRate = static_cast<int32_t>(lastFrameRate);
    // The time is in microseconds: 20000 gives 50 frames per second. A time of 0 keeps the old
    // rate.
    if (frameTime > 0) lastFrameRate = 1000000.0f / static_cast<float>(frameTime);
    // Read after the tap is handled, so a toggle shows in this same frame.
    const uint32_t mask = runner::DebugMask;
    // kMenu is left out because the menu is drawn only as part of the banner.
    if ((mask & (kBanner | kTimingBars | kDebugOverlayAudio | kDebugOverlaySyncGroup)) == 0) return;
    DebugOverlay_Begin();
    if ((mask & kTimingBars) != 0) {
        // A paused debugger hides the bars, but the rate and the counts are still written.
        if (!run::debuggerPaused) DebugOverlay_DrawTimingBars(nominalWidth);
        Debug_DrawText(0.0f, 0.0f, 0xFF000000u, kWhite, "%dfps\t\t(%d)(%d)", shownRate, batchCounters.textureBinds,
                       batchCounters.draws);
    }
    if ((mask & kBanner) != 0) DrawBanner(nominalWidth);
    if ((mask & kDebugOverlayAudio) != 0) AudioDebug_Draw();
    if ((mask & kDebugOverlaySyncGroup) != 0) COggAudio::DrawDebug();
    DebugOverlay_End();
}
