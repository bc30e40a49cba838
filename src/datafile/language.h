// The LANG chunk: a table of texts in several languages, accepted and kept for the run.
#pragma once

#include <cstdint>

class ChunkReader;

struct LanguageRecord {
    const char* name;
    const char* region;
    const char** texts;  // one per entry, null for none
};

struct LanguageTable {
    const char** entryNames;
    LanguageRecord* languages;
    int32_t languageCount;
    int32_t entryCount;
    int32_t current;  // 0 after a load with at least one language and one entry, else -1
};

// Reads the chunk: word 1 the language count, word 2 the entry count, the entries' name offsets, then per
// language its name and region offsets and one text offset per entry. Texts point into the loaded image. False
// when the chunk is damaged (the table is then empty).
bool Language_Load(ChunkReader& chunk);
const LanguageTable& Language_Get();
void Language_Free();

// Sets the loader of the language chunk (LANG); a damaged chunk stops the load.
void Language_InstallChunkLoader();
