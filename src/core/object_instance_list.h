// An object's list of its instances, kept by the world's objects and walked by with-iteration and variable access.
// Each instance also chains the nodes that hold it (one per list it is in), so that it leaves its lists without a
// search.
#pragma once

#include <cstdint>

class CInstance;
struct ObjectInstanceList;

// A walk over a list reads next and instance alone: they come first.
struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    CInstance* instance;
    ObjectInstanceNode* previous;
    ObjectInstanceList* list;              // the list the node is in
    ObjectInstanceNode* nextOfInstance;    // the instance's node in another list, or null
};

// Instances in the order they were linked.
struct ObjectInstanceList {
    ObjectInstanceNode* first = nullptr;
    ObjectInstanceNode* last = nullptr;
    int32_t count = 0;
};

// Links the instance at the end of the list with a new node.
void ObjectInstanceList_Append(ObjectInstanceList* list, CInstance* instance);
// Unlinks the node from its list and from its instance's chain and frees it.
void ObjectInstanceList_Remove(ObjectInstanceNode* node);
// Takes the instance out of every list it is in.
void ObjectInstanceList_RemoveInstance(CInstance* instance);
// Frees every node of the list; the instances no longer chain them.
void ObjectInstanceList_Clear(ObjectInstanceList* list);
