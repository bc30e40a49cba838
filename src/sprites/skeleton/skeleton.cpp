#include "sprites/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "sprites/skeleton/angles.h"

namespace skeleton {

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Bone::TurnWorld(float degrees) {
    if (degrees == 0.0f) return;
    const float cs = std::cos(degrees * kRadians), sn = std::sin(degrees * kRadians);
    const float a0 = a, b0 = b, c0 = c, d0 = d;
    a = cs * a0 - sn * c0;
    b = cs * b0 - sn * d0;
    c = sn * a0 + cs * c0;
    d = sn * b0 + cs * d0;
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
    }
    slots.resize(data.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data.slots[i];
        slots[i].bone = data.slots[i].bone;
    }
    ikConstraints.resize(data.ikConstraints.size());
    for (size_t i = 0; i < ikConstraints.size(); ++i) ikConstraints[i].data = &data.ikConstraints[i];
    transformConstraints.resize(data.transformConstraints.size());
    for (size_t i = 0; i < transformConstraints.size(); ++i) {
        transformConstraints[i].data = &data.transformConstraints[i];
    }
    pathConstraints.resize(data.pathConstraints.size());
    for (size_t i = 0; i < pathConstraints.size(); ++i) pathConstraints[i].data = &data.pathConstraints[i];
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
    SetSkin(nullptr);
}

void Skeleton::UpdateBone(Bone& bone) {
    const float rx = (bone.appliedRotation + bone.ashearX) * kRadians;
    const float ry = (bone.appliedRotation + bone.ashearY) * kRadians;  // the y axis lies 90 degrees beyond
    const float la = std::cos(rx) * bone.ascaleX, lc = std::sin(rx) * bone.ascaleX;
    const float lb = -std::sin(ry) * bone.ascaleY, ld = std::cos(ry) * bone.ascaleY;
    // The skeleton's flips: F = diag(scaleX, scaleY), its own inverse.
    float ia = scaleX, ib = 0.0f, ic = 0.0f, id = scaleY;
    if (bone.parent < 0) {
        bone.worldX = bone.ax * scaleX + x;
        bone.worldY = bone.ay * scaleY + y;
    } else {
        const Bone& p = bones[static_cast<size_t>(bone.parent)];
        bone.worldX = p.a * bone.ax + p.b * bone.ay + p.worldX;
        bone.worldY = p.c * bone.ax + p.d * bone.ay + p.worldY;
        // The parent's matrix without the flips, Q = F P, split as a rotation by theta times an upper triangle
        // [[sx, k], [0, sy]]: the parts a mode keeps are put back together and the flips applied again.
        const float qa = p.a * scaleX, qb = p.b * scaleX, qc = p.c * scaleY, qd = p.d * scaleY;
        const float sx = std::sqrt(qa * qa + qc * qc), det = qa * qd - qb * qc;
        switch (bone.data->transformMode) {
            case TransformMode::Normal:
                ia = p.a;
                ib = p.b;
                ic = p.c;
                id = p.d;
                break;
            case TransformMode::OnlyTranslation: break;
            case TransformMode::NoRotationOrReflection: {
                const float k = sx > kTiny ? (qa * qb + qc * qd) / sx : 0.0f;
                const float sy = sx > kTiny ? std::fabs(det) / sx : std::sqrt(qb * qb + qd * qd);
                ia = sx * scaleX;
                ib = k * scaleX;
                id = sy * scaleY;
                break;
            }
            case TransformMode::NoScale:
            case TransformMode::NoScaleOrReflection: {
                const float theta = std::atan2(qc, qa);
                const float reflect = bone.data->transformMode == TransformMode::NoScale && det < 0.0f ? -1.0f : 1.0f;
                ia = std::cos(theta) * scaleX;
                ib = -std::sin(theta) * reflect * scaleX;
                ic = std::sin(theta) * scaleY;
                id = std::cos(theta) * reflect * scaleY;
                break;
            }
        }
    }
    bone.ia = ia;
    bone.ib = ib;
    bone.ic = ic;
    bone.id = id;
    bone.a = ia * la + ib * lc;
    bone.b = ia * lb + ib * ld;
    bone.c = ic * la + id * lc;
    bone.d = ic * lb + id * ld;
}

void Skeleton::UpdateMoved(std::vector<bool>& moved) {
    // Parents come before their children in the data, so one pass in order reaches every bone below.
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        if (!moved[i] && bone.parent >= 0 && moved[static_cast<size_t>(bone.parent)]) moved[i] = true;
        if (moved[i] && bone.active) UpdateBone(bone);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones) {
        bone.ax = bone.x;
        bone.ay = bone.y;
        bone.appliedRotation = bone.rotation;
        bone.ascaleX = bone.scaleX;
        bone.ascaleY = bone.scaleY;
        bone.ashearX = bone.shearX;
        bone.ashearY = bone.shearY;
        if (bone.active) UpdateBone(bone);
    }
    for (const ConstraintRef& ref : data_->constraintOrder) {
        const size_t i = static_cast<size_t>(ref.index);
        switch (ref.kind) {
            case ConstraintRef::Kind::Ik:
                if (ikConstraints[i].active) ApplyIk(ikConstraints[i]);
                break;
            case ConstraintRef::Kind::Transform:
                if (transformConstraints[i].active) ApplyTransform(transformConstraints[i]);
                break;
            case ConstraintRef::Kind::Path:
                if (pathConstraints[i].active) ApplyPath(pathConstraints[i]);
                break;
        }
    }
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones) bone.SetToSetupPose();
    for (IkConstraint& ik : ikConstraints) {
        ik.mix = ik.data->mix;
        ik.softness = ik.data->softness;
        ik.bendDirection = ik.data->bendDirection;
        ik.compress = ik.data->compress;
        ik.stretch = ik.data->stretch;
    }
    for (TransformConstraint& t : transformConstraints) {
        t.rotateMix = t.data->rotateMix;
        t.translateMix = t.data->translateMix;
        t.scaleMix = t.data->scaleMix;
        t.shearMix = t.data->shearMix;
    }
    for (PathConstraint& p : pathConstraints) {
        p.position = p.data->position;
        p.spacing = p.data->spacing;
        p.rotateMix = p.data->rotateMix;
        p.translateMix = p.data->translateMix;
    }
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
    SetDrawOrderToSetupPose();
}

void Skeleton::SetDrawOrderToSetupPose() {
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int32_t>(i);
}

namespace {

bool Lists(const std::vector<int32_t>& list, size_t index) {
    return std::find(list.begin(), list.end(), static_cast<int32_t>(index)) != list.end();
}

// Active unless the constraint needs a skin that does not list it, or its target bone or one of its bones is not
// active.
template <typename Data>
bool ConstraintActive(const Data& data, bool listed, int32_t targetBone, const std::vector<Bone>& bones) {
    if (data.skinRequired && !listed) return false;
    if (!bones[static_cast<size_t>(targetBone)].active) return false;
    for (int32_t b : data.bones) {
        if (!bones[static_cast<size_t>(b)].active) return false;
    }
    return true;
}

}  // namespace

void Skeleton::SetSkin(const Skin* skin) {
    skin_ = skin;
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t>& skinBones = skin != nullptr ? skin->bones : kNone;
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        bone.active = (!bone.data->skinRequired || Lists(skinBones, i)) &&
                      (bone.parent < 0 || bones[static_cast<size_t>(bone.parent)].active);
    }
    for (size_t i = 0; i < ikConstraints.size(); ++i) {
        const IkConstraintData& data = *ikConstraints[i].data;
        ikConstraints[i].active =
            ConstraintActive(data, skin != nullptr && Lists(skin->ikConstraints, i), data.target, bones);
    }
    for (size_t i = 0; i < transformConstraints.size(); ++i) {
        const TransformConstraintData& data = *transformConstraints[i].data;
        transformConstraints[i].active =
            ConstraintActive(data, skin != nullptr && Lists(skin->transformConstraints, i), data.target, bones);
    }
    for (size_t i = 0; i < pathConstraints.size(); ++i) {
        const PathConstraintData& data = *pathConstraints[i].data;
        pathConstraints[i].active = ConstraintActive(data, skin != nullptr && Lists(skin->pathConstraints, i),
                                                     slots[static_cast<size_t>(data.target)].bone, bones);
    }
}

bool Skeleton::SetSkinByName(const std::string& name) {
    const Skin* skin = data_->FindSkin(name);
    if (skin == nullptr) return false;
    SetSkin(skin);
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
    const bool deformed =
        slot.deformAttachment == attachment.DeformSource() && slot.deform.size() == attachment.DeformLength();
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

void Skeleton::PointWorld(const Bone& bone, const Attachment& point, float& wx, float& wy, float& worldRotation) {
    bone.LocalToWorld(point.x, point.y, wx, wy);
    const float r = point.rotation * kRadians;
    const float cs = std::cos(r), sn = std::sin(r);
    worldRotation = std::atan2(bone.c * cs + bone.d * sn, bone.a * cs + bone.b * sn) * kDegrees;
}

void Bounds::Update(const Skeleton& skeleton) {
    polygons_.clear();
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (const int32_t index : skeleton.drawOrder) {
        const Slot& slot = skeleton.slots[static_cast<size_t>(index)];
        if (slot.attachment == nullptr || slot.attachment->kind != AttachmentKind::BoundingBox) continue;
        if (!skeleton.bones[static_cast<size_t>(slot.bone)].active) continue;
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
