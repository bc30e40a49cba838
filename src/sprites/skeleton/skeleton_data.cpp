#include "sprites/skeleton/skeleton_data.h"

#include <cmath>

namespace skeleton {
namespace {

template <typename T>
int32_t IndexByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

void Attachment::UpdateOffset() {
    const float halfW = width * scaleX / 2.0f, halfH = height * scaleY / 2.0f;
    const float radians = rotation * 3.1415927f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float corners[4][2] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    for (int i = 0; i < 4; ++i) {
        offset[i * 2] = x + corners[i][0] * cs - corners[i][1] * sn;
        offset[i * 2 + 1] = y + corners[i][0] * sn + corners[i][1] * cs;
    }
}

void Attachment::UpdateRegionUVs() {
    const float u = region != nullptr ? region->u : 0.0f, v = region != nullptr ? region->v : 0.0f;
    const float u2 = region != nullptr ? region->u2 : 1.0f, v2 = region != nullptr ? region->v2 : 1.0f;
    const float corners[8] = {u, v, u2, v, u2, v2, u, v2};
    for (int i = 0; i < 8; ++i) uvs[i] = corners[i];
}

const Attachment* Skin::Find(int32_t slot, const std::string& attachmentName) const {
    for (const Entry& entry : entries) {
        if (entry.slot == slot && entry.attachment->name == attachmentName) return entry.attachment.get();
    }
    return nullptr;
}

int32_t SkeletonData::FindBone(const std::string& name) const { return IndexByName(bones, name); }
int32_t SkeletonData::FindSlot(const std::string& name) const { return IndexByName(slots, name); }
int32_t SkeletonData::FindEvent(const std::string& name) const { return IndexByName(events, name); }

const Skin* SkeletonData::FindSkin(const std::string& name) const {
    for (const auto& skin : skins) {
        if (skin->name == name) return skin.get();
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const {
    const int32_t i = IndexByName(animations, name);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

}  // namespace skeleton
