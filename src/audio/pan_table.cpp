// Speaker layouts by device format and the table of speaker gains for each of the 512 pan directions.

#include "audio/pan_table.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/alc.h"
#include "audio/device.h"
#include "core/console.h"
#include "core/math_builtins.h"

namespace {

// Turns a device's format into a speaker layout, and that layout into a table of gains for each
// pan direction. The layout's speakers and angles are copied, moved by the configured override if
// there is one, and kept in rising angle. Each direction is then shared between the two speakers
// on either side of it. Gains are stored by channel number, while a separate list tells which
// channel each device output plays, so the panning order and the output order are independent.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

struct Speaker {
    int32_t channel;
    float angle;
};

struct Layout {
    int32_t formats[3];
    int32_t outputChannels;
    int32_t panningCount;  // the speakers that take part in panning (the low-frequency channel follows them)
    // The panning speakers stand first and in rising angle: the search for neighbours relies on
    // it, and nothing sorts them when there is no override.
    Speaker speakers[kMaxChannels];
    // The channel played at each position of an output frame. In the six-channel layout, position
    // 2 is the front center, though that speaker is also third of five in panning order by angle.
    int32_t outputOrder[kMaxChannels];
};

// Angles in radians as float constants of the degrees.
constexpr float k30 = 0.5235988f;
constexpr float k45 = 0.7853982f;
constexpr float k90 = 1.5707964f;
constexpr float k110 = 1.9198622f;
constexpr float k135 = 2.3561945f;
constexpr float k150 = 2.6179941f;
constexpr float k180 = 3.1415927f;

constexpr Layout kMono = {{AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_MONO_FLOAT32}, 1, 1,
                          {{kFrontCenter, 0.0f}}, {kFrontCenter}};
constexpr Layout kStereo = {{AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32}, 2, 2,
                            {{kFrontLeft, -k90}, {kFrontRight, k90}}, {kFrontLeft, kFrontRight}};
constexpr Layout kLayouts[] = {
    kMono,
    kStereo,
    {{AL_FORMAT_QUAD8, AL_FORMAT_QUAD16, AL_FORMAT_QUAD32}, 4, 4,
     {{kBackLeft, -k135}, {kFrontLeft, -k45}, {kFrontRight, k45}, {kBackRight, k135}},
     {kBackLeft, kFrontLeft, kFrontRight, kBackRight}},
    {{AL_FORMAT_51CHN8, AL_FORMAT_51CHN16, AL_FORMAT_51CHN32}, 6, 5,
     {{kBackLeft, -k110}, {kFrontLeft, -k30}, {kFrontCenter, 0.0f}, {kFrontRight, k30}, {kBackRight, k110},
      {kLowFrequency, 0.0f}},
     {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight}},
    {{AL_FORMAT_61CHN8, AL_FORMAT_61CHN16, AL_FORMAT_61CHN32}, 7, 6,
     {{kSideLeft, -k90}, {kFrontLeft, -k30}, {kFrontCenter, 0.0f}, {kFrontRight, k30}, {kSideRight, k90},
      {kBackCenter, k180}, {kLowFrequency, 0.0f}},
     {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kSideLeft, kSideRight, kBackCenter}},
    {{AL_FORMAT_71CHN8, AL_FORMAT_71CHN16, AL_FORMAT_71CHN32}, 8, 7,
     {{kBackLeft, -k150}, {kSideLeft, -k90}, {kFrontLeft, -k30}, {kFrontCenter, 0.0f}, {kFrontRight, k30},
      {kSideRight, k90}, {kBackRight, k150}, {kLowFrequency, 0.0f}},
     {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight, kSideLeft, kSideRight}},
};

// A format of no layout (the device formats are always one of them) is played as stereo.
const Layout& LayoutOf(int32_t format) {
    for (const Layout& layout : kLayouts) {
        for (int32_t f : layout.formats) {
            if (f == format) return layout;
        }
    }
    return kStereo;
}

struct SpeakerName {
    const char* shortName;
    const char* longName;
    int32_t channel;
};

constexpr SpeakerName kSpeakerNames[] = {
    {"fl", "front-left", kFrontLeft}, {"fr", "front-right", kFrontRight}, {"fc", "front-center", kFrontCenter},
    {"bl", "back-left", kBackLeft},   {"br", "back-right", kBackRight},   {"bc", "back-center", kBackCenter},
    {"sl", "side-left", kSideLeft},   {"sr", "side-right", kSideRight},
};

// Names match exactly, case included; -1 means unknown. The low-frequency channel has no name
// here, so an override can't address it.
int32_t ChannelNamed(const std::string& name) {
    for (const SpeakerName& speaker : kSpeakerNames) {
        if (name == speaker.shortName || name == speaker.longName) return speaker.channel;
    }
    return -1;
}

// One "name=angle" entry of the override.
void ApplyEntry(const char* key, const std::string& entry, int32_t* speakers, float* angles, int32_t count) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) return;
    // Spaces before the equals sign are dropped, so "fl =-30" still names "fl".
    std::string name = entry.substr(0, equals);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const int32_t channel = ChannelNamed(name);
    if (channel < 0) {
        debugOutputConsole.Output("Unknown speaker for %s: \"%s\"\n", key, name.c_str());
        return;
    }
    // Whole degrees: strtol stops at the first character that is no digit, so "-30.5" gives -30
    // and an empty value gives 0.
    const long angle = std::strtol(entry.c_str() + equals + 1, nullptr, 10);
    for (int32_t i = 0; i < count; ++i) {
        // A known speaker that the current layout lacks matches no entry, and the override for it
        // has no effect.
        if (speakers[i] != channel) continue;
        if (angle < -180 || angle > 180) {
            debugOutputConsole.Output("Invalid angle for speaker \"%s\": %ld\n", name.c_str(), angle);
            return;
        }
        angles[i] = static_cast<float>(angle) * kPiF / 180.0f;
        return;
    }
}

}  // namespace

// Maps a pan index to an angle in radians, a quarter turn for each 128 indexes: 0 is ahead, 64
// gives atan(64/64) = 45 degrees, 128 is right, 256 is behind at -180, 384 is left. Within a
// quarter the steps are uneven: index 32 gives atan(32/96), about 18.4 degrees and not 22.5.
float ALu_PanAngle(int32_t k) {
    const auto atanOf = [](float ratio) { return static_cast<float>(std::atan(static_cast<double>(ratio))); };
    const float f = static_cast<float>(k);
    if (k < 128) return atanOf(f / (128.0f - f));
    if (k < 256) return atanOf((f - 128.0f) / (256.0f - f)) + kHalfPi;
    if (k < 384) return atanOf((f - 256.0f) / (384.0f - f)) - kPiF;
    return atanOf((f - 384.0f) / (512.0f - f)) - kHalfPi;
}

// Applies entries such as "fl=-30, fr=30" to the two parallel arrays in place, then sorts them.
// Empty text leaves both untouched, text past 255 characters is ignored, and a later entry for the
// same speaker wins.
void ALu_ReadSpeakerLayout(const char* key, const char* text, int32_t* speakers, float* angles, int32_t count) {
    const std::string layout = std::string(text).substr(0, 255);
    if (layout.empty()) return;
    size_t at = 0;
    while (at < layout.size()) {
        size_t comma = layout.find(',', at);
        if (comma == std::string::npos) comma = layout.size();
        ApplyEntry(key, layout.substr(at, comma - at), speakers, angles, count);
        at = comma + 1;
        while (at < layout.size() && (layout[at] == ' ' || layout[at] == ',')) ++at;
    }
    // Insertion sort by rising angle: the first of equal angles keeps its place.
    for (int32_t i = 1; i < count; ++i) {
        const int32_t speaker = speakers[i];
        const float angle = angles[i];
        int32_t j = i;
        // Speaker and angle shift together, so each index still describes one speaker.
        for (; j > 0 && angles[j - 1] > angle; --j) {
            speakers[j] = speakers[j - 1];
            angles[j] = angles[j - 1];
        }
        speakers[j] = speaker;
        angles[j] = angle;
    }
}

void ALu_BuildPanTable(ALCdevice_struct* device) {
    const Layout& layout = LayoutOf(device->format);
    int32_t speakers[kMaxChannels];
    float angles[kMaxChannels];
    const int32_t count = layout.panningCount;
    for (int32_t i = 0; i < count; ++i) {
        speakers[i] = layout.speakers[i].channel;
        angles[i] = layout.speakers[i].angle;
    }
    // The override moves the panning speakers only: the low-frequency channel has no direction to move.
    if (count > 1) ALu_ReadSpeakerLayout("layout", QBOpenAL_GetConfigString("layout", ""), speakers, angles, count);

    for (int32_t k = 0; k < kPanIndexes; ++k) {
        float* gains = device->panningTable[k];
        // Channels that get no share below, the low-frequency one among them, stay at zero.
        for (int32_t c = 0; c < kMaxChannels; ++c) gains[c] = 0.0f;
        if (count == 1) {
            // A single speaker has no neighbour to share with and plays every direction at full
            // gain.
            gains[speakers[0]] = 1.0f;
            continue;
        }
        const auto share = [gains](int32_t first, int32_t second, float alpha) {
            // Cosine and sine keep the sum of the squared gains at 1, so the power holds steady as
            // a sound moves. Alpha 0 is all first speaker, a quarter turn all second.
            gains[first] = static_cast<float>(std::cos(static_cast<double>(alpha)));
            gains[second] = static_cast<float>(std::sin(static_cast<double>(alpha)));
        };
        float theta = ALu_PanAngle(k);
        bool placed = false;
        for (int32_t s = 0; s + 1 < count && !placed; ++s) {
            // The range is half open, so two speakers at the same angle are passed over and the
            // division below never has a zero gap. In stereo, index 64 (45 degrees) gives alpha =
            // 135 * 90 / 180 = 67.5 degrees: left 0.38, right 0.92.
            if (angles[s] <= theta && theta < angles[s + 1]) {
                share(speakers[s], speakers[s + 1], (theta - angles[s]) * kHalfPi / (angles[s + 1] - angles[s]));
                placed = true;
            }
        }
        if (placed) continue;
        const int32_t last = count - 1;
        // What remains lies in the arc from the last speaker round the back to the first. Angles
        // below the first gain a full turn to be measured from the last: in stereo, -180 becomes
        // 180, alpha is 45 degrees and both sides get 0.71.
        if (theta < angles[0]) theta += kTwoPi;
        share(speakers[last], speakers[0], (theta - angles[last]) * kHalfPi / (angles[0] + kTwoPi - angles[last]));
    }

    device->outputChannels = layout.outputChannels;
    for (int32_t i = 0; i < kMaxChannels; ++i) {
        device->speakerOfOutput[i] = i < layout.outputChannels ? layout.outputOrder[i] : 0;
    }
}
