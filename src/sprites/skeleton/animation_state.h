// Playing animations on a skeleton: tracks, each playing one animation (looping or not) at its own time, applied
// in track order; a new animation on a track fades in over the mix duration that the mix table gives for the pair,
// while the one it replaces keeps playing beneath it. The event keys that the play passes are answered by each apply.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "sprites/skeleton/skeleton.h"

namespace skeleton {

// Sets the animation's pose at that time on the skeleton, blended by alpha (1 sets it outright). Attachment keys
// apply only at alpha 1 or above one half.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

// Mix durations between pairs of animations (0 for pairs not set).
class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& skeletonData) : skeletonData_(&skeletonData) {}

    const SkeletonData& Data() const { return *skeletonData_; }
    void SetMix(const Animation* from, const Animation* to, float duration) { mixes_[{from, to}] = duration; }
    float GetMix(const Animation* from, const Animation* to) const;
    const std::map<std::pair<const Animation*, const Animation*>, float>& Mixes() const { return mixes_; }

private:
    const SkeletonData* skeletonData_;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = true;
    float time = 0.0f;
    float lastTime = -1.0f;  // the time of the last apply; below 0 before the first, so keys at 0 fire
    std::unique_ptr<TrackEntry> mixingFrom;
    float mixTime = 0.0f, mixDuration = 0.0f;
};

struct Event {
    const EventKey* key;  // the animation's key that raised it
    const EventData* data;
    int32_t track;
    int32_t intValue;
    float floatValue;
    const std::string* stringValue;
};

class AnimationState {
public:
    explicit AnimationState(const AnimationStateData& data) : data_(&data) {}

    TrackEntry* SetAnimation(int32_t track, const Animation* animation, bool loop);
    void ClearTrack(int32_t track);
    // Null for a track past the last or without an animation.
    TrackEntry* Track(int32_t track);
    int32_t TrackCount() const { return static_cast<int32_t>(tracks_.size()); }
    // Advances every track (and its fading-out entry) by delta seconds, which may be negative.
    void Update(float delta);
    // Poses the skeleton from every track and answers the event keys passed since the last apply, in track order.
    // They are the caller's to deliver once the apply is over: what a handler does to the tracks then takes effect
    // from the next apply, and no entry is changed under the apply that reads it.
    std::vector<Event> Apply(Skeleton& skeleton);

private:
    void PassedEvents(const TrackEntry& entry, int32_t track, std::vector<Event>& events) const;

    const AnimationStateData* data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
};

}  // namespace skeleton
