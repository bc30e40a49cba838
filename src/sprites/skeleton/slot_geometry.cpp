#include "sprites/skeleton/slot_geometry.h"

#include <vector>

namespace skeleton {
namespace {

constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

void ForEachSlotGeometry(const Skeleton& skeleton, Clipper& clipper,
                         const std::function<void(const SlotGeometry&)>& visit) {
    std::vector<float> world;
    float corners[8];
    for (const Slot& slot : skeleton.slots) {
        const Attachment* a = slot.attachment;
        if (a == nullptr) continue;
        SlotGeometry geometry{&slot, a, nullptr, nullptr, nullptr, 0};
        switch (a->kind) {
            case AttachmentKind::Region:
                Skeleton::RegionWorldVertices(skeleton.bones[static_cast<size_t>(slot.bone)], *a, corners);
                geometry = {&slot, a, corners, a->uvs, kQuadIndices, 6};
                break;
            case AttachmentKind::Mesh:
                world.resize(a->WorldVerticesLength());
                skeleton.VertexWorldVertices(slot, *a, world.data());
                geometry = {&slot, a, world.data(), a->meshUVs.data(), a->triangles.data(), a->triangles.size()};
                break;
            case AttachmentKind::Clipping: clipper.ClipStart(skeleton, slot, *a); break;
            case AttachmentKind::BoundingBox: break;
        }
        if (geometry.indexCount > 0 && clipper.IsClipping()) {
            clipper.ClipTriangles(geometry.positions, geometry.uvs, geometry.indices, geometry.indexCount);
            geometry.positions = clipper.Positions().data();
            geometry.uvs = clipper.UVs().data();
            geometry.indices = clipper.Indices().data();
            geometry.indexCount = clipper.Indices().size();
        }
        if (geometry.indexCount > 0) visit(geometry);
        clipper.ClipEnd(slot);
    }
    clipper.ClipEnd();
}

}  // namespace skeleton
