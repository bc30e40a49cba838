#include "world/step_events.h"

#include "collision/bounding_box.h"
#include "core/instance.h"
#include "sprites/sprite_table.h"
#include "world/event_dispatch.h"
#include "world/event_pass.h"
#include "world/object.h"
#include "world/room.h"
#include "world/timeline.h"

namespace {

constexpr int32_t kOtherOutsideRoom = 0;
constexpr int32_t kOtherBoundary = 1;

// An instance with a sprite or mask is placed by its box, another by its position.
bool HasShape(const CInstance* instance) {
    return Sprite_Exists(instance->spriteIndex) || Sprite_Exists(instance->maskIndex);
}

// Whether the instance lies inside the room of that size (inside: false) or crosses its edge (inside: true).
bool Beyond(CInstance* instance, float width, float height, bool crossing) {
    if (!HasShape(instance)) {
        const float x = instance->x, y = instance->y;
        return x < 0.0f || x > width || y < 0.0f || y > height;
    }
    CInstance_FreshBox(instance);
    const auto left = static_cast<float>(instance->bboxLeft), right = static_cast<float>(instance->bboxRight);
    const auto top = static_cast<float>(instance->bboxTop), bottom = static_cast<float>(instance->bboxBottom);
    if (crossing) return left < 0.0f || right > width || top < 0.0f || bottom > height;
    return right < 0.0f || left > width || bottom < 0.0f || top > height;
}

// The async subtypes that reach instances.
bool DeliveredAsync(int32_t subtype) {
    return (subtype >= 60 && subtype <= 64) || subtype == 66 || subtype == 67 || (subtype >= 69 && subtype <= 75);
}

void AdvanceTimeline(CInstance* instance) {
    InstancePathState* state = instance->pathState;
    if ((instance->flags & INSTANCE_TIMELINE_RUNNING) == 0 || state == nullptr || state->timelineIndex < 0) return;
    const int32_t id = state->timelineIndex;
    const CTimeLine* timeline = TimeLine_Data(id);
    if (timeline == nullptr || timeline->GetCount() == 0) return;
    const float p = state->timelinePosition;
    const float s = state->timelineSpeed;
    const float stepped = p + s;
    if (s >= 0) {
        const int32_t first = timeline->FirstMomentAtOrAfter(s == 0 ? state->timelinePreviousPosition : p);
        const int32_t end = timeline->FirstMomentAtOrAfter(stepped);
        for (int32_t m = first; m < end; ++m) Perform_TimeLine_Moment(instance, instance, id, m);
    } else {
        // Backwards: the moments in (p + s, p], from the latest down.
        const int32_t bottom = timeline->FirstMomentAtOrAfter(stepped);
        for (int32_t m = timeline->LastMomentAtOrBefore(p); m > bottom; --m) {
            Perform_TimeLine_Moment(instance, instance, id, m);
        }
    }
    // A moment may have removed the state or moved the position: game code's position wins.
    state = CInstance_PathState(instance);
    if (state->timelinePosition == p) state->timelinePosition = stepped;
    state->timelinePreviousPosition = p;
    if ((instance->flags & INSTANCE_TIMELINE_LOOP) != 0) {
        const CTimeLine* current = TimeLine_Data(id);
        if (current == nullptr || current->GetCount() == 0) return;
        const auto last = static_cast<float>(current->GetTime(current->GetCount() - 1));
        if (s >= 0 && state->timelinePosition > last) {
            state->timelinePosition = 0;
        } else if (s < 0 && state->timelinePosition < 0) {
            state->timelinePosition = last;
        }
    }
}

}  // namespace

void HandleStep(int32_t subtype) {
    WalkListed(EVENT_STEP, subtype, BeginPass(), [](EventStage& stage, CInstance* instance) {
        stage.Perform(instance);
    });
}

void HandleAlarm() {
    const int64_t pass = BeginPass();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm) {
        WalkListed(EVENT_ALARM, alarm, pass, [alarm](EventStage& stage, CInstance* instance) {
            int32_t& count = instance->alarms[alarm];
            if (count < 0) return;
            if (--count == 0) stage.Perform(instance);
        });
    }
}

void HandleTimelines() {
    if (CurrentRoom == nullptr) return;
    const int64_t pass = BeginPass();
    for (CInstance* instance = CurrentRoom->activeInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        if (Eligible(instance, pass)) AdvanceTimeline(instance);
        instance = next;
    }
}

void HandleOther() {
    if (CurrentRoom == nullptr) return;
    const auto width = static_cast<float>(CurrentRoom->width), height = static_cast<float>(CurrentRoom->height);
    WalkListed(EVENT_OTHER, kOtherOutsideRoom, BeginPass(), [&](EventStage& stage, CInstance* instance) {
        if (!Beyond(instance, width, height, false)) {
            instance->flags &= ~INSTANCE_OUTSIDE_ROOM;
            return;
        }
        if ((instance->flags & INSTANCE_OUTSIDE_ROOM) == 0) stage.Perform(instance);
        instance->flags |= INSTANCE_OUTSIDE_ROOM;
    });
    WalkListed(EVENT_OTHER, kOtherBoundary, BeginPass(), [&](EventStage& stage, CInstance* instance) {
        if (Beyond(instance, width, height, true)) stage.Perform(instance);
    });
}

void Async_PerformEvent(int32_t subtype) {
    if (!DeliveredAsync(subtype)) return;
    const int64_t pass = BeginPass();
    WalkListed(EVENT_OTHER, subtype, pass, [subtype](EventStage&, CInstance* instance) {
        PerformEvent(instance, instance, instance->objectIndex, EVENT_OTHER, subtype);
    });
}
