// The walk of a room's legacy tiles by the drawing merge of a room without layers, which draws them in array order
// (sorted deepest first before the frame) between the instances' draw events. Game code in those events may add,
// delete or change tiles: the room tells every open walk of each tile it deletes, so that a walk goes on with the
// tile after the last one it drew, draws no deleted tile and never reads past the end of the array. A tile added goes
// at the end, where the walk meets it; a tile given another depth or place is drawn where it stands in the array,
// once, with what it holds when its turn comes.
#pragma once

#include <cstddef>
#include <vector>

#include "world/layer.h"

class TileWalk {
public:
    // A walk over no tiles at all when there is no array.
    explicit TileWalk(const std::vector<RuntimeTile>* tiles) : m_tiles(tiles), m_outer(s_open) { s_open = this; }
    ~TileWalk() { s_open = m_outer; }
    TileWalk(const TileWalk&) = delete;
    TileWalk& operator=(const TileWalk&) = delete;

    // The tile to draw next; none at the end. Read again after game code ran: the array may have moved.
    const RuntimeTile* At() const {
        return m_tiles != nullptr && m_next < m_tiles->size() ? &(*m_tiles)[m_next] : nullptr;
    }
    void Next() { ++m_next; }

    // Called by a room as it deletes the tile at that index of its array, before the later tiles move down.
    static void Deleting(const std::vector<RuntimeTile>& tiles, size_t index) {
        for (TileWalk* walk = s_open; walk != nullptr; walk = walk->m_outer) {
            if (walk->m_tiles == &tiles && index < walk->m_next) --walk->m_next;
        }
    }
    // Whether a walk of the array is open: a frame drawn from inside a draw event must not sort the array under it.
    static bool Open(const std::vector<RuntimeTile>& tiles) {
        for (const TileWalk* walk = s_open; walk != nullptr; walk = walk->m_outer) {
            if (walk->m_tiles == &tiles) return true;
        }
        return false;
    }

private:
    // The open walks, innermost first: game code run by one walk may draw the room again.
    static inline TileWalk* s_open = nullptr;

    const std::vector<RuntimeTile>* m_tiles;
    size_t m_next = 0;  // the tiles before it have been drawn
    TileWalk* m_outer;
};
