/*
 * Finds a room's layers and elements by id, name or depth, and picks the room the layer built-ins
 * work on. Searches by id across a room use its hash maps, while the others walk a linked list and
 * return the first match. A failed search gives null, or -1 where an id is returned. The pointers
 * belong to the room, not to the caller.
 */
#include <strings.h>

#include "world/layer.h"
#include "world/room.h"
#include "world/room_list.h"

namespace {

// An empty stored name matches nothing, not even an empty search text, so unnamed layers and
// elements can't be found by name.
bool SameName(const std::string& a, const char* b) { return !a.empty() && strcasecmp(a.c_str(), b) == 0; }

}  // namespace

CLayer* Layer_FindById(CRoom* room, int32_t layerId) {
    if (room == nullptr) return nullptr;
    return static_cast<CLayer*>(IntHashMap_Find(&room->layerIdMap, layerId));
}

CLayer* Layer_FindByName(CRoom* room, const char* name) {
    if (room == nullptr || name == nullptr) return nullptr;
    for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        if (SameName(layer->name, name)) return layer;
    }
    return nullptr;
}

CLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool dynamicOnly) {
    if (room == nullptr) return nullptr;
    // Stopping early relies on the list being sorted by rising depth. With depths 0, 5 and 10, a
    // search for 7 ends at 10.
    for (CLayer* layer = room->layers.first; layer != nullptr && layer->depth <= depth; layer = layer->next) {
        if (layer->depth == depth && (!dynamicOnly || layer->dynamic)) return layer;
    }
    return nullptr;
}

CLayerElement* Layer_FindElement(CRoom* room, int32_t elementId, CLayer** outLayer) {
    if (room == nullptr) return nullptr;
    // Repeated lookups of one id skip the map. The remembered element is read before it is
    // checked, so it must be cleared when that element leaves the room. A failed lookup keeps the
    // old one.
    CLayerElement* element = room->lastElementFound;
    if (element == nullptr || element->id != elementId) {
        element = static_cast<CLayerElement*>(IntHashMap_Find(&room->elementMap, elementId));
        if (element != nullptr) room->lastElementFound = element;
    }
    if (outLayer != nullptr) *outLayer = element != nullptr ? element->layer : nullptr;
    return element;
}

CLayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t elementId) {
    if (layer == nullptr) return nullptr;
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->id == elementId) return e;
    }
    return nullptr;
}

CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name) {
    if (layer == nullptr || name == nullptr) return nullptr;
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (SameName(e->name, name)) return e;
    }
    return nullptr;
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
    if (room == nullptr) return -1;
    const auto* element = static_cast<const CLayerElement*>(IntHashMap_Find(&room->instanceElementMap, instanceId));
    return element != nullptr && element->layer != nullptr ? element->layer->id : -1;
}

CRoom* Layer_GetTargetRoom() {
    // -1 means no target is set. A target whose room can't be found also falls back to the current
    // room.
    if (TargetRoom == -1) return CurrentRoom;
    CRoom* room = Room_Get(TargetRoom);
    return room != nullptr ? room : CurrentRoom;
}
