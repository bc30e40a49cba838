/*
 * Keeps a table of names and scores in memory and moves it to and from a small binary file.
 * HighScore_Add inserts a score in descending order and marks the table changed;
 * HighScore_SaveIfChanged writes only a marked table, and loading or a completed save clears the
 * mark. An entry's name may be absent, which is distinct from empty text in memory, but both are
 * stored with length 0 and load as absent.
 */
#include "buffers/high_score.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "files/load_save.h"
#include "platform/file_system.h"

namespace {

struct HighScoreEntry {
    std::optional<std::string> name;
    int32_t score = 0;
};

std::array<HighScoreEntry, kHighScoreCount> g_table;
bool g_changed = false;
int32_t g_lastInsertion = 0;
std::optional<std::string> g_defaultName = "<nobody>";
const HighScoreTexts g_texts{"Top Ten Players", "press <Escape> to close", "Times New Roman"};

constexpr uint32_t kMaxNameLength = 256;
constexpr uint8_t kNamePadding = 0xF0;

// Bytes needed to reach a multiple of 4: 5 gives 3, and the outer remainder turns the 4 that a
// length of 8 would give into 0.
uint32_t Padding(uint32_t n) { return (4 - n % 4) % 4; }

uint32_t ReadWord(const uint8_t* p) {
    uint32_t n;
    // Copied rather than read through a cast pointer, since the bytes need not be aligned for a
    // uint32_t. The byte order is the machine's own, as in PutWord.
    std::memcpy(&n, p, 4);
    return n;
}

void PutWord(std::vector<uint8_t>& out, uint32_t n) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&n);
    out.insert(out.end(), bytes, bytes + 4);
}

// The folder-resolved path of "hiscore.dat"; empty when the sandbox refuses it.
std::string HighScorePath() {
    char path[1024];
    LoadSave_ResolveWritePath(path, sizeof path, "hiscore.dat");
    return path;
}

}  // namespace

void HighScore_Reset() {
    for (HighScoreEntry& entry : g_table) entry = HighScoreEntry{g_defaultName.value_or(std::string()), 0};
}

void HighScore_Clear() { HighScore_Reset(); }

void HighScore_Add(const char* name, int32_t score) {
    for (int32_t i = 0; i < kHighScoreCount; ++i) {
        // An equal score ranks below those already there: 80 added to 100, 80, 70 lands third. A
        // score that beats no entry changes nothing.
        if (g_table[i].score >= score) continue;
        // Runs from the bottom up so that each entry is moved before it is overwritten; the last
        // one drops out.
        for (int32_t j = kHighScoreCount - 1; j > i; --j) g_table[j] = std::move(g_table[j - 1]);
        g_table[i] = HighScoreEntry{name != nullptr ? std::optional<std::string>(name) : std::nullopt, score};
        // Counted from 0, whereas HighScore_Name and HighScore_Value take positions from 1.
        g_lastInsertion = i;
        g_changed = true;
        return;
    }
}

const char* HighScore_Name(int32_t index) {
    if (index < 1 || index > kHighScoreCount || !g_table[index - 1].name) return nullptr;
    // The pointer refers to the table's own string, so it holds only until that entry changes.
    return g_table[index - 1].name->c_str();
}

int32_t HighScore_Value(int32_t index) {
    return index >= 1 && index <= kHighScoreCount ? g_table[index - 1].score : 0;
}

int32_t HighScore_LastInsertion() { return g_lastInsertion; }

const HighScoreTexts& HighScore_Texts() { return g_texts; }

void HighScore_SetDefaultName(const char* text) {
    g_defaultName = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

void HighScore_LoadFile() { HighScore_Load(HighScorePath().c_str()); }

void HighScore_SaveIfChanged() {
    if (g_changed) HighScore_Save(HighScorePath().c_str());
}

void HighScore_Load(const char* path) {
    g_changed = false;
    int32_t length = 0;
    uint8_t* bytes = path != nullptr && *path != '\0' ? LoadSave_ReadSaveFile(path, &length) : nullptr;
    if (bytes == nullptr) return;
    const int64_t size = length;
    if (size >= 8 && std::memcmp(bytes, "HISC", 4) == 0 && ReadWord(bytes + 4) <= size) {
        int64_t at = 8;
        // Each entry is checked against the file's size before it is assigned, so a file that ends
        // early leaves the remaining entries as they were.
        for (HighScoreEntry& entry : g_table) {
            if (at + 4 > size) break;
            const uint32_t n = ReadWord(bytes + at);
            if (n > kMaxNameLength) break;
            // With a 5-byte name at offset 8, the name and its padding end at 8 + 4 + 5 + 3 = 20;
            // the score follows there and the next entry starts at 24.
            const int64_t nameEnd = at + 4 + n + Padding(n);
            if (nameEnd + 4 > size) break;
            const char* name = reinterpret_cast<const char*>(bytes + at + 4);
            entry.name = n > 0 ? std::optional<std::string>(std::string(name, n)) : std::nullopt;
            entry.score = static_cast<int32_t>(ReadWord(bytes + nameEnd));
            at = nameEnd + 4;
        }
    }
    MemoryManager::Free(bytes);
}

void HighScore_Save(const char* path) {
    std::vector<uint8_t> out{'H', 'I', 'S', 'C'};
    // Holds the place of the total length, which is known only once all entries are written and is
    // then patched in at offset 4.
    PutWord(out, 0);
    for (const HighScoreEntry& entry : g_table) {
        if (!entry.name) {
            PutWord(out, 0);
            PutWord(out, 0);
            continue;
        }
        const uint32_t n = static_cast<uint32_t>(entry.name->size());
        PutWord(out, n);
        out.insert(out.end(), entry.name->begin(), entry.name->end());
        out.insert(out.end(), Padding(n), kNamePadding);
        PutWord(out, static_cast<uint32_t>(entry.score));
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 4, &total, 4);
    File_CreateParentDirectory(path);
    FILE* file = fopen_utf8(path, "wb");
    // The changed mark stays set when the file cannot be opened, so a later
    // HighScore_SaveIfChanged tries again.
    if (file == nullptr) return;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    g_changed = false;
}

void HighScore_Show() {}

bool ShowImage_Stub() { return true; }
bool ShowVideo_Stub() { return true; }
bool ShowText_Stub() { return true; }
