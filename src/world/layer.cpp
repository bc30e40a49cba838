/*
 * Keeps a room's layers sorted by depth and moves elements and instances between them. Records are
 * linked through their own next and prev pointers and are also found through the room's id maps,
 * so adding or freeing one must update both. A bound instance mirrors its place in
 * INSTANCE_ON_LAYER and its layer id. Layer_AddInstanceToRoom picks a layer by id, then by depth;
 * later depth changes wait in a list until Layer_FlushDepthChanges applies them. Removing an
 * instance or merging layers can free a layer, so a layer pointer held across such a call may be
 * dead.
 */
#include "world/layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "core/console.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "world/instance_lifecycle.h"
#include "world/layer_walk.h"
#include "world/room.h"

namespace {

// The layer depth an instance's depth asks for: a script may set any number, so one beyond what a layer holds takes
// the nearest layer depth, and one that is not a number takes 0.
int32_t LayerDepthFor(float depth) {
    // std::clamp would let a NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(depth)) return 0;
    // The clamp works in double because float cannot hold 2147483647: it would round up to
    // 2147483648 and the cast would overflow. A depth of 1e10 gives 2147483647, and 12.7 is cut to
    // 12.
    return static_cast<int32_t>(std::clamp<double>(depth, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// An instance element that is not bound counts as neither active nor deactivated, so this and
// IsBoundDeactivated can both be false for it.
bool IsBoundActive(const CLayerElement* e) {
    if (e->kind != eLayerElement_Instance) return false;
    const auto* ie = static_cast<const CLayerInstanceElement*>(e);
    return ie->instance != nullptr && (ie->instance->flags & INSTANCE_DEACTIVATED) == 0;
}

bool IsBoundDeactivated(const CLayerElement* e) {
    if (e->kind != eLayerElement_Instance) return false;
    const auto* ie = static_cast<const CLayerInstanceElement*>(e);
    return ie->instance != nullptr && (ie->instance->flags & INSTANCE_DEACTIVATED) != 0;
}

// An element joins (change 1) or leaves (-1) the list's counts. One that joins may draw.
void Count(LayerElementList& list, const CLayerElement* e, int32_t change) {
    // The animated count has to move together with count, since the step uses it to decide whether
    // to walk the layer at all.
    list.count += change;
    if (change > 0) ++Instance_DrawChanges;
    if (LayerElement_Animated(e->kind)) list.animated += change;
}

// Takes the element out of the list only. Its layer pointer and its map entries stay, which lets
// callers relink it without registering it again; a caller that frees it must clear the map
// entries itself.
void UnlinkElement(CLayer* layer, CLayerElement* e) {
    // Both are told before the links change, while e still points at its neighbours.
    ElementWalk::Leaving(e);
    LayerPass::Leaving(e);
    LayerElementList& list = layer->elements;
    (e->prev != nullptr ? e->prev->next : list.first) = e->next;
    (e->next != nullptr ? e->next->prev : list.last) = e->prev;
    e->next = e->prev = nullptr;
    Count(list, e, -1);
}

void LinkElementFront(CLayer* layer, CLayerElement* e) {
    LayerElementList& list = layer->elements;
    e->prev = nullptr;
    e->next = list.first;
    (list.first != nullptr ? list.first->prev : list.last) = e;
    list.first = e;
    Count(list, e, 1);
}

void LinkElementBack(CLayer* layer, CLayerElement* e) {
    LayerElementList& list = layer->elements;
    e->next = nullptr;
    e->prev = list.last;
    (list.last != nullptr ? list.last->next : list.first) = e;
    list.last = e;
    Count(list, e, 1);
}

// The element `after` must already be in this layer's list; there is no case for null here, so
// callers with nothing to insert behind use LinkElementFront.
void LinkElementAfter(CLayer* layer, CLayerElement* after, CLayerElement* e) {
    LayerElementList& list = layer->elements;
    e->prev = after;
    e->next = after->next;
    (after->next != nullptr ? after->next->prev : list.last) = e;
    after->next = e;
    Count(list, e, 1);
}

// Leaves layerIdMap alone, because Layer_SetDepth unlinks a layer just to link it elsewhere. Code
// that frees the layer removes the map entry separately.
void UnlinkLayer(CRoom* room, CLayer* layer) {
    ++Layer_ListChanges;
    LayerList& list = room->layers;
    (layer->prev != nullptr ? layer->prev->next : list.first) = layer->next;
    (layer->next != nullptr ? layer->next->prev : list.last) = layer->prev;
    layer->next = layer->prev = nullptr;
    --list.count;
}

// Links the layer after `after` (at the front for none).
void LinkLayerAfter(CRoom* room, CLayer* after, CLayer* layer) {
    ++Layer_ListChanges;
    LayerList& list = room->layers;
    layer->prev = after;
    layer->next = after != nullptr ? after->next : list.first;
    (layer->next != nullptr ? layer->next->prev : list.last) = layer;
    (after != nullptr ? after->next : list.first) = layer;
    ++list.count;
}

// Continues above both the ids read from room data and those already issued. With a highest data
// id of 40 and a last runtime id of 12 the result is 41, and the next call gives 42.
int32_t NewRuntimeLayerId() {
    Layer_LastRuntimeLayerId =
        (Layer_HighestDataLayerId > Layer_LastRuntimeLayerId ? Layer_HighestDataLayerId : Layer_LastRuntimeLayerId) + 1;
    return Layer_LastRuntimeLayerId;
}

// Does not touch instanceElementMap, which is keyed by instance id; callers handle that entry
// themselves. The lastElementFound cache must be dropped too, or it would keep pointing at a freed
// record.
void ForgetElement(CRoom* room, CLayerElement* e) {
    IntHashMap_Remove(&room->elementMap, e->id);
    if (room->lastElementFound == e) room->lastElementFound = nullptr;
}

void ReleaseTileBlocks(CLayerOldTilemapElement* e) {
    for (TileBlock* block = e->firstBlock; block != nullptr;) {
        // The next pointer is read before the block goes back to the pool, as the block must not
        // be read after that.
        TileBlock* next = block->next;
        TileBlockPool_Free(block);
        block = next;
    }
    e->firstBlock = e->lastBlock = nullptr;
    e->blockCount = 0;
}

void ClearInstanceLayer(CInstance* instance) {
    if (instance == nullptr) return;
    instance->flags &= ~INSTANCE_ON_LAYER;
    instance->layer = -1;
}

}  // namespace

// The layer gets its id, depth and name before Room_InsertLayer, which sorts by the depth and
// registers the id.
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name) {
    if (room == nullptr) return nullptr;
    CLayer* layer = LayerPool_Alloc();
    layer->id = NewRuntimeLayerId();
    layer->depth = depth;
    layer->dynamic = false;
    Layer_SetName(layer, name);
    Room_InsertLayer(room, layer);
    return layer;
}

// The dynamic flag lets the layer be destroyed once its last instance is removed, and lets
// Layer_SetDepth merge it with another dynamic layer.
CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth) {
    if (room == nullptr) return nullptr;
    CLayer* layer = LayerPool_Alloc();
    layer->id = NewRuntimeLayerId();
    layer->depth = depth;
    layer->dynamic = true;
    Room_InsertLayer(room, layer);
    return layer;
}

void Room_InsertLayer(CRoom* room, CLayer* layer) {
    if (room == nullptr || layer == nullptr) return;
    // Searching from the back places the layer behind those of equal depth. Adding depth 100 to
    // layers at 0, 100 and 200 walks past 200 and links after the existing 100.
    CLayer* after = room->layers.last;
    while (after != nullptr && after->depth > layer->depth) after = after->prev;
    LinkLayerAfter(room, after, layer);
    IntHashMap_Insert(&room->layerIdMap, layer->id, layer);
}

void Layer_SetName(CLayer* layer, const char* text) {
    if (layer == nullptr) return;
    layer->name = text != nullptr ? text : "";
}

// Issues the element a new id, so it is meant for an element not yet in a room. The id must be set
// before Layer_InsertElement, which uses it as the map key.
int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool build) {
    if (room == nullptr || layer == nullptr || element == nullptr) return -1;
    element->id = Layer_NextElementId++;
    Layer_InsertElement(room, layer, element, false);
    if (build) Layer_BuildElement(room, layer, element);
    return element->id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool build, bool dynamic) {
    if (room == nullptr || element == nullptr) return -1;
    CLayer* layer = Layer_FindAtDepth(room, depth, dynamic);
    if (layer == nullptr) {
        // On this return the element has been neither linked nor freed, so it still belongs to the
        // caller.
        if (!dynamic) return -1;
        layer = Layer_CreateDynamic(room, depth);
    }
    return Layer_AddElement(room, layer, element, build);
}

// Also used for elements already registered: Layer_MoveElement unlinks without clearing the maps,
// so the inserts below can meet a key that is present.
void Layer_InsertElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atTail) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    if (atTail) {
        LinkElementBack(layer, element);
    } else if (element->kind == eLayerElement_Instance) {
        LinkElementFront(layer, element);
    } else {
        // Other kinds go right behind the leading run of active bound instances. With two active
        // instances followed by a background, a new sprite lands between the second instance and
        // the background; with no such run it goes to the front.
        CLayerElement* after = nullptr;
        for (CLayerElement* e = layer->elements.first; e != nullptr && IsBoundActive(e); e = e->next) after = e;
        if (after != nullptr) {
            LinkElementAfter(layer, after, element);
        } else {
            LinkElementFront(layer, element);
        }
    }
    element->layer = layer;
    IntHashMap_Insert(&room->elementMap, element->id, element);
    if (element->kind == eLayerElement_Instance) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        IntHashMap_Insert(&room->instanceElementMap, ie->instanceId, element);
    }
}

// Does nothing for an element already built. An instance element whose instance does not exist
// stays unbuilt, so a later call can try again.
void Layer_BuildElement(CRoom* room, CLayer* layer, CLayerElement* element) {
    if (room == nullptr || layer == nullptr || element == nullptr || element->built) return;
    switch (element->kind) {
        case eLayerElement_Instance:
            Layer_BindInstanceElement(room, layer, static_cast<CLayerInstanceElement*>(element));
            break;
        case eLayerElement_OldTilemap:
            Layer_BuildOldTilemap(room, layer, static_cast<CLayerOldTilemapElement*>(element));
            break;
        default: element->built = true; break;
    }
}

void Layer_AddInstanceToRoom(CRoom* room, CInstance* instance) {
    if (!LayerModeEnabled || room == nullptr || instance == nullptr) return;
    if ((instance->flags & INSTANCE_ON_LAYER) != 0) return;
    // A layer id that no longer resolves falls through to the choice by depth below.
    if (instance->layer != -1) {
        if (CLayer* layer = Layer_FindById(room, instance->layer); layer != nullptr) {
            Layer_AddInstance(room, layer, instance);
            return;
        }
    }
    const int32_t d = LayerDepthFor(instance->depth);
    CLayer* layer = Layer_FindAtDepth(room, d, true);
    // The search above accepts dynamic layers only, so a dynamic layer is made even when a fixed
    // layer has the same depth.
    if (layer == nullptr) layer = Layer_CreateDynamic(room, d);
    Layer_AddInstance(room, layer, instance);
}

// Binds an instance to its element, making one if needed. The room may already hold an unbound
// element with this instance id; that one is reused and keeps its id and its place in the list.
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr) return;
    if ((instance->flags & INSTANCE_ON_LAYER) != 0) return;
    auto* element = static_cast<CLayerInstanceElement*>(IntHashMap_Find(&room->instanceElementMap, instance->id));
    const bool reused = element != nullptr;
    if (reused && element->instance != nullptr) {
        debugOutputConsole.Output("Attempting to add instance %d multiple times to a layer\n", instance->id);
        return;
    }
    if (!reused) {
        element = static_cast<CLayerInstanceElement*>(ElementPool_Alloc(eLayerElement_Instance));
        element->id = Layer_NextElementId++;
        element->instanceId = instance->id;
    }
    element->instance = instance;
    // Binding a reused element does not pass through Count, so the change is recorded here;
    // otherwise a layer marked by idleAt could still look as if it had nothing to draw.
    ++Instance_DrawChanges;
    instance->flags |= INSTANCE_ON_LAYER;
    instance->layer = layer->id;
    // The instance takes the layer's whole depth: one that asked for 12.7 and was put on layer 12
    // now reads 12.0.
    instance->depth = static_cast<float>(layer->depth);
    element->built = true;
    const bool deactivated = (instance->flags & INSTANCE_DEACTIVATED) != 0;
    if (!reused) {
        // The flag is passed as atTail, so a deactivated instance starts at the back and an active
        // one at the front.
        Layer_InsertElement(room, layer, element, deactivated);
    } else if (deactivated) {
        Layer_UpdateInstanceActivation(room, instance);
    }
}

// When the layer id no longer resolves there is no list to unlink from, and only the instance's
// own marks are cleared.
void Layer_RemoveInstance(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || (instance->flags & INSTANCE_ON_LAYER) == 0) return;
    if (CLayer* layer = Layer_FindById(room, instance->layer); layer != nullptr) {
        Layer_RemoveInstanceElement(room, layer, instance);
    } else {
        ClearInstanceLayer(instance);
    }
}

namespace {

// The shared body of the two removals by instance; the instance is left alone when null.
void RemoveInstanceElement(CRoom* room, CLayer* layer, int32_t instanceId, CInstance* instance) {
    auto* element = static_cast<CLayerInstanceElement*>(IntHashMap_Find(&room->instanceElementMap, instanceId));
    if (element == nullptr) return;
    // Unlinking through the wrong layer would corrupt that layer's first and last pointers and
    // counts, so a mismatch is reported and nothing is changed.
    if (element->layer != layer) {
        debugOutputConsole.Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId,
                                  layer->id);
        return;
    }
    IntHashMap_Remove(&room->instanceElementMap, instanceId);
    ForgetElement(room, element);
    UnlinkElement(layer, element);
    ElementPool_Free(element);
    ClearInstanceLayer(instance);
    // The caller's layer pointer may be dead after this. While Layer_Destroy is already emptying
    // the layer, its destroying flag makes this nested call return at once.
    if (layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

}  // namespace

void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr) return;
    RemoveInstanceElement(room, layer, instance->id, instance);
}

// No instance is passed on, so if one with this id exists, its INSTANCE_ON_LAYER flag and layer id
// stay as they were.
void Layer_RemoveInstanceById(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (room == nullptr || layer == nullptr) return;
    RemoveInstanceElement(room, layer, instanceId, nullptr);
}

// Frees the element and what it owns, and with destroyInstance also destroys the bound instance.
// Unlike removal by instance, it does not drop a dynamic layer left empty; Layer_DeleteElement
// does that on request.
void Layer_RemoveElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    ForgetElement(room, element);
    // Undoing the runtime state unbinds an instance element: the instance it was bound to is the one to destroy.
    CInstance* bound = element->kind == eLayerElement_Instance ? static_cast<CLayerInstanceElement*>(element)->instance
                                                               : nullptr;
    CInstance* destroyed = nullptr;
    Layer_ClearElementRuntime(element);
    // What the element owns goes at once; the element is retired keeping no pointer to it, so that a holder that
    // reads it before the outermost hold ends finds nothing.
    switch (element->kind) {
        case eLayerElement_Background:
            delete std::exchange(static_cast<CLayerBackgroundElement*>(element)->data, nullptr);
            break;
        case eLayerElement_Instance: {
            auto* ie = static_cast<CLayerInstanceElement*>(element);
            // The entry is removed only if it points at this element, since another element with
            // the same instance id may have taken it over.
            if (IntHashMap_Find(&room->instanceElementMap, ie->instanceId) == ie)
                IntHashMap_Remove(&room->instanceElementMap, ie->instanceId);
            CInstance* instance = Instance_FindById(ie->instanceId);
            if (instance != nullptr && instance->layer == layer->id) ClearInstanceLayer(instance);
            // An element that was never bound leaves `bound` null, so there is nothing to destroy
            // even when destroyInstance is set.
            if (destroyInstance && ie->instanceId != -14) destroyed = bound;
            break;
        }
        case eLayerElement_OldTilemap: {
            auto* oe = static_cast<CLayerOldTilemapElement*>(element);
            if (oe->source != nullptr) {
                // The records are an array of their own and must go before the table that holds
                // the pointer to them.
                delete[] oe->source->records;
                delete std::exchange(oe->source, nullptr);
            }
            break;
        }
        case eLayerElement_Tilemap: {
            auto* te = static_cast<CLayerTilemapElement*>(element);
            // Cells inside the loaded game data were not allocated for this element, so they must
            // not be passed to delete[].
            if (!GameData_ContainsPointer(te->tiles)) delete[] te->tiles;
            te->tiles = nullptr;
            te->width = te->height = 0;
            break;
        }
        default: break;
    }
    UnlinkElement(layer, element);
    ElementPool_Free(element);
    // The destroy event runs once the element is gone: it may destroy the layer, or change its list.
    if (destroyed != nullptr) Command_Destroy(destroyed);
}

void Layer_DeleteElement(CRoom* room, int32_t elementId, bool dropEmptyDynamicLayer, bool destroyInstance) {
    if (room == nullptr) return;
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_FindElement(room, elementId, &layer);
    if (element == nullptr || layer == nullptr) return;
    // The id is kept because the layer record itself may be freed during the removal.
    const int32_t layerId = layer->id;
    Layer_RemoveElement(room, layer, element, destroyInstance);
    // A destroy event may have destroyed the layer already.
    layer = Layer_FindById(room, layerId);
    if (dropEmptyDynamicLayer && layer != nullptr && layer->dynamic && layer->elements.count == 0)
        Layer_Destroy(room, layerId);
}

// Each removal can run a destroy event, which may call back into the layer code. The destroying
// flag stops a second destruction from freeing the layer under this loop.
void Layer_Destroy(CRoom* room, int32_t layerId) {
    CLayer* layer = Layer_FindById(room, layerId);
    if (layer == nullptr || layer->destroying) return;
    layer->destroying = true;
    while (layer->elements.first != nullptr) Layer_RemoveElement(room, layer, layer->elements.first, true);
    // The layer stays in the list and id map until it is empty, so code run by the destroy events
    // can still find it by id.
    UnlinkLayer(room, layer);
    IntHashMap_Remove(&room->layerIdMap, layer->id);
    LayerPool_Free(layer);
}

// Keeps the element's id. The old layer is not dropped even if it is dynamic and now empty, and
// the instance's own depth is not changed.
void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* layer) {
    if (room == nullptr || element == nullptr || layer == nullptr || element->layer == layer) return;
    if (element->layer != nullptr) UnlinkElement(element->layer, element);
    CInstance* instance = nullptr;
    if (element->kind == eLayerElement_Instance) {
        instance = static_cast<CLayerInstanceElement*>(element)->instance;
        if (instance != nullptr) {
            instance->layer = layer->id;
            instance->flags |= INSTANCE_ON_LAYER;
        }
    }
    Layer_InsertElement(room, layer, element, false);
    // Layer_InsertElement put the instance at the front whatever its state; this moves a
    // deactivated one to the tail. It needs the INSTANCE_ON_LAYER flag set above.
    if (instance != nullptr) Layer_UpdateInstanceActivation(room, instance);
}

// Moves the layer to its sorted place. With merge set and the depth rising, a dynamic layer that
// meets another dynamic one at the new depth hands over its elements and is freed, so the caller's
// pointer may be dead afterwards.
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge) {
    if (room == nullptr || layer == nullptr || layer->depth == depth) return;
    const bool decreased = depth < layer->depth;
    layer->depth = depth;
    if (decreased) {
        // Moving down passes layers of equal depth as well, so the layer lands in front of them.
        // With layers at 0, 100, 200 and 300, changing 300 to 100 gives 0, the moved layer, the
        // old 100, then 200.
        CLayer* at = layer->prev;
        while (at != nullptr && at->depth >= depth) at = at->prev;
        if (at == layer->prev) return;
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, at, layer);
        return;
    }
    for (CLayer* at = layer->next; at != nullptr; at = at->next) {
        // Moving up stops at the first deeper layer, so the moved one lands behind any of equal
        // depth. If that deeper layer is already its neighbour, the order is right as it stands.
        if (at->depth > depth) {
            if (at == layer->next) return;
            UnlinkLayer(room, layer);
            LinkLayerAfter(room, at->prev, layer);
            return;
        }
        if (at->depth == depth && merge && at->dynamic && layer->dynamic) {
            // The elements keep their ids and map entries; only the references to their layer
            // change, both in the element and in its bound instance.
            for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
                e->layer = at;
                if (e->kind == eLayerElement_Instance) {
                    CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
                    if (instance != nullptr) instance->layer = at->id;
                }
            }
            // The whole chain is joined to the end of the other list in one step. That bypasses
            // Count, so both counts and Instance_DrawChanges are updated by hand: 3 elements
            // joined by 2 give a count of 5.
            if (layer->elements.first != nullptr) {
                layer->elements.first->prev = at->elements.last;
                (at->elements.last != nullptr ? at->elements.last->next : at->elements.first) = layer->elements.first;
                at->elements.last = layer->elements.last;
                at->elements.count += layer->elements.count;
                at->elements.animated += layer->elements.animated;
                ++Instance_DrawChanges;
            }
            // The elements now belong to the other layer, so this one must not keep pointers to
            // them when it returns to the pool.
            layer->elements = LayerElementList{};
            // Deactivated instances from the receiving layer's old tail now sit in the middle of
            // the joined list.
            Layer_MoveDeactivatedToTail(at);
            UnlinkLayer(room, layer);
            IntHashMap_Remove(&room->layerIdMap, layer->id);
            LayerPool_Free(layer);
            return;
        }
    }
    // No deeper layer follows, so the place is the end of the list. The last pointer is read after
    // the unlink and so can never be the layer itself.
    if (room->layers.last == layer) return;
    UnlinkLayer(room, layer);
    LinkLayerAfter(room, room->layers.last, layer);
}

void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || (instance->flags & INSTANCE_ON_LAYER) == 0) return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    if (layer == nullptr) return;
    const int32_t d = LayerDepthFor(instance->depth);
    // A change within the same whole depth moves nothing: 100.5 stays on layer 100.
    if (d == layer->depth) return;
    // A small move by the sole element of a dynamic layer shifts the layer itself rather than
    // making a new one. From layer 100, depth 110 takes this path, while depth 130 removes the
    // instance and adds it again at 130.
    if (std::fabs(instance->depth - static_cast<float>(layer->depth)) < 20.0f && layer->dynamic &&
        layer->elements.count == 1) {
        CLayerElement* only = layer->elements.first;
        if (only->kind == eLayerElement_Instance && static_cast<CLayerInstanceElement*>(only)->instance == instance)
            Layer_SetDepth(room, layer, d, true);
        return;
    }
    // This may free the layer, which is not used again below.
    Layer_RemoveInstance(room, instance);
    // With -1, Layer_AddInstanceToRoom chooses by the instance's new depth instead of looking up
    // the old layer id.
    instance->layer = -1;
    Layer_AddInstanceToRoom(room, instance);
}

// Moves the element to the front or tail to match INSTANCE_DEACTIVATED, so the flag must be
// changed before the call. The element stays in its layer and the maps need no update.
void Layer_UpdateInstanceActivation(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || (instance->flags & INSTANCE_ON_LAYER) == 0) return;
    auto* element = static_cast<CLayerInstanceElement*>(IntHashMap_Find(&room->instanceElementMap, instance->id));
    if (element == nullptr || element->instance == nullptr || element->layer == nullptr) return;
    CLayer* layer = element->layer;
    UnlinkElement(layer, element);
    if ((instance->flags & INSTANCE_DEACTIVATED) != 0) {
        LinkElementBack(layer, element);
    } else {
        LinkElementFront(layer, element);
    }
}

void Layer_MoveDeactivatedToTail(CLayer* layer) {
    if (layer == nullptr) return;
    for (CLayerElement* e = layer->elements.last; e != nullptr;) {
        // The previous element is saved first because relinking overwrites e->prev. Walking from
        // the back reverses the moved ones: deactivated D1 and D2 followed by active A become A,
        // D2, D1.
        CLayerElement* prev = e->prev;
        if (IsBoundDeactivated(e) && e != layer->elements.last) {
            UnlinkElement(layer, e);
            LinkElementBack(layer, e);
        }
        e = prev;
    }
}

// Ties an element that carries an instance id to the live instance. It sets the instance's layer
// but, unlike Layer_AddInstance, leaves its depth alone.
void Layer_BindInstanceElement(CRoom* room, CLayer* layer, CLayerInstanceElement* element) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    CInstance* instance = Instance_FindById(element->instanceId);
    if (instance == nullptr) return;
    auto* other = static_cast<CLayerInstanceElement*>(IntHashMap_Find(&room->instanceElementMap, instance->id));
    // If another element is already bound to this instance, it is unlinked and freed, and its map
    // entry is pointed at this element, so the instance is not held by two.
    if (other != nullptr && other != element && other->instance != nullptr && other->layer != nullptr) {
        ForgetElement(room, other);
        UnlinkElement(other->layer, other);
        ElementPool_Free(other);
        IntHashMap_Insert(&room->instanceElementMap, instance->id, element);
    }
    element->instance = instance;
    ++Instance_DrawChanges;
    instance->flags |= INSTANCE_ON_LAYER;
    instance->layer = layer->id;
    element->built = true;
}

// Undoes what building set up but keeps the element linked and registered. An old tile map keeps
// its source records, so Layer_BuildElement can build it again.
void Layer_ClearElementRuntime(CLayerElement* element) {
    if (element == nullptr) return;
    if (element->kind == eLayerElement_Instance) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        CInstance* instance = Instance_FindById(ie->instanceId);
        // An instance that has since moved to another layer keeps its marks.
        if (instance != nullptr && element->layer != nullptr && instance->layer == element->layer->id)
            ClearInstanceLayer(instance);
        ie->instance = nullptr;
    } else if (element->kind == eLayerElement_OldTilemap) {
        ReleaseTileBlocks(static_cast<CLayerOldTilemapElement*>(element));
    }
    element->built = false;
}

// The list is emptied at the end even when there is no current room, so those pending changes are
// dropped.
void Layer_FlushDepthChanges() {
    PendingInstanceList& list = Instance_DepthChangeList;
    for (int32_t i = 0; i < list.count; ++i) {
        CInstance* instance = list.items[i];
        if (LayerModeEnabled) {
            Layer_UpdateInstanceDepth(CurrentRoom, instance);
        } else if (CurrentRoom != nullptr && (instance->flags & INSTANCE_DEACTIVATED) == 0) {
            // Without layers the active list itself is sorted by depth, so the instance is taken
            // out and inserted again. Deactivated instances are skipped.
            InstanceList_Remove(&CurrentRoom->activeInstances, instance);
            InstanceList_InsertByDepth(&CurrentRoom->activeInstances, instance);
        }
    }
    PendingInstanceList_Clear(&list);
}

void Layer_EnsureScriptInstance() {
    // An instance that is already set is kept, so repeated calls do not allocate again.
    if (LayerScriptInstance == nullptr) LayerScriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
}

// Unpacks the source records into a chain of 32-tile blocks. Blocks are added behind any the
// element already has, so a rebuild must go through Layer_ClearElementRuntime first.
void Layer_BuildOldTilemap(CRoom* room, CLayer* layer, CLayerOldTilemapElement* element) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    const int32_t n = element->source != nullptr ? element->source->count : 0;
    element->tileCount = n;
    for (int32_t i = 0; i < n; ++i) {
        // A new block starts at every 32nd tile: 70 records make blocks of 32, 32 and 6, and
        // record 40 goes to slot 8 of the second block.
        if (i % kTileBlockSize == 0) {
            TileBlock* block = TileBlockPool_Alloc();
            block->prev = element->lastBlock;
            (element->lastBlock != nullptr ? element->lastBlock->next : element->firstBlock) = block;
            element->lastBlock = block;
            ++element->blockCount;
        }
        const uint8_t* r = element->source->records[i];
        auto word = [r](int at) {
            int32_t v;
            // The records are plain bytes with no promised alignment, so each value is copied out
            // rather than read through a cast pointer.
            std::memcpy(&v, r + at, 4);
            return v;
        };
        auto real = [r](int at) {
            float v;
            std::memcpy(&v, r + at, 4);
            return v;
        };
        RuntimeTile& t = element->lastBlock->tiles[i % kTileBlockSize];
        // Position and depth are stored as whole numbers and converted, while the two scales at 36
        // and 40 are stored as floats. The twelve 4-byte fields fill the 48-byte record exactly.
        t.x = static_cast<float>(word(0));
        t.y = static_cast<float>(word(4));
        t.index = word(8);
        t.sourceLeft = word(12);
        t.sourceTop = word(16);
        t.width = word(20);
        t.height = word(24);
        t.depth = static_cast<float>(word(28));
        t.id = word(32);
        t.xscale = real(36);
        t.yscale = real(40);
        // Unsigned, so that the shift below brings in zeros. 0x80112233 gives blend 0x112233 and
        // alpha 128 / 255, about 0.502; a signed shift would make that alpha negative.
        const auto colour = static_cast<uint32_t>(word(44));
        t.blend = static_cast<int32_t>(colour & 0xFFFFFF);
        t.alpha = static_cast<float>(colour >> 24) / 255.0f;
        t.visible = true;
        ++element->lastBlock->count;
    }
    element->built = true;
}
