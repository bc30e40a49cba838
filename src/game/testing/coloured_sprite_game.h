// For headless runs of game scripts that draw: a game of solid-colour sprites (each frame a 16 x 16 square of one
// colour, RGBA bytes in memory), one object, and one black room (64 x 48 unless the test asks for more, shown 1:1
// in a window of its size) whose instance layer, at depth 0, holds one instance of it; and the colour of a pixel of
// the frame shown.
#pragma once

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

// The room's size and the sprites' origins, where a test needs other than a 64 x 48 room and origins at the
// top-left corner.
struct ColouredGameSpace {
    int32_t width = 64;
    int32_t height = 48;
    std::vector<std::pair<int32_t, int32_t>> origins;  // by sprite; a sprite past its end has (0, 0)
};

// Sprite i has one frame per colour of sprites[i]; the object's one instance stands at (x, y).
inline std::vector<uint8_t> ColouredSpriteGame(const std::vector<std::vector<uint32_t>>& sprites,
                                               const datafile::ObjectDefinition& object, int32_t x, int32_t y,
                                               const ColouredGameSpace& space = {}) {
    std::vector<uint32_t> colours;
    for (const std::vector<uint32_t>& frames : sprites) colours.insert(colours.end(), frames.begin(), frames.end());
    const auto count = static_cast<int32_t>(colours.size());
    std::vector<uint32_t> pixels(static_cast<size_t>(count * kSquare * kSquare));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = colours[(i % static_cast<size_t>(count * kSquare)) / kSquare];
    uint32_t size = 0;
    uint8_t* block =
        PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), count * kSquare, kSquare, size);
    const std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);

    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = space.width;
    game.header.windowHeight = space.height;
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    std::vector<datafile::TexturePageEntryInfo> squares;
    for (int32_t i = 0; i < count; ++i) {
        squares.push_back({static_cast<int16_t>(i * kSquare), 0, kSquare, kSquare, 0, 0, kSquare, kSquare, kSquare,
                           kSquare, 0});
    }
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(writer, squares);
    datafile::WriteTexturePages(writer, true, {{true, 0, png}});
    std::vector<std::optional<datafile::SpriteInfo>> written;
    auto entry = entries.begin();
    for (const std::vector<uint32_t>& frames : sprites) {
        datafile::SpriteInfo sprite;
        sprite.name = "spr_square" + std::to_string(written.size());
        sprite.width = sprite.height = kSquare;
        if (written.size() < space.origins.size()) {
            std::tie(sprite.xOrigin, sprite.yOrigin) = space.origins[written.size()];
        }
        sprite.frames.assign(entry, entry + static_cast<ptrdiff_t>(frames.size()));
        entry += static_cast<ptrdiff_t>(frames.size());
        written.emplace_back(sprite);
    }
    datafile::WriteSprites(writer, true, written);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, {object});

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

// The colour of the shown frame at (x, y), RGBA bytes in memory.
inline uint32_t PixelAt(int32_t x, int32_t y) {
    uint8_t* block = GR_ReadBackBuffer(x, y, 1, 1);
    if (block == nullptr) return 0;
    const uint32_t colour = *reinterpret_cast<const uint32_t*>(block);
    MemoryManager::Free(block);
    return colour;
}

}  // namespace game_testing
