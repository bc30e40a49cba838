/*
 * Writes the code records, the variable and function references and plain word lists as chunks of
 * a data file. WriteCodeChunk has to run first: the marks it returns say where each entry's code
 * lies, and the variable and function writers hand them to WriteChain to turn occurrences into
 * places in the file. Both must get the same entry list, because an occurrence's entry number
 * indexes the entries and the marks alike.
 */
#include "code_writer.h"

#include <stdexcept>

namespace datafile {

namespace {

// Writes the chain of occurrences: the first one's file offset into the record at `first`, and each occurrence's
// distance to the next into the bits of mask of its operand word.
void WriteChain(DataFileWriter& writer, ChunkBuilder& chunk, const std::string& name,
                const std::vector<Occurrence>& occurrences, uint32_t mask, const std::vector<CodeEntry>& entries,
                const CodeMarks& marks) {
    std::vector<Mark> at;
    for (const Occurrence& occurrence : occurrences) {
        // The instruction word and its operand must both fit, hence the 8 bytes: in 8 bytes of
        // code position 0 passes and position 4 fails. An entry with no bytecode of its own can
        // hold no occurrence, so code that is shared has to be named through its owner.
        if (occurrence.entry >= entries.size() ||
            static_cast<size_t>(occurrence.position) + 8 > entries[occurrence.entry].bytecode.size()) {
            throw std::invalid_argument("an occurrence of " + name + " lies outside its code");
        }
        at.push_back(marks[occurrence.entry] + occurrence.position);
    }
    chunk.U32(static_cast<uint32_t>(at.size()));
    // A name that is never used still gets both words, a count and an offset of 0, so that its
    // record keeps its size.
    if (at.empty()) {
        chunk.U32(0);
        return;
    }
    chunk.Offset(at.front());
    // Distances run from instruction to instruction but are stored in the operand, 4 bytes further
    // on. They follow the order of the list, so a step can be negative: position 16 followed by 0
    // stores -16. The last occurrence is not patched and keeps the operand from its bytecode.
    for (size_t i = 0; i + 1 < at.size(); ++i) writer.FixDistance(at[i] + 4, at[i + 1], at[i], mask);
}

}  // namespace

CodeMarks WriteCodeChunk(DataFileWriter& writer, uint8_t formatVersion, const std::vector<CodeEntry>& entries) {
    const bool current = formatVersion >= kCurrentCodeLayout;
    ChunkBuilder& chunk = writer.AddChunk("CODE");
    chunk.U32(static_cast<uint32_t>(entries.size()));
    // The pointer table is reserved as zeros and each slot is filled once its record's place is
    // known.
    const uint32_t table = chunk.Here().offset;
    chunk.Zeros(4 * static_cast<uint32_t>(entries.size()));

    CodeMarks marks(entries.size());
    std::vector<uint32_t> relativeAt(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CodeEntry& entry = entries[i];
        // The range of sharedWith is tested before it is used as an index. An offset of 0 is
        // refused because a 0 in the record's last word means the entry has its own code.
        if (entry.sharedWith >= 0 &&
            (!current || static_cast<size_t>(entry.sharedWith) >= i ||
             entry.sharedEntry == 0 || entry.sharedEntry > entries[entry.sharedWith].bytecode.size())) {
            throw std::invalid_argument("code entry " + entry.name + " shares the code of no earlier entry");
        }
        chunk.PutOffset(table + 4 * static_cast<uint32_t>(i), chunk.Here());
        chunk.Text(entry.name);
        // A shared entry's length runs from its starting point to the end of the owner's code: 24
        // bytes entered at 8 leave 16.
        chunk.U32(static_cast<uint32_t>(entry.sharedWith >= 0 ? entries[entry.sharedWith].bytecode.size() -
                                                                     entry.sharedEntry
                                                               : entry.bytecode.size()));
        if (!current) {
            marks[i] = chunk.Here();
            chunk.Bytes(entry.bytecode);
            chunk.Align4();
            continue;
        }
        // Widened before the shift, since a 16-bit count would be promoted to a signed int. 3
        // locals and 2 arguments give 0x00020003.
        chunk.U32(static_cast<uint32_t>(entry.localsCount) | static_cast<uint32_t>(entry.argumentCount) << 16);
        // The code's place is unknown until all records are written, so this word stays zero and
        // its position is kept for the last loop.
        relativeAt[i] = chunk.Here().offset;
        chunk.Zeros(4);
        chunk.U32(entry.sharedWith >= 0 ? entry.sharedEntry : 0);
    }
    if (current) {
        // The bytecode follows the records; each record points at its code relative to its own word.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].sharedWith >= 0) continue;
            marks[i] = chunk.Here();
            chunk.Bytes(entries[i].bytecode);
            chunk.Align4();
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const CodeEntry& entry = entries[i];
            // The loop before has already marked every entry with code of its own, so the owner's
            // mark is ready here.
            if (entry.sharedWith >= 0) marks[i] = marks[entry.sharedWith] + entry.sharedEntry;
            writer.FixDistance(chunk.At(relativeAt[i]), marks[i], chunk.At(relativeAt[i]), 0xFFFFFFFFu);
        }
    }
    return marks;
}

void WriteVariableChunk(DataFileWriter& writer, uint8_t formatVersion, int32_t globals, int32_t instances,
                        int32_t locals, const std::vector<VariableReference>& variables,
                        const std::vector<CodeEntry>& entries, const CodeMarks& marks) {
    const bool current = formatVersion >= kCurrentCodeLayout;
    ChunkBuilder& chunk = writer.AddChunk("VARI");
    if (current) {
        chunk.I32(globals);
        chunk.I32(instances);
        chunk.I32(locals);
    }
    for (const VariableReference& variable : variables) {
        chunk.Text(variable.name);
        if (current) {
            chunk.I32(variable.kind);
            chunk.I32(variable.id);
        }
        WriteChain(writer, chunk, variable.name, variable.occurrences, current ? 0x0FFFFFFFu : 0x1FFFFFFFu, entries,
                   marks);
    }
    // Five words, matching a record's name, kind, id, occurrence count and first offset.
    if (current) chunk.Zeros(20);  // an empty record closes the list
}

void WriteFunctionChunk(DataFileWriter& writer, uint8_t formatVersion, const std::vector<FunctionReference>& functions,
                        const std::vector<uint8_t>& codeLocals, const std::vector<CodeEntry>& entries,
                        const CodeMarks& marks) {
    const bool current = formatVersion >= kCurrentCodeLayout;
    ChunkBuilder& chunk = writer.AddChunk("FUNC");
    if (current) chunk.U32(static_cast<uint32_t>(functions.size()));
    for (const FunctionReference& function : functions) {
        chunk.Text(function.name);
        // The mask covers the whole word, so a linked operand keeps nothing of its earlier value,
        // unlike a variable's.
        WriteChain(writer, chunk, function.name, function.occurrences, 0xFFFFFFFFu, entries, marks);
    }
    // Copied as given, so the caller must supply these bytes already encoded; the older layout
    // leaves them out.
    if (current) chunk.Bytes(codeLocals);
}

void WriteWordList(DataFileWriter& writer, const std::string& tag, const std::vector<uint32_t>& words) {
    ChunkBuilder& chunk = writer.AddChunk(tag);
    chunk.U32(static_cast<uint32_t>(words.size()));
    for (uint32_t word : words) chunk.U32(word);
}

}  // namespace datafile
