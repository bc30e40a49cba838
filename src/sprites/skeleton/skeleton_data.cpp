#include "sprites/skeleton/skeleton_data.h"

#include <cmath>
#include <utility>

namespace skeleton {

void Attachment::UpdateOffset() {
    const float halfW = width * scaleX / 2.0f, halfH = height * scaleY / 2.0f;
    const float radians = rotation * 3.1415927f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The bone's y runs up: the image's top edge lies at +halfH.
    const float corners[4][2] = {{-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}, {-halfW, -halfH}};
    for (int i = 0; i < 4; ++i) {
        offset[i * 2] = x + corners[i][0] * cs - corners[i][1] * sn;
        offset[i * 2 + 1] = y + corners[i][0] * sn + corners[i][1] * cs;
    }
}

void Attachment::UpdateRegionUVs() {
    // The image's corners in the order of the offsets: top left, top right, bottom right, bottom left.
    const float corners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 8; i += 2) {
        if (region != nullptr) {
            region->ImageToPage(corners[i], corners[i + 1], uvs[i], uvs[i + 1]);
        } else {
            uvs[i] = corners[i];
            uvs[i + 1] = corners[i + 1];
        }
    }
}

float Curve::Apply(float fraction) const {
    switch (kind) {
        case Kind::Linear: return fraction;
        case Kind::Stepped: return 0.0f;
        case Kind::Bezier: break;
    }
    if (fraction <= 0.0f || fraction >= 1.0f) return fraction <= 0.0f ? 0.0f : 1.0f;
    // The curve's x grows with its parameter t while the control points lie in 0..1; halving the interval finds
    // the t whose x is the fraction (to single precision), whatever the control points.
    auto at = [](float t, float c1, float c2) {
        const float u = 1.0f - t;
        return 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t;
    };
    float low = 0.0f, high = 1.0f;
    for (int i = 0; i < 32; ++i) {
        const float t = (low + high) / 2.0f;
        if (at(t, cx1, cx2) < fraction) {
            low = t;
        } else {
            high = t;
        }
    }
    return at((low + high) / 2.0f, cy1, cy2);
}

Attachment& Skin::Add(int32_t slot, std::unique_ptr<Attachment> attachment) {
    Attachment& added = *attachment;
    entries.push_back(Entry{slot, std::move(attachment)});
    index_.emplace(Key{slot, added.name}, &added);
    return added;
}

const Attachment* Skin::Find(int32_t slot, const std::string& name) const {
    const auto found = index_.find(Key{slot, name});
    return found != index_.end() ? found->second : nullptr;
}

int32_t SkeletonData::FindBone(const std::string& name) const { return boneNames.Find(name); }
int32_t SkeletonData::FindSlot(const std::string& name) const { return slotNames.Find(name); }
int32_t SkeletonData::FindEvent(const std::string& name) const { return eventNames.Find(name); }
int32_t SkeletonData::FindIkConstraint(const std::string& name) const { return ikNames.Find(name); }
int32_t SkeletonData::FindTransformConstraint(const std::string& name) const { return transformNames.Find(name); }
int32_t SkeletonData::FindPathConstraint(const std::string& name) const { return pathNames.Find(name); }

const Skin* SkeletonData::FindSkin(const std::string& name) const {
    const int32_t i = skinNames.Find(name);
    return i < 0 ? nullptr : skins[static_cast<size_t>(i)].get();
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const {
    const int32_t i = animationNames.Find(name);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

}  // namespace skeleton
