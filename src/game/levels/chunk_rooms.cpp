/*
 * Expands a small table of room counts into the chunk rooms' names and binds each name's creation
 * record to one shared function. ChunkRoom_Names builds the names, and ChunkRoom_Rows wraps them
 * into record names and rows, once for the whole run. The shared body passes no room name to
 * RoomChunkRead, which is why it can serve all of them.
 */
#include "game/levels/chunk_rooms.h"

#include <cstdio>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/levels/chunk_capture.h"

namespace {

// A run of rooms with the same prefix and type; rooms is a count, so the last number is rooms - 1.
struct ChunkStock {
    const char* prefix;
    char type;
    int rooms;
};

// The counts add up to 205, and the six names below bring the total to 211. A count set too high
// yields a name without a room, one set too low leaves a room without its row.
constexpr ChunkStock kStock[] = {
    {"RoomGreen_", '0', 15},  {"RoomGreen_", '1', 17},  {"RoomGreen_", '2', 16},  {"RoomGreen_", '3', 25},
    {"RoomGreen_", '4', 16},  {"RoomGreen_", '5', 5},   {"RoomGreen_", 'X', 2},   {"RoomFarm_", '0', 18},
    {"RoomFarm_", '1', 19},   {"RoomFarm_", '2', 16},   {"RoomArctic_", '0', 11}, {"RoomArctic_", '1', 12},
    {"RoomArctic_", '2', 11}, {"RoomArctic_", '3', 18}, {"RoomArctic_", '4', 4},
};

constexpr const char* kOutsideTheRule[] = {"RoomTrain_0_00", "ZRoomGreen",     "TRoomFarm_0_00",
                                           "TRoomFarm_1_00", "TRoomFarm_2_00", "TRoomArctic"};

}  // namespace

std::vector<std::string> ChunkRoom_Names() {
    std::vector<std::string> names;
    for (const ChunkStock& stock : kStock) {
        for (int n = 0; n < stock.rooms; ++n) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "_%02d", n);
            // The prefix becomes a std::string first so that the type is appended as a character;
            // adding a char to a bare pointer would move the pointer instead. RoomGreen_ with type
            // '0' and n 7 gives RoomGreen_0_07.
            names.push_back(std::string(stock.prefix) + stock.type + serial);
        }
    }
    names.insert(names.end(), std::begin(kOutsideTheRule), std::end(kOutsideTheRule));
    return names;
}

void kzl_Room_ChunkRoom_Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_ChunkRoom_Create");
    kzl::CallScript(s, kzl_Script_RoomChunkRead);
}

void kzl_Room_RoomLoad_Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_RoomLoad_Create");
    s.Global(var::LevelChunkCount) = 0;
}

void kzl_Room_RoomGame_Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_RoomGame_Create");
}

void kzl_Room_RoomNextLevel_Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_RoomNextLevel_Create");
}

std::span<const CompiledFunction> ChunkRoom_Rows() {
    // Rows are made from c_str() pointers into these strings, so the vector is static, is filled
    // before rows is, and must not change afterwards. The returned span likewise views static
    // storage and stays valid between calls.
    static const std::vector<std::string> records = [] {
        std::vector<std::string> names;
        for (const std::string& room : ChunkRoom_Names()) names.push_back("kzl_Room_" + room + "_Create");
        return names;
    }();
    static const std::vector<CompiledFunction> rows = [] {
        std::vector<CompiledFunction> built;
        for (const std::string& record : records) built.push_back(CodeRow(record.c_str(), kzl_Room_ChunkRoom_Create));
        return built;
    }();
    return rows;
}
