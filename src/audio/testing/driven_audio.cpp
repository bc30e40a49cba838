/*
 * Puts a test clock and a device maker in place before starting the library, and removes them
 * after shutting it down. The hooks are static functions without an object, so the clock and
 * format are static too and instances must not overlap. Buffers and sources go through the public
 * calls, while mixing calls the mixer directly.
 */
#include "audio/testing/driven_audio.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/alc.h"
#include "audio/mixer.h"

// Not reset by the constructor: time runs on from one object to the next.
int64_t DrivenAudio::s_now = 1000000;
int32_t DrivenAudio::s_format = AL_FORMAT_STEREO16;

ALCdevice_struct* DrivenAudio::MakeDevice() {
    auto* device = new ALCdevice_null;
    device->format = s_format;
    return device;
}

DrivenAudio::DrivenAudio(int32_t format) {
    // Stored before the start, because MakeDevice reads it.
    s_format = format;
    QBOpenAL_SetTestClock(&DrivenAudio::Now);
    QBOpenAL_SetOutputMaker(&DrivenAudio::MakeDevice);
    EXPECT_TRUE(QBOpenAL_Init(nullptr, nullptr));
    // Drops errors left by the start, so that later checks see only their own.
    alGetError();
}

DrivenAudio::~DrivenAudio() {
    QBOpenAL_Shutdown();
    QBOpenAL_SetOutputMaker(nullptr);
    QBOpenAL_SetTestClock(nullptr);
    alGetError();
}

ALCdevice_null& DrivenAudio::Device() { return static_cast<ALCdevice_null&>(*Context().device); }

SALContext& DrivenAudio::Context() { return *alcGetCurrentContext(); }

SALSource& DrivenAudio::Source(int32_t id) { return *Context().FindSource(id); }

int32_t DrivenAudio::Buffer(int32_t format, std::vector<int16_t> samples, int32_t frequency) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return BufferBytes(format, std::move(bytes), frequency);
}

int32_t DrivenAudio::BufferBytes(int32_t format, std::vector<uint8_t> bytes, int32_t frequency) {
    // Growing m_samples moves the inner vectors but not their heap data, so pointers already
    // handed to alBufferData stay valid.
    m_samples.push_back(std::move(bytes));
    int32_t id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, format, m_samples.back().data(), static_cast<int32_t>(m_samples.back().size()), frequency);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    return id;
}

int32_t DrivenAudio::PlayingSource(int32_t buffer) {
    int32_t id = 0;
    alGenSources(1, &id);
    alSourcei(id, AL_BUFFER, buffer);
    alSourcePlay(id);
    return id;
}

std::vector<int16_t> DrivenAudio::Mix16(int32_t frames) {
    // One element per output channel: 4 stereo frames need 8.
    std::vector<int16_t> out(static_cast<size_t>(frames * Device().outputChannels));
    ALu_Mix(&Device(), out.data(), frames);
    return out;
}

// The device must play a float format, since ALu_Mix is not told the element type.
std::vector<float> DrivenAudio::MixFloat(int32_t frames) {
    std::vector<float> out(static_cast<size_t>(frames * Device().outputChannels));
    ALu_Mix(&Device(), out.data(), frames);
    return out;
}
