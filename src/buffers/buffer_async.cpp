#include "buffers/buffer_async.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "ds/ds_entry_points.h"
#include "files/async_request.h"
#include "files/load_save.h"

namespace {

// One file of a request. Saves carry a copy of their bytes, taken when the call was made; loads the buffer that
// receives the file, which the load keeps from deletion by one reference (the ref finds no other buffer that takes
// its handle meanwhile).
struct BufferAsyncEntry {
    BufferRef target;
    std::string file;
    std::vector<uint8_t> bytes;
    int64_t count;
    int64_t offset;
};

// What buffer_async_group_option sets. Only the temporary locations act here (they are grants of the sandbox);
// the rest is kept for the platforms that show save dialogs.
struct BufferGroupOptions {
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = true;
    int32_t savePadIndex = -1;
    int32_t saveSlotSize = -1;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = -1;
};

// Main thread only: the open group, and the entries collected for the next request (newest first).
bool g_groupOpen = false;
std::string g_groupName;
std::vector<BufferAsyncEntry> g_pendingSaves;
std::vector<BufferAsyncEntry> g_pendingLoads;
BufferGroupOptions g_options;

class ASYNC_SAVE_LOAD_REQ_CONTEXT final : public HTTP_REQ_CONTEXT {
public:
    ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<BufferAsyncEntry> entries, std::string groupName, bool save);

    std::vector<BufferAsyncEntry> entries;
    std::string groupName;
    bool save;
    int32_t success = 1;  // "status": cleared by any file that fails
    int32_t error = 0;
};

// The whole file at name: from the save area when the game wrote it there, else from the game folder.
uint8_t* ReadEitherPlace(const char* name, int32_t* length) {
    return LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, length) : LoadSave_ReadFile(name, length);
}

// The poll routine: all the file work at once, on the main thread, in the delivery pass that then delivers it.
void BufferAsync_Process(HTTP_REQ_CONTEXT* base) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    if (request->status == 7) return;
    if (request->save) {
        char folder[1024];
        LoadSave_ResolveWritePath(folder, sizeof folder, request->groupName.c_str());
        for (const BufferAsyncEntry& entry : request->entries) {
            const std::string path = std::string(folder) + "/" + entry.file;
            if (folder[0] == '\0' ||
                !LoadSave_WriteFile(path.c_str(), entry.bytes.data(), static_cast<int32_t>(entry.bytes.size()))) {
                request->success = 0;
            }
        }
    } else {
        for (const BufferAsyncEntry& entry : request->entries) {
            const std::string path = request->groupName + "/" + entry.file;
            int32_t length = 0;
            uint8_t* bytes = ReadEitherPlace(path.c_str(), &length);
            if (bytes == nullptr) bytes = ReadEitherPlace(entry.file.c_str(), &length);
            if (bytes == nullptr) {
                request->success = 0;
                continue;
            }
            IBuffer::CopyFromMemory(Buffer_FindRef(entry.target), bytes, length, 0, entry.count, entry.offset, true,
                                    false, false);
            MemoryManager::Free(bytes);
        }
    }
    request->status = 7;
}

// Every buffer of a load is released by one reference, whether the load went ahead or not.
void ReleaseLoadTargets(const std::vector<BufferAsyncEntry>& entries) {
    for (const BufferAsyncEntry& entry : entries) {
        if (!Buffer_InTable(entry.target.handle)) {
            releaseConsole.Output("Attempting to dec buffer ref count on buffer with invalid index %d\n",
                                  entry.target.handle);
            continue;
        }
        IBuffer* buffer = Buffer_FindRef(entry.target);
        if (buffer == nullptr) {
            releaseConsole.Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n",
                                  entry.target.handle);
            continue;
        }
        if (--buffer->refCount < 0) releaseConsole.Output("Decrementing buffer ref count to less than zero\n");
    }
}

// The process routine, at delivery: the event map.
int32_t BufferAsync_BuildEvent(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    if (!request->save) ReleaseLoadTargets(request->entries);
    *mapIndex = DsMap_CreateFromKeyValues(3, "id", static_cast<double>(request->id), nullptr, "status",
                                          static_cast<double>(request->success), nullptr, "error",
                                          static_cast<double>(request->error), nullptr);
    return 72;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<BufferAsyncEntry> entries, std::string groupName,
                                                         bool save)
    : HTTP_REQ_CONTEXT(nullptr, 0, BufferAsync_BuildEvent, nullptr, nullptr, false),
      entries(std::move(entries)),
      groupName(std::move(groupName)),
      save(save) {
    NamedMutexLock lock(HttpMutex());
    poll = BufferAsync_Process;
}

// Turns the entries into one request; its id, or -1 when a load group mixes files of the game folder with files
// that are not there.
int32_t BufferAsync_MakeRequest(bool save, std::vector<BufferAsyncEntry>& list, const std::string& groupName) {
    std::vector<BufferAsyncEntry> entries = std::move(list);
    g_pendingSaves.clear();
    g_pendingLoads.clear();
    if (!save && entries.size() > 1) {
        int32_t bundled = 0;
        for (const BufferAsyncEntry& entry : entries) {
            releaseConsole.Output("LOAD: checking file %s\n", entry.file.c_str());
            if (LoadSave_FileExists(entry.file.c_str())) ++bundled;
        }
        releaseConsole.Output("LOAD: numFiles %d, numBundleFiles %d\n", static_cast<int32_t>(entries.size()),
                              bundled);
        if (bundled > 0 && bundled < static_cast<int32_t>(entries.size())) {
            Error_Raise("Do not mix buffer loads from bundle and savedata in one group.");
            // No load will come: the buffers must not stay locked against deletion.
            ReleaseLoadTargets(entries);
            return -1;
        }
    }
    return (new ASYNC_SAVE_LOAD_REQ_CONTEXT(std::move(entries), groupName, save))->id;
}

void F_BufferSaveAsync(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    if (!g_pendingLoads.empty()) {
        Error_Raise("mixing async save and loads in the same group");
        return;
    }
    const int32_t handle = QBGI32(args, 0);
    if (Buffer_GetOrRaise(handle) == nullptr) return;
    // The file name's toString may delete the buffer: then nothing is saved.
    const HeldResource<IBuffer> held = Buffer_Hold(handle);
    std::string file = QBGS(args, 1);
    IBuffer* buffer = Buffer_Live(held);
    if (buffer == nullptr) return;
    // The range is cut to the block (a negative size: to its end).
    const int64_t offset = std::clamp<int64_t>(QBGI32(args, 2), 0, buffer->size);
    int64_t count = QBGI32(args, 3);
    if (count < 0 || count > buffer->size - offset) count = buffer->size - offset;
    BufferAsyncEntry entry{BufferRef{}, std::move(file), {}, count, offset};
    if (count > 0) entry.bytes.assign(buffer->data + offset, buffer->data + offset + count);
    g_pendingSaves.insert(g_pendingSaves.begin(), std::move(entry));
    if (!g_groupOpen) Value_InitReal(&result, BufferAsync_MakeRequest(true, g_pendingSaves, "default"));
}

void F_BufferLoadAsync(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    if (!g_pendingSaves.empty()) {
        Error_Raise("mixing async save and loads in the same group");
        return;
    }
    const int32_t handle = QBGI32(args, 0);
    IBuffer* buffer = Buffer_GetOrRaise(handle);
    if (buffer == nullptr) return;
    // Taken before the file name is read: its toString cannot delete the buffer then.
    ++buffer->refCount;
    g_pendingLoads.insert(g_pendingLoads.begin(), BufferAsyncEntry{Buffer_Ref(handle), QBGS(args, 1), {},
                                                                   QBGI32(args, 3), QBGI32(args, 2)});
    if (!g_groupOpen) Value_InitReal(&result, BufferAsync_MakeRequest(false, g_pendingLoads, "default"));
}

void F_BufferAsyncGroupBegin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (g_groupOpen) {
        Error_Raise("only one buffer group at a time");
        return;
    }
    const char* name = QBGS(args, 0);
    if (std::strpbrk(name, " \t\r\n\\/") != nullptr) {
        Error_Raise("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_groupName = name;
    g_groupOpen = true;
}

void F_BufferAsyncGroupEnd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, -1.0);
    if (!g_groupOpen) {
        Error_Raise("no matching buffer_group_begin");
        return;
    }
    if (!g_pendingLoads.empty()) {
        Value_InitReal(&result, BufferAsync_MakeRequest(false, g_pendingLoads, g_groupName));
    } else if (!g_pendingSaves.empty()) {
        Value_InitReal(&result, BufferAsync_MakeRequest(true, g_pendingSaves, g_groupName));
    } else {
        Error_Raise("no content in group to save");
    }
    g_options.accountIndex = -1;
    g_groupOpen = false;
    g_groupName.clear();
}

void F_BufferAsyncGroupOption(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* option = QBGS(args, 0);
    if (std::strcmp(option, "subtitle") == 0) {
        g_options.subtitle = QBGS(args, 1);
        Value_InitReal(&result, 1.0);
    } else if (std::strcmp(option, "slottitle") == 0) {
        g_options.slotTitle = QBGS(args, 1);
        Value_InitReal(&result, 1.0);
    } else if (std::strcmp(option, "showdialog") == 0) {
        g_options.showDialog = QBGB(args, 1);
        Value_InitReal(&result, 1.0);
    } else if (std::strcmp(option, "temprloc") == 0) {
        // A script may only name a folder inside the save area or the temporary folder as its staging place.
        LoadSave_GrantTempFolder(QBGS(args, 1));
    } else if (std::strcmp(option, "savepadindex") == 0) {
        g_options.savePadIndex = QBGI32(args, 1);
    } else if (std::strcmp(option, "saveslotsize") == 0) {
        g_options.saveSlotSize = QBGI32(args, 1);
    } else if (std::strcmp(option, "vita_outofspace_msg") == 0) {
        g_options.outOfSpaceMessage = QBGI32(args, 1);
    } else if (std::strcmp(option, "accountindex") == 0) {
        g_options.accountIndex = QBGI32(args, 1);
    } else {
        releaseConsole.Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
}

constexpr BuiltinSpec kAsyncBuiltins[] = {
    {"buffer_save_async", F_BufferSaveAsync, 4},
    {"buffer_load_async", F_BufferLoadAsync, 4},
    {"buffer_async_group_begin", F_BufferAsyncGroupBegin, 1},
    {"buffer_async_group_end", F_BufferAsyncGroupEnd, 0},
    {"buffer_async_group_option", F_BufferAsyncGroupOption, 2},
};

}  // namespace

std::span<const BuiltinSpec> BufferAsyncBuiltins() { return kAsyncBuiltins; }
