// For tests of calls whose queries pose skeletons, which runs game code in their middle: two instances of one object
// drawn with the skeleton sprite, the first one's step event making the call under test. Each instance's next pose
// passes the key half way through "bend", so that it raises the animation event (other 59); every pose of a box's
// refresh raises the animation update event (other 58). The event a test names runs its action once, at the raise
// it names. The collision world is made with SkeletonEventCalls::kFunctions.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "collision/bounding_box.h"
#include "collision/testing/collision_world.h"
#include "world/instance_lifecycle.h"

class SkeletonEventCalls {
public:
    static constexpr int32_t kAnimationUpdate = 58;
    static constexpr int32_t kAnimationEvent = 59;

    static void OnAnimationUpdate(CInstance*, CInstance*) { Raised(kAnimationUpdate); }
    static void OnAnimationEvent(CInstance*, CInstance*) { Raised(kAnimationEvent); }
    static void OnStep(CInstance* self, CInstance*) {
        if (s_call) std::exchange(s_call, nullptr)(self);
    }
    static constexpr CompiledFunction kFunctions[] = {{"on_animation_update", OnAnimationUpdate, nullptr},
                                                      {"on_animation_event", OnAnimationEvent, nullptr},
                                                      {"on_step", OnStep, nullptr}};

    // The instances at (x1, y1) and (x2, y2), each posed once at the start of "bend" and then set to the frame of
    // three quarters of it.
    SkeletonEventCalls(CollisionWorld& world, float x1, float y1, float x2, float y2) {
        object = world.AddObject(kSkeletonArm, false);
        world.World().AddEvent(object, EVENT_OTHER, kAnimationUpdate, 0);
        world.World().AddEvent(object, EVENT_OTHER, kAnimationEvent, 1);
        world.World().AddEvent(object, EVENT_STEP, 0, 2);
        world.World().Link();
        first = Command_CreateInstance(object, x1, y1);
        second = Command_CreateInstance(object, x2, y2);
        for (CInstance* instance : {first, second}) {
            CInstance_FreshBox(instance);
            instance->imageIndex = kPastTheKey;
        }
    }
    ~SkeletonEventCalls() {
        s_place = -1;
        s_action = nullptr;
        s_call = nullptr;
    }
    SkeletonEventCalls(const SkeletonEventCalls&) = delete;
    SkeletonEventCalls& operator=(const SkeletonEventCalls&) = delete;

    // Runs the first instance's step event, which makes call; the event of place (kAnimationEvent or
    // kAnimationUpdate) runs action at its raise after the first skip. True when the action ran.
    bool Step(int32_t place, int32_t skip, std::function<void()> action, std::function<void(CInstance*)> call) {
        s_place = place;
        s_skip = skip;
        s_action = std::move(action);
        s_call = std::move(call);
        Perform_Event(first, first, EVENT_STEP, 0);
        const bool ran = s_action == nullptr;
        s_place = -1;
        s_action = nullptr;
        return ran;
    }

    int32_t object = -1;
    CInstance* first = nullptr;
    CInstance* second = nullptr;

private:
    static constexpr float kPastTheKey = 45.0f;

    static void Raised(int32_t place) {
        if (place != s_place || !s_action) return;
        if (s_skip-- > 0) return;
        std::exchange(s_action, nullptr)();
    }

    static inline int32_t s_place = -1;
    static inline int32_t s_skip = 0;
    static inline std::function<void()> s_action;
    static inline std::function<void(CInstance*)> s_call;
};
