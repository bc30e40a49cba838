#include "world/gestures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "collision/instance_collision.h"
#include "core/instance_id_map.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map_ref.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "platform/platform_info.h"
#include "world/event_pass.h"
#include "world/run_state.h"
#include "world/touch_tracks.h"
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

// The way from one window point to another; pointers lie anywhere in 32 bits, so the way takes 64.
struct Offset {
    int64_t x = 0, y = 0;
};
Offset Difference(Point to, Point from) { return {int64_t{to.x} - from.x, int64_t{to.y} - from.y}; }

bool ButtonDown(int32_t device) { return IO_ButtonDown(kLeftButton, device) != 0; }
Point DevicePosition(int32_t device) { return {io::deviceX[device], io::deviceY[device]}; }
GuiPoint ToGui(Point at) { return GUI_TransformPoint(static_cast<float>(at.x), static_cast<float>(at.y)); }

// The length of a pixel vector in inches.
float Inches(Offset pixels) {
    const double x = static_cast<double>(pixels.x) / Platform_GetDpiX();
    const double y = static_cast<double>(pixels.y) / Platform_GetDpiY();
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

// A room position of a window point: through the view a gesture began in, else through the views.
void RoomPosition(int32_t view, Point at, int32_t& x, int32_t& y) {
    x = y = 0;
    if (view == -1)
        Window_ToRoomPosition(at.x, at.y, x, y);
    else
        Window_ToViewPosition(view, at.x, at.y, x, y);
}

class Gesture;
std::vector<std::unique_ptr<Gesture>> g_active;

// A recogniser: from its start it reads the pointers it follows once a step and queues the gestures it sees.
class Gesture {
public:
    explicit Gesture(int64_t now) : m_stateTime(now), m_lastUpdate(now) {}
    virtual ~Gesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTouch(int32_t touch) const = 0;
    virtual int32_t TouchCount() const = 0;

    bool Finished() const { return m_state == kStateFinished; }
    void SetLastUpdate(int64_t now) { m_lastUpdate = now; }

protected:
    void Finish() { m_state = kStateFinished; }

    int32_t m_id = g_nextId++;
    int32_t m_state = kStateNew;
    int64_t m_stateTime;
    int64_t m_lastUpdate;
};

// One pointer device followed from press to release. Its current, previous and start positions are window pixels; delta
// is the movement of the last update.
class Recogniser : public Gesture {
public:
    Recogniser(int32_t device, int64_t now, Point start, Point current)
            : Gesture(now), m_device(device), m_start(start), m_current(current) {}

    bool UsesDevice(int32_t device) const override { return device == m_device; }
    bool UsesTouch(int32_t) const override { return false; }
    int32_t TouchCount() const override { return 1; }

protected:
    bool Down() const { return ButtonDown(m_device); }
    float DeltaInches() const { return Inches(m_delta); }
    // Held no longer than the drag time since the state began and not moved more than the drag distance in the last
    // update.
    bool HeldStill(int64_t now) const {
        return now - m_stateTime <= gestureSettings.dragTime && DeltaInches() <= gestureSettings.dragDistance;
    }

    void UpdateFinger() {
        if (!Down()) return;
        m_previous = m_current;
        m_current = DevicePosition(m_device);
        m_delta = Difference(m_current, m_previous);
        if (m_view == -1) m_view = Window_ViewAtPosition(m_current.x, m_current.y);
    }

    // The event's map for a position and the previous one, plus one extra key (none when extraKey is null).
    DsMapRef MakeEventMap(Point at, Point previous, const char* extraKey, double extra) const {
        int32_t x = 0, y = 0, px = 0, py = 0, sx = 0, sy = 0;
        RoomPosition(m_view, at, x, y);
        RoomPosition(m_view, previous, px, py);
        RoomPosition(m_view, m_start, sx, sy);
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
        const Offset diff = Difference({x, y}, {px, py}), rawDiff = Difference(at, previous);
        add("diffX", static_cast<double>(diff.x));
        add("diffY", static_cast<double>(diff.y));
        add("rawdiffX", static_cast<double>(rawDiff.x));
        add("rawdiffY", static_cast<double>(rawDiff.y));
        add("guidiffX", gui.x - guiPrevious.x);
        add("guidiffY", gui.y - guiPrevious.y);
        add("rawstartposX", m_start.x);
        add("rawstartposY", m_start.y);
        add("guistartposX", guiStart.x);
        add("guistartposY", guiStart.y);
        add("viewstartposX", sx);
        add("viewstartposY", sy);
        if (extraKey != nullptr) add(extraKey, extra);
        return DsMap_Ref(map);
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

    int32_t m_device;
    int32_t m_view = -1;
    Point m_start, m_current, m_previous;
    Offset m_delta;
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
            const Offset moved = Difference(m_current, m_previous);
            vx = std::trunc(static_cast<double>(moved.x) / seconds);
            vy = std::trunc(static_cast<double>(moved.y) / seconds);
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
                    if (Inches(Difference(m_current, m_start)) < gestureSettings.doubleTapDistance) {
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

// The vector from one sample to another in inches.
struct Inch {
    float x = 0, y = 0;
    float Length() const { return std::sqrt(x * x + y * y); }
    float Dot(Inch other) const { return x * other.x + y * other.y; }
};
Inch Between(const TouchSample& from, const TouchSample& to) {
    return {to.xInches - from.xInches, to.yInches - from.yInches};
}

// The angle of the line from the first sample to the second in inches, from the downward y axis (0 to 2 pi); none when
// they coincide.
std::optional<double> AngleOf(const TouchSample& first, const TouchSample& second) {
    const Inch line = Between(first, second);
    const double length = line.Length();
    if (length == 0) return std::nullopt;
    const double angle = std::acos(line.y / length);
    return line.x < 0 ? 2 * std::numbers::pi - angle : angle;
}

// The turn from one angle to the next; a step of more than half a turn forwards is taken as the short way back (a step
// of more than half a turn backwards is kept as it is).
double AngleStep(double angle, double previous) {
    const double delta = angle - previous;
    return delta > std::numbers::pi ? delta - 2 * std::numbers::pi : delta;
}

constexpr double kDegreesPerRadian = 57.2957763671875;

// Two touches followed together: the gesture ends when either is lifted. The first touch is the earlier of the two.
class TwoFingerGesture : public Gesture {
public:
    TwoFingerGesture(const TouchTrack& first, const TouchTrack& second, int64_t now)
            : Gesture(now),
              m_touches{first.Id(), second.Id()},
              m_devices{first.Device(), second.Device()},
              m_latest{first.Latest(), second.Latest()} {}

    bool UsesDevice(int32_t device) const override { return device == m_devices[0] || device == m_devices[1]; }
    bool UsesTouch(int32_t touch) const override { return touch == m_touches[0] || touch == m_touches[1]; }
    int32_t TouchCount() const override { return 2; }

protected:
    // Reads both touches' latest samples; answers whether either is lifted or gone, and notes whether either moved
    // since the sample before.
    bool Follow() {
        m_moved = false;
        bool ended = false;
        for (size_t i = 0; i < 2; ++i) {
            const TouchTrack* track = Touch_Find(m_touches[i]);
            if (track == nullptr) {
                ended = true;
                continue;
            }
            ended = ended || track->Ended();
            m_latest[i] = track->Latest();
            const TouchSample* before = track->Back(1);
            m_moved = m_moved || (before != nullptr && (before->x != m_latest[i].x || before->y != m_latest[i].y));
        }
        return ended;
    }

    // At the start: the centre between the touches, the view under it, and the instances under it that have the
    // first event type, then those that have the others.
    void Begin(int32_t firstType, std::initializer_list<int32_t> otherTypes) {
        // The mean of two 32-bit values lies between them, but their sum takes 64 bits.
        const auto mean = [](int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); };
        m_centre = {mean(m_latest[0].x, m_latest[1].x), mean(m_latest[0].y, m_latest[1].y)};
        m_view = Window_ViewAtPosition(m_centre.x, m_centre.y);
        CollectInstances(firstType, m_centre, m_instances, false);
        for (int32_t type : otherTypes) CollectInstances(type, m_centre, m_instances, true);
    }

    float DistanceInches() const { return Between(m_latest[0], m_latest[1]).Length(); }

    // Queues an event for the instances found at the start. Its map holds both touches and the centre in each space
    // (the centre's keys named by `centre`), then the two values.
    void Queue(int32_t type, const char* centre, const char* relativeKey, double relative, const char* absoluteKey,
               double absolute) const {
        const auto map = static_cast<int32_t>(DsMap_CreateC());
        const auto add = [map](const std::string& key, double value) { DsMap_AddRealC(map, key.c_str(), value); };
        add("gesture", m_id);
        add("touch1", m_touches[0]);
        add("touch2", m_touches[1]);
        for (size_t i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i + 1);
            const Point at{m_latest[i].x, m_latest[i].y};
            AddPlace(add, at, "pos", "X" + n, "Y" + n);
        }
        AddPlace(add, m_centre, centre, "X", "Y");
        add(relativeKey, relative);
        add(absoluteKey, absolute);
        g_events.push_back({type, DsMap_Ref(map), m_instances});
    }

    int32_t m_view = -1;
    std::array<int32_t, 2> m_touches;
    std::array<int32_t, 2> m_devices;
    std::array<TouchSample, 2> m_latest;
    bool m_moved = false;
    Point m_centre;
    std::vector<int32_t> m_instances;

private:
    // One place in room, window and GUI coordinates: "posX1", "rawposX1", "guiposX1" and the same for y.
    template <typename Add>
    void AddPlace(const Add& add, Point at, const std::string& name, const std::string& x, const std::string& y) const {
        int32_t roomX = 0, roomY = 0;
        RoomPosition(m_view, at, roomX, roomY);
        const GuiPoint gui = ToGui(at);
        add(name + x, roomX);
        add(name + y, roomY);
        add("raw" + name + x, at.x);
        add("raw" + name + y, at.y);
        add("gui" + name + x, gui.x);
        add("gui" + name + y, gui.y);
    }
};

// Two touches moving apart or together: the scale is the distance between them over the distance at the start
// (absolute) or at the last change (relative).
class Pinch final : public TwoFingerGesture {
public:
    using TwoFingerGesture::TwoFingerGesture;
    void Update(int64_t) override {
        const bool ended = Follow();
        if (m_state == kStateNew) {
            Begin(kGesturePinchIn, {kGesturePinchOut, kGesturePinchStart, kGesturePinchEnd});
            m_startDistance = m_distance = DistanceInches();
            QueueScales(kGesturePinchStart, 1, 1);
            m_state = 1;
            return;
        }
        if (ended) {
            QueueScales(kGesturePinchEnd, 1, 1);
            Finish();
            return;
        }
        if (!m_moved) return;
        const float distance = DistanceInches();
        const float absolute = m_startDistance > 0 ? distance / m_startDistance : 1;
        if (!(m_distance > 0)) return;
        const float relative = distance / m_distance;
        m_distance = distance;
        if (relative > 1) {
            QueueScales(kGesturePinchOut, relative, absolute);
        } else if (relative < 1) {
            QueueScales(kGesturePinchIn, relative, absolute);
        }
    }

private:
    void QueueScales(int32_t type, float relative, float absolute) const {
        Queue(type, "midpoint", "relativescale", relative, "absolutescale", absolute);
    }

    float m_startDistance = 0;
    float m_distance = 0;
};

// Two touches turning about the point between them: the angle of the line from the first to the second, in degrees,
// turned since the last change (relative) and since the start (absolute).
class Rotate final : public TwoFingerGesture {
public:
    using TwoFingerGesture::TwoFingerGesture;
    void Update(int64_t) override {
        const bool ended = Follow();
        const std::optional<double> angle = AngleOf(m_latest[0], m_latest[1]);
        if (m_state == kStateNew) {
            Begin(kGestureRotating, {kGestureRotateStart, kGestureRotateEnd});
            if (angle) m_angle = *angle;
            QueueAngles(kGestureRotateStart, 0, 0);
            m_state = 1;
            return;
        }
        if (ended) {
            QueueAngles(kGestureRotateEnd, 0, m_turned);
            Finish();
            return;
        }
        if (!angle || *angle == m_angle) return;
        const double delta = AngleStep(*angle, m_angle);
        m_turned += delta;
        m_angle = *angle;
        QueueAngles(kGestureRotating, delta, m_turned);
    }

private:
    void QueueAngles(int32_t type, double relative, double absolute) const {
        Queue(type, "pivot", "relativeangle", relative * kDegreesPerRadian, "absoluteangle",
              absolute * kDegreesPerRadian);
    }

    double m_angle = 0;
    double m_turned = 0;
};

// Two touches start a pinch when one has moved more than the pinch distance since its press and they move towards or
// away from each other: a finger moving along the line between them, or both moving in opposite directions with at
// least one of them along that line.
bool PinchBegins(const TouchTrack& first, const TouchTrack& second) {
    const Inch moved1 = Between(first.Start(), first.Latest()), moved2 = Between(second.Start(), second.Latest());
    const float length1 = moved1.Length(), length2 = moved2.Length();
    if (!(length1 > gestureSettings.pinchDistance || length2 > gestureSettings.pinchDistance)) return false;
    const Inch line = Between(first.Latest(), second.Latest());
    const float lineLength = line.Length();
    const Inch unit = lineLength > 0 ? Inch{line.x / lineLength, line.y / lineLength} : Inch{};
    const auto cosine = [](float degrees) { return static_cast<float>(std::cos(degrees * std::numbers::pi / 180)); };
    const float towardsLimit = cosine(gestureSettings.pinchAngleTowards);
    const float awayLimit = -cosine(gestureSettings.pinchAngleAway);
    const auto along = [&](float towards) { return towards > towardsLimit || towards < awayLimit; };
    constexpr float kStill = 0.001f;
    // How directly a finger moves towards the other one (the second one's line runs the other way).
    const auto towards = [&](Inch moved, float length, float sign) { return sign * moved.Dot(unit) / length; };
    if (length1 < kStill) return along(towards(moved2, length2, -1));
    if (length2 < kStill) return along(towards(moved1, length1, 1));
    const float opposite = moved1.Dot(moved2) / (length1 * length2);
    if (!(opposite < -cosine(gestureSettings.pinchOppositeAngle))) return false;
    const float towards1 = towards(moved1, length1, 1), towards2 = towards(moved2, length2, -1);
    return along(towards1) || along(towards2);
}

// Two touches start a rotation when the line between them has turned one way by more than the rotate angle over the
// last rotate time. Their samples are walked back from the latest, a step back in whichever is newer, until the
// turning changes direction or a pair of samples both older than that time is reached. That pair is looked at too: a
// finger is sampled once a step, so a sample seldom lies exactly on the cutoff, and the walk must reach past it to
// cover the whole rotate time.
bool RotateBegins(const TouchTrack& first, const TouchTrack& second, int64_t now) {
    const int64_t cutoff = now - gestureSettings.rotateTime;
    int32_t back1 = 0, back2 = 0;
    const TouchSample* sample1 = first.Back(back1);
    const TouchSample* sample2 = second.Back(back2);
    int64_t oldest = cutoff + 1;
    double turned = 0;
    std::optional<double> previous;
    bool pastCutoff = false;
    while (sample1 != nullptr && sample2 != nullptr && !pastCutoff) {
        oldest = std::min(sample1->time, sample2->time);
        pastCutoff = sample1->time < cutoff && sample2->time < cutoff;
        if (const std::optional<double> angle = AngleOf(*sample1, *sample2)) {
            if (previous) {
                const double delta = AngleStep(*angle, *previous);
                if ((turned + delta) * turned < 0) break;
                turned += delta;
            }
            previous = angle;
        }
        const int64_t time1 = sample1->time, time2 = sample2->time;
        if (time1 >= time2) sample1 = first.Back(++back1);
        if (time2 >= time1) sample2 = second.Back(++back2);
    }
    return oldest <= cutoff && std::abs(turned) > gestureSettings.rotateAngle * std::numbers::pi / 180;
}

// Each pair of live touches (the earlier first) that no recogniser of the kind follows already, and of which no
// two-finger recogniser follows just one, starts a recogniser of the kind when `begins` says so.
template <typename Kind, typename Begins>
void StartTwoFinger(int64_t now, const Begins& begins) {
    const std::span<const TouchTrack> tracks = Touch_Tracks();
    const auto taken = [](const TouchTrack& first, const TouchTrack& second) {
        return std::any_of(g_active.begin(), g_active.end(), [&](const std::unique_ptr<Gesture>& gesture) {
            if (gesture->TouchCount() != 2) return false;
            const bool uses1 = gesture->UsesTouch(first.Id()), uses2 = gesture->UsesTouch(second.Id());
            return uses1 != uses2 || (uses1 && uses2 && dynamic_cast<const Kind*>(gesture.get()) != nullptr);
        });
    };
    for (size_t i = 0; i < tracks.size(); ++i) {
        for (size_t j = i + 1; j < tracks.size(); ++j) {
            const TouchTrack& first = tracks[i];
            const TouchTrack& second = tracks[j];
            if (first.Ended() || second.Ended() || taken(first, second) || !begins(first, second, now)) continue;
            g_active.push_back(std::make_unique<Kind>(first, second, now));
        }
    }
}

void DispatchEvents() {
    for (const GestureEvent& event : g_events) {
        const int64_t pass = BeginPass();
        run::eventData = event.map.handle;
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

// The game may have destroyed an event's map and made another under its handle: only the map made is destroyed.
void FreeEvents() {
    for (const GestureEvent& event : g_events) DsMap_DestroyRef(event.map);
    g_events.clear();
}

bool DeviceInUse(int32_t device) {
    return std::any_of(g_active.begin(), g_active.end(),
                       [device](const std::unique_ptr<Gesture>& gesture) { return gesture->UsesDevice(device); });
}

}  // namespace

void Gesture_Process(int64_t now) {
    FreeEvents();
    Touch_Update(now);
    // Recognisers appended during the pass are updated in the same pass.
    for (size_t i = 0; i < g_active.size(); ++i) {
        Gesture* gesture = g_active[i].get();
        gesture->Update(now);
        gesture->SetLastUpdate(now);
    }
    DispatchEvents();
    std::erase_if(g_active, [](const std::unique_ptr<Gesture>& gesture) { return gesture->Finished(); });
    for (int32_t device = 0; device < kMouseDevices; ++device) {
        if (ButtonDown(device) && !DeviceInUse(device)) {
            const Point at = DevicePosition(device);
            g_active.push_back(std::make_unique<Unknown>(device, now, at, at));
        }
    }
    StartTwoFinger<Pinch>(now, [](const TouchTrack& first, const TouchTrack& second, int64_t) {
        return PinchBegins(first, second);
    });
    StartTwoFinger<Rotate>(now, RotateBegins);
}

std::span<const GestureEvent> Gesture_LastEvents() { return g_events; }

void Gesture_Shutdown() {
    FreeEvents();
    g_active.clear();
    Touch_Clear();
}
