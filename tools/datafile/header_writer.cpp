/*
 * Lays out the header chunk's body. A run of 60 bytes, the same for each version, is written in
 * sequence, and the later fields are then put at absolute body offsets as the format version
 * admits them. HeaderRoomOrderOffset fixes where the room order starts, and the game speed's place
 * is reckoned from where that list ends.
 */
#include "header_writer.h"

#include <cstring>
#include <stdexcept>

namespace datafile {

uint32_t HeaderRoomOrderOffset(uint8_t formatVersion) {
    if (formatVersion <= 7) return 36;
    if (formatVersion <= 9) return 100;
    if (formatVersion == 10) return 104;
    if (formatVersion == 11) return 112;
    if (formatVersion == 12) return 120;
    if (formatVersion == 13) return 124;
    return 128;
}

void WriteHeader(DataFileWriter& writer, const HeaderInfo& header) {
    const uint8_t version = header.formatVersion;
    // Checked before AddChunk, so a refused header adds no chunk to the writer.
    if (version <= 7 && !header.roomOrder.empty()) {
        throw std::invalid_argument("a header of format version 7 or less cannot hold a room order");
    }
    ChunkBuilder& chunk = writer.AddChunk(header.tag);
    chunk.U8(header.debugBuildByte);
    chunk.U8(version);
    chunk.Zeros(2);
    chunk.Text(header.headerTitle);
    chunk.Text(header.configName);
    chunk.U32(header.lastInstanceId);
    chunk.U32(header.lastTileId);
    chunk.U32(header.gameId);
    for (uint8_t byte : header.gameGuid) chunk.U8(byte);
    chunk.Text(header.gameName);
    chunk.U32(header.majorVersion);
    chunk.Zeros(12);  // body offsets 48 to 59 are not read
    if (version >= 8) {
        chunk.PutU32(60, header.windowWidth);
        chunk.PutU32(64, header.windowHeight);
        chunk.PutU32(68, header.infoFlags);
    }
    if (version >= 10) chunk.PutText(100, header.displayName);
    if (version >= 12) {
        chunk.PutU32(112, header.featureLow);
        chunk.PutU32(116, header.featureHigh);
    }
    if (version >= 13) chunk.PutU32(120, header.steamAppId);

    const uint32_t orderAt = HeaderRoomOrderOffset(version);
    // Up to version 7 the count is zero and lands at 36, over the last 4 bytes of gameGuid, which
    // fills 24 to 39.
    chunk.PutU32(orderAt, static_cast<uint32_t>(header.roomOrder.size()));
    for (size_t i = 0; i < header.roomOrder.size(); ++i) {
        chunk.PutU32(orderAt + 4 + 4 * static_cast<uint32_t>(i), header.roomOrder[i]);
    }
    if (version >= 14 && header.majorVersion >= 2) {
        // With two rooms in version 14 the list ends at 128 + 4 + 8 = 140, so the speed goes to
        // 180.
        const uint32_t speedAt = orderAt + 4 + 4 * static_cast<uint32_t>(header.roomOrder.size()) + 40;
        uint32_t speed;
        std::memcpy(&speed, &header.gameSpeed, sizeof speed);
        chunk.PutU32(speedAt, speed);
    }
}

}  // namespace datafile
