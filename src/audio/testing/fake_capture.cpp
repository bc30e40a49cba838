/*
 * Hands queued packets to the code under test, oldest first, through streams that share the
 * provider's one queue. The provider is registered for as long as it lives, and a lock guards the
 * queue so that a test can add packets while another thread reads.
 */
#include "audio/testing/fake_capture.h"

#include <cstring>

#include "audio/capture_provider.h"

class FakeCaptureProvider::Stream final : public CaptureStream {
public:
    // Keeps a reference, so the provider must outlive its streams.
    explicit Stream(FakeCaptureProvider& provider) : m_provider(provider) {}

    CaptureFormat Format() const override { return m_provider.m_format; }

    int32_t NextPacketSize() override {
        std::lock_guard<std::mutex> hold(m_provider.m_lock);
        return m_provider.m_packets.empty() ? 0 : m_provider.m_packets.front().frames;
    }

    // Call only after NextPacketSize returned more than 0, as front() needs a packet. Moving it
    // into m_taken keeps the returned pointer valid after the lock is released, until
    // ReleaseBuffer or the next call.
    const void* GetBuffer(int32_t* frames, bool* silent) override {
        std::lock_guard<std::mutex> hold(m_provider.m_lock);
        m_taken = std::move(m_provider.m_packets.front());
        m_provider.m_packets.pop_front();
        *frames = m_taken.frames;
        *silent = m_taken.silent;
        return m_taken.bytes.data();
    }

    void ReleaseBuffer(int32_t /*frames*/) override { m_taken = Packet{}; }

private:
    FakeCaptureProvider& m_provider;
    Packet m_taken;
};

FakeCaptureProvider::FakeCaptureProvider(CaptureFormat format) : m_format(format) { Capture_SetProvider(this); }

FakeCaptureProvider::~FakeCaptureProvider() { Capture_SetProvider(nullptr); }

std::unique_ptr<CaptureStream> FakeCaptureProvider::Open(int32_t /*index*/, int32_t rate, int32_t bufferFrames) {
    openedRate = rate;
    openedFrames = bufferFrames;
    return std::make_unique<Stream>(*this);
}

void FakeCaptureProvider::QueueBytes(std::vector<uint8_t> bytes, int32_t frames, bool silent) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_packets.push_back(Packet{std::move(bytes), frames, silent});
}

size_t FakeCaptureProvider::Pending() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_packets.size();
}

void FakeCaptureProvider::Put(std::vector<uint8_t>& bytes, float value) const {
    uint8_t raw[4];
    size_t size = 4;
    if (m_format.bits == 16) {
        // Truncates toward zero: 0.5 becomes 16383. Values must stay within -1 to 1 to fit.
        const auto sample = static_cast<int16_t>(value * 32767.0f);
        std::memcpy(raw, &sample, 2);
        size = 2;
    } else {
        std::memcpy(raw, &value, 4);
    }
    bytes.insert(bytes.end(), raw, raw + size);
}
