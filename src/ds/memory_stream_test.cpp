/*
 * Tests the stream's growth, reads, hex text, seeking, copying, substitution, inflation and file
 * loading through its public methods. Most tests fill a stream with writes or LoadFromHexText, set
 * the position, and then check the results together with the position left behind. Texts handed
 * out by the stream go back to MemoryManager::Free, and decompressed streams to CStream::Free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <string>
#include <vector>
#include <zlib.h>

#include "core/memory_manager.h"
#include "ds/memory_stream.h"
#include "ds/script_scramble.h"
#include "files/testing/temp_sandbox.h"

namespace memory_stream_test {

// Shows only the bytes before the position, so it must be called before rewinding; at position 0
// ToHexText gives null, shown here as an empty text.
std::string HexOf(const CStream& stream) {
    char* text = stream.ToHexText();
    std::string result = text != nullptr ? text : "";
    MemoryManager::Free(text);
    return result;
}

TEST(MemoryStream, WritesLittleEndianAndGrowsByTheRule) {
    CStream empty(0);
    // 171 is 0xAB, and the lowest byte comes first.
    empty.WriteInt32(171);
    EXPECT_EQ(empty.GetSize(), 4);
    EXPECT_EQ(HexOf(empty), "AB000000");

    CStream four(4);
    four.SetPosition(4);
    four.WriteInt64(1);
    EXPECT_EQ(four.GetSize(), 12);  // doubling (8) is not enough for position + 8

    CStream doubling(8);
    doubling.SetPosition(6);
    doubling.WriteInt32(-1);
    // Position 6 plus 4 bytes needs 10, and doubling 8 to 16 covers it; bytes 6 to 9 are then all
    // 0xFF.
    EXPECT_EQ(doubling.GetSize(), 16);
    EXPECT_EQ(doubling.GetBuffer()[9], 0xFF);
}

TEST(MemoryStream, StringRoundTrip) {
    CStream stream(0);
    stream.WriteString("abc");
    EXPECT_EQ(HexOf(stream), "03000000616263");
    stream.SetPosition(0);
    char* text = nullptr;
    EXPECT_EQ(stream.ReadString(&text), 3);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    // Four length bytes and three text bytes.
    EXPECT_EQ(stream.GetPosition(), 7);
    MemoryManager::Free(text);

    CStream none(0);
    none.WriteString(nullptr);
    EXPECT_EQ(HexOf(none), "00000000");
    none.SetPosition(0);
    // text still holds the pointer freed above; ReadString must reset it to null even when there
    // is no text.
    EXPECT_EQ(none.ReadString(&text), 0);
    EXPECT_EQ(text, nullptr);
}

TEST(MemoryStream, ReadsThatDoNotFitAnswerZeroAndKeepThePosition) {
    CStream stream(0);
    stream.LoadFromHexText("0102030405060708090A");  // 10 bytes
    stream.SetPosition(10);
    EXPECT_EQ(stream.ReadInt32(), 0);
    EXPECT_EQ(stream.GetPosition(), 10);

    stream.SetPosition(8);
    EXPECT_EQ(stream.ReadInt32(), 0);  // only 2 bytes left
    EXPECT_EQ(stream.ReadInt64(), 0);
    EXPECT_EQ(stream.ReadDouble(), 0.0);
    EXPECT_EQ(stream.GetPosition(), 8);

    stream.SetPosition(6);
    // Bytes 6 to 9 are 07 08 09 0A, and the last becomes the highest; the value ends exactly at
    // the stream's end and still fits.
    EXPECT_EQ(stream.ReadInt32(), 0x0A090807);
    EXPECT_EQ(stream.GetPosition(), 10);

    // A text length that runs past the end gives no text.
    CStream cut(0);
    // The length says 5 but only 4 bytes follow.
    cut.LoadFromHexText("0500000061626364");
    char* text = nullptr;
    EXPECT_EQ(cut.ReadString(&text), 0);
    EXPECT_EQ(text, nullptr);

    uint8_t bytes[8] = {};
    stream.SetPosition(7);
    // From position 7 only 08 09 0A are left, so the 8 requested bytes are cut to 3.
    EXPECT_EQ(stream.ReadBytes(bytes, 8), 3);
    EXPECT_EQ(bytes[2], 0x0A);
}

TEST(MemoryStream, HexTextDecoding) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"ABCD", {0xAB, 0xCD}},
        {"abcd", {0xAB, 0xCD}},
        {"0102G30405", {0x01, 0x02}},  // the third pair is not two hex digits
        {"01020", {0x01, 0x02}},       // a lone last digit is ignored
        {"zz", {}},
    };
    for (const Case& c : cases) {
        CStream stream(0);
        stream.LoadFromHexText(c.text);
        ASSERT_EQ(stream.GetSize(), static_cast<int64_t>(c.bytes.size())) << c.text;
        EXPECT_EQ(stream.GetPosition(), 0);
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(stream.GetBuffer()[i], c.bytes[i]) << c.text;
        }
    }
    // An empty text leaves the earlier byte in place, unlike "zz" above, which yields an empty
    // stream.
    CStream keeps(0);
    keeps.LoadFromHexText("AB");
    keeps.LoadFromHexText("");
    EXPECT_EQ(keeps.GetSize(), 1);
}

TEST(MemoryStream, SeekOrigins) {
    // In 10 bytes: 10 - 2 = 8, then 8 - 3 = 5, then 1 from the start; the unknown origin 7 only
    // reports the position.
    CStream stream(10);
    EXPECT_EQ(stream.Seek(-2, 2), 8);
    EXPECT_EQ(stream.Seek(-3, 1), 5);
    EXPECT_EQ(stream.Seek(1, 0), 1);
    EXPECT_EQ(stream.Seek(4, 7), 1);
}

TEST(MemoryStream, CopyFromAppendsOrBorrows) {
    CStream source(0);
    source.LoadFromHexText("0102030405");
    source.SetPosition(1);

    CStream borrowed(0);
    EXPECT_EQ(borrowed.CopyFrom(&source, 2, true), 2);
    // Equal addresses prove that the view shares the source's memory instead of copying it.
    EXPECT_EQ(borrowed.GetBuffer(), source.GetBuffer() + 1);
    EXPECT_EQ(borrowed.GetPosition(), 2);
    EXPECT_EQ(source.GetPosition(), 3);

    CStream copied(0);
    EXPECT_EQ(copied.CopyFrom(&source, 100, false), 2);  // cut to what is left
    EXPECT_EQ(HexOf(copied), "0405");

    CStream whole(0);
    // The source stands at its end by now, yet n = 0 still takes all five bytes from the start.
    EXPECT_EQ(whole.CopyFrom(&source, 0, false), 5);
    EXPECT_EQ(HexOf(whole), "0102030405");
    EXPECT_EQ(source.GetPosition(), 5);

    // Writing into a borrowed view copies it first, leaving the owner's bytes alone.
    borrowed.WriteInt32(-1);
    // The view covered source bytes 1 and 2, so a write made in place at its end would have landed
    // on index 3.
    EXPECT_EQ(source.GetBuffer()[3], 0x04);
}

// Scrambling through the key's permutation and Substitute give back every byte; other keys give other
// permutations; the range is cut to the stream and a count of 0 runs to its end.
TEST(MemoryStream, SubstituteUndoesTheKeysPermutation) {
    uint8_t first[256];
    uint8_t second[256];
    CStream_BuildPermutation(0x12345678, first);
    // The two keys differ in a single bit, which must already give another permutation.
    CStream_BuildPermutation(0x12345679, second);
    EXPECT_NE(std::memcmp(first, second, 256), 0);
    bool seen[256] = {};
    int moved = 0;
    for (int i = 0; i < 256; ++i) {
        seen[first[i]] = true;
        moved += first[i] != i;
    }
    // 256 different values from 256 entries mean that each occurs exactly once, so an inverse
    // exists.
    EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), 256) << "a permutation";
    // More than half of the bytes must move, so a table close to the identity fails.
    EXPECT_GT(moved, 128);

    // The whole stream through count 0, the whole stream by its exact count, an inner range, and a
    // range that runs past the end and is cut at 256.
    for (const auto& [start, count] : std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {0, 256}, {10, 20}, {250, 100}}) {
        CStream stream(256);
        // Position i holds the scrambled form of i, so undoing it must give i back inside the
        // range and leave first[i] outside.
        for (int i = 0; i < 256; ++i) stream.GetBuffer()[i] = first[i];
        stream.Substitute(0x12345678, start, count);
        const int64_t end = count == 0 || start + count > 256 ? 256 : start + count;
        for (int i = 0; i < 256; ++i) {
            const int expected = i >= start && i < end ? i : first[i];
            ASSERT_EQ(stream.GetBuffer()[i], expected) << start << "+" << count << " at " << i;
        }
    }
    CStream empty(0);
    // Start 0 is not below size 0, so the call returns before it touches the null buffer.
    empty.Substitute(1, 0, 0);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(MemoryStream, ZDecompressStream) {
    std::string original;
    // The lines add up to 48890 bytes, more than two of the inflater's 16384-byte output chunks,
    // so its inner loop has to repeat.
    for (int i = 0; i < 5000; ++i) {
        original += "line " + std::to_string(i) + "\n";
    }
    // compressBound gives only an upper limit; compress then sets packedSize to the real length,
    // which is why packedSize and not packed.size() is written below.
    uLongf packedSize = compressBound(original.size());
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(original.data()), original.size()),
              Z_OK);

    CStream source(0);
    source.WriteInt32(static_cast<int32_t>(packedSize));
    source.WriteBytes(packed.data(), static_cast<int64_t>(packedSize));
    source.WriteInt32(0x55AA);  // what follows the block stays readable
    source.SetPosition(0);
    CStream* result = ZDecompressStream(&source);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetPosition(), 0);
    // Compared over the original length only, because GetSize is the capacity and can be larger
    // after doubling.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(result->GetBuffer()), original.size()), original);
    EXPECT_EQ(source.ReadInt32(), 0x55AA);
    CStream::Free(result);

    CStream corrupt(0);
    corrupt.WriteInt32(static_cast<int32_t>(packedSize));
    packed[packedSize / 2] ^= 0xFF;
    // The zlib header takes two bytes, so this damages the first byte of the compressed data
    // itself, while the length prefix stays right.
    packed[2] ^= 0xFF;
    corrupt.WriteBytes(packed.data(), static_cast<int64_t>(packedSize));
    corrupt.SetPosition(0);
    EXPECT_EQ(ZDecompressStream(&corrupt), nullptr);
}

TEST(MemoryStream, LoadFromFileLooksInTheSaveAreaFirst) {
    TempSandbox sandbox;
    sandbox.PutGameFile("blob.bin", "GAMEDATA");
    CStream stream(0);
    stream.LoadFromFile("blob.bin", 4);
    EXPECT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), 4), "DATA");

    // The same name now exists in both places, and the saved file must win.
    sandbox.PutSaveFile("blob.bin", "SAVED");
    stream.LoadFromFile("blob.bin", 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), 5), "SAVED");

    // A failed load must empty the stream, not leave the "SAVED" bytes from before.
    stream.LoadFromFile("missing.bin", 0);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

}  // namespace memory_stream_test
