#include "physics/physics_fixture.h"

#include <cstdio>
#include <map>
#include <memory>

#include "core/console.h"
#include "core/runtime_error.h"

namespace {

std::map<int32_t, std::unique_ptr<CPhysicsFixture>> g_fixtures;
int32_t g_lastId = 0;

constexpr float kConvexTolerance = -1e-5f;

}  // namespace

void CPhysicsFixture::SetBox(float halfWidth, float halfHeight) {
    points.clear();
    m_polygon.SetAsBox(halfWidth, halfHeight);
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

void CPhysicsFixture::SetPolygon() {
    points.clear();
    points.reserve(kPhysicsPolygonMaxPoints);
    shape = PhysicsShape::Polygon;
}

void CPhysicsFixture::SetChain(bool loop) {
    points.clear();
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
            if (points.size() >= kPhysicsPolygonMaxPoints) return PhysicsPointResult::Refused;
            points.push_back({x, y});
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

const b2Shape* CPhysicsFixture::BuildShape(const char* objectName) {
    char text[256];
    switch (shape) {
        case PhysicsShape::None:
            std::snprintf(text, sizeof text, "No fixture shape data present for %s\n", objectName);
            Error_Show(text, true);
            return nullptr;
        case PhysicsShape::Box:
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
            m_polygon.Set(points.data(), static_cast<int32>(points.size()));
            return &m_polygon;
        case PhysicsShape::Chain: {
            const auto count = static_cast<int32>(points.size());
            // The library needs 3 points for a loop and 2 for a chain; fewer leave nothing to bind.
            if (count < (closed ? 3 : 2)) return nullptr;
            m_chain.Clear();
            if (closed) {
                m_chain.CreateLoop(points.data(), count);
            } else {
                m_chain.CreateChain(points.data(), count, points.front(), points.back());
            }
            return &m_chain;
        }
    }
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

bool PhysicsFixture_Delete(int32_t id) { return g_fixtures.erase(id) != 0; }

void PhysicsFixture_DeleteAll() { g_fixtures.clear(); }
