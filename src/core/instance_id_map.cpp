#include "core/instance_id_map.h"

#include <bit>
#include <utility>

#include "core/instance.h"

namespace {

// A slot is taken by at most one in two, and the table shrinks once fewer than one in eight are taken.
constexpr size_t kMostTakenShift = 1;
constexpr size_t kFewestTakenShift = 3;

size_t MaskOf(const InstanceIdMap* map) { return map->slots.size() - 1; }

size_t HomeOf(int32_t id, size_t mask) { return InstanceIdMap_Home(id, mask + 1); }

// Files every entry again in a table of the new size, walking the old one in order.
void Resize(InstanceIdMap* map, size_t size) {
    std::vector<InstanceIdMapSlot> old(size);
    std::swap(old, map->slots);
    const size_t mask = size - 1;
    for (const InstanceIdMapSlot& slot : old) {
        if (slot.value == nullptr) continue;
        size_t i = HomeOf(slot.key, mask);
        while (map->slots[i].value != nullptr) i = (i + 1) & mask;
        map->slots[i] = slot;
    }
}

// The slot that files the id, or the empty slot that ends its run.
size_t SlotOf(const InstanceIdMap* map, int32_t id) {
    const size_t mask = MaskOf(map);
    size_t i = HomeOf(id, mask);
    while (map->slots[i].value != nullptr && map->slots[i].key != id) i = (i + 1) & mask;
    return i;
}

// Empties the slot at hole and moves back each later entry of its run that may stand there (its home is not
// between the hole and it), so that no run is broken and no slot needs a mark for "removed".
void EmptySlot(InstanceIdMap* map, size_t hole) {
    const size_t mask = MaskOf(map);
    for (size_t i = (hole + 1) & mask; map->slots[i].value != nullptr; i = (i + 1) & mask) {
        const size_t home = HomeOf(map->slots[i].key, mask);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            map->slots[hole] = map->slots[i];
            hole = i;
        }
    }
    map->slots[hole] = InstanceIdMapSlot{};
}

}  // namespace

size_t InstanceIdMap_Home(int32_t id, size_t slots) {
    // Ids fall in groups of sixteen neighbours that share a block of sixteen slots, four cache lines: the next id
    // made is filed beside the last one made rather than in a line of the table not read for a long time. The
    // groups' blocks are the top bits of the group's number times 2^32 / golden ratio: groups in sequence land far
    // apart and evenly spread.
    constexpr uint32_t kSpread = 0x9E3779B9u;
    constexpr int kGroupBits = 4;
    const int bits = std::countr_zero(slots);
    const int groupBits = bits < kGroupBits ? bits : kGroupBits;
    const int blockBits = bits - groupBits;
    const auto key = static_cast<uint32_t>(id);
    const uint32_t block = blockBits == 0 ? 0 : ((key >> groupBits) * kSpread) >> (32 - blockBits);
    return (static_cast<size_t>(block) << groupBits) | (key & ((1u << groupBits) - 1));
}

InstanceIdMap* Instance_IdMap() {
    static InstanceIdMap map;
    return &map;
}

bool InstanceIdMap_Insert(InstanceIdMap* map, int32_t id, CInstance* instance) {
    const size_t i = SlotOf(map, id);
    if (map->slots[i].value != nullptr) return false;
    map->slots[i] = InstanceIdMapSlot{instance, id};
    ++map->count;
    if (static_cast<size_t>(map->count) > map->slots.size() >> kMostTakenShift) Resize(map, 2 * map->slots.size());
    return true;
}

bool InstanceIdMap_Remove(InstanceIdMap* map, const CInstance* instance) {
    const size_t i = SlotOf(map, instance->id);
    if (map->slots[i].value != instance) return false;
    EmptySlot(map, i);
    --map->count;
    if (map->slots.size() > INSTANCE_ID_MAP_START_SLOTS &&
        static_cast<size_t>(map->count) < map->slots.size() >> kFewestTakenShift) {
        Resize(map, map->slots.size() / 2);
    }
    return true;
}

void IdMap_Clear(InstanceIdMap* map, bool deleteInstances) {
    InstanceIdMap filed;
    std::swap(filed, *map);
    if (!deleteInstances) return;
    for (auto slot = filed.slots.rbegin(); slot != filed.slots.rend(); ++slot) delete slot->value;
}

CInstance* Instance_FindById(int32_t id) {
    if (id < 0) return nullptr;
    const InstanceIdMap* map = Instance_IdMap();
    return map->slots[SlotOf(map, id)].value;
}

void Instance_FreeAll() {
    IdMap_Clear(Instance_IdMap(), true);
    Instance_DeleteSpareMembers();
}
