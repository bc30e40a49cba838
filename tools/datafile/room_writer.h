// The ROOM chunk: a count, a file offset per room, and each room's record with its backgrounds, views, placed
// instances, legacy tiles and layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct RoomViewInfo {
    bool visible = false;
    int32_t x = 0, y = 0, width = 640, height = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;
};

struct RoomInstanceInfo {
    int32_t x = 0, y = 0;
    int32_t object = 0;
    int32_t id = 0;
    int32_t creationCode = -1;
    float xscale = 1.0f, yscale = 1.0f, imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFF;
    float angle = 0.0f;
    int32_t preCreateCode = -1;
};

struct RoomTileInfo {
    int32_t x = 0, y = 0, background = 0, left = 0, top = 0, width = 16, height = 16, depth = 0, id = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
};

// A layer of type 1 (a background), 2 (instances), 3 (assets: legacy tiles, no sprites) or 4 (a tile map).
struct RoomLayerInfo {
    std::string name;
    int32_t id = 0;
    int32_t type = 2;
    int32_t depth = 0;
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = true;
    bool backgroundVisible = true, foreground = false;  // type 1
    int32_t sprite = -1;
    bool htiled = false, vtiled = false, stretch = false;
    uint32_t colour = 0xFFFFFFFF;  // blend in the low 24 bits, alpha on top
    float imageIndex = 0, imageSpeed = 1;
    int32_t speedType = 0;
    std::vector<int32_t> instanceIds;  // type 2
    std::vector<RoomTileInfo> tiles;   // type 3
    int32_t tileSet = -1;              // type 4
    int32_t tilesWide = 0, tilesHigh = 0;
    std::vector<uint32_t> cells;
};

struct RoomInfo {
    bool present = true;  // false: an empty slot
    std::string name;
    std::string caption;
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCode = -1;
    bool viewsEnabled = false;
    std::vector<RoomViewInfo> views;
    std::vector<RoomInstanceInfo> instances;
    std::vector<RoomTileInfo> tiles;
    bool physics = false;
    float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
    int16_t recordFormat = 2;  // 2 or more: the layers are written
    std::vector<RoomLayerInfo> layers;
};

void WriteRooms(DataFileWriter& writer, const std::vector<RoomInfo>& rooms);

}  // namespace datafile
