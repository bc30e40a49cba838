/*
 * Synthesises a sound from a recipe and wraps it as a WAV image. Sound_MakeWav finds the maker for
 * the recipe's shape, hands it a zeroed buffer of the wanted length, and then writes the header
 * and the scaled 16-bit samples. Makers fill the buffer with floats, and two of them also resize
 * it, so the sizes in the header are taken afterwards. Randomness comes from Noise objects seeded
 * by the recipe, which makes the order of draws part of the result.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace datafile {
namespace {

constexpr float kTau = 6.2831853f;

// Noise whose values depend only on the seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed * 747796405u + 2891336453u) {}
    float Next() {  // in [-1, 1)
        m_state = m_state * 1664525u + 1013904223u;
        // The upper 24 bits, 0 to 16777215, are scaled to [0, 2) and shifted down. For example
        // 4194304 gives 0.5 - 1 = -0.5.
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

using Samples = std::vector<float>;
using Maker = void (*)(Samples&, const SoundRecipe&);

float Time(size_t i) { return static_cast<float>(i) / kSynthRate; }

// Fades in over a few milliseconds and out over the whole length by the power given (0: no fade out).
float Envelope(size_t i, size_t count, float fadePower) {
    // The attack lasts about 88 samples at 22050 Hz and starts from zero, which avoids a click at
    // the front.
    const float attack = std::min(1.0f, static_cast<float>(i) / (kSynthRate * 0.004f));
    const float rest = 1.0f - static_cast<float>(i) / static_cast<float>(count);
    return attack * (fadePower == 0 ? 1.0f : std::pow(rest, fadePower));
}

// A note sliding from the pitch to pitch * ratio.
void Slide(Samples& out, const SoundRecipe& r, float ratio) {
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out.size());
        // The phase is summed sample by sample because the pitch changes: multiplying the current
        // pitch by the elapsed time would bend the slide wrongly. The exponent t runs from 0
        // towards 1, so ratio 2 ends an octave up.
        phase += kTau * r.pitch * std::pow(ratio, t) / kSynthRate;
        out[i] = (std::sin(phase) + 0.3f * std::sin(2 * phase)) * 0.6f * Envelope(i, out.size(), 1.5f);
    }
}

void Tone(Samples& out, const SoundRecipe& r) { Slide(out, r, 1.0f); }
void Chirp(Samples& out, const SoundRecipe& r) { Slide(out, r, 2.0f); }
void Drop(Samples& out, const SoundRecipe& r) { Slide(out, r, 0.5f); }

// Noise through a one-pole low-pass whose corner follows the pitch.
void NoiseBurst(Samples& out, const SoundRecipe& r) {
    Noise noise(r.seed);
    // The share of each new noise value that passes the filter: pitch 440 gives 0.11, a dull
    // sound, while 4000 and above gives 1, unfiltered noise. The lower bound keeps very low
    // pitches from falling silent.
    const float k = std::clamp(r.pitch / 4000.0f, 0.02f, 1.0f);
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += k * (noise.Next() - low);
        out[i] = low * 1.6f * Envelope(i, out.size(), 2.0f);
    }
}

void Voice(Samples& out, const SoundRecipe& r) {
    Noise shape(r.seed);
    // Each draw plus one lies in [0, 2), so the wobble is 4 to 24 Hz and its depth 0.05 to 0.25.
    // Reordering these four draws would change the call that a seed gives.
    const float wobble = 4 + 10 * (shape.Next() + 1), depth = 0.05f + 0.1f * (shape.Next() + 1);
    const float bend = 0.7f + 0.4f * (shape.Next() + 1), rough = 0.2f * (shape.Next() + 1);
    // A separate generator for the breath leaves the draws of the shape untouched.
    Noise breath(r.seed + 1);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out.size());
        const float pitch = r.pitch * (1 + depth * std::sin(kTau * wobble * Time(i))) * (1 + (bend - 1) * t);
        phase += kTau * pitch / kSynthRate;
        const float sound = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
        // Half a sine wave over the length fades the call in and out.
        out[i] = (sound * 0.45f + rough * breath.Next() * 0.3f) * std::sin(3.1415926f * t);
    }
}

void Beat(Samples& out, const SoundRecipe& r) {
    const size_t half = out.size() / 2;
    for (size_t i = 0; i < out.size(); ++i) {
        // The second thump restarts both the wave and its decay at the middle, a little quieter
        // than the first.
        const size_t local = i < half ? i : i - half;
        const float decay = std::exp(-static_cast<float>(local) / (kSynthRate * 0.05f));
        out[i] = std::sin(kTau * r.pitch * Time(local)) * decay * (i < half ? 0.9f : 0.6f);
    }
}

// Noise that loops: its last samples are blended into its first.
void Loop(Samples& out, const SoundRecipe& r) {
    Noise noise(r.seed);
    const float k = std::clamp(r.pitch / 4000.0f, 0.02f, 1.0f);
    float low = 0;
    for (float& sample : out) {
        low += k * (noise.Next() - low);
        sample = low * 1.2f;
    }
    // A tenth of a second, or a quarter of a short sound. One second is 22051 samples, of which
    // 2205 are blended and then dropped, leaving 19846.
    const size_t blend = std::min(out.size() / 4, static_cast<size_t>(kSynthRate / 10));
    for (size_t i = 0; i < blend; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(blend);
        // At i = 0 only the tail sample counts, and it directly follows the last sample kept. The
        // jump from end to start is therefore as smooth as any other step in the noise.
        out[i] = out[i] * t + out[out.size() - blend + i] * (1 - t);
    }
    out.resize(out.size() - blend);
}

void Music(Samples& out, const SoundRecipe& r) {
    static const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16};  // a pentatonic scale over two octaves
    Noise tune(r.seed);
    const size_t noteLength = kSynthRate / 4;  // eighth notes at 120 beats a minute
    // Only whole notes are kept, and at least one. One second holds four notes of 5512 samples; a
    // sound shorter than a note is lengthened to one.
    const size_t notes = std::max<size_t>(1, out.size() / noteLength);
    std::vector<int> melody(notes);
    int degree = 0;
    for (size_t n = 0; n < notes; ++n) {
        // The draw rounds to a step of -2 to 2 along the scale, and the clamp keeps the index
        // inside the eight entries.
        degree = std::clamp(degree + static_cast<int>(std::lround(tune.Next() * 2.4f)), 0, 7);
        // The last note is the base pitch itself, whatever the walk has reached.
        melody[n] = n + 1 == notes ? 0 : steps[degree];
    }
    out.resize(notes * noteLength);
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t n = i / noteLength, local = i % noteLength;
        const float lead = r.pitch * std::pow(2.0f, static_cast<float>(melody[n]) / 12.0f);
        // The bass plays an octave lower and changes every eight notes, cycling through entries 0,
        // 2 and 4 of the scale: 0, 4 and 9 semitones.
        const float bass = r.pitch / 2 * std::pow(2.0f, static_cast<float>(steps[(n / 8) % 3 * 2]) / 12.0f);
        const float noteEnvelope = std::exp(-static_cast<float>(local) / (kSynthRate * 0.12f));
        const float t = Time(i);
        out[i] = 0.4f * std::sin(kTau * lead * t) * noteEnvelope + 0.25f * std::sin(kTau * bass * t) +
                 0.08f * std::sin(kTau * lead * 2 * t) * noteEnvelope;
    }
}

const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers = {{"tone", Tone},   {"chirp", Chirp}, {"drop", Drop},
                                                        {"noise", NoiseBurst}, {"voice", Voice}, {"beat", Beat},
                                                        {"loop", Loop},   {"music", Music}};
    return makers;
}

// Writes the low byte first, as WAV requires: 22050 (hex 5622) in four bytes becomes 22 56 00 00.
void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> Sound_MakeWav(const SoundRecipe& recipe) {
    const auto maker = Makers().find(recipe.shape);
    if (maker == Makers().end()) {
        throw std::invalid_argument("sound " + recipe.name + " has the unknown shape '" + recipe.shape + "'");
    }
    // The extra sample keeps the buffer from being empty at length 0. A length of 20 ms gives 441
    // + 1 samples.
    Samples samples(static_cast<size_t>(kSynthRate) * recipe.length / 1000 + 1);
    maker->second(samples, recipe);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the data.
    PutLittle(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittle(wav, 16, 4);
    PutLittle(wav, 1, 2);  // PCM
    PutLittle(wav, 1, 2);  // mono
    PutLittle(wav, kSynthRate, 4);
    PutLittle(wav, kSynthRate * 2, 4);
    PutLittle(wav, 2, 2);
    PutLittle(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLittle(wav, dataBytes, 4);
    for (float sample : samples) {
        // Clamping comes before rounding, so loud recipes flatten at 32767 instead of wrapping to
        // the opposite sign.
        const float scaled = std::clamp(sample * recipe.volume, -1.0f, 1.0f) * 32767.0f;
        PutLittle(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(scaled))), 2);
    }
    return wav;
}

}  // namespace datafile
