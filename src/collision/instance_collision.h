// The collision tests of one instance against a point, a line, a rectangle, an ellipse and another instance. Each
// starts with the bounding box; masks whose kind is the rotated rectangle then need their oriented box to meet the
// shape, and with precise asked and a precise mask the sprite compares pixels. Marked instances never collide.
#pragma once

class CInstance;

bool CInstance_CollidePoint(CInstance* instance, float x, float y, bool precise);
bool CInstance_CollideLine(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// Corners in any order.
bool CInstance_CollideRectangle(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// The ellipse inside the rectangle (x1, y1, x2, y2).
bool CInstance_CollideEllipse(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// Never true for an instance and itself.
bool CInstance_CollideInstance(CInstance* self, CInstance* other, bool precise);
