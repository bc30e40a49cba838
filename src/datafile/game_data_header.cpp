/*
 * Reads the header chunk at fixed offsets, taking more fields as the format version rises.
 * GameHeader_Read fills a local header and moves it to the caller only when every check has
 * passed, so a failure leaves the caller's header as it was; LayerModeEnabled, a global, may have
 * changed by then. The room order list starts at a version-dependent offset, and the game speed is
 * located from the end of that list.
 */
#include "datafile/game_data_header.h"

#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "datafile/game_data_image.h"

namespace {

bool ReadTextField(ChunkReader& chunk, uint32_t at, std::string& out) {
    uint32_t offset;
    const char* text;
    if (!chunk.ReadU32(at, offset) || !chunk.ReadText(offset, text)) return false;
    out = text != nullptr ? text : "";
    return true;
}

}  // namespace

bool GameHeader_IsFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Unsigned, so bytes from 0x80 up, as in UTF-8 names, do not count as control characters.
    for (const unsigned char c : name) {
        if (c == '/' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The list follows the last fixed field of each version. Version 12 ends with the two words at 112
// and 116, hence 120; version 13 adds one word, hence 124.
uint32_t GameHeader_RoomOrderOffset(uint8_t formatVersion) {
    if (formatVersion <= 7) return 36;
    if (formatVersion <= 9) return 100;
    if (formatVersion == 10) return 104;
    if (formatVersion == 11) return 112;
    if (formatVersion == 12) return 120;
    if (formatVersion == 13) return 124;
    return 128;
}

bool GameHeader_Read(ChunkReader& chunk, GameHeader& header) {
    GameHeader h;
    h.generation = chunk.TagWord() == ChunkTag_Word("GEN8") ? 800 : 700;
    uint32_t newFormatWord;
    if (!chunk.ReadU8(0, h.debugBuildByte) || !chunk.ReadU8(1, h.formatVersion) ||
        !ReadTextField(chunk, 4, h.headerTitle) || !ReadTextField(chunk, 8, h.configName) ||
        !chunk.ReadU32(12, h.lastInstanceId) || !chunk.ReadU32(16, h.lastTileId) || !chunk.ReadU32(20, h.gameId) ||
        !ReadTextField(chunk, 40, h.gameName) || !chunk.ReadU32(44, newFormatWord)) {
        return false;
    }
    // The same position as gameId, kept here as single bytes in file order.
    for (uint32_t i = 0; i < h.gameIdBytes.size(); ++i) chunk.ReadU8(20 + i, h.gameIdBytes[i]);
    h.newFormat = newFormatWord >= 2;
    // Layers, cameras and the rest of the version-2 behaviour follow this flag from the loading of the rooms on.
    LayerModeEnabled = h.newFormat;
    const uint8_t version = h.formatVersion;
    if (version >= 8) {
        if (!chunk.ReadU32(60, h.windowWidth) || !chunk.ReadU32(64, h.windowHeight) ||
            !chunk.ReadU32(68, h.infoFlags)) {
            return false;
        }
        // A request for a window overrides the fullscreen flag stored in the file.
        if (runner::InAWindow) h.infoFlags &= ~kInfoFullscreen;
        h.objectCollectorMode = (h.infoFlags & kInfoObjectCollector) != 0;
    }
    // Stands for versions before 10, which have no display name; later ones replace it, even with
    // an empty text.
    h.displayName = kDefaultDisplayName;
    if (version >= 10 && !ReadTextField(chunk, 100, h.displayName)) return false;
    if (version >= 12) {
        int32_t low;
        uint32_t high;
        if (!chunk.ReadI32(112, low) || !chunk.ReadU32(116, high)) return false;
        h.HeaderFeatureWord = static_cast<uint64_t>(static_cast<int64_t>(low)) | static_cast<uint64_t>(high) << 32;
    }
    if (version >= 13 && !chunk.ReadU32(120, h.steamAppId)) return false;
    const uint32_t orderAt = GameHeader_RoomOrderOffset(version);
    if (!chunk.ReadWordList(orderAt, h.roomOrder)) return false;
    if (version >= 14 && h.newFormat) {
        // Computed in 64 bits and checked against the size before it is narrowed. With 3 rooms in
        // version 14 it is 128 + 4 + 12 + 40 = 184.
        uint64_t speedAt = orderAt + 4 + 4 * static_cast<uint64_t>(h.roomOrder.size()) + 40;
        if (speedAt > chunk.Size()) {
            chunk.Damaged("the game speed at %llu lies past the end of its %u bytes",
                          static_cast<unsigned long long>(speedAt), chunk.Size());
            return false;
        }
        if (!chunk.ReadF32(static_cast<uint32_t>(speedAt), h.gameSpeed)) return false;
    }
    // The save area is the folder of this name in the user's data folder: any other name would put the game's
    // files in the data folder itself or outside it.
    if (!GameHeader_IsFolderName(h.gameName)) {
        chunk.Damaged("the game name \"%s\" cannot name a folder", h.gameName.c_str());
        return false;
    }
    h.steamServicesWanted = runner::SteamRequested || (h.infoFlags & kInfoSteam) != 0 || runner::RelaunchedByChange;
    header = std::move(h);
    return true;
}
