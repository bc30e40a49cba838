/*
 * Writes the background chunk as a slot count, a table of one offset per slot, and then the
 * records. The table goes out as zeros first, since a record's position is known only once those
 * before it are written.
 */
#include "background_writer.h"

namespace datafile {
namespace {

void WriteBackground(ChunkBuilder& chunk, const BackgroundInfo& b) {
    chunk.Text(b.name);
    for (bool option : {b.transparent, b.smooth, b.preload}) chunk.U32(option ? 1 : 0);
    if (b.entry) {
        chunk.Offset(*b.entry);
    } else {
        chunk.U32(0);
    }
    chunk.I32(b.version);
    for (int32_t field : {b.tileWidth, b.tileHeight, b.tileBorderX, b.tileBorderY, b.tileColumns, b.framesPerTile,
                          b.tileCount}) {
        chunk.I32(field);
    }
    chunk.U32(0);  // not read
    chunk.U32(static_cast<uint32_t>(b.frameValue));
    // The low half goes first: 0x100000002 is written as 2, then 1.
    chunk.U32(static_cast<uint32_t>(b.frameValue >> 32));
    // No length precedes the ids, so their number has to agree with the tile fields above.
    for (uint32_t id : b.tileIds) chunk.U32(id);
}

}  // namespace

void WriteBackgrounds(DataFileWriter& writer, const std::vector<std::optional<BackgroundInfo>>& backgrounds) {
    ChunkBuilder& chunk = writer.AddChunk("BGND");
    chunk.U32(static_cast<uint32_t>(backgrounds.size()));
    const uint32_t slots = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(backgrounds.size()) * 4);
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        if (!backgrounds[i]) continue;
        // Here() must be taken before the record is written, while it still marks the record's
        // start.
        chunk.PutOffset(slots + static_cast<uint32_t>(i) * 4, chunk.Here());
        WriteBackground(chunk, *backgrounds[i]);
    }
}

}  // namespace datafile
