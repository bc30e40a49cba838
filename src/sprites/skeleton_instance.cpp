/*
 * Poses one instance's skeleton at a given frame and place, and answers bounding-box and collision
 * questions from the resulting bounds. The work centres on Pose, which turns the change in frame
 * since the last pose into animation time, applies the tracks, writes the placement, raises events
 * and refreshes the bounds. Event handlers can drop the record or give up its data in the middle
 * of this, so deletions are retired through resource holds. CInstance_GetSkeleton makes a record
 * on first use, recordHolders tracks who has one, and records go before the data they point into.
 */
#include "sprites/skeleton_instance.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/debug_console.h"
#include "core/instance.h"
#include "core/instance_hooks.h"
#include "core/resource_hold.h"
#include "core/self_instance.h"
#include "core/value_conversion.h"
#include "datafile/game_data.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map_ref.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/event_dispatch.h"
#include "world/game_speed.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

namespace {

// Both are sub-events of EVENT_OTHER. The update goes to the instance passed to Pose, the
// animation event to SkeletonEventInstance, and these need not be the same.
constexpr int32_t kEventAnimationUpdate = 58;
constexpr int32_t kEventAnimationEvent = 59;

// Without version-2 data every rate is the room's speed, or 30 without a room.
double RoomSpeed() { return CurrentRoom != nullptr ? static_cast<double>(CurrentRoom->speed) : 30.0; }

// The rate of an animation length: the sprite's own playback speed unless it counts per game frame.
double SpriteFps(const CSprite* sprite) {
    if (!gameData.header.newFormat) return RoomSpeed();
    // With no sprite given the game's rate applies, which is the same rate PoseAtTime uses to turn
    // a time into a frame.
    if (sprite != nullptr && sprite->speedType != 1) return sprite->playbackSpeed;
    return GameSpeed_GetFPS();
}

// The rate of frame positions and frame counts: the game speed as a whole number.
float WholeFps() {
    if (!gameData.header.newFormat) return static_cast<float>(RoomSpeed());
    // A fractional speed loses its fraction here: at 59.94 frames a second, positions and counts
    // are worked out with 59.
    return static_cast<float>(Real_TruncateInt32(GameSpeed_GetFPS()));
}

// The keys whose animation events are being handled, each with the instance it went to. A handler's own pose (a
// skeleton drawn with a record of its own, an instance copied) passes the keys at its start afresh: one whose event
// that instance is still handling is not raised on it again, which would repeat it without end.
std::vector<std::pair<const CInstance*, const skeleton::EventKey*>> keysHandled;

// An animation event delivered to the skeleton event instance as other event 59, its map in event_data meanwhile
// (an event raised from inside another's handler gives the outer one its map back).
void DeliverEvent(const skeleton::Event& event) {
    CInstance* instance = SkeletonEventInstance;
    if (instance == nullptr) return;
    const std::pair<const CInstance*, const skeleton::EventKey*> handled{instance, event.key};
    // The test is on the pair, so the same key can still be raised on another instance while this
    // one is handling it.
    if (std::find(keysHandled.begin(), keysHandled.end(), handled) != keysHandled.end()) return;
    // Each of the five entries is a key, a number and a string: text entries pass 0.0 as the
    // number, numeric ones pass null as the string.
    const int32_t map = DsMap_CreateFromKeyValues(
        5, "name", 0.0, event.data->name.c_str(), "track", static_cast<double>(event.track), nullptr, "integer",
        static_cast<double>(event.intValue), nullptr, "float", static_cast<double>(event.floatValue), nullptr,
        "string", 0.0, event.stringValue->c_str());
    const DsMapRef made = DsMap_Ref(map);
    const int32_t outer = std::exchange(run::eventData, map);
    // Pushed and popped around the call like a stack, so nested deliveries of other keys each
    // remove their own entry.
    keysHandled.push_back(handled);
    Perform_Event(instance, instance, EVENT_OTHER, kEventAnimationEvent);
    keysHandled.pop_back();
    DsMap_DestroyRef(made);
    run::eventData = outer;
}

// The whole part of v kept within low .. high, or notANumber when it has none.
int64_t WholeWithin(float v, double low, double high, double notANumber) {
    // Widening to double first matters for the limits: a float cannot hold every 32-bit integer,
    // while a double holds them all exactly, including one step past either end.
    const double whole = std::trunc(static_cast<double>(v));
    return static_cast<int64_t>(std::isnan(whole) ? notANumber : std::fmin(std::fmax(whole, low), high));
}

}  // namespace

namespace {

// The skeleton data a sprite gave up while something held resources: a watch made on it tells it went. The data is
// released (and leaves this list) when the outermost hold ends.
std::vector<const skeleton::SkeletonData*> dataGivenUp;

void ReleaseGivenUpData(void* record) {
    auto* data = static_cast<skeleton::SkeletonData*>(record);
    // The address leaves the list before the memory is freed, because a later allocation may reuse
    // it and would otherwise be taken for data that was given up.
    std::erase(dataGivenUp, data);
    delete data;
}

// The instances holding a record, so that the records made on a skeleton's data are found when the data goes.
std::unordered_set<CInstance*> recordHolders;

}  // namespace

SkeletonDataWatch::SkeletonDataWatch(const skeleton::SkeletonData* data) : data_(data) {}

// Compares addresses and never reads through data_, so it can be asked after the data was given
// up. The answer holds while the resource hold is running: once the data is really freed its
// address is off the list and this returns false.
bool SkeletonDataWatch::Released() const {
    return std::find(dataGivenUp.begin(), dataGivenUp.end(), data_) != dataGivenUp.end();
}

// Brings a into 0 up to m, also from below, because floor rounds towards minus infinity: 25 in 10
// gives 5, and -1 in 10 gives -1 + 10 = 9. A length of zero or less returns a unchanged instead of
// dividing by it.
float WrapFloat(float a, float m) { return m > 0.0f ? a - std::floor(a / m) * m : a; }

// Null data leaves the skeleton and the animation state unset, and the methods then return neutral
// results instead of reading them.
CSkeletonInstance::CSkeletonInstance(const skeleton::SkeletonData* data) : data_(data) {
    if (data == nullptr) return;
    skeleton_ = std::make_unique<skeleton::Skeleton>(*data);
    skeleton_->yDown = true;  // the room's y runs down
    // The root bone's own scale is saved now because Pose overwrites it with the instance's scale
    // multiplied in. Reading it back later would compound the scale with every pose.
    rootScaleX_ = skeleton_->bones[0].scaleX;
    rootScaleY_ = skeleton_->bones[0].scaleY;
    stateData_ = std::make_unique<skeleton::AnimationStateData>(*data);
    state_ = std::make_unique<skeleton::AnimationState>(*stateData_);
    if (!data->animations.empty()) PlayOnTrack(&data->animations[0], 0);
    // The skin is in place before the slots take their setup pose, so that their attachments can
    // be looked up in it.
    skeleton_->SetSkin(data->defaultSkin);
    skeleton_->SetSlotsToSetupPose();
}

// Rebuilds a record from the source's settings on the same data instead of copying members, since
// each record owns its skeleton, its state and the attachments made from sprites. Of the tracks,
// just track 0 is carried over.
std::unique_ptr<CSkeletonInstance> CSkeletonInstance::Copy(const CSkeletonInstance& source) {
    auto copy = std::make_unique<CSkeletonInstance>(source.data_);
    if (!source.HasSkeleton()) return copy;
    if (const skeleton::TrackEntry* track = source.state_->Track(0)) copy->PlayOnTrack(track->animation, 0);
    const skeleton::Skin* skin = source.skeleton_->CurrentSkin();
    copy->skeleton_->SetSkin(skin != nullptr ? skin : source.data_->defaultSkin);
    copy->skeleton_->SetSlotsToSetupPose();
    // These are cloned before the slots are filled below, because SetSlotAttachment finds them by
    // name in the copy's own list. AddSpriteMade points each clone at a region in an atlas the
    // copy owns, so it does not depend on the source's atlas.
    for (size_t k = 0; k < source.spriteMade_.size(); ++k) {
        const skeleton::Atlas& atlas = *source.spriteMadeAtlases_[k];
        copy->AddSpriteMade(std::make_unique<skeleton::Attachment>(*source.spriteMade_[k]), atlas.Pages().front(),
                            atlas.Regions().front());
    }
    for (size_t i = 0; i < source.skeleton_->slots.size(); ++i) {
        const skeleton::Attachment* shown = source.skeleton_->slots[i].attachment;
        if (shown != nullptr) copy->SetSlotAttachment(source.data_->slots[i].name, shown->name, false);
    }
    // Mixes are keyed by animation pointers, which stay valid in the copy because both records
    // share one SkeletonData.
    for (const auto& [pair, duration] : source.stateData_->Mixes()) {
        copy->stateData_->SetMix(pair.first, pair.second, duration);
    }
    copy->collisionDraw = source.collisionDraw;
    copy->poseDirty_ = source.poseDirty_;
    const skeleton::Bone& root = source.skeleton_->bones[0];
    // Starting from the negated x makes the Pose below see a move whenever the source's x is not
    // 0, so it does not return early as unchanged.
    copy->skeleton_->x = -source.skeleton_->x;
    copy->Pose(source.lastFrame_, source.skeleton_->x, source.skeleton_->y, root.scaleX, root.scaleY, -root.rotation,
               nullptr, nullptr);
    // The pose above was a jump and not a step of playback, so the direction it left behind must
    // not steer how the next pose wraps.
    copy->direction_ = 0;
    copy->poseDirty_ = false;
    return copy;
}

// Pose measures time on track 0 from lastFrame_, so a new animation there starts that count at 0
// again. Other tracks leave both fields alone and advance by the same time step as track 0.
void CSkeletonInstance::PlayOnTrack(const skeleton::Animation* animation, int32_t track) {
    if (track == 0) {
        lastFrame_ = 0.0f;
        currentAnimation_ = animation;
    }
    state_->SetAnimation(track, animation, true);
}

// Returns false in one case: the update event took this record away from the instance, so the
// caller must not use its bounds. Having no skeleton counts as success, which is why callers test
// HasSkeleton themselves. A null instance means no update event, though animation events can still
// go out.
bool CSkeletonInstance::Pose(float frame, float x, float y, float xscale, float yscale, float angle,
                             CInstance* instance, const CSprite* sprite) {
    if (!HasSkeleton()) return true;
    skeleton::Skeleton& s = *skeleton_;
    skeleton::Bone& root = s.bones[0];
    const float sx = rootScaleX_ * xscale, sy = rootScaleY_ * yscale;
    // A mirrored scale is split in two, with the sign on the skeleton and the size on the root
    // bone. With a root scale of 1 and an xscale of -2, sx is -2, so the skeleton gets -1 and the
    // root bone 2.
    const float sgx = sx < 0.0f ? -1.0f : 1.0f, sgy = sy < 0.0f ? -1.0f : 1.0f;
    // Exact float comparison works here because the stored values were produced by the same
    // expressions. A NaN in the placement never compares equal, so such a pose is always redone.
    const bool unchanged = !poseDirty_ && lastFrame_ == frame && s.x == x && s.y == y &&
                           root.scaleX == std::fabs(sx) && root.scaleY == std::fabs(sy) && s.scaleX == sgx &&
                           s.scaleY == sgy && root.rotation == -angle;
    // With an instance an unchanged pose still goes on, as the update event has to be raised and
    // may move the bones. Without one the bounds of the last pose are kept, so repeated collision
    // tests at one place cost little.
    if (unchanged && instance == nullptr) return true;
    // The pose reads this record, its data and atlas after the events: what the events end is released when the
    // pose is done, or later when its caller holds resources too (the box and the collision tests do).
    const ResourceHold running;
    std::vector<skeleton::Event> events;
    if (!unchanged) {
        if (sprite == nullptr && instance != nullptr) sprite = Sprite_Get(instance->spriteIndex);
        // The length is in frames, not seconds. It is 0 when track 0 is empty, and then time
        // stands still while the tracks that remain are still applied.
        const float len = AnimationLength(sprite, 0);
        if (len > 0.0f && currentAnimation_ != nullptr) {
            float c = WrapFloat(frame, len);
            const float b = WrapFloat(lastFrame_, len);
            int32_t d = c > b ? 1 : c < b ? -1 : 0;
            // A jump of half the length or more is taken for a wrap past the end, so it says
            // nothing about direction and resets it to 0.
            if (std::fabs(c - b) >= len / 2.0f) d = 0;
            // Playing forwards, a smaller frame means the animation looped. With a length of 30,
            // going from 28 to 2 makes c 32, a step of 4 frames forwards instead of 26 back.
            if (direction_ > 0 && c < b) c += len;
            // Catches the step from the last frame to the first when no direction is known yet:
            // with a length of 30, going from 29 to 0 gives a difference of 29, so c becomes 30
            // and the step is one frame forwards.
            if (b - c >= len - 1.0f) c += len;
            // Converts frames to seconds as a share of the length: 4 frames of 30 in a one-second
            // animation advance it by about 0.133 seconds. The result is negative when the frame
            // moved back.
            state_->Update((c - b) / len * currentAnimation_->duration);
            direction_ = d;
        }
        // The tracks are applied before the placement is written, so that an animation which moves
        // the root bone cannot override the instance's scale and rotation.
        events = state_->Apply(s);
        lastFrame_ = frame;
        s.x = x;
        s.y = y;
        s.scaleX = sgx;
        s.scaleY = sgy;
        root.scaleX = std::fabs(sx);
        root.scaleY = std::fabs(sy);
        // Angles given by the caller run the other way from the bone's rotation, hence the minus;
        // Copy negates once more to get the caller's angle back.
        root.rotation = -angle;
        poseDirty_ = false;
    }
    // The animation events go out once the pose has done with the tracks and its frame: a handler that sets or
    // clears a track, or sets the frame, changes what the next pose plays.
    for (const skeleton::Event& event : events) DeliverEvent(event);
    if (instance != nullptr && !raisingUpdate_) {
        // The event may change the bones before the world transform; it may also take this record away from the
        // instance (a new sprite), which retires it: then nothing more of it is touched. A pose
        // from inside the event (its handler reads the box, or queries a collision) raises it no more.
        raisingUpdate_ = true;
        Perform_Event(instance, instance, EVENT_OTHER, kEventAnimationUpdate);
        // Writing here is valid even if the handler dropped this record, because the hold taken
        // above keeps it alive until Pose returns.
        raisingUpdate_ = false;
        if (instance->skeleton != this) return false;
    }
    UpdateBounds();
    return true;
}

// The bounds are built from the bones' world positions, so the transform has to come first; the
// other way round they would lag one change behind.
void CSkeletonInstance::UpdateBounds() {
    skeleton_->UpdateWorldTransform();
    bounds_.Update(*skeleton_);
}

void CSkeletonInstance::PoseAtTime(float time, float x, float y, float xscale, float yscale, float angle) {
    if (!HasSkeleton()) return;
    const skeleton::TrackEntry* track = state_->Track(0);
    float frame = 0.0f;
    if (track != nullptr && currentAnimation_ != nullptr && currentAnimation_->duration > 0.0f) {
        const double fps = gameData.header.newFormat ? GameSpeed_GetFPS() : RoomSpeed();
        // When the track plays the current animation the durations cancel and this is time times
        // the rate, rounded: 0.5 seconds of a 2-second animation at 60 a second gives 0.25 * 120 +
        // 0.5 = 30.5, so frame 30.
        frame = std::trunc(time / currentAnimation_->duration *
                               (track->animation->duration * static_cast<float>(fps)) +
                           0.5f);
    }
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
}

float CSkeletonInstance::AnimationLength(const CSprite* sprite, int32_t track) {
    const skeleton::TrackEntry* entry = state_ != nullptr ? state_->Track(track) : nullptr;
    if (entry == nullptr) return 0.0f;
    return entry->animation->duration * static_cast<float>(SpriteFps(sprite));
}

void CSkeletonInstance::SetAnimation(const std::string& name) {
    if (!HasSkeleton()) return;
    // An unknown name leaves the current animation playing from where it is.
    if (const skeleton::Animation* animation = data_->FindAnimation(name)) PlayOnTrack(animation, 0);
}

void CSkeletonInstance::SetAnimationOnTrack(const std::string& name, int32_t track) {
    if (!HasSkeleton()) return;
    if (const skeleton::Animation* animation = data_->FindAnimation(name)) PlayOnTrack(animation, track);
}

// Clearing track 0 leaves currentAnimation_ set, but AnimationLength then gives 0 and Pose stops
// advancing time.
void CSkeletonInstance::ClearTrack(int32_t track) {
    if (state_ != nullptr && track >= 0 && track < state_->TrackCount()) state_->ClearTrack(track);
}

void CSkeletonInstance::SetSkin(const std::string& name) {
    if (!HasSkeleton()) return;
    if (name.empty()) {
        if (data_->defaultSkin != nullptr) skeleton_->SetSkin(data_->defaultSkin);
    } else {
        skeleton_->SetSkinByName(name);
    }
    // The slots return to their setup pose on both paths, even when an empty name finds no default
    // skin to switch to.
    skeleton_->SetSlotsToSetupPose();
}

void CSkeletonInstance::SetMix(const std::string& from, const std::string& to, float duration) {
    if (!HasSkeleton()) return;
    const skeleton::Animation* a = data_->FindAnimation(from);
    const skeleton::Animation* b = data_->FindAnimation(to);
    // A mix belongs to one direction, from the first animation to the second, so the way back
    // needs its own call. If either name is unknown nothing is stored.
    if (a != nullptr && b != nullptr) stateData_->SetMix(a, b, duration);
}

float CSkeletonInstance::GetFrame(int32_t track) {
    const skeleton::TrackEntry* entry = state_ != nullptr ? state_->Track(track) : nullptr;
    const float fps = WholeFps();
    if (entry == nullptr || fps <= 0.0f) return 0.0f;
    // The track's time can run past the duration, so it is wrapped: 2.5 seconds into a 2-second
    // animation at 60 a second is 150 in 120, frame 30.
    return WrapFloat(entry->time * fps, entry->animation->duration * fps);
}

void CSkeletonInstance::SetFrame(int32_t track, float frame) {
    skeleton::TrackEntry* entry = state_ != nullptr ? state_->Track(track) : nullptr;
    const float fps = WholeFps();
    if (entry == nullptr || fps <= 0.0f) return;
    // The inverse of GetFrame: with 2 seconds at 60 a second, frame 150 wraps to 30 and is stored
    // as 0.5 seconds.
    entry->time = WrapFloat(frame, entry->animation->duration * fps) / fps;
    // Moving lastTime along leaves no stretch of time between the old position and the new one for
    // the next pose to run through.
    entry->lastTime = entry->time;
    // The next pose may be asked for the same frame and place as the last and would be skipped as
    // unchanged without this mark.
    poseDirty_ = true;
}

std::string CSkeletonInstance::AnimationName(int32_t track) {
    const skeleton::TrackEntry* entry = state_ != nullptr ? state_->Track(track) : nullptr;
    return entry != nullptr ? entry->animation->name : std::string();
}

int32_t CSkeletonInstance::FrameCount(const std::string& name) {
    const skeleton::Animation* animation = data_ != nullptr ? data_->FindAnimation(name) : nullptr;
    if (animation == nullptr) {
        DebugConsole().Output("WARNING: Could not find animation \"%s\"\n", name.c_str());
        return 0;
    }
    // Rounded to the nearest whole frame: 1.5 seconds at 60 a second gives 90.5, so 90. The
    // animation is looked up by name in the data and need not be on a track.
    return Real_TruncateInt32(WholeFps() * animation->duration + 0.5f);
}

float CSkeletonInstance::Duration(const std::string& name) {
    const skeleton::Animation* animation = data_ != nullptr ? data_->FindAnimation(name) : nullptr;
    if (animation == nullptr) {
        DebugConsole().Output("WARNING: Could not find animation \"%s\"\n", name.c_str());
        return 0.0f;
    }
    return animation->duration;
}

std::string CSkeletonInstance::SkinName() const {
    const skeleton::Skin* skin = HasSkeleton() ? skeleton_->CurrentSkin() : nullptr;
    return skin != nullptr ? skin->name : std::string();
}

std::string CSkeletonInstance::AttachmentName(const std::string& slot) const {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    if (i < 0) return {};
    const skeleton::Attachment* a = skeleton_->slots[static_cast<size_t>(i)].attachment;
    return a != nullptr ? a->name : std::string();
}

float CSkeletonInstance::SlotAlpha(const std::string& slot) const {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    return i < 0 ? 1.0f : skeleton_->slots[static_cast<size_t>(i)].colour.a;
}

// Gives -1 for an unknown slot, which no colour can equal, as the top byte is set to 255 and makes
// every result positive. The slot's alpha is not part of it; SlotAlpha reads that. Plain red comes
// out as 0xFF0000FF, or 4278190335.
double CSkeletonInstance::SlotColour(const std::string& slot) const {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    if (i < 0) return -1.0;
    const skeleton::Colour& c = skeleton_->slots[static_cast<size_t>(i)].colour;
    // Clamping before the conversion keeps a component outside 0 to 1 from spilling into its
    // neighbour's byte. The fraction is dropped, so 0.5 becomes 127.
    auto byte = [](float v) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    return static_cast<double>(0xFF000000u + byte(c.b) * 65536u + byte(c.g) * 256u + byte(c.r));
}

void CSkeletonInstance::SetSlotColour(const std::string& slot, uint32_t colour) {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    if (i < 0) return;
    skeleton::Colour& c = skeleton_->slots[static_cast<size_t>(i)].colour;
    // Red is the lowest byte and blue the third, matching SlotColour. The top byte is ignored and
    // the slot's alpha stays as it was.
    c.r = static_cast<float>(colour & 0xFF) / 255.0f;
    c.g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    c.b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

void CSkeletonInstance::SetSlotAlpha(const std::string& slot, float alpha) {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    if (i >= 0) skeleton_->slots[static_cast<size_t>(i)].colour.a = alpha;
}

const skeleton::Attachment* CSkeletonInstance::FindSpriteMade(const std::string& name) const {
    // Searched in the order of creation, so when two share a name the earlier one is found.
    for (const auto& made : spriteMade_) {
        if (made->name == name) return made.get();
    }
    return nullptr;
}

// The slot must exist even for an attachment made from a sprite, although those are not tied to a
// slot and match by name alone.
bool CSkeletonInstance::FindAttachment(const std::string& slot, const std::string& name) const {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    if (i < 0) return false;
    for (const auto& skin : data_->skins) {
        if (skin->Find(i, name) != nullptr) return true;
    }
    return FindSpriteMade(name) != nullptr;
}

// The result says whether the slot exists, not whether the attachment was found: an unknown name
// returns true and leaves the slot showing what it had. An empty name clears the slot.
bool CSkeletonInstance::SetSlotAttachment(const std::string& slot, const std::string& name, bool spriteMadeOnly) {
    const int32_t i = HasSkeleton() ? data_->FindSlot(slot) : -1;
    if (i < 0) return false;
    skeleton::Slot& target = skeleton_->slots[static_cast<size_t>(i)];
    if (name.empty()) {
        target.attachment = nullptr;
        return true;
    }
    const skeleton::Attachment* found = nullptr;
    if (!spriteMadeOnly) {
        // The skin in use wins over the others, which are then tried in the data's order, and
        // attachments made from sprites come last. With spriteMadeOnly set, the skins are passed
        // over altogether.
        const skeleton::Skin* current = skeleton_->CurrentSkin();
        if (current != nullptr) found = current->Find(i, name);
        for (size_t k = 0; found == nullptr && k < data_->skins.size(); ++k) {
            if (data_->skins[k].get() != current) found = data_->skins[k]->Find(i, name);
        }
    }
    if (found == nullptr) found = FindSpriteMade(name);
    if (found != nullptr) target.attachment = found;
    return true;
}

void CSkeletonInstance::CreateAttachmentFromSprite(const std::string& name, const CSprite& sprite, int32_t frame,
                                                   float xOrigin, float yOrigin, float xscale, float yscale,
                                                   float angle, uint32_t colour, float alpha) {
    const char* spriteName = sprite.name != nullptr ? sprite.name : "";
    if (!HasSkeleton() || sprite.kind != eSpriteKind_Bitmap || sprite.frameCount <= 0 || !sprite.HasPageEntries()) {
        DebugConsole().Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", spriteName);
        return;
    }
    const TexturePageEntry* entry = sprite.FrameEntry(sprite.WrapFrame(frame));
    if (entry == nullptr) {
        DebugConsole().Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", spriteName);
        return;
    }
    // Cropping draws a warning and no more; the attachment is still made from the trimmed size.
    if (entry->sourceWidth != entry->untrimmedWidth || entry->sourceHeight != entry->untrimmedHeight) {
        DebugConsole().Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n",
                              spriteName);
    }
    const TextureSlot* texture = GR_Texture_GetSlot(entry->texture);
    // A texture without a slot gets a page of 1 by 1, so the page size does not become zero.
    skeleton::AtlasPage page{spriteName, texture != nullptr ? texture->width : 1,
                             texture != nullptr ? texture->height : 1, entry->texture};
    skeleton::AtlasRegion region{name, 0, entry->sourceX, entry->sourceY, entry->sourceWidth, entry->sourceHeight};
    auto attachment = std::make_unique<skeleton::Attachment>();
    attachment->name = name;
    attachment->width = static_cast<float>(entry->sourceWidth);
    attachment->height = static_cast<float>(entry->sourceHeight);
    // The sprite's origin sits on the bone; the image turns and scales about it. The bone's y runs up where the
    // image's runs down, so the centre's y from the origin is negated; the angle turns it counter-clockwise.
    const float vx = (attachment->width / 2.0f - (xOrigin - static_cast<float>(entry->targetX))) * xscale;
    const float vy = -(attachment->height / 2.0f - (yOrigin - static_cast<float>(entry->targetY))) * yscale;
    attachment->rotation = angle;
    const float radians = attachment->rotation * 3.1415927f / 180.0f;
    // Turns the scaled offset by the angle. A 64 by 64 image with its origin at (16, 16), no trim
    // offset and scale 2 has vx = (32 - 16) * 2 = 32 and vy = -32; at 90 degrees that becomes x =
    // 32 and y = 32.
    attachment->x = vx * std::cos(radians) - vy * std::sin(radians);
    attachment->y = vx * std::sin(radians) + vy * std::cos(radians);
    attachment->scaleX = xscale;
    attachment->scaleY = yscale;
    attachment->colour = skeleton::Colour{static_cast<float>(colour & 0xFF) / 255.0f,
                                          static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                                          static_cast<float>((colour >> 16) & 0xFF) / 255.0f, alpha};
    // Comes after size, position, rotation and scale are all set, since the corner offsets depend
    // on them.
    attachment->UpdateOffset();
    AddSpriteMade(std::move(attachment), page, region);
}

// Keeps two lists in step: the attachment at index k uses the atlas at index k, and Copy relies on
// that pairing. Each atlas is held by pointer, so the region address stored in the attachment
// survives growth of the lists.
void CSkeletonInstance::AddSpriteMade(std::unique_ptr<skeleton::Attachment> attachment,
                                      const skeleton::AtlasPage& page, const skeleton::AtlasRegion& region) {
    auto atlas = std::make_unique<skeleton::Atlas>();
    atlas->AddPage(page, region);
    attachment->region = &atlas->Regions().front();
    attachment->UpdateRegionUVs();
    spriteMade_.push_back(std::move(attachment));
    spriteMadeAtlases_.push_back(std::move(atlas));
}

bool CSkeletonInstance::GetBoundingBox(SpriteRect& box, float frame, float x, float y, float xscale, float yscale,
                                       float angle) {
    // Pose's own hold ends when it returns. This one keeps the record, and the bounds read below,
    // alive until the box is filled even if a handler dropped it.
    const ResourceHold hold;
    // Passing the event instance makes this raise the update event, unlike the collision tests, so
    // its handler can adjust the bones before the box is taken. On any false return the box is
    // left untouched.
    if (!HasSkeleton() || !Pose(frame, x, y, xscale, yscale, angle, SkeletonEventInstance, nullptr)) return false;
    if (bounds_.Polygons().empty()) return false;
    // Truncated as plain sprites' boxes are converted: a side beyond the 32-bit range arrives as the lowest value.
    box.left = Real_TruncateInt32(bounds_.minX + 0.5f);
    box.top = Real_TruncateInt32(bounds_.minY + 0.5f);
    box.right = Real_TruncateInt32(bounds_.maxX + 0.5f);
    box.bottom = Real_TruncateInt32(bounds_.maxY + 0.5f);
    return true;
}

int32_t CSkeletonInstance::BoundsCount() {
    if (!HasSkeleton()) return 0;
    // Just the number of polygons is wanted, and that does not depend on where the bones are, so
    // the world transform is not recomputed.
    bounds_.Update(*skeleton_);
    return static_cast<int32_t>(bounds_.Polygons().size());
}

bool CSkeletonInstance::BoundsPolygon(int32_t index, std::string& name, std::vector<float>* points) {
    if (!HasSkeleton() || index < 0 || index >= static_cast<int32_t>(bounds_.Polygons().size())) return false;
    UpdateBounds();
    // Checked again because the refresh rebuilds the polygon list, which may now be shorter than
    // when the index was first tested.
    if (index >= static_cast<int32_t>(bounds_.Polygons().size())) return false;
    const skeleton::Bounds::Polygon& polygon = bounds_.Polygons()[static_cast<size_t>(index)];
    name = polygon.attachment->name;
    if (points != nullptr) *points = polygon.points;
    return true;
}

bool CSkeletonInstance::MinMax(float& minX, float& minY, float& maxX, float& maxY) {
    // Polygons must already be there from an earlier pose or count; without them the four outputs
    // are left as they were.
    if (!HasSkeleton() || bounds_.Polygons().empty()) return false;
    UpdateBounds();
    minX = bounds_.minX;
    minY = bounds_.minY;
    maxX = bounds_.maxX;
    maxY = bounds_.maxY;
    return true;
}

bool CSkeletonInstance::CollidePoint(float frame, float x, float y, float xscale, float yscale, float angle,
                                     float px, float py) {
    const ResourceHold hold;
    // No instance is passed, so a collision test raises no update event. HasSkeleton is checked
    // afterwards because Pose also succeeds without a skeleton.
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    return HasSkeleton() && bounds_.ContainsPoint(px, py) != nullptr;
}

bool CSkeletonInstance::CollideLine(float frame, float x, float y, float xscale, float yscale, float angle, float x1,
                                    float y1, float x2, float y2) {
    const ResourceHold hold;
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    return HasSkeleton() && bounds_.IntersectsSegment(x1, y1, x2, y2) != nullptr;
}

bool CSkeletonInstance::CollideRectangle(float frame, float x, float y, float xscale, float yscale, float angle,
                                         const SpriteRect& r) {
    const ResourceHold hold;
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    if (!HasSkeleton()) return false;
    const float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
    const float rr = static_cast<float>(r.right), b = static_cast<float>(r.bottom);
    // The diagonal comes first, then the top, right, bottom and left sides in turn. The first one
    // to meet a polygon settles the test.
    const float lines[5][4] = {{l, t, rr, b}, {l, t, rr, t}, {rr, t, rr, b}, {rr, b, l, b}, {l, b, l, t}};
    for (const auto& line : lines) {
        if (bounds_.IntersectsSegment(line[0], line[1], line[2], line[3]) != nullptr) return true;
    }
    return false;
}

template <typename Counts>
bool CSkeletonInstance::AnyPointInBounds(const SpriteRect& box, Counts counts) const {
    // The enclosing box, truncated, kept within the box from both sides before it is converted, as the bounds may
    // lie anywhere: a start past the box's far side or an end before its near side (however far off, or not a
    // number) leaves nothing to scan.
    auto first = [](float bound, int32_t low, int32_t high) {
        // The step past the far side is taken in double, as adding 1 to the largest 32-bit value
        // would overflow. For a box from 0 to 100, a bound of 12.7 starts at 12, while one of 150
        // starts at 101 and the loop never runs.
        return WholeWithin(bound, static_cast<double>(low), high + 1.0, high + 1.0);
    };
    auto last = [](float bound, int32_t low, int32_t high) {
        return WholeWithin(bound, low - 1.0, static_cast<double>(high), low - 1.0);
    };
    const int64_t x0 = first(bounds_.minX, box.left, box.right), x1 = last(bounds_.maxX, box.left, box.right);
    const int64_t y0 = first(bounds_.minY, box.top, box.bottom), y1 = last(bounds_.maxY, box.top, box.bottom);
    // The counters are 64 bits wide so that stepping past a far side at the largest 32-bit value
    // ends the loop instead of overflowing.
    for (int64_t py = y0; py <= y1; ++py) {
        for (int64_t px = x0; px <= x1; ++px) {
            // The shape's own test goes first, so that points outside it skip the walk over the
            // polygons.
            if (!counts(static_cast<int32_t>(px), static_cast<int32_t>(py))) continue;
            if (bounds_.ContainsPoint(static_cast<float>(px), static_cast<float>(py)) != nullptr) return true;
        }
    }
    return false;
}

bool CSkeletonInstance::CollideEllipse(float frame, float x, float y, float xscale, float yscale, float angle,
                                       const SpriteRect& e) {
    const ResourceHold hold;
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    if (!HasSkeleton() || bounds_.Polygons().empty()) return false;
    // In 64 bits: the ellipse's sides may lie 32 bits apart.
    const int64_t cx = (int64_t{e.left} + e.right) / 2, cy = (int64_t{e.top} + e.bottom) / 2;
    const int64_t rx = (int64_t{e.right} - e.left) / 2, ry = (int64_t{e.bottom} - e.top) / 2;
    return AnyPointInBounds(e, [&](int32_t px, int32_t py) {
        // Scales the point so that the ellipse becomes a unit circle; a radius of 0 drops its axis
        // instead of dividing by it. For a box from 0 to 10 both centre and radius are 5: (8, 8)
        // gives 0.36 + 0.36 and counts, (10, 10) gives 2 and does not.
        const float dx = rx != 0 ? static_cast<float>(px - cx) / static_cast<float>(rx) : 0.0f;
        const float dy = ry != 0 ? static_cast<float>(py - cy) / static_cast<float>(ry) : 0.0f;
        return dx * dx + dy * dy <= 1.0f;
    });
}

bool CSkeletonInstance::CollideSprite(float frame, float x, float y, float xscale, float yscale, float angle,
                                      int32_t otherSprite, int32_t otherFrame, const SpriteRect& otherBox,
                                      float otherX, float otherY, float otherXscale, float otherYscale,
                                      float otherAngle) {
    const ResourceHold hold;
    auto framed = [](const CSprite* sprite) { return sprite != nullptr && sprite->frameCount > 0; };
    if (!framed(Sprite_Get(otherSprite)) || !HasSkeleton()) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    // Looked up a second time because an animation event handler run by Pose may have deleted or
    // replaced the sprite, so a pointer taken before it could be stale.
    CSprite* other = Sprite_Get(otherSprite);
    if (!framed(other) || bounds_.Polygons().empty()) return false;
    // Must come before the masks are counted, or a sprite whose masks are still packed could be
    // tested by its rectangle alone.
    other->UnpackMasks();
    // A sprite without masks is tested by its frame rectangle: its frame is only wrapped over masks it has.
    const SpriteMask* mask = nullptr;
    const int32_t maskCount = static_cast<int32_t>(other->masks.size());
    if (maskCount > 0 && other->precise) {
        int32_t f = otherFrame % maskCount;
        // The remainder keeps the sign of a negative frame: -1 with 4 masks leaves -1, which
        // becomes 3, the last mask.
        if (f < 0) f += maskCount;
        mask = &other->masks[static_cast<size_t>(f)];
    }
    // The angle is negated to undo the other sprite's rotation, as the scan takes room points back
    // into its image.
    const float a = -otherAngle * 0.017453292f;
    const float sn = std::sin(a), cs = std::cos(a);
    return AnyPointInBounds(otherBox, [&](int32_t px, int32_t py) {
        const float dx = static_cast<float>(px) - otherX, dy = static_cast<float>(py) - otherY;
        // Undoes the placement in reverse: move, turn back, unscale, then add the origin. For a
        // sprite at (100, 100) with origin (8, 8), scale 1 and angle 90, the room point (100, 95)
        // has dy = -5 and lands on about (13, 8): what lies above it in the room is right of the
        // origin in the image.
        const float fx = (dy * sn + dx * cs) / otherXscale + static_cast<float>(other->xOrigin);
        const float fy = (dy * cs - dx * sn) / otherYscale + static_cast<float>(other->yOrigin);
        // Tested before truncation, which keeps (-1, 0) on the mask's first column: a point far off the mask (or
        // not a number, from a scale of 0 or not a number) misses.
        if (!(fx > -1.0f && fx < static_cast<float>(other->width) && fy > -1.0f &&
              fy < static_cast<float>(other->height))) {
            return false;
        }
        const auto mx = static_cast<int32_t>(fx), my = static_cast<int32_t>(fy);
        if (mask == nullptr) return true;
        // The mask holds one element per pixel, row after row, so row 2, column 3 of a 16-wide
        // sprite is element 35. A mask shorter than the sprite's size reads as empty beyond its
        // end.
        const size_t at = static_cast<size_t>(my) * static_cast<size_t>(other->width) + static_cast<size_t>(mx);
        return at < mask->size() && (*mask)[at] != 0;
    });
}

bool CSkeletonInstance::CollideSkeleton(float frame, float x, float y, float xscale, float yscale, float angle,
                                        CSkeletonInstance& other, float otherFrame, float otherX, float otherY,
                                        float otherXscale, float otherYscale, float otherAngle) {
    const ResourceHold hold;
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    // Posing the other skeleton can run handlers too, so the hold above covers both records until
    // the polygons have been compared.
    other.Pose(otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle, nullptr, nullptr);
    if (!HasSkeleton() || !other.HasSkeleton()) return false;
    for (const skeleton::Bounds::Polygon& polygon : other.bounds_.Polygons()) {
        const std::vector<float>& p = polygon.points;
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            // Wraps to the first point to close the polygon: with 4 points, the last edge runs
            // from point 3 to point 0.
            const size_t j = (i + 1) % n;
            if (bounds_.IntersectsSegment(p[i * 2], p[i * 2 + 1], p[j * 2], p[j * 2 + 1]) != nullptr) return true;
        }
    }
    return false;
}

// Returns the record the instance has without looking at its sprite again, and otherwise makes one
// if the sprite is a skeleton with data. Null means there is no skeleton to work with, so callers
// must check.
CSkeletonInstance* CInstance_GetSkeleton(CInstance* instance) {
    if (Self_Instance(instance) == nullptr) return nullptr;
    if (instance->skeleton != nullptr) return instance->skeleton;
    const CSprite* sprite = Sprite_Get(instance->spriteIndex);
    if (sprite == nullptr || sprite->kind != eSpriteKind_Skeleton || sprite->skeleton == nullptr ||
        sprite->skeleton->Data() == nullptr) {
        return nullptr;
    }
    // The hooks are set before the record exists, so an instance that holds one can already be
    // freed or copied properly. Setting them again for later instances changes nothing.
    InstanceSkeletons.free = CInstance_DropSkeleton;
    InstanceSkeletons.copy = [](CInstance* to, const CInstance* from) {
        // Whatever record the target holds is dropped before it is given the copy. The source must
        // hold a record when this is called, as it is read without a check.
        CInstance_DropSkeleton(to);
        std::unique_ptr<CSkeletonInstance> copy = CSkeletonInstance::Copy(*from->skeleton);
        // The copy's pose may raise animation events whose handlers take the source's record away, with its data
        // when its sprite is deleted or replaced: a copy made on a record that is gone is not kept, and the instance
        // makes its own on next use.
        if (from->skeleton == nullptr || from->skeleton->Data() != copy->Data()) return;
        to->skeleton = copy.release();
        recordHolders.insert(to);
        ++Instance_MotionChanges;
    };
    instance->skeleton = new CSkeletonInstance(sprite->skeleton->Data());
    // Each instance in this set must have a record, since CSkeletonInstance_ReleaseData reads
    // through the pointer without testing it. Adding and removing therefore go together with
    // setting and clearing the field.
    recordHolders.insert(instance);
    ++Instance_MotionChanges;
    return instance->skeleton;
}

void CInstance_DropSkeleton(CInstance* instance) {
    // The field is cleared before the record is retired, so a second drop does nothing, and a Pose
    // still running sees that the instance no longer holds it.
    CSkeletonInstance* record = std::exchange(instance->skeleton, nullptr);
    if (record == nullptr) return;
    recordHolders.erase(instance);
    Resource_RetireDeleted(record);
}

void CSkeletonInstance_ReleaseData(std::unique_ptr<skeleton::SkeletonData> data,
                                   std::unique_ptr<skeleton::Atlas> atlas) {
    if (data != nullptr) {
        // Gathered into a list first, because dropping a record erases from recordHolders and
        // would break a loop running over it.
        std::vector<CInstance*> showing;
        for (CInstance* instance : recordHolders) {
            if (instance->skeleton->Data() == data.get()) showing.push_back(instance);
        }
        for (CInstance* instance : showing) CInstance_DropSkeleton(instance);
    }
    if (data != nullptr) {
        // Listed before it is retired: if no hold is running the release may come at once, and its
        // callback has to find the entry to remove it. The other order would leave a dead address
        // in the list.
        dataGivenUp.push_back(data.get());
        Resource_Retire(data.release(), ReleaseGivenUpData);
    }
    Resource_RetireDeleted(atlas.release());
}
