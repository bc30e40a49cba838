// The legacy tiles of a room: the resource's tile records and the running copy's runtime tiles.
#include <algorithm>

#include "world/room.h"
#include "world/tile_walk.h"

namespace {

struct Area {
    float left, top, right, bottom;
};

// A negative scale puts the far corner to the left of or above the position, so the corners are
// sorted: x 0, width 10 and xscale -1 give -10 to 0.
Area TileArea(const RuntimeTile& t) {
    float x2 = t.x + static_cast<float>(t.width) * t.xscale;
    float y2 = t.y + static_cast<float>(t.height) * t.yscale;
    return {std::min(t.x, x2), std::min(t.y, y2), std::max(t.x, x2), std::max(t.y, y2)};
}

// Left and top edges belong to the tile, right and bottom do not, so a point on the seam of two
// adjoining tiles is in one of them. A tile scaled to zero contains no point.
bool Contains(const RuntimeTile& t, float x, float y) {
    const Area a = TileArea(t);
    return a.left <= x && x < a.right && a.top <= y && y < a.bottom;
}

void FreeWhenEmpty(std::vector<RuntimeTile>& tiles) {
    if (tiles.empty()) tiles.shrink_to_fit();
}

// Deletes the tiles picked, keeping the order of the rest. A drawing walk open over the array (game code in a draw
// event) is told of each, from the last, so that every index it hears of is still the tile's own.
template <class Pick>
void DeleteTiles(std::vector<RuntimeTile>& tiles, Pick pick) {
    // The walk is told before anything is erased. The pick runs again in erase_if, so it must give
    // the same answer both times.
    for (size_t i = tiles.size(); i-- > 0;) {
        if (pick(tiles[i])) TileWalk::Deleting(tiles, i);
    }
    std::erase_if(tiles, pick);
    FreeWhenEmpty(tiles);
}

}  // namespace

// The id in the tile passed in is replaced by a new one. The result is the index, which later
// deletions or a sort can change. The id stays the same.
int32_t CRoom::AddTile(const RuntimeTile& tile) {
    if (tiles.size() == tiles.capacity()) tiles.reserve(tiles.size() + 10);
    tiles.push_back(tile);
    tiles.back().id = ++Room_LastTileId;
    tileCache = static_cast<int32_t>(tiles.size()) - 1;
    return tileCache;
}

int32_t CRoom::AddTileRecord(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                             int32_t y, int32_t depth, float xscale, float yscale, uint32_t colour) {
    // The record list is shared and treated as read-only, so a changed copy takes its place and
    // other holders keep the list they had.
    auto records = std::make_shared<RoomTileRecords>(tileRecords != nullptr ? *tileRecords : RoomTileRecords());
    RoomTileRecord r{x, y, background, left, top, width, height, depth, ++Room_LastTileId, xscale, yscale, colour};
    records->push_back(r);
    tileRecords = std::move(records);
    return r.id;
}

void CRoom::ClearTileRecords() { tileRecords = std::make_shared<const RoomTileRecords>(); }

int32_t CRoom::FindTile(int32_t id) {
    const auto count = static_cast<int32_t>(tiles.size());
    // Deletions and sorts do not update the cached index, so both its range and the id found there
    // are checked before it is trusted.
    if (tileCache >= 0 && tileCache < count && tiles[tileCache].id == id) return tileCache;
    for (int32_t i = 0; i < count; ++i) {
        if (tiles[i].id == id) {
            tileCache = i;
            return i;
        }
    }
    return -1;
}

void CRoom::DeleteTile(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(tiles.size())) return;
    // Must come before the erase, while the index still names this tile.
    TileWalk::Deleting(tiles, static_cast<size_t>(index));
    tiles.erase(tiles.begin() + index);
    FreeWhenEmpty(tiles);
}

void CRoom::DeleteTilesAtDepth(float depth) {
    DeleteTiles(tiles, [depth](const RuntimeTile& t) { return t.depth == depth; });
}

void CRoom::DeleteTilesAt(float depth, float x, float y) {
    DeleteTiles(tiles, [=](const RuntimeTile& t) { return t.depth == depth && Contains(t, x, y); });
}

int32_t CRoom::FindTileAt(float depth, float x, float y) {
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < static_cast<int32_t>(tiles.size()); ++i) {
        const RuntimeTile& t = tiles[i];
        if (t.depth != depth || !Contains(t, x, y)) continue;
        const Area a = TileArea(t);
        const float dx = (a.left + a.right) * 0.5f - x;
        const float dy = (a.top + a.bottom) * 0.5f - y;
        const float distance = dx * dx + dy * dy;
        // Compares squared distances to the tile's centre. The strict comparison leaves the
        // earlier tile in place on a tie.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Changes depths in place without sorting, so the order made by SortTiles may no longer hold.
void CRoom::SetTileDepth(float oldDepth, float newDepth) {
    for (RuntimeTile& t : tiles) {
        if (t.depth == oldDepth) t.depth = newDepth;
    }
}

void CRoom::HideTilesAtDepth(float depth) {
    for (RuntimeTile& t : tiles) {
        if (t.depth == depth) t.visible = false;
    }
}

void CRoom::ShowTilesAtDepth(float depth) {
    for (RuntimeTile& t : tiles) {
        if (t.depth == depth) t.visible = true;
    }
}

void CRoom::ShiftTilesAtDepth(float depth, float dx, float dy) {
    for (RuntimeTile& t : tiles) {
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
    }
}

void CRoom::SortTiles() {
    // Deepest first, so that they are drawn first; equal depths keep their order.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const RuntimeTile& a, const RuntimeTile& b) { return a.depth > b.depth; });
}
