/*
 * Turns the slot's attachment into a triangle list: the kind picks the vertex source, Reserve
 * supplies room for the world positions, and an active clipper then replaces the whole list with
 * its own. The returned pointers are borrowed from the buffer, the attachment or the clipper, so a
 * caller must use one slot's geometry before asking for the next.
 */
#include "sprites/skeleton/slot_geometry.h"

#include <algorithm>
#include <bit>
#include <new>

namespace skeleton {
namespace {

constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
constexpr size_t kMinimumFloats = 8;  // four vertices
constexpr std::align_val_t kAlignment{128};

}  // namespace

WorldVertexBuffer::~WorldVertexBuffer() {
    // The array came from the aligned operator new[], so it has to be released with the same
    // alignment.
    if (data_ != nullptr) ::operator delete[](data_, kAlignment);
}

float* WorldVertexBuffer::Reserve(size_t floats) {
    if (floats <= capacity_) return data_;
    // A request for 10 floats gets 16, and one for 3 gets the minimum of 8.
    const size_t capacity = std::bit_ceil(std::max(floats, kMinimumFloats));
    // Allocating before the old array is released leaves the buffer intact if this throws.
    float* grown = static_cast<float*>(::operator new[](capacity * sizeof(float), kAlignment));
    if (data_ != nullptr) ::operator delete[](data_, kAlignment);
    data_ = grown;
    capacity_ = capacity;
    return data_;
}

SlotGeometry SlotGeometryOf(const Skeleton& skeleton, const Slot& slot, Clipper& clipper, WorldVertexBuffer& buffer) {
    const Attachment* a = slot.attachment;
    // With indexCount 0, kinds that draw nothing skip the clipping step below.
    SlotGeometry geometry{&slot, a, nullptr, nullptr, nullptr, 0};
    switch (a->kind) {
        case AttachmentKind::Region: {
            float* world = buffer.Reserve(8);
            Skeleton::RegionWorldVertices(skeleton.bones[static_cast<size_t>(slot.bone)], *a, world);
            geometry = {&slot, a, world, a->uvs, kQuadIndices, 6};
            break;
        }
        case AttachmentKind::Mesh: {
            float* world = buffer.Reserve(a->WorldVerticesLength());
            skeleton.VertexWorldVertices(slot, *a, world);
            geometry = {&slot, a, world, a->meshUVs.data(), a->triangles.data(), a->triangles.size()};
            break;
        }
        case AttachmentKind::Clipping: clipper.ClipStart(skeleton, slot, *a); break;
        case AttachmentKind::BoundingBox:
        case AttachmentKind::Point:
        case AttachmentKind::Path: break;
    }
    if (geometry.indexCount > 0 && clipper.IsClipping()) {
        clipper.ClipTriangles(geometry.positions, geometry.uvs, geometry.indices, geometry.indexCount);
        geometry.positions = clipper.Positions().data();
        geometry.uvs = clipper.UVs().data();
        geometry.indices = clipper.Indices().data();
        geometry.indexCount = clipper.Indices().size();
    }
    return geometry;
}

}  // namespace skeleton
