// The header chunk of the game data file (GEN8, or GEN7 and GENL of older files): the values the runner reads
// throughout the run. Which fields exist depends on the format version byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ChunkReader;

struct GameHeader {
    uint32_t generation = 0;     // 800 for GEN8, 700 for GEN7 and GENL
    uint8_t debugBuildByte = 0;  // 0 arms the profiler and the debugger's room messages
    uint8_t formatVersion = 0;
    std::string headerTitle;  // empty when the file has none
    std::string configName;
    uint32_t lastInstanceId = 0;
    uint32_t lastTileId = 0;
    uint32_t gameId = 0;
    std::array<uint8_t, 20> gameIdBytes{};  // the 20 bytes from body offset 20, gameId first
    std::string gameName;                   // the save-area folder name
    bool newFormat = false;                 // layers, cameras and the game-speed clock
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    uint32_t infoFlags = 0;  // bit 0 cleared by -inawindow
    std::string displayName;
    uint64_t HeaderFeatureWord = ~0ull;
    uint32_t steamAppId = 0;
    std::vector<uint32_t> roomOrder;
    float gameSpeed = 0.0f;  // frames per second; read with version 14 or more and the new format
    bool objectCollectorMode = false;
    bool steamServicesWanted = false;
};

// Header flag bits.
constexpr uint32_t kInfoFullscreen = 0x1;
constexpr uint32_t kInfoSteam = 0x1000;
constexpr uint32_t kInfoRoamingSaveArea = 0x2000;
constexpr uint32_t kInfoObjectCollector = 0x8000;
constexpr uint32_t kInfoBuiltinSplash = 0x10000;

// The display name of files older than version 10.
constexpr char kDefaultDisplayName[] = "Made with Zarnkraft: Kilnar";

// Body offset of the room order's count for a format version.
uint32_t GameHeader_RoomOrderOffset(uint8_t formatVersion);

// Whether a game name can be the save area's folder: one folder name, neither empty nor "." or "..", without "/"
// or control characters.
bool GameHeader_IsFolderName(std::string_view name);

// Reads a header chunk into header. Answers false, having reported the chunk damaged, when a field the version
// has lies outside the body, a text offset is not a text of the file or the game name cannot name a folder.
bool GameHeader_Read(ChunkReader& chunk, GameHeader& header);
