// The header chunk (GEN8, or GEN7 and GENL as older files name it), laid out for its format version.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct HeaderInfo {
    std::string tag = "GEN8";
    uint8_t debugBuildByte = 0;
    uint8_t formatVersion = 17;
    std::string headerTitle;  // empty texts are written as none
    std::string configName;
    uint32_t lastInstanceId = 0;
    uint32_t lastTileId = 0;
    uint32_t gameId = 0;
    std::array<uint8_t, 16> gameGuid{};  // after the game id; up to version 7 its last 4 bytes hold the room count
    std::string gameName = "game";  // the save area's folder: the runner refuses a name that cannot be one
    uint32_t majorVersion = 2;  // 2 or more: the new format (layers, cameras)
    uint32_t windowWidth = 0;   // version 8 on
    uint32_t windowHeight = 0;
    uint32_t infoFlags = 0;
    std::string displayName;      // version 10 on
    uint32_t featureLow = 0;      // version 12 on
    uint32_t featureHigh = 0;
    uint32_t steamAppId = 0;      // version 13 on
    std::vector<uint32_t> roomOrder;
    float gameSpeed = 60.0f;  // version 14 on, new format only
};

// Body offset of the room order's count for a format version.
uint32_t HeaderRoomOrderOffset(uint8_t formatVersion);

// Adds the header chunk. Throws std::invalid_argument for a room order in a header of version 7 or less, where the
// order's place overlaps the game name.
void WriteHeader(DataFileWriter& writer, const HeaderInfo& header);

}  // namespace datafile
