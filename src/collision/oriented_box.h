// Oriented boxes: an instance's mask box turned by its image angle, as a quad, and the separating-axis tests of that
// quad against another instance, a rectangle, a line, an ellipse and a point. These decide collisions of masks whose
// collision kind is the rotated rectangle. Touching shapes do not collide.
#pragma once

class CInstance;

// Corners in the order (left, top), (right, top), (right, bottom), (left, bottom) of the unrotated mask box.
struct OrientedBox {
    double x[4], y[4];
};

OrientedBox Instance_GetOrientedBox(const CInstance* instance);
bool Instance_OrientedBoxCollideInstance(const CInstance* a, const CInstance* b);
bool Instance_OrientedBoxCollideRect(const CInstance* instance, float x1, float y1, float x2, float y2);
bool Instance_OrientedBoxCollideLine(const CInstance* instance, float x1, float y1, float x2, float y2);
// The ellipse inside the rectangle (x1, y1, x2, y2).
bool Instance_OrientedBoxCollideEllipse(const CInstance* instance, float x1, float y1, float x2, float y2);
// Strictly inside.
bool Instance_OrientedBoxContainsPoint(const CInstance* instance, float x, float y);
