// The options chunk (OPTN) of the game data file: the game's runtime options and its named constants. The chunk
// comes in two layouts: A (a negative marker and layout version 2, then option flag bits) and B (one word per
// option).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ChunkReader;

struct OptionConstant {
    std::string name;
    std::string value;
};

struct GameOptions {
    bool useNewAudio = false;
    bool showCursor = true;
    uint32_t windowColour = 0xFFFFFFFF;  // 0xBBGGRR with alpha 0xFF, as window_get_colour answers it
    bool setDisplayMode = false;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    bool allowFullscreenSwitch = true;
    bool freezeWhenInactive = false;
    bool CollisionIndexEnabled = false;
    bool preciseBoundingBoxes = false;
    bool errorsShowExtra = false;
    bool fileSandboxOff = false;
    uint32_t drawColour = 0;
    std::vector<OptionConstant> optionConstants;  // turned into script constants
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
};

// The options of the running game.
extern GameOptions gameOptions;

// Gives every option that has a default its default (the others keep their values), shows the error form again
// (-noerrors only holds until here), and sets the sleep margin to 10 ms unless the command line set it.
void Options_Reset(GameOptions& options);

// Reads the chunk. Answers false when layout A has a layout version other than 2 (the chunk is ignored) or the
// chunk is damaged (reported through the reader).
bool OPTN_Load(ChunkReader& chunk, GameOptions& options, bool newFormat);

// The display mode that the options ask for at start; -1 for each value that stays as it is.
struct DisplayMode {
    int32_t width = -1;
    int32_t height = -1;
    int32_t frequency = -1;
    int32_t bits = -1;
};
DisplayMode Options_DisplayMode(const GameOptions& options);

// Defines the game's constants (values are not evaluated: every one is 0); false at the first invalid name.
bool Code_Constant_Prepare();
