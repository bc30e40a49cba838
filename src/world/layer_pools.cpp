// Layer and element records are never freed during a run: returned records wait on their pool's free list, and an
// empty pool grows by its growth count, which then doubles. A layer or element given back is retired first
// (core/resource_hold.h): a built-in or pass that holds it reads it as it left until the outermost hold ends, and
// no new layer or element is given its record meanwhile.
#include <vector>

#include "core/resource_hold.h"
#include "world/layer.h"

namespace {

template <typename T>
class Pool {
public:
    // The first growth is as large as the first fill; only growth in Alloc doubles it.
    explicit Pool(int32_t initial) : m_initial(initial), m_growth(initial) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (T* record : m_free) delete record;
    }

    void Fill() {
        if (m_free.empty()) Grow(m_initial);
    }
    T* Alloc() {
        // With an initial 32, Fill makes 32 records. The 33rd taken at once adds 32 more and the
        // 65th adds 64, for 128 in all. Alloc also works on a pool that was never filled.
        if (m_free.empty()) {
            Grow(m_growth);
            m_growth *= 2;
        }
        // The record returned last goes out first, so a stale pointer would soon refer to somebody
        // else's record.
        T* record = m_free.back();
        m_free.pop_back();
        return record;
    }
    // Resetting here, not in Alloc, means that each record on the list is in its default state, so
    // callers set only the fields they need.
    void Free(T* record) {
        *record = T();
        m_free.push_back(record);
    }
    int32_t FreeCount() const { return static_cast<int32_t>(m_free.size()); }

private:
    void Grow(int32_t n) {
        for (int32_t i = 0; i < n; ++i) m_free.push_back(new T());
    }

    std::vector<T*> m_free;
    int32_t m_initial;
    int32_t m_growth;
};

struct Pools {
    Pool<CLayer> layers{32};
    Pool<CLayerBackgroundElement> backgrounds{32};
    Pool<CLayerInstanceElement> instances{256};
    Pool<CLayerOldTilemapElement> oldTilemaps{32};
    Pool<CLayerSpriteElement> sprites{64};
    Pool<CLayerTilemapElement> tilemaps{32};
    Pool<CLayerParticleElement> particles{32};
    Pool<CLayerTileElement> tiles{1024};
    Pool<TileBlock> blocks{32};
    bool filled = false;
};

Pools& ThePools() {
    // Built at the first call, so the pools can be used whatever order other static objects are
    // set up in.
    static Pools pools;
    return pools;
}

}  // namespace

void Layer_InitPools() {
    Pools& p = ThePools();
    // Later calls add no records, but the mask below is set again each time.
    if (!p.filled) {
        p.layers.Fill();
        p.backgrounds.Fill();
        p.instances.Fill();
        p.oldTilemaps.Fill();
        p.sprites.Fill();
        p.tilemaps.Fill();
        p.particles.Fill();
        p.tiles.Fill();
        p.blocks.Fill();
        p.filled = true;
    }
    TilemapGlobalMask = 0x7FFFFFFF;
}

bool Layer_PoolsFilled() { return ThePools().filled; }

CLayer* LayerPool_Alloc() { return ThePools().layers.Alloc(); }

void LayerPool_Free(CLayer* layer) {
    // The return may run later, when the last hold ends, so LayerPool_FreeCount need not rise at
    // once. The lambda captures nothing and reaches the pool through ThePools.
    Resource_Retire(layer, [](void* record) { ThePools().layers.Free(static_cast<CLayer*>(record)); });
}

int32_t LayerPool_FreeCount() { return ThePools().layers.FreeCount(); }

// The kind decides the concrete type, and callers cast the result to it, so the two must agree. A
// value outside the enumerators gives null.
CLayerElement* ElementPool_Alloc(LayerElementKind kind) {
    Pools& p = ThePools();
    switch (kind) {
        case eLayerElement_Background: return p.backgrounds.Alloc();
        case eLayerElement_Instance: return p.instances.Alloc();
        case eLayerElement_OldTilemap: return p.oldTilemaps.Alloc();
        case eLayerElement_Sprite: return p.sprites.Alloc();
        case eLayerElement_Tilemap: return p.tilemaps.Alloc();
        case eLayerElement_Particle: return p.particles.Alloc();
        case eLayerElement_Tile: return p.tiles.Alloc();
    }
    return nullptr;
}

namespace {

void ReturnElement(CLayerElement* element) {
    Pools& p = ThePools();
    // The kind is read before Free resets the record. It must still be the one the element was
    // allocated with, or the cast would put the record on a pool of another type.
    switch (element->kind) {
        case eLayerElement_Background: p.backgrounds.Free(static_cast<CLayerBackgroundElement*>(element)); break;
        case eLayerElement_Instance: p.instances.Free(static_cast<CLayerInstanceElement*>(element)); break;
        case eLayerElement_OldTilemap: p.oldTilemaps.Free(static_cast<CLayerOldTilemapElement*>(element)); break;
        case eLayerElement_Sprite: p.sprites.Free(static_cast<CLayerSpriteElement*>(element)); break;
        case eLayerElement_Tilemap: p.tilemaps.Free(static_cast<CLayerTilemapElement*>(element)); break;
        case eLayerElement_Particle: p.particles.Free(static_cast<CLayerParticleElement*>(element)); break;
        case eLayerElement_Tile: p.tiles.Free(static_cast<CLayerTileElement*>(element)); break;
    }
}

}  // namespace

void ElementPool_Free(CLayerElement* element) {
    Resource_Retire(element, [](void* record) { ReturnElement(static_cast<CLayerElement*>(record)); });
}

TileBlock* TileBlockPool_Alloc() { return ThePools().blocks.Alloc(); }

// Blocks skip the retire step: the record is reset at once and may be handed out by the next
// Alloc, so no pointer to it may be used after this call.
void TileBlockPool_Free(TileBlock* block) { ThePools().blocks.Free(block); }
