/*
 * Keeps key/value pairs in chained buckets. The low bits of a key's hash pick the bucket, whose
 * chain is searched by hash and then by value; adding, replacing and setting search this way first
 * and append a node only when the key is absent. A node keeps its hash, which is how unlinking and
 * iteration get back to its bucket. Clearing leaves node blocks as spares, which later inserts use
 * before asking for memory. Clearing and ending nested structures take DsMutex themselves; the
 * other methods here take no lock and leave that to the caller.
 */
#include "ds/ds_map.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/crc32.h"
#include "ds/ds_common.h"

namespace {

// What Insert allocates for one pair: the node first, so that freeing the node frees the block.
struct DsMapNodeBlock {
    CHashNode node;
    DsMapEntry entry;
};

// Maps are made on worker threads too (the event maps of asynchronous work).
std::atomic<uint64_t> g_lastSerial{0};

}  // namespace

// Has to agree with KeysEqual: FindNode compares values only once the hashes match, so equal keys
// that hash apart are never found as one. The kind is masked first, so a mark on the kind word
// does not change the hash.
uint32_t DsMapKey_Hash(const TaggedValue* key) {
    switch (key->kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
            return Crc32_Compute(&key->real, sizeof(double));
        case VALUE_STRING:
            return Crc32_ComputeString(Value_GetStringText(key));
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_VEC3:
        case VALUE_OBJECT:
        case VALUE_VEC4:
        case VALUE_VEC44:
        case VALUE_ACCESSOR:
            return Crc32_Compute(&key->i64, sizeof(int64_t));
        // Numbers of other kinds hash as the real they convert to, so that they find the same key as that real.
        case VALUE_INT32:
        case VALUE_ITERATOR: {
            const double real = key->i32;
            return Crc32_Compute(&real, sizeof(double));
        }
        case VALUE_INT64: {
            // Large values can share a hash: 9007199254740993 converts to 9007199254740992.0, the
            // same real as its neighbour. The value comparison then decides.
            const double real = static_cast<double>(key->i64);
            return Crc32_Compute(&real, sizeof(double));
        }
        case VALUE_BOOL:
            return Crc32_Compute(&key->real, sizeof(double));
        default:  // undefined, null, unset
            // These keys share hash 0, so they sit in bucket 0 whatever the table size.
            return 0;
    }
}

CDS_Map::CDS_Map(int32_t bucketCount) : m_serial(++g_lastSerial) {
    if (bucketCount < 1) bucketCount = kDefaultBuckets;
    // A power of two lets hash & mask stand in for a modulo: 1000 gives 1024 buckets and mask
    // 1023. Requests above 1048576 are cut to that.
    const uint32_t buckets = std::bit_ceil(static_cast<uint32_t>(std::min(bucketCount, 1 << 20)));
    m_hash = static_cast<CHash*>(MemAlloc(sizeof(CHash), true));
    // The bucket ends are not set anywhere else here, so First and Insert rely on this block
    // coming back zeroed.
    m_hash->buckets = static_cast<CHashBucket*>(MemAlloc(buckets * sizeof(CHashBucket), true));
    m_hash->mask = static_cast<int32_t>(buckets - 1);
    m_hash->count = 0;
}

CDS_Map::~CDS_Map() {
    // Passing false keeps this clear from adding spares; the loop below frees those left by
    // earlier clears. Their keys and values were released when they became spares.
    ClearKeeping(false);
    while (m_spare != nullptr) {
        CHashNode* next = m_spare->next;
        MemoryManager::Free(m_spare);
        m_spare = next;
    }
    MemoryManager::Free(m_hash->buckets);
    MemoryManager::Free(m_hash);
}

namespace {

// Two texts compare byte by byte; other pairs (and texts without a record) by the value comparison.
bool KeysEqual(const TaggedValue* stored, const TaggedValue* key) {
    if (stored->kind == VALUE_STRING && key->kind == VALUE_STRING && stored->str != nullptr && key->str != nullptr &&
        stored->str->text != nullptr && key->str->text != nullptr) {
        return stored->str == key->str || std::strcmp(stored->str->text, key->str->text) == 0;
    }
    return DsValue_Compare(stored, key) == 0;
}

}  // namespace

CHashNode* CDS_Map::FindNode(const TaggedValue* key, uint32_t hash) const {
    for (CHashNode* node = m_hash->buckets[hash & static_cast<uint32_t>(m_hash->mask)].first; node != nullptr;
         node = node->next) {
        // The stored hash is tested first, which spares most neighbours in the chain the value
        // comparison. When a key was inserted twice, the older pair is the one found.
        if (node->hash == hash && KeysEqual(&node->entry->key, key)) return node;
    }
    return nullptr;
}

DsMapEntry* CDS_Map::Find(const TaggedValue* key) const {
    CHashNode* node = FindNode(key, DsMapKey_Hash(key));
    return node != nullptr ? node->entry : nullptr;
}

CHashNode* CDS_Map::Insert(uint32_t hash, const TaggedValue* key, const TaggedValue* v) {
    // A node and its entry live and die together: one block holds both, freed through the node.
    DsMapNodeBlock* block = nullptr;
    if (m_spare != nullptr) {
        // The cast holds because node is the first member of the block, so a spare node's address
        // is also its block's address.
        block = reinterpret_cast<DsMapNodeBlock*>(m_spare);
        m_spare = m_spare->next;
        --m_spareCount;
    } else {
        block = static_cast<DsMapNodeBlock*>(MemAlloc(sizeof(DsMapNodeBlock), false));
    }
    DsMapEntry* entry = &block->entry;
    // The entry is raw storage here, either new memory or a spare whose values were released, so
    // it is filled with Copy and not with Store, which replaces a live value.
    DsValue_Copy(&entry->key, key);
    DsValue_Copy(&entry->value, v);
    CHashNode* node = &block->node;
    CHashBucket& bucket = m_hash->buckets[hash & static_cast<uint32_t>(m_hash->mask)];
    // Appending at the tail is what gives insertion order within a bucket.
    node->prev = bucket.last;
    node->next = nullptr;
    node->hash = hash;
    node->entry = entry;
    if (bucket.last != nullptr) {
        bucket.last->next = node;
    } else {
        bucket.first = node;
    }
    bucket.last = node;
    ++m_hash->count;
    return node;
}

bool CDS_Map::Add(const TaggedValue* key, const TaggedValue* v) {
    const uint32_t hash = DsMapKey_Hash(key);
    if (FindNode(key, hash) != nullptr) return false;
    Insert(hash, key, v);
    return true;
}

bool CDS_Map::AddCKeyValue(const char* key, double real, const char* text2) {
    TaggedValue k;
    TaggedValue v;
    Value_InitUndefined(&k);
    Value_MakeString(&k, key);
    if (text2 != nullptr) {
        Value_InitUndefined(&v);
        Value_MakeString(&v, text2);
    } else {
        Value_InitReal(&v, real);
    }
    const bool added = Add(&k, &v);
    // The map holds its own copies, so both locals are released whether or not the pair went in.
    DsValue_Release(&k);
    DsValue_Release(&v);
    return added;
}

// The block goes straight back to the memory manager, not to the spares, and Ds_DestroyNested is
// not called for the value.
void CDS_Map::Unlink(CHashNode* node) {
    // A node without a neighbour on one side is an end of the chain, so the bucket's own pointer
    // is updated in its place.
    CHashBucket& bucket = m_hash->buckets[node->hash & static_cast<uint32_t>(m_hash->mask)];
    (node->prev != nullptr ? node->prev->next : bucket.first) = node->next;
    (node->next != nullptr ? node->next->prev : bucket.last) = node->prev;
    DsValue_Release(&node->entry->key);
    DsValue_Release(&node->entry->value);
    MemoryManager::Free(node);
    --m_hash->count;
}

void CDS_Map::Delete(const TaggedValue* key) {
    CHashNode* node = FindNode(key, DsMapKey_Hash(key));
    if (node != nullptr) Unlink(node);
}

const CHashNode* CDS_Map::First() const {
    for (int32_t b = 0; b <= m_hash->mask; ++b) {
        if (m_hash->buckets[b].first != nullptr) return m_hash->buckets[b].first;
    }
    return nullptr;
}

const CHashNode* CDS_Map::Next(const CHashNode* node) const {
    if (node->next != nullptr) return node->next;
    // The node's hash tells which bucket to leave: with mask 255, hash 0x1234 lies in bucket 52,
    // so the search goes on from 53. The node must still be in the table.
    for (int32_t b = static_cast<int32_t>(node->hash & static_cast<uint32_t>(m_hash->mask)) + 1; b <= m_hash->mask;
         ++b) {
        if (m_hash->buckets[b].first != nullptr) return m_hash->buckets[b].first;
    }
    return nullptr;
}

const TaggedValue* CDS_Map::FindFirst() const {
    const CHashNode* node = First();
    return node != nullptr ? &node->entry->key : nullptr;
}

const TaggedValue* CDS_Map::FindLast() const {
    const CHashNode* last = nullptr;
    // Goes through the whole table, since the last bucket in use holds the pair that First and
    // Next reach last.
    for (int32_t b = 0; b <= m_hash->mask; ++b) {
        if (m_hash->buckets[b].last != nullptr) last = m_hash->buckets[b].last;
    }
    return last != nullptr ? &last->entry->key : nullptr;
}

// Walks the pairs from the start without using the hash, so the cost grows with the map. Null
// means either that the key is absent or that it is the last one.
const TaggedValue* CDS_Map::FindNext(const TaggedValue* key) const {
    for (const CHashNode* node = First(); node != nullptr; node = Next(node)) {
        if (DsValue_Compare(key, &node->entry->key) == 0) {
            const CHashNode* next = Next(node);
            return next != nullptr ? &next->entry->key : nullptr;
        }
    }
    return nullptr;
}

const TaggedValue* CDS_Map::FindPrevious(const TaggedValue* key) const {
    const CHashNode* previous = nullptr;
    for (const CHashNode* node = First(); node != nullptr; node = Next(node)) {
        if (DsValue_Compare(key, &node->entry->key) == 0) {
            return previous != nullptr ? &previous->entry->key : nullptr;
        }
        previous = node;
    }
    return nullptr;
}

bool CDS_Map::Replace(const TaggedValue* key, const TaggedValue* v) {
    const uint32_t hash = DsMapKey_Hash(key);
    if (CHashNode* node = FindNode(key, hash)) {
        // Only the value changes; the key keeps its stored form and its place in the iteration,
        // while Set rewrites the key as well.
        DsValue_Store(&node->entry->value, v);
        return true;
    }
    Insert(hash, key, v);
    return false;
}

void CDS_Map::Set(const TaggedValue* key, const TaggedValue* v, TaggedValue* old) {
    const uint32_t hash = DsMapKey_Hash(key);
    CHashNode* node = FindNode(key, hash);
    if (node == nullptr) {
        if (old != nullptr) DsValue_Copy(old, v);
        Insert(hash, key, v);
        return;
    }
    // Has to be copied out before the stores below overwrite it. The node can stay in its bucket,
    // because FindNode matched it on the same hash.
    if (old != nullptr) DsValue_Copy(old, &node->entry->value);
    // The key takes the given form too: a key stored as an int32 becomes the real it was set with.
    DsValue_Store(&node->entry->key, key);
    DsValue_Store(&node->entry->value, v);
}

void CDS_Map::FreeAll(bool destroyNested, bool keepBlocks) {
    for (int32_t b = 0; b <= m_hash->mask; ++b) {
        CHashNode* node = m_hash->buckets[b].first;
        while (node != nullptr) {
            // Read now, because the node is about to be freed or have its next pointer reused for
            // the spare list.
            CHashNode* next = node->next;
            DsMapEntry* entry = node->entry;
            // Plain pairs (the usual reals) hold nothing to release or destroy.
            if (!DsValue_IsPlain(entry->key.kind) || !DsValue_IsPlain(entry->value.kind)) {
                // Comes before the release, while the value still names the structure to destroy.
                if (destroyNested) Ds_DestroyNested(&entry->value);
                DsValue_Release(&entry->key);
                DsValue_Release(&entry->value);
            }
            // Clearing 3000 pairs with no spares yet keeps 2048 blocks and frees 952.
            if (keepBlocks && m_spareCount < kMaxSpareNodes) {
                node->next = m_spare;
                m_spare = node;
                ++m_spareCount;
            } else {
                MemoryManager::Free(node);
            }
            node = next;
        }
        // Until this point the bucket still names freed or recycled nodes, and count is stale
        // until the loop ends, so code reached through Ds_DestroyNested must not walk this map.
        m_hash->buckets[b].first = m_hash->buckets[b].last = nullptr;
    }
    m_hash->count = 0;
}

void CDS_Map::Clear() { ClearKeeping(true); }

void CDS_Map::ClearKeeping(bool keepBlocks) {
    // ds_map_clear already holds this mutex when it gets here, so it has to be one that the same
    // thread can take again.
    NamedMutexLock lock(DsMutex());
    m_clearing = true;
    FreeAll(true, keepBlocks);
    m_clearing = false;
}

void CDS_Map::EndNested() {
    NamedMutexLock lock(DsMutex());
    m_clearing = true;
    for (const CHashNode* node = First(); node != nullptr; node = Next(node)) {
        TaggedValue* value = &node->entry->value;
        if ((value->kind & DS_MARKS) == 0) continue;
        Ds_DestroyNested(value);
        // Without its mark the value is a bare handle, so a later clear does not destroy the
        // structure a second time.
        value->kind &= VALUE_KIND_MASK;
    }
    m_clearing = false;
}

void CDS_Map::Assign(const CDS_Map* src) {
    // Freeing first would empty the very map being copied.
    if (src == this) return;
    FreeAll(false, true);
    if (src == nullptr) return;
    for (const CHashNode* node = src->First(); node != nullptr; node = src->Next(node)) {
        const TaggedValue* key = &node->entry->key;
        // Insert picks the bucket by this map's own mask, so the iteration order can differ from
        // the source's when the bucket counts differ. Repeated keys are carried over, as nothing
        // is looked up.
        CHashNode* copy = Insert(DsMapKey_Hash(key), key, &node->entry->value);
        // The copy does not take over the nested structures: only the source keeps the marks that own them.
        copy->entry->value.kind &= VALUE_KIND_MASK;
    }
}

void CDS_Map::Adopt(CDS_Map* src) {
    Clear();
    // src gets the table just emptied. The bucket count moves with the table, while the spares and
    // the serial stay with their maps.
    std::swap(m_hash, src->m_hash);
}

// Every key and value, in iteration order.
void CDS_Map::GatherGCRefs(GCValueVisitor visit, void* context) const {
    for (const CHashNode* node = First(); node != nullptr; node = Next(node)) {
        visit(&node->entry->key, context);
        visit(&node->entry->value, context);
    }
}
