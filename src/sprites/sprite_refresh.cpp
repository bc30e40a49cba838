/*
 * Walks both instance lists of the current room and renews the box of each instance with a
 * matching spriteIndex; without a current room it does nothing.
 */
#include "sprites/sprite_refresh.h"

#include "collision/bounding_box.h"
#include "core/instance.h"
#include "world/room.h"

namespace {

void RefreshList(const InstanceList& list, int32_t spriteIndex) {
    for (CInstance* instance = list.first; instance != nullptr; instance = instance->next) {
        if (instance->spriteIndex != spriteIndex) continue;
        // Marked before the call, so the old box is not taken as current.
        instance->flags |= INSTANCE_BBOX_STALE;
        CInstance_FreshBox(instance);
    }
}

}  // namespace

void Sprite_RefreshInstances(int32_t spriteIndex) {
    if (CurrentRoom == nullptr) return;
    RefreshList(CurrentRoom->activeInstances, spriteIndex);
    RefreshList(CurrentRoom->deactivatedInstances, spriteIndex);
}
