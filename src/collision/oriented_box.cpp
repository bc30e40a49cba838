/*
 * Answers each test by building the instance's quad afresh from its mask, position and angle, then
 * projecting both shapes onto edge normals and comparing where they fall. The first axis that
 * keeps them apart settles the answer as no collision. Nothing is kept between calls, so the quad
 * follows the instance's current fields.
 */
#include "collision/oriented_box.h"

#include <algorithm>
#include <cmath>

#include "collision/bounding_box.h"
#include "core/instance.h"
#include "core/math_builtins.h"
#include "sprites/sprite.h"

namespace {


struct Axis {
    float x, y;
};

struct Span {
    float min, max;
};

// The unit normal of the edge from corner i to corner i + 1.
Axis EdgeNormal(const OrientedBox& q, int i) {
    // Corner i + 1 is read without wrapping round, so i may be 0 to 2. A zero-length edge divides
    // zero by zero and gives a NaN axis.
    const double dx = q.x[i + 1] - q.x[i], dy = q.y[i + 1] - q.y[i];
    const double length = std::sqrt(dx * dx + dy * dy);
    return {static_cast<float>(-dy / length), static_cast<float>(dx / length)};
}

Span Project(const OrientedBox& q, Axis axis) {
    Span span{0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const float d = static_cast<float>(q.x[i]) * axis.x + static_cast<float>(q.y[i]) * axis.y;
        // The first corner starts the span, since starting from 0 would stretch it to the origin.
        span = i == 0 ? Span{d, d} : Span{std::min(span.min, d), std::max(span.max, d)};
    }
    return span;
}

bool SeparatedOn(const OrientedBox& a, const OrientedBox& b, Axis axis) {
    const Span sa = Project(a, axis), sb = Project(b, axis);
    // Spans 0 to 10 and 10 to 20 count as apart. On a NaN axis neither comparison holds, so it
    // separates nothing.
    return sa.max <= sb.min || sa.min >= sb.max;
}

bool QuadsOverlap(const OrientedBox& a, const OrientedBox& b) {
    for (const OrientedBox* q : {&a, &b}) {
        for (int i = 0; i < 2; ++i) {
            if (SeparatedOn(a, b, EdgeNormal(*q, i))) return false;
        }
    }
    return true;
}

}  // namespace

OrientedBox Instance_GetOrientedBox(const CInstance* instance) {
    OrientedBox box{};
    const CSprite* mask = Instance_MaskSprite(instance);
    if (mask == nullptr) return box;
    const auto [x0, x1, y0, y1] = Instance_MaskExtent(instance, *mask);
    // With y growing downwards the negated angle turns counterclockwise on screen: at 90 degrees s
    // is -1, and a corner 10 to the right goes 10 up.
    const double a = -instance->imageAngle * kPiF / 180.0f;
    const double c = std::cos(a), s = std::sin(a);
    const double bx = instance->x - 0.5, by = instance->y - 0.5;
    const float px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        box.x[i] = c * px[i] + bx - s * py[i];
        box.y[i] = c * py[i] + by + s * px[i];
    }
    return box;
}

bool Instance_OrientedBoxCollideInstance(const CInstance* a, const CInstance* b) {
    return QuadsOverlap(Instance_GetOrientedBox(a), Instance_GetOrientedBox(b));
}

bool Instance_OrientedBoxCollideRect(const CInstance* instance, float x1, float y1, float x2, float y2) {
    const OrientedBox rect = {{x1, x2, x1, x2}, {y1, y1, y2, y2}};
    return QuadsOverlap(Instance_GetOrientedBox(instance), rect);
}

bool Instance_OrientedBoxCollideLine(const CInstance* instance, float x1, float y1, float x2, float y2) {
    const OrientedBox quad = Instance_GetOrientedBox(instance);
    // The line as a quad whose corners are its two ends, each twice.
    const OrientedBox line = {{x1, x2, x2, x1}, {y1, y2, y2, y1}};
    // Edge 1 of the line has no length, so only edge 0 gives an axis. If both ends coincide that
    // one is NaN too, and the quad's axes decide alone.
    const Axis axes[3] = {EdgeNormal(quad, 0), EdgeNormal(quad, 1), EdgeNormal(line, 0)};
    for (const Axis& axis : axes) {
        const Span q = Project(quad, axis), l = Project(line, axis);
        if (q.max <= l.min || l.max <= q.min) return false;
    }
    return true;
}

bool Instance_OrientedBoxCollideEllipse(const CInstance* instance, float x1, float y1, float x2, float y2) {
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float rx = std::fabs(x1 - x2) * 0.5f, ry = std::fabs(y2 - y1) * 0.5f;
    // Squeezing x by ry / rx turns the ellipse into a circle of radius ry.
    const double squeeze = std::fabs(ry / rx);
    OrientedBox quad = Instance_GetOrientedBox(instance);
    for (double& x : quad.x) x *= squeeze;
    // For the rectangle (0, 0, 20, 10) squeeze is 5 / 10 = 0.5, so the centre moves from x 10 to 5
    // and the radius is 5 both ways.
    const double centreX = cx * squeeze;
    for (int i = 0; i < 2; ++i) {
        const Axis axis = EdgeNormal(quad, i);
        const Span q = Project(quad, axis);
        const float centre = static_cast<float>(centreX) * axis.x + cy * axis.y;
        if (centre - ry >= q.max || centre + ry <= q.min) return false;
    }
    return true;
}

bool Instance_OrientedBoxContainsPoint(const CInstance* instance, float x, float y) {
    const OrientedBox quad = Instance_GetOrientedBox(instance);
    for (int i = 0; i < 2; ++i) {
        const Axis axis = EdgeNormal(quad, i);
        const Span q = Project(quad, axis);
        const float d = x * axis.x + y * axis.y;
        // Put as a negation so that a NaN axis, which an instance without a mask gives, answers
        // false.
        if (!(d > q.min && d < q.max)) return false;
    }
    return true;
}
