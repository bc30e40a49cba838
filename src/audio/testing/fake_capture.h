// A capture provider for tests: one device, "Test Microphone", whose packets the test queues (by default a known
// float signal at 48 kHz stereo).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/capture_provider.h"

class FakeCaptureProvider final : public CaptureProvider {
public:
    explicit FakeCaptureProvider(CaptureFormat format = {48000, 2, 32});
    FakeCaptureProvider(const FakeCaptureProvider&) = delete;
    FakeCaptureProvider& operator=(const FakeCaptureProvider&) = delete;
    ~FakeCaptureProvider() override;

    std::vector<std::string> DeviceNames() override { return names; }
    std::unique_ptr<CaptureStream> Open(int32_t index, int32_t rate, int32_t bufferFrames) override;

    // A packet of frames of the stream's format. Float streams get value(frame, channel); 16-bit streams get it
    // times 32767.
    template <typename Value>
    void Queue(int32_t frames, Value value, bool silent = false) {
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < frames; ++i) {
            for (int32_t c = 0; c < m_format.channels; ++c) Put(bytes, value(m_sent + i, c));
        }
        m_sent += frames;
        QueueBytes(std::move(bytes), frames, silent);
    }
    void QueueBytes(std::vector<uint8_t> bytes, int32_t frames, bool silent);
    // Packets not yet taken by the device.
    size_t Pending();

    std::vector<std::string> names = {"Test Microphone"};
    int32_t openedRate = 0;
    int32_t openedFrames = 0;

private:
    struct Packet {
        std::vector<uint8_t> bytes;
        int32_t frames;
        bool silent;
    };
    class Stream;

    void Put(std::vector<uint8_t>& bytes, float value) const;

    CaptureFormat m_format;
    int64_t m_sent = 0;
    std::mutex m_lock;
    std::deque<Packet> m_packets;
};
