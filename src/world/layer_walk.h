// Walks over a room's layers, or over one layer's elements, that run game code as they go: the drawing pass with
// its draw events and layer scripts. Game code may take out of its list the record a walk stands on, or the one it
// goes to next (destroying a layer, moving an instance to another layer, which can empty a dynamic layer and destroy
// it): a record taken out is reset and returned to its pool, and its links lead nowhere or into another list. While
// a walk is open, the lists tell it of every record they give up, so that it goes on from the place that record had
// and never follows the links of a record that left. What game code puts ahead of a walk, the walk meets.
#pragma once

#include "world/layer.h"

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

// From the room's last layer (the deepest) to its first, as the drawing pass goes.
using LayerWalk = ListWalk<CLayer, &CLayer::prev>;
// A layer's elements from its first.
using ElementWalk = ListWalk<CLayerElement, &CLayerElement::next>;
