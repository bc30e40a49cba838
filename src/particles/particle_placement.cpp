// Particle systems on room layers (version-2 data): creation on a layer, moves between layers and depths, and the
// placement again at each room start. Older data draws systems by depth and skips all of this.
#include <algorithm>
#include <vector>

#include "core/game_data_flags.h"
#include "core/value_conversion.h"
#include "particles/particle_system.h"
#include "world/layer.h"
#include "world/room.h"

namespace {

// Systems whose depth changed since the last flush, each once.
std::vector<int32_t> pendingDepth;

// A new particle-system element for the system on the layer, or (none given) on a layer of the room at the depth,
// made as a dynamic layer when the room has none there; when no layer takes it, it is freed.
int32_t AddElement(CRoom* room, CLayer* layer, int32_t index, int32_t depth) {
    if (room == nullptr) return -1;
    auto* element = static_cast<CLayerParticleElement*>(ElementPool_Alloc(eLayerElement_Particle));
    element->system = index;
    if (layer == nullptr) layer = Layer_FindAtDepth(room, depth, false);
    const int32_t id = layer != nullptr ? Layer_AddElement(room, layer, element, true)
                                        : Layer_AddElementAtDepth(room, depth, element, true, true);
    if (id < 0) ElementPool_Free(element);
    return id;
}

void PlaceAtDepth(int32_t index, ParticleSystem& s) {
    s.layerElement = AddElement(CurrentRoom, nullptr, index, Real_TruncateInt32(s.depth));
}

void RemoveElement(ParticleSystem& s) {
    if (s.layerElement != -1) Layer_DeleteElement(CurrentRoom, s.layerElement, true, false);
    s.layerElement = -1;
}

}  // namespace

int32_t ParticleSystem_Create(int32_t layerId, bool persistent) {
    CLayer* layer = nullptr;
    if (LayerModeEnabled && layerId != -1) {
        CRoom* target = Layer_GetTargetRoom();
        layer = Layer_FindById(target, layerId);
        if (layer == nullptr) return -1;
        // A layer of another room cannot hold it: it goes to depth 0 of the current room instead.
        if (target != CurrentRoom) layer = nullptr;
    }
    const int32_t index = ParticleSystem_NewSlot();
    if (!LayerModeEnabled) return index;
    ParticleSystem& s = *ParticleSystem_Get(index);
    s.destroyAtRoomEnd = !persistent;
    if (CurrentRoom == nullptr) return index;  // placed when the first room starts
    s.layerElement = AddElement(CurrentRoom, layer, index, 0);
    if (s.layerElement < 0) {
        ParticleSystem_FreeSlot(index);
        return -1;
    }
    if (layerId != -1 && layer != nullptr) s.depth = static_cast<float>(layer->depth);
    return index;
}

void ParticleSystem_Clear(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    Particles_Clear(index);
    ParticleEmitter_DestroyAll(index);
    if (LayerModeEnabled) RemoveElement(*s);
    *s = ParticleSystem();
}

void ParticleSystem_SetDepth(int32_t index, float depth) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    s->depth = depth;
    if (LayerModeEnabled && std::find(pendingDepth.begin(), pendingDepth.end(), index) == pendingDepth.end()) {
        pendingDepth.push_back(index);
    }
}

void ParticleSystem_FlushDepthChanges() {
    for (int32_t index : pendingDepth) {
        ParticleSystem* s = ParticleSystem_Get(index);
        if (s == nullptr) continue;
        RemoveElement(*s);
        PlaceAtDepth(index, *s);
    }
    pendingDepth.clear();
}

void ParticleSystem_SetLayer(int32_t index, int32_t layerId) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || !LayerModeEnabled) return;
    RemoveElement(*s);
    CRoom* target = Layer_GetTargetRoom();
    CLayer* layer = Layer_FindById(target, layerId);
    if (layer != nullptr && target == CurrentRoom) {
        s->layerElement = AddElement(CurrentRoom, layer, index, 0);
        if (s->layerElement >= 0) {
            s->depth = static_cast<float>(layer->depth);
            return;
        }
    }
    PlaceAtDepth(index, *s);
}

int32_t ParticleSystem_GetLayer(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || s->layerElement == -1) return -1;
    CLayer* layer = nullptr;
    return Layer_FindElement(CurrentRoom, s->layerElement, &layer) != nullptr && layer != nullptr ? layer->id : -1;
}

void ParticleSystem_RoomEnd() {
    if (!LayerModeEnabled) return;
    for (int32_t index = 0; index < ParticleSystem_CountSlots(); ++index) {
        ParticleSystem* s = ParticleSystem_Get(index);
        if (s == nullptr) continue;
        CLayer* layer = nullptr;
        if (s->layerElement != -1 && Layer_FindElement(CurrentRoom, s->layerElement, &layer) != nullptr &&
            layer != nullptr && !layer->dynamic && !layer->name.empty()) {
            s->layerName = layer->name;
        }
        RemoveElement(*s);
        if (s->destroyAtRoomEnd) ParticleSystem_Destroy(index);
    }
    pendingDepth.clear();
}

void ParticleSystem_RoomStart() {
    if (!LayerModeEnabled || CurrentRoom == nullptr) return;
    for (int32_t index = 0; index < ParticleSystem_CountSlots(); ++index) {
        ParticleSystem* s = ParticleSystem_Get(index);
        if (s == nullptr || s->layerElement != -1) continue;
        CLayer* layer = nullptr;
        if (!s->layerName.empty()) {
            layer = Layer_FindByName(CurrentRoom, s->layerName.c_str());
            if (layer == nullptr) {
                layer = Layer_Create(CurrentRoom, Real_TruncateInt32(s->depth), s->layerName.c_str());
            }
        }
        s->layerElement = AddElement(CurrentRoom, layer, index, Real_TruncateInt32(s->depth));
    }
}
