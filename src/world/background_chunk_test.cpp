// The BGND chunk written by the data-file writer and read back by the loader: names, options, page entries, empty
// slots and, in version-2 data, the tile set; damaged records are refused with the chunk named.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "background_writer.h"
#include "datafile/game_data_image.h"
#include "graphics/texture_slots.h"
#include "texture_writer.h"
#include "world/background.h"

namespace background_chunk_test {

// The image is kept together with the results because loaded backgrounds point into its bytes. It
// has to outlive them, so each test frees the backgrounds before its LoadedFile goes out of scope.
struct LoadedFile {
    GameDataImage image;
    bool loaded = false;
    bool seen = false;
};

// Walks the file and hands BGND to the loader (page entries are used in place, so nothing else is needed).
void Load(LoadedFile& file, std::vector<uint8_t> bytes, bool version2) {
    // Backgrounds from an earlier load are dropped before the image they may point into is
    // replaced.
    Background_Free();
    file.image = GameDataImage(std::move(bytes));
    GameData_WalkChunks(file.image, [&](ChunkReader& chunk) {
        if (std::string(chunk.Tag()) != "BGND") return;
        file.seen = true;
        file.loaded = BGND_Load(chunk, version2);
    });
}

// Builds four slots: a plain version-1 background, an empty slot, a tile set and a background with
// only a name. The first and third share one page entry.
std::vector<uint8_t> Written(bool corruptTileCount) {
    datafile::DataFileWriter writer;
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{2, 4, 30, 20, 1, 1, 30, 20, 32, 24, 0}});
    datafile::BackgroundInfo plain;
    plain.name = "bg_sky";
    plain.transparent = true;
    plain.preload = false;
    plain.entry = entries[0];
    plain.version = 1;
    datafile::BackgroundInfo tiles;
    tiles.name = "ts_ground";
    tiles.entry = entries[0];
    tiles.tileWidth = 8;
    tiles.tileHeight = 6;
    tiles.tileBorderX = 1;
    tiles.tileBorderY = 2;
    tiles.tileColumns = 3;
    tiles.framesPerTile = 2;
    // The larger count promises 1000000 tiles of 2 frames with 4-byte ids, 8000000 bytes in all,
    // while only the six ids below are written.
    tiles.tileCount = corruptTileCount ? 1000000 : 3;
    tiles.frameValue = 0x0123456789ABCDEFull;
    // One id per tile and frame: 3 tiles of 2 frames each make six.
    tiles.tileIds = {0, 0, 1, 2, 2, 1};
    datafile::BackgroundInfo bare;
    bare.name = "bg_bare";
    datafile::WriteBackgrounds(writer, {plain, std::nullopt, tiles, bare});
    return writer.Build();
}

TEST(BackgroundChunk, WrittenRecordsReadBackWithTheirTileSets) {
    LoadedFile file;
    Load(file, Written(false), true);
    ASSERT_TRUE(file.seen);
    ASSERT_TRUE(file.loaded);
    EXPECT_EQ(Background_Count(), 4);
    // The empty slot still counts towards the total, which keeps the tile set at index 2.
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_STREQ(Background_GetName(0), "bg_sky");
    EXPECT_EQ(Background_FindByName("ts_ground"), 2);
    const CBackground& sky = *Background_Get(0);
    EXPECT_TRUE(sky.transparent);
    EXPECT_FALSE(sky.smooth);
    EXPECT_FALSE(sky.preload);
    EXPECT_EQ(sky.width, 32);  // the entry's untrimmed size
    EXPECT_EQ(sky.height, 24);
    ASSERT_NE(sky.entry, nullptr);
    EXPECT_FALSE(sky.ownsEntry);
    EXPECT_EQ(sky.entry->sourceX, 2);
    EXPECT_EQ(sky.tileWidth, 0);  // a version-1 record has no tile set
    const CBackground& ground = *Background_Get(2);
    EXPECT_EQ(ground.tileWidth, 8);
    EXPECT_EQ(ground.tileHeight, 6);
    EXPECT_EQ(ground.tileBorderX, 1);
    EXPECT_EQ(ground.tileBorderY, 2);
    EXPECT_EQ(ground.tileColumns, 3);
    EXPECT_EQ(ground.framesPerTile, 2);
    EXPECT_EQ(ground.tileCount, 3);
    EXPECT_EQ(ground.frameValue, 0x0123456789ABCDEFull);
    ASSERT_NE(ground.tileIds, nullptr);
    // The ids are seen as raw bytes, four to an id, so byte 16 is the low byte of the fifth id,
    // which is 2.
    EXPECT_EQ(ground.tileIds[4 * 4], 2);
    const CBackground& bare = *Background_Get(3);
    EXPECT_EQ(bare.entry, nullptr);
    EXPECT_EQ(bare.width, 0);
    Background_Free();
}

// Reads the same bytes with version2 off: the tile fields keep their defaults even though the file
// holds a tile set.
TEST(BackgroundChunk, OlderDataReadsNoTileSet) {
    LoadedFile file;
    Load(file, Written(false), false);
    ASSERT_TRUE(file.loaded);
    EXPECT_EQ(Background_Get(2)->tileWidth, 0);
    EXPECT_EQ(Background_Get(2)->tileIds, nullptr);
    Background_Free();
}

TEST(BackgroundChunk, ATileTableBeyondTheFileIsRefused) {
    LoadedFile file;
    // Keeps whatever the loader prints about the damaged record out of the test output.
    testing::internal::CaptureStdout();
    Load(file, Written(true), true);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(file.seen);
    EXPECT_FALSE(file.loaded);
    // Needed after a refusal too: the record before the damaged one was already in the table when
    // loading stopped.
    Background_Free();
}

}  // namespace background_chunk_test
