/*
 * Turns each device's left-button state and position into one track per press. Touch_Update makes,
 * extends, ends and drops tracks; the other functions read or clear them. Pointers and spans into
 * the list hold only until the next update or clear.
 */
#include "world/touch_tracks.h"

#include "input/io_state.h"
#include "platform/platform_info.h"

namespace {

constexpr int32_t kLeftButton = 1;

std::vector<TouchTrack> g_tracks;
int32_t g_nextId = 0;

TouchSample SampleOf(int32_t device, int64_t now) {
    TouchSample sample;
    sample.time = now;
    sample.x = io::deviceX[device];
    sample.y = io::deviceY[device];
    sample.xInches = static_cast<float>(sample.x / Platform_GetDpiX());
    sample.yInches = static_cast<float>(sample.y / Platform_GetDpiY());
    return sample;
}

bool Down(int32_t device) { return IO_ButtonDown(kLeftButton, device) != 0; }

}  // namespace

TouchTrack::TouchTrack(int32_t device, int32_t id, const TouchSample& first)
        : m_device(device), m_id(id), m_start(first) {
    // The first sample also enters the ring, so Latest always has one to return.
    Append(first);
}

const TouchSample* TouchTrack::Back(int32_t steps) const {
    if (steps < 0 || steps >= m_count) return nullptr;
    // Adding kCapacity keeps the index from going negative: with m_write 0, Back(0) reads place
    // 63.
    return &m_ring[static_cast<size_t>((m_write - 1 - steps + kCapacity) % kCapacity)];
}

void TouchTrack::Append(const TouchSample& sample) {
    m_ring[static_cast<size_t>(m_write)] = sample;
    m_write = (m_write + 1) % kCapacity;
    if (m_count < kCapacity) ++m_count;
}

void Touch_Update(int64_t now) {
    // Dropped first, so a device pressed again gets a new track instead of being taken for
    // tracked.
    std::erase_if(g_tracks, [](const TouchTrack& track) { return track.Ended(); });
    for (TouchTrack& track : g_tracks) {
        if (Down(track.Device())) {
            track.Append(SampleOf(track.Device(), now));
        } else {
            track.End();
        }
    }
    for (int32_t device = 0; device < kMouseDevices; ++device) {
        if (!Down(device)) continue;
        bool tracked = false;
        for (const TouchTrack& track : g_tracks) tracked = tracked || track.Device() == device;
        if (!tracked) g_tracks.emplace_back(device, g_nextId++, SampleOf(device, now));
    }
}

std::span<const TouchTrack> Touch_Tracks() { return g_tracks; }

const TouchTrack* Touch_Find(int32_t id) {
    for (const TouchTrack& track : g_tracks) {
        if (track.Id() == id) return &track;
    }
    return nullptr;
}

// g_nextId keeps counting, so old ids do not return.
void Touch_Clear() { g_tracks.clear(); }
