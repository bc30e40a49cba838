// A posed skeleton: each bone's current local values and world transform, each slot's colour and attachment,
// the skin, and the skeleton's own position, flips and colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sprites/skeleton/skeleton_data.h"

namespace skeleton {

// A bone's local values are those animations and scripts set; its applied values are those the world transform
// is made from, the local values as constraints changed them in the last UpdateWorldTransform.
struct Bone {
    const BoneData* data = nullptr;
    int32_t parent = -1;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    float ax = 0.0f, ay = 0.0f, appliedRotation = 0.0f, ascaleX = 1.0f, ascaleY = 1.0f, ashearX = 0.0f,
          ashearY = 0.0f;
    // World transform: (wx, wy) = (a lx + b ly + worldX, c lx + d ly + worldY).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;
    // What the bone took from its parent: its world matrix is this one times its applied local matrix.
    float ia = 1.0f, ib = 0.0f, ic = 0.0f, id = 1.0f;
    bool active = true;  // a skin-required bone is posed only while the skin lists it

    void SetToSetupPose();
    float WorldRotationX() const;  // degrees
    float WorldRotationY() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
    // Turns the world transform by that many degrees about the bone's place.
    void TurnWorld(float degrees);
    // A point of the bone's frame in world coordinates.
    void LocalToWorld(float lx, float ly, float& wx, float& wy) const {
        wx = a * lx + b * ly + worldX;
        wy = c * lx + d * ly + worldY;
    }
};

struct IkConstraint {
    const IkConstraintData* data = nullptr;
    float mix = 1.0f, softness = 0.0f;
    int32_t bendDirection = 1;
    bool compress = false, stretch = false;
    bool active = true;
};

struct TransformConstraint {
    const TransformConstraintData* data = nullptr;
    float rotateMix = 1.0f, translateMix = 1.0f, scaleMix = 1.0f, shearMix = 1.0f;
    bool active = true;
};

struct PathConstraint {
    const PathConstraintData* data = nullptr;
    float position = 0.0f, spacing = 0.0f, rotateMix = 1.0f, translateMix = 1.0f;
    bool active = true;
};

struct Slot {
    const SlotData* data = nullptr;
    int32_t bone = 0;
    Colour colour;
    Colour dark{0.0f, 0.0f, 0.0f, 0.0f};
    const Attachment* attachment = nullptr;
    // What deform keys moved the vertices of deformAttachment by (see Attachment::DeformLength); it counts only
    // while the slot shows that attachment.
    const Attachment* deformAttachment = nullptr;
    std::vector<float> deform;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& Data() const { return *data_; }
    // Poses every active bone from its local values and applies the active constraints in order, each seeing the
    // bones it reads as the constraints before it left them; the bones below those a constraint moved follow it.
    // The order of the steps is made once for the skin (SetSkin), so a pose is linear in bones and constraints.
    void UpdateWorldTransform();
    // Bones and constraints to their setup values.
    void SetBonesToSetupPose();
    // Slots to their setup colours and attachments, and the setup draw order.
    void SetSlotsToSetupPose();
    void SetDrawOrderToSetupPose();
    // Null selects no skin. The slots keep their attachments; callers set the setup pose when they want it. The
    // skin-required bones and constraints the skin lists become active, the others not; a listed bone makes the
    // bones above it active too. The order of a pose's steps is made again, unless the skin is the one shown.
    void SetSkin(const Skin* skin);
    // False when no skin has that name (the skin is then unchanged).
    bool SetSkinByName(const std::string& name);
    const Skin* CurrentSkin() const { return skin_; }
    // The attachment of that name for the slot: the current skin's, else the default skin's; null when none.
    const Attachment* GetAttachment(int32_t slot, const std::string& name) const;

    // The four corners of a region attachment in world coordinates.
    static void RegionWorldVertices(const Bone& bone, const Attachment& region, float out[8]);
    // The vertices of a vertex attachment shown by the slot in world coordinates, moved by the slot's deform keys:
    // WorldVerticesLength() values.
    void VertexWorldVertices(const Slot& slot, const Attachment& attachment, float* out) const;
    // A point attachment's world position and rotation (degrees) on the bone.
    static void PointWorld(const Bone& bone, const Attachment& point, float& wx, float& wy, float& rotation);

    std::vector<Bone> bones;
    std::vector<Slot> slots;          // in the data's order
    std::vector<int32_t> drawOrder;  // slot indices in the order they draw
    std::vector<IkConstraint> ikConstraints;
    std::vector<TransformConstraint> transformConstraints;
    std::vector<PathConstraint> pathConstraints;
    Colour colour;
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;  // the skeleton's flips (+1 or -1)
    // The data's y runs up. Set where the world's y runs down (the room's): the whole pose is then turned over in y,
    // as if the y flip were negated, so that a bone above its parent in the data shows above it.
    bool yDown = false;

private:
    // A step of the pose: the world transforms of the bones from top down to index (top being index or a bone above
    // it), each made from its parent's; or a constraint applied.
    struct UpdateStep {
        enum class Kind : uint8_t { Bone, Ik, Transform, Path };
        Kind kind;
        int32_t index;
        int32_t top = -1;
    };

    // The flips the world takes from the skeleton: F = diag(FlipX(), FlipY()), its own inverse.
    float FlipX() const { return scaleX; }
    float FlipY() const { return yDown ? -scaleY : scaleY; }
    // What the bone takes from its parent's present world transform (or from the flips, for the root) as
    // its transform mode chooses: the matrix I of Bone::ia..id.
    void Inherit(Bone& bone) const;
    // The world transform of one bone from its applied values and its parent's world transform.
    void UpdateBone(Bone& bone);
    // The world transforms of the bones from top down to bottom.
    void UpdateChain(int32_t top, int32_t bottom);
    // Sets the bone's applied values to those that give its present world transform, which a constraint changed,
    // under its parent's present world transform.
    void SetAppliedFromWorld(Bone& bone);
    // The steps of a pose for the active bones and constraints (see UpdateWorldTransform).
    void BuildUpdateOrder();
    void ApplyIk(const IkConstraint& constraint);
    void ApplyTransform(const TransformConstraint& constraint);
    void ApplyPath(const PathConstraint& constraint);

    const SkeletonData* data_;
    const Skin* skin_ = nullptr;
    std::vector<UpdateStep> updateOrder_;
    // Each bone's children: those of bone i are children_[childStart_[i]] up to children_[childStart_[i + 1]].
    std::vector<int32_t> childStart_, children_;
    std::vector<int32_t> chain_;    // scratch of UpdateChain
    std::vector<float> pathWorld_;  // scratch: a path's world vertices
    std::vector<float> pathPlaces_;  // scratch: the places along a path (ApplyPath)
};

// The bounding-box attachments of a pose as world polygons, with their enclosing box.
class Bounds {
public:
    struct Polygon {
        const Attachment* attachment;
        std::vector<float> points;  // x0, y0, x1, y1, ...
    };

    void Update(const Skeleton& skeleton);
    const std::vector<Polygon>& Polygons() const { return polygons_; }
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;

    // The first polygon holding the point (even-odd rule), or null.
    const Attachment* ContainsPoint(float px, float py) const;
    // The first polygon one of whose edges the segment crosses, or null.
    const Attachment* IntersectsSegment(float x1, float y1, float x2, float y2) const;

private:
    std::vector<Polygon> polygons_;
};

}  // namespace skeleton
