/*
 * Serialises rooms into one chunk from front to back, leaving zeroed slots for offsets not yet
 * known and filling each when the record it points at begins. WriteRooms lays out the room table
 * and calls WriteRoom, which writes a fixed head and then its lists through WriteList; WriteLayer
 * nests a further list for layers of type 3. The order and width of the fields are the format, so
 * adding or moving one in the head of a room shifts the hand-counted offsets there.
 */
#include "room_writer.h"

namespace datafile {

namespace {

// A list: a count, then the offsets of the records that follow it, each written by put.
template <typename T, typename Put>
void WriteList(ChunkBuilder& chunk, const std::vector<T>& items, Put put) {
    chunk.U32(static_cast<uint32_t>(items.size()));
    // With the count at offset 100 and two items, the slots are at 104 and 108 and the first
    // record starts at 112. An empty list is just its zero count.
    const uint32_t slots = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(items.size()) * 4);
    for (size_t i = 0; i < items.size(); ++i) {
        chunk.PutOffset(slots + static_cast<uint32_t>(i) * 4, chunk.Here());
        put(items[i]);
    }
}

// Twelve 4-byte values, shared by a room's own tiles and those of type 3 layers.
void WriteTile(ChunkBuilder& chunk, const RoomTileInfo& t) {
    for (int32_t n : {t.x, t.y, t.background, t.left, t.top, t.width, t.height, t.depth, t.id}) chunk.I32(n);
    chunk.F32(t.xscale);
    chunk.F32(t.yscale);
    chunk.U32(t.colour);
}

void WriteLayer(ChunkBuilder& chunk, const RoomLayerInfo& layer) {
    chunk.Text(layer.name);
    chunk.I32(layer.id);
    chunk.I32(layer.type);
    chunk.I32(layer.depth);
    chunk.F32(layer.x);
    chunk.F32(layer.y);
    chunk.F32(layer.hspeed);
    chunk.F32(layer.vspeed);
    chunk.U32(layer.visible);
    // The head above is common to all layers; the body depends on the type, and a type outside 1
    // to 4 gets none.
    if (layer.type == 1) {
        for (bool flag : {layer.backgroundVisible, layer.foreground}) chunk.U32(flag ? 1 : 0);
        chunk.I32(layer.sprite);
        for (bool flag : {layer.htiled, layer.vtiled, layer.stretch}) chunk.U32(flag ? 1 : 0);
        chunk.U32(layer.colour);
        chunk.F32(layer.imageIndex);
        chunk.F32(layer.imageSpeed);
        chunk.I32(layer.speedType);
    } else if (layer.type == 2) {
        chunk.U32(static_cast<uint32_t>(layer.instanceIds.size()));
        for (int32_t id : layer.instanceIds) chunk.I32(id);
    } else if (layer.type == 3) {
        const uint32_t lists = chunk.Here().offset;
        chunk.Zeros(8);  // the tile list, then no sprite list
        chunk.PutOffset(lists, chunk.Here());
        WriteList(chunk, layer.tiles, [&](const RoomTileInfo& t) { WriteTile(chunk, t); });
    } else if (layer.type == 4) {
        chunk.I32(layer.tileSet);
        chunk.I32(layer.tilesWide);
        chunk.I32(layer.tilesHigh);
        // No cell count is written, only the two sides, so cells must hold tilesWide * tilesHigh
        // entries to match them.
        for (uint32_t cell : layer.cells) chunk.U32(cell);
    }
}

void WriteRoom(ChunkBuilder& chunk, const RoomInfo& room) {
    const uint32_t at = chunk.Here().offset;
    chunk.Text(room.name);
    chunk.Text(room.caption);
    chunk.I32(room.width);
    chunk.I32(room.height);
    chunk.I32(room.speed);
    chunk.U32(room.persistent);
    chunk.U32(room.colour);
    chunk.U32(room.showColour);
    chunk.I32(room.creationCode);
    chunk.U16(room.viewsEnabled ? 1 : 0);
    chunk.U16(static_cast<uint16_t>(room.recordFormat));
    // Nine 4-byte values and two 16-bit ones come before, 36 + 4 = 40 bytes, so the slots are at +
    // 40, 44, 48 and 52.
    chunk.Zeros(16);  // the four list offsets, filled below
    chunk.U32(room.physics);
    chunk.Zeros(16);
    chunk.F32(room.gravityX);
    chunk.F32(room.gravityY);
    chunk.F32(room.pixelsToMetres);
    // This slot is at + 88: 56 bytes up to physics, then 4 + 16 + 12. It stays zero when
    // recordFormat is below 2.
    chunk.Zeros(4);  // the layer list
    chunk.PutOffset(at + 40, chunk.Here());
    chunk.U32(0);  // no backgrounds
    chunk.PutOffset(at + 44, chunk.Here());
    WriteList(chunk, room.views, [&](const RoomViewInfo& v) {
        // The cast gives all elements one type, which the braced list needs.
        for (int32_t n : {static_cast<int32_t>(v.visible), v.x, v.y, v.width, v.height, v.portX, v.portY, v.portWidth,
                          v.portHeight, v.hborder, v.vborder, v.hspeed, v.vspeed, v.object})
            chunk.I32(n);
    });
    chunk.PutOffset(at + 48, chunk.Here());
    WriteList(chunk, room.instances, [&](const RoomInstanceInfo& i) {
        chunk.I32(i.x);
        chunk.I32(i.y);
        chunk.I32(i.object);
        chunk.I32(i.id);
        chunk.I32(i.creationCode);
        chunk.F32(i.xscale);
        chunk.F32(i.yscale);
        chunk.F32(i.imageSpeed);
        chunk.I32(i.imageIndex);
        chunk.U32(i.colour);
        chunk.F32(i.angle);
        chunk.I32(i.preCreateCode);
    });
    chunk.PutOffset(at + 52, chunk.Here());
    WriteList(chunk, room.tiles, [&](const RoomTileInfo& t) { WriteTile(chunk, t); });
    if (room.recordFormat >= 2) {
        chunk.PutOffset(at + 88, chunk.Here());
        WriteList(chunk, room.layers, [&](const RoomLayerInfo& layer) { WriteLayer(chunk, layer); });
    }
}

}  // namespace

void WriteRooms(DataFileWriter& writer, const std::vector<RoomInfo>& rooms) {
    ChunkBuilder& chunk = writer.AddChunk("ROOM");
    chunk.U32(static_cast<uint32_t>(rooms.size()));
    chunk.Zeros(static_cast<uint32_t>(rooms.size()) * 4);
    for (size_t i = 0; i < rooms.size(); ++i) {
        // An absent room keeps its zero offset in the table, so the rooms after it keep their
        // indices.
        if (!rooms[i].present) continue;
        chunk.PutOffset(4 + static_cast<uint32_t>(i) * 4, chunk.Here());
        WriteRoom(chunk, rooms[i]);
    }
}

}  // namespace datafile
