// Real Ogg Vorbis files for tests, from the sound theme package that scripts/setup.sh installs, and what a test
// can read of them without the decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder holding the theme's sounds.
constexpr const char* kOggThemeFolder = "/usr/share/sounds/freedesktop/stereo/";
// The message a test skips with when a file is missing.
constexpr const char* kOggMissing = "the sound theme package (sound-theme-freedesktop) is not installed";

// The bytes of a theme file (e.g. "bell.oga"); empty when it is not there.
std::vector<uint8_t> ThemeOgg(const char* name);
// The samples per channel of an Ogg Vorbis stream, read from the granule position of its last page.
int64_t OggGranuleTotal(const std::vector<uint8_t>& bytes);
