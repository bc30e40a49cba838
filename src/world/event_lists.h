// The event object lists: for each event type and subtype, the ascending indexes of the objects whose event map
// holds that event (own or inherited), so that the step stages, drawing and input walk only the objects that
// have the event; and the collision pair list of the collision stage.
#pragma once

#include <cstdint>

class CObject;

constexpr int32_t kEventListSubtypes = 256;

struct EventObjectList {
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t* items = nullptr;
};

struct CollisionPair {
    int32_t first;
    int32_t second;
    CObject* firstObject;
    CObject* secondObject;  // null when no object has that index
    bool active;
};

struct CollisionPairList {
    int32_t count = 0;
    int32_t capacity = 0;
    CollisionPair* items = nullptr;
};

// The list of (type, subtype); type 0 to 14, subtype 0 to 255.
const EventObjectList& EventObjectList_Get(int32_t type, int32_t subtype);
const CollisionPairList& CollisionPairs_Get();

// Rebuilds every list and the pair list from the object table and sets the collision mark (flag 0x8) on both
// objects of every collision event.
void Object_BuildEventLists();
// Frees the storage of every list.
void Object_FreeEventLists();
// Drops the pairs that name an object about to be deleted (its lists entries find no object and are skipped).
void EventLists_ForgetObject(int32_t index);
