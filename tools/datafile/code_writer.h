// The code chunks: CODE (the code records and their bytecode), VARI (variable references) and FUNC (function
// references), with the occurrence chains that link every instruction naming a variable or function.
//
// CODE record, format 15 on: {name, bytecode length, locals count | argument count << 16, offset of the bytecode
// from this word, offset of the entry inside shared code (0: own code)}; before format 15: {name, bytecode length}
// followed by the bytecode. An occurrence is an instruction whose operand word (the 4 bytes after it) the runner
// patches with the resolved id; until then that word holds the distance to the next occurrence of the same name
// (variables: in its low 28 bits from format 15 on, low 29 bits before, the bits above kept; functions: the whole
// word).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

// Format version from which code records and references have their current layout.
constexpr uint8_t kCurrentCodeLayout = 15;

struct CodeEntry {
    std::string name;
    uint16_t localsCount = 0;
    uint16_t argumentCount = 0;
    std::vector<uint8_t> bytecode;
    // Format 15 on: an entry without bytecode of its own that starts sharedEntry bytes into the code of entry
    // sharedWith (an earlier entry of the list).
    int sharedWith = -1;
    uint32_t sharedEntry = 0;
};

// An instruction that names a variable or function: its code entry and its byte position in that entry's bytecode.
struct Occurrence {
    size_t entry = 0;
    uint32_t position = 0;
};

struct VariableReference {
    std::string name;
    int32_t kind = -1;  // instance kind (format 15 on)
    int32_t id = 0;
    std::vector<Occurrence> occurrences;
};

struct FunctionReference {
    std::string name;
    std::vector<Occurrence> occurrences;
};

// Where each entry's first instruction lies, for references into the code.
using CodeMarks = std::vector<Mark>;

// Adds CODE. Throws std::invalid_argument for a shared entry before format 15 or one that names no earlier entry.
CodeMarks WriteCodeChunk(DataFileWriter& writer, uint8_t formatVersion, const std::vector<CodeEntry>& entries);

// Adds VARI: format 15 on, the global, instance and local counts, the records and a closing empty record; before,
// the records alone. Throws std::invalid_argument for an occurrence outside its code.
void WriteVariableChunk(DataFileWriter& writer, uint8_t formatVersion, int32_t globals, int32_t instances,
                        int32_t locals, const std::vector<VariableReference>& variables,
                        const std::vector<CodeEntry>& entries, const CodeMarks& marks);

// Adds FUNC: format 15 on, the count, the records and the code-locals bytes; before, the records alone.
void WriteFunctionChunk(DataFileWriter& writer, uint8_t formatVersion, const std::vector<FunctionReference>& functions,
                        const std::vector<uint8_t>& codeLocals, const std::vector<CodeEntry>& entries,
                        const CodeMarks& marks);

// Adds a chunk of a count and that many words (GLOB: script indices; ZKEN: code record indices).
void WriteWordList(DataFileWriter& writer, const std::string& tag, const std::vector<uint32_t>& words);

}  // namespace datafile
