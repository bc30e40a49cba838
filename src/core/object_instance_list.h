// An object's list of its instances, kept by the world's objects and walked by with-iteration and variable access.
// Each instance also chains the nodes that hold it (one per list it is in), so that it leaves its lists without a
// search.
#pragma once

#include <cstdint>
#include <vector>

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
    uint64_t stamp = 0;  // its last change, unique among the changes of all lists (0: never changed)
};

// The stamp of the latest change of any object's instance list: every append, removal and clearing takes the next.
inline uint64_t ObjectInstanceList_LastStamp = 0;

// Links the instance at the end of the list with a new node.
void ObjectInstanceList_Append(ObjectInstanceList* list, CInstance* instance);
// Unlinks the node from its list and from its instance's chain and frees it.
void ObjectInstanceList_Remove(ObjectInstanceNode* node);
// Takes the instance out of every list it is in.
void ObjectInstanceList_RemoveInstance(CInstance* instance);
// Frees every node of the list; the instances no longer chain them.
void ObjectInstanceList_Clear(ObjectInstanceList* list);

// The nodes of an object's instance list from first to last, saved by a walk along its links (instance_walk.h) for
// the walks after it, and good while the list's stamp stands.
struct ObjectInstanceListOrder {
    const ObjectInstanceList* list = nullptr;
    uint64_t stamp = 0;
    uint64_t builds = 0;  // how often it was saved: a walk inside a walk may save it again
    std::vector<ObjectInstanceNode*> nodes;
};

// The saved order of list, or null when none holds.
const ObjectInstanceListOrder* ObjectInstanceList_FindOrder(const ObjectInstanceList* list);

// Notes the nodes of a walk along the list's links and, when the walk ends with the list as it began, saves them
// as its order. A list short enough to stay in the cache between walks is not noted: it gains nothing.
class ObjectInstanceListRecording {
public:
    explicit ObjectInstanceListRecording(const ObjectInstanceList* list);
    ObjectInstanceListRecording(const ObjectInstanceListRecording&) = delete;
    ObjectInstanceListRecording& operator=(const ObjectInstanceListRecording&) = delete;
    ~ObjectInstanceListRecording();
    void Add(ObjectInstanceNode* node) {
        if (m_noting) m_nodes.push_back(node);
    }

private:
    const ObjectInstanceList* m_list;
    uint64_t m_stamp;
    bool m_noting;
    std::vector<ObjectInstanceNode*> m_nodes;
};
