/*
 * Keeps a list of control points and derives from it the polyline that the queries and the drawing
 * read. The edits and transforms change the control points and end in Compute, directly or through
 * Shift, which refills the polyline in straight or smooth form and then measures it. GetPosition
 * and Draw use just that measured polyline, so a new edit that leaves out Compute would leave them
 * working on stale points and lengths.
 */
#include "motion/path.h"

#include <algorithm>
#include <cmath>

#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"

#include "core/math_builtins.h"

namespace {

// Bounds the recursion of Subdivide: a depth d adds at most 2^d - 1 points for one control point,
// so 15 at depth 4 and 255 at depth 8.
constexpr int32_t kMaxPrecision = 8;
// Control legs longer than this (squared: 4 pixels) are subdivided further.
constexpr float kFlatLegSquared = 16.0f;

// Speed is averaged together with the position, so points made by smoothing also carry a blended
// speed.
PathPoint Mid(PathPoint a, PathPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2}; }

float LegSquared(PathPoint a, PathPoint b) { return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y); }

}  // namespace

int32_t CPath::AddPoint(float x, float y, float speed) {
    m_points.push_back({x, y, speed});
    Compute();
    return GetNumber() - 1;
}

// An index equal to the count passes the check because begin() + count is end(), where insert
// appends.
void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index > GetNumber()) return;
    m_points.insert(m_points.begin() + index, {x, y, speed});
    Compute();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= GetNumber()) return;
    m_points[static_cast<size_t>(index)] = {x, y, speed};
    Compute();
}

void CPath::DeletePoint(int32_t index) {
    if (index < 0 || index >= GetNumber()) return;
    m_points.erase(m_points.begin() + index);
    Compute();
}

void CPath::Clear() {
    m_points.clear();
    Compute();
}

void CPath::Append(const CPath& other) {
    if (other.m_points.empty()) return;
    const std::vector<PathPoint> added = other.m_points;  // the other path may be this one
    m_points.insert(m_points.end(), added.begin(), added.end());
    Compute();
}

// Precision is copied unclamped, so a loaded value above the maximum survives in the copy.
void CPath::Assign(const CPath& other) {
    m_kind = other.m_kind;
    m_closed = other.m_closed;
    m_precision = other.m_precision;
    m_points = other.m_points;
    Compute();
}

void CPath::SetKind(int32_t kind) {
    // The cast turns a negative kind into a large unsigned number, so one comparison sends both -1
    // and 2 to 0.
    m_kind = static_cast<uint32_t>(kind) > 1 ? 0 : kind;
    Compute();
}

void CPath::SetClosed(bool closed) {
    m_closed = closed;
    Compute();
}

void CPath::SetPrecision(int32_t precision) {
    m_precision = std::clamp(precision, 0, kMaxPrecision);
    Compute();
}

// Stores the values unchecked. That works because Compute takes any kind but 1 as straight and
// ComputeSmooth clamps the depth for itself.
void CPath::Load(int32_t kind, bool closed, int32_t precision, std::vector<PathPoint> points) {
    m_kind = kind;
    m_closed = closed;
    m_precision = precision;
    m_points = std::move(points);
    Compute();
}

void CPath::Shift(float dx, float dy) {
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Compute();
}

// Moves the centre of the box to the origin, transforms, and moves back. For points (0, 0) and
// (10, 0) the centre is (5, 0), so transform sees (-5, 0) and (5, 0). Without points the start
// values cancel out to a centre of 0 and nothing moves.
template <typename Transform>
void CPath::AboutCentre(Transform transform) {
    float minX = 1e8f, maxX = -1e8f, minY = 1e8f, maxY = -1e8f;
    for (const PathPoint& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float cx = (maxX + minX) / 2, cy = (maxY + minY) / 2;
    Shift(-cx, -cy);
    // Transform writes the points without computing, so the polyline is stale here; the Shift
    // below moves the points back and rebuilds it.
    for (PathPoint& p : m_points) transform(p);
    Shift(cx, cy);
}

void CPath::Rescale(float sx, float sy) {
    AboutCentre([=](PathPoint& p) {
        p.x *= sx;
        p.y *= sy;
    });
}

void CPath::Rotate(float degrees) {
    const float a = degrees * kPiF / 180.0f;
    const auto c = static_cast<float>(std::cos(static_cast<double>(a)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(a)));
    AboutCentre([=](PathPoint& p) {
        // Both old coordinates are saved first, since p.y needs the x from before p.x is
        // overwritten.
        const float x = p.x, y = p.y;
        p.x = c * x + s * y;
        p.y = c * y - s * x;
    });
}

void CPath::Flip() {
    AboutCentre([](PathPoint& p) { p.y = -p.y; });
}

void CPath::Mirror() {
    AboutCentre([](PathPoint& p) { p.x = -p.x; });
}

void CPath::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
    Compute();
}

// The order matters: the builders only append, so the old polyline must go first, and the lengths
// need the finished one.
void CPath::Compute() {
    m_computed.clear();
    if (m_kind == 1) {
        ComputeSmooth();
    } else {
        ComputeStraight();
    }
    ComputeLengths();
}

void CPath::ComputeStraight() {
    for (const PathPoint& p : m_points) AddComputed(p);
    // Repeating the first point makes the closing leg an ordinary piece, so it counts in length,
    // time and position lookups.
    if (m_closed && !m_points.empty()) AddComputed(m_points.front());
}

// Rounds off a control point with an arc from the middle of the leg before it to the middle of the
// leg after it. An open path keeps its two end points and rounds those between, i = 1 to n - 2. A
// closed one rounds them all: with n = 4, i = 4 wraps to point 0 between points 3 and 1.
void CPath::ComputeSmooth() {
    const auto n = static_cast<int32_t>(m_points.size());
    if (n == 0) return;
    if (!m_closed) AddComputed(m_points.front());
    // A depth read from a data file is not clamped; deeper than the built-ins allow would only multiply points.
    const int32_t depth = std::clamp(m_precision, 0, kMaxPrecision);
    const int32_t last = m_closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        const PathPoint& before = m_points[static_cast<size_t>((i - 1) % n)];
        const PathPoint& at = m_points[static_cast<size_t>(i % n)];
        const PathPoint& after = m_points[static_cast<size_t>((i + 1) % n)];
        Subdivide(depth, Mid(before, at), at, Mid(at, after));
    }
    if (!m_closed) {
        AddComputed(m_points.back());
    } else if (!m_computed.empty()) {
        // Arcs that added nothing leave an empty polyline: there is no first point to return to.
        m_computed.push_back(m_computed.front());
    }
}

// Splits a quadratic Bezier curve with control point b at its middle, m. The first half is emitted
// before m and the second after it, which keeps the points in path order. The ends a and c are
// never added. For (0, 0), (8, 0), (8, 8) at depth 4, m is (6, 2); both legs are 8 long, so each
// half adds one more point, (3.5, 0.5) and (7.5, 4.5), and stops there because its legs are at
// most 4.
void CPath::Subdivide(int32_t depth, PathPoint a, PathPoint b, PathPoint c) {
    if (depth == 0) return;
    const PathPoint m = {(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4, (a.speed + 2 * b.speed + c.speed) / 4};
    if (LegSquared(a, b) > kFlatLegSquared) Subdivide(depth - 1, a, Mid(a, b), m);
    AddComputed(m);
    if (LegSquared(b, c) > kFlatLegSquared) Subdivide(depth - 1, m, Mid(b, c), c);
}

// Distances are running sums that start from the 0 AddComputed gave the first point, so they never
// decrease along the polyline.
void CPath::ComputeLengths() {
    m_length = 0.0f;
    m_time = 0.0f;
    for (size_t i = 1; i < m_computed.size(); ++i) {
        const ComputedPoint& a = m_computed[i - 1];
        ComputedPoint& b = m_computed[i];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const auto piece = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        b.distance = a.distance + piece;
        // A 100 pixel piece with speed 50 at both ends adds 200; with speeds 50 and 150 the mean
        // is 100 and it adds 100.
        m_time += piece / ((a.speed + b.speed) * 0.5f / 100.0f);
    }
    if (!m_computed.empty()) m_length = m_computed.back().distance;
}

PathPoint CPath::GetPosition(float t) const {
    if (m_computed.empty()) return {0.0f, 0.0f, 100.0f};
    const auto as_point = [](const ComputedPoint& c) { return PathPoint{c.x, c.y, c.speed}; };
    t = Path_Fraction(t);
    // The single-point case must leave here, because size() - 2 below is unsigned and would wrap.
    if (m_computed.size() == 1 || m_length == 0.0f || t == 0.0f) return as_point(m_computed.front());
    if (t == 1.0f) return as_point(m_computed.back());
    const float along = m_length * t;
    const size_t lastPiece = m_computed.size() - 2;
    // The scan stops at the piece that holds the distance; the lastPiece bound keeps i + 1 inside
    // the array.
    size_t i = 0;
    while (along >= m_computed[i + 1].distance && i < lastPiece) ++i;
    const ComputedPoint& a = m_computed[i];
    const ComputedPoint& b = m_computed[i + 1];
    // A piece between two equal points has no length to divide by.
    if (b.distance == a.distance) return as_point(a);
    // With points (0, 0), (100, 0), (100, 50) and t = 0.5, along is 75, which falls in the first
    // piece at f = 0.75 and gives x = 75.
    const float f = (along - a.distance) / (b.distance - a.distance);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

// On failure point is left untouched, so a caller can preset a default.
bool CPath::GetPoint(int32_t index, PathPoint& point) const {
    if (index < 0 || index >= GetNumber()) return false;
    point = m_points[static_cast<size_t>(index)];
    return true;
}

void CPath::Draw(float x, float y, bool absolute) const {
    const PathPoint start = GetPosition(0.0f);
    const float dx = absolute ? x : x - start.x;
    const float dy = absolute ? y : y - start.y;
    // A length of 100 gives 25 samples at t = 0, 0.04 and so on up to about 0.96. A length that
    // rounds to no sample draws nothing.
    const int32_t samples = Real_TruncateInt32(std::nearbyint(m_length * 0.25f));
    if (samples <= 0) return;
    const int32_t count = m_closed ? samples + 1 : samples;
    const float step = 1.0f / static_cast<float>(samples);
    const uint32_t colour = GR_GetDrawColour();
    // A strip longer than one batch allocation continues in the next from the vertex the last one ended on.
    float t = 0.0f;
    Vertex_PosColour last{};
    for (int32_t done = 0; done < count;) {
        const bool continues = done > 0;
        // A continuing batch gives one of its vertices to the repeated one. If a batch held 1000,
        // then 2500 samples would go out as 1000, 999 and 501.
        const int32_t n = std::min(count - done, GR_Batch_MaxVertices() - (continues ? 1 : 0));
        auto* v = static_cast<Vertex_PosColour*>(
            GR_Batch_Alloc(kPrimLineStrip, nullptr, kFormatPosColour, n + (continues ? 1 : 0)));
        if (v == nullptr) return;
        // Stepping v past the repeated vertex lets the loop and v[n - 1] below index new samples
        // only; t runs on across batches.
        if (continues) *v++ = last;
        for (int32_t j = 0; j < n; ++j, t += step) {
            const PathPoint p = GetPosition(t);
            v[j] = {p.x + dx, p.y + dy, GR_DrawDepth, colour};
        }
        last = v[n - 1];
        done += n;
    }
}
