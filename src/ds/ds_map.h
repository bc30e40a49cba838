// CDS_Map: the script map, a hash table of key/value pairs. Keys are found by their CRC-32 hash and then by value
// comparison within the tolerance, so the real 1 and the int32 1 are one key while 0 and -0 are two. The bucket
// count is fixed at creation; iteration goes bucket by bucket, and within a bucket in insertion order.
#pragma once

#include <cstdint>

#include "core/handle_table.h"
#include "core/tagged_value.h"

struct DsMapEntry {
    TaggedValue key;
    TaggedValue value;
};

struct CHashNode {
    CHashNode* prev;
    CHashNode* next;
    uint32_t hash;
    DsMapEntry* entry;
};

struct CHashBucket {
    CHashNode* first;
    CHashNode* last;
};

struct CHash {
    CHashBucket* buckets;
    int32_t mask;  // bucket count - 1
    int32_t count;
};

uint32_t DsMapKey_Hash(const TaggedValue* key);

class CDS_Map {
public:
    static constexpr int32_t kDefaultBuckets = 256;

    // bucketCount is rounded up to a power of two; a count below 1 gives the default.
    explicit CDS_Map(int32_t bucketCount = kDefaultBuckets);
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;
    ~CDS_Map();  // clears (destroying nested structures) and frees the table

    // False when the key is present (nothing changes).
    bool Add(const TaggedValue* key, const TaggedValue* v);
    DsMapEntry* Find(const TaggedValue* key) const;
    bool Exists(const TaggedValue* key) const { return Find(key) != nullptr; }
    int32_t Size() const { return m_hash->count; }
    bool Empty() const { return m_hash->count == 0; }
    int32_t BucketCount() const { return m_hash->mask + 1; }
    void Delete(const TaggedValue* key);
    const TaggedValue* FindFirst() const;
    const TaggedValue* FindLast() const;
    const TaggedValue* FindNext(const TaggedValue* key) const;
    const TaggedValue* FindPrevious(const TaggedValue* key) const;
    // True when the key was present and its value replaced; false when the pair was added.
    bool Replace(const TaggedValue* key, const TaggedValue* v);
    // old (if given, raw storage) receives the value the key had, or a copy of v when it was absent.
    void Set(const TaggedValue* key, const TaggedValue* v, TaggedValue* old = nullptr);
    void Assign(const CDS_Map* src);
    void Clear();
    // Ends the nested structures the map owns and drops their marks, keeping every pair: the map is being ended.
    void EndNested();
    bool IsClearing() const { return m_clearing; }
    // Unique over the run: no two maps ever made share one, whichever handles they had.
    uint64_t Serial() const { return m_serial; }
    void GatherGCRefs(GCValueVisitor visit, void* context) const;
    // Add with a text key and, as value, text2 when given, else the real.
    bool AddCKeyValue(const char* key, double real, const char* text2);

    // Entries in iteration order: for (const CHashNode* n = First(); n; n = Next(n)).
    const CHashNode* First() const;
    const CHashNode* Next(const CHashNode* node) const;

    // The text form; the text is the caller's (memory-manager memory). None, with an error, when it would be
    // longer than a string holds.
    char* Write() const;
    bool Read(const char* text, bool legacy);

    // Appends a pair under the given hash without looking for the key (the older text form keeps repeats).
    CHashNode* Insert(uint32_t hash, const TaggedValue* key, const TaggedValue* v);

private:
    // Takes over src's entries after clearing this map; src is left empty.
    void Adopt(CDS_Map* src);
    CHashNode* FindNode(const TaggedValue* key, uint32_t hash) const;
    void Unlink(CHashNode* node);
    // Frees every node and entry, releasing keys and values; nested structures are destroyed when destroyNested.
    // With keepBlocks, up to kMaxSpareNodes of the blocks are kept as spares for the entries that follow (a map
    // being destroyed keeps none).
    void FreeAll(bool destroyNested, bool keepBlocks);
    void ClearKeeping(bool keepBlocks);

    CHash* m_hash;
    uint64_t m_serial;
    bool m_clearing = false;  // a clear is running: nested destruction that reaches this map again skips it
    // Node blocks a clear left for the next inserts, linked through next: a map refilled after every clear (a search's
    // answer) then goes to the memory manager for none of them.
    static constexpr int32_t kMaxSpareNodes = 2048;
    CHashNode* m_spare = nullptr;
    int32_t m_spareCount = 0;
};

inline HandleTable<CDS_Map> dsMaps;
