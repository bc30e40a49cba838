/*
 * Builds the body of one OPTN chunk as a run of 32-bit words in the order a reader expects them.
 * Layout A packs the switches into one 64-bit flag value, while layout B gives each switch a word
 * at a fixed place. Both end with the same list of constants, so the zero runs between fields
 * matter: they keep later words at their offsets.
 */
#include "options_writer.h"

namespace datafile {

namespace {

// The shift is done on a 64-bit one, so bit may run from 0 to 63.
uint64_t Bit(bool set, int bit) { return set ? 1ull << bit : 0; }

// Writes the count, then a name and a value per constant in list order; duplicates are written as
// they come.
void WriteConstants(ChunkBuilder& chunk, const OptionsInfo& options) {
    chunk.U32(static_cast<uint32_t>(options.constants.size()));
    for (const auto& [name, value] : options.constants) {
        chunk.Text(name);
        chunk.Text(value);
    }
}

}  // namespace

void WriteOptions(DataFileWriter& writer, const OptionsInfo& options) {
    ChunkBuilder& chunk = writer.AddChunk("OPTN");
    if (options.layout == OptionsInfo::Layout::A) {
        // With the default options, bits 2, 4 and 9 are set: 4 + 16 + 512 = 532.
        const uint64_t flags = Bit(options.fullscreen, 0) | Bit(options.useNewAudio, 2) | Bit(options.showCursor, 4) |
                               Bit(options.setDisplayMode, 7) | Bit(options.allowFullscreenSwitch, 9) |
                               Bit(options.freezeWhenInactive, 15) | Bit(options.errorsShowExtra, 21) |
                               Bit(options.collisionIndex, 26) | Bit(options.preciseBoundingBoxes, 27) |
                               Bit(options.fileSandboxOff, 28);
        // Layout B starts with the fullscreen word, 0 or 1, so a negative first word marks layout
        // A.
        chunk.I32(-1);
        chunk.I32(options.layoutVersion);
        chunk.U32(static_cast<uint32_t>(flags));
        // The highest bit used is 28, so this upper half is 0.
        chunk.U32(static_cast<uint32_t>(flags >> 32));
        chunk.Zeros(4);
        chunk.U32(options.windowColour);
        chunk.I32(options.colourDepthCode);
        chunk.I32(options.resolutionCode);
        chunk.I32(options.frequencyCode);
        chunk.Zeros(24);  // body offsets 36 to 59: not read here
        WriteConstants(chunk, options);
        return;
    }
    // A bool goes out as 0 or 1. The three switches kept for layout A have no word here and are
    // dropped.
    chunk.U32(options.fullscreen);
    chunk.Zeros(4);
    chunk.U32(options.useNewAudio);
    chunk.Zeros(4);
    chunk.U32(options.showCursor);
    chunk.Zeros(12);
    chunk.U32(options.windowColour);
    chunk.U32(options.setDisplayMode);
    chunk.I32(options.colourDepthCode);
    chunk.I32(options.resolutionCode);
    chunk.I32(options.frequencyCode);
    chunk.Zeros(8);
    chunk.U32(options.allowFullscreenSwitch);
    chunk.Zeros(24);  // body offsets 64 to 87
    chunk.U32(options.freezeWhenInactive);
    chunk.Zeros(36);  // body offsets 92 to 127
    chunk.U32(options.errorsShowExtra);
    chunk.Zeros(8);  // body offsets 132 to 139
    WriteConstants(chunk, options);
}

}  // namespace datafile
