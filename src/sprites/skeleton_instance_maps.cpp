// The skeleton record's bones and slots as script maps: bone setup data and current state read into a map or
// written from one, and one map per slot appended to a list.
#include "core/shared_string.h"
#include "core/value_conversion.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "sprites/skeleton_instance.h"

namespace {

struct MapField {
    const char* key;
    float skeleton::BoneData::*data;
    float skeleton::Bone::*state;
};

// The fields a map can set: "length" only on the setup data.
constexpr MapField kBoneFields[] = {
    {"length", &skeleton::BoneData::length, nullptr},   {"x", &skeleton::BoneData::x, &skeleton::Bone::x},
    {"y", &skeleton::BoneData::y, &skeleton::Bone::y},  {"angle", &skeleton::BoneData::rotation, &skeleton::Bone::rotation},
    {"xscale", &skeleton::BoneData::scaleX, &skeleton::Bone::scaleX},
    {"yscale", &skeleton::BoneData::scaleY, &skeleton::Bone::scaleY},
};

// Runs fill on the map of that index under the data-structure lock; false when there is no such map.
template <typename Fill>
bool WithMap(int32_t index, Fill fill) {
    DsMutex_Lock();
    CDS_Map* map = DsMap_FromIndex(index);
    if (map != nullptr) fill(*map);
    DsMutex_Unlock();
    return map != nullptr;
}

// The value of a text key as a float, when the map has it.
bool MapReadFloat(const CDS_Map& map, const char* key, float& out) {
    TaggedValue k;
    Value_MakeString(&k, key);
    const DsMapEntry* entry = map.Find(&k);
    DsValue_Release(&k);
    if (entry == nullptr) return false;
    out = static_cast<float>(Value_GetReal(&entry->value));
    return true;
}

}  // namespace

bool CSkeletonInstance::BoneDataToMap(const std::string& bone, int32_t map) {
    const int32_t i = HasSkeleton() ? data_->FindBone(bone) : -1;
    if (i < 0) return false;
    const skeleton::BoneData& d = *skeleton_->bones[static_cast<size_t>(i)].data;
    return WithMap(map, [&](CDS_Map& m) {
        m.Clear();
        for (const MapField& field : kBoneFields) m.AddCKeyValue(field.key, d.*field.data, nullptr);
        m.AddCKeyValue("parent", 0.0, d.parent >= 0 ? data_->bones[static_cast<size_t>(d.parent)].name.c_str() : "");
    });
}

bool CSkeletonInstance::BoneStateToMap(const std::string& bone, int32_t map) {
    const int32_t i = HasSkeleton() ? data_->FindBone(bone) : -1;
    if (i < 0) return false;
    const skeleton::Bone& b = skeleton_->bones[static_cast<size_t>(i)];
    return WithMap(map, [&](CDS_Map& m) {
        m.Clear();
        for (const MapField& field : kBoneFields) {
            if (field.state != nullptr) m.AddCKeyValue(field.key, b.*field.state, nullptr);
        }
        m.AddCKeyValue("worldX", b.worldX, nullptr);
        m.AddCKeyValue("worldY", b.worldY, nullptr);
        m.AddCKeyValue("worldAngleX", b.WorldRotationX(), nullptr);
        m.AddCKeyValue("worldAngleY", b.WorldRotationY(), nullptr);
        m.AddCKeyValue("worldScaleX", b.WorldScaleX(), nullptr);
        m.AddCKeyValue("worldScaleY", b.WorldScaleY(), nullptr);
        m.AddCKeyValue("appliedAngle", b.appliedRotation, nullptr);
        if (b.parent >= 0) m.AddCKeyValue("parent", 0.0, data_->bones[static_cast<size_t>(b.parent)].name.c_str());
    });
}

bool CSkeletonInstance::MapToBoneData(const std::string& bone, int32_t map) {
    const int32_t i = HasSkeleton() ? data_->FindBone(bone) : -1;
    if (i < 0) return false;
    // The setup data is the sprite's, shared by every instance of it, as the built-in intends.
    auto& d = const_cast<skeleton::BoneData&>(*skeleton_->bones[static_cast<size_t>(i)].data);
    return WithMap(map, [&](CDS_Map& m) {
        for (const MapField& field : kBoneFields) MapReadFloat(m, field.key, d.*field.data);
    });
}

bool CSkeletonInstance::MapToBoneState(const std::string& bone, int32_t map) {
    const int32_t i = HasSkeleton() ? data_->FindBone(bone) : -1;
    if (i < 0) return false;
    skeleton::Bone& b = skeleton_->bones[static_cast<size_t>(i)];
    return WithMap(map, [&](CDS_Map& m) {
        for (const MapField& field : kBoneFields) {
            if (field.state != nullptr) MapReadFloat(m, field.key, b.*field.state);
        }
    });
}

void CSkeletonInstance::SlotsToList(int32_t list) const {
    CDS_List* target = DsList_FromIndex(list);
    if (target == nullptr || !HasSkeleton()) return;
    for (const skeleton::Slot& slot : skeleton_->slots) {
        const int32_t map = DsMap_CreateFromKeyValues(
            3, "name", 0.0, slot.data->name.c_str(), "bone", 0.0,
            data_->bones[static_cast<size_t>(slot.bone)].name.c_str(), "attachment", 0.0,
            slot.attachment != nullptr ? slot.attachment->name.c_str() : "(none)");
        TaggedValue value;
        Value_InitReal(&value, map);
        target->Add(&value);
    }
}
