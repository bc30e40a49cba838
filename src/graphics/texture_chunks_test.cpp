#include "graphics/texture_chunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/batcher.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace {

// A data image built word by word; offsets are byte positions in it.
class Image {
public:
    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t Word(uint32_t v) {
        uint32_t at = Here();
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
        return at;
    }
    void Set(uint32_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
    uint32_t Text(const char* s) {
        uint32_t at = Here();
        bytes.insert(bytes.end(), s, s + std::strlen(s) + 1);
        return at;
    }
    uint32_t Entry(const TexturePageEntry& e) {
        uint32_t at = Here();
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&e), reinterpret_cast<const uint8_t*>(&e) + 22);
        return at;
    }
    DataImage View() const { return {bytes.data(), Here()}; }
    const uint8_t* At(uint32_t offset) const { return bytes.data() + offset; }
    std::vector<uint8_t> bytes;
};

TEST(TextureChunksTest, PagesBecomeSlotsAndEntriesPointAtThem) {
    Image image;
    image.Word(0);  // nothing lives at offset 0
    uint32_t entryGood = image.Entry({0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0});
    uint32_t entryBad = image.Entry({0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 5});
    uint32_t raw = image.Here();
    image.Text("RAW");
    image.bytes.back() = ' ';
    image.Word(2), image.Word(2), image.Word(0);
    for (int i = 0; i < 4; ++i) image.Word(0xFFFFFFFFu);
    uint32_t pageRecord = image.Word(0);
    image.Word(raw);
    uint32_t tpag = image.Word(2);
    image.Word(entryGood), image.Word(entryBad);
    uint32_t tpagEnd = image.Here();
    uint32_t txtr = image.Word(1);
    image.Word(pageRecord);
    uint32_t txtrEnd = image.Here();

    ASSERT_TRUE(TPAG_Load(image.At(tpag), tpagEnd - tpag, image.View()));
    ASSERT_TRUE(TXTR_Load(image.At(txtr), txtrEnd - txtr, image.View(), false));
    ASSERT_EQ(TXTR_PageCount(), 1);
    int32_t slot = TXTR_PageSlot(0);
    EXPECT_TRUE(GR_Texture_Exists(slot));
    EXPECT_EQ(TPAG_Entry(0)->texture, slot);
    EXPECT_EQ(TPAG_Entry(1)->texture, 5);  // not a page: left alone
    GR_Texture_Free(slot);
    TextureChunks_Reset();
}

TEST(TextureChunksTest, OffsetsAndCountsOutsideTheImageAreRefused) {
    Image image;
    image.Word(0);
    uint32_t tpag = image.Word(1);
    image.Word(0x7FFFFFF0u);
    EXPECT_FALSE(TPAG_Load(image.At(tpag), 8, image.View()));
    uint32_t many = image.Word(1000000);
    EXPECT_FALSE(TPAG_Load(image.At(many), 4, image.View()));
    uint32_t embi = image.Word(2);
    EXPECT_FALSE(EMBI_Load(image.At(embi), 4, image.View()));  // version 2
    uint32_t tgin = image.Word(2);
    image.Word(0);
    EXPECT_FALSE(TGIN_Load(image.At(tgin), 8, image.View()));
}

TEST(TextureChunksTest, EmbeddedImagesAreFoundByNameOrPartOfIt) {
    Image image;
    image.Word(0);
    uint32_t name = image.Text("pt_shape_disk");
    uint32_t data = image.Word(0x89);
    uint32_t embi = image.Word(1);
    image.Word(1), image.Word(name), image.Word(data);
    ASSERT_TRUE(EMBI_Load(image.At(embi), image.Here() - embi, image.View()));
    EXPECT_EQ(EmbeddedImage_Find("disk", false), nullptr);
    const EmbeddedImage* found = EmbeddedImage_Find("disk", true);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "pt_shape_disk");
    EXPECT_NE(EmbeddedImage_Find("pt_shape_disk", false), nullptr);
    TextureChunks_Reset();
}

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
    TexturePageEntry entry = {0, 0, 16, 16, 8, 8, 0, 16, 32, 32, static_cast<int16_t>(slot)};
    EXPECT_TRUE(GR_TPE_Draw(&entry, 0.0f, 0.0f));
    EXPECT_EQ(entry.targetWidth, 1);
    GR_Batch_Flush();
    int32_t vertices = batch.count;
    EXPECT_TRUE(GR_TPE_DrawPart(&entry, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f));
    EXPECT_EQ(batch.count, vertices);
    TexturePageEntry unknown = entry;
    unknown.texture = 30000;
    EXPECT_FALSE(GR_TPE_Draw(&unknown, 0.0f, 0.0f));
    GR_Texture_Free(slot);
}

}  // namespace
