// What the debug overlay shows at the end of each frame: the timing bars and frame rate, the banner with the runner's
// and the game's versions, and the small menu, opened by two tap sequences on a 10 x 10 grid over the window.
#pragma once

#include <cstdint>

struct TapCell {
    int32_t column, row, tolerance;
};

constexpr int32_t kBannerSequenceLength = 7;
constexpr int32_t kMenuSequenceLength = 8;
extern const TapCell kBannerSequence[kBannerSequenceLength];
extern const TapCell kMenuSequence[kMenuSequenceLength];

// Progress in the current tap sequence, one counter for both.
extern int32_t tapSequenceCounter;

// Registered as the scene-end hook of the graphics device.
void DebugOverlay_EndFrame();
// A release of the left button at the pointer (x, y) in overlay units, against the nominal window size.
void DebugOverlay_HandleTap(int32_t x, int32_t y, float nominalWidth, float nominalHeight);
bool DebugOverlay_MatchTap(const TapCell* sequence, int32_t length, int32_t x, int32_t y, float nominalWidth,
                           float nominalHeight);
