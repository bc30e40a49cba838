// The skeleton runtime's shared, read-only data: bones, slots, skins with their attachments, events and
// animations, as read from a skeleton text (skeleton_json.cpp) over an atlas (atlas.h). Instances pose it with a
// Skeleton (skeleton.h) and animate it with an AnimationState (animation_state.h).
//
// Coordinates are the exporting tool's: x to the right, y up, angles in degrees turning from x toward y
// (counter-clockwise). A pose's world is the data's turned over by the skeleton's flips; the runner's world has y
// down (Skeleton::yDown), so a skeleton shows as it does in the tool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sprites/skeleton/atlas.h"

namespace skeleton {

struct Colour {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// What a bone takes from its parent's world transform besides its position: everything (Normal); nothing
// (OnlyTranslation); its scale and shear but neither its rotation nor a reflection; its rotation and reflection
// but not its scale; its rotation alone. The skeleton's own flips apply whatever the mode.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    std::string name;
    int32_t parent = -1;  // index of the parent bone, -1 for the root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    // Shear turns the bone's x axis by shearX and its y axis by shearY degrees beyond its rotation.
    float shearX = 0.0f, shearY = 0.0f;
    TransformMode transformMode = TransformMode::Normal;
    bool skinRequired = false;  // posed only while the skin lists it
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

enum class AttachmentKind { Region, Mesh, BoundingBox, Clipping, Point, Path };

// One attachment of a skin. Regions are images placed on their bone; meshes, bounding boxes and clipping polygons
// hold their vertices either in their slot's bone's frame (x, y pairs) or weighted: each vertex placed by several
// bones, each bone's position of it counting by its weight.
struct Attachment {
    AttachmentKind kind = AttachmentKind::Region;
    std::string name;
    Colour colour;
    // Region and mesh: the atlas region they show (null for a sprite-made region until its atlas is set).
    const AtlasRegion* region = nullptr;
    // Region: placement on the bone; point: x, y and rotation, a position and direction on the bone.
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, width = 0.0f, height = 0.0f;
    // The image's four corners in the bone's frame: top left, top right, bottom right, bottom left (UpdateOffset).
    float offset[8] = {};
    float uvs[8] = {};     // their texture coordinates
    // Mesh, bounding box, clipping: vertexCount vertices. Unweighted, vertices holds an x, y pair per vertex and
    // bones is empty; weighted, bones holds per vertex its bone count, then that many bone indices, and vertices
    // an x, y (in that bone's frame) and weight per bone of each vertex.
    int32_t vertexCount = 0;
    std::vector<float> vertices;
    std::vector<int32_t> bones;
    std::vector<float> meshUVs;  // mesh: per vertex, mapped into the region
    std::vector<float> imageUVs;  // mesh: per vertex, 0..1 across the region's upright image
    // A linked mesh shares its parent's vertices and triangles and shows its own region; deformParent is that
    // parent when the linked mesh takes its deform keys, else null.
    bool linked = false;
    const Attachment* deformParent = nullptr;
    std::vector<uint32_t> triangles;
    int32_t endSlot = -1;  // clipping: the last slot it clips, -1 for every slot after it
    // Path: cubic bezier curves through its points. Its vertices come in threes, each point between the handle
    // that leads in and the one that leads out; a closed path's last curve runs back to the first point. With
    // constant speed, places along it are measured by length, else each curve takes an equal share.
    bool closed = false, constantSpeed = true;

    // The number of world coordinates of a vertex attachment (two per vertex).
    size_t WorldVerticesLength() const { return static_cast<size_t>(vertexCount) * 2; }
    // The number of offsets a deform key moves: two per vertex, or weighted two per bone of each vertex.
    size_t DeformLength() const { return bones.empty() ? vertices.size() : vertices.size() / 3 * 2; }
    // The attachment whose deform keys move this one's vertices.
    const Attachment* DeformSource() const { return deformParent != nullptr ? deformParent : this; }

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
    // The skin-required bones and constraints that are active while the skin is set.
    std::vector<int32_t> bones;
    std::vector<int32_t> ikConstraints, transformConstraints, pathConstraints;

    // Keeps the attachment as the slot's, under its name; answers it.
    Attachment& Add(int32_t slot, std::unique_ptr<Attachment> attachment);
    // The first attachment added for the slot under the name, or null; found through an index, since loading looks
    // one up for every linked mesh and deform timeline, and posing for every attachment key.
    const Attachment* Find(int32_t slot, const std::string& name) const;

private:
    struct Key {
        int32_t slot;
        std::string_view name;  // the attachment's own name
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<std::string_view>{}(key.name) ^ (static_cast<size_t>(key.slot) * 0x9E3779B97F4A7C15u);
        }
    };
    std::unordered_map<Key, const Attachment*, KeyHash> index_;
};

struct EventData {
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

enum class TimelineKind {
    Rotate, Translate, Scale, Shear, Attachment, Colour, TwoColour, Deform, DrawOrder, Ik, TransformConstraint,
    PathPosition, PathSpacing, PathMix
};

// How a key moves on to the next: in a straight line, not at all until the next key, or along a cubic bezier from
// (0, 0) to (1, 1) with the control points (cx1, cy1) and (cx2, cy2), x being the fraction of the time between the
// keys and y the fraction of the way between their values.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;

    // The fraction of the way at that fraction of the time (0..1).
    float Apply(float fraction) const;
};

// Keys of one property of one bone, slot or constraint, or of the draw order, each moving on to the next along
// its curve (attachment and draw order keys step).
struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    // Bone index; slot index for attachment, colour and deform timelines; constraint index for constraint ones.
    int32_t target = 0;
    std::vector<float> times;
    std::vector<Curve> curves;  // per key
    // Per key: 1 (rotate), 2 (translate, scale, shear), 4 (colour), 7 (two colours: light r, g, b, a and dark r,
    // g, b), 5 (ik: mix, softness, bend direction, compress, stretch; the last three step), 4 (transform
    // constraint: rotate, translate, scale and shear mixes), 1 (path position, path spacing) or 2 (path rotate and
    // translate mixes) values.
    std::vector<float> values;
    std::vector<std::string> names;  // attachment keys: the name, empty to clear
    // Draw order keys: per key the slot indices in draw order, empty for the setup order.
    std::vector<std::vector<int32_t>> drawOrders;
    // Deform keys: the attachment whose vertices they move while its slot shows it, and per key the offsets to
    // its setup vertices from the first one given (the others are 0).
    const Attachment* attachment = nullptr;
    std::vector<int32_t> deformStarts;
    std::vector<std::vector<float>> deformOffsets;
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

// A two-bone constraint turns the first bone and its child, the second, so that the child's tip reaches the target
// bone, bending the way bendDirection gives (1 turns the child from x toward y); a one-bone constraint points
// its bone at the target. mix blends from the pose to the solution.
struct IkConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;  // one or two: a parent and its child
    int32_t target = 0;
    float mix = 1.0f, softness = 0.0f;
    int32_t bendDirection = 1;
    bool compress = false, stretch = false, uniform = false, skinRequired = false;
};

// Moves its bones toward the target bone's transform plus the offsets, each part by its mix: in world
// coordinates or on the bones' local values; relative adds the target's transform rather than taking it.
struct TransformConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;
    int32_t target = 0;
    float rotateMix = 1.0f, translateMix = 1.0f, scaleMix = 1.0f, shearMix = 1.0f;
    float offsetRotation = 0.0f, offsetX = 0.0f, offsetY = 0.0f, offsetScaleX = 0.0f, offsetScaleY = 0.0f,
          offsetShearY = 0.0f;
    bool local = false, relative = false, skinRequired = false;
};

// Places its bones one after another along the path that the target slot shows, from position on, spacing apart:
// each bone moves to its place by translateMix and turns by rotateMix toward the path's direction there (tangent),
// or toward the next bone's place (chain), then also stretches to reach it (chainScale).
struct PathConstraintData {
    enum class PositionMode { Fixed, Percent };             // a length along the path, or a fraction of it
    enum class SpacingMode { Length, Fixed, Percent };      // each bone's length plus spacing, a length, a fraction
    enum class RotateMode { Tangent, Chain, ChainScale };
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;
    int32_t target = 0;  // a slot
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0.0f, position = 0.0f, spacing = 0.0f, rotateMix = 1.0f, translateMix = 1.0f;
    bool skinRequired = false;
};

// One constraint in the order they apply.
struct ConstraintRef {
    enum class Kind { Ik, Transform, Path };
    Kind kind;
    int32_t index;
};

// The index of each name of a list, the first where a name repeats; filled as the list is read, since reading
// looks a name up for every reference to it.
class NameIndex {
public:
    void Add(const std::string& name, size_t index) { indices_.emplace(name, static_cast<int32_t>(index)); }
    int32_t Find(const std::string& name) const {
        const auto found = indices_.find(name);
        return found != indices_.end() ? found->second : -1;
    }

private:
    std::unordered_map<std::string, int32_t> indices_;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;  // the skin named "default", when there is one
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    std::vector<ConstraintRef> constraintOrder;  // by their "order", ties in the order read
    NameIndex boneNames, slotNames, skinNames, eventNames, animationNames, ikNames, transformNames, pathNames;

    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    const Skin* FindSkin(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
    int32_t FindEvent(const std::string& name) const;
    int32_t FindIkConstraint(const std::string& name) const;
    int32_t FindTransformConstraint(const std::string& name) const;
    int32_t FindPathConstraint(const std::string& name) const;
};

// Reads skeleton data from a skeleton text whose regions come from the atlas. Null on failure, with the reason in
// error. The text is bounded in length, nesting depth and counts.
std::unique_ptr<SkeletonData> ReadSkeletonData(const char* text, size_t length, const Atlas& atlas,
                                               std::string& error);

}  // namespace skeleton
