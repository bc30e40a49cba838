// Object resources: the named templates that instances are made from. The OBJT chunk defines them; the loader
// links parents, copies every ancestor's events into each object's event map (each keeps the owner that supplied
// it) and widens collision events to the descendants of the object collided with. Each object keeps two lists of
// its instances: its own, and those of it and every object below it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object_instance_list.h"
#include "world/event_map.h"

class CEvent;
class CInstance;
class ChunkReader;

// Object flags.
constexpr uint32_t OBJECT_SOLID = 0x01;
constexpr uint32_t OBJECT_VISIBLE = 0x02;
constexpr uint32_t OBJECT_PERSISTENT = 0x04;
constexpr uint32_t OBJECT_IN_COLLISION_EVENTS = 0x08;
constexpr uint32_t OBJECT_COLLISIONS_ENABLED = 0x10;
constexpr uint32_t OBJECT_INDEXED_ON_DEMAND = 0x20;
constexpr uint32_t OBJECT_COLLISIONS_EXPANDED = 0x40;

// Object indexes run from 0 to this.
constexpr int32_t kMaxObjectIndex = 99999;

// Event types.
constexpr int32_t EVENT_CREATE = 0;
constexpr int32_t EVENT_DESTROY = 1;
constexpr int32_t EVENT_ALARM = 2;
constexpr int32_t EVENT_STEP = 3;
constexpr int32_t EVENT_COLLISION = 4;
constexpr int32_t EVENT_KEYBOARD = 5;
constexpr int32_t EVENT_MOUSE = 6;
constexpr int32_t EVENT_OTHER = 7;
constexpr int32_t EVENT_DRAW = 8;
constexpr int32_t EVENT_KEY_PRESS = 9;
constexpr int32_t EVENT_KEY_RELEASE = 10;
constexpr int32_t EVENT_TRIGGER = 11;
constexpr int32_t EVENT_CLEAN_UP = 12;
constexpr int32_t EVENT_GESTURE = 13;
constexpr int32_t EVENT_PRE_CREATE = 14;
constexpr int32_t EVENT_TYPE_COUNT = 15;

struct ShapePoint {
    float x, y;
};

class CObject {
public:
    explicit CObject(int32_t index);
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    ~CObject();

    // Restores the fields of a fresh object, frees the name and both lists and empties the event map (deleting
    // the events this object supplies); the children map is left alone.
    void Clear();
    // Reads an object record of the OBJT chunk at file offset record. False, with the chunk reported damaged,
    // when a field, count or offset of the record does not lie inside the image.
    bool LoadFromChunk(ChunkReader& chunk, uint32_t record, int32_t formatVersion);
    // Copies the text (an empty or null text leaves no name).
    void SetName(const char* text);

    // The event of (type, subtype), own or inherited, or null.
    CEvent* GetEvent(int32_t type, int32_t subtype) const { return events.Get(EventKey(type, subtype)); }
    // The event only when this object supplies it itself.
    CEvent* GetOwnEvent(int32_t type, int32_t subtype) const;
    bool HasEvent(int32_t type, int32_t subtype) const { return events.Find(EventKey(type, subtype)) >= 0; }

    // True when one of the parent indexes above this object (not the object itself) is ancestor.
    bool IsDescendantOf(int32_t ancestor) const;

    // Appends the instance to the own list, then to the with-descendants list of this object and of every
    // ancestor.
    void AddInstance(CInstance* instance);
    // Takes the instance out of the same lists through the nodes it keeps (no search).
    void RemoveInstance(CInstance* instance);
    // Frees both lists' nodes.
    void ClearInstanceLists();

    // Enters every ancestor's events that this object's map lacks, nearest ancestor first.
    void InheritEvents();
    // Gives collision events against an object with children to those children and their descendants, then
    // takes over the parent's widened collision events (memoised by flag 0x40).
    void ExpandCollisionEvents();
    // Removes every event that another object supplies.
    void StripInheritedEvents();
    // Marks this object and its descendants as filed in the spatial index on demand.
    void MarkIndexedOnDemand();

    char* name = nullptr;  // owned copy
    CObject* parent = nullptr;
    ChildMap children{4};
    EventMap events{8};
    std::vector<ShapePoint> shapePoints;
    bool usesPhysics = false;
    bool isSensor = false;
    bool awake = false;
    bool kinematic = false;
    int32_t collisionShape = 0;
    int32_t collisionGroup = 0;
    float density = 0.0f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float friction = 0.0f;
    ObjectInstanceList instances;
    ObjectInstanceList instancesWithDescendants;
    uint32_t flags = OBJECT_VISIBLE | OBJECT_COLLISIONS_ENABLED;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    int32_t objectIndex;

private:
    void AddCollisionToDescendants(CEvent* event, const CObject* target);
};

// The build marker taken from the object records' sprite fields (shown by the debug overlay).
inline uint32_t Object_BuildMarker = 0;

// Creates the empty object table; the object count becomes 0.
void Object_Init();
// Loads the OBJT chunk of a file of that format version, then links parents, inheritance and collision events.
// False when the chunk is damaged.
bool Object_Load(ChunkReader& chunk, int32_t formatVersion);
// Links every object's parent and children, inherits events and widens collision events (end of the load).
void Object_LinkAll();
// Destroys every object and the table.
void Object_Free();
// A new object with the next index, named "__newobject" and the index; answers the index.
int32_t Object_Add();
// Removes the object from the table and destroys it. Refused (false, nothing changes) while an instance is
// bound to it or another object names it as parent: they would keep pointers to the freed object and its events.
bool Object_Delete(int32_t index);
bool Object_Exists(int32_t index);
// The object's name, "<undefined>" when the index names no object.
const char* Object_Name(int32_t index);
// The first object of that name in table order, or -1.
int32_t Object_FindByName(const char* name);
// The object count: the slots the OBJT chunk declared plus one per Object_Add.
int32_t Object_Count();
// Reports the object count to the silent console; always true.
bool Object_Prepare();
// Empties both instance lists of every object.
void Object_ClearInstanceLists();
// Calls visit for every object in table order.
template <typename Visit>
void Object_ForEach(Visit visit);

namespace object_table_detail {
struct Node {
    Node* previous;
    Node* next;
    int32_t key;
    CObject* value;
};
struct Bucket {
    Node* first;
    Node* last;
};
constexpr int32_t kBuckets = 512;
extern Bucket g_buckets[kBuckets];
}  // namespace object_table_detail

template <typename Visit>
void Object_ForEach(Visit visit) {
    for (const auto& bucket : object_table_detail::g_buckets) {
        for (auto* node = bucket.first; node != nullptr; node = node->next) visit(node->value);
    }
}

// The object of that index, or null: one walk of its bucket.
inline CObject* Object_Find(int32_t index) {
    using namespace object_table_detail;
    for (Node* node = g_buckets[index & (kBuckets - 1)].first; node != nullptr; node = node->next) {
        if (node->key == index) return node->value;
    }
    return nullptr;
}
