/*
 * Keeps the table of fixture definitions and turns each one into a library shape when it is bound.
 * The setters choose the shape and store its geometry, AddPoint extends polygons and chains, and
 * BuildShape validates the result before handing it out. The library asserts on degenerate
 * outlines, so the soundness checks have to run before its polygon and chain functions. A setter
 * must come before AddPoint or BuildShape, since a new definition has no shape.
 */
#include "physics/physics_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "core/console.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"

namespace {

// Owns the definitions. The map stores pointers, so a definition keeps its address while others
// are added or removed.
std::map<int32_t, std::unique_ptr<CPhysicsFixture>> g_fixtures;
// Raised before use, so the first id is 1. Emptying the table does not reset it, which keeps old
// ids from naming new definitions.
int32_t g_lastId = 0;

// Slightly below 0, so that points in a straight line, whose cross product is 0, pass in spite of
// rounding.
constexpr float kConvexTolerance = -1e-5f;

// The library welds points closer than half its slop and refuses chains whose neighbours are closer than the slop.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;

// An open chain needs two points and a closed one three. Neighbours must be further apart than the
// slop; squared distances are compared to avoid a square root. Points that are not neighbours may
// coincide.
bool ChainSound(const std::vector<b2Vec2>& points, bool closed) {
    if (points.size() < (closed ? 3u : 2u)) return false;
    const auto near = [](b2Vec2 a, b2Vec2 b) { return b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop; };
    for (size_t i = 1; i < points.size(); ++i) {
        if (near(points[i - 1], points[i])) return false;
    }
    // Only a closed chain has an edge from the last point back to the first, so only there must
    // those two be apart.
    return !closed || !near(points.back(), points.front());
}

}  // namespace

// First drops points that the library would weld together, then looks for one triangle with an
// area. With fewer than three points left the loops find no triangle and the answer is false.
bool PhysicsPolygon_Sound(const b2Vec2* points, int32_t count) {
    std::vector<b2Vec2> kept;
    for (int32_t i = 0; i < std::min(count, int32_t{b2_maxPolygonVertices}); ++i) {
        const bool apart = std::all_of(kept.begin(), kept.end(), [&](b2Vec2 k) {
            return b2DistanceSquared(k, points[i]) >= kWeldDistance * kWeldDistance;
        });
        if (apart) kept.push_back(points[i]);
    }
    // The outline's area is at least that of any triangle of its points.
    for (size_t i = 0; i < kept.size(); ++i) {
        // The cross product is twice the triangle's area, hence the factor 2 on the limit. Its
        // sign is dropped, so the winding does not matter. Eight points give at most 56 triangles.
        for (size_t j = i + 1; j < kept.size(); ++j) {
            for (size_t k = j + 1; k < kept.size(); ++k) {
                if (std::fabs(b2Cross(kept[j] - kept[i], kept[k] - kept[i])) > 2.0f * b2_epsilon) return true;
            }
        }
    }
    return false;
}

void CPhysicsFixture::SetBox(float halfWidth, float halfHeight) {
    const float w = std::fabs(halfWidth), h = std::fabs(halfHeight);
    // The corners are kept beside m_polygon because BuildShape tests them for area: a half width
    // of 0 leaves two distinct points and is refused there.
    points = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    m_polygon.SetAsBox(w, h);
    shape = PhysicsShape::Box;
}

void CPhysicsFixture::SetCircle(float radius) {
    points.clear();
    m_circle.m_p.SetZero();
    m_circle.m_radius = radius;
    shape = PhysicsShape::Circle;
}

void CPhysicsFixture::SetEdge(float x1, float y1, float x2, float y2) {
    points = {{x1, y1}, {x2, y2}};
    m_edge.SetTwoSided(points[0], points[1]);
    shape = PhysicsShape::Edge;
}

// Starts an empty outline, dropping the points of any earlier shape. The library polygon is made
// later, in BuildShape, once the points are complete.
void CPhysicsFixture::SetPolygon() {
    points.clear();
    points.reserve(kPhysicsPolygonMaxPoints);
    shape = PhysicsShape::Polygon;
}

void CPhysicsFixture::SetChain(bool loop) {
    points.clear();
    // Only a starting capacity; a chain may grow beyond it.
    points.reserve(kPhysicsPolygonMaxPoints);
    closed = loop;
    shape = PhysicsShape::Chain;
}

// With y pointing down on screen, clockwise points keep every other point on the inner side of each edge.
bool CPhysicsFixture::Convex() const {
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 a = points[i];
        const b2Vec2 b = points[(i + 1) % count];
        for (size_t j = 0; j < count; ++j) {
            if (j == i || j == (i + 1) % count) continue;
            const b2Vec2 p = points[j];
            // The cross product of the edge with the line to p, positive on the inner side. For
            // (0,0), (0,1), (1,1) the first edge gives 1 * 0 - 1 * 1 = -1, so that anticlockwise
            // order fails.
            if ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) <= kConvexTolerance) return false;
        }
    }
    return true;
}

PhysicsPointResult CPhysicsFixture::AddPoint(float x, float y) {
    switch (shape) {
        case PhysicsShape::None:
            return PhysicsPointResult::NoShape;
        case PhysicsShape::Polygon:
            // Tested before the point is stored, so a ninth point leaves the outline unchanged,
            // unlike one that fails the convexity check below.
            if (points.size() >= kPhysicsPolygonMaxPoints) return PhysicsPointResult::Refused;
            points.push_back({x, y});
            // The whole outline is checked again each time, because a new point also replaces the
            // closing edge.
            if (points.size() >= 3 && !Convex()) {
                debugOutputConsole.Output("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise\n",
                                          id);
                return PhysicsPointResult::Refused;
            }
            return PhysicsPointResult::Added;
        case PhysicsShape::Chain:
            points.push_back({x, y});
            return PhysicsPointResult::Added;
        default:
            return PhysicsPointResult::Refused;
    }
}

// The result points into this definition, which keeps ownership; it must not be used after the
// definition is released or its shape is changed. Cases that leave the switch by break share the
// report about a missing area.
const b2Shape* CPhysicsFixture::BuildShape(const char* objectName) {
    char text[256];
    switch (shape) {
        case PhysicsShape::None:
            std::snprintf(text, sizeof text, "No fixture shape data present for %s\n", objectName);
            Error_Show(text, true);
            return nullptr;
        case PhysicsShape::Box:
            if (!PhysicsPolygon_Sound(points.data(), static_cast<int32_t>(points.size()))) break;
            return &m_polygon;
        case PhysicsShape::Circle:
            return &m_circle;
        case PhysicsShape::Edge:
            return &m_edge;
        case PhysicsShape::Polygon:
            if (points.size() < 3) {
                std::snprintf(text, sizeof text, "Too few vertices in polygon shape fixture for %s", objectName);
                Error_Report(text, true);
                return nullptr;
            }
            if (!PhysicsPolygon_Sound(points.data(), static_cast<int32_t>(points.size()))) break;
            m_polygon.Set(points.data(), static_cast<int32>(points.size()));
            return &m_polygon;
        case PhysicsShape::Chain: {
            const auto count = static_cast<int32>(points.size());
            if (!ChainSound(points, closed)) {
                std::snprintf(text, sizeof text, "The chain shape fixture for %s needs %d points or more, each apart "
                              "from the one before", objectName, closed ? 3 : 2);
                Error_Report(text, false);
                return nullptr;
            }
            // The library's create functions require an empty chain, so without this a second bind
            // of the same definition would trip their assertion.
            m_chain.Clear();
            if (closed) {
                m_chain.CreateLoop(points.data(), count);
            } else {
                // The end points serve as their own neighbours, since an open chain has nothing
                // beyond its ends.
                m_chain.CreateChain(points.data(), count, points.front(), points.back());
            }
            return &m_chain;
        }
    }
    std::snprintf(text, sizeof text, "The polygon shape fixture for %s has no area", objectName);
    Error_Report(text, false);
    return nullptr;
}

CPhysicsFixture* PhysicsFixture_Create() {
    auto fixture = std::make_unique<CPhysicsFixture>(++g_lastId);
    CPhysicsFixture* made = fixture.get();
    g_fixtures.emplace(made->id, std::move(fixture));
    return made;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id) {
    const auto found = g_fixtures.find(id);
    return found != g_fixtures.end() ? found->second.get() : nullptr;
}

bool PhysicsFixture_Delete(int32_t id) {
    const auto found = g_fixtures.find(id);
    if (found == g_fixtures.end()) return false;
    // Ownership moves to the retiring mechanism before the entry is erased. Find answers null at
    // once, while a holder's pointer stays valid until the hold ends.
    Resource_RetireDeleted(found->second.release());
    g_fixtures.erase(found);
    return true;
}

void PhysicsFixture_DeleteAll() {
    for (auto& [id, fixture] : g_fixtures) Resource_RetireDeleted(fixture.release());
    g_fixtures.clear();
}
