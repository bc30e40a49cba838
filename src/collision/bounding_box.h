// An instance's bounding box: the frame box of its mask sprite placed at its position, scaled and rotated, in
// whole room pixels inclusive on all four sides. Setters only mark the box stale; it is recomputed on the next read,
// query or spatial-index flush.
#pragma once

#include <cstdint>

class CInstance;
class CSprite;

struct InstanceBox {
    int32_t left, top, right, bottom;
};

// Collision kinds of a mask sprite.
constexpr int32_t MASK_KIND_RECTANGLE = 0;
constexpr int32_t MASK_KIND_PRECISE = 1;
constexpr int32_t MASK_KIND_ROTATED_RECTANGLE = 2;

// The sprite whose frames are the instance's collision mask: mask_index when 0 or more, else sprite_index; null
// when that sprite does not exist.
CSprite* Instance_MaskSprite(const CInstance* instance);
int32_t Sprite_CollisionKind(const CSprite* sprite);

// The mask box relative to the origin, scaled, before any rotation: x0..x1 across (the far side one pixel past
// the box's last column) and y0..y1 down.
struct MaskExtent {
    float x0, x1, y0, y1;
};
MaskExtent Instance_MaskExtent(const CInstance* instance, const CSprite& mask);

// Rounding mode R of box coordinates and of the positions handed to the two-mask test: truncation toward zero when
// the spatial index is in use and the game did not ask for rounded collision coordinates, else round to nearest
// (ties to even).
int32_t Collision_Coordinate(float v);
// Round to nearest, ties to even, as the point, line, rectangle and ellipse tests take coordinates.
int32_t Collision_Round(float v);

// Recomputes the box and the precise flag (0x200) and clears the stale flag; with updateIndex the spatial index
// re-files the instance, given the box it had before.
void CInstance_ComputeBoundingBox(CInstance* instance, bool updateIndex);
// Recomputes the box first when it is stale.
void CInstance_FreshBox(CInstance* instance);
