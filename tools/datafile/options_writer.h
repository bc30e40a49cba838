// The options chunk (OPTN) in either layout: A (a negative marker, layout version 2, option flag bits) or B (one
// word per option).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct OptionsInfo {
    enum class Layout { A, B };
    Layout layout = Layout::A;
    int32_t layoutVersion = 2;  // layout A only; the runner reads no other
    bool fullscreen = false;
    bool useNewAudio = true;
    bool showCursor = true;
    uint32_t windowColour = 0x000000;  // 0xBBGGRR
    bool setDisplayMode = false;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    bool allowFullscreenSwitch = true;
    bool freezeWhenInactive = false;
    bool errorsShowExtra = false;
    bool collisionIndex = false;  // layout A only, like the two below
    bool preciseBoundingBoxes = false;
    bool fileSandboxOff = false;
    // Named constants; "@@SleepMargin" and "@@DrawColour" set those options instead.
    std::vector<std::pair<std::string, std::string>> constants;
};

void WriteOptions(DataFileWriter& writer, const OptionsInfo& options);

}  // namespace datafile
