// A graphics device on a hidden window for tests (SDL_VIDEODRIVER=offscreen gives Mesa's software renderer), made
// once per test program and kept to its end (made again on the same window when a game of the program ended its
// pass in between).
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kTestDeviceWidth = 128;
constexpr int32_t kTestDeviceHeight = 96;

// Makes the device on first use; false when no OpenGL context can be had.
bool TestDevice_Ensure();
// Resets the drawing state between tests and opens a frame on the screen target.
void TestDevice_BeginFrame();
// The frame's pixels (RGBA, rows from the top) after flushing.
std::vector<uint32_t> TestDevice_ReadFrame();
