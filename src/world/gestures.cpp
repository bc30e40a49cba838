#include "world/gestures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "collision/instance_collision.h"
#include "core/instance_id_map.h"
#include "ds/ds_entry_points.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "platform/platform_info.h"
#include "world/event_pass.h"
#include "world/run_state.h"
#include "world/window_position.h"

namespace {

constexpr int32_t kLeftButton = 1;
constexpr int32_t kStateNew = 0;
constexpr int32_t kStateFinished = -1;
constexpr double kMicroseconds = 1000000.0;

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

bool ButtonDown(int32_t device) { return IO_ButtonDown(kLeftButton, device) != 0; }
Point DevicePosition(int32_t device) { return {io::deviceX[device], io::deviceY[device]}; }
GuiPoint ToGui(Point at) { return GUI_TransformPoint(static_cast<float>(at.x), static_cast<float>(at.y)); }

// The length of a pixel vector in inches.
float Inches(int32_t dx, int32_t dy) {
    const double x = dx / Platform_GetDpiX(), y = dy / Platform_GetDpiY();
    return static_cast<float>(std::sqrt(x * x + y * y));
}

std::vector<GestureEvent> g_events;
int32_t g_nextId = 0;

// The instances under a window point whose objects have the gesture event; with append, added to the list without
// duplicates.
void CollectInstances(int32_t subtype, Point at, std::vector<int32_t>& list, bool append) {
    if (!append) list.clear();
    int32_t x = 0, y = 0;
    Window_ToRoomPosition(at.x, at.y, x, y);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    WalkListed(EVENT_GESTURE, subtype, BeginPass(), [&](EventStage&, CInstance* instance) {
        if (!CInstance_CollidePoint(instance, fx, fy, true)) return;
        if (append && std::find(list.begin(), list.end(), instance->id) != list.end()) return;
        list.push_back(instance->id);
    });
}

class Recogniser;
std::vector<std::unique_ptr<Recogniser>> g_active;

// One pointer device followed from press to release. Its current, previous and start positions are window pixels; delta
// is the movement of the last update.
class Recogniser {
public:
    Recogniser(int32_t device, int64_t now, Point start, Point current)
            : m_device(device), m_start(start), m_current(current) {
        m_stateTime = m_lastUpdate = now;
    }
    virtual ~Recogniser() = default;
    virtual void Update(int64_t now) = 0;

    int32_t Device() const { return m_device; }
    bool Finished() const { return m_state == kStateFinished; }
    void SetLastUpdate(int64_t now) { m_lastUpdate = now; }

protected:
    void Finish() { m_state = kStateFinished; }
    bool Down() const { return ButtonDown(m_device); }
    float DeltaInches() const { return Inches(m_delta.x, m_delta.y); }
    // Held no longer than the drag time since the state began and not moved more than the drag distance in the last
    // update.
    bool HeldStill(int64_t now) const {
        return now - m_stateTime <= gestureSettings.dragTime && DeltaInches() <= gestureSettings.dragDistance;
    }

    void UpdateFinger() {
        if (!Down()) return;
        m_previous = m_current;
        m_current = DevicePosition(m_device);
        m_delta = {m_current.x - m_previous.x, m_current.y - m_previous.y};
        if (m_view == -1) m_view = Window_ViewAtPosition(m_current.x, m_current.y);
    }

    // A room position of a window point: through the view the touch began in, else through the views.
    void RoomPosition(Point at, int32_t& x, int32_t& y) const {
        x = y = 0;
        if (m_view == -1)
            Window_ToRoomPosition(at.x, at.y, x, y);
        else
            Window_ToViewPosition(m_view, at.x, at.y, x, y);
    }

    // The event's map for a position and the previous one, plus one extra key (none when extraKey is null).
    int32_t MakeEventMap(Point at, Point previous, const char* extraKey, double extra) const {
        int32_t x = 0, y = 0, px = 0, py = 0, sx = 0, sy = 0;
        RoomPosition(at, x, y);
        RoomPosition(previous, px, py);
        RoomPosition(m_start, sx, sy);
        const auto map = static_cast<int32_t>(DsMap_CreateC());
        const auto add = [map](const char* key, double value) { DsMap_AddRealC(map, key, value); };
        add("gesture", m_id);
        add("touch", m_device);
        add("posX", x);
        add("posY", y);
        const GuiPoint gui = ToGui(at), guiPrevious = ToGui(previous), guiStart = ToGui(m_start);
        add("rawposX", at.x);
        add("rawposY", at.y);
        add("guiposX", gui.x);
        add("guiposY", gui.y);
        add("diffX", x - px);
        add("diffY", y - py);
        add("rawdiffX", at.x - previous.x);
        add("rawdiffY", at.y - previous.y);
        add("guidiffX", gui.x - guiPrevious.x);
        add("guidiffY", gui.y - guiPrevious.y);
        add("rawstartposX", m_start.x);
        add("rawstartposY", m_start.y);
        add("guistartposX", guiStart.x);
        add("guistartposY", guiStart.y);
        add("viewstartposX", sx);
        add("viewstartposY", sy);
        if (extraKey != nullptr) add(extraKey, extra);
        return map;
    }

    // Queues an event of the type at a position, for the instances under it that have the event.
    void Queue(int32_t type, Point at, Point previous, const char* extraKey = nullptr, double extra = 0) const {
        GestureEvent event{type, MakeEventMap(at, previous, extraKey, extra), {}};
        CollectInstances(type, at, event.instances, false);
        g_events.push_back(std::move(event));
    }

    // A recogniser that follows on from this one, updated later in the same pass.
    template <typename Kind>
    static void Append(int32_t device, int64_t now, Point start, Point current) {
        g_active.push_back(std::make_unique<Kind>(device, now, start, current));
    }

    int32_t m_id = g_nextId++;
    int32_t m_state = kStateNew;
    int64_t m_stateTime = 0;
    int64_t m_lastUpdate = 0;
    int32_t m_device;
    int32_t m_view = -1;
    Point m_start, m_current, m_previous, m_delta;
};

class Drag final : public Recogniser {
public:
    using Recogniser::Recogniser;
    void Update(int64_t now) override {
        UpdateFinger();
        if (m_state == kStateNew) {
            GestureEvent event{kGestureDragStart, MakeEventMap(m_start, m_start, nullptr, 0), {}};
            CollectInstances(kGestureDragStart, m_start, m_instances, false);
            for (int32_t type : {kGestureDragging, kGestureDragEnd, kGestureFlick}) {
                CollectInstances(type, m_start, m_instances, true);
            }
            event.instances = m_instances;
            g_events.push_back(std::move(event));
            m_state = 1;
            return;
        }
        if (Down()) {
            if (m_current != m_previous) QueueWithList(kGestureDragging, nullptr, 0);
            return;
        }
        // The speed of the last movement, in whole pixels per second.
        double vx = 0, vy = 0;
        if (now != m_lastUpdate) {
            const double seconds = (now - m_lastUpdate) / kMicroseconds;
            vx = std::trunc((m_current.x - m_previous.x) / seconds);
            vy = std::trunc((m_current.y - m_previous.y) / seconds);
        }
        const double speed = std::hypot(vx / Platform_GetDpiX(), vy / Platform_GetDpiY());
        const bool flick = speed > gestureSettings.flickSpeed;
        QueueWithList(kGestureDragEnd, "isflick", flick ? 1 : 0);
        if (flick) {
            CollectInstances(kGestureFlick, m_current, m_instances, true);
            QueueWithList(kGestureFlick, nullptr, 0);
        }
        Finish();
    }

private:
    void QueueWithList(int32_t type, const char* extraKey, double extra) {
        g_events.push_back({type, MakeEventMap(m_current, m_previous, extraKey, extra), m_instances});
    }

    std::vector<int32_t> m_instances;
};

class DoubleTap final : public Recogniser {
public:
    using Recogniser::Recogniser;
    void Update(int64_t now) override {
        UpdateFinger();
        if (Down()) {
            if (HeldStill(now)) return;
        } else {
            Queue(kGestureDoubleTap, m_current, m_current);
        }
        Finish();
    }
};

// Counts taps: each release within the double-tap time and distance of the first press is one more tap.
class Tap final : public Recogniser {
public:
    using Recogniser::Recogniser;
    void Update(int64_t now) override {
        UpdateFinger();
        switch (m_state) {
            case kStateNew:
                m_count = 1;
                Queue(kGestureTap, m_current, m_current, "tapcount", m_count);
                Enter(1, now);
                break;
            case 1:
                if (now - m_stateTime > gestureSettings.doubleTapTime) {
                    Finish();
                } else if (Down()) {
                    if (Inches(m_current.x - m_start.x, m_current.y - m_start.y) < gestureSettings.doubleTapDistance) {
                        Enter(2, now);
                        if (m_count == 1) Append<DoubleTap>(m_device, now, m_current, m_current);
                    } else {
                        Finish();
                    }
                }
                break;
            default:
                if (Down()) {
                    if (!HeldStill(now)) {
                        Append<Drag>(m_device, now, m_start, m_start);
                        Finish();
                    }
                } else {
                    ++m_count;
                    Queue(kGestureTap, m_current, m_current, "tapcount", m_count);
                    Enter(1, now);
                }
                break;
        }
    }

private:
    void Enter(int32_t state, int64_t now) {
        m_state = state;
        m_stateTime = now;
    }

    int32_t m_count = 0;
};

// A fresh press: a release soon enough is a tap, holding or moving makes a drag.
class Unknown final : public Recogniser {
public:
    using Recogniser::Recogniser;
    void Update(int64_t now) override {
        UpdateFinger();
        if (Down()) {
            if (HeldStill(now)) return;
            Append<Drag>(m_device, now, m_start, m_start);
        } else {
            Append<Tap>(m_device, now, m_start, m_current);
        }
        Finish();
    }
};

void DispatchEvents() {
    for (const GestureEvent& event : g_events) {
        const int64_t pass = BeginPass();
        run::eventData = event.map;
        for (int32_t id : event.instances) {
            CInstance* instance = Instance_FindById(id);
            if (instance == nullptr || !Eligible(instance, pass) || instance->object == nullptr) continue;
            if (instance->object->HasEvent(EVENT_GESTURE, event.type)) {
                Perform_Event(instance, instance, EVENT_GESTURE, event.type);
            }
        }
        WalkListed(EVENT_GESTURE, kGestureGlobal + event.type, pass,
                   [](EventStage& stage, CInstance* instance) { stage.Perform(instance); });
        run::eventData = -1;
    }
}

void FreeEvents() {
    for (const GestureEvent& event : g_events) {
        if (event.map >= 0) DsMap_DestroyC(event.map);
    }
    g_events.clear();
}

bool DeviceInUse(int32_t device) {
    return std::any_of(g_active.begin(), g_active.end(),
                       [device](const std::unique_ptr<Recogniser>& r) { return r->Device() == device; });
}

}  // namespace

void Gesture_Process(int64_t now) {
    FreeEvents();
    // Recognisers appended during the pass are updated in the same pass.
    for (size_t i = 0; i < g_active.size(); ++i) {
        Recogniser* recogniser = g_active[i].get();
        recogniser->Update(now);
        recogniser->SetLastUpdate(now);
    }
    DispatchEvents();
    std::erase_if(g_active, [](const std::unique_ptr<Recogniser>& r) { return r->Finished(); });
    for (int32_t device = 0; device < kMouseDevices; ++device) {
        if (ButtonDown(device) && !DeviceInUse(device)) {
            const Point at = DevicePosition(device);
            g_active.push_back(std::make_unique<Unknown>(device, now, at, at));
        }
    }
}

std::span<const GestureEvent> Gesture_LastEvents() { return g_events; }

void Gesture_Shutdown() {
    FreeEvents();
    g_active.clear();
}
