/*
 * Poses a skeleton from keyed timelines and plays animations on numbered tracks. SetAnimation puts
 * an entry on a track and, where a mix time is registered for the pair, keeps the replaced entry
 * inside the new one to fade out. Update advances the clocks, and Apply then writes the pose track
 * by track and returns the events passed since the previous Apply. Continuous values blend from
 * what the skeleton already holds toward the keyed value by alpha, so the result depends on what
 * was applied before.
 */
#include "sprites/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "sprites/skeleton/angles.h"

namespace skeleton {
namespace {

// Track indices run from 0 to 1023. SetAnimation grows the track list up to the index it is given,
// so this bounds what one call can allocate.
constexpr int32_t kMaxTracks = 1024;

// The index of the last key at or before time (0 when time is before the first key).
size_t KeyAt(const std::vector<float>& times, float time) {
    // The search needs times in ascending order. With keys at 0, 1 and 2, time 1 finds the key at
    // 2 and steps back to index 1; of several keys at one time the last is taken.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    return after == times.begin() ? 0 : static_cast<size_t>(after - times.begin()) - 1;
}

// How far time has gone from the key to the next along the key's curve: 0 at or before the key, and when it
// is the last.
float KeyFraction(const Timeline& timeline, size_t key, float time) {
    if (key + 1 >= timeline.times.size() || time <= timeline.times[key]) return 0.0f;
    const float t0 = timeline.times[key], t1 = timeline.times[key + 1];
    // The test on t1 keeps two keys at the same time from dividing by zero.
    return t1 > t0 ? timeline.curves[key].Apply(std::min((time - t0) / (t1 - t0), 1.0f)) : 0.0f;
}

// The timeline's values at time, along each key's curve, into out (width values).
void Sample(const Timeline& timeline, float time, size_t width, float* out) {
    const size_t key = KeyAt(timeline.times, time);
    const float f = KeyFraction(timeline, key, time);
    // Values lie packed, width floats per key. The last key has no successor, so it blends with
    // itself and its values hold from then on; before the first key the fraction is 0 and the
    // first key's values hold.
    const float* from = &timeline.values[key * width];
    const float* to = key + 1 < timeline.times.size() ? from + width : from;
    for (size_t i = 0; i < width; ++i) out[i] = from[i] + (to[i] - from[i]) * f;
}

// Adds the deform key's offsets, times weight, to out.
void AddDeformKey(const Timeline& timeline, size_t key, float weight, std::vector<float>& out) {
    const std::vector<float>& offsets = timeline.deformOffsets[key];
    const size_t start = static_cast<size_t>(timeline.deformStarts[key]);
    // A key stores only one run of offsets beginning at its start index, so out must already be
    // sized to the attachment's whole deform length.
    for (size_t i = 0; i < offsets.size(); ++i) out[start + i] += offsets[i] * weight;
}

float Mix(float current, float target, float alpha) { return current + (target - current) * alpha; }

void ApplyTimeline(const Timeline& timeline, Skeleton& skeleton, float time, float alpha) {
    if (timeline.times.empty()) return;
    float v[7];
    switch (timeline.kind) {
        case TimelineKind::Rotate: {
            // Each step between keys, and the blend toward the keyed rotation, takes the shorter way round.
            Bone& bone = skeleton.bones[static_cast<size_t>(timeline.target)];
            const size_t key = KeyAt(timeline.times, time);
            const float from = timeline.values[key];
            // From 170 to -170 the plain difference is -340, which wraps to 20, so the bone turns
            // on through 180 instead of nearly a full turn back.
            const float step = key + 1 < timeline.times.size() ? WrapDegrees(timeline.values[key + 1] - from) : 0.0f;
            const float keyed = bone.data->rotation + from + step * KeyFraction(timeline, key, time);
            bone.rotation += WrapDegrees(keyed - bone.rotation) * alpha;
            break;
        }
        case TimelineKind::Translate: {
            Bone& bone = skeleton.bones[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 2, v);
            bone.x = Mix(bone.x, bone.data->x + v[0], alpha);
            bone.y = Mix(bone.y, bone.data->y + v[1], alpha);
            break;
        }
        case TimelineKind::Scale: {
            Bone& bone = skeleton.bones[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 2, v);
            // Scale keys are factors on the setup scale, whereas translate and shear keys are
            // added to the setup values.
            bone.scaleX = Mix(bone.scaleX, bone.data->scaleX * v[0], alpha);
            bone.scaleY = Mix(bone.scaleY, bone.data->scaleY * v[1], alpha);
            break;
        }
        case TimelineKind::Shear: {
            Bone& bone = skeleton.bones[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 2, v);
            bone.shearX = Mix(bone.shearX, bone.data->shearX + v[0], alpha);
            bone.shearY = Mix(bone.shearY, bone.data->shearY + v[1], alpha);
            break;
        }
        case TimelineKind::TwoColour: {
            Slot& slot = skeleton.slots[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 7, v);
            slot.colour = Colour{Mix(slot.colour.r, v[0], alpha), Mix(slot.colour.g, v[1], alpha),
                                 Mix(slot.colour.b, v[2], alpha), Mix(slot.colour.a, v[3], alpha)};
            // The seven values are four for the light colour and three for the dark one, so the
            // dark alpha keeps its present value.
            slot.dark = Colour{Mix(slot.dark.r, v[4], alpha), Mix(slot.dark.g, v[5], alpha),
                               Mix(slot.dark.b, v[6], alpha), slot.dark.a};
            break;
        }
        case TimelineKind::Ik: {
            IkConstraint& ik = skeleton.ikConstraints[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 5, v);
            ik.mix = Mix(ik.mix, v[0], alpha);
            ik.softness = Mix(ik.softness, v[1], alpha);
            // A direction or a flag cannot be blended, so the new animation takes these over only
            // past the halfway point of a fade; mix and softness above have already been blended.
            if (alpha <= 0.5f) break;
            // The bend direction and the flags hold from one key to the next.
            const float* key = &timeline.values[KeyAt(timeline.times, time) * 5];
            ik.bendDirection = key[2] < 0.0f ? -1 : 1;
            ik.compress = key[3] != 0.0f;
            ik.stretch = key[4] != 0.0f;
            break;
        }
        case TimelineKind::TransformConstraint: {
            TransformConstraint& t = skeleton.transformConstraints[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 4, v);
            t.rotateMix = Mix(t.rotateMix, v[0], alpha);
            t.translateMix = Mix(t.translateMix, v[1], alpha);
            t.scaleMix = Mix(t.scaleMix, v[2], alpha);
            t.shearMix = Mix(t.shearMix, v[3], alpha);
            break;
        }
        case TimelineKind::PathPosition:
        case TimelineKind::PathSpacing: {
            PathConstraint& path = skeleton.pathConstraints[static_cast<size_t>(timeline.target)];
            float& value = timeline.kind == TimelineKind::PathPosition ? path.position : path.spacing;
            Sample(timeline, time, 1, v);
            value = Mix(value, v[0], alpha);
            break;
        }
        case TimelineKind::PathMix: {
            PathConstraint& path = skeleton.pathConstraints[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 2, v);
            path.rotateMix = Mix(path.rotateMix, v[0], alpha);
            path.translateMix = Mix(path.translateMix, v[1], alpha);
            break;
        }
        case TimelineKind::DrawOrder: {
            if (alpha <= 0.5f) break;
            const std::vector<int32_t>& order = timeline.drawOrders[KeyAt(timeline.times, time)];
            // An empty order stands for the setup order, which also holds until the first key is
            // reached.
            if (time < timeline.times.front() || order.empty()) {
                skeleton.SetDrawOrderToSetupPose();
            } else {
                skeleton.drawOrder = order;
            }
            break;
        }
        case TimelineKind::Colour: {
            Slot& slot = skeleton.slots[static_cast<size_t>(timeline.target)];
            Sample(timeline, time, 4, v);
            slot.colour = Colour{Mix(slot.colour.r, v[0], alpha), Mix(slot.colour.g, v[1], alpha),
                                 Mix(slot.colour.b, v[2], alpha), Mix(slot.colour.a, v[3], alpha)};
            break;
        }
        case TimelineKind::Deform: {
            Slot& slot = skeleton.slots[static_cast<size_t>(timeline.target)];
            // Offsets fit only the vertices they were keyed for, so the timeline does nothing
            // while the slot shows an attachment with another deform source.
            if (slot.attachment == nullptr || slot.attachment->DeformSource() != timeline.attachment) break;
            const size_t length = timeline.attachment->DeformLength();
            const size_t key = KeyAt(timeline.times, time);
            const float f = KeyFraction(timeline, key, time);
            std::vector<float> target(length, 0.0f);
            AddDeformKey(timeline, key, 1.0f - f, target);
            // A fraction above 0 also means that key + 1 exists, since KeyFraction answers 0 for
            // the last key.
            if (f > 0.0f) AddDeformKey(timeline, key + 1, f, target);
            // Offsets left by another attachment, or of another length, mean nothing here; the
            // blend then starts from zero offsets.
            if (slot.deformAttachment != timeline.attachment || slot.deform.size() != length) {
                slot.deformAttachment = timeline.attachment;
                slot.deform.assign(length, 0.0f);
            }
            for (size_t i = 0; i < length; ++i) slot.deform[i] = Mix(slot.deform[i], target[i], alpha);
            break;
        }
        case TimelineKind::Attachment: {
            if (alpha <= 0.5f) break;
            Slot& slot = skeleton.slots[static_cast<size_t>(timeline.target)];
            const std::string& name = timeline.names[KeyAt(timeline.times, time)];
            // An empty name clears the slot. Before the first key KeyAt answers 0, so the first
            // key's attachment already applies, unlike a draw order key.
            slot.attachment = name.empty() ? nullptr : skeleton.GetAttachment(timeline.target, name);
            break;
        }
    }
}

}  // namespace

// A looping time is brought into the animation's length: with a duration of 2, time 5 becomes 1
// and time -0.5 becomes 1.5. Without looping, a time past the end holds the last keys. Timelines
// run in their stored order, so a later one sees what an earlier one wrote to the same slot or
// bone.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha) {
    if (loop && animation.duration > 0.0f) {
        time = std::fmod(time, animation.duration);
        if (time < 0.0f) time += animation.duration;
    }
    for (const Timeline& timeline : animation.timelines) ApplyTimeline(timeline, skeleton, time, alpha);
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    // The pair is ordered: a mix from one animation to another does not serve the way back. A pair
    // without an entry gives 0, which SetAnimation treats as an immediate cut.
    const auto found = mixes_.find({from, to});
    return found == mixes_.end() ? 0.0f : found->second;
}

// The track owns the entry and the returned pointer only borrows it. Replacing an entry without a
// mix destroys it at once; with a mix it lives on inside the new entry until the fade ends.
// Growing the track list moves only the owning pointers, so entries on other tracks keep their
// addresses.
TrackEntry* AnimationState::SetAnimation(int32_t track, const Animation* animation, bool loop) {
    if (track < 0 || track >= kMaxTracks || animation == nullptr) return nullptr;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    std::unique_ptr<TrackEntry>& current = tracks_[static_cast<size_t>(track)];
    if (current != nullptr) {
        const float mix = data_->GetMix(current->animation, animation);
        if (mix > 0.0f) {
            // If A is fading into B when C is set, A is dropped and C fades in from B alone, at
            // B's full strength.
            current->mixingFrom.reset();  // only one animation fades out at a time
            entry->mixDuration = mix;
            entry->mixingFrom = std::move(current);
        }
    }
    current = std::move(entry);
    return current.get();
}

void AnimationState::ClearTrack(int32_t track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[static_cast<size_t>(track)].reset();
}

TrackEntry* AnimationState::Track(int32_t track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

// The fading animation keeps playing during the mix, and is destroyed as soon as the mix time
// reaches its duration.
void AnimationState::Update(float delta) {
    for (std::unique_ptr<TrackEntry>& entry : tracks_) {
        if (entry == nullptr) continue;
        entry->time += delta;
        if (entry->mixingFrom == nullptr) continue;
        entry->mixingFrom->time += delta;
        entry->mixTime += delta;
        if (entry->mixTime >= entry->mixDuration) entry->mixingFrom.reset();
    }
}

std::vector<Event> AnimationState::Apply(Skeleton& skeleton) {
    std::vector<Event> events;
    // Draw order keys set the order afresh at every apply; when no animation has them it is the setup order.
    skeleton.SetDrawOrderToSetupPose();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i].get();
        if (entry == nullptr) continue;
        float alpha = 1.0f;
        if (const TrackEntry* from = entry->mixingFrom.get()) {
            // The old animation is written at full strength first and the new one blended over it:
            // 0.1 into a mix of 0.4 gives alpha 0.25, a quarter of the way to the new pose. Events
            // come from the new entry alone.
            ApplyAnimation(*from->animation, skeleton, from->time, from->loop, 1.0f);
            alpha = entry->mixDuration > 0.0f ? std::clamp(entry->mixTime / entry->mixDuration, 0.0f, 1.0f) : 1.0f;
        }
        ApplyAnimation(*entry->animation, skeleton, entry->time, entry->loop, alpha);
        PassedEvents(*entry, static_cast<int32_t>(i), events);
        // This must follow PassedEvents, which reads the span between lastTime and time; moved
        // earlier, that span would be empty and no event would fire.
        entry->lastTime = entry->time;
    }
    return events;
}

void AnimationState::PassedEvents(const TrackEntry& entry, int32_t track, std::vector<Event>& events) const {
    const Animation& animation = *entry.animation;
    if (animation.events.empty() || entry.time <= entry.lastTime) return;
    const float duration = animation.duration;
    float from = entry.lastTime;
    const float to = entry.time;
    // Each key fires at most once per apply, however far the time jumped.
    if (entry.loop && duration > 0.0f && to - from > duration) from = to - duration;
    // Cycles count the passes through a looping animation; without looping the single cycle 0
    // leaves key times as they are. From 1.5 to 2.5 with a duration of 2, cycles 0 and 1 are
    // searched, and a key at 0.5 fires as 2.5 in cycle 1.
    const float firstCycle = entry.loop && duration > 0.0f ? std::floor(std::max(from, 0.0f) / duration) : 0.0f;
    const float lastCycle = entry.loop && duration > 0.0f ? std::floor(to / duration) : 0.0f;
    const std::vector<EventData>& kinds = data_->Data().events;
    for (float cycle = firstCycle; cycle <= lastCycle; cycle += 1.0f) {
        for (const EventKey& key : animation.events) {
            const float at = cycle * duration + key.time;
            // The start is excluded and the end included, so a key exactly on the boundary between
            // two applies fires in the first of them only.
            if (at <= from || at > to) continue;
            const EventData& data = kinds[static_cast<size_t>(key.event)];
            // The event points into the animation's key and the skeleton data, so both must
            // outlive it. The text falls back to the event's own default when the key has none;
            // the numbers are taken from the key.
            events.push_back(Event{&key, &data, track, key.intValue, key.floatValue,
                                   key.hasString ? &key.stringValue : &data.stringValue});
        }
    }
}

}  // namespace skeleton
