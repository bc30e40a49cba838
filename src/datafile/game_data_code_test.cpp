/*
 * Builds small data files in memory, loads them and checks the patched operands, the remapped
 * opcodes and the messages. Write turns a CodeFile, often the one from TwoRecords, into header,
 * CODE, VARI and FUNC chunks, and a RecordingSink supplies ids and keeps what it was asked.
 * Code_Load runs the first pass, which binds variables; LoadGameData_Chunks must follow it and
 * binds functions and walks the bytecode. Tests that need a layout the writer does not give append
 * raw chunks by hand or damage the loaded image before the first pass.
 */
#include "datafile/game_data_code.h"

#include <gtest/gtest.h>

#include <cstring>

#include "code_writer.h"
#include "core/testing/captured_stdout.h"
#include "datafile/game_data_reader.h"
#include "datafile/testing/game_data_fixture.h"
#include "header_writer.h"

namespace game_data_code_test {

using datafile::CodeEntry;
using datafile::DataFileWriter;

// Appends the low byte first, the order in which the loader reads words.
void Put(std::vector<uint8_t>& code, uint32_t word) {
    for (int b = 0; b < 4; ++b) code.push_back(static_cast<uint8_t>(word >> (8 * b)));
}

// Copies the bytes because code need not be aligned. The result is in host order, so comparing it
// with words from Put assumes a little-endian machine.
uint32_t Word(const uint8_t* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// n instructions that each carry a 4-byte operand (bit 30, operand type 5) holding operand.
std::vector<uint8_t> Instructions(int n, uint32_t operand) {
    // Each instruction takes 8 bytes, so number i starts at 8 * i and its operand at 8 * i + 4.
    // Three of them make 24 bytes.
    std::vector<uint8_t> code;
    for (int i = 0; i < n; ++i) {
        Put(code, 0x40050000u);
        Put(code, operand);
    }
    return code;
}

void WriteHeaderChunk(DataFileWriter& writer, uint8_t version, uint32_t flags = 0) {
    datafile::HeaderInfo header;
    header.formatVersion = version;
    header.infoFlags = flags;
    datafile::WriteHeader(writer, header);
}

// The operand word of the instruction at position of code record entry.
uint32_t OperandOf(const GameData& data, size_t entry, uint32_t position) {
    // Needs the record table, so it can be called only after Code_Load has filled codeRecords.
    return Word(data.image.Data() + data.codeRecords[entry].bytecodeOffset + position + 4);
}

// A file of a version-17 header and one VARI chunk of exactly the given body.
GameData FileWithVari(const std::vector<uint8_t>& body) {
    DataFileWriter writer;
    WriteHeaderChunk(writer, 17);
    std::vector<uint8_t> file = writer.Build();
    const char tag[] = "VARI";
    // The array also holds the literal's terminator; copying four characters leaves it out.
    file.insert(file.end(), tag, tag + 4);
    Put(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    // The file's outer length, stored at offset 4, counts everything after the first 8 bytes and
    // has to grow with the chunk appended here.
    const uint32_t size = static_cast<uint32_t>(file.size() - 8);
    std::memcpy(&file[4], &size, 4);
    GameData data;
    data.image = GameDataImage(std::move(file));
    return data;
}

TEST(GameDataCode, VariBodiesBelow32BytesAreIgnored) {
    std::vector<uint8_t> body;
    // The three counts: globals, instances and locals. The rest of the body is filled with zeros.
    for (uint32_t word : {5u, 0u, 3u}) Put(body, word);
    body.resize(31);
    GameData shortData = FileWithVari(body);
    RecordingSink shortSink;
    EXPECT_TRUE(Code_Load(shortData, shortSink));
    // Still -1, which shows that ResetVariableTables was not called for a body one byte too short.
    EXPECT_EQ(shortSink.globals, -1);

    // One byte more makes room for a complete record. It is all zeros, and a name offset of 0 ends
    // the list, so the counts are taken but no variable is looked up.
    body.resize(32);
    GameData data = FileWithVari(body);
    RecordingSink sink;
    EXPECT_TRUE(Code_Load(data, sink));
    EXPECT_EQ(sink.globals, 5);
    EXPECT_EQ(sink.instances, 2) << "an instance count of 0 is taken as 2";
    EXPECT_EQ(sink.locals, 3);
    EXPECT_TRUE(sink.lookups.empty());
}

TEST(GameDataCode, APatchOverATextsTerminatorStillLeavesTheTextEnded) {
    // The variable's name is the last text of the file, and its chain patches the word over the name's end.
    DataFileWriter writer;
    WriteHeaderChunk(writer, 17);
    std::vector<uint8_t> file = writer.Build();
    // The size before the append is where the chunk's tag will stand; its body begins 8 bytes
    // later, after tag and length.
    const uint32_t vari = static_cast<uint32_t>(file.size()) + 8;
    // The name is in the next chunk: past the 52 bytes of this body and the 8 bytes of that
    // chunk's tag and length.
    const uint32_t name = vari + 52 + 8;
    file.insert(file.end(), {'V', 'A', 'R', 'I'});
    Put(file, 52);
    // Three zero counts, then one record: name, kind -1, id, 2 occurrences and the first of them.
    // That one starts at name - 2, so its operand word is at name + 2 and covers "eed" and the
    // terminator.
    for (uint32_t word : {0u, 0u, 0u, name, 0xFFFFFFFFu, 0x0A0B0C0Du, 2u, name + 2 - 4}) Put(file, word);
    file.resize(file.size() + 20);
    file.insert(file.end(), {'X', 'T', 'R', 'A', 6, 0, 0, 0, 's', 'p', 'e', 'e', 'd', 0});
    const uint32_t size = static_cast<uint32_t>(file.size() - 8);
    std::memcpy(&file[4], &size, 4);
    file.shrink_to_fit();  // nothing after the file's last byte but what the image adds
    GameData data;
    data.image = GameDataImage(std::move(file));
    RecordingSink sink;
    const std::string output = CapturedStdout([&] { EXPECT_FALSE(Code_Load(data, sink)); });
    // The name runs on into the patched word, whose bytes are printed escaped.
    EXPECT_NE(output.find("Damaged chunk VARI: occurrence 1 of sp\\x0D\\x0C\\x0B\\x0A at file offset"),
              std::string::npos)
        << output;
}

// The contents of one test file. An occurrence in variables or functions is a pair: the index of
// the code entry and the byte position of the instruction within its bytecode.
struct CodeFile {
    std::vector<CodeEntry> entries;
    std::vector<datafile::VariableReference> variables;
    std::vector<datafile::FunctionReference> functions;
    std::vector<uint8_t> codeLocals;
};

void Write(DataFileWriter& writer, uint8_t version, const CodeFile& code, uint32_t flags = 0) {
    WriteHeaderChunk(writer, version, flags);
    // The code chunk comes first because the marks it returns are needed by the two chunks below
    // to turn entry and position pairs into chains.
    const datafile::CodeMarks marks = datafile::WriteCodeChunk(writer, version, code.entries);
    // 10, 20 and 4 are the global, instance and local counts that the tests expect to find in the
    // sink.
    datafile::WriteVariableChunk(writer, version, 10, 20, 4, code.variables, code.entries, marks);
    datafile::WriteFunctionChunk(writer, version, code.functions, code.codeLocals, code.entries, marks);
}

CodeFile TwoRecords() {
    CodeFile code;
    code.entries.resize(3);
    code.entries[0].name = "kzl_Script_Grow";
    code.entries[0].localsCount = 2;
    code.entries[0].argumentCount = 1;
    // The operands' top bits differ between the records, 0xA here and 0x5 in the next, so a test
    // can tell whether a patch kept the bits of its own word.
    code.entries[0].bytecode = Instructions(3, 0xA0000000u);
    code.entries[1].name = "kzl_Object_ObjMain_Step_0";
    code.entries[1].bytecode = Instructions(2, 0x50000000u);
    code.entries[2].name = "kzl_Script_Grow_inner";
    // The third entry has no code of its own: it enters the first one at byte 8, which leaves it
    // 24 - 8 = 16 bytes.
    code.entries[2].sharedWith = 0;
    code.entries[2].sharedEntry = 8;
    // The chain of speed goes from record 0 to record 1 and back. The first step is 24 - 0 + 8 =
    // 32 bytes forward and the second 16 bytes back, so both signs of the distance are used.
    code.variables = {{"speed", -1, 100003, {{0, 0}, {1, 8}, {0, 16}}}, {"score", -5, 100001, {{1, 0}}}};
    // Sits on the one instruction of record 0 that no variable uses.
    code.functions = {{"show_debug_message", {{0, 8}}}};
    code.codeLocals = {1, 2, 3, 4};
    return code;
}

TEST(GameDataCode, ReadsTheCodeRecords) {
    DataFileWriter writer;
    const CodeFile code = TwoRecords();
    Write(writer, 17, code);
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    ASSERT_TRUE(Code_Load(data, sink));
    EXPECT_TRUE(data.codeRecordsExist);
    ASSERT_EQ(data.codeRecords.size(), 3u);
    // Only the first two records have their own bytecode; the shared one is checked separately
    // below.
    for (size_t i = 0; i < 2; ++i) {
        const CodeRecord& record = data.codeRecords[i];
        EXPECT_STREQ(record.name, code.entries[i].name.c_str());
        EXPECT_EQ(record.length, code.entries[i].bytecode.size());
        EXPECT_EQ(record.sharedEntry, 0u);
    }
    EXPECT_EQ(data.codeRecords[0].localsCount, 2);
    EXPECT_EQ(data.codeRecords[0].argumentCount, 1);
    EXPECT_EQ(data.codeRecords[2].sharedEntry, 8u);
    EXPECT_EQ(data.codeRecords[2].bytecodeOffset, data.codeRecords[0].bytecodeOffset + 8);
    EXPECT_EQ(data.codeRecords[2].length, 16u);
    // Loading changes operands, not the instruction word in front of them.
    EXPECT_EQ(Word(data.image.Data() + data.codeRecords[1].bytecodeOffset), 0x40050000u);
}

TEST(GameDataCode, PatchesEveryVariableOccurrenceKeepingTheTopBits) {
    DataFileWriter writer;
    Write(writer, 17, TwoRecords());
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    ASSERT_TRUE(Code_Load(data, sink));
    ASSERT_EQ(sink.lookups.size(), 2u);
    EXPECT_EQ(sink.lookups[0].name, "speed");
    EXPECT_EQ(sink.lookups[0].kind, -1);
    EXPECT_EQ(sink.lookups[0].id, 100003);
    EXPECT_EQ(sink.globals, 10);
    EXPECT_EQ(sink.instances, 20);
    EXPECT_EQ(sink.locals, 4);
    EXPECT_EQ(OperandOf(data, 0, 0), 0xA0000000u | 100003u);
    EXPECT_EQ(OperandOf(data, 1, 8), 0x50000000u | 100003u);
    EXPECT_EQ(OperandOf(data, 0, 16), 0xA0000000u | 100003u);
    EXPECT_EQ(OperandOf(data, 1, 0), 0x50000000u | 100001u);
    // Function chains are bound in the second pass, which this test does not run.
    EXPECT_EQ(OperandOf(data, 0, 8), 0xA0000000u) << "not an occurrence of a variable";
}

TEST(GameDataCode, RegistersArgumentsInCollectorMode) {
    CodeFile code = TwoRecords();
    // An empty occurrence list is valid: the variable is still looked up, but nothing is patched.
    code.variables.push_back({"arguments", -6, 7, {}});
    DataFileWriter writer;
    // The flag word 0x8000 switches on collector mode, on which the special handling of arguments
    // depends.
    Write(writer, 17, code, 0x8000);
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    ASSERT_TRUE(Code_Load(data, sink));
    // One lookup comes before the records and one from each of the three records.
    ASSERT_EQ(sink.lookups.size(), 4u);
    EXPECT_EQ(sink.lookups[0].name, "arguments");
    EXPECT_EQ(sink.lookups[0].kind, -1);
    EXPECT_EQ(sink.lookups[0].id, 10000000);
    // The file gave kind -6 and id 7; both were replaced before the lookup.
    EXPECT_EQ(sink.lookups[3].kind, -1);
    EXPECT_EQ(sink.lookups[3].id, 10000000);
}

TEST(GameDataCode, AnUnresolvableVariableEndsTheLoad) {
    DataFileWriter writer;
    Write(writer, 17, TwoRecords());
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    sink.registerEveryVariable = false;
    EXPECT_FALSE(Code_Load(data, sink));
    EXPECT_EQ(sink.errors, std::vector<std::string>{"Error on load\nUnable to find variable speed\n"});
    // The operand still holds its link of 32 bytes to the next occurrence, because the id is
    // resolved before the chain is touched.
    EXPECT_EQ(OperandOf(data, 0, 0), 0xA0000000u | 32u) << "the chain is left as it was";
}

TEST(GameDataCode, PatchesFunctionOccurrencesAndKeepsTheCodeLocals) {
    DataFileWriter writer;
    Write(writer, 17, TwoRecords());
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    // The name must be known before the second pass, which is where it is looked up.
    sink.functions = {{"show_debug_message", 321}};
    ASSERT_TRUE(Code_Load(data, sink));
    ASSERT_TRUE(LoadGameData_Chunks(data, sink));
    // The id replaces the whole word, so the 0xA in the top bits is gone, unlike with a variable.
    EXPECT_EQ(OperandOf(data, 0, 8), 321u);
    ASSERT_EQ(data.codeLocalsSize, 4u);
    EXPECT_EQ(data.image.Data()[data.codeLocalsOffset], 1);
    EXPECT_EQ(data.image.Data()[data.codeLocalsOffset + 3], 4);
}

TEST(GameDataCode, AnUnresolvableFunctionFailsTheSecondPass) {
    DataFileWriter writer;
    Write(writer, 17, TwoRecords());
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    // The first pass succeeds because it does not look up functions.
    ASSERT_TRUE(Code_Load(data, sink));
    EXPECT_FALSE(LoadGameData_Chunks(data, sink));
    EXPECT_EQ(sink.errors, std::vector<std::string>{"Error on load\nUnable to find function show_debug_message\n"});
    EXPECT_EQ(sink.finishes, 0);
}

TEST(GameDataCode, OldFilesResolveByNameAndRemapTheirOpcodes) {
    CodeFile code;
    code.entries.resize(2);
    code.entries[0].name = "a";
    Put(code.entries[0].bytecode, 0x11000000u);  // old opcode 17: the first comparison
    Put(code.entries[0].bytecode, 0x41050000u);  // old opcode 1 with a variable operand
    Put(code.entries[0].bytecode, 0x20000000u);  // its operand: kept top bits and the chain
    Put(code.entries[0].bytecode, 0x42050000u);
    Put(code.entries[0].bytecode, 0x20000000u);
    code.entries[1].name = "b";
    code.entries[1].bytecode = Instructions(2, 0);
    // Old records hold no kind or id, hence the zeros. x is used at bytes 4 and 12 of the first
    // entry, after the 4-byte comparison; y has no occurrences.
    code.variables = {{"x", 0, 0, {{0, 4}, {0, 12}}}, {"y", 0, 0, {}}, {"z", 0, 0, {{1, 0}}}};
    code.functions = {{"f", {{1, 8}}}};
    DataFileWriter writer;
    Write(writer, 14, code);
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    // y needs an id too: a name that cannot be resolved ends the load even when nothing uses it.
    sink.variables = {{"x", 100005}, {"y", 100006}, {"z", 100007}};
    sink.functions = {{"f", 12}};
    ASSERT_TRUE(Code_Load(data, sink));
    EXPECT_EQ(OperandOf(data, 0, 4), 0x20000000u | 100005u);
    EXPECT_EQ(OperandOf(data, 0, 12), 0x20000000u | 100005u);
    EXPECT_EQ(OperandOf(data, 1, 0), 100007u);
    // Opcodes are remapped in this pass, so the instruction words can be checked only after it.
    ASSERT_TRUE(LoadGameData_Chunks(data, sink));
    EXPECT_EQ(OperandOf(data, 1, 8), 12u);
    const uint8_t* bytes = data.image.Data() + data.codeRecords[0].bytecodeOffset;
    // 0x11 is old opcode 17: it becomes 21 (0x15), and 17 - 16 = 1 goes into bits 8-15.
    EXPECT_EQ(Word(bytes), 0x15000100u);
    EXPECT_EQ(Word(bytes + 4), 0x45050000u);
    EXPECT_EQ(Word(bytes + 12), 0x46050000u);
}

TEST(GameDataCode, RemapsEveryOldOpcode) {
    for (uint32_t old = 0; old < 32; ++old) {
        uint32_t expected = old;
        if (old >= 1 && old <= 16) expected = old + 4;
        if (old >= 17 && old <= 22) expected = 21;
        if (old >= 23 && old <= 30) expected = old - 1;
        std::vector<uint8_t> code;
        // Type 7 has no operand even though bit 30 is set, so this single word is a complete body.
        Put(code, 0xE0000000u | old << 24 | 0x00070042u);  // bits 29-31 set, no operand (type 7)
        ASSERT_TRUE(Code_RemapOpcodes(code.data(), static_cast<uint32_t>(code.size())));
        const uint32_t word = Word(code.data());
        EXPECT_EQ((word >> 24) & 31, expected) << old;
        EXPECT_EQ(word & 0xE0000000u, 0xE0000000u);
        if (expected == 21) {
            // The flag bits take part in the subtraction: old 17 gives 0xF1 - 16 = 0xE1.
            EXPECT_EQ((word >> 8) & 0xFF, ((0xE0 | old) - 16) & 0xFF) << old;
        } else {
            EXPECT_EQ(word & 0xFFFFu, 0x0042u);
        }
    }
}

TEST(GameDataCode, RemapGivesTheComparisonKindsOneToSix) {
    for (uint32_t old = 17; old <= 22; ++old) {
        std::vector<uint8_t> code;
        // Without flag bits the kind is the plain number: old 22 gives 0x15000600.
        Put(code, old << 24);
        Code_RemapOpcodes(code.data(), 4);
        EXPECT_EQ(Word(code.data()), 21u << 24 | (old - 16) << 8);
    }
}

TEST(GameDataCode, RemapStepsOverOperandsBySize) {
    // The operand words 0x01010101 would become 0x05010101 if they were taken for instructions, so
    // a wrong step size shows in the checks below.
    std::vector<uint8_t> code;
    Put(code, 0x41000000u);  // type 0: 8-byte operand
    Put(code, 0x01010101u);
    Put(code, 0x01010101u);
    Put(code, 0x41030000u);  // type 3: 8 bytes
    Put(code, 0x01010101u);
    Put(code, 0x01010101u);
    Put(code, 0x41060000u);  // type 6: 4 bytes
    Put(code, 0x01010101u);
    Put(code, 0x41080000u);  // type 8: none
    ASSERT_TRUE(Code_RemapOpcodes(code.data(), static_cast<uint32_t>(code.size())));
    EXPECT_EQ(Word(&code[4]), 0x01010101u);
    EXPECT_EQ(Word(&code[8]), 0x01010101u);
    EXPECT_EQ(Word(&code[12]), 0x45030000u);
    EXPECT_EQ(Word(&code[28]), 0x01010101u);
    EXPECT_EQ(Word(&code[32]), 0x45080000u);
    // Keeps the first instruction and half of its operand: the walk steps to 12, not 8.
    std::vector<uint8_t> cut(code.begin(), code.begin() + 8);
    EXPECT_FALSE(Code_RemapOpcodes(cut.data(), 8)) << "the operand runs past the end";
}

// A file whose chains or records point outside the image gives an error naming the chunk.
TEST(GameDataCode, ReportsReferencesOutsideTheFile) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> damage;
        // True when Code_Load must already fail, false when the damage is found only by
        // LoadGameData_Chunks.
        bool firstPass;
        const char* message;
    };
    auto vari = [](GameData& data) {
        // The first chunk starts 8 bytes into the file. The walk goes from tag to tag and answers
        // the offset of the chunk's body, or 0 when the chunk is not there.
        uint32_t at = 8;
        for (uint32_t tag, size; data.image.ReadU32(at, tag) && data.image.ReadU32(at + 4, size); at += 8 + size) {
            if (tag == ChunkTag_Word("VARI")) return at + 8;
        }
        return 0u;
    };
    auto codeTable = [](GameData& data) {
        uint32_t at = 8;
        for (uint32_t tag, size; data.image.ReadU32(at, tag) && data.image.ReadU32(at + 4, size); at += 8 + size) {
            if (tag == ChunkTag_Word("CODE")) return at + 8;
        }
        return 0u;
    };
    // In the VARI body the first record starts at 12, so its name is at 12, its count at 24 and
    // its first occurrence at 28. The CODE body starts with the record count, followed by the
    // record offsets, so record 1 is at +8.
    const std::vector<Case> cases = {
        {"first occurrence", [&](GameData& d) { d.image.WriteU32(vari(d) + 28, 0xFFFFFFF0u); }, true,
         "Damaged chunk VARI: occurrence 0 of speed at file offset 4294967280 lies outside the file"},
        {"occurrence count", [&](GameData& d) { d.image.WriteU32(vari(d) + 24, 0x7FFFFFFFu); }, true,
         "Damaged chunk VARI: speed has 2147483647 occurrences, more than the file can hold"},
        {"chain distance", [&](GameData& d) {
             uint32_t first;
             d.image.ReadU32(vari(d) + 28, first);
             // Bit 27 is the sign of the 28-bit distance, so this is a step of -134217728 bytes,
             // well before the start of so small a file.
             d.image.WriteU32(first + 4, 0xA8000000u);  // a distance far back
         },
         true, "Damaged chunk VARI: occurrence 1 of speed at file offset -"},
        {"name", [&](GameData& d) { d.image.WriteU32(vari(d) + 12, 0x00FFFFFFu); }, true,
         "Damaged chunk VARI: the text at file offset 16777215 is not a text of the file"},
        {"record offset", [&](GameData& d) { d.image.WriteU32(codeTable(d) + 8, d.image.Size() - 4); }, true,
         "Damaged chunk CODE: code record 1 at file offset"},
        {"record count", [&](GameData& d) { d.image.WriteU32(codeTable(d), 1000); }, true,
         "Damaged chunk CODE: a list of 1000 words at 0 does not fit"},
        {"bytecode length", [&](GameData& d) {
             uint32_t record;
             d.image.ReadU32(codeTable(d) + 4, record);
             // The length is the second word of the record. It is 268435456 here, far more than
             // the file holds.
             d.image.WriteU32(record + 4, 0x10000000u);
         },
         true, "Damaged chunk CODE: the 268435456 bytes of code of record 0 (kzl_Script_Grow) lie outside the file"},
        {"instruction cut", [&](GameData& d) {
             uint32_t record;
             d.image.ReadU32(codeTable(d) + 4, record);
             // 20 of the 24 bytes cut the third instruction, which spans 16 to 24. They still lie
             // inside the file, so CODE_Read accepts the record.
             d.image.WriteU32(record + 4, 20);
         },
         false, "Damaged chunk CODE: the last instruction of code record 0 (kzl_Script_Grow) runs past its 20 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFileWriter writer;
        Write(writer, 17, TwoRecords());
        GameData data;
        UseFile(data, writer);
        c.damage(data);
        RecordingSink sink;
        // With the function known, the second pass cannot fail over its name.
        sink.functions = {{"show_debug_message", 1}};
        bool first = true;
        bool second = true;
        const std::string output = CapturedStdout([&] {
            first = Code_Load(data, sink);
            // The second pass runs only after a successful first one; otherwise its flag stays
            // true and the failure shows in the first.
            if (first) second = LoadGameData_Chunks(data, sink);
        });
        EXPECT_EQ(first, !c.firstPass);
        EXPECT_FALSE(first && second);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}  // namespace game_data_code_test
