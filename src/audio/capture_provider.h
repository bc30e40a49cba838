// Where capture devices come from: a provider lists the machine's capture devices and opens one as a stream of
// packets. The SDL provider serves the runner; tests install one of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The sample layout of a stream's packets (floats when bits is 32, signed integers when 16).
struct CaptureFormat {
    int32_t rate;
    int32_t channels;
    int32_t bits;
};

class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    virtual CaptureFormat Format() const = 0;
    // Frames of the next packet waiting; 0 when none.
    virtual int32_t NextPacketSize() = 0;
    // The waiting packet: its frames (interleaved, Format's layout) and whether the device marked it silent. Valid
    // until ReleaseBuffer.
    virtual const void* GetBuffer(int32_t* frames, bool* silent) = 0;
    virtual void ReleaseBuffer(int32_t frames) = 0;
};

class CaptureProvider {
public:
    virtual ~CaptureProvider() = default;
    virtual std::vector<std::string> DeviceNames() = 0;
    // Opens the device at index of the last DeviceNames, asking for mono floats at rate with room for
    // bufferFrames; null when it cannot.
    virtual std::unique_ptr<CaptureStream> Open(int32_t index, int32_t rate, int32_t bufferFrames) = 0;
};

// The provider capture calls use; null restores the SDL provider.
void Capture_SetProvider(CaptureProvider* provider);
CaptureProvider& Capture_Provider();
