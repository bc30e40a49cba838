/*
 * Checks the chunk loaders against small data files built in memory, and the handles and drawing
 * of single page entries. WrittenTextureChunks carries a written file to the loaders and clears
 * the tables when it goes, so one test's chunks do not reach the next. Only the drawing test needs
 * a graphics device, and it is skipped where none can be had.
 */
#include "graphics/texture_chunks.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/batcher.h"
#include "graphics/testing/test_device.h"
#include "graphics/testing/written_texture_chunks.h"
#include "graphics/texture_slots.h"
#include "texture_writer.h"

namespace texture_chunks_test {

// A 2 x 2 "RAW " block of 32-bit white pixels.
std::vector<uint8_t> RawWhitePage() {
    // The head is 16 bytes, the tag and three little-endian words; the pixels add 2 x 2 x 4 = 16
    // bytes of 0xFF.
    std::vector<uint8_t> block = {'R', 'A', 'W', ' ', 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    block.resize(block.size() + 2 * 2 * 4, 0xFF);
    return block;
}

TEST(TextureChunksTest, PagesBecomeSlotsAndEntriesPointAtThem) {
    datafile::DataFileWriter writer;
    // The last value of an entry is its page number. The file has one page, so 0 can be translated
    // and 5 cannot.
    datafile::WriteTexturePageEntries(writer, {{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0}, {0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 5}});
    datafile::WriteTexturePages(writer, false, {{.data = RawWhitePage()}});
    WrittenTextureChunks file(writer);

    // The order matters: loading TXTR translates the entries that are already there.
    ASSERT_TRUE(file.Load("TPAG"));
    ASSERT_TRUE(file.Load("TXTR"));
    ASSERT_EQ(TXTR_PageCount(), 1);
    int32_t slot = TXTR_PageSlot(0);
    EXPECT_TRUE(GR_Texture_Exists(slot));
    EXPECT_EQ(TPAG_Entry(0)->texture, slot);
    EXPECT_EQ(TPAG_Entry(1)->texture, 5);  // not a page: left alone
}

// The words are the chunk's body from its start, so the first one is the count for TPAG and TXTR
// and the version for EMBI and TGIN.
struct DamagedChunk {
    const char* tag;
    std::vector<uint32_t> words;
};

class TextureChunksRefuseTest : public testing::TestWithParam<DamagedChunk> {};

TEST_P(TextureChunksRefuseTest, OffsetsCountsAndVersionsTheyCannotUse) {
    datafile::DataFileWriter writer;
    datafile::ChunkBuilder& chunk = writer.AddChunk(GetParam().tag);
    for (uint32_t word : GetParam().words) chunk.U32(word);
    WrittenTextureChunks file(writer);
    EXPECT_FALSE(file.Load(GetParam().tag));
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, TextureChunksRefuseTest,
    testing::Values(DamagedChunk{"TPAG", {1, 0x7FFFFFF0u}},  // an entry outside the image
                    DamagedChunk{"TPAG", {1000000}},         // more entries than the chunk holds
                    DamagedChunk{"TXTR", {1, 0x7FFFFFF0u}},  // a page record outside the image
                    DamagedChunk{"EMBI", {2}},               // an unknown version
                    DamagedChunk{"EMBI", {1, 1, 0, 0}},      // an image without a name
                    DamagedChunk{"TGIN", {2, 0}}));          // an unknown version

TEST(TextureChunksTest, EmbeddedImagesAreFoundByNameOrPartOfIt) {
    datafile::DataFileWriter writer;
    // The page entry only lends the embedded image a data offset inside the file; its contents
    // play no part.
    std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(writer, {{}});
    datafile::WriteEmbeddedImages(writer, {{"pt_shape_disk", entries[0]}});
    WrittenTextureChunks file(writer);

    ASSERT_TRUE(file.Load("EMBI"));
    EXPECT_EQ(EmbeddedImage_Find("disk", false), nullptr);
    const EmbeddedImage* found = EmbeddedImage_Find("disk", true);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "pt_shape_disk");
    EXPECT_NE(EmbeddedImage_Find("pt_shape_disk", false), nullptr);
}

// Only the exact number handed out leads back to the entry, and asking again for the same entry
// gives the same number. Neighbouring, fractional, unrelated and negative numbers must give null.
TEST(TexturePageEntryTest, HandlesNeverDereferenceAForgedNumber) {
    TexturePageEntry entry{};
    double handle = TPE_ToHandle(&entry);
    EXPECT_GT(handle, 16384.0);
    EXPECT_EQ(TPE_FromHandle(handle), &entry);
    EXPECT_EQ(TPE_ToHandle(&entry), handle);
    EXPECT_EQ(TPE_FromHandle(handle + 1.0), nullptr);
    EXPECT_EQ(TPE_FromHandle(handle + 0.5), nullptr);
    EXPECT_EQ(TPE_FromHandle(12345.0), nullptr);
    EXPECT_EQ(TPE_FromHandle(-1.0), nullptr);
}

TEST(TexturePageEntryTest, DrawnSizeZeroIsKeptAsOneAndTrimmedAwayPartsDrawNothing) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    int32_t slot = GR_Texture_Create(64, 64, false, false, 0);
    // The seventh value is the drawn width of 0, which the first draw replaces by 1 in the entry
    // itself.
    TexturePageEntry entry = {0, 0, 16, 16, 8, 8, 0, 16, 32, 32, static_cast<int16_t>(slot)};
    EXPECT_TRUE(GR_TPE_Draw(&entry, 0.0f, 0.0f));
    EXPECT_EQ(entry.targetWidth, 1);
    GR_Batch_Flush();
    // Taken after the flush, so that vertices added by the next call would show as a difference.
    int32_t vertices = batch.count;
    // The part ends at 4, before the offset of 8 where the entry's kept pixels begin, so nothing
    // is left to draw, yet the call still answers true.
    EXPECT_TRUE(GR_TPE_DrawPart(&entry, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f));
    EXPECT_EQ(batch.count, vertices);
    TexturePageEntry unknown = entry;
    unknown.texture = 30000;
    EXPECT_FALSE(GR_TPE_Draw(&unknown, 0.0f, 0.0f));
    GR_Texture_Free(slot);
}

}  // namespace texture_chunks_test
