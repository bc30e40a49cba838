/*
 * Keeps the object table, a hash of linked buckets, and builds it from the OBJT chunk. Object_Load
 * reads the records into objects, rejects looping parent chains, then has Object_LinkAll link
 * parents, inherit events and widen collision events, in that order, as each stage reads what the
 * one before produced. Event maps of several objects share the same CEvent pointers; the event's
 * owner index decides which object deletes it. Teardown therefore strips borrowed events from
 * every object before the first one is destroyed.
 */
#include "world/object.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/object_registry.h"
#include "core/shared_string.h"
#include "core/timing.h"
#include "datafile/game_data_image.h"
#include "world/event.h"
#include "world/event_lists.h"
#include "world/instance_object.h"

namespace object_table_detail {
// Static storage starts zeroed, so every bucket is a valid empty list even before Object_Init
// runs.
Bucket g_buckets[kBuckets];
}  // namespace object_table_detail

using namespace object_table_detail;

namespace {

// Counts slots handed out, not live objects: empty slots of the chunk are included and
// Object_Delete does not lower it, so a deleted index is not given out again.
int32_t g_objectCount = 0;

constexpr char kUndefinedName[] = "<undefined>";

// Appends without looking for an existing node of that key, so the caller must bring an unused
// index. Appending keeps each bucket in insertion order, which table order builds on.
void Table_Insert(int32_t key, CObject* object) {
    auto* node = new Node{nullptr, nullptr, key, object};
    // The mask stands in for a modulo and needs kBuckets to be a power of two: with 512 buckets,
    // keys 3 and 515 share bucket 3.
    Bucket& bucket = g_buckets[key & (kBuckets - 1)];
    node->previous = bucket.last;
    (bucket.last != nullptr ? bucket.last->next : bucket.first) = node;
    bucket.last = node;
}

// Frees the node but not the object, which passes to the caller; null when the key is not in the
// table.
CObject* Table_Remove(int32_t key) {
    Bucket& bucket = g_buckets[key & (kBuckets - 1)];
    for (Node* node = bucket.first; node != nullptr; node = node->next) {
        if (node->key != key) continue;
        (node->previous != nullptr ? node->previous->next : bucket.first) = node->next;
        (node->next != nullptr ? node->next->previous : bucket.last) = node->previous;
        CObject* object = node->value;
        delete node;
        return object;
    }
    return nullptr;
}

// True when an instance anywhere (a room, a stored room, a pending object change) is bound to the object.
bool HasBoundInstance(const CObject* object) {
    const ObjectRegistry& registry = ObjectRegistry_Get();
    for (int32_t i = 0; i < registry.count; ++i) {
        const ZARaziduRira* entry = registry.slots[i];
        // The kind has to be checked before the cast, as the registry also holds entries that are
        // not instances.
        if (entry == nullptr || entry->objectKind != OBJECT_KIND_INSTANCE) continue;
        const auto* instance = static_cast<const CInstance*>(entry);
        if (instance->object == object || instance->previousObject == object) return true;
    }
    return false;
}

// True when following the parent indexes up from the object never comes back to it.
bool HasAcyclicAncestry(const CObject* object) {
    int32_t steps = 0;
    for (int32_t index = object->parentIndex; index >= 0 && index <= kMaxObjectIndex;) {
        // The step count catches a loop further up that never returns to this object. With 8
        // objects where 5 has parent 6, and 6 and 7 are each other's parent, the walk from 5 never
        // meets 5 again, but its ninth step exceeds 8 and answers false. A chain without a loop
        // has fewer steps than there are objects.
        if (index == object->objectIndex || ++steps > g_objectCount) return false;
        const CObject* above = Object_Find(index);
        // A parent index that names no object ends the chain as a root would.
        if (above == nullptr) break;
        index = above->parentIndex;
    }
    return true;
}

// A reader of an object record's words that reports the chunk damaged at the first one outside the image.
class RecordReader {
public:
    RecordReader(ChunkReader& chunk, uint32_t record) : m_chunk(chunk), m_record(record) {}

    bool U32(uint64_t at, uint32_t& out) {
        if (m_chunk.Image().ReadU32(at, out)) return true;
        m_chunk.Damaged("object record at %u lies outside the file", m_record);
        return false;
    }
    bool I32(uint64_t at, int32_t& out) {
        uint32_t word = 0;
        if (!U32(at, word)) return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool F32(uint64_t at, float& out) {
        uint32_t word = 0;
        if (!U32(at, word)) return false;
        // Copies the bits instead of converting the number: the word 0x3F800000 becomes 1.0f, not
        // 1065353216.
        std::memcpy(&out, &word, sizeof out);
        return true;
    }
    // A count at `at` followed by that many words, all inside the image.
    bool List(uint64_t at, uint32_t& count) {
        if (!U32(at, count)) return false;
        // The size is computed in 64 bits, since a count of 0x40000000 times 4 would wrap to 0 in
        // 32 bits and pass the test. After success the caller may read the entries without
        // checking each one.
        if (m_chunk.Image().Contains(at + 4, 4ull * count)) return true;
        m_chunk.Damaged("a list of %u entries at %llu runs past the end of the file", count,
                        static_cast<unsigned long long>(at));
        return false;
    }

private:
    ChunkReader& m_chunk;
    uint32_t m_record;
};

}  // namespace

CObject::CObject(int32_t index) : objectIndex(index) {}

// Clear reads the owner of each event in the map, borrowed ones included, so the objects that
// supplied them must still be alive or the borrowed entries stripped beforehand.
CObject::~CObject() { Clear(); }

void CObject::Clear() {
    // A widened collision event stands under several keys: each own event is freed once.
    std::vector<CEvent*> own;
    for (int32_t slot = 0; slot < events.Capacity(); ++slot) {
        if (events.Occupied(slot) && events.At(slot).value->owner == objectIndex) own.push_back(events.At(slot).value);
    }
    // Sorting brings equal pointers together so that unique can drop the repeats. An event against
    // object 5 that was widened to 7 and 8 is collected three times and deleted once.
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    for (CEvent* event : own) delete event;
    events.Clear();
    ++Instance_DrawChanges;
    ClearInstanceLists();
    MemoryManager::Free(name);
    name = nullptr;
    parent = nullptr;
    shapePoints.clear();
    usesPhysics = isSensor = awake = kinematic = false;
    // This also drops OBJECT_COLLISIONS_EXPANDED, so ExpandCollisionEvents will do its work again
    // on an object that is filled anew.
    flags = OBJECT_VISIBLE | OBJECT_COLLISIONS_ENABLED;
    spriteIndex = -1;
    depth = 0;
    parentIndex = -1;
    maskIndex = -1;
}

// The old name is freed before the text is read, so the text must not point into this object's own
// name.
void CObject::SetName(const char* text) {
    MemoryManager::Free(name);
    name = text != nullptr && text[0] != '\0' ? String_Dup(text) : nullptr;
}

// The record holds eight words, then a physics block from format 6 on, then the event lists. On
// failure the object is left partly filled; events already entered belong to it and go with its
// next Clear.
bool CObject::LoadFromChunk(ChunkReader& chunk, uint32_t record, int32_t formatVersion) {
    Clear();
    RecordReader r(chunk, record);
    uint32_t nameOffset = 0, sprite = 0, visible = 0, solid = 0, persistent = 0;
    // The ull offsets widen the sum to 64 bits: a record at 0xFFFFFFFE plus 4 stays beyond the
    // image rather than wrapping round to 2.
    if (!r.U32(record, nameOffset) || !r.U32(record + 4ull, sprite) || !r.U32(record + 8ull, visible) ||
        !r.U32(record + 12ull, solid) || !r.I32(record + 16ull, depth) || !r.U32(record + 20ull, persistent) ||
        !r.I32(record + 24ull, parentIndex) || !r.I32(record + 28ull, maskIndex)) {
        return false;
    }
    const char* text = nullptr;
    if (!chunk.ReadText(nameOffset, text)) return false;
    SetName(text);
    // Sprite indexes with bits 28 to 30 clear carry the build marker in bit 31.
    if ((sprite & 0x70000000u) == 0) {
        // A field of 0x80000005 sets the marker and leaves sprite 5. A field of 0xFFFFFFFF has
        // bits 28 to 30 set, so it skips this block and ends up as spriteIndex -1.
        Object_BuildMarker |= sprite & 0x80000000u;
        sprite &= 0x7FFFFFFFu;
    }
    spriteIndex = static_cast<int32_t>(sprite);
    flags = OBJECT_COLLISIONS_ENABLED | (visible != 0 ? OBJECT_VISIBLE : 0) | (solid != 0 ? OBJECT_SOLID : 0) |
            (persistent != 0 ? OBJECT_PERSISTENT : 0);

    uint64_t at = record + 32ull;
    // The block is nine words (36 bytes), with three more (12 bytes) from format 9 on. The shape
    // points thus begin at record + 68 in formats 6 to 8 and at record + 80 from 9.
    if (formatVersion >= 6) {
        uint32_t physics = 0, sensor = 0, pointCount = 0;
        if (!r.U32(at, physics) || !r.U32(at + 4, sensor) || !r.I32(at + 8, collisionShape) ||
            !r.F32(at + 12, density) || !r.F32(at + 16, restitution) || !r.I32(at + 20, collisionGroup) ||
            !r.F32(at + 24, linearDamping) || !r.F32(at + 28, angularDamping) || !r.U32(at + 32, pointCount)) {
            return false;
        }
        usesPhysics = physics != 0;
        isSensor = sensor != 0;
        at += 36;
        if (formatVersion >= 9) {
            uint32_t awakeWord = 0, kinematicWord = 0;
            if (!r.F32(at, friction) || !r.U32(at + 4, awakeWord) || !r.U32(at + 8, kinematicWord)) return false;
            awake = awakeWord != 0;
            kinematic = kinematicWord != 0;
            at += 12;
        } else {
            // Formats 6 to 8 do not store these three values, so they get fixed ones.
            friction = 0.2f;
            awake = true;
            kinematic = false;
        }
        // Each point is two floats. Checking the whole run first keeps a damaged count from sizing
        // the vector, and lets the reads below ignore their results.
        if (!chunk.Image().Contains(at, 8ull * pointCount)) {
            chunk.Damaged("object %d: %u shape points run past the end of the file", objectIndex, pointCount);
            return false;
        }
        shapePoints.resize(pointCount);
        for (ShapePoint& point : shapePoints) {
            r.F32(at, point.x);
            r.F32(at + 4, point.y);
            at += 8;
        }
    }

    uint32_t typeCount = 0;
    if (!r.List(at, typeCount)) return false;
    for (uint32_t type = 0; type < typeCount; ++type) {
        uint32_t list = 0, eventCount = 0;
        // The position in the outer list is the event type. Its entry leads to a list of event
        // record offsets, and each event record starts with the subtype. List has already checked
        // that this word lies inside the image.
        r.U32(at + 4 + 4ull * type, list);
        if (!r.List(list, eventCount)) return false;
        for (uint32_t e = 0; e < eventCount; ++e) {
            uint32_t eventRecord = 0;
            int32_t subtype = 0;
            r.U32(list + 4ull + 4ull * e, eventRecord);
            if (!r.I32(eventRecord, subtype)) return false;
            auto* event = new CEvent();
            event->owner = objectIndex;
            if (!event->Load(chunk, eventRecord + 4)) {
                // The event is not in the map yet, so Clear would not find it.
                delete event;
                return false;
            }
            const int64_t key = EventKey(static_cast<int32_t>(type), subtype);
            // Clear emptied the map and inheritance comes only after loading, so whatever is found
            // here is this object's own event. For a new key Get gives null and the delete does
            // nothing.
            delete events.Get(key);  // a later duplicate replaces the earlier event
            events.Insert(key, event);
        }
    }
    return true;
}

// A collision event this object supplies counts as its own under the widened keys too, because
// widening keeps the owner.
CEvent* CObject::GetOwnEvent(int32_t type, int32_t subtype) const {
    CEvent* event = GetEvent(type, subtype);
    return event != nullptr && event->owner == objectIndex ? event : nullptr;
}

// Follows parent indexes rather than pointers, so it does not need the links. It has no step
// limit: it relies on the chain being free of loops, as Object_Load checks.
bool CObject::IsDescendantOf(int32_t ancestor) const {
    for (int32_t index = parentIndex; index >= 0;) {
        if (index == ancestor) return true;
        const CObject* above = Object_Find(index);
        if (above == nullptr) return false;
        index = above->parentIndex;
    }
    return false;
}

void CObject::AddInstance(CInstance* instance) {
    ObjectInstanceList_Append(&instances, instance);
    // Goes by the parent pointers, so an instance added before the objects are linked is not filed
    // under the ancestors.
    for (CObject* o = this; o != nullptr; o = o->parent) {
        ObjectInstanceList_Append(&o->instancesWithDescendants, instance);
    }
}

void CObject::RemoveInstance(CInstance* instance) { ObjectInstanceList_RemoveInstance(instance); }

void CObject::ClearInstanceLists() {
    ObjectInstanceList_Clear(&instances);
    ObjectInstanceList_Clear(&instancesWithDescendants);
}

// The outcome does not depend on which object is visited first: an ancestor that has already
// inherited holds its own events plus those from above it, the same ones this walk would meet
// next.
void CObject::InheritEvents() {
    ++Instance_DrawChanges;
    for (int32_t index = parentIndex; index >= 0;) {
        const CObject* ancestor = Object_Find(index);
        if (ancestor == nullptr) return;
        for (int32_t slot = 0; slot < ancestor->events.Capacity(); ++slot) {
            if (!ancestor->events.Occupied(slot)) continue;
            const EventMap::Entry& entry = ancestor->events.At(slot);
            // The first event to take a key keeps it. If parent and grandparent both supply a
            // create event, the parent's is entered and the grandparent's is passed over.
            if (events.Find(entry.key) < 0) events.Insert(entry.key, entry.value);
        }
        index = ancestor->parentIndex;
    }
}

void CObject::ExpandCollisionEvents() {
    if ((flags & OBJECT_COLLISIONS_EXPANDED) != 0) return;
    // The parent's map is copied from further down, so it has to be widened first; the recursion
    // climbs to the topmost ancestor not yet expanded.
    if (parent != nullptr && (parent->flags & OBJECT_COLLISIONS_EXPANDED) == 0) parent->ExpandCollisionEvents();

    struct Pair {
        CEvent* event;
        const CObject* target;
    };
    // AddCollisionToDescendants inserts into the very map scanned here, so the pairs are gathered
    // before the first insertion.
    std::vector<Pair> pairs;
    pairs.reserve(256);
    for (int32_t slot = 0; slot < events.Capacity(); ++slot) {
        if (!events.Occupied(slot)) continue;
        const EventMap::Entry& entry = events.At(slot);
        if (EventKey_Type(entry.key) != EVENT_COLLISION) continue;
        // The subtype of a collision event is the index of the object collided with. Without
        // children there is nothing to widen to.
        const CObject* target = Object_Find(EventKey_Subtype(entry.key));
        if (target != nullptr && target->children.Count() > 0) pairs.push_back({entry.value, target});
    }
    for (const Pair& pair : pairs) AddCollisionToDescendants(pair.event, pair.target);

    if (parent != nullptr) {
        // Runs after this object's own widening, so its overrides win. If it and its parent both
        // have an event against 5, and 7 is a child of 5, key 7 already holds this object's event
        // and the parent's widened one is skipped.
        for (int32_t slot = 0; slot < parent->events.Capacity(); ++slot) {
            if (!parent->events.Occupied(slot)) continue;
            const EventMap::Entry& entry = parent->events.At(slot);
            if (EventKey_Type(entry.key) != EVENT_COLLISION || !Object_Exists(EventKey_Subtype(entry.key))) continue;
            if (events.Find(entry.key) < 0) events.Insert(entry.key, entry.value);
        }
    }
    flags |= OBJECT_COLLISIONS_EXPANDED;
}

void CObject::AddCollisionToDescendants(CEvent* event, const CObject* target) {
    for (int32_t slot = 0; slot < target->children.Capacity(); ++slot) {
        if (!target->children.Occupied(slot)) continue;
        const CObject* child = target->children.At(slot).value;
        const int64_t key = EventKey(EVENT_COLLISION, child->objectIndex);
        // Skipping the child skips its whole subtree. With events against 5 and 7, where 7 is a
        // child of 5 and 9 a child of 7, the event for 5 stops at 7, and 9 gets the event for 7
        // when that pair's turn comes.
        if (events.Find(key) >= 0) continue;  // a more specific event covers the child's subtree
        events.Insert(key, event);
        AddCollisionToDescendants(event, child);
    }
}

void CObject::StripInheritedEvents() {
    // Removal changes the map, so the keys are noted first and each slot is looked up again. The
    // owner is read through the event pointer, so this must run while the suppliers still exist.
    std::vector<int64_t> inherited;
    for (int32_t slot = 0; slot < events.Capacity(); ++slot) {
        if (events.Occupied(slot) && events.At(slot).value->owner != objectIndex) {
            inherited.push_back(events.At(slot).key);
        }
    }
    for (int64_t key : inherited) events.RemoveAt(events.Find(key));
    ++Instance_DrawChanges;
}

// Returning early leaves the children unvisited as well, so an object that has either flag also
// ends the marking for the branch below it.
void CObject::MarkIndexedOnDemand() {
    if ((flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) != 0) return;
    flags |= OBJECT_INDEXED_ON_DEMAND;
    for (int32_t slot = 0; slot < children.Capacity(); ++slot) {
        if (children.Occupied(slot)) children.At(slot).value->MarkIndexedOnDemand();
    }
}

void Object_Init() { Object_Free(); }

bool Object_Load(ChunkReader& chunk, int32_t formatVersion) {
    std::vector<uint32_t> offsets;
    // The list is read before the old table is freed: if it is damaged, the existing objects stay.
    // A failure after this point leaves the new table partly filled.
    if (!chunk.ReadWordList(0, offsets)) return false;
    Object_Free();
    g_objectCount = static_cast<int32_t>(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        // An offset of 0 is an empty slot that still uses up its index. Offsets 100, 0, 300 give
        // objects 0 and 2 and a count of 3, so the next Object_Add answers 3.
        if (offsets[i] == 0) continue;
        auto* object = new CObject(static_cast<int32_t>(i));
        // Entered before its record is read, so that Object_Free still reaches the object when
        // loading fails.
        Table_Insert(object->objectIndex, object);
        if (!object->LoadFromChunk(chunk, offsets[i], formatVersion)) return false;
    }
    bool acyclic = true;
    Object_ForEach([&](CObject* object) {
        // Must come before linking, because InheritEvents follows parent indexes with no limit on
        // steps. Object_ForEach cannot stop early, so the flag keeps it to one report.
        if (acyclic && !HasAcyclicAncestry(object)) {
            chunk.Damaged("object %d is its own ancestor", object->objectIndex);
            acyclic = false;
        }
    });
    if (!acyclic) return false;
    Object_LinkAll();
    return true;
}

void Object_LinkAll() {
    // Each pass finishes for all objects before the next begins: widening needs complete children
    // maps and the inherited events, whatever the table order.
    Object_ForEach([](CObject* object) {
        object->parent = nullptr;
        if (object->parentIndex < 0 || object->parentIndex > kMaxObjectIndex) return;
        CObject* parent = Object_Find(object->parentIndex);
        if (parent == nullptr) return;
        object->parent = parent;
        parent->children.Insert(object->objectIndex, object);
    });
    Object_ForEach([](CObject* object) { object->InheritEvents(); });
    const int64_t start = Timing_GetTime();
    Object_ForEach([](CObject* object) { object->ExpandCollisionEvents(); });
    releaseConsole.Output("Collision Event time(microsecs)=%ld\n", static_cast<long>(Timing_GetTime() - start));
}

void Object_Free() {
    // Descendants hold their ancestors' events: drop those references before any owner frees its events.
    Object_ForEach([](CObject* object) { object->StripInheritedEvents(); });
    for (Bucket& bucket : g_buckets) {
        for (Node* node = bucket.first; node != nullptr;) {
            // Read before the node is deleted.
            Node* next = node->next;
            delete node->value;
            delete node;
            node = next;
        }
        bucket = Bucket{};
    }
    g_objectCount = 0;
}

// The new object has no parent and no events. Its index is the old count, so with a count of 12 it
// is object 12, named "__newobject12"; SetName copies the local buffer.
int32_t Object_Add() {
    const int32_t index = g_objectCount++;
    auto* object = new CObject(index);
    char name[32];
    std::snprintf(name, sizeof name, "__newobject%d", index);
    object->SetName(name);
    Table_Insert(index, object);
    return index;
}

bool Object_Delete(int32_t index) {
    CObject* object = Object_Find(index);
    if (object == nullptr || object->children.Count() > 0 || HasBoundInstance(object)) return false;
    if (object->parent != nullptr) {
        // Without this the parent's children map would keep a pointer to the destroyed object,
        // which MarkIndexedOnDemand and collision widening would follow.
        ChildMap& siblings = object->parent->children;
        siblings.RemoveAt(siblings.Find(index));
    }
    EventLists_ForgetObject(index);
    delete Table_Remove(index);
    return true;
}

bool Object_Exists(int32_t index) { return Object_Find(index) != nullptr; }

const char* Object_Name(int32_t index) {
    const CObject* object = Object_Find(index);
    return object != nullptr && object->name != nullptr ? object->name : kUndefinedName;
}

// A case-sensitive scan of the whole table. Of two objects with the same name the one in the
// earlier bucket is found, so 512 (bucket 0) comes before 1.
int32_t Object_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (const Bucket& bucket : g_buckets) {
        for (const Node* node = bucket.first; node != nullptr; node = node->next) {
            if (node->value->name != nullptr && std::strcmp(node->value->name, name) == 0) return node->key;
        }
    }
    return -1;
}

int32_t Object_Count() { return g_objectCount; }

bool Object_Prepare() {
    silentConsole.Output("Preparing %d objects:\n", g_objectCount);
    return true;
}

void Object_ClearInstanceLists() {
    Object_ForEach([](CObject* object) { object->ClearInstanceLists(); });
}

namespace {

// Instances reach their objects and the current room through these from the moment the program starts.
[[maybe_unused]] const bool g_instanceHooksRegistered = (Object_RegisterInstanceHooks(), true);

}  // namespace
