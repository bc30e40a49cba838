/*
 * Steps a pass through a room's layers from last to first while game code may rearrange them. Next
 * compares Layer_ListChanges with the value noted at the last step: if equal it follows the prev
 * link, otherwise it starts again from the last layer and skips the ids already begun. Element
 * marks and m_left stop repeated drawing.
 */
#include "world/layer_walk.h"

#include <algorithm>

#include "core/instance.h"
#include "world/room.h"

LayerPass::LayerPass(CRoom* room)
    : m_room(room), m_number(++s_passes), m_outer(s_open), m_seen(Layer_ListChanges) {
    s_open = this;
    m_begun.reserve(static_cast<size_t>(std::max(room->layers.count, 0)));
    Begin(room->layers.last);
}

// m_seen is left as it was, since Next must still notice the change.
CLayer* LayerPass::AfterGameCode() {
    // Without a change the layer is where it was; after one, it may have been taken out (its record retired).
    if (Layer_ListChanges != m_seen) m_at = Layer_FindById(m_room, m_id);
    return m_at;
}

void LayerPass::Next() {
    CLayer* next = nullptr;
    if (Layer_ListChanges == m_seen) {
        next = m_at->prev;
    } else {
        m_seen = Layer_ListChanges;
        // Ids were appended in drawing order so far; Begun's binary search needs them ascending,
        // and Begin keeps them so from here on.
        if (!m_changed) std::sort(m_begun.begin(), m_begun.end());
        m_changed = true;
        next = m_room->layers.last;
    }
    // Once a list changed, a layer begun may stand anywhere, ahead of the pass too.
    while (m_changed && next != nullptr && Begun(next->id)) next = next->prev;
    Begin(next);
}

void LayerPass::Begin(CLayer* layer) {
    m_at = layer;
    if (layer == nullptr) return;
    m_id = layer->id;
    if (m_changed) {
        m_begun.insert(std::upper_bound(m_begun.begin(), m_begun.end(), m_id), m_id);
    } else {
        m_begun.push_back(m_id);
    }
}

bool LayerPass::Begun(int32_t id) const { return std::binary_search(m_begun.begin(), m_begun.end(), id); }

bool LayerPass::DrawnBefore(CLayerElement* element) {
    if (element->drawnInPass == m_number) return true;
    element->drawnInPass = m_number;
    // A new element can carry an instance already drawn, so its instance id is checked too.
    if (m_left.empty() || element->kind != eLayerElement_Instance) return false;
    const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
    return instance != nullptr && m_left.contains(instance->id);
}

void LayerPass::Leaving(const CLayerElement* element) {
    if (element->kind != eLayerElement_Instance) return;
    const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
    if (instance == nullptr) return;
    for (LayerPass* pass = s_open; pass != nullptr; pass = pass->m_outer) {
        if (element->drawnInPass == pass->m_number) pass->m_left.insert(instance->id);
    }
}
