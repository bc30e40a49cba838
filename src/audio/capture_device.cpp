/*
 * Turns the packets of a capture stream into 16-bit mono samples on a worker thread and leaves
 * them in a ring for another thread to read. Each poll drains the stream: a packet goes chunk by
 * chunk through m_conversion, sample by sample through Emit into m_output, and in blocks into
 * m_ring. The conversion buffers belong to the polling thread alone; the ring and the atomic
 * m_capturing flag are what the two sides share. Stopping capture does not stop the thread, which
 * keeps draining packets and writes zeros, and closing joins the thread before the stream is
 * released.
 */
#include "audio/capture_device.h"

#include <algorithm>
#include <cstring>

#include "audio/saturating_conversion.h"
#include "core/console.h"
#include "core/named_mutex.h"

namespace {

// Copied byte by byte because a pointer into a byte buffer need not be aligned for a float.
float FloatAt(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

ALCdevice_capture::ALCdevice_capture(std::unique_ptr<CaptureStream> stream, int32_t rate, int32_t bufferFrames)
    : m_stream(std::move(stream)), m_rate(rate), m_ring(bufferFrames * 2, 2) {}

ALCdevice_capture::~ALCdevice_capture() { CloseCapture(); }

void ALCdevice_capture::Begin() { thread.Start(&ALCdevice_capture::Run, this, "ALCdevice_capture recording", 1); }

void ALCdevice_capture::CloseCapture() {
    {
        // The lock covers only the stop request and is released before Join, so the wait is not
        // made while holding it.
        NamedMutexLock hold(thread.TermLock());
        thread.RequestStop();
    }
    thread.Join();
    // Only after the join, because TakePackets uses m_stream on the thread without a lock.
    m_stream.reset();
}

void ALCdevice_capture::ReadCaptured(void* destination, int32_t samples) {
    if (destination != nullptr && samples > 0) m_ring.Read(destination, samples * 2);
}

int32_t ALCdevice_capture::CapturedAvailable() { return m_ring.Available() / 2; }

int32_t ALCdevice_capture::Run(WorkerThread* thread) {
    auto* device = static_cast<ALCdevice_capture*>(thread->Argument());
    while (!thread->StopRequested()) {
        device->TakePackets();
        WorkerThread::Sleep(1);  // packets gather meanwhile; polling without a pause would spend a core
    }
    return 0;
}

void ALCdevice_capture::TakePackets() {
    if (!m_stream) return;
    const CaptureFormat format = m_stream->Format();
    // Mono 16-bit and mono or stereo float are converted. The rate must be positive, since it sets
    // the resampling step.
    const bool handled = format.rate > 0 && ((format.channels == 1 && format.bits == 16) ||
                         ((format.channels == 1 || format.channels == 2) && format.bits == 32));
    const int32_t frameBytes = format.channels * format.bits / 8;
    while (m_stream->NextPacketSize() != 0) {
        int32_t frames = 0;
        bool silent = false;
        const auto* data = static_cast<const uint8_t*>(m_stream->GetBuffer(&frames, &silent));
        if (frames <= 0) break;
        if (!handled) {
            // A format we cannot convert delivers silence for the packet's length.
            if (!m_reportedFormat) {
                debugOutputConsole.Output("Unhandled input format : %d channels, %d bits per sample\n",
                                          format.channels, format.bits);
                m_reportedFormat = true;
            }
            // 300 frames at 48000 Hz become 300 * 16000 / 48000 = 100 zeros, so time keeps its
            // length. The product is formed in 64 bits so that a large packet cannot overflow it.
            // Without a usable rate, each frame gives one zero.
            const int64_t samples = format.rate > 0 ? static_cast<int64_t>(frames) * m_rate / format.rate : frames;
            for (int64_t i = 0; i < samples; ++i) Emit(0);
        } else {
            // The packet passes through the conversion area a chunk at a time, however large it is.
            const int32_t chunkFrames = std::min(kConversionBytes / frameBytes, kOutputSamples);
            // Read once per packet, so a start or stop takes effect at a packet boundary.
            const bool zero = silent || data == nullptr || !m_capturing.load();
            uint64_t position = 0;  // 1/16384 frame from the chunk's first frame
            for (int32_t first = 0; first < frames; first += chunkFrames) {
                const int32_t count = std::min(chunkFrames, frames - first);
                const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(frameBytes);
                if (zero) std::memset(m_conversion, 0, bytes);
                else std::memcpy(m_conversion, data + static_cast<size_t>(first) * frameBytes, bytes);
                ConvertChunk(m_conversion, count, format, &position);
            }
        }
        // A packet rarely fills m_output exactly; flushing here makes its last samples readable
        // without waiting for the next one.
        FlushOutput();
        m_stream->ReleaseBuffer(frames);
    }
}

void ALCdevice_capture::ConvertChunk(const uint8_t* frames, int32_t count, const CaptureFormat& format,
                                     uint64_t* position) {
    if (format.bits == 16) {
        for (int32_t i = 0; i < count; ++i) {
            int16_t sample;
            std::memcpy(&sample, frames + i * 2, sizeof sample);
            Emit(sample);
        }
        return;
    }
    // Floats, resampled without interpolation: each output takes the frame at the whole part of the position.
    const auto step = static_cast<uint64_t>(static_cast<float>(format.rate) / static_cast<float>(m_rate) * 16384.0f);
    // The overshoot past this end carries into the next chunk. With 1024 frames and a step of
    // three, the last frame taken is 1023 and the position reaches 1026, so the next chunk starts
    // at its frame 2.
    const uint64_t end = static_cast<uint64_t>(count) << 14;
    // A step of at least 1 keeps the loop finite when the ratio rounds down to zero.
    for (; *position < end; *position += std::max<uint64_t>(step, 1)) {
        const uint8_t* frame = frames + (*position >> 14) * static_cast<uint64_t>(format.channels) * 4;
        if (format.channels == 1) {
            Emit(Audio_SaturateInt16(FloatAt(frame) * 32767.0f));
        } else {
            Emit(Audio_SaturateInt16((FloatAt(frame) * 32767.0f + FloatAt(frame + 4) * 32767.0f) * 0.5f));
        }
    }
    *position -= end;
}

// Flushing as soon as the block is full keeps m_outputCount below kOutputSamples between calls, so
// the write stays in bounds.
void ALCdevice_capture::Emit(int16_t sample) {
    m_output[m_outputCount++] = sample;
    if (m_outputCount == kOutputSamples) FlushOutput();
}

void ALCdevice_capture::FlushOutput() {
    m_ring.Write(m_output, m_outputCount * 2);  // what does not fit is dropped
    m_outputCount = 0;
}
