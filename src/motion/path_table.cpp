/*
 * Owns the paths in a table where the position of a slot is the index that game code holds. Adding
 * and duplicating append a slot, while deleting empties one and keeps it, so the other indices
 * stay valid. Loading a chunk replaces the whole table and Path_FreeAll empties it. The lookups go
 * through Path_Get or test the slot's pointer, since a slot may be empty.
 */
#include "motion/path_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_builtins.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "datafile/game_data_image.h"
#include "datafile/game_data_reader.h"
#include "graphics/draw_builtins.h"
#include "motion/path.h"

namespace {

constexpr char kUndefinedName[] = "<undefined>";
// Five 32-bit words: name offset, kind, closed flag, precision and point count. The points follow
// directly, each as three floats: x, y and speed.
constexpr uint32_t kRecordHeader = 20;
constexpr uint32_t kPointBytes = 12;

// A null path marks a free or deleted slot.
struct PathEntry {
    std::unique_ptr<CPath> path;
    std::string name;
};

// Growing the vector moves the entries but not the paths they point to, so a CPath pointer
// outlasts later additions.
std::vector<PathEntry> g_paths;

int32_t AppendNamed(std::unique_ptr<CPath> path) {
    // The size before the append is the new index, which also makes up the name: the fifth slot
    // gives __newpath4.
    const auto index = static_cast<int32_t>(g_paths.size());
    char name[32];
    std::snprintf(name, sizeof name, "__newpath%d", index);
    g_paths.push_back({std::move(path), name});
    return index;
}

// Copies the bytes, as the file data need not be aligned for a float.
float FloatAt(const uint8_t* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The entry is filled only after the checks have passed, so a damaged record leaves its slot
// empty.
bool LoadRecord(ChunkReader& chunk, uint32_t record, PathEntry& entry) {
    const GameDataImage& image = chunk.Image();
    uint32_t nameOffset = 0, kind = 0, closed = 0, precision = 0, count = 0;
    // Offsets and the point size are computed in 64 bits, so a huge record offset or count cannot
    // wrap round to a small number and pass. The count must be checked before the vector below
    // allocates memory for it.
    if (!image.ReadU32(record, nameOffset) || !image.ReadU32(record + 4ull, kind) ||
        !image.ReadU32(record + 8ull, closed) || !image.ReadU32(record + 12ull, precision) ||
        !image.ReadU32(record + 16ull, count) ||
        !image.Contains(record + static_cast<uint64_t>(kRecordHeader), static_cast<uint64_t>(count) * kPointBytes)) {
        chunk.Damaged("path record at %u lies outside the file", record);
        return false;
    }
    const char* name = nullptr;
    if (!chunk.ReadText(nameOffset, name)) return false;
    std::vector<PathPoint> points(count);
    const uint8_t* at = image.Data() + record + kRecordHeader;
    for (PathPoint& p : points) {
        p = {FloatAt(at), FloatAt(at + 4), FloatAt(at + 8)};
        at += kPointBytes;
    }
    entry.path = std::make_unique<CPath>();
    entry.path->Load(static_cast<int32_t>(kind), closed != 0, static_cast<int32_t>(precision), std::move(points));
    entry.name = name != nullptr ? name : "";
    return true;
}

bool DrawPath(int32_t index, float x, float y, bool absolute) {
    const CPath* path = Path_Get(index);
    if (path == nullptr) return false;
    path->Draw(x, y, absolute);
    return true;
}

// draw_path reaches the table through this; registered while the program starts, so every program that holds
// paths draws them.
[[maybe_unused]] const bool g_pathDrawerRegistered = (DrawBuiltins_SetPathDrawer(DrawPath), true);

}  // namespace

bool Path_LoadChunk(ChunkReader& chunk) {
    std::vector<uint32_t> offsets;
    // The list is read before the old table is dropped, so a damaged list leaves the present paths
    // in place.
    if (!chunk.ReadWordList(0, offsets)) return false;
    Path_FreeAll();
    g_paths.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        // Offset 0 means no path at this index: the slot stays empty and later paths keep their
        // numbers. A damaged record ends the load, with the records before it kept.
        if (offsets[i] != 0 && !LoadRecord(chunk, offsets[i], g_paths[i])) return false;
    }
    return true;
}

void Path_InstallChunkLoader() {
    GameData_SetChunkLoader("PATH", [](ChunkReader& chunk) { Path_LoadChunk(chunk); });
    Debug_SetResourceCounter(CountedResource::Paths, Path_CountUsed);
}

CPath* Path_Get(int32_t index) {
    return index >= 0 && index < Path_Count() ? g_paths[static_cast<size_t>(index)].path.get() : nullptr;
}

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

int32_t Path_Count() { return static_cast<int32_t>(g_paths.size()); }

// Unlike Path_Count, leaves out the empty slots.
int32_t Path_CountUsed() {
    int32_t used = 0;
    for (const PathEntry& entry : g_paths) used += entry.path != nullptr ? 1 : 0;
    return used;
}

const char* Path_GetName(int32_t index) {
    return Path_Exists(index) ? g_paths[static_cast<size_t>(index)].name.c_str() : kUndefinedName;
}

// With equal names the lowest index wins.
int32_t Path_Find(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < g_paths.size(); ++i) {
        if (g_paths[i].path != nullptr && g_paths[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Path_Add() { return AppendNamed(std::make_unique<CPath>()); }

int32_t Path_Duplicate(int32_t source) {
    const CPath* path = Path_Get(source);
    if (path == nullptr) return -1;
    auto copy = std::make_unique<CPath>();
    copy->Assign(*path);
    // The copy gets a new name made from its own index, not the name of its source.
    return AppendNamed(std::move(copy));
}

bool Path_Assign(int32_t destination, int32_t source) {
    const CPath* from = Path_Get(source);
    if (from == nullptr || destination < 0 || destination >= Path_Count()) return false;
    if (destination == source) {
        Error_Report("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    PathEntry& entry = g_paths[static_cast<size_t>(destination)];
    // A deleted slot gets a path again here, but its name stays as Path_Delete left it.
    if (entry.path == nullptr) entry.path = std::make_unique<CPath>();
    entry.path->Assign(*from);
    return true;
}

void Path_Delete(int32_t index) {
    if (index < 0 || index >= Path_Count()) return;
    PathEntry& entry = g_paths[static_cast<size_t>(index)];
    // The slot gives up ownership and reads as missing at once; the path itself is handed on, not
    // destroyed here.
    Resource_RetireDeleted(entry.path.release());
    entry.name.clear();
}

// After this the next path added gets index 0 again, so indices held from before must not be used.
void Path_FreeAll() {
    for (PathEntry& entry : g_paths) Resource_RetireDeleted(entry.path.release());
    g_paths.clear();
}
