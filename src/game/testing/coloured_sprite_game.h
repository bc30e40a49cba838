// For headless runs of game scripts that draw: a game of solid-colour sprites (each frame a 16 x 16 square of one
// colour, RGBA bytes in memory) or of painted ones, its objects, and one black room (64 x 48 unless the test asks for
// more, shown 1:1 in a window of its size) whose instance layer, at depth 0, holds one instance of the first object;
// and the colour of a pixel of the frame shown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace game_testing {

constexpr int32_t kSquare = 16;

// "ObjTest", drawn with the sprite, whose Create runs compiled function 0.
inline datafile::ObjectDefinition TestObject(int32_t sprite) {
    datafile::ObjectDefinition object;
    object.name = "ObjTest";
    object.sprite = sprite;
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    return object;
}

// The room's size, the sprites' origins and the script table, where a test needs other than a 64 x 48 room,
// origins at the top-left corner and no scripts.
struct ColouredGameSpace {
    int32_t width = 64;
    int32_t height = 48;
    std::vector<std::pair<int32_t, int32_t>> origins;  // by sprite; a sprite past its end has (0, 0)
    std::vector<std::optional<datafile::ScriptDefinition>> scripts = {};  // by script index; an empty entry holds none
};

// One frame of a painted sprite: its pixels, RGBA bytes in memory, rows from the top.
struct PaintedFrame {
    int32_t width = kSquare;
    int32_t height = kSquare;
    std::vector<uint32_t> pixels;
};

// Sprite i has the frames of sprites[i] (all of the first frame's size, which is the sprite's), laid side by side on
// one texture page; the room's one instance, of object 0, stands at (x, y).
inline std::vector<uint8_t> PaintedSpriteGame(const std::vector<std::vector<PaintedFrame>>& sprites,
                                              const std::vector<std::optional<datafile::ObjectDefinition>>& objects,
                                              int32_t x, int32_t y, const ColouredGameSpace& space = {}) {
    int32_t pageWidth = 0, pageHeight = 0;
    for (const std::vector<PaintedFrame>& frames : sprites) {
        for (const PaintedFrame& frame : frames) {
            pageWidth += frame.width;
            pageHeight = std::max(pageHeight, frame.height);
        }
    }
    std::vector<uint32_t> page(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight));
    std::vector<datafile::TexturePageEntryInfo> placed;
    int32_t left = 0;
    for (const std::vector<PaintedFrame>& frames : sprites) {
        for (const PaintedFrame& frame : frames) {
            for (int32_t row = 0; row < frame.height; ++row) {
                std::copy_n(frame.pixels.begin() + static_cast<ptrdiff_t>(row) * frame.width, frame.width,
                            page.begin() + static_cast<ptrdiff_t>(row) * pageWidth + left);
            }
            const auto w = static_cast<int16_t>(frame.width), h = static_cast<int16_t>(frame.height);
            placed.push_back({static_cast<int16_t>(left), 0, w, h, 0, 0, w, h, w, h, 0});
            left += frame.width;
        }
    }
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(page.data()), pageWidth, pageHeight, size);
    const std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);

    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = space.width;
    game.header.windowHeight = space.height;
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(writer, placed);
    datafile::WriteTexturePages(writer, true, {{true, 0, png}});
    std::vector<std::optional<datafile::SpriteInfo>> written;
    auto entry = entries.begin();
    for (const std::vector<PaintedFrame>& frames : sprites) {
        datafile::SpriteInfo sprite;
        sprite.name = "spr_square" + std::to_string(written.size());
        sprite.width = frames.empty() ? kSquare : frames.front().width;
        sprite.height = frames.empty() ? kSquare : frames.front().height;
        if (written.size() < space.origins.size()) {
            std::tie(sprite.xOrigin, sprite.yOrigin) = space.origins[written.size()];
        }
        sprite.frames.assign(entry, entry + static_cast<ptrdiff_t>(frames.size()));
        entry += static_cast<ptrdiff_t>(frames.size());
        written.emplace_back(sprite);
    }
    datafile::WriteSprites(writer, true, written);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, objects);
    if (!space.scripts.empty()) datafile::WriteScriptChunk(writer, space.scripts);

    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = space.width;
    room.height = space.height;
    room.colour = 0;
    room.instances[0].x = x;
    room.instances[0].y = y;
    datafile::RoomLayerInfo layer;
    layer.name = "Instances";
    layer.id = 1;
    layer.instanceIds = {100001};
    room.layers.push_back(layer);
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

// Sprite i has one 16 x 16 frame of one colour per colour of sprites[i]; the object's one instance stands at (x, y).
inline std::vector<uint8_t> ColouredSpriteGame(const std::vector<std::vector<uint32_t>>& sprites,
                                               const datafile::ObjectDefinition& object, int32_t x, int32_t y,
                                               const ColouredGameSpace& space = {}) {
    std::vector<std::vector<PaintedFrame>> painted;
    for (const std::vector<uint32_t>& colours : sprites) {
        std::vector<PaintedFrame>& frames = painted.emplace_back();
        for (uint32_t colour : colours) {
            frames.push_back({kSquare, kSquare, std::vector<uint32_t>(static_cast<size_t>(kSquare * kSquare), colour)});
        }
    }
    return PaintedSpriteGame(painted, {object}, x, y, space);
}

// The colour of the shown frame at (x, y), RGBA bytes in memory.
inline uint32_t PixelAt(int32_t x, int32_t y) {
    uint8_t* block = GR_ReadBackBuffer(x, y, 1, 1);
    if (block == nullptr) return 0;
    const uint32_t colour = *reinterpret_cast<const uint32_t*>(block);
    MemoryManager::Free(block);
    return colour;
}

}  // namespace game_testing
