// Intrusive rings of instances: each instance carries one node per ring it can be in (the spatial index's
// collision and dirty lists, and the with-list), so adding and removing never allocates.
#pragma once

class CInstance;
struct InstanceLinkRing;

struct InstanceLinkNode {
    InstanceLinkNode* next;
    InstanceLinkNode* previous;
    InstanceLinkRing* list;  // the ring it is in, null when in none
    CInstance* owner;
};

// A ring through a sentinel: head.next is the first node, head.previous the last.
struct InstanceLinkRing {
    InstanceLinkNode head;
};

inline void InstanceLink_Init(InstanceLinkNode* node, CInstance* owner) {
    node->next = node;
    node->previous = node;
    node->list = nullptr;
    node->owner = owner;
}

inline bool InstanceLinkRing_Empty(const InstanceLinkRing* ring) { return ring->head.next == &ring->head; }

inline void InstanceLink_Unlink(InstanceLinkNode* node) {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->next = node;
    node->previous = node;
    node->list = nullptr;
}

inline void InstanceLinkRing_Append(InstanceLinkRing* ring, InstanceLinkNode* node) {
    node->previous = ring->head.previous;
    node->next = &ring->head;
    ring->head.previous->next = node;
    ring->head.previous = node;
    node->list = ring;
}

inline void InstanceLinkRing_Prepend(InstanceLinkRing* ring, InstanceLinkNode* node) {
    node->next = ring->head.next;
    node->previous = &ring->head;
    ring->head.next->previous = node;
    ring->head.next = node;
    node->list = ring;
}
