/*
 * Decodes the game's option chunk into a GameOptions and later turns its named pairs into script
 * constants. OPTN_Load picks one of two fixed layouts, and both then share ReadConstants, which
 * starts at a different offset for each. Options_Reset has to run before a load, because loading
 * appends to the constants list and may replace the default sleep margin. Code_Constant_Prepare
 * works from the global gameOptions, so it gives the right result only once that object has been
 * loaded. Some settings also go outside the struct, to runner globals and the timing module.
 */
#include "datafile/options_chunk.h"

#include <cstdlib>
#include <cstring>

#include "core/code_constants.h"
#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "core/timing.h"
#include "datafile/game_data_image.h"

GameOptions gameOptions;

namespace {

constexpr int32_t kLayoutAVersion = 2;
// Colours are stored without alpha; OR-ing this in turns 0x102030 into 0xFF102030.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr int32_t kDefaultSleepMargin = 10;

// Layout A option flag bits.
constexpr uint64_t kFlagNewAudio = 1ull << 2;
constexpr uint64_t kFlagShowCursor = 1ull << 4;
constexpr uint64_t kFlagSetDisplayMode = 1ull << 7;
constexpr uint64_t kFlagFullscreenSwitch = 1ull << 9;
constexpr uint64_t kFlagFreezeWhenInactive = 1ull << 15;
constexpr uint64_t kFlagErrorsShowExtra = 1ull << 21;
constexpr uint64_t kFlagCollisionIndex = 1ull << 26;
constexpr uint64_t kFlagPreciseBoundingBoxes = 1ull << 27;
constexpr uint64_t kFlagSandboxOff = 1ull << 28;

// Where the constants list (count, then {name offset, value offset} pairs) starts in each layout.
constexpr uint32_t kLayoutAConstants = 60;
constexpr uint32_t kLayoutBConstants = 140;

// Base 10 is fixed, so "010" gives 10 and not 8. Parsing stops at the first character that is no
// digit, and text without a number gives 0.
int32_t DecimalValue(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 10)); }

// The three display codes go straight into options while the chunk is being read, so a failed read
// can leave some of them changed. Everything else is assigned only after all six reads succeed.
bool ReadLayoutA(ChunkReader& chunk, GameOptions& options, bool newFormat) {
    uint32_t low, high, colour;
    if (!chunk.ReadU32(8, low) || !chunk.ReadU32(12, high) || !chunk.ReadU32(20, colour) ||
        !chunk.ReadI32(24, options.colourDepthCode) || !chunk.ReadI32(28, options.resolutionCode) ||
        !chunk.ReadI32(32, options.frequencyCode)) {
        return false;
    }
    // The cast must come before the shift: shifting a 32-bit value by 32 is undefined.
    const uint64_t flags = static_cast<uint64_t>(high) << 32 | low;
    options.useNewAudio = (flags & kFlagNewAudio) != 0;
    options.showCursor = (flags & kFlagShowCursor) != 0;
    options.setDisplayMode = (flags & kFlagSetDisplayMode) != 0;
    options.allowFullscreenSwitch = (flags & kFlagFullscreenSwitch) != 0;
    options.freezeWhenInactive = (flags & kFlagFreezeWhenInactive) != 0;
    options.errorsShowExtra = (flags & kFlagErrorsShowExtra) != 0;
    options.CollisionIndexEnabled = (flags & kFlagCollisionIndex) != 0 || newFormat;
    options.preciseBoundingBoxes = (flags & kFlagPreciseBoundingBoxes) != 0 || newFormat;
    options.fileSandboxOff = (flags & kFlagSandboxOff) != 0;
    // The runner global mirrors the option and must change with it. Layout B and Options_Reset
    // touch neither, so an earlier value survives them.
    runner::Options_SandboxOff = options.fileSandboxOff;
    options.windowColour = colour | kOpaque;
    return true;
}

// Each option has a whole word here, and any nonzero word means true. There is no sandbox word
// among those read, so fileSandboxOff keeps the value it came with.
bool ReadLayoutB(ChunkReader& chunk, GameOptions& options, bool newFormat) {
    uint32_t newAudio, showCursor, colour, setDisplayMode, fullscreenSwitch, freeze, showExtra;
    if (!chunk.ReadU32(8, newAudio) || !chunk.ReadU32(16, showCursor) || !chunk.ReadU32(32, colour) ||
        !chunk.ReadU32(36, setDisplayMode) || !chunk.ReadI32(40, options.colourDepthCode) ||
        !chunk.ReadI32(44, options.resolutionCode) || !chunk.ReadI32(48, options.frequencyCode) ||
        !chunk.ReadU32(60, fullscreenSwitch) || !chunk.ReadU32(88, freeze) || !chunk.ReadU32(128, showExtra)) {
        return false;
    }
    options.useNewAudio = newAudio != 0;
    options.showCursor = showCursor != 0;
    options.windowColour = colour | kOpaque;
    options.setDisplayMode = setDisplayMode != 0;
    options.allowFullscreenSwitch = fullscreenSwitch != 0;
    options.freezeWhenInactive = freeze != 0;
    options.errorsShowExtra = showExtra != 0;
    // The new format always uses the index and rounded coordinates, whatever the layout.
    options.CollisionIndexEnabled = newFormat;
    options.preciseBoundingBoxes = newFormat;
    return true;
}

// The constants list; "@@SleepMargin" and "@@DrawColour" are options, every other pair becomes a constant.
bool ReadConstants(ChunkReader& chunk, uint32_t at, GameOptions& options) {
    uint32_t count;
    if (!chunk.ReadU32(at, count)) return false;
    // Dividing the remaining space avoids the wrap that count * 8 could have: 0x20000000 * 8 is 0
    // in 32 bits. With at = 60 and a chunk of 88 bytes, (88 - 60 - 4) / 8 allows 3 pairs. The
    // subtraction relies on the count having been read successfully first.
    if (count > (chunk.Size() - at - 4) / 8) {
        chunk.Damaged("%u constants do not fit in its %u bytes", count, chunk.Size());
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameOffset, valueOffset;
        const char* name;
        const char* value;
        // The results of these two reads can be ignored, since the count check has already placed
        // every pair inside the chunk.
        chunk.ReadU32(at + 4 + 8 * i, nameOffset);
        chunk.ReadU32(at + 8 + 8 * i, valueOffset);
        if (!chunk.ReadText(nameOffset, name) || !chunk.ReadText(valueOffset, value)) return false;
        // Both strcmp and the std::string fields need a real string, so a null text becomes an
        // empty one.
        if (name == nullptr) name = "";
        if (value == nullptr) value = "";
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            // A margin from the command line wins, but the pair is consumed either way and never
            // becomes a constant.
            if (!runner::SleepMarginGiven) Timing_SetSleepMargin(DecimalValue(value));
            continue;
        }
        if (std::strcmp(name, "@@DrawColour") == 0) {
            options.drawColour = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
            continue;
        }
        // There is no continue here: a version pair fills its field and still becomes a constant.
        // If a name occurs twice, the field holds the last value and the list holds both pairs.
        if (std::strcmp(name, "VersionMajor") == 0) options.versionMajor = DecimalValue(value);
        if (std::strcmp(name, "VersionMinor") == 0) options.versionMinor = DecimalValue(value);
        options.optionConstants.push_back({name, value});
    }
    return true;
}

}  // namespace

// Leaves useNewAudio, fileSandboxOff, drawColour and the two version numbers as they are.
void Options_Reset(GameOptions& options) {
    options.showCursor = true;
    options.windowColour = 0xFFFFFF | kOpaque;
    options.setDisplayMode = false;
    options.colourDepthCode = 0;
    options.resolutionCode = 0;
    options.frequencyCode = 0;
    options.allowFullscreenSwitch = true;
    options.freezeWhenInactive = false;
    options.errorsShowExtra = false;
    options.CollisionIndexEnabled = false;
    options.preciseBoundingBoxes = false;
    runner::NoErrors = false;
    options.optionConstants.clear();
    if (!runner::SleepMarginGiven) Timing_SetSleepMargin(kDefaultSleepMargin);
}

bool OPTN_Load(ChunkReader& chunk, GameOptions& options, bool newFormat) {
    int32_t marker;
    if (!chunk.ReadI32(0, marker)) return false;
    // The sign of the first word alone selects the layout. A version mismatch returns before
    // options is touched, and in either layout the constants are read only if the fixed part
    // succeeded.
    if (marker < 0) {
        int32_t layoutVersion;
        if (!chunk.ReadI32(4, layoutVersion)) return false;
        if (layoutVersion != kLayoutAVersion) return false;
        return ReadLayoutA(chunk, options, newFormat) && ReadConstants(chunk, kLayoutAConstants, options);
    }
    return ReadLayoutB(chunk, options, newFormat) && ReadConstants(chunk, kLayoutBConstants, options);
}

// Codes count from 1, so resolution code 4 reads index 3 and gives 1024 x 768. A code of 0 or
// beyond its table leaves the -1 from DisplayMode, each setting independently of the others.
DisplayMode Options_DisplayMode(const GameOptions& options) {
    static constexpr int32_t kWidths[] = {320, 640, 800, 1024, 1280, 1600};
    static constexpr int32_t kHeights[] = {240, 480, 600, 768, 1024, 1200};
    static constexpr int32_t kFrequencies[] = {60, 70, 85, 100, 120};
    static constexpr int32_t kBits[] = {16, 32};
    DisplayMode mode;
    if (options.resolutionCode >= 1 && options.resolutionCode <= 6) {
        mode.width = kWidths[options.resolutionCode - 1];
        mode.height = kHeights[options.resolutionCode - 1];
    }
    if (options.frequencyCode >= 1 && options.frequencyCode <= 5) {
        mode.frequency = kFrequencies[options.frequencyCode - 1];
    }
    if (options.colourDepthCode >= 1 && options.colourDepthCode <= 2) mode.bits = kBits[options.colourDepthCode - 1];
    return mode;
}

// Goes through the pairs in file order and passes on only the names. Constants accepted before a
// rejected name are not undone.
bool Code_Constant_Prepare() {
    for (const OptionConstant& constant : gameOptions.optionConstants) {
        if (!Code_Constant_Define(constant.name.c_str())) return false;
    }
    return true;
}
