/*
 * Turns the library's debug-draw callbacks into line, triangle and ellipse primitives. Coordinates
 * arrive in metres and are multiplied by m_k to give pixels. The draw colour is shared state of
 * the drawing layer, so each callback that draws sets it before its first primitive and leaves it
 * changed afterwards.
 */
#include "physics/physics_debug_draw.h"

#include <algorithm>
#include <cmath>

#include "graphics/draw_primitives.h"
#include "graphics/draw_state.h"

namespace {

// In metres, so the axes scale with the world: at 10 pixels a metre they are 4 pixels long.
constexpr float kAxisLength = 0.4f;

void SetColour(const b2Color& colour) {
    GR_SetDrawColour(GR_PackColour(PhysicsDebugDraw_Channel(colour.r), PhysicsDebugDraw_Channel(colour.g),
                                   PhysicsDebugDraw_Channel(colour.b)));
}

}  // namespace

// The clamp catches the top end: 1.0 gives 256, which becomes 255, while 0.5 gives 128. Negative
// values become 0.
int32_t PhysicsDebugDraw_Channel(float value) {
    return std::clamp(static_cast<int32_t>(std::trunc(value * 256.0f)), 0, 255);
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    SetColour(colour);
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2 a = vertices[i];
        // The remainder wraps the last vertex back to the first, which closes the outline.
        const b2Vec2 b = vertices[(i + 1) % count];
        GR_Draw_Line(a.x * m_k, a.y * m_k, b.x * m_k, b.y * m_k);
    }
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    SetColour(colour);
    // A fan around vertex 0, which fills convex outlines only: four vertices give the triangles
    // 0-1-2 and 0-2-3, and fewer than three give nothing.
    for (int32 i = 1; i + 1 < count; ++i) {
        GR_Draw_Triangle(vertices[0].x * m_k, vertices[0].y * m_k, vertices[i].x * m_k, vertices[i].y * m_k,
                         vertices[i + 1].x * m_k, vertices[i + 1].y * m_k, false);
    }
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) {
    SetColour(colour);
    GR_Draw_Ellipse((centre.x - radius) * m_k, (centre.y - radius) * m_k, (centre.x + radius) * m_k,
                    (centre.y + radius) * m_k, true);
}

// The axis is left unnamed and unused, so a filled circle does not show its rotation.
void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour) {
    SetColour(colour);
    GR_Draw_Ellipse((centre.x - radius) * m_k, (centre.y - radius) * m_k, (centre.x + radius) * m_k,
                    (centre.y + radius) * m_k, false);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    SetColour(colour);
    GR_Draw_Line(p1.x * m_k, p1.y * m_k, p2.x * m_k, p2.y * m_k);
}

void PhysicsDebugDraw::DrawTransform(const b2Transform& transform) {
    const b2Vec2 p = transform.p;
    const b2Vec2 xAxis = p + kAxisLength * transform.q.GetXAxis();
    const b2Vec2 yAxis = p + kAxisLength * transform.q.GetYAxis();
    GR_SetDrawColour(0x0000FF);
    GR_Draw_Line(p.x * m_k, p.y * m_k, xAxis.x * m_k, xAxis.y * m_k);
    GR_SetDrawColour(0xFF0000);
    GR_Draw_Line(p.x * m_k, p.y * m_k, yAxis.x * m_k, yAxis.y * m_k);
}

// Points are drawn by the library only for its own test beds; a world's debug flags never ask for them.
void PhysicsDebugDraw::DrawPoint(const b2Vec2&, float, const b2Color&) {}
