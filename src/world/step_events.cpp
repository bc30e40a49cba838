/*
 * Sends the events that come round with the frames to the instances of the current room: step
 * events, alarms, timelines, and the outside and boundary events of the room and its views, plus
 * asynchronous events on request. Most handlers begin a pass and let WalkListed visit the
 * instances, with a callback that decides whether the event is due; timelines walk the room's
 * active list directly. The view tests first reduce a view to a ViewArea, then compare an
 * instance's box or position with it. Event code can change rooms, instances and timelines, so
 * state is fetched again where it may have gone.
 */
#include "world/step_events.h"

#include <algorithm>
#include <cmath>

#include "collision/bounding_box.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/resource_hold.h"
#include "sprites/sprite_table.h"
#include "world/camera.h"
#include "world/event_dispatch.h"
#include "world/event_pass.h"
#include "world/object.h"
#include "world/room.h"
#include "world/timeline.h"

namespace {

constexpr int32_t kOtherOutsideRoom = 0;
constexpr int32_t kOtherBoundary = 1;
// The view index is added to this and to the next constant, so view 2 uses subtypes 42 and 52. Ten
// or more views would make the two ranges overlap.
constexpr int32_t kOtherOutsideView = 40;
constexpr int32_t kOtherViewBoundary = 50;

// An instance with a sprite or mask is placed by its box, another by its position.
bool HasShape(const CInstance* instance) {
    return Sprite_Exists(instance->spriteIndex) || Sprite_Exists(instance->maskIndex);
}

// Whether the instance lies inside the room of that size (inside: false) or crosses its edge (inside: true).
bool Beyond(CInstance* instance, float width, float height, bool crossing) {
    if (!HasShape(instance)) {
        const float x = instance->x, y = instance->y;
        // A bare position has no extent, so crossing makes no difference to it. A point exactly on
        // the edge still counts as inside.
        return x < 0.0f || x > width || y < 0.0f || y > height;
    }
    // The box fields may be out of date until this call.
    CInstance_FreshBox(instance);
    const auto left = static_cast<float>(instance->bboxLeft), right = static_cast<float>(instance->bboxRight);
    const auto top = static_cast<float>(instance->bboxTop), bottom = static_cast<float>(instance->bboxBottom);
    // In a room 640 wide, a box from 630 to 660 crosses the edge but is not outside. A box wholly
    // outside passes the crossing test too.
    if (crossing) return left < 0.0f || right > width || top < 0.0f || bottom > height;
    return right < 0.0f || left > width || bottom < 0.0f || top > height;
}

struct Point {
    float x, y;
};

// The part of the room a view shows: its box, and for a turned view its four corners in order around it.
struct ViewArea {
    float left, top, right, bottom;
    bool rotated;
    Point corners[4];

    // Where p lies against the edge from corner i to the next: positive on the view's side, negative beyond it.
    float EdgeSide(int32_t i, Point p) const {
        // Corner c lies on the view's side of the edge, so multiplying by its cross product makes
        // the sign independent of the direction the corners run in. For a (0,0), b (10,0) and c
        // (10,10), the point (5,-1) gives -10 * 100 = -1000, which is beyond. Callers use the sign
        // alone, as the size depends on the view.
        const Point a = corners[i], b = corners[(i + 1) % 4], c = corners[(i + 2) % 4];
        const auto cross = [&](Point q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
        return cross(p) * cross(c);
    }
    bool BeyondEdge(int32_t i, Point p) const { return EdgeSide(i, p) < 0.0f; }
    bool StrictlyInside(Point p) const {
        for (int32_t i = 0; i < 4; ++i) {
            if (EdgeSide(i, p) <= 0.0f) return false;
        }
        return true;
    }
};

// A view's area: a camera's box in the layer model; else the view's rectangle in whole pixels, or, turned by its
// angle about its centre, its corners and their box. False for a view whose camera is missing.
bool ViewAreaOf(const RoomView& v, ViewArea& area) {
    // Clears rotated and the corners, which the first two branches below leave unset.
    area = ViewArea{};
    if (LayerModeEnabled) {
        CCamera* camera = CameraManager().GetCamera(v.camera);
        if (camera == nullptr) return false;
        // Just the box is taken here and rotated stays false, so the later tests treat a camera's
        // view as upright.
        camera->GetViewBox(area.left, area.top, area.right, area.bottom);
        return true;
    }
    if (std::fabs(v.angle) <= 0.0001f) {
        area.left = std::round(v.xview);
        area.top = std::round(v.yview);
        // The sum is rounded, not the width: xview 10.4 with wview 100.2 gives left 10 and right
        // 111.
        area.right = std::round(v.xview + v.wview);
        area.bottom = std::round(v.yview + v.hview);
        return true;
    }
    area.rotated = true;
    const float r = -v.angle * static_cast<float>(M_PI) / 180.0f;
    const float cx = v.xview + v.wview * 0.5f, cy = v.yview + v.hview * 0.5f;
    const float hw = v.wview * 0.5f, hh = v.hview * 0.5f;
    // The corners must run round the rectangle, because EdgeSide takes neighbouring entries as the
    // ends of an edge.
    const Point offsets[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    // Starting from the infinities lets the first corner set all four bounds.
    area.left = area.top = INFINITY;
    area.right = area.bottom = -INFINITY;
    for (int32_t i = 0; i < 4; ++i) {
        const Point o = offsets[i];
        // For a 100 by 50 view at (0,0) turned by 90, the centre is (50,25), cos(r) is 0 and
        // sin(r) is -1. The first offset (-50,-25) becomes (75,-25), and the finished box spans 25
        // to 75 across and -25 to 75 down.
        const Point p{std::cos(r) * o.x + std::sin(r) * o.y + cx, -std::sin(r) * o.x + std::cos(r) * o.y + cy};
        area.corners[i] = p;
        area.left = std::min(area.left, p.x);
        area.right = std::max(area.right, p.x);
        area.top = std::min(area.top, p.y);
        area.bottom = std::max(area.bottom, p.y);
    }
    return true;
}

struct Box {
    float left, top, right, bottom;
    // Counts round the box from the top left: 0 left top, 1 right top, 2 right bottom, 3 left
    // bottom.
    Point Corner(int32_t i) const {
        return {i == 1 || i == 2 ? right : left, i >= 2 ? bottom : top};
    }
};

Box BoxOf(CInstance* instance) {
    CInstance_FreshBox(instance);
    return {static_cast<float>(instance->bboxLeft), static_cast<float>(instance->bboxTop),
            static_cast<float>(instance->bboxRight), static_cast<float>(instance->bboxBottom)};
}

// Boxes that merely touch are not beyond each other.
bool BoxBeyond(const Box& b, const ViewArea& area) {
    return b.right < area.left || b.left > area.right || b.bottom < area.top || b.top > area.bottom;
}

bool OutsideView(CInstance* instance, const ViewArea& area) {
    if (!HasShape(instance)) {
        const Point p{instance->x, instance->y};
        // A quick rejection by the enclosing box. For a turned view that box is larger than the
        // view itself, so the edges are tested afterwards.
        if (p.x < area.left || p.x > area.right || p.y < area.top || p.y > area.bottom) return true;
        if (!area.rotated) return false;
        for (int32_t edge = 0; edge < 4; ++edge) {
            if (area.BeyondEdge(edge, p)) return true;
        }
        return false;
    }
    const Box box = BoxOf(instance);
    if (BoxBeyond(box, area)) return true;
    if (!area.rotated) return false;
    for (int32_t edge = 0; edge < 4; ++edge) {
        // All four corners must lie beyond the same edge. Corners beyond different edges prove
        // nothing, since the box may still cut across the view.
        bool allBeyond = true;
        for (int32_t corner = 0; corner < 4 && allBeyond; ++corner) {
            allBeyond = area.BeyondEdge(edge, box.Corner(corner));
        }
        if (allBeyond) return true;
    }
    return false;
}

bool OnViewBoundary(CInstance* instance, const ViewArea& area) {
    if (!HasShape(instance)) return false;
    const Box box = BoxOf(instance);
    // An instance wholly outside the box is not on the boundary, unlike in the room test.
    if (BoxBeyond(box, area)) return false;
    if (!area.rotated) {
        // Touching the edge from within already counts, hence the comparisons with equality.
        return box.right >= area.right || box.left <= area.left || box.bottom >= area.bottom || box.top <= area.top;
    }
    for (int32_t corner = 0; corner < 4; ++corner) {
        if (!area.StrictlyInside(box.Corner(corner))) return true;
    }
    return false;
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
        // Going forward covers the moments from p up to but not including p + s: from 2 at speed
        // 1, a moment at 2 runs and one at 3 waits. At speed 0 the range starts at the previous
        // position instead, so if game code moves the position from 2 to 5, the moments from 2 up
        // to 5 still run.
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
        // Looked up again by index, because a moment's code may have deleted or emptied the
        // timeline.
        const CTimeLine* current = TimeLine_Data(id);
        if (current == nullptr || current->GetCount() == 0) return;
        const auto last = static_cast<float>(current->GetTime(current->GetCount() - 1));
        // Standing exactly on the last moment does not wrap yet, as that moment runs in the
        // following step. With the last at 10 and speed 1, position 10 stays, and the next step
        // runs the moment, reaches 11 and returns to 0. Any overshoot is dropped.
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
    // One pass value serves all the alarms, where HandleOther begins a new pass for each walk.
    const int64_t pass = BeginPass();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm) {
        WalkListed(EVENT_ALARM, alarm, pass, [alarm](EventStage& stage, CInstance* instance) {
            int32_t& count = instance->alarms[alarm];
            if (count < 0) return;
            // An alarm at 1 drops to 0 and fires. One at 0 drops to -1 without firing and then
            // rests there. The count is lowered before the event, so an alarm set again by its own
            // code keeps the new value.
            if (--count == 0) stage.Perform(instance);
        });
    }
}

void HandleTimelines() {
    if (CurrentRoom == nullptr) return;
    // A moment's code may clear or delete the timeline whose event is running: what it ends is released after the
    // pass.
    const ResourceHold hold;
    const int64_t pass = BeginPass();
    for (CInstance* instance = CurrentRoom->activeInstances.first; instance != nullptr;) {
        // Fetched before the timeline runs, since a moment's code may take this instance out of
        // the list.
        CInstance* next = instance->next;
        if (Eligible(instance, pass)) AdvanceTimeline(instance);
        instance = next;
    }
}

void HandleOther() {
    if (CurrentRoom == nullptr) return;
    // Copied up front, so the callbacks need not reach through CurrentRoom while events run.
    const auto width = static_cast<float>(CurrentRoom->width), height = static_cast<float>(CurrentRoom->height);
    WalkListed(EVENT_OTHER, kOtherOutsideRoom, BeginPass(), [&](EventStage& stage, CInstance* instance) {
        if (!Beyond(instance, width, height, false)) {
            instance->flags &= ~INSTANCE_OUTSIDE_ROOM;
            return;
        }
        // The flag makes this event fire once on leaving the room; coming back clears it, so the
        // next exit fires again.
        if ((instance->flags & INSTANCE_OUTSIDE_ROOM) == 0) stage.Perform(instance);
        instance->flags |= INSTANCE_OUTSIDE_ROOM;
    });
    WalkListed(EVENT_OTHER, kOtherBoundary, BeginPass(), [&](EventStage& stage, CInstance* instance) {
        // No flag here: the event repeats in every pass while the instance crosses the edge.
        if (Beyond(instance, width, height, true)) stage.Perform(instance);
    });
    if (!CurrentRoom->viewsEnabled) return;
    for (int32_t index = 0; index < kRoomViewCount; ++index) {
        // An event may leave the room: its views go with it.
        if (CurrentRoom == nullptr) return;
        const RoomView& v = CurrentRoom->views[index];
        // Worked out once for both walks, so an event that moves this view does not affect the
        // remaining tests against it.
        ViewArea area;
        if (!v.visible || !ViewAreaOf(v, area)) continue;
        WalkListed(EVENT_OTHER, kOtherOutsideView + index, BeginPass(), [&](EventStage& stage, CInstance* instance) {
            if (OutsideView(instance, area)) stage.Perform(instance);
        });
        WalkListed(EVENT_OTHER, kOtherViewBoundary + index, BeginPass(), [&](EventStage& stage, CInstance* instance) {
            if (OnViewBoundary(instance, area)) stage.Perform(instance);
        });
    }
}

void Async_PerformEvent(int32_t subtype) {
    // Other subtypes, such as 65 and 68 in the gaps of the accepted ranges, end here without a
    // pass being started.
    if (!DeliveredAsync(subtype)) return;
    const int64_t pass = BeginPass();
    WalkListed(EVENT_OTHER, subtype, pass, [subtype](EventStage&, CInstance* instance) {
        // Performed directly with the instance's own object index instead of through the stage,
        // with the instance as both self and other.
        PerformEvent(instance, instance, instance->objectIndex, EVENT_OTHER, subtype);
    });
}
