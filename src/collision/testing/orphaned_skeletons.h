// For tests of walks over a parent's instances that refresh skeletons' boxes: a parent object and a child of it drawn
// with the skeleton sprite, whose animation update event (raised by every refresh of a skeleton's box) can take the
// child from the parent while the walk runs, so that the nodes holding the children in the parent's list go. The
// collision world is made with OrphanedSkeletons::kFunctions.
#pragma once

#include <cstdint>

#include "collision/testing/collision_world.h"
#include "core/testing/builtin_calls.h"
#include "world/world_builtins.h"

class OrphanedSkeletons {
public:
    static void OrphanOnUpdate(CInstance*, CInstance*) {
        if (s_orphaned < 0) return;
        core_testing::Call("object_set_parent", {s_orphaned, -1});
        s_orphaned = -1;
    }
    static constexpr CompiledFunction kFunctions[] = {{"orphan_on_update", OrphanOnUpdate, nullptr}};

    explicit OrphanedSkeletons(CollisionWorld& world) {
        core_testing::RegisterOnce("object_set_parent", [] { Function_AddGroup(ObjectBuiltins()); });
        parent = world.AddObject(-1, false);
        child = world.World().AddObject(parent);
        Object_Find(child)->spriteIndex = kSkeletonArm;
        world.World().AddEvent(child, EVENT_OTHER, kAnimationUpdate, 0);
        world.World().Link();
    }
    ~OrphanedSkeletons() { s_orphaned = -1; }
    OrphanedSkeletons(const OrphanedSkeletons&) = delete;
    OrphanedSkeletons& operator=(const OrphanedSkeletons&) = delete;

    // The next animation update event takes the child from the parent.
    void OrphanOnNextUpdate() const { s_orphaned = child; }
    static bool Orphaned() { return s_orphaned < 0; }

    int32_t parent = -1;
    int32_t child = -1;

private:
    static constexpr int32_t kAnimationUpdate = 58;
    static inline int32_t s_orphaned = -1;
};
