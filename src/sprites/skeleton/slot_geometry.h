// The textured triangles of a posed skeleton, slot by slot in draw order: a region's two triangles or a mesh's
// triangles in world coordinates, cut to the polygon of the clipping attachment active at the slot.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The scratch array that one slot's world vertices are written to: kept across slots and draws, its capacity a
// power of two of at least 4 vertices, grown when a slot needs more and never shrunk.
class WorldVertexBuffer {
public:
    WorldVertexBuffer() = default;
    WorldVertexBuffer(const WorldVertexBuffer&) = delete;
    WorldVertexBuffer& operator=(const WorldVertexBuffer&) = delete;
    ~WorldVertexBuffer();

    // Room for that many floats; the contents are not kept when it grows.
    float* Reserve(size_t floats);
    size_t Capacity() const { return capacity_; }

private:
    float* data_ = nullptr;
    size_t capacity_ = 0;
};

// The slot's triangles, its world vertices written to the buffer and cut by the clipper when it is clipping; none
// for an attachment that draws nothing. A clipping attachment starts clipping on the clipper.
SlotGeometry SlotGeometryOf(const Skeleton& skeleton, const Slot& slot, Clipper& clipper, WorldVertexBuffer& buffer);

struct IgnoreSlot {
    void operator()(const Slot&) const {}
};

// Calls visit for each slot, in draw order, whose bone is active and that shows a region or a mesh with something
// left to draw. Clipping attachments start clipping on the clipper, which ends after their end slot and after the
// last slot. World vertices go to the buffer. enter is called first for every slot whose bone is active and that
// shows an attachment of any kind, whether or not it draws. The callables are taken as they are (a draw makes no
// heap copy of them).
template <typename Visit, typename Enter = IgnoreSlot>
void ForEachSlotGeometry(const Skeleton& skeleton, Clipper& clipper, WorldVertexBuffer& buffer, Visit&& visit,
                         Enter&& enter = {}) {
    for (const int32_t index : skeleton.drawOrder) {
        const Slot& slot = skeleton.slots[static_cast<size_t>(index)];
        if (slot.attachment == nullptr || !skeleton.bones[static_cast<size_t>(slot.bone)].active) continue;
        enter(slot);
        const SlotGeometry geometry = SlotGeometryOf(skeleton, slot, clipper, buffer);
        if (geometry.indexCount > 0) visit(geometry);
        clipper.ClipEnd(slot);
    }
    clipper.ClipEnd();
}

}  // namespace skeleton
