// The instance lists that a step fills and flushes between its stages: instances whose object changed, whose
// depth changed, and that were activated or deactivated. Each starts with room for 32 and doubles when full.
#pragma once

#include <cstdint>

class CInstance;
struct ObjectInstanceList;

struct PendingInstanceList {
    CInstance** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

inline PendingInstanceList Instance_ObjectChangeList;
inline PendingInstanceList Instance_DepthChangeList;
inline PendingInstanceList Instance_ActivationChangeList;

// Appends the instance unless it is already listed.
void PendingInstanceList_Add(PendingInstanceList* list, CInstance* instance);
// Takes the instance out, keeping the order of the others; nothing when it is not listed.
void PendingInstanceList_Remove(PendingInstanceList* list, const CInstance* instance);
// Empties the list (its storage stays).
inline void PendingInstanceList_Clear(PendingInstanceList* list) { list->count = 0; }

// True when the instance is active and its object is objectIndex or one below it: a walk over an object's
// instances takes pending instances (their object changed, or they were activated, this step) by this test, so
// that an ancestor's walk sees them as their own object's does.
bool PendingInstance_IsOf(const CInstance* instance, int32_t objectIndex);
// As PendingInstance_IsOf, and list (the object's instances with its descendants') does not hold the instance
// yet: one deactivated and activated again within the step never left it, and is walked once.
bool PendingInstance_JoinsWalk(const CInstance* instance, int32_t objectIndex, const ObjectInstanceList* list);
