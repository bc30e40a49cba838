// Draws a world's shapes, joints, centres of mass and bounding boxes in room pixels with the drawing primitives, as
// the library hands them over during a debug draw.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

// A library colour channel (0 to 1) as a byte: a full channel stays 255 rather than wrapping to 0.
int32_t PhysicsDebugDraw_Channel(float value);

class PhysicsDebugDraw final : public b2Draw {
public:
    // pixelsPerMetre: 1 / the world's scale.
    explicit PhysicsDebugDraw(float pixelsPerMetre) : m_k(pixelsPerMetre) {}

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    float m_k;
};
