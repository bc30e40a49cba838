// A capture device: a thread takes the stream's packets, converts them to 16-bit mono at the capture rate and
// writes them to a ring buffer that the main thread reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/capture_provider.h"
#include "audio/device.h"
#include "audio/ring_buffer.h"

class ALCdevice_capture final : public ALCdevice_struct {
public:
    // rate: the samples per second delivered; bufferFrames: the ring's room (2 bytes a sample).
    ALCdevice_capture(std::unique_ptr<CaptureStream> stream, int32_t rate, int32_t bufferFrames);
    ~ALCdevice_capture() override;

    // Starts the thread "ALCdevice_capture recording".
    void Begin();
    void CloseCapture();
    void StartCapture() override { m_capturing.store(true); }
    void StopCapture() override { m_capturing.store(false); }
    void ReadCaptured(void* destination, int32_t samples) override;
    int32_t CapturedAvailable() override;

    // One poll of the stream: every waiting packet converted into the ring (the thread's loop body).
    void TakePackets();

private:
    static constexpr int32_t kConversionBytes = 8192;
    static constexpr int32_t kOutputSamples = 2048;

    static int32_t Run(WorkerThread* thread);
    void ConvertChunk(const uint8_t* frames, int32_t count, const CaptureFormat& format, uint64_t* position);
    void FlushOutput();
    void Emit(int16_t sample);

    std::unique_ptr<CaptureStream> m_stream;
    int32_t m_rate;
    RingBuffer m_ring;
    std::atomic<bool> m_capturing{false};
    bool m_reportedFormat = false;
    uint8_t m_conversion[kConversionBytes];
    int16_t m_output[kOutputSamples];
    int32_t m_outputCount = 0;
};
