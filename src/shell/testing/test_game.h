// A game for the runner's own tests, built in memory by the data-file writer: objects whose events, and rooms
// whose codes, run compiled handlers (plain C++ functions) bound through a real compiled-code link, and the event
// log those handlers write to. Code record i runs entry i of TestGameFunctions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "code_writer.h"
#include "core/builtin_function.h"
#include "core/code_link.h"
#include "core/game_code.h"
#include "core/memory_manager.h"
#include "core/script_trace.h"
#include "data_file_writer.h"
#include "graphics/image_decode.h"
#include "header_writer.h"
#include "object_writer.h"
#include "options_writer.h"
#include "room_writer.h"
#include "sound_writer.h"
#include "sprite_writer.h"
#include "texture_writer.h"

// What the handlers of a test did, in order.
inline std::vector<std::string> EventLog;

// The compiled-function table of the test game; set before the harness starts.
inline std::span<const CompiledFunction> TestGameFunctions;

// The built-in slots of the compiled code (the game's included) whose built-ins this run registered: a test game
// of an older format lacks groups that only newer data files have, and its handlers never call them.
inline BuiltinSlot** TestGame_RegisteredSlots() {
    static std::vector<BuiltinSlot*> registered;
    registered.clear();
    for (BuiltinSlot** slot = kzl::BuiltinSlots(); *slot != nullptr; ++slot) {
        int32_t index = 0;
        if (Function_Find((*slot)->name, index)) registered.push_back(*slot);
    }
    registered.push_back(nullptr);
    return registered.data();
}

// The link of the test game: its functions, one instance variable, and the built-ins its handlers call.
inline void TestGame_Link(CompiledCodeLink* link) {
    static VariableRecord* noVariables[] = {nullptr};
    *link = CompiledCodeLink{nullptr,     0, 0, 1, static_cast<int32_t>(TestGameFunctions.size()),
                             noVariables, TestGame_RegisteredSlots(), TestGameFunctions.data(), &ScriptTraceHead};
}

struct TestGame {
    datafile::HeaderInfo header;
    std::optional<datafile::OptionsInfo> options;
    std::vector<std::optional<datafile::ObjectDefinition>> objects;
    std::vector<datafile::RoomInfo> rooms;
    std::vector<std::optional<datafile::ScriptDefinition>> scripts;
    std::vector<uint32_t> globalScripts;  // code records run before the first room (GLOB)
    std::vector<datafile::SoundInfo> sounds;
    std::vector<std::vector<uint8_t>> audio;  // the sounds' data entries
    std::vector<std::string> audioGroups;      // the groups' names (AGRP); none: no group table

    TestGame() {
        header.gameName = "test_game";
        header.windowWidth = 64;
        header.windowHeight = 48;
        header.lastInstanceId = 100100;
    }

    std::vector<uint8_t> Build() const {
        datafile::DataFileWriter writer;
        datafile::WriteHeader(writer, header);
        if (options) datafile::WriteOptions(writer, *options);
        if (!sounds.empty()) datafile::WriteSounds(writer, sounds);
        if (!audioGroups.empty()) datafile::WriteAudioGroups(writer, audioGroups);
        if (!objects.empty()) datafile::WriteObjectChunk(writer, header.formatVersion, objects);
        if (!scripts.empty()) datafile::WriteScriptChunk(writer, scripts);
        if (!globalScripts.empty()) datafile::WriteWordList(writer, "GLOB", globalScripts);
        if (!rooms.empty()) datafile::WriteRooms(writer, rooms);
        if (!audio.empty()) datafile::WriteAudio(writer, audio);
        return writer.Build();
    }
};

// A room of the test game with instances of the given objects, ids from firstId on.
inline datafile::RoomInfo TestRoom(const std::string& name, const std::vector<int32_t>& objects, int32_t firstId) {
    datafile::RoomInfo room;
    room.name = name;
    room.speed = 60;
    for (int32_t object : objects) {
        datafile::RoomInstanceInfo instance;
        instance.object = object;
        instance.id = firstId++;
        room.instances.push_back(instance);
    }
    return room;
}

// Sprite 0 of a test game: "spr_block", a white 16 x 16 square whose precise mask fills it, on its own texture page
// (written here; the sprite's record is returned).
inline datafile::SpriteInfo TestGame_BlockSprite(datafile::DataFileWriter& writer) {
    const std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 16, 16, size);
    std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{0, 0, 16, 16, 0, 0, 16, 16, 16, 16, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, png}});
    datafile::SpriteInfo sprite;
    sprite.name = "spr_block";
    sprite.width = sprite.height = 16;
    sprite.bboxRight = sprite.bboxBottom = 15;
    sprite.bboxMode = 2;
    sprite.collisionKind = 0;
    sprite.frames = entries;
    return sprite;
}

// Writes the block sprite as the only sprite.
inline void TestGame_WriteBlockSprite(datafile::DataFileWriter& writer) {
    datafile::WriteSprites(writer, true, {TestGame_BlockSprite(writer)});
}

// A game of the header, the block sprite (sprite 0), the objects and the rooms.
inline std::vector<uint8_t> TestGame_BuildWithBlockSprite(const TestGame& game,
                                                          const std::vector<datafile::RoomInfo>& rooms) {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    TestGame_WriteBlockSprite(writer);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteRooms(writer, rooms);
    return writer.Build();
}

inline std::vector<uint8_t> TestGame_BuildWithBlockSprite(const TestGame& game, const datafile::RoomInfo& room) {
    return TestGame_BuildWithBlockSprite(game, std::vector<datafile::RoomInfo>{room});
}

// A 160 x 120 window showing a 160 x 120 room 1:1 with one instance of the object (drawn with the block sprite, so
// 16 x 16) at (92, 42).
inline std::vector<uint8_t> TestGame_OneTargetGame(datafile::ObjectDefinition object) {
    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = 160;
    game.header.windowHeight = 120;
    object.sprite = 0;
    game.objects = {object};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = 160;
    room.height = 120;
    room.instances[0].x = 92;
    room.instances[0].y = 42;
    return TestGame_BuildWithBlockSprite(game, room);
}

// For logs whose lines begin with the step number: the lines of one step without it, and the step of the first line
// that holds what (-1 when none does).
inline std::vector<std::string> EventLog_StepLines(const std::vector<std::string>& log, int step) {
    std::vector<std::string> lines;
    const std::string prefix = std::to_string(step) + " ";
    for (const std::string& line : log) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}
inline int EventLog_StepOf(const std::vector<std::string>& log, const std::string& what) {
    for (const std::string& line : log) {
        if (line.find(what) != std::string::npos) return std::stoi(line);
    }
    return -1;
}
