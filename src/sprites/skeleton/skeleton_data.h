// The skeleton runtime's shared, read-only data: bones, slots, skins with their attachments, events and
// animations, as read from a skeleton text (skeleton_json.cpp) over an atlas (atlas.h). Instances pose it with a
// Skeleton (skeleton.h) and animate it with an AnimationState (animation_state.h).
//
// Coordinates are room coordinates: x to the right, y down, angles in degrees turning clockwise on screen (the
// runner turns the root bone by minus the instance's angle, which turns counter-clockwise).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sprites/skeleton/atlas.h"

namespace skeleton {

struct Colour {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct BoneData {
    std::string name;
    int32_t parent = -1;  // index of the parent bone, -1 for the root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
};

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int32_t bone = 0;
    Colour colour;
    bool hasDark = false;
    Colour dark{0.0f, 0.0f, 0.0f, 0.0f};
    std::string attachment;  // the setup attachment's name, empty for none
    BlendMode blend = BlendMode::Normal;
};

enum class AttachmentKind { Region, Mesh, BoundingBox, Clipping };

// One attachment of a skin. Regions are images placed on their bone; meshes, bounding boxes and clipping polygons
// hold their vertices in the bone's frame (x, y pairs).
struct Attachment {
    AttachmentKind kind = AttachmentKind::Region;
    std::string name;
    Colour colour;
    // Region and mesh: the atlas region they show (null for a sprite-made region until its atlas is set).
    const AtlasRegion* region = nullptr;
    // Region: placement on the bone.
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, width = 0.0f, height = 0.0f;
    float offset[8] = {};  // the four corners in the bone's frame, clockwise from the top left (UpdateOffset)
    float uvs[8] = {};     // their texture coordinates
    // Mesh, bounding box, clipping.
    std::vector<float> vertices;
    std::vector<float> meshUVs;  // mesh: per vertex, mapped into the region
    std::vector<uint16_t> triangles;

    // Recomputes the region's corners from its placement and size.
    void UpdateOffset();
    // Sets the region's texture coordinates from its atlas region (or to the whole unit square).
    void UpdateRegionUVs();
};

struct Skin {
    struct Entry {
        int32_t slot;
        std::unique_ptr<Attachment> attachment;
    };
    std::string name;
    std::vector<Entry> entries;

    const Attachment* Find(int32_t slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

enum class TimelineKind { Rotate, Translate, Scale, Attachment, Colour };

// Keys of one property of one bone or slot, linear between keys (attachment keys step).
struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    int32_t target = 0;  // bone index, or slot index for attachment and colour timelines
    std::vector<float> times;
    std::vector<float> values;  // per key: 1 (rotate), 2 (translate, scale) or 4 (colour) values
    std::vector<std::string> names;  // attachment keys: the name, empty to clear
};

struct EventKey {
    float time = 0.0f;
    int32_t event = 0;  // index into the data's events
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool hasString = false;
};

struct Animation {
    std::string name;
    float duration = 0.0f;
    std::vector<Timeline> timelines;
    std::vector<EventKey> events;  // in time order
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;  // the skin named "default", when there is one
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    const Skin* FindSkin(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
    int32_t FindEvent(const std::string& name) const;
};

// Reads skeleton data from a skeleton text whose regions come from the atlas. Null on failure, with the reason in
// error. The text is bounded in length, nesting depth and counts.
std::unique_ptr<SkeletonData> ReadSkeletonData(const char* text, size_t length, const Atlas& atlas,
                                               std::string& error);

}  // namespace skeleton
