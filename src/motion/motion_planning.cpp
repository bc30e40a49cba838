#include "motion/motion_planning.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/math_builtins.h"
#include "core/resource_hold.h"
#include "motion/instance_motion.h"
#include "motion/path.h"
#include "motion/path_table.h"

namespace {

constexpr float kPointSpeed = 100.0f;
constexpr int32_t kMaxIdleSteps = 100;

PotentialSettings settings;

float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// A start, goal or step that is not a finite number, or a goal too far to measure (its distance beyond the
// numbers), gives no distance or direction to plan by, and a path form's loop would never see the instance arrive
// or stay put. A finite distance keeps every place a step reckons finite too.
bool Plannable(const CInstance* instance, float xg, float yg, float step) {
    return std::isfinite(step) && std::isfinite(Distance(instance->x, instance->y, xg, yg));
}

void MoveAlong(CInstance* instance, float x, float y) {
    CInstance_SetDirection(instance, Motion_PointDirection(instance->x, instance->y, x, y));
    CInstance_SetPosition(instance, x, y);
}

bool TryDirection(float a, CInstance* instance, float step, int32_t object, bool checkAll) {
    float wanted = a;
    while (wanted <= 0.0f) wanted += 360.0f;
    while (wanted >= 360.0f) wanted -= 360.0f;
    float current = instance->direction;
    while (current < 0.0f) current += 360.0f;
    while (current >= 360.0f) current -= 360.0f;
    float turn = std::fabs(wanted - current);
    if (turn > 180.0f) turn = 360.0f - turn;
    if (turn > settings.maximumRotation) return false;
    const float r = a * kPiF / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const float ahead = settings.lookAhead * step;
    if (!Motion_PlaceFree(instance, instance->x + c * ahead, instance->y - s * ahead, object, checkAll)) return false;
    const float x = instance->x + c * step, y = instance->y - s * step;
    if (!Motion_PlaceFree(instance, x, y, object, checkAll)) return false;
    CInstance_SetDirection(instance, a);
    CInstance_SetPosition(instance, x, y);
    return true;
}

// The recorded positions of a path form with the running length of the straight line through them, computed as
// the path computes its own; the instance's position and direction are put back when the recording ends. The
// placement tests of the steps may pose skeletons, whose events may delete the path and make another under its
// index: the recording holds the very path it was given and asks after every step whether it is still there, and a
// path gone meanwhile ends the planning with false and nothing written, as a missing path does.
class PathRecording {
public:
    PathRecording(CInstance* instance, int32_t path)
        : m_instance(instance), m_path(path, Path_Get(path)), m_x(instance->x), m_y(instance->y),
          m_direction(instance->direction) {}
    PathRecording(const PathRecording&) = delete;
    PathRecording& operator=(const PathRecording&) = delete;
    ~PathRecording() {
        CInstance_SetPosition(m_instance, m_x, m_y);
        CInstance_SetDirection(m_instance, m_direction);
    }

    void Add(float x, float y) {
        if (!m_points.empty()) {
            const float dx = x - m_points.back().x, dy = y - m_points.back().y;
            m_length += static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        }
        m_points.push_back({x, y, kPointSpeed});
    }
    void AddPosition() { Add(m_instance->x, m_instance->y); }
    float Length() const { return m_length; }
    bool PathExists() const { return Live() != nullptr; }
    // Whether the path was there to take the positions.
    bool Write() {
        CPath* path = Live();
        if (path == nullptr) return false;
        path->Load(0, false, path->GetPrecision(), std::move(m_points));
        return true;
    }

private:
    CPath* Live() const { return m_path.Live(Path_Get); }

    CInstance* m_instance;
    HeldResource<CPath> m_path;
    float m_x, m_y, m_direction;
    std::vector<PathPoint> m_points;
    float m_length = 0.0f;
};

}  // namespace

float Motion_PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    const float a = std::atan2(dy, dx) * 180.0f / kPiF;
    return a <= 0.0f ? -a : 360.0f - a;
}

bool Motion_PlaceFree(CInstance* instance, float x, float y, int32_t object, bool checkAll) {
    if (object == MOTION_ALL_OBJECTS && !checkAll) return Command_PlaceFree(instance, x, y);
    return Command_PlaceEmpty(instance, x, y, object);
}

bool Motion_LinearStep(CInstance* instance, float xg, float yg, float step, int32_t object, bool checkAll) {
    if (!Plannable(instance, xg, yg, step)) return false;
    const float x = instance->x, y = instance->y;
    if (x == xg && y == yg) return true;
    const float d = Distance(x, y, xg, yg);
    const bool arrived = step >= d;
    const float tx = arrived ? xg : x + (xg - x) * step / d;
    const float ty = arrived ? yg : y + (yg - y) * step / d;
    if (Motion_PlaceFree(instance, tx, ty, object, checkAll)) MoveAlong(instance, tx, ty);
    return arrived;
}

bool Motion_LinearPath(CInstance* instance, int32_t pathIndex, float xg, float yg, float step, int32_t object,
                       bool checkAll) {
    if (!Path_Exists(pathIndex) || step <= 0.0f || !Plannable(instance, xg, yg, step)) return false;
    PathRecording recording(instance, pathIndex);
    bool arrived = false;
    for (;;) {
        recording.AddPosition();
        const float x = instance->x, y = instance->y;
        arrived = Motion_LinearStep(instance, xg, yg, step, object, checkAll);
        if (!recording.PathExists()) return false;
        if (arrived) {
            recording.Add(xg, yg);
            break;
        }
        if (instance->x == x && instance->y == y) break;
    }
    return recording.Write() && arrived;
}

void Motion_PotentialSettings(float maximumRotation, float rotationStep, float lookAhead, bool rotateOnSpot) {
    settings = {std::max(maximumRotation, 1.0f), std::max(rotationStep, 1.0f), std::max(lookAhead, 1.0f),
                rotateOnSpot};
}

const PotentialSettings& Motion_GetPotentialSettings() { return settings; }

bool Motion_PotentialStep(CInstance* instance, float xg, float yg, float step, int32_t object, bool checkAll) {
    if (!Plannable(instance, xg, yg, step)) return false;
    if (instance->x == xg && instance->y == yg) return true;
    if (step >= Distance(instance->x, instance->y, xg, yg)) {
        if (Motion_PlaceFree(instance, xg, yg, object, checkAll)) MoveAlong(instance, xg, yg);
        return true;
    }
    const float goal = Motion_PointDirection(instance->x, instance->y, xg, yg);
    for (float o = 0.0f; o < 180.0f; o += settings.rotationStep) {
        if (TryDirection(goal - o, instance, step, object, checkAll)) return false;
        if (TryDirection(goal + o, instance, step, object, checkAll)) return false;
    }
    if (settings.rotateOnSpot) CInstance_SetDirection(instance, instance->direction + settings.maximumRotation);
    return false;
}

bool Motion_PotentialPath(CInstance* instance, int32_t pathIndex, float xg, float yg, float step, float factor,
                          int32_t object, bool checkAll) {
    if (!Path_Exists(pathIndex) || !(factor >= 1.0f) || step <= 0.0f || !Plannable(instance, xg, yg, step)) {
        return false;
    }
    // An infinite limit (an infinite factor) bounds no wander that never arrives.
    const float limit = Distance(instance->x, instance->y, xg, yg) * factor;
    if (std::isinf(limit)) return false;
    PathRecording recording(instance, pathIndex);
    recording.AddPosition();
    bool arrived = true;
    int32_t idle = 0;
    while (!Motion_PotentialStep(instance, xg, yg, step, object, checkAll)) {
        if (!recording.PathExists()) return false;
        const float before = recording.Length();
        recording.AddPosition();
        if (recording.Length() > limit) {
            arrived = false;
            break;
        }
        idle = recording.Length() == before ? idle + 1 : 0;
        if (idle > kMaxIdleSteps) {
            arrived = false;
            break;
        }
    }
    if (arrived) recording.Add(xg, yg);
    return recording.Write() && arrived;
}
