// The background table: backgrounds by index with their names, the BGND loader, and the operations that append,
// replace, copy and delete backgrounds (from files, and from URLs through asynchronous downloads).
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_console.h"
#include "core/resource_hold.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "ds/ds_entry_points.h"
#include "files/http_transfer.h"
#include "files/load_save.h"
#include "world/background.h"

namespace {

constexpr int32_t kImageEventSubtype = 60;

// The two vectors run in parallel: index i in one belongs to index i in the other, so they must be
// grown and cleared together. A null background marks an empty slot, which keeps its place so that
// other indices do not shift.
struct BackgroundTable {
    std::vector<std::unique_ptr<CBackground>> backgrounds;
    std::vector<std::unique_ptr<std::string>> names;  // null for an empty slot
};

// Built on first use, so it is ready even for a call made while other globals are still being
// initialised.
BackgroundTable& Table() {
    static BackgroundTable table;
    return table;
}

// Ends the background and name of a slot the table no longer names: released once nothing holds them.
void RetireSlot(size_t index) {
    BackgroundTable& table = Table();
    // release() leaves null in the vector and hands the object over, so lookups stop finding it at
    // once while holders can still finish with it.
    Resource_RetireDeleted(table.backgrounds[index].release());
    Resource_RetireDeleted(table.names[index].release());
}

// True for empty slots as well, so it tells whether an index can be filled, not whether a
// background is there.
bool InRange(int32_t index) { return index >= 0 && index < static_cast<int32_t>(Table().backgrounds.size()); }

// The background in the slot, made (cleared) when the slot is empty.
CBackground& SlotBackground(int32_t index) {
    std::unique_ptr<CBackground>& slot = Table().backgrounds[static_cast<size_t>(index)];
    if (slot == nullptr) slot = std::make_unique<CBackground>();
    return *slot;
}

bool IsUrl(const char* name) { return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0; }

// True when the save area or the game folder has the file.
bool FileFound(const char* name) { return LoadSave_SaveFileExists(name) || LoadSave_FileExists(name); }

// Carries the load options through the download by value. Removing the background and preloading
// without smoothing gives 1 | 4 = 5.
struct ImageRequest {
    int32_t index;
    uint32_t flags;  // bit 0 remove background, bit 1 smooth, bit 2 preload
};

// Runs when the download ends, whether it worked or not. The map for the script event is built in
// either case, with status 0 when data arrived and -1 when not.
int32_t OnHttpImage(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapIndex) {
    const auto* request = static_cast<const ImageRequest*>(payload);
    const bool arrived = record->received > 0;
    *mapIndex = DsMap_CreateFromKeyValues(4, "filename", 0.0, record->url.c_str(), "id",
                                          static_cast<double>(request->index), nullptr, "http_status",
                                          static_cast<double>(record->httpStatus), nullptr, "status",
                                          arrived ? 0.0 : -1.0, nullptr);
    // Looked up only now, because the background may have been deleted during the download; the
    // data is then ignored.
    CBackground* background = Background_Get(request->index);
    // Data can also arrive with an error page, so the HTTP status has to be 200 as well before
    // decoding is tried.
    if (record->httpStatus == 200 && arrived && background != nullptr) {
        const bool remove = (request->flags & 1) != 0;
        if (!background->LoadFromData(record->url.c_str(), record->data, static_cast<uint32_t>(record->received),
                                      remove, (request->flags & 2) != 0, (request->flags & 4) != 0, !remove)) {
            DebugConsole().Output("Unable to decode the background image from %s\n", record->url.c_str());
        }
    }
    return kImageEventSubtype;
}

// Given to HTTP_Get together with the request, so the transfer can free the payload with its
// proper type.
void FreeRequest(HTTP_REQ_CONTEXT* record) { delete static_cast<ImageRequest*>(record->payload); }

void RequestImage(const char* url, int32_t index, bool removeBackground, bool smooth, bool preload) {
    auto* request = new ImageRequest{index, (removeBackground ? 1u : 0u) | (smooth ? 2u : 0u) | (preload ? 4u : 0u)};
    HTTP_Used = true;
    // A negative answer means the transfer did not start and has not taken over the request, so it
    // is freed here.
    if (HTTP_Get(url, OnHttpImage, FreeRequest, request) < 0) delete request;
}

}  // namespace

// Fills the table from the list of record offsets. It stops at the first bad record and answers
// false, with the slots read before it already in place.
bool BGND_Load(ChunkReader& chunk, bool version2) {
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return false;
    BackgroundTable& table = Table();
    table.backgrounds.resize(offsets.size());
    table.names.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        // Offset 0 marks an empty slot. Skipping it without closing the gap keeps the indices of
        // the later backgrounds as the file has them.
        if (offsets[i] == 0) continue;
        const char* name = nullptr;
        if (!chunk.ReadRecordName(offsets[i], "background", i, name)) return false;
        auto background = std::make_unique<CBackground>();
        if (!background->LoadFromChunk(chunk, offsets[i], version2)) return false;
        // Stored only after the whole record has loaded, so a refused record never reaches the
        // table.
        table.backgrounds[i] = std::move(background);
        table.names[i] = std::make_unique<std::string>(name != nullptr ? name : "");
    }
    return true;
}

void Background_InstallChunkLoader() {
    // The format flag is read when the chunk is reached, not when the loader is installed, so the
    // header must have been read by then.
    GameData_SetChunkLoader("BGND", [](ChunkReader& chunk) { BGND_Load(chunk, gameData.header.newFormat); });
}

// Each slot is retired before the vectors are cleared; clearing alone would destroy backgrounds
// that something still holds.
void Background_Free() {
    for (size_t i = 0; i < Table().backgrounds.size(); ++i) RetireSlot(i);
    Table().backgrounds.clear();
    Table().names.clear();
}

CBackground* Background_Get(int32_t index) {
    return InRange(index) ? Table().backgrounds[static_cast<size_t>(index)].get() : nullptr;
}

HeldResource<CBackground> Background_Hold(int32_t index) { return {index, Background_Get(index)}; }

CBackground* Background_Live(const HeldResource<CBackground>& held) { return held.Live(Background_Get); }

bool Background_Exists(int32_t index) { return Background_Get(index) != nullptr; }

int32_t Background_FindByName(const char* name) {
    if (name == nullptr) return -1;
    const BackgroundTable& table = Table();
    // Duplicate names are possible, and the lowest index wins.
    for (size_t i = 0; i < table.backgrounds.size(); ++i) {
        if (table.backgrounds[i] != nullptr && table.names[i] != nullptr && *table.names[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const char* Background_GetName(int32_t index) {
    if (!Background_Exists(index)) return "<undefined>";
    const std::unique_ptr<std::string>& name = Table().names[static_cast<size_t>(index)];
    return name != nullptr ? name->c_str() : "<undefined>";
}

int32_t Background_Count() { return static_cast<int32_t>(Table().backgrounds.size()); }

// Appends at the end and does not reuse deleted slots, so an old index never comes to mean a new
// background this way. With five slots in the table the new one is index 5, named
// "__newbackground5".
int32_t Background_Create() {
    BackgroundTable& table = Table();
    const auto index = static_cast<int32_t>(table.backgrounds.size());
    table.backgrounds.push_back(std::make_unique<CBackground>());
    table.names.push_back(std::make_unique<std::string>("__newbackground" + std::to_string(index)));
    return index;
}

int32_t Background_AddFromFile(const char* name, bool removeBackground, bool smooth, bool preload) {
    if (name == nullptr) return -1;
    if (IsUrl(name)) {
        // The slot is made at once so the script has an index to use; it stays empty until
        // OnHttpImage fills it.
        const int32_t index = Background_Create();
        RequestImage(name, index, removeBackground, smooth, preload);
        return index;
    }
    // Checked before the slot is made, so a missing file adds nothing to the table.
    if (!FileFound(name)) return -1;
    const int32_t index = Background_Create();
    Background_Get(index)->LoadFromFile(name, removeBackground, smooth, preload, !removeBackground);
    return index;
}

// Loads with background removal on and alpha kept as well, a pair the other loaders do not use,
// since they keep alpha only when not removing. URLs get no special treatment here.
int32_t Background_AddAlpha(const char* name, bool preload) {
    if (name == nullptr) return -1;
    if (!FileFound(name)) return -1;
    const int32_t index = Background_Create();
    Background_Get(index)->LoadFromFile(name, true, false, preload, true);
    return index;
}

// Works on any slot in range, including a deleted one, which gets a new background. For a URL the
// false means only that nothing is loaded yet.
bool Background_Replace(int32_t index, const char* name, bool removeBackground, bool smooth, bool preload) {
    if (!InRange(index) || name == nullptr) return false;
    if (IsUrl(name)) {
        SlotBackground(index);
        RequestImage(name, index, removeBackground, smooth, preload);
        return false;
    }
    if (!FileFound(name)) return false;
    return SlotBackground(index).LoadFromFile(name, removeBackground, smooth, preload, !removeBackground);
}

bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload) {
    if (!InRange(index) || name == nullptr) return false;
    if (!FileFound(name)) return false;
    return SlotBackground(index).LoadFromFile(name, true, false, preload, true);
}

// The source must exist, but the destination needs only to be in range.
bool Background_Assign(int32_t destination, int32_t source) {
    const CBackground* from = Background_Get(source);
    if (from == nullptr || !InRange(destination)) return false;
    // A background assigned to itself keeps what it has (copying would clear it first).
    if (destination != source) SlotBackground(destination).Assign(*from);
    return true;
}

int32_t Background_Duplicate(int32_t index) {
    if (!Background_Exists(index)) return -1;
    const int32_t copy = Background_Create();
    CBackground* background = Background_Get(copy);
    // Both are looked up after the append. Growing the vector moves the owning pointers, not the
    // backgrounds themselves.
    background->Assign(*Background_Get(index));
    background->ReadBackBitmap();
    return copy;
}

// The slot stays in the table, so Background_Count does not go down and the other indices keep
// their meaning.
bool Background_Delete(int32_t index) {
    if (!Background_Exists(index)) return false;
    RetireSlot(static_cast<size_t>(index));
    return true;
}

// Goes over the whole table and skips empty slots. For each background the texture is recreated
// before its own entry is made.
void Background_InitTextures() {
    for (const std::unique_ptr<CBackground>& background : Table().backgrounds) {
        if (background == nullptr) continue;
        background->RecreateTexture();
        background->MakeOwnEntry();
    }
}

bool Background_GetSize(int32_t index, int32_t* width, int32_t* height) {
    const CBackground* background = Background_Get(index);
    if (background == nullptr) return false;
    *width = background->width;
    *height = background->height;
    return true;
}
