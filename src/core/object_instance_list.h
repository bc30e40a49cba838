// An object's list of its instances, kept by the world's objects and walked by with-iteration and variable access.
#pragma once

#include <cstdint>

class CInstance;

struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    ObjectInstanceNode* previous;
    CInstance* instance;
};

// Instances in the order they were linked.
struct ObjectInstanceList {
    ObjectInstanceNode* first = nullptr;
    ObjectInstanceNode* last = nullptr;
    int32_t count = 0;
};
