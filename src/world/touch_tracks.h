// Touches: while a pointer device's left button is held, its positions are kept as a track of timed samples, from
// which the two-finger gestures read how each finger moved. A track lives from the press to the step after the release.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct TouchSample {
    int64_t time = 0;  // microseconds
    int32_t x = 0, y = 0;  // window pixels
    float xInches = 0, yInches = 0;  // the pixels over the display's dots per inch
};

class TouchTrack {
public:
    TouchTrack(int32_t device, int32_t id, const TouchSample& first);

    int32_t Device() const { return m_device; }
    int32_t Id() const { return m_id; }
    bool Ended() const { return m_ended; }
    const TouchSample& Start() const { return m_start; }
    const TouchSample& Latest() const { return *Back(0); }
    // The sample `steps` before the latest one; null past the oldest one kept.
    const TouchSample* Back(int32_t steps) const;

    void Append(const TouchSample& sample);
    void End() { m_ended = true; }

private:
    static constexpr int32_t kCapacity = 64;

    int32_t m_device;
    int32_t m_id;
    TouchSample m_start;
    std::array<TouchSample, kCapacity> m_ring{};
    int32_t m_write = 0;  // where the next sample goes
    int32_t m_count = 0;  // samples kept; the oldest is dropped once the ring is full
    bool m_ended = false;
};

// Once per step, before the recognisers: drops the tracks that ended in the last step, samples or ends the others, and
// starts a track for each newly pressed device.
void Touch_Update(int64_t now);
// The live tracks in the order they were made.
std::span<const TouchTrack> Touch_Tracks();
// The track of a touch id; null when it is gone.
const TouchTrack* Touch_Find(int32_t id);
void Touch_Clear();
