// The mixer's cost against real time. Each iteration mixes one second of 48 kHz stereo 16-bit output from 32
// looping sources (mono and stereo 16-bit at 44100 Hz, each at its own pitch and position), in the null device's
// chunks of 1600 frames with the advance after each; fraction_of_real_time = mixing time / 1 second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/mixer.h"
#include "audio/null/null_device.h"
#include "audio/pan_table.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;

constexpr int32_t kSources = 32;
constexpr int32_t kFrames = 44100;

void BM_MixSources(benchmark::State& state) {
    ALCdevice_null device;
    ALu_BuildPanTable(&device);
    SALContext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);

    std::vector<int16_t> samples(kFrames * 2);
    for (int32_t i = 0; i < kFrames * 2; ++i) samples[i] = static_cast<int16_t>(8000.0 * std::sin(i * 0.05));
    int32_t buffers[2];
    alGenBuffers(2, buffers);
    alBufferData(buffers[0], AL_FORMAT_MONO16, samples.data(), kFrames * 2, 44100);
    alBufferData(buffers[1], AL_FORMAT_STEREO16, samples.data(), kFrames * 4, 44100);
    int32_t sources[kSources];
    alGenSources(kSources, sources);
    for (int32_t i = 0; i < kSources; ++i) {
        alSourcei(sources[i], AL_BUFFER, buffers[i % 2]);
        alSourcei(sources[i], AL_LOOPING, 1);
        alSourcef(sources[i], AL_PITCH, 0.75f + 0.02f * static_cast<float>(i));
        alSource3f(sources[i], AL_POSITION, static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i % 5) - 2.0f);
        alSourcePlay(sources[i]);
    }

    std::vector<int16_t> out(static_cast<size_t>(device.updateSize) * 2);
    double mixNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int32_t done = 0; done < device.frequency; done += device.updateSize) {
            ALu_Mix(&device, out.data(), device.updateSize);
            ALu_AdvanceSources(&device, device.updateSize);
        }
        benchmark::DoNotOptimize(out.data());
        mixNs += Nanos(t0, Clock::now());
    }
    state.counters["fraction_of_real_time"] = mixNs / static_cast<double>(state.iterations()) / 1e9;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}
BENCHMARK(BM_MixSources)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
