#include "sprites/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

namespace skeleton {
namespace {

constexpr float kRadians = 3.1415927f / 180.0f;
constexpr float kDegrees = 180.0f / 3.1415927f;

}  // namespace

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

float Bone::WorldRotationX() const { return std::atan2(c, a) * kDegrees; }
float Bone::WorldRotationY() const { return std::atan2(d, b) * kDegrees - 90.0f; }
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    bones.resize(data.bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &data.bones[i];
        bones[i].parent = data.bones[i].parent;
        bones[i].SetToSetupPose();
    }
    slots.resize(data.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data.slots[i];
        slots[i].bone = data.slots[i].bone;
    }
    SetSlotsToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data, so one pass in order suffices.
    for (Bone& bone : bones) {
        const float r = bone.rotation * kRadians;
        const float cs = std::cos(r), sn = std::sin(r);
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        bone.appliedRotation = bone.rotation;
        if (bone.parent < 0) {
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& p = bones[static_cast<size_t>(bone.parent)];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        slot.colour = slot.data->colour;
        slot.dark = slot.data->dark;
        slot.deformAttachment = nullptr;
        slot.deform.clear();
        slot.attachment = slot.data->attachment.empty() ? nullptr
                                                        : GetAttachment(static_cast<int32_t>(i), slot.data->attachment);
    }
}

bool Skeleton::SetSkinByName(const std::string& name) {
    const Skin* skin = data_->FindSkin(name);
    if (skin == nullptr) return false;
    skin_ = skin;
    return true;
}

const Attachment* Skeleton::GetAttachment(int32_t slot, const std::string& name) const {
    if (skin_ != nullptr) {
        if (const Attachment* a = skin_->Find(slot, name)) return a;
    }
    return data_->defaultSkin != nullptr ? data_->defaultSkin->Find(slot, name) : nullptr;
}

void Skeleton::RegionWorldVertices(const Bone& bone, const Attachment& region, float out[8]) {
    for (int i = 0; i < 4; ++i) bone.LocalToWorld(region.offset[i * 2], region.offset[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
}

void Skeleton::VertexWorldVertices(const Slot& slot, const Attachment& attachment, float* out) const {
    const std::vector<float>& v = attachment.vertices;
    const bool deformed = slot.deformAttachment == &attachment && slot.deform.size() == attachment.DeformLength();
    auto offset = [&](size_t i) { return deformed ? slot.deform[i] : 0.0f; };
    if (attachment.bones.empty()) {
        const Bone& bone = bones[static_cast<size_t>(slot.bone)];
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            bone.LocalToWorld(v[i] + offset(i), v[i + 1] + offset(i + 1), out[i], out[i + 1]);
        }
        return;
    }
    size_t b = 0, w = 0, d = 0;  // into bones, into vertices (three a bone), into the offsets (two a bone)
    for (size_t i = 0; i < attachment.WorldVerticesLength(); i += 2) {
        float x = 0.0f, y = 0.0f;
        for (int32_t n = attachment.bones[b++]; n > 0; --n, ++b, w += 3, d += 2) {
            float bx, by;
            bones[static_cast<size_t>(attachment.bones[b])].LocalToWorld(v[w] + offset(d), v[w + 1] + offset(d + 1),
                                                                          bx, by);
            x += bx * v[w + 2];
            y += by * v[w + 2];
        }
        out[i] = x;
        out[i + 1] = y;
    }
}

void Bounds::Update(const Skeleton& skeleton) {
    polygons_.clear();
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (const Slot& slot : skeleton.slots) {
        if (slot.attachment == nullptr || slot.attachment->kind != AttachmentKind::BoundingBox) continue;
        Polygon polygon{slot.attachment, std::vector<float>(slot.attachment->WorldVerticesLength())};
        skeleton.VertexWorldVertices(slot, *slot.attachment, polygon.points.data());
        for (size_t i = 0; i + 1 < polygon.points.size(); i += 2) {
            minX = std::min(minX, polygon.points[i]);
            maxX = std::max(maxX, polygon.points[i]);
            minY = std::min(minY, polygon.points[i + 1]);
            maxY = std::max(maxY, polygon.points[i + 1]);
        }
        polygons_.push_back(std::move(polygon));
    }
    if (polygons_.empty()) minX = minY = maxX = maxY = 0.0f;
}

const Attachment* Bounds::ContainsPoint(float px, float py) const {
    if (polygons_.empty() || px < minX || px > maxX || py < minY || py > maxY) return nullptr;
    for (const Polygon& polygon : polygons_) {
        const std::vector<float>& p = polygon.points;
        const size_t n = p.size() / 2;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = p[i * 2], yi = p[i * 2 + 1], xj = p[j * 2], yj = p[j * 2 + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) return polygon.attachment;
    }
    return nullptr;
}

namespace {

float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// True when the segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) share a point.
bool SegmentsCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    const float d1 = Cross(x4 - x3, y4 - y3, x1 - x3, y1 - y3);
    const float d2 = Cross(x4 - x3, y4 - y3, x2 - x3, y2 - y3);
    const float d3 = Cross(x2 - x1, y2 - y1, x3 - x1, y3 - y1);
    const float d4 = Cross(x2 - x1, y2 - y1, x4 - x1, y4 - y1);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f) || d1 == 0.0f || d2 == 0.0f) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f) || d3 == 0.0f || d4 == 0.0f) &&
           std::min(x1, x2) <= std::max(x3, x4) && std::min(x3, x4) <= std::max(x1, x2) &&
           std::min(y1, y2) <= std::max(y3, y4) && std::min(y3, y4) <= std::max(y1, y2);
}

}  // namespace

const Attachment* Bounds::IntersectsSegment(float x1, float y1, float x2, float y2) const {
    for (const Polygon& polygon : polygons_) {
        const std::vector<float>& p = polygon.points;
        const size_t n = p.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            if (SegmentsCross(x1, y1, x2, y2, p[j * 2], p[j * 2 + 1], p[i * 2], p[i * 2 + 1])) {
                return polygon.attachment;
            }
        }
    }
    return nullptr;
}

}  // namespace skeleton
