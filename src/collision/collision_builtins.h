// The collision, placement, distance and geometry built-ins, members of the game group. Instance answers are ids
// as reals, -4 for none; the _list forms append what they find to a ds_list and answer the count.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> CollisionBuiltins();

// Pure geometry, shared with the tests.
bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2);
