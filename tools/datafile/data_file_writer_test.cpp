/*
 * Builds small files and reads them back at positions worked out by hand. FORM and its size take 8
 * bytes and a chunk's tag and size take 8 more, so the first body starts at 16. References are
 * checked by reading a word as a file position and looking at what stands there.
 */
#include "data_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "testing/written_words.h"

namespace datafile {
namespace data_file_writer_test {

std::string TagAt(const std::vector<uint8_t>& file, size_t at) {
    return std::string(reinterpret_cast<const char*>(&file[at]), 4);
}

TEST(DataFileWriter, LaysOutTheContainerWithPaddedBodies) {
    DataFileWriter writer;
    writer.AddChunk("AAAA").Bytes({1, 2, 3});
    // An empty chunk still gets its header, so CCCC starts 8 bytes after BBBB.
    writer.AddChunk("BBBB");
    writer.AddChunk("CCCC").U32(0xDEADBEEF);
    const std::vector<uint8_t> file = writer.Build();

    ASSERT_EQ(file.size(), 8u + (8 + 4) + 8 + (8 + 4));
    EXPECT_EQ(TagAt(file, 0), "FORM");
    EXPECT_EQ(WordAt(file, 4), file.size() - 8);
    EXPECT_EQ(TagAt(file, 8), "AAAA");
    EXPECT_EQ(WordAt(file, 12), 4u);
    EXPECT_EQ(file[16], 1);
    EXPECT_EQ(file[19], 0);  // padding
    EXPECT_EQ(TagAt(file, 20), "BBBB");
    EXPECT_EQ(WordAt(file, 24), 0u);
    EXPECT_EQ(TagAt(file, 28), "CCCC");
    EXPECT_EQ(WordAt(file, 36), 0xDEADBEEFu);
}

TEST(DataFileWriter, RefusesTagsThatAreNotFourCharacters) {
    DataFileWriter writer;
    EXPECT_THROW(writer.AddChunk("GEN"), std::invalid_argument);
}

TEST(DataFileWriter, KeepsEveryTextOnceInTheStringTableAtTheEnd) {
    DataFileWriter writer;
    ChunkBuilder& chunk = writer.AddChunk("NAME");
    chunk.Text("alpha");
    chunk.Text("beta");
    chunk.Text("alpha");
    chunk.Text("");
    const std::vector<uint8_t> file = writer.Build();

    // The 8 bytes of FORM, then the header of NAME and its four words: the table starts at 32, its
    // body at 40 and the first text, after the count and two offsets, at 52.
    const size_t strg = 8 + 8 + 16;
    ASSERT_EQ(TagAt(file, strg), "STRG");
    const size_t body = strg + 8;
    ASSERT_EQ(WordAt(file, body), 2u);
    const uint32_t alpha = WordAt(file, body + 4);
    const uint32_t beta = WordAt(file, body + 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[alpha]), "alpha");
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[beta]), "beta");
    EXPECT_EQ(WordAt(file, 16), alpha);
    EXPECT_EQ(WordAt(file, 20), beta);
    EXPECT_EQ(WordAt(file, 24), alpha);
    EXPECT_EQ(WordAt(file, 28), 0u);  // the empty text is none
    EXPECT_EQ(writer.String("beta"), 1u);
}

TEST(DataFileWriter, WritesNoStringTableWithoutTexts) {
    DataFileWriter writer;
    writer.AddChunk("ONLY").U32(7);
    EXPECT_EQ(writer.Build().size(), 8u + 8 + 4);
}

TEST(DataFileWriter, FixesOffsetsIntoLaterChunks) {
    DataFileWriter writer;
    ChunkBuilder& first = writer.AddChunk("FRST");
    ChunkBuilder& second = writer.AddChunk("SCND");
    second.U32(1);
    // The mark is taken between the two words of SCND, so it must lead to the 2 at position 32 and
    // not to the start of the body at 28.
    first.Offset(second.Here());
    second.U32(2);
    const std::vector<uint8_t> file = writer.Build();
    const uint32_t target = WordAt(file, 16);
    EXPECT_EQ(WordAt(file, target), 2u);
}

TEST(DataFileWriter, WritesDistancesIntoTheMaskedBitsOnly) {
    DataFileWriter writer;
    ChunkBuilder& chunk = writer.AddChunk("DIST");
    chunk.U32(0xA0000000u);  // top bits that the distance keeps
    chunk.Zeros(12);
    // The base lies 16 bytes after the target, one past the end of the body, which gives a
    // distance of -16.
    writer.FixDistance(chunk.At(0), chunk.At(0), chunk.At(16), 0x0FFFFFFFu);
    const std::vector<uint8_t> file = writer.Build();
    EXPECT_EQ(WordAt(file, 16), 0xA0000000u | (static_cast<uint32_t>(-16) & 0x0FFFFFFFu));
}

TEST(DataFileWriter, RefusesADistanceThatDoesNotFitItsBits) {
    DataFileWriter writer;
    ChunkBuilder& chunk = writer.AddChunk("DIST");
    chunk.Zeros(40);
    writer.FixDistance(chunk.At(0), chunk.At(36), chunk.At(0), 0x1F);  // 36 needs more than 5 signed bits
    EXPECT_THROW(writer.Build(), std::runtime_error);
}

}  // namespace data_file_writer_test
}  // namespace datafile
