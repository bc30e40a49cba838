/*
 * Turns the CODE, VARI and FUNC chunks into bytecode whose operands hold the ids handed out by the
 * sink. CODE_Read notes where each record's instructions lie in the image; the VARI and FUNC
 * loaders then ask the sink for an id per name and write it over operand words, following a chain
 * threaded through those same words. Patching overwrites the links, so a chain can be walked only
 * once. Code_WalkBytecode depends on the table CODE_Read built and edits old bytecode in place.
 * After a failure the load stops, and patches already made stay in the image.
 */
#include "datafile/game_data_code.h"

#include <cstring>
#include <string>

#include "core/debug_console.h"
#include "core/printable_text.h"
#include "datafile/game_data.h"
#include "datafile/game_data_sink.h"

namespace {

constexpr uint8_t kCurrentCodeLayout = 15;  // the format version from which records have the 20-byte layout
constexpr uint32_t kNewRecordSize = 20;
constexpr uint32_t kOldRecordSize = 8;
constexpr uint32_t kVariableRecordSize = 20;
constexpr uint32_t kOldReferenceSize = 12;
constexpr int32_t kArgumentsId = 10000000;

// Size of the operand after an instruction word: present when bit 30 is set, its size given by the type in bits
// 16-19.
uint32_t OperandSize(uint32_t word) {
    if ((word & 0x40000000u) == 0) return 0;
    // Types 7 to 15 carry no operand even with bit 30 set. For example, 0x41000000 has type 0, so
    // the whole instruction takes 4 + 8 = 12 bytes.
    switch ((word >> 16) & 0xF) {
        case 0:
        case 3:
            return 8;
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return 4;
        default:
            return 0;
    }
}

// Assembled byte by byte, so code may lie at an unaligned address and the host's byte order does
// not matter.
uint32_t LoadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void StoreWord(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// True when the instructions of the code end exactly at its length.
bool InstructionsFit(const uint8_t* code, uint32_t length) {
    // Kept in 64 bits so that position + 4 cannot wrap for a length near the 32-bit limit.
    uint64_t position = 0;
    while (position + 4 <= length) position += 4 + OperandSize(LoadWord(code + position));
    // An operand that overshoots or one to three bytes left over both make this false; an empty
    // body fits. Three 8-byte instructions in a length of 20 step 0, 8, 16, 24 and fail.
    return position == length;
}

// The opcode numbering of formats before 15, mapped to the current one.
uint32_t RemappedOpcode(uint32_t old) {
    // Old 1-16 become 5-20, 17-22 all become 21, and 23-30 become 22-29. The merge at 21 loses
    // which comparison it was, so Code_RemapOpcodes stores that in the word separately.
    if (old == 0 || old == 31) return old;
    if (old <= 16) return old + 4;
    if (old <= 22) return 21;
    return old - 1;
}

// A name for messages: the text, or the empty text for a record without one.
const char* NameOrEmpty(const char* name) { return name != nullptr ? name : ""; }

// Writes id into the word after each occurrence of a chain. Each old word gives the distance to the next
// occurrence: for variables its low distanceBits bits as a signed number (the top 4 bits of the word are kept and
// the low 28 receive the id), for functions the whole word (which the id replaces).
bool PatchChain(ChunkReader& chunk, const char* name, uint32_t count, uint32_t first, uint32_t id, int distanceBits) {
    GameDataImage& image = chunk.Image();
    // Every occurrence is an instruction word and the word after it: a longer chain cannot be one of this file.
    if (count > image.Size() / 8) {
        chunk.Damaged("%s has %u occurrences, more than the file can hold", name, count);
        return false;
    }
    // Signed and 64 bits wide, so a backward link that leads before the start of the file shows up
    // as a negative offset instead of wrapping to a large one.
    int64_t occurrence = first;
    for (uint32_t k = 0; k < count; ++k) {
        // The link must be read before the id overwrites it. The chain ends by count alone, so the
        // link in the last occurrence is computed but not followed.
        uint32_t old;
        if (occurrence < 0 || !image.ReadU32(static_cast<uint64_t>(occurrence) + 4, old)) {
            chunk.Damaged("occurrence %u of %s at file offset %lld lies outside the file", k, name,
                          static_cast<long long>(occurrence));
            return false;
        }
        int64_t distance;
        // A separate case also because shifting a 32-bit one by 32 is undefined, so the mask below
        // works only for narrower distances.
        if (distanceBits == 32) {
            image.WriteU32(static_cast<uint64_t>(occurrence) + 4, id);
            distance = static_cast<int32_t>(old);
        } else {
            image.WriteU32(static_cast<uint64_t>(occurrence) + 4, (old & 0xF0000000u) | (id & 0x0FFFFFFFu));
            const uint32_t mask = (1u << distanceBits) - 1;
            const uint32_t sign = 1u << (distanceBits - 1);
            // Subtracts 2 to the power distanceBits when the sign bit is set. With 28 bits, a low
            // part of 0x0FFFFFF8 is 268435448 - 268435456 = -8, so the next occurrence lies 8
            // bytes back.
            distance = static_cast<int64_t>(old & mask) - ((old & sign) != 0 ? static_cast<int64_t>(mask) + 1 : 0);
        }
        occurrence += distance;
    }
    return true;
}

// A record without a name gives an empty text rather than null, so the sink, strcmp and the
// messages can use the result directly.
bool ReadName(ChunkReader& chunk, uint32_t nameOffset, const char*& name) {
    if (!chunk.ReadText(nameOffset, name)) return false;
    name = NameOrEmpty(name);
    return true;
}

void ReportUnresolved(ChunkReader& chunk, GameDataSink& sink, const char* what, const char* name) {
    sink.FatalLoadError(std::string("Error on load\nUnable to find ") + what + " " + Text_Printable(name) + "\n");
    chunk.Stop();
}

// One {name, occurrence count, first occurrence} record at `at`: the name resolved by `resolve` and its occurrence
// chain patched with the id. False when the load must stop.
template <typename Resolve>
bool BindReference(ChunkReader& chunk, GameDataSink& sink, uint32_t at, const char* what, Resolve resolve,
                   int distanceBits) {
    uint32_t nameOffset = 0, count = 0, first = 0;
    // The callers have made sure that 12 bytes remain at this position, so the results of these
    // reads are not checked.
    chunk.ReadU32(at, nameOffset);
    chunk.ReadU32(at + 4, count);
    chunk.ReadU32(at + 8, first);
    const char* name;
    if (!ReadName(chunk, nameOffset, name)) return false;
    const int32_t id = resolve(name);
    // Only negative ids mean not found; 0 is a valid id.
    if (id < 0) {
        ReportUnresolved(chunk, sink, what, name);
        return false;
    }
    return PatchChain(chunk, name, count, first, static_cast<uint32_t>(id), distanceBits);
}

}  // namespace

void CODE_Read(ChunkReader& chunk, GameData& data) {
    data.codeRecordsExist = true;
    data.codeRecords.clear();
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return;
    const GameDataImage& image = chunk.Image();
    const bool currentLayout = data.header.formatVersion >= kCurrentCodeLayout;
    const uint32_t recordSize = currentLayout ? kNewRecordSize : kOldRecordSize;
    data.codeRecords.reserve(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const uint32_t at = offsets[i];
        // This check covers the whole fixed record, which is why the reads of its fields below
        // ignore their results.
        if (!image.Contains(at, recordSize)) {
            chunk.Damaged("code record %zu at file offset %u lies outside the file", i, at);
            return;
        }
        CodeRecord record;
        record.offset = at;
        uint32_t nameOffset;
        image.ReadU32(at, nameOffset);
        image.ReadU32(at + 4, record.length);
        if (!chunk.ReadText(nameOffset, record.name)) return;
        // In the old layout the code follows the 8-byte record directly.
        int64_t bytecode = static_cast<int64_t>(at) + 8;
        if (currentLayout) {
            uint32_t counts;
            uint32_t relative;
            image.ReadU32(at + 8, counts);
            image.ReadU32(at + 12, relative);
            image.ReadU32(at + 16, record.sharedEntry);
            // The low half holds the locals and the high half the arguments: 0x00010002 means 2
            // locals and 1 argument.
            record.localsCount = static_cast<uint16_t>(counts);
            record.argumentCount = static_cast<uint16_t>(counts >> 16);
            // The distance is signed and counts from its own field at +12, so code may lie before
            // its record. A record at 1000 with a distance of -200 has its code at 812.
            bytecode = static_cast<int64_t>(at) + 12 + static_cast<int32_t>(relative);
        }
        if (bytecode < 0 || !image.Contains(static_cast<uint64_t>(bytecode), record.length)) {
            chunk.Damaged("the %u bytes of code of record %zu (%s) lie outside the file", record.length, i,
                          NameOrEmpty(record.name));
            return;
        }
        record.bytecodeOffset = static_cast<uint32_t>(bytecode);
        data.codeRecords.push_back(record);
    }
}

void VARI_Load(ChunkReader& chunk, GameData& data, GameDataSink& sink) {
    // 32 bytes are the three counts (12) plus one 20-byte record. The test comes before the
    // version check, so it holds for old files too.
    if (chunk.Size() < 32) return;
    if (data.header.formatVersion < kCurrentCodeLayout) {
        VARI_LoadOld(chunk, data, sink);
        return;
    }
    int32_t globals, instances, locals;
    chunk.ReadI32(0, globals);
    chunk.ReadI32(4, instances);
    chunk.ReadI32(8, locals);
    if (instances == 0) instances = 2;
    // The tables must be reset before the first lookup, which registers variables in them.
    sink.ResetVariableTables(globals, instances, locals);
    DebugConsole().Output("got %d global variables\n", globals);
    DebugConsole().Output("got %d instance variables\n", instances);
    DebugConsole().Output("got %d local variables\n", locals);
    const bool collector = data.header.objectCollectorMode;
    if (collector) sink.VariableIdLookup("arguments", -1, kArgumentsId);
    // The position never passes the chunk's size, so the unsigned subtraction cannot wrap; a tail
    // shorter than a record is ignored.
    for (uint32_t at = 12; chunk.Size() - at >= kVariableRecordSize; at += kVariableRecordSize) {
        uint32_t nameOffset, count, first;
        int32_t kind, id;
        chunk.ReadU32(at, nameOffset);
        if (nameOffset == 0) break;
        chunk.ReadI32(at + 4, kind);
        chunk.ReadI32(at + 8, id);
        chunk.ReadU32(at + 12, count);
        chunk.ReadU32(at + 16, first);
        const char* name;
        if (!ReadName(chunk, nameOffset, name)) return;
        // Gives the file's own record the same kind and id as the entry registered before the
        // loop, so its occurrences are patched to that one variable.
        if (kind == -6 && collector && std::strcmp(name, "arguments") == 0) {
            kind = -1;
            id = kArgumentsId;
        }
        int32_t resolved = sink.VariableIdLookup(name, kind, id);
        if (resolved < 0) {
            ReportUnresolved(chunk, sink, "variable", name);
            return;
        }
        // The id returned by the sink is patched in, which need not be the one stored in the file.
        if (!PatchChain(chunk, name, count, first, static_cast<uint32_t>(resolved), 28)) return;
    }
}

void VARI_LoadOld(ChunkReader& chunk, GameData&, GameDataSink& sink) {
    auto resolve = [&](const char* name) { return sink.VariableIdFromName(name); };
    for (uint32_t at = 0; chunk.Size() - at >= kOldReferenceSize; at += kOldReferenceSize) {
        if (!BindReference(chunk, sink, at, "variable", resolve, 29)) return;
    }
}

void FUNC_Load(ChunkReader& chunk, GameData& data, GameDataSink& sink) {
    if (data.header.formatVersion < kCurrentCodeLayout) {
        FUNC_LoadOld(chunk, data, sink);
        return;
    }
    uint32_t count;
    if (!chunk.ReadU32(0, count)) return;
    // Dividing avoids the overflow that count * 12 could have. The read of the count proves that
    // the size is at least 4.
    if (count > (chunk.Size() - 4) / kOldReferenceSize) {
        chunk.Damaged("%u function records do not fit in its %u bytes", count, chunk.Size());
        return;
    }
    auto resolve = [&](const char* name) { return sink.FunctionFind(name); };
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i, at += kOldReferenceSize) {
        if (!BindReference(chunk, sink, at, "function", resolve, 32)) return;
    }
    // The offset counts from the start of the file, not of the chunk. The size is 0 when the
    // records fill the body.
    data.codeLocalsOffset = chunk.BodyOffset() + at;
    data.codeLocalsSize = chunk.Size() - at;
}

void FUNC_LoadOld(ChunkReader& chunk, GameData&, GameDataSink& sink) {
    auto resolve = [&](const char* name) { return sink.FunctionFind(name); };
    for (uint32_t at = 0; chunk.Size() - at >= kOldReferenceSize; at += kOldReferenceSize) {
        if (!BindReference(chunk, sink, at, "function", resolve, 32)) return;
    }
}

void Code_WalkBytecode(ChunkReader& chunk, GameData& data) {
    const bool currentLayout = data.header.formatVersion >= kCurrentCodeLayout;
    uint8_t* image = chunk.Image().Data();
    for (size_t i = 0; i < data.codeRecords.size(); ++i) {
        const CodeRecord& record = data.codeRecords[i];
        // A shared record points into code that another record owns and that is walked there.
        if (currentLayout && record.sharedEntry != 0) continue;
        uint8_t* code = image + record.bytecodeOffset;
        // The remap is not repeatable: a second run would turn an old 1, by then 5, into 9.
        bool fits = currentLayout ? InstructionsFit(code, record.length) : Code_RemapOpcodes(code, record.length);
        if (!fits) {
            chunk.Damaged("the last instruction of code record %zu (%s) runs past its %u bytes", i,
                          NameOrEmpty(record.name), record.length);
            return;
        }
    }
}

bool Code_RemapOpcodes(uint8_t* code, uint32_t length) {
    uint64_t position = 0;
    while (position + 4 <= length) {
        uint32_t word = LoadWord(code + position);
        const uint32_t oldByte = word >> 24;
        const uint32_t opcode = RemappedOpcode(oldByte & 31);
        // Replaces only bits 24-28. Bit 30 and the type bits stay, so OperandSize gives the same
        // answer for the new word as for the old one.
        word = (word & ~(31u << 24)) | (opcode << 24);
        // Bits 8-15 receive the comparison kind: old byte 0x11 gives 1. The subtraction uses the
        // whole byte, so flag bits carry over, and 0xF1 gives 0xE1.
        if (opcode == 21) word = (word & ~(0xFFu << 8)) | (((oldByte - 16) & 0xFF) << 8);
        StoreWord(code + position, word);
        position += 4 + OperandSize(word);
    }
    return position == length;
}
