// Clipping by a clipping attachment: while it is active, the triangles drawn are cut to the inside of its polygon.
// It is active from the clipping attachment's slot through its end slot (or the last slot). The polygon may be
// concave: it is cut into triangles by ear clipping, and every drawn triangle is clipped against each of them.
#pragma once

#include <cstdint>
#include <vector>

#include "sprites/skeleton/skeleton.h"

namespace skeleton {

class Clipper {
public:
    // Starts clipping by the clipping attachment that the slot shows, in the pose's world coordinates; nothing
    // while clipping is already active.
    void ClipStart(const Skeleton& skeleton, const Slot& slot, const Attachment& clipping);
    // Ends clipping when the slot is the clipping attachment's end slot.
    void ClipEnd(const Slot& slot);
    void ClipEnd();
    bool IsClipping() const { return clipping_; }

    // Clips triangles (indexCount indices into positions and uvs, two values each per vertex) to the polygon; the
    // pieces inside, with their uvs carried along, are then in Positions(), UVs() and Indices().
    void ClipTriangles(const float* positions, const float* uvs, const uint32_t* indices, size_t indexCount);
    const std::vector<float>& Positions() const { return positions_; }
    const std::vector<float>& UVs() const { return uvs_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    // Appends the part of the triangle (x, y pairs, their uvs) inside the convex part (three x, y pairs).
    void ClipTriangle(const float* triangle, const float* triangleUVs, const float* part);

    bool clipping_ = false;
    const SlotData* end_ = nullptr;  // null: clipping lasts to the last slot
    std::vector<float> parts_;       // the polygon's triangles, six values each, each with a positive signed area
    std::vector<float> positions_, uvs_;
    std::vector<uint32_t> indices_;
    std::vector<float> polygon_, input_, output_;  // scratch
};

}  // namespace skeleton
