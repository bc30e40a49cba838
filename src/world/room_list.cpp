#include "world/room_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "world/camera.h"
#include "world/gui_layer.h"
#include "world/room.h"
#include "world/room_draw.h"

namespace {

struct RoomSlot {
    CRoom* room = nullptr;
    std::string name;  // kept beside the room: the room's own name may be replaced by assignment
};

std::vector<RoomSlot> rooms;
std::vector<int32_t> roomOrder;

int32_t AppendSlot(CRoom* room) {
    const auto id = static_cast<int32_t>(rooms.size());
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", id);
    room->SetName(name);
    rooms.push_back({room, name});
    return id;
}

void FreeRooms() {
    for (RoomSlot& slot : rooms) {
        delete slot.room;
    }
    rooms.clear();
}

}  // namespace

void Room_Init() {
    FreeRooms();
    roomOrder.clear();
    // A game loaded again starts outside the GUI pass, with the application surface unscaled.
    RoomDraw.guiDrawing = false;
    RoomDraw.portScaleX = RoomDraw.portScaleY = 1.0f;
    GUI_ResetSettings();
}

bool Room_LoadChunk(ChunkReader& chunk) {
    uint32_t count;
    if (!chunk.ReadU32(0, count)) return false;
    if (uint64_t{count} * 4 > chunk.Size() - 4) {
        chunk.Damaged("room count %u does not fit", count);
        return false;
    }
    // The room order came with the header, which precedes this chunk: only the rooms are replaced.
    FreeRooms();
    rooms.resize(count);
    GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset;
        chunk.ReadU32(4 + i * 4, offset);
        if (offset == 0) continue;
        auto* room = new CRoom();
        rooms[i].room = room;
        if (!room->LoadFromChunk(image.Data(), image.Size(), offset)) {
            chunk.Damaged("room %u", i);
            return false;
        }
        rooms[i].name = room->name;
    }
    // The rooms' own cameras keep the low entries of the camera table.
    if (CameraManager().GetLastIndex() >= 0) CameraManager().SetFirstFree(CameraManager().GetLastIndex());
    return true;
}

void Room_InstallChunkLoader() {
    GameData_SetChunkLoader("ROOM", [](ChunkReader& chunk) { Room_LoadChunk(chunk); });
}

void Room_LoadOrder(const std::vector<uint32_t>& order) { roomOrder.assign(order.begin(), order.end()); }

void Room_SetLastInstanceID(int32_t id) { Room_LastInstanceId = id; }

void Room_SetLastTileID(int32_t id) { Room_LastTileId = id; }

bool Room_Prepare() { return true; }

CRoom* Room_Get(int32_t id) {
    return id >= 0 && id < static_cast<int32_t>(rooms.size()) ? rooms[id].room : nullptr;
}

bool Room_Exists(int32_t id) { return Room_Get(id) != nullptr; }

const char* Room_Name(int32_t id) { return Room_Exists(id) ? rooms[id].name.c_str() : "<undefined>"; }

int32_t Room_Find(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].room != nullptr && rooms[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Room_Number() { return static_cast<int32_t>(rooms.size()); }

int32_t Room_Count() {
    int32_t n = 0;
    for (const RoomSlot& slot : rooms) n += slot.room != nullptr;
    return n;
}

int32_t Room_First() { return roomOrder.empty() ? -1 : roomOrder.front(); }

int32_t Room_Last() { return roomOrder.empty() ? -1 : roomOrder.back(); }

int32_t Room_Next(int32_t id) {
    const auto n = static_cast<int32_t>(roomOrder.size());
    for (int32_t i = n - 2; i >= 0; --i) {
        if (roomOrder[i] == id) return roomOrder[i + 1];
    }
    return -1;
}

int32_t Room_Previous(int32_t id) {
    const auto n = static_cast<int32_t>(roomOrder.size());
    for (int32_t i = 1; i < n; ++i) {
        if (roomOrder[i] == id) return roomOrder[i - 1];
    }
    return -1;
}

int32_t Room_Add() {
    auto* room = new CRoom();
    room->CreateEmptyRecord();
    return AppendSlot(room);
}

int32_t Room_Duplicate(int32_t source) {
    const CRoom* from = Room_Get(source);
    if (from == nullptr) return -1;
    auto* room = new CRoom();
    const int32_t id = AppendSlot(room);
    room->ownsRecordCopies = true;
    room->CopyFrom(from, false, false);
    return id;
}

bool Room_Assign(int32_t target, int32_t source) {
    if (!Room_Exists(target) || !Room_Exists(source)) return false;
    // The source is copied before the target's room is replaced, so that assigning a room to itself keeps it. The
    // record takes the source's instance records but makes no instances: those of a record that is not running would
    // stand in the running objects' lists (counted, walked and given events), and replacing the record would end them
    // under whatever walk called room_assign. Entering the room makes them from the records.
    auto* room = new CRoom();
    room->CopyFrom(rooms[source].room, false, false);
    room->SetName(rooms[target].name.c_str());
    delete rooms[target].room;
    rooms[target].room = room;
    return true;
}

void Room_FreeAll() {
    CurrentRoom = nullptr;
    Room_Init();
}
