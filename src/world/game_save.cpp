/*
 * Saves the running game into a buffer or file and loads it back. A save is a header, the global
 * variables, the cameras, the rooms and the virtual keys, written and read strictly in that order
 * with nothing to mark where a section starts. Loading takes two steps: GameLoad_Buffer or
 * GameLoad_File only queues a copy of the bytes, and GameLoad_ApplyQueued later puts it into
 * effect. That function reads the save twice, first into scratch state to check it and then over
 * the running game, since a load that stopped halfway could not be undone.
 */
#include "world/game_save.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "buffers/buffer_manager.h"
#include "collision/collision_tree.h"
#include "core/console.h"
#include "core/debugger_link.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/variable_access.h"
#include "datafile/game_data.h"
#include "files/load_save.h"
#include "files/load_save_file.h"
#include "graphics/draw_state.h"
#include "input/virtual_keys.h"
#include "world/camera.h"
#include "world/event_dispatch.h"
#include "world/instance_lifecycle.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"
#include "world/saved_values.h"

namespace {

// Only the first size: the buffer is created as a growing one, so a larger save extends it.
constexpr int32_t kSaveFileStartSize = 131072;
constexpr int32_t kSavePathSize = 1024;

// The queued load: a copy of the buffer to read, taken when the load is queued, since the caller's handle may be
// freed and given to another buffer before the step applies it; null when none is queued. fromFile: the load came
// from a file, which a later load may not replace.
std::unique_ptr<IBuffer> g_queued;
bool g_queuedFromFile = false;

// The whole buffer as it stands (block, used size, position), to be read later whatever becomes of it.
std::unique_ptr<IBuffer> CopyOf(IBuffer& buffer) {
    // The copy gets the same size, type and alignment, and the used size, position and phase are
    // carried over by hand below. The position matters most, because loading starts from it.
    auto copy = std::make_unique<IBuffer>(buffer.size, buffer.type, buffer.alignment);
    buffer.Copy(0, buffer.size, copy.get(), 0);
    copy->usedSize = buffer.usedSize;
    copy->position = buffer.position;
    copy->alignmentPhase = buffer.alignmentPhase;
    return copy;
}

// Holds the header between reading and applying, so that a header that breaks off midway changes
// no global.
struct SavedHeader {
    int32_t room = -1;
    int32_t pendingRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    bool showScore = false;
    bool captionSet = false;
    std::string captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::string captionLives;
    double health = 0;
    bool showHealth = false;
    std::string captionHealth;
    int32_t cursorSprite = -1;
    int32_t stepCounter = 0;
    bool drawEventEnabled = true;
};

// Score and lives are whole numbers kept as reals: saved as s32, saturating at the ends of its range.
int32_t SavedWhole(double value) {
    // Tested first because every comparison with NaN is false: it would pass both range tests and
    // reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // The range is tested on the double, before the cast, which is undefined outside it. So
    // 3000000000 is saved as 2147483647, while 2.9 loses its fraction and becomes 2.
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// A missing caption and an empty one are saved alike, as empty text.
std::string CaptionText(const SharedString* caption) {
    return caption != nullptr && caption->text != nullptr ? caption->text : "";
}

// A kept caption becomes a new record holding a copy of the text read.
void RestoreCaption(SharedString** caption, const std::string& text) {
    // The new record is made before the old one is released, and its pointer moves from v into the
    // caption.
    TaggedValue v;
    Value_MakeString(&v, text.c_str());
    SharedString_Unref(*caption);
    *caption = v.str;
}

// The order and width of these values are the file format. ReadHeader must take them back one for
// one, and a change to either side needs a change to the other.
void WriteHeader(IBuffer* buffer) {
    Saved_WriteS32(buffer, kGameSaveFormat);
    Saved_WriteS32(buffer, static_cast<int32_t>(gameData.header.gameId));
    Saved_WriteS32(buffer, run::currentRoomIndex);
    // A room change still waiting when the game is saved is waiting again after the load.
    Saved_WriteS32(buffer, pendingRoomCode);
    Saved_WriteS32(buffer, run::roomTransition);
    Saved_WriteS32(buffer, SavedWhole(run::score));
    Saved_WriteBool(buffer, run::showScore);
    Saved_WriteBool(buffer, run::captionSet);
    Saved_WriteText(buffer, CaptionText(run::captionScore));
    Saved_WriteS32(buffer, SavedWhole(run::lives));
    Saved_WriteBool(buffer, run::showLives);
    Saved_WriteText(buffer, CaptionText(run::captionLives));
    // Health keeps its fraction, unlike score and lives, which go through SavedWhole.
    Saved_WriteF64(buffer, run::health);
    Saved_WriteBool(buffer, run::showHealth);
    Saved_WriteText(buffer, CaptionText(run::captionHealth));
    Saved_WriteS32(buffer, run::cursorSprite);
    Saved_WriteS32(buffer, run::stepCounter);
    Saved_WriteBool(buffer, drawEventEnabled);
}

// False at once, with nothing read past it, when the first value is not the format number. The game id is read
// and not kept: it belongs to the data file.
bool ReadHeader(IBuffer* buffer, SavedHeader& h) {
    int32_t format = 0;
    int32_t gameId = 0;
    if (!Saved_ReadS32(buffer, format) || format != kGameSaveFormat) return false;
    // The chain stops at the first value that cannot be read and leaves the later fields at their
    // defaults, so h may be used only after a true result.
    return Saved_ReadS32(buffer, gameId) && Saved_ReadS32(buffer, h.room) && Saved_ReadS32(buffer, h.pendingRoom) &&
           Saved_ReadS32(buffer, h.transitionKind) && Saved_ReadS32(buffer, h.score) &&
           Saved_ReadBool(buffer, h.showScore) && Saved_ReadBool(buffer, h.captionSet) &&
           Saved_ReadText(buffer, h.captionScore) && Saved_ReadS32(buffer, h.lives) &&
           Saved_ReadBool(buffer, h.showLives) && Saved_ReadText(buffer, h.captionLives) &&
           Saved_ReadF64(buffer, h.health) && Saved_ReadBool(buffer, h.showHealth) &&
           Saved_ReadText(buffer, h.captionHealth) && Saved_ReadS32(buffer, h.cursorSprite) &&
           Saved_ReadS32(buffer, h.stepCounter) && Saved_ReadBool(buffer, h.drawEventEnabled);
}

// h.room is not applied here: ReadRooms needs it to choose the current room, and sets the index
// once the rooms stand.
void ApplyHeader(const SavedHeader& h) {
    pendingRoomCode = h.pendingRoom;
    run::roomTransition = h.transitionKind;
    run::score = h.score;
    run::showScore = h.showScore;
    run::captionSet = h.captionSet;
    RestoreCaption(&run::captionScore, h.captionScore);
    run::lives = h.lives;
    run::showLives = h.showLives;
    RestoreCaption(&run::captionLives, h.captionLives);
    run::health = h.health;
    run::showHealth = h.showHealth;
    RestoreCaption(&run::captionHealth, h.captionHealth);
    run::cursorSprite = h.cursorSprite;
    run::stepCounter = h.stepCounter;
    drawEventEnabled = h.drawEventEnabled;
}

bool WriteRooms(IBuffer* buffer) {
    Saved_WriteS32(buffer, static_cast<int32_t>(run::runningRooms.size()));
    Saved_WriteS32(buffer, Room_LastInstanceId);
    Saved_WriteS32(buffer, Room_LastTileId);
    for (CRoom* room : run::runningRooms) {
        // Empty slots are written too, as a single false, so that a room's place in the list stays
        // its index after loading.
        Saved_WriteBool(buffer, room != nullptr);
        if (room != nullptr && !room->WriteSaved(buffer)) return false;
    }
    return true;
}

// The sections after the header; false at the first value that does not fit in the buffer.
bool WriteWorld(IBuffer* buffer) {
    // CheckSave and ApplySave read the sections in this same order.
    if (!Variable_GlobalsSerialise(buffer)) return false;
    CameraManager().Serialise(buffer);
    if (!WriteRooms(buffer)) return false;
    IO_WriteVirtualKeys(buffer);
    return true;
}

// Each slot takes at least its 4-byte presence word.
bool ReadRoomsHead(IBuffer* buffer, int32_t& count, int32_t& lastInstanceId, int32_t& lastTileId) {
    return Saved_ReadCount(buffer, 4, count) && Saved_ReadS32(buffer, lastInstanceId) &&
           Saved_ReadS32(buffer, lastTileId);
}

// A room read only to check it: its instances were never filed, and they leave without their Clean Up events.
void DiscardScratchRoom(CRoom* room) {
    for (InstanceList* list : {&room->activeInstances, &room->deactivatedInstances}) {
        // The marks have to be set while the lists can still be walked, before the room is
        // deleted.
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->next) {
            instance->flags |= INSTANCE_MARKED;
        }
    }
    delete room;
}

// Reads the ids into locals, where ReadRooms reads them into the running game's counters, and
// otherwise takes the same path through the bytes.
bool CheckRooms(IBuffer* buffer) {
    int32_t count = 0;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    if (!ReadRoomsHead(buffer, count, lastInstanceId, lastTileId)) return false;
    for (int32_t i = 0; i < count; ++i) {
        bool held = false;
        if (!Saved_ReadBool(buffer, held)) return false;
        if (!held) continue;
        auto* room = new CRoom();
        const bool read = room->ReadSaved(buffer, false);
        // Discarded before the result is looked at, so a room that was only half read is freed as
        // well.
        DiscardScratchRoom(room);
        if (!read) return false;
    }
    return true;
}

void DestroyRunningRoom(CRoom*& room) {
    if (room == nullptr) return;
    // CurrentRoom points at one of these rooms without owning it, so it is cleared before the
    // delete would leave it dangling.
    if (CurrentRoom == room) CurrentRoom = nullptr;
    delete room;
    room = nullptr;
}

// Replaces all running rooms. The old instances, the object lists and the id map are emptied
// first, then each slot is freed and refilled, and last the current room is chosen and its
// instances are filed. A false result can leave this half done, which is why CheckSave reads the
// same bytes beforehand.
bool ReadRooms(IBuffer* buffer, int32_t currentIndex) {
    if (CRoom* room = CurrentRoom; room != nullptr) {
        room->DeleteAllActive();
        room->DeleteAllDeactivated();
    }
    // Both hold pointers to instances of the old rooms, so they are emptied before those rooms are
    // deleted and before the loaded instances are filed.
    Object_ClearInstanceLists();
    IdMap_Clear(Instance_IdMap(), false);
    Instance_ActiveListChanged = true;

    int32_t count = 0;
    if (!ReadRoomsHead(buffer, count, Room_LastInstanceId, Room_LastTileId)) return false;
    // The list holds plain pointers, so shrinking it would drop rooms without deleting them. With
    // 5 running rooms and 3 saved ones, slots 3 and 4 are destroyed here before the resize.
    for (size_t i = static_cast<size_t>(count); i < run::runningRooms.size(); ++i) {
        DestroyRunningRoom(run::runningRooms[i]);
    }
    run::runningRooms.resize(static_cast<size_t>(count), nullptr);
    for (int32_t i = 0; i < count; ++i) {
        CRoom*& slot = run::runningRooms[static_cast<size_t>(i)];
        // The old room goes even when the save holds none for this slot; the slot then stays null.
        DestroyRunningRoom(slot);
        bool held = false;
        if (!Saved_ReadBool(buffer, held)) return false;
        if (!held) continue;
        // The room is in its slot before it is read, so after a failed read the list still owns it
        // and can destroy it later.
        slot = new CRoom();
        if (!slot->ReadSaved(buffer, i == currentIndex)) return false;
    }
    // An index such as -1, the value for no room, leaves CurrentRoom null, and the filing below is
    // skipped.
    const bool inRange = currentIndex >= 0 && currentIndex < count;
    CurrentRoom = inRange ? run::runningRooms[static_cast<size_t>(currentIndex)] : nullptr;
    run::currentRoomIndex = currentIndex;
    if (CRoom* room = CurrentRoom; room != nullptr) {
        for (CInstance* instance = room->activeInstances.first; instance != nullptr; instance = instance->next) {
            // An instance that the map already finds under its id is skipped, so it is not filed
            // or added to its layer twice.
            if (Instance_FindById(instance->id) == instance) continue;
            InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
            Layer_AddInstanceToRoom(room, instance);
        }
        Layer_BindRoom(room);
    }
    // Comes last because the collision tree must reflect the loaded instances, not those that were
    // just removed.
    CollisionTree_Rebuild(true);
    return true;
}

// Reads the whole save into scratch state: nothing of the running game changes.
bool CheckSave(IBuffer* buffer) {
    // The header and the camera manager are locals that are thrown away, and the false arguments
    // keep the globals and virtual keys from being stored.
    SavedHeader header;
    CCameraManager cameras;
    return ReadHeader(buffer, header) && Variable_GlobalsDeserialise(buffer, false) && cameras.Deserialise(buffer) &&
           CheckRooms(buffer) && IO_ReadVirtualKeys(buffer, false);
}

// Call only after CheckSave has accepted the same bytes: the header takes effect at once, and
// nothing here restores the earlier state if a later section fails.
bool ApplySave(IBuffer* buffer) {
    SavedHeader header;
    if (!ReadHeader(buffer, header)) return false;
    ApplyHeader(header);
    return Variable_GlobalsDeserialise(buffer) && CameraManager().Deserialise(buffer) &&
           ReadRooms(buffer, header.room) && IO_ReadVirtualKeys(buffer);
}

}  // namespace

bool GameSave_Buffer(int32_t handle) {
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) return false;
    // A relative seek by 0 only reports the position. The save starts there and not at the
    // beginning of the buffer, so a script can place it after other data.
    const int64_t start = buffer->Seek(eBuffer_SeekRelative, 0);
    WriteHeader(buffer);
    if (!WriteWorld(buffer)) {
        // A save cut short would not load: the buffer's position goes back to where the save began.
        buffer->Seek(eBuffer_SeekStart, start);
        char error[160];
        std::snprintf(error, sizeof error, "Unable to save the game: it does not fit in the buffer (at most %lld bytes)",
                      static_cast<long long>(kBufferMaxSize));
        Error_Report(error, false);
        return false;
    }
    if (runner::DebugMode) Debug_QueueMessage(2, "Save game");
    return true;
}

void GameSave_File(const char* name) {
    if (name == nullptr) return;
    const int32_t handle = Buffer_Create(kSaveFileStartSize, eBuffer_Grow, 1);
    if (GameSave_Buffer(handle)) {
        IBuffer* buffer = Buffer_Get(handle);
        // The buffer is new and the save began at 0, so the position after it is the length of the
        // save. The file gets that many bytes, not the whole allocated block.
        const int64_t length = buffer->Seek(eBuffer_SeekRelative, 0);
        uint8_t* bytes = nullptr;
        int64_t used = 0;
        if (length > 0 && buffer->GetBytes(&bytes, &used, 0, length)) {
            LoadSave_WriteFile(name, bytes, static_cast<int32_t>(used));
        }
        MemoryManager::Free(bytes);
    }
    // The buffer is only a stopover on the way to the file, so it is freed whether or not the save
    // succeeded.
    Buffer_Free(handle);
}

bool GameLoad_Buffer(int32_t handle) {
    // Only a load from a file raises this flag. A queued buffer load does not, so a later load
    // simply replaces it.
    if (g_queuedFromFile) {
        releaseConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        releaseConsole.Output("WARNING: No buffer available for %d\n", handle);
        return false;
    }
    // The copy keeps the caller's position, so the save is later read from where the buffer stood
    // at this call.
    g_queued = CopyOf(*buffer);
    if (runner::DebugMode) Debug_QueueMessage(2, "Load game");
    return true;
}

bool GameLoad_File(const char* name) {
    if (name == nullptr) {
        releaseConsole.Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    // Stays empty when neither lookup finds the file, and the empty path then leads to the "not
    // found" warning below.
    char path[kSavePathSize] = "";
    // The save-file lookup comes first, so a saved file is preferred to one of the same name that
    // only the general lookup finds.
    if (LoadSave_SaveFileExists(name)) {
        LoadSave_ResolveWritePath(path, kSavePathSize, name);
    } else if (LoadSave_FileExists(name)) {
        LoadSave_ResolveReadPath(path, kSavePathSize, name);
    }
    LoadSaveFile* file = path[0] != '\0' ? LoadSaveFile_Open(path, "rb") : nullptr;
    if (file == nullptr) {
        releaseConsole.Output("WARNING: Game load failed, %s not found\n", path);
        return false;
    }
    const int32_t size = file->Size();
    const int32_t handle = Buffer_Create(size, eBuffer_Grow, 1);
    if (IBuffer* buffer = Buffer_Get(handle); buffer != nullptr && size > 0) {
        buffer->WriteBytes(file->bytes.data(), 1, size);
        // Writing moves the position to the end, and loading starts at the position, so without
        // this step the header would be looked for after the last byte.
        buffer->Seek(eBuffer_SeekStart, 0);
    }
    LoadSaveFile_Close(file);
    const bool queued = GameLoad_Buffer(handle);
    // The handle can go at once, because the queue holds its own copy.
    Buffer_Free(handle);
    g_queuedFromFile = queued;
    return queued;
}

bool GameLoad_ApplyQueued() {
    if (g_queued == nullptr) return false;
    // Taken out of the queue before anything is read, so a damaged save is tried once and not
    // again on every later call.
    const std::unique_ptr<IBuffer> buffer = std::move(g_queued);
    g_queuedFromFile = false;
    bool applied = false;
    const int64_t start = buffer->Seek(eBuffer_SeekRelative, 0);
    if (CheckSave(buffer.get())) {
        // CheckSave has moved the position through the save, so it goes back to the same start for
        // the second reading.
        buffer->Seek(eBuffer_SeekStart, start);
        applied = ApplySave(buffer.get());
    } else {
        releaseConsole.Output("WARNING: Game load failed, the saved game is damaged or of another version\n");
    }
    // True only when the whole save was applied; an empty queue and a rejected save both give
    // false.
    return applied;
}
