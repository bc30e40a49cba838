// Buffer operations over ranges: copies, fill, digests, Base64, compression, files and surfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ibuffer.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "files/testing/temp_sandbox.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"

namespace buffer_block_ops_test {

// Takes the whole block, size bytes rather than usedSize, so bytes that no operation touched take
// part in the comparison too.
std::vector<uint8_t> Bytes(const IBuffer& b) { return std::vector<uint8_t>(b.data, b.data + b.size); }

// Rewinds first so the bytes start at offset 0 wherever the position stood. The Base64 and save
// tests rely on this write counting towards the used bytes, which a memcpy into data would not do.
void Put(IBuffer& b, const std::string& bytes) {
    b.position = 0;
    b.WriteBytes(bytes.data(), 1, static_cast<int64_t>(bytes.size()));
}

// A std::string must not be built from a null pointer, so a value without text becomes a marker
// that fails the comparison readably.
std::string TextOf(const TaggedValue& v) {
    const char* text = Value_GetStringText(&v);
    return text != nullptr ? text : "<none>";
}

// Each byte equals its own offset, so the expected arrays below can be read as source offsets.
const uint8_t kTen[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(BufferCopyTest, CopyFromMemoryClampsGrowsOrWraps) {
    Buffer_Standard fixed(6, eBuffer_Fixed, 1);
    // A length of -1 takes all ten source bytes, but only four fit between offset 2 and the end.
    // The return value is the destination offset just past the last byte, 2 + 4 = 6, not the
    // number of bytes copied.
    EXPECT_EQ(IBuffer::CopyFromMemory(&fixed, kTen, 10, 0, -1, 2, false, false, false), 6);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(fixed.usedSize, 6);

    Buffer_Standard grow(6, eBuffer_Grow, 1);
    // The same copy with growing on: 2 + 10 = 12 bytes are needed, so the block goes from 6 to 12
    // and nothing is cut.
    EXPECT_EQ(IBuffer::CopyFromMemory(&grow, kTen, 10, 0, -1, 2, true, false, false), 12);
    EXPECT_EQ(grow.size, 12);

    Buffer_Standard wrap(8, eBuffer_Wrap, 1);
    // Source bytes 6 and 7 land at offsets 6 and 7, then 8 and 9 run on at 0 and 1. The end offset
    // returned is therefore 2.
    EXPECT_EQ(IBuffer::CopyFromMemory(&wrap, kTen, 10, 6, 4, 6, false, true, false), 2);
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{8, 9, 0, 0, 0, 0, 6, 7}));

    // A wrapping source runs on from its start; a source offset outside a plain source is clamped.
    EXPECT_EQ(IBuffer::CopyFromMemory(&fixed, kTen, 10, -2, 4, 0, false, false, true), 4);
    // Offset -2 in a ten-byte source means offset 8, so 8, 9, 0, 1 are copied. The last two bytes
    // remain from the first copy.
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{8, 9, 0, 1, 2, 3}));
    // Offset 50 is pulled back to 9, the last byte, which leaves one byte to copy although four
    // were asked for.
    EXPECT_EQ(IBuffer::CopyFromMemory(&fixed, kTen, 10, 50, 4, 0, false, false, false), 1);
    EXPECT_EQ(fixed.data[0], 9);

    // Refusals return -1: a destination offset equal to the size, an empty source, a null buffer,
    // and an empty fixed buffer even with the grow argument on.
    EXPECT_EQ(IBuffer::CopyFromMemory(&fixed, kTen, 10, 0, 4, 6, false, false, false), -1);
    EXPECT_EQ(IBuffer::CopyFromMemory(&fixed, kTen, 0, 0, 4, 0, false, false, false), -1);
    EXPECT_EQ(IBuffer::CopyFromMemory(nullptr, kTen, 10, 0, 4, 0, false, false, false), -1);
    Buffer_Standard empty(0, eBuffer_Fixed, 1);
    EXPECT_EQ(IBuffer::CopyFromMemory(&empty, kTen, 10, 0, 4, 0, true, false, false), -1);
}

TEST(BufferCopyTest, CopiesPastTheCapAreRefused) {
    Buffer_Standard grow(4, eBuffer_Grow, 1);
    // Ten bytes from four below the cap would end six past it. The copy is refused as a whole, and
    // the size check after it shows that no partial growth took place.
    EXPECT_EQ(IBuffer::CopyFromMemory(&grow, kTen, 10, 0, 10, kBufferMaxSize - 4, true, false, false), -1);
    EXPECT_EQ(grow.size, 4);
}

TEST(BufferCopyTest, PlainMemoryCopiesWrapWithoutGrowing) {
    uint8_t destination[4] = {};
    // Source bytes 8, 9 and then 0 go to offsets 3, 0 and 1, so both sides wrap in one call and
    // the end offset is 2. Offset 2 keeps its initial zero.
    EXPECT_EQ(IBuffer::CopyMemoryWrapped(destination, 4, kTen, 10, 8, 3, 3, true, true), 2);
    EXPECT_EQ(std::vector<uint8_t>(destination, destination + 4), (std::vector<uint8_t>{9, 0, 0, 8}));
    // Without wrapping, only three of the ten bytes fit from offset 1, giving an end offset of 4.
    // A destination of size 0 gives -1.
    EXPECT_EQ(IBuffer::CopyMemoryWrapped(destination, 4, kTen, 10, 0, 10, 1, false, false), 4);
    EXPECT_EQ(IBuffer::CopyMemoryWrapped(destination, 0, kTen, 10, 0, 10, 1, false, false), -1);
}

TEST(BufferCopyTest, BufferCopiesTakeTheWholeSourceBlock) {
    Buffer_Standard source(8, eBuffer_Fixed, 1);
    std::memcpy(source.data, kTen, 8);  // used size stays 0: the copy does not look at it
    Buffer_Standard destination(0, eBuffer_Fixed, 1);
    source.Copy(2, 4, &destination, 1);  // an empty destination may grow only when it is a grow buffer
    EXPECT_EQ(destination.size, 0);
    Buffer_Standard grow(0, eBuffer_Grow, 1);
    source.Copy(2, 4, &grow, 1);
    // Growth stops at exactly 1 + 4 = 5 bytes, and the skipped byte before the destination offset
    // reads 0.
    EXPECT_EQ(Bytes(grow), (std::vector<uint8_t>{0, 2, 3, 4, 5}));
    // Nothing is asserted here: the test only needs the call with a null destination to return.
    source.Copy(0, 4, nullptr, 0);
}

TEST(BufferFillTest, ElementsGoAtAlignedOffsetsOrStrideApart) {
    // One row per fill. The block starts as all 9s, so in the expected bytes a 9 was never touched
    // and a 0 is a cleared gap.
    struct Case {
        const char* name;
        // Multiples are counted from the start of the block, not of the range. With alignment 4
        // and offset 2, bytes 2 and 3 are a gap and the first element sits at 4.
        int32_t alignment;
        int32_t type;
        double value;
        int64_t offset;
        int64_t size;
        // A stride of -1 leaves the spacing to the alignment. A positive one sets the distance
        // between elements and cuts any that are longer: a two-byte 0x0201 at stride 1 leaves just
        // its low byte, 1, at every offset.
        int64_t stride;
        bool clear;
        // Its length also sets the size of the buffer under test, so a row describes the complete
        // block.
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"u16 at multiples of 4", 4, eBuffer_U16, 0x0201, 0, 16, -1, true,
         {1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0}},
        {"u8 in alignment 1", 1, eBuffer_U8, 7, 2, 5, -1, true, {9, 9, 7, 7, 7, 7, 7, 9, 9, 9, 9, 9}},
        {"u8 in alignment 4", 4, eBuffer_U8, 7, 0, 12, -1, true, {7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0}},
        {"a gap first when unaligned", 4, eBuffer_U8, 7, 2, 8, -1, true, {9, 9, 0, 0, 7, 0, 0, 0, 7, 0, 9, 9}},
        {"gaps kept without clearing", 4, eBuffer_U8, 7, 0, 8, -1, false, {7, 9, 9, 9, 7, 9, 9, 9, 9, 9, 9, 9}},
        {"stride 3 cuts nothing", 1, eBuffer_U16, 0x0201, 0, 9, 3, true, {1, 2, 0, 1, 2, 0, 1, 2, 0, 9, 9, 9}},
        {"stride 1 cuts the element", 1, eBuffer_U16, 0x0201, 8, 10, 1, true, {9, 9, 9, 9, 9, 9, 9, 9, 1, 1, 1, 1}},
        {"a tail too short for an element", 4, eBuffer_U32, -1, 0, 6, -1, true,
         {255, 255, 255, 255, 0, 0, 9, 9, 9, 9, 9, 9}},
        {"a range too short for any element", 1, eBuffer_U32, -1, 0, 3, -1, true, {0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {"an offset outside does nothing", 1, eBuffer_U8, 7, 12, 4, -1, true, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        Buffer_Standard b(c.expected.size(), eBuffer_Fixed, c.alignment);
        std::memset(b.data, 9, b.size);
        TaggedValue v;
        // Every value goes in as a real and Fill converts it to the row's type: 0x0201 as u16
        // becomes the bytes 1, 2, and -1 as u32 becomes four bytes of 255.
        Value_InitReal(&v, c.value);
        b.Fill(c.offset, c.size, c.type, &v, c.stride, c.clear);
        EXPECT_EQ(Bytes(b), c.expected) << c.name;
    }
}

TEST(BufferFillTest, AWrapBufferFillRunsOnFromTheStart) {
    Buffer_Standard b(6, eBuffer_Wrap, 1);
    TaggedValue v;
    Value_InitReal(&v, 5);
    // Offset 10 in a six-byte block becomes 4, so the four bytes fall at 4, 5, 0 and 1, and the
    // whole block then counts as used.
    b.Fill(10, 4, eBuffer_U8, &v, -1, true);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{5, 5, 0, 0, 5, 5}));
    EXPECT_EQ(b.usedSize, 6);
    // An empty text has no bytes to repeat.
    TaggedValue empty;
    Value_InitUndefined(&empty);
    Value_MakeString(&empty, "");
    b.Fill(0, -1, eBuffer_Text, &empty, -1, true);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{5, 5, 0, 0, 5, 5}));
    Value_Release(&empty);
}

TEST(BufferDigestTest, DigestsCoverTheBlockNotTheUsedBytes) {
    Buffer_Standard b(3, eBuffer_Fixed, 1);
    std::memcpy(b.data, "abc", 3);
    TaggedValue result;
    // Starts undefined, since a digest call may leave its result alone, as the empty buffer at the
    // end shows.
    Value_InitUndefined(&result);
    b.Md5(&result, 0, -1);
    EXPECT_EQ(TextOf(result), "900150983cd24fb0d6963f7d28e17f72");
    // A range from -5 with length 100 is clamped to the whole block, so this must match the
    // well-known SHA-1 of "abc".
    b.Sha1(&result, -5, 100);
    EXPECT_EQ(TextOf(result), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // A wrap buffer runs on from its start and is not clamped: "cab" + "c".
    Buffer_Standard w(3, eBuffer_Wrap, 1);
    std::memcpy(w.data, "abc", 3);
    w.Md5(&result, 5, 4);
    // The reference holds the wrapped bytes laid out in a plain buffer, so the test compares two
    // digests instead of carrying another constant.
    Buffer_Standard expected(4, eBuffer_Fixed, 1);
    std::memcpy(expected.data, "cabc", 4);
    TaggedValue reference;
    Value_InitUndefined(&reference);
    expected.Md5(&reference, 0, -1);
    EXPECT_EQ(TextOf(result), TextOf(reference));
    Buffer_Standard empty(0, eBuffer_Fixed, 1);
    empty.Md5(&result, 0, -1);
    EXPECT_EQ(TextOf(result), TextOf(reference));  // left as it was
    Value_Release(&result);
    Value_Release(&reference);
}

TEST(BufferBase64Test, EncodesTheUsedBytesAndDecodesIntoTheBuffer) {
    Buffer_Standard b(16, eBuffer_Fixed, 1);
    TaggedValue result;
    Value_InitUndefined(&result);
    // The block is 16 bytes long but nothing has been written, so the text is empty; the digests
    // above would have covered all 16.
    b.Base64Encode(&result, 0, -1);
    EXPECT_EQ(TextOf(result), "");
    Put(b, "hello");
    b.Base64Encode(&result, 0, -1);
    EXPECT_EQ(TextOf(result), "aGVsbG8=");
    // Bytes 1 to 3 are "ell": three bytes make one full group of four characters, without padding.
    b.Base64Encode(&result, 1, 3);
    EXPECT_EQ(TextOf(result), "ZWxs");
    Value_Release(&result);

    // A default-built buffer grows to take the decoded bytes and ends at exactly five, which the
    // string built from its size checks.
    Buffer_Standard decoded;
    EXPECT_TRUE(decoded.Base64Decode("aGVsbG8=", 0, -1));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded.data), decoded.size), "hello");
    EXPECT_FALSE(decoded.Base64Decode("", 0, -1));
    EXPECT_FALSE(decoded.Base64Decode(nullptr, 0, -1));
}

TEST(BufferCompressTest, DecompressGivesBackTheCompressedRange) {
    Buffer_Standard b(4096, eBuffer_Fixed, 1);
    for (int i = 0; i < 4096; ++i) b.data[i] = static_cast<uint8_t>((i * 7919) >> 3);
    // Writing through data does not move usedSize, and Compress works on used bytes, so it is set
    // by hand.
    b.usedSize = 4096;
    int64_t length = 0;
    uint8_t* compressed = b.Compress(100, 3000, &length);
    ASSERT_NE(compressed, nullptr);
    // The last argument hands the compressed block to packed, which is why only inflated is freed
    // by hand below.
    Buffer_Standard packed(compressed, length, eBuffer_Fixed, 1, true);
    packed.usedSize = length;
    int64_t inflatedLength = 0;
    uint8_t* inflated = packed.Decompress(&inflatedLength);
    ASSERT_NE(inflated, nullptr);
    // These are ASSERTs because the memcmp after them would read through a null pointer or past a
    // shorter block.
    ASSERT_EQ(inflatedLength, 3000);
    EXPECT_EQ(std::memcmp(inflated, b.data + 100, 3000), 0);
    MemoryManager::Free(inflated);

    // Incompressible bytes still fit the output block.
    Buffer_Standard one(1, eBuffer_Fixed, 1);
    one.data[0] = 0xA5;
    one.usedSize = 1;
    uint8_t* small = one.Compress(0, -1, &length);
    EXPECT_NE(small, nullptr);
    MemoryManager::Free(small);

    Buffer_Standard empty(8, eBuffer_Fixed, 1);
    // Eight bytes of block but none used: both directions return null and there is nothing to
    // free.
    EXPECT_EQ(empty.Compress(0, -1, &length), nullptr);
    EXPECT_EQ(empty.Decompress(&length), nullptr);
    // Fills all eight bytes with text that has no valid zlib header, so the failure comes from the
    // data and not from an empty range.
    Put(empty, "not zlib");
    EXPECT_EQ(empty.Decompress(&length), nullptr);
}

// googletest builds a new fixture object for each test, so each one gets its own sandbox and no
// files carry over.
class BufferFileTest : public testing::Test {
protected:
    TempSandbox sandbox;
};

TEST_F(BufferFileTest, SaveWritesTheUsedBytesOfTheRange) {
    Buffer_Standard b(100, eBuffer_Fixed, 1);
    Put(b, "0123456789");
    EXPECT_TRUE(b.Save("all.bin", 0, -1));
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "all.bin"), "0123456789");
    // Fifty bytes are asked for from offset 8, but only ten are used, so two are written.
    EXPECT_TRUE(b.Save("part/of.bin", 8, 50));
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "part/of.bin"), "89");
    Buffer_Standard empty(100, eBuffer_Fixed, 1);
    EXPECT_TRUE(empty.Save("empty.bin", 0, -1));
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "empty.bin"), "");
    // An absolute path outside the save folder is refused.
    EXPECT_FALSE(b.Save((sandbox.Root() + "/outside.bin").c_str(), 0, -1));
}

TEST_F(BufferFileTest, LoadPrefersTheSaveAreaToTheGameFolder) {
    sandbox.PutGameFile("level.bin", "game");
    Buffer_Standard b;
    EXPECT_TRUE(b.Load("level.bin", 0, -1, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data), b.size), "game");
    sandbox.PutSaveFile("level.bin", "saved");
    // Three bytes from file offset 1, "ave", go to buffer offset 2 behind the "ga" left by the
    // first load. The block grows from 4 to 5, and "ave" rather than "ame" proves which folder was
    // read.
    EXPECT_TRUE(b.Load("level.bin", 1, 3, 2));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data), b.size), "gaave");
    EXPECT_FALSE(b.Load("missing.bin", 0, -1, 0));
    EXPECT_FALSE(b.Load("http://example.com/level.bin", 0, -1, 0));
}

class BufferSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, but TearDown still runs. The surface is then still -1,
        // which the check there relies on.
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        surface = Surface_Create(2, 2, -1);
    }
    void TearDown() override {
        if (surface >= 0) Surface_Free(surface, true);
    }
    int32_t surface = -1;
};

TEST_F(BufferSurfaceTest, PixelsRoundTripAndRowsMustFitTheBlock) {
    Buffer_Standard pixels(16, eBuffer_Fixed, 1);
    // Gives 15, 31 and so on up to 255. No byte is 0, so a pixel that was not copied would show.
    for (int i = 0; i < 16; ++i) pixels.data[i] = static_cast<uint8_t>(16 * i + 15);
    pixels.SetSurface(surface, 0, 0);
    // Rows 8 bytes long, 4 bytes apart beyond that: 8 + 12 = 20 bytes from offset 2.
    Buffer_Standard spaced(22, eBuffer_Fixed, 1);
    // The second row starts at 2 + 8 + 4 = 14 and ends at 22, exactly the end of the block.
    spaced.GetSurface(surface, 0, 2, 4);
    EXPECT_EQ(std::vector<uint8_t>(spaced.data + 2, spaced.data + 10),
              std::vector<uint8_t>(pixels.data, pixels.data + 8));
    EXPECT_EQ(std::vector<uint8_t>(spaced.data + 14, spaced.data + 22),
              std::vector<uint8_t>(pixels.data + 8, pixels.data + 16));
    EXPECT_EQ(spaced.usedSize, 22);
    // One byte short of the spaced span: nothing is copied (the plain size check alone would let it through).
    Buffer_Standard tight(21, eBuffer_Fixed, 1);
    // Without the spacing the pixels would need 2 + 16 = 18 bytes and fit in 21; with it they need
    // 22.
    tight.GetSurface(surface, 0, 2, 4);
    EXPECT_EQ(tight.usedSize, 0);
    // A negative offset and then an unknown surface must also leave the buffer untouched, which
    // usedSize staying 0 shows.
    tight.GetSurface(surface, 0, -1, 0);
    EXPECT_EQ(tight.usedSize, 0);
    tight.GetSurface(surface + 1000, 0, 0, 0);
    EXPECT_EQ(tight.usedSize, 0);
}

}  // namespace buffer_block_ops_test
