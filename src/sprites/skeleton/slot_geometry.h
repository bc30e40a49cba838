// The textured triangles of a posed skeleton, slot by slot in draw order: a region's two triangles or a mesh's
// triangles in world coordinates, cut to the polygon of the clipping attachment active at the slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "sprites/skeleton/clipper.h"
#include "sprites/skeleton/skeleton.h"

namespace skeleton {

struct SlotGeometry {
    const Slot* slot;
    const Attachment* attachment;  // a region or a mesh
    const float* positions;        // x, y per vertex
    const float* uvs;              // u, v per vertex
    const uint32_t* indices;       // three per triangle
    size_t indexCount;
};

// Calls visit for each slot that shows a region or a mesh with something left to draw. Clipping attachments start
// clipping on the clipper, which ends after their end slot and after the last slot.
void ForEachSlotGeometry(const Skeleton& skeleton, Clipper& clipper,
                         const std::function<void(const SlotGeometry&)>& visit);

}  // namespace skeleton
