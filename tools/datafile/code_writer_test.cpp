/*
 * Builds small data files in memory and reads their raw words back, following offsets and
 * distances as a reader of the format would. BodyOf finds a chunk and WordAt reads a word at a
 * file offset. Instructions supplies code in units of 8 bytes, so valid occurrence positions here
 * are multiples of 8. The chain tests pass the marks from WriteCodeChunk on to the reference
 * writers, and each layout test calls Build before it looks at any bytes.
 */
#include "code_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "testing/written_words.h"

namespace datafile {
namespace code_writer_test {

// Bytecode of n instructions that each carry a 4-byte operand (bit 30 set, operand type 2).
std::vector<uint8_t> Instructions(int n, uint32_t operand) {
    std::vector<uint8_t> code;
    for (int i = 0; i < n; ++i) {
        for (uint32_t word : {0x40020000u, operand}) {
            // Lowest byte first, so 0x40020000 becomes 00 00 02 40.
            for (int b = 0; b < 4; ++b) code.push_back(static_cast<uint8_t>(word >> (8 * b)));
        }
    }
    return code;
}

// The file offset of a chunk's body, found by walking the container.
size_t BodyOf(const std::vector<uint8_t>& file, const char* tag) {
    // The first chunk starts after the 8-byte header of the container. Each chunk is a 4-byte tag,
    // a 4-byte length and the body, so a step is 8 plus the length.
    for (size_t at = 8; at + 8 <= file.size(); at += 8 + WordAt(file, at + 4)) {
        if (std::memcmp(&file[at], tag, 4) == 0) return at + 8;
    }
    // Records a failure without stopping the test, because gtest's fatal checks cannot be used in
    // a function that returns a value.
    ADD_FAILURE() << "no chunk " << tag;
    return 0;
}

TEST(CodeWriter, PointsEachRecordAtItsBytecodeRelativeToItsOwnWord) {
    DataFileWriter writer;
    std::vector<CodeEntry> entries(2);
    entries[0].name = "first";
    entries[0].localsCount = 3;
    entries[0].argumentCount = 2;
    entries[0].bytecode = Instructions(1, 7);
    entries[1].name = "second";
    entries[1].bytecode = Instructions(2, 9);
    WriteCodeChunk(writer, 17, entries);
    const std::vector<uint8_t> file = writer.Build();
    const size_t code = BodyOf(file, "CODE");

    ASSERT_EQ(WordAt(file, code), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The pointer table follows the count word, and its entries are offsets from the start of
        // the file.
        const uint32_t record = WordAt(file, code + 4 + 4 * i);
        EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, record)]), entries[i].name.c_str());
        EXPECT_EQ(WordAt(file, record + 4), entries[i].bytecode.size());
        // The distance sits at byte 12 of the record and counts from that word itself, not from
        // the start of the record.
        const uint32_t bytecode = record + 12 + WordAt(file, record + 12);
        EXPECT_EQ(0, std::memcmp(&file[bytecode], entries[i].bytecode.data(), entries[i].bytecode.size()));
        EXPECT_EQ(WordAt(file, record + 16), 0u);
    }
    EXPECT_EQ(WordAt(file, WordAt(file, code + 4) + 8), 3u | 2u << 16);
}

TEST(CodeWriter, WritesOldRecordsWithTheirBytecodeInline) {
    DataFileWriter writer;
    std::vector<CodeEntry> entries(1);
    entries[0].bytecode = Instructions(1, 5);
    WriteCodeChunk(writer, 14, entries);
    const std::vector<uint8_t> file = writer.Build();
    const uint32_t record = WordAt(file, BodyOf(file, "CODE") + 4);
    EXPECT_EQ(WordAt(file, record), 0u);  // no name
    EXPECT_EQ(WordAt(file, record + 4), 8u);
    // The code starts right after the name and length words, at byte 8, so its first operand is at
    // byte 12.
    EXPECT_EQ(WordAt(file, record + 12), 5u);
}

TEST(CodeWriter, PointsASharedEntryIntoTheCodeItShares) {
    DataFileWriter writer;
    std::vector<CodeEntry> entries(2);
    entries[0].bytecode = Instructions(3, 1);
    entries[1].sharedWith = 0;
    entries[1].sharedEntry = 8;
    WriteCodeChunk(writer, 16, entries);
    const std::vector<uint8_t> file = writer.Build();
    const size_t code = BodyOf(file, "CODE");
    const uint32_t owner = WordAt(file, code + 4);
    const uint32_t shared = WordAt(file, code + 8);
    // Each distance counts from its own record's word, so both are turned into file offsets before
    // comparing. The shared entry must land 8 bytes, one instruction, past the owner's start.
    EXPECT_EQ(shared + 12 + WordAt(file, shared + 12), owner + 12 + WordAt(file, owner + 12) + 8);
    EXPECT_EQ(WordAt(file, shared + 4), 16u);
    EXPECT_EQ(WordAt(file, shared + 16), 8u);
}

TEST(CodeWriter, RefusesSharedEntriesItCannotWrite) {
    struct Case {
        uint8_t version;
        int sharedWith;
        uint32_t sharedEntry;
    };
    // In order: a format without shared code, an entry sharing with itself, an offset of 0, and an
    // offset beyond the owner's 8 bytes.
    for (Case c : {Case{14, 0, 8}, Case{16, 1, 8}, Case{16, 0, 0}, Case{16, 0, 100}}) {
        DataFileWriter writer;
        std::vector<CodeEntry> entries(2);
        entries[0].bytecode = Instructions(1, 1);
        entries[1].sharedWith = c.sharedWith;
        entries[1].sharedEntry = c.sharedEntry;
        EXPECT_THROW(WriteCodeChunk(writer, c.version, entries), std::invalid_argument);
    }
}

TEST(CodeWriter, ChainsTheOccurrencesOfAVariableKeepingTheTopBits) {
    DataFileWriter writer;
    std::vector<CodeEntry> entries(2);
    entries[0].bytecode = Instructions(2, 0xB0000000u);
    entries[1].bytecode = Instructions(1, 0xB0000000u);
    const CodeMarks marks = WriteCodeChunk(writer, 17, entries);
    // The chain goes from entry 0 to entry 1 and back to the second instruction of entry 0, so one
    // link points forwards and one backwards.
    std::vector<VariableReference> variables = {{"speed", -1, 4, {{0, 0}, {1, 0}, {0, 8}}}};
    WriteVariableChunk(writer, 17, 10, 20, 3, variables, entries, marks);
    const std::vector<uint8_t> file = writer.Build();
    const size_t vari = BodyOf(file, "VARI");

    EXPECT_EQ(WordAt(file, vari), 10u);
    EXPECT_EQ(WordAt(file, vari + 4), 20u);
    EXPECT_EQ(WordAt(file, vari + 8), 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, vari + 12)]), "speed");
    EXPECT_EQ(static_cast<int32_t>(WordAt(file, vari + 16)), -1);
    EXPECT_EQ(WordAt(file, vari + 20), 4u);
    EXPECT_EQ(WordAt(file, vari + 24), 3u);
    // Three count words and one record of 20 bytes come first, which puts the closing record at
    // byte 32.
    EXPECT_EQ(WordAt(file, vari + 32), 0u);  // the closing empty record

    // Follow the chain as the runner does: low 28 bits signed, top 4 bits kept.
    int64_t occurrence = WordAt(file, vari + 28);
    const uint32_t code = BodyOf(file, "CODE");
    const uint32_t first = WordAt(file, code + 4);
    EXPECT_EQ(occurrence, first + 12 + static_cast<int32_t>(WordAt(file, first + 12)));
    // Three occurrences make two links; the last operand holds no distance and must not be
    // followed.
    for (int k = 0; k < 2; ++k) {
        const uint32_t word = WordAt(file, occurrence + 4);
        EXPECT_EQ(word & 0xF0000000u, 0xB0000000u);
        // The left shift drops the four kept bits and the signed right shift brings the sign back:
        // 0xBFFFFFF8 becomes 0xFFFFFF80 and then -8.
        int32_t distance = static_cast<int32_t>(word << 4) >> 4;
        occurrence += distance;
    }
    // The walk must end on entry 0's second instruction, 8 bytes into its code.
    EXPECT_EQ(occurrence, first + 12 + static_cast<int32_t>(WordAt(file, first + 12)) + 8);
}

TEST(CodeWriter, ChainsFunctionOccurrencesWithWholeWordsAndKeepsTheCodeLocals) {
    DataFileWriter writer;
    std::vector<CodeEntry> entries(1);
    entries[0].bytecode = Instructions(3, 0);
    const CodeMarks marks = WriteCodeChunk(writer, 17, entries);
    // The later position is listed first on purpose of the check below: the chain keeps the list's
    // order, so its only link is 0 - 16 = -16.
    WriteFunctionChunk(writer, 17, {{"show_debug_message", {{0, 16}, {0, 0}}}}, {9, 8, 7, 6}, entries, marks);
    const std::vector<uint8_t> file = writer.Build();
    const size_t func = BodyOf(file, "FUNC");
    EXPECT_EQ(WordAt(file, func), 1u);
    EXPECT_EQ(WordAt(file, func + 8), 2u);
    const uint32_t occurrence = WordAt(file, func + 12);
    EXPECT_EQ(static_cast<int32_t>(WordAt(file, occurrence + 4)), -16);
    // The count word and one function record of 12 bytes take up 16 bytes, and the code-locals
    // bytes follow directly.
    EXPECT_EQ(file[func + 16], 9);
    EXPECT_EQ(file[func + 19], 6);
}

TEST(CodeWriter, RefusesAnOccurrenceOutsideItsCode) {
    DataFileWriter writer;
    std::vector<CodeEntry> entries(1);
    entries[0].bytecode = Instructions(1, 0);
    const CodeMarks marks = WriteCodeChunk(writer, 17, entries);
    // Position 4 lies inside the 8 bytes of code, but an instruction there would need its operand
    // to run to byte 12.
    EXPECT_THROW(WriteFunctionChunk(writer, 17, {{"f", {{0, 4}}}}, {}, entries, marks), std::invalid_argument);
}

TEST(CodeWriter, WritesWordLists) {
    DataFileWriter writer;
    WriteWordList(writer, "GLOB", {4, 5, 6});
    const std::vector<uint8_t> file = writer.Build();
    // The container header and the chunk's tag and length take 8 bytes each, so the count is at 16
    // and the words follow from 20.
    EXPECT_EQ(WordAt(file, 16), 3u);
    EXPECT_EQ(WordAt(file, 24), 5u);
}

}  // namespace code_writer_test
}  // namespace datafile
