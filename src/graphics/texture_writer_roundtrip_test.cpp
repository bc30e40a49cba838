// Texture chunks written with the data-file writer load back with the fields they were written with.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/image_decode.h"
#include "graphics/testing/written_texture_chunks.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "texture_writer.h"

namespace texture_writer_roundtrip_test {

// Both overloads list the same eleven fields in the same order, so a loaded entry and a written
// one compare as plain vectors and a mismatch prints the numbers. A field added to one must go at
// the same place in the other.
std::vector<int16_t> Fields(const TexturePageEntry& e) {
    return {e.sourceX,     e.sourceY,     e.sourceWidth,    e.sourceHeight,    e.targetX, e.targetY,
            e.targetWidth, e.targetHeight, e.untrimmedWidth, e.untrimmedHeight, e.texture};
}

// The page number stands last here, opposite the loaded entry's texture. The two agree only while
// the pages are not loaded, because loading them puts a slot id in the entry.
std::vector<int16_t> Fields(const datafile::TexturePageEntryInfo& e) {
    return {e.sourceX,     e.sourceY,     e.sourceWidth,    e.sourceHeight,    e.targetX, e.targetY,
            e.targetWidth, e.targetHeight, e.untrimmedWidth, e.untrimmedHeight, e.texturePage};
}

// The list arrives as raw bytes, so it is copied rather than read through an int32_t pointer,
// which would need alignment. An empty list skips the copy and its pointer is not used; count must
// not be negative.
std::vector<int32_t> Ids(const uint8_t* ids, int32_t count) {
    std::vector<int32_t> out(static_cast<size_t>(count));
    if (count > 0) std::memcpy(out.data(), ids, out.size() * 4);
    return out;
}

// Three by two pixels, every byte different, with partly transparent alpha.
std::vector<uint8_t> TestPixels() {
    std::vector<uint8_t> pixels(3 * 2 * 4);
    // The bytes run from 7 to 7 + 23 * 10 = 237, so none wraps past 255 and no two are equal. The
    // alpha bytes are 37, 77, 117, 157, 197 and 237.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(7 + i * 10);
    return pixels;
}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(pixels.data(), width, height, size);
    std::vector<uint8_t> png(block, block + size);
    // The encoder's block belongs to the caller, so it is freed once its bytes are in the vector.
    MemoryManager::Free(block);
    return png;
}

TEST(TextureWriterRoundTrip, PageEntriesKeepEveryField) {
    // The first entry has a different number in each field, so two swapped fields would show. The
    // second has negative values and both ends of the int16_t range.
    const std::vector<datafile::TexturePageEntryInfo> written = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
        {-300, 300, 1024, 2048, -1, 0, 0, 4096, 32767, -32768, 0},
        {},
    };
    datafile::DataFileWriter writer;
    datafile::WriteTexturePageEntries(writer, written);
    WrittenTextureChunks file(writer);

    ASSERT_TRUE(file.Load("TPAG"));
    ASSERT_EQ(TPAG_Count(), static_cast<int32_t>(written.size()));
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(Fields(*TPAG_Entry(static_cast<int32_t>(i))), Fields(written[i])) << "entry " << i;
    }
}

// wantsMipmaps is the expected result, kept apart from mipLevels because a level count can be
// written without reaching the loaded texture.
struct PageCase {
    bool newFormat;
    bool scalable;
    uint32_t mipLevels;
    bool wantsMipmaps;
};

class TexturePageRoundTrip : public testing::TestWithParam<PageCase> {};

TEST_P(TexturePageRoundTrip, PngDecodesToTheWrittenPixelsWithItsFlags) {
    const PageCase& c = GetParam();
    const std::vector<uint8_t> pixels = TestPixels();
    datafile::DataFileWriter writer;
    // The entry names page 1, the one with an image, and is loaded before the pages so that its
    // page index can become that page's slot id.
    datafile::WriteTexturePageEntries(writer, {{0, 0, 3, 2, 0, 0, 3, 2, 3, 2, 1}});
    datafile::WriteTexturePages(writer, c.newFormat,
                                {{.data = {}}, {c.scalable, c.mipLevels, EncodePng(pixels, 3, 2)}});
    WrittenTextureChunks file(writer);

    ASSERT_TRUE(file.Load("TPAG"));
    ASSERT_TRUE(file.Load("TXTR", c.newFormat));
    ASSERT_EQ(TXTR_PageCount(), 2);
    EXPECT_EQ(GR_Texture_GetObject(TXTR_PageSlot(0)), nullptr);  // a page without data
    const int32_t slot = TXTR_PageSlot(1);
    EXPECT_EQ(TPAG_Entry(0)->texture, slot);
    const TextureSlot* record = GR_Texture_GetSlot(slot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 3);
    EXPECT_EQ(record->height, 2);
    const TextureObject* object = record->texture;
    ASSERT_NE(object, nullptr);
    // The flag is the inverse of the written field: a scalable page must leave it clear.
    EXPECT_EQ((object->flags & kTO_NoScale) != 0, !c.scalable);
    EXPECT_EQ((object->flags & kTO_WantsMipmaps) != 0, c.wantsMipmaps);
    if (c.wantsMipmaps) {
        EXPECT_EQ(object->mipLevels, static_cast<int32_t>(c.mipLevels));
    }

    int32_t width = 0, height = 0;
    // The texture object still holds the page as PNG bytes, so the test decodes them itself and
    // must free the result.
    uint8_t* decoded = PNG_DecodeFromMemory(object->sourceData, object->sourceLength, width, height, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + pixels.size()), pixels);
    MemoryManager::Free(decoded);
}

INSTANTIATE_TEST_SUITE_P(Formats, TexturePageRoundTrip,
                         testing::Values(PageCase{false, true, 0, false}, PageCase{false, false, 0, false},
                                         PageCase{false, true, 3, false},  // the old format has no mip word
                                         PageCase{true, true, 3, true}, PageCase{true, false, 0, false}));

TEST(TextureWriterRoundTrip, GroupKeepsItsListsAndItsPagesBecomeSlots) {
    datafile::DataFileWriter writer;
    // Each list after the textures holds numbers of its own, so lists read in the wrong order
    // would show. Page 0 is in both groups, page 1 only in "menu".
    datafile::WriteTextureGroups(writer, {{"hud", {0}, {}, {}, {}, {}},
                                          {"menu", {1, 0, 7}, {3, 4}, {9}, {2}, {5, 6}}});
    datafile::WriteTexturePages(writer, false, {{.data = {}}, {.data = {}}});
    WrittenTextureChunks file(writer);

    // The groups are loaded first, so their page indices are there to be replaced when the pages
    // get their slots.
    ASSERT_TRUE(file.Load("TGIN"));
    ASSERT_TRUE(file.Load("TXTR"));
    const TextureGroup* group = TextureGroup_Find("menu");
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->name, "menu");
    ASSERT_EQ(group->textureCount, 3);
    // Page 7 does not exist and keeps its number.
    EXPECT_EQ(std::vector<int32_t>(group->textureIds, group->textureIds + 3),
              (std::vector<int32_t>{TXTR_PageSlot(1), TXTR_PageSlot(0), 7}));
    EXPECT_EQ(Ids(group->spriteIds, group->spriteCount), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(Ids(group->skeletonSpriteIds, group->skeletonSpriteCount), (std::vector<int32_t>{9}));
    EXPECT_EQ(Ids(group->fontIds, group->fontCount), (std::vector<int32_t>{2}));
    EXPECT_EQ(Ids(group->tilesetIds, group->tilesetCount), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(TextureGroup_FindByTexture(TXTR_PageSlot(1)), group);
    // Both groups hold page 0, and the lookup answers the one written first. The std::string makes
    // this a comparison of text, not of pointers.
    EXPECT_EQ(TextureGroup_FindByTexture(TXTR_PageSlot(0))->name, std::string("hud"));
}

TEST(TextureWriterRoundTrip, EmbeddedImagesNameTheirPageEntries) {
    datafile::DataFileWriter writer;
    const std::vector<datafile::TexturePageEntryInfo> written = {{0, 0, 64, 64, 0, 0, 64, 64, 64, 64, 0},
                                                                 {64, 0, 32, 32, 0, 0, 32, 32, 32, 32, 0}};
    std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(writer, written);
    // The images name the entries in crossed order, star the second and disk the first, so a
    // loader that paired them by position would fail.
    datafile::WriteEmbeddedImages(writer, {{"pt_shape_star", entries[1]}, {"pt_shape_disk", entries[0]}});
    WrittenTextureChunks file(writer);

    ASSERT_TRUE(file.Load("TPAG"));
    ASSERT_TRUE(file.Load("EMBI"));
    for (const auto& [name, index] : {std::pair{"pt_shape_star", 1}, std::pair{"pt_shape_disk", 0}}) {
        const EmbeddedImage* image = EmbeddedImage_Find(name, false);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_STREQ(image->name, name);
        // The image must point at the loaded entry itself; a copy with equal fields would not
        // pass.
        EXPECT_EQ(image->data, reinterpret_cast<const uint8_t*>(TPAG_Entry(index))) << name;
        TexturePageEntry entry;
        std::memcpy(&entry, image->data, sizeof entry);
        EXPECT_EQ(Fields(entry), Fields(written[static_cast<size_t>(index)])) << name;
    }
}

}  // namespace texture_writer_roundtrip_test
