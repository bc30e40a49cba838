/*
 * Turns the LANG chunk into one process-wide table of texts. A load empties the old table, checks
 * the counts against the chunk's size, allocates the arrays and fills them in file order. The
 * arrays belong to the table, but the texts lie in the game image, which must outlive it.
 */
#include "datafile/language.h"

#include "core/memory_manager.h"
#include "datafile/game_data_image.h"
#include "datafile/game_data_reader.h"

namespace {

LanguageTable g_table{nullptr, nullptr, 0, 0, -1};

// The text at the file offset stored in body word `word`.
bool ReadTextAt(ChunkReader& chunk, uint32_t word, const char*& text) {
    uint32_t offset = 0;
    return chunk.ReadU32(word * 4, offset) && chunk.ReadText(offset, text);
}

}  // namespace

void Language_Free() {
    for (int32_t i = 0; i < g_table.languageCount; ++i) MemoryManager::Free(g_table.languages[i].texts);
    MemoryManager::Free(g_table.languages);
    MemoryManager::Free(g_table.entryNames);
    g_table = LanguageTable{nullptr, nullptr, 0, 0, -1};
}

bool Language_Load(ChunkReader& chunk) {
    Language_Free();
    int32_t languages = 0;
    int32_t entries = 0;
    if (!chunk.ReadI32(4, languages) || !chunk.ReadI32(8, entries)) return false;
    // A chunk without languages or entries is valid; the table stays empty, with current at -1.
    if (languages < 1 || entries < 1) return true;
    // Every word must lie inside the chunk before anything is allocated for the counts it gives.
    uint64_t words = 3 + uint64_t(entries) + uint64_t(languages) * (2 + uint64_t(entries));
    // Two languages of two entries need 3 + 2 + 2 * (2 + 2) = 13 words, so 52 bytes.
    if (words * 4 > chunk.Size()) {
        chunk.Damaged("%d languages of %d texts do not fit in %u bytes", languages, entries, chunk.Size());
        return false;
    }
    g_table.languageCount = languages;
    g_table.entryCount = entries;
    g_table.entryNames = static_cast<const char**>(MemAlloc(uint32_t(entries) * sizeof(char*), true));
    g_table.languages = static_cast<LanguageRecord*>(MemAlloc(uint32_t(languages) * sizeof(LanguageRecord), true));
    uint32_t word = 3;
    for (int32_t e = 0; e < entries; ++e) {
        // The comma operator empties the half-filled table first and then returns false.
        if (!ReadTextAt(chunk, word++, g_table.entryNames[e])) return Language_Free(), false;
    }
    for (int32_t l = 0; l < languages; ++l) {
        LanguageRecord& language = g_table.languages[l];
        language.texts = static_cast<const char**>(MemAlloc(uint32_t(entries) * sizeof(char*), true));
        if (!ReadTextAt(chunk, word++, language.name) || !ReadTextAt(chunk, word++, language.region)) {
            return Language_Free(), false;
        }
        for (int32_t e = 0; e < entries; ++e) {
            if (!ReadTextAt(chunk, word++, language.texts[e])) return Language_Free(), false;
        }
    }
    // Set last, so a failed load cannot leave a language selected.
    g_table.current = 0;
    return true;
}

const LanguageTable& Language_Get() { return g_table; }

void Language_InstallChunkLoader() {
    GameData_SetChunkLoader("LANG", [](ChunkReader& chunk) {
        if (!Language_Load(chunk)) chunk.Stop();
    });
}
