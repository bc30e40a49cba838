#include "core/instance_id_map.h"

#include "core/instance.h"
#include "core/memory_manager.h"

namespace {

constexpr int32_t kMostPerBucket = 8;
constexpr int32_t kFewestPerBucket = 2;

void Unlink(InstanceIdMapBucket* bucket, InstanceIdMapEntry* entry) {
    (entry->previous != nullptr ? entry->previous->next : bucket->first) = entry->next;
    (entry->next != nullptr ? entry->next->previous : bucket->last) = entry->previous;
}

// Files every entry again under the new bucket count, walking the old buckets in order: after a growth the entries
// of a bucket keep their filing order; after a shrink the lower old bucket's entries come first.
void Rehash(InstanceIdMap* map, int32_t buckets) {
    auto* fresh = static_cast<InstanceIdMapBucket*>(
        MemAlloc(static_cast<uint32_t>(sizeof(InstanceIdMapBucket)) * static_cast<uint32_t>(buckets), true));
    const int32_t mask = buckets - 1;
    for (int32_t b = 0; b <= map->mask; ++b) {
        for (InstanceIdMapEntry* entry = map->buckets[b].first; entry != nullptr;) {
            InstanceIdMapEntry* next = entry->next;
            InstanceIdMapBucket& bucket = fresh[entry->key & mask];
            entry->previous = bucket.last;
            entry->next = nullptr;
            (bucket.last != nullptr ? bucket.last->next : bucket.first) = entry;
            bucket.last = entry;
            entry = next;
        }
    }
    MemoryManager::Free(map->buckets);
    map->buckets = fresh;
    map->mask = mask;
}

}  // namespace

InstanceIdMap* Instance_IdMap() {
    static InstanceIdMap map{
        static_cast<InstanceIdMapBucket*>(MemAlloc(sizeof(InstanceIdMapBucket) * INSTANCE_ID_MAP_BUCKETS, true)),
        INSTANCE_ID_MAP_BUCKETS - 1, 0};
    return &map;
}

bool InstanceIdMap_Insert(InstanceIdMap* map, int32_t id, CInstance* instance) {
    InstanceIdMapBucket& bucket = map->buckets[id & map->mask];
    for (const InstanceIdMapEntry* e = bucket.first; e != nullptr; e = e->next) {
        if (e->key == id) return false;
    }
    auto* entry = static_cast<InstanceIdMapEntry*>(MemAlloc(sizeof(InstanceIdMapEntry), true));
    entry->key = id;
    entry->value = instance;
    entry->previous = bucket.last;
    (bucket.last != nullptr ? bucket.last->next : bucket.first) = entry;
    bucket.last = entry;
    ++map->count;
    if (map->count > kMostPerBucket * (map->mask + 1)) Rehash(map, 2 * (map->mask + 1));
    return true;
}

bool InstanceIdMap_Remove(InstanceIdMap* map, const CInstance* instance) {
    InstanceIdMapBucket& bucket = map->buckets[instance->id & map->mask];
    for (InstanceIdMapEntry* entry = bucket.first; entry != nullptr; entry = entry->next) {
        if (entry->value != instance) continue;
        Unlink(&bucket, entry);
        MemoryManager::Free(entry);
        --map->count;
        if (map->mask + 1 > INSTANCE_ID_MAP_BUCKETS && map->count < kFewestPerBucket * (map->mask + 1)) {
            Rehash(map, (map->mask + 1) / 2);
        }
        return true;
    }
    return false;
}

void IdMap_Clear(InstanceIdMap* map, bool deleteInstances) {
    for (int32_t b = map->mask; b >= 0; --b) {
        InstanceIdMapEntry* entry = map->buckets[b].first;
        map->buckets[b] = InstanceIdMapBucket{};
        while (entry != nullptr) {
            InstanceIdMapEntry* next = entry->next;
            if (deleteInstances) delete entry->value;
            MemoryManager::Free(entry);
            --map->count;
            entry = next;
        }
    }
    if (map->mask + 1 > INSTANCE_ID_MAP_BUCKETS) Rehash(map, INSTANCE_ID_MAP_BUCKETS);
}

CInstance* Instance_FindById(int32_t id) {
    if (id < 0) return nullptr;
    const InstanceIdMap* map = Instance_IdMap();
    for (const InstanceIdMapEntry* entry = map->buckets[id & map->mask].first; entry != nullptr;
         entry = entry->next) {
        if (entry->key == id) return entry->value;
    }
    return nullptr;
}

void Instance_FreeAll() {
    IdMap_Clear(Instance_IdMap(), true);
    Instance_DeleteSpareMembers();
}
