/*
 * Keeps a running count of mixed frames and passes each mixed buffer to one tap shared by all
 * devices.
 */
#include "audio/device.h"

namespace {

std::atomic<ALCdevice_struct::MixTap> g_mixTap{nullptr};

}  // namespace

void ALCdevice_struct::SetMixTap(MixTap tap) { g_mixTap.store(tap); }

void ALCdevice_struct::Mixed(const void* buffer, int32_t frames) {
    m_framesMixed.fetch_add(frames);
    // One load into a local keeps the null test and the call on the same pointer if SetMixTap runs
    // meanwhile.
    if (const MixTap tap = g_mixTap.load()) tap(*this, buffer, frames);
}
