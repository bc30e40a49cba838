// CSkeletonInstance: one posed skeleton with its animation state, owned by an instance whose sprite is a skeleton
// sprite (made on first use), or made and freed within one draw. It turns the instance's frame index into
// animation time, raises the animation events, and answers the skeleton queries and collision tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/resource_hold.h"
#include "sprites/skeleton/animation_state.h"
#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton.h"
#include "sprites/skeleton/skeleton_data.h"

class CInstance;
class CSprite;
struct SpriteRect;

// The instance whose skeleton is being drawn or tested, or null: its animation events are raised on it.
inline CInstance* SkeletonEventInstance = nullptr;

// Sets the skeleton event instance for a scope and puts the previous one back after it.
class SkeletonEventScope {
public:
    explicit SkeletonEventScope(CInstance* instance) : previous_(SkeletonEventInstance) {
        SkeletonEventInstance = instance;
    }
    ~SkeletonEventScope() { SkeletonEventInstance = previous_; }
    SkeletonEventScope(const SkeletonEventScope&) = delete;
    SkeletonEventScope& operator=(const SkeletonEventScope&) = delete;

private:
    CInstance* previous_;
};

// A hold while it lives: what animation events end (instances' records, a sprite's skeleton data and atlas) stays
// alive, as while a pose runs, so that a draw can go on after its pose; it tells whether the sprite gave up the
// watched data meanwhile (an event's handler deleted or replaced the sprite).
class SkeletonDataWatch {
public:
    explicit SkeletonDataWatch(const skeleton::SkeletonData* data);
    SkeletonDataWatch(const SkeletonDataWatch&) = delete;
    SkeletonDataWatch& operator=(const SkeletonDataWatch&) = delete;

    bool Released() const;

private:
    const ResourceHold hold_;
    const skeleton::SkeletonData* data_;
};

// wrap(a, m): a - floor(a / m) x m for m > 0, in [0, m); a itself for m <= 0.
float WrapFloat(float a, float m);

class CSkeletonInstance {
public:
    explicit CSkeletonInstance(const skeleton::SkeletonData* data);
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    // A new record for the same data as the source, in the source's state (Copy).
    static std::unique_ptr<CSkeletonInstance> Copy(const CSkeletonInstance& source);

    bool HasSkeleton() const { return skeleton_ != nullptr; }
    skeleton::Skeleton& Skeleton() { return *skeleton_; }
    const skeleton::Skeleton& Skeleton() const { return *skeleton_; }
    const skeleton::Bounds& Bounds() const { return bounds_; }

    // Poses the skeleton at the frame (animation time follows the frame steps) and place; the animation events its
    // play passed then go to the skeleton event instance, and with an instance its animation-update event follows.
    // False when, with an instance, those events took this record away (the instance no longer holds it).
    bool Pose(float frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance,
              const CSprite* sprite);
    void PoseAtTime(float time, float x, float y, float xscale, float yscale, float angle);
    float AnimationLength(const CSprite* sprite, int32_t track);
    void SetAnimation(const std::string& name);
    void SetAnimationOnTrack(const std::string& name, int32_t track);
    void ClearTrack(int32_t track);
    // Sets the skin by name (the default skin when the name is empty), then the slots to the setup pose.
    void SetSkin(const std::string& name);
    void SetMix(const std::string& from, const std::string& to, float duration);
    float GetFrame(int32_t track);
    void SetFrame(int32_t track, float frame);
    std::string AnimationName(int32_t track);
    int32_t FrameCount(const std::string& name);
    float Duration(const std::string& name);

    // Queries.
    std::string SkinName() const;
    std::string AttachmentName(const std::string& slot) const;
    float SlotAlpha(const std::string& slot) const;
    double SlotColour(const std::string& slot) const;
    void SetSlotColour(const std::string& slot, uint32_t colour);
    void SetSlotAlpha(const std::string& slot, float alpha);
    // The attachment name when a skin of the data or a sprite-made attachment has it for the slot; else empty.
    bool FindAttachment(const std::string& slot, const std::string& name) const;
    // An empty name clears the slot. False for an unknown slot.
    bool SetSlotAttachment(const std::string& slot, const std::string& name, bool spriteMadeOnly);
    // A region attachment made from one frame of a bitmap sprite, kept by this record.
    void CreateAttachmentFromSprite(const std::string& name, const CSprite& sprite, int32_t frame, float xOrigin,
                                    float yOrigin, float xscale, float yscale, float angle, uint32_t colour,
                                    float alpha);

    // Bones and slots as maps (skeleton_instance_maps.cpp), by map or list handle. The bone operations answer false
    // for an unknown bone or a missing map; absent keys leave a bone's field as it is.
    bool BoneDataToMap(const std::string& bone, int32_t map);
    bool BoneStateToMap(const std::string& bone, int32_t map);
    bool MapToBoneData(const std::string& bone, int32_t map);
    bool MapToBoneState(const std::string& bone, int32_t map);
    // One new map per slot: "name", "bone", "attachment" (the one shown, or "(none)").
    void SlotsToList(int32_t list) const;

    // Bounds.
    bool GetBoundingBox(SpriteRect& box, float frame, float x, float y, float xscale, float yscale, float angle);
    int32_t BoundsCount();
    bool BoundsPolygon(int32_t index, std::string& name, std::vector<float>* points);
    bool MinMax(float& minX, float& minY, float& maxX, float& maxY);

    // Collision tests against the record posed at the instance's frame, position, scales and angle. The box and the
    // tests are each a hold (core/resource_hold.h): the pose's animation events may take this record (or the other)
    // away, which is then released only once the test has read it.
    bool CollidePoint(float frame, float x, float y, float xscale, float yscale, float angle, float px, float py);
    bool CollideLine(float frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                     float x2, float y2);
    bool CollideRectangle(float frame, float x, float y, float xscale, float yscale, float angle,
                          const SpriteRect& rect);
    bool CollideEllipse(float frame, float x, float y, float xscale, float yscale, float angle,
                        const SpriteRect& ellipse);
    // The other sprite is named by its index and read after the pose, whose animation events may delete it: with
    // none left there is no collision.
    bool CollideSprite(float frame, float x, float y, float xscale, float yscale, float angle, int32_t otherSprite,
                       int32_t otherFrame, const SpriteRect& otherBox, float otherX, float otherY, float otherXscale,
                       float otherYscale, float otherAngle);
    bool CollideSkeleton(float frame, float x, float y, float xscale, float yscale, float angle,
                         CSkeletonInstance& other, float otherFrame, float otherX, float otherY, float otherXscale,
                         float otherYscale, float otherAngle);

    const skeleton::SkeletonData* Data() const { return data_; }
    const skeleton::Animation* CurrentAnimation() const { return currentAnimation_; }
    float LastFrame() const { return lastFrame_; }
    // The last frame, truncated, times the factor (the instance's frame count changed).
    void ScaleLastFrame(float factor) { lastFrame_ = std::trunc(lastFrame_) * factor; }
    int32_t Direction() const { return direction_; }

    bool collisionDraw = false;

private:
    void PlayOnTrack(const skeleton::Animation* animation, int32_t track);
    const skeleton::Attachment* FindSpriteMade(const std::string& name) const;
    // Keeps the attachment with a one-page atlas of its own holding the region.
    void AddSpriteMade(std::unique_ptr<skeleton::Attachment> attachment, const skeleton::AtlasPage& page,
                       const skeleton::AtlasRegion& region);
    void UpdateBounds();
    // Whether some whole point of the box, within the bounds' enclosing box, counts and lies in a bounding polygon.
    template <typename Counts>
    bool AnyPointInBounds(const SpriteRect& box, Counts counts) const;

    const skeleton::SkeletonData* data_;
    std::unique_ptr<skeleton::Skeleton> skeleton_;
    skeleton::Bounds bounds_;
    std::unique_ptr<skeleton::AnimationStateData> stateData_;
    std::unique_ptr<skeleton::AnimationState> state_;
    const skeleton::Animation* currentAnimation_ = nullptr;
    std::vector<std::unique_ptr<skeleton::Attachment>> spriteMade_;
    std::vector<std::unique_ptr<skeleton::Atlas>> spriteMadeAtlases_;
    float lastFrame_ = 0.0f;
    int32_t direction_ = 0;
    bool poseDirty_ = false;
    bool raisingUpdate_ = false;  // its animation-update event is running: a pose from inside it raises it no more
    float rootScaleX_ = 1.0f, rootScaleY_ = 1.0f;
};

// The instance's skeleton record, made on first use when its sprite is a loaded skeleton sprite; null otherwise.
CSkeletonInstance* CInstance_GetSkeleton(CInstance* instance);
// Forgets the instance's skeleton record and retires it.
void CInstance_DropSkeleton(CInstance* instance);
// A skeleton sprite gives up its data and atlas: every instance's record made on that data, active or deactivated,
// in any room, is dropped (made again from the sprite's new data on next use). The records, data and atlas are retired:
// while a pose or a built-in runs (an event it raised deleted or replaced the sprite) they stay alive until it ends.
void CSkeletonInstance_ReleaseData(std::unique_ptr<skeleton::SkeletonData> data,
                                   std::unique_ptr<skeleton::Atlas> atlas);
