#include "core/instance_id_map.h"

#include "core/instance.h"
#include "core/memory_manager.h"

namespace {

void Unlink(InstanceIdMapBucket* bucket, InstanceIdMapEntry* entry) {
    (entry->previous != nullptr ? entry->previous->next : bucket->first) = entry->next;
    (entry->next != nullptr ? entry->next->previous : bucket->last) = entry->previous;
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
    return true;
}

bool InstanceIdMap_Remove(InstanceIdMap* map, const CInstance* instance) {
    InstanceIdMapBucket& bucket = map->buckets[instance->id & map->mask];
    for (InstanceIdMapEntry* entry = bucket.first; entry != nullptr; entry = entry->next) {
        if (entry->value != instance) continue;
        Unlink(&bucket, entry);
        MemoryManager::Free(entry);
        --map->count;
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

void Instance_FreeAll() { IdMap_Clear(Instance_IdMap(), true); }
