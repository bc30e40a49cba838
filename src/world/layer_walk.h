// Walks over a room's layers, or over one layer's elements, that run game code as they go: the drawing pass with
// its draw events and layer scripts. Game code may take out of its list the record a walk stands on, or the one it
// goes to next (destroying a layer, moving an instance to another layer, which can empty a dynamic layer and destroy
// it): a record taken out leaves its list and its links lead nowhere. Inside a hold (core/resource_hold.h), and a pass
// over the layers is one, it is retired: it keeps what it held but is found by no look-up, and it is reset and
// returned to its pool, where a new layer or element may take it, only when the outermost hold ends.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/resource_hold.h"
#include "world/layer.h"

class CRoom;

// While a walk over a list is open, the list tells it of every record it gives up, so that the walk goes on from the
// place that record had and never follows the links of a record that left. What game code puts ahead of a walk, the
// walk meets.
template <class Record, Record* Record::*Link>
class ListWalk {
public:
    explicit ListWalk(Record* from) : m_at(from), m_outer(s_open) { s_open = this; }
    ~ListWalk() { s_open = m_outer; }
    ListWalk(const ListWalk&) = delete;
    ListWalk& operator=(const ListWalk&) = delete;

    // The record the walk stands on; none once it has left its list (and at the end).
    Record* At() const { return m_at; }
    // The record the walk goes to next.
    Record* Onward() const { return m_at != nullptr ? m_at->*Link : m_then; }
    void Next() {
        m_at = Onward();
        m_then = nullptr;
    }

    // Called by a list as it gives up a record, before the record's links are cleared.
    static void Leaving(const Record* record) {
        for (ListWalk* walk = s_open; walk != nullptr; walk = walk->m_outer) {
            if (walk->m_at == record) {
                walk->m_then = record->*Link;
                walk->m_at = nullptr;
            } else if (walk->m_at == nullptr && walk->m_then == record) {
                walk->m_then = record->*Link;
            }
        }
    }

private:
    // The open walks, innermost first: game code run by one walk may draw the room again.
    static inline ListWalk* s_open = nullptr;

    Record* m_at;
    Record* m_then = nullptr;  // where the walk goes on once m_at has left
    ListWalk* m_outer;
};

// A layer's elements from its first.
using ElementWalk = ListWalk<CLayerElement, &CLayerElement::next>;

// One pass over a room's layers, from the last (the deepest) to the first, as the drawing pass goes. Game code may
// also move a layer to another depth, ahead of the pass or behind it, so a layer's place tells nothing of whether the
// pass has been there: the pass remembers the layers it has begun. Until a layer list changes it steps along the
// links; after a change it goes on with the deepest layer it has not begun. So each layer is drawn at most once a
// pass, and every layer not yet drawn still is, wherever the change put it (one moved behind the pass is drawn next,
// out of its depth order for that frame).
//
// Elements moved to a layer still to draw (an instance put on another layer, or leaving a dynamic layer that goes)
// are met again there: the pass marks each element it draws with its number, and the layers tell it of every
// instance element they give up after the pass drew it, since an instance put on another layer gets a new element.
// So each element and each instance is drawn at most once a pass too.
//
// The pass is a hold: no layer or element taken out while it runs goes back to its pool before it ends, so none that
// the pass or its walks still point at becomes a layer or element the game made meanwhile.
class LayerPass {
public:
    explicit LayerPass(CRoom* room);
    ~LayerPass() { s_open = m_outer; }
    LayerPass(const LayerPass&) = delete;
    LayerPass& operator=(const LayerPass&) = delete;

    // The layer the pass stands on; none at the end.
    CLayer* At() const { return m_at; }
    // The layer the pass stands on after game code ran, found again by its id once a layer list changed; none when
    // the code destroyed it.
    CLayer* AfterGameCode();
    void Next();

    // Whether the pass has drawn the element, or the instance it holds on another element; else marks it drawn.
    bool DrawnBefore(CLayerElement* element);
    // Called by a layer as it gives up an element.
    static void Leaving(const CLayerElement* element);

private:
    void Begin(CLayer* layer);
    bool Begun(int32_t id) const;

    // The open passes, innermost first: game code run by one pass may draw the room again.
    static inline LayerPass* s_open = nullptr;
    static inline uint64_t s_passes = 0;

    const ResourceHold m_hold;  // first, so that it ends last
    CRoom* m_room;
    uint64_t m_number;
    LayerPass* m_outer;
    CLayer* m_at = nullptr;
    int32_t m_id = -1;                   // the id of the layer the pass stands on
    uint64_t m_seen;                     // Layer_ListChanges when the pass last stepped
    bool m_changed = false;              // whether a layer list changed during the pass
    std::vector<int32_t> m_begun;        // the ids of the layers begun; sorted once a list has changed
    std::unordered_set<int32_t> m_left;  // the ids of the instances drawn whose element then left its layer
};
