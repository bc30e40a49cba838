// What the runner keeps of the game data file for the whole pass: the image, the header values and the tables that
// the first pass reads (strings, code records) and the second pass keeps for later use.
#pragma once

#include <cstdint>
#include <vector>

#include "datafile/game_data_header.h"
#include "datafile/game_data_image.h"

// One record of the CODE chunk. Format 15 on: {name offset, bytecode length, locals count | argument count << 16,
// offset of the bytecode from this word, offset of the entry inside shared code (0: the record has its own
// code)}. Older formats: {name offset, bytecode length} with the bytecode right after.
struct CodeRecord {
    uint32_t offset = 0;          // file offset of the record
    const char* name = nullptr;   // null when the record has none
    uint32_t length = 0;          // bytecode length in bytes
    uint32_t bytecodeOffset = 0;  // file offset of the first instruction
    uint16_t localsCount = 0;
    uint16_t argumentCount = 0;
    uint32_t sharedEntry = 0;  // non-zero: the record starts inside another record's code
};

// The debug-information file beside the game file: its image and the DBGI, SCPT and INST bodies (file offsets
// into that image, 0 when the file has no such chunk).
struct DebugInfo {
    GameDataImage image;
    uint32_t dbgi = 0;
    uint32_t scpt = 0;
    uint32_t inst = 0;
    uint32_t instCount = 0;  // the first word of INST
};

struct GameData {
    GameDataImage image;  // the whole file as read; loaders keep offsets and pointers into it
    GameHeader header;
    bool headerLoaded = false;  // the second pass has read the header
    std::vector<const char*> stringTable;  // STRG
    bool codeRecordsExist = false;         // the file has a CODE chunk
    std::vector<CodeRecord> codeRecords;   // CODE: record i is bound to compiled function i
    uint32_t codeLocalsOffset = 0;         // the code-locals bytes after the FUNC records
    uint32_t codeLocalsSize = 0;
    std::vector<uint32_t> globalScriptList;   // GLOB: scripts run before the first room
    std::vector<uint32_t> gameEndScriptList;  // ZKEN: code records run when the game ends
    uint32_t texturePageChunk = 0;            // file offset of the TPAG body, 0 when none
    uint32_t texturePageChunkSize = 0;
    DebugInfo debugInfo;
};

// The game data of the running pass.
extern GameData gameData;
