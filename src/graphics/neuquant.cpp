/*
 * Reduces an image to a palette of 256 colours by training a small network on its pixels, then
 * finds the palette entry for a pixel. The calls go in order: NeuQuant_Init, NeuQuant_Quantise,
 * then NeuQuant_Map for each pixel, which needs the sorted palette and green index that Quantise
 * leaves in the NeuQuant. Training works on network in doubles, and the finished colours are
 * rounded into colourMap. Channel 0 is bits 16 to 23 of a pixel throughout.
 */
#include "graphics/neuquant.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/runtime_error.h"

namespace {

constexpr int32_t kNetSize = 256;
constexpr int32_t kReserved = 3;  // 0 black, 1 white, 2 the background
constexpr int32_t kBackgroundEntry = 2;
constexpr int32_t kLastPosition = 255;
constexpr int32_t kCycles = 100;
// The radius is kept in 64ths so that it can shrink by less than one entry at a time.
constexpr int32_t kRadiusBiasShift = 6;
constexpr int32_t kInitialRadius = 32 << kRadiusBiasShift;
constexpr int32_t kRadiusDecrement = 30;
// Stands for a learning rate of 1.0, since alpha is divided by kAlphaBias before use.
constexpr int32_t kInitialAlpha = 1 << 10;
constexpr double kAlphaBias = 1024.0;
constexpr double kGamma = 1024.0;
constexpr double kBeta = 1.0 / 1024.0;
constexpr double kBetaGamma = kBeta * kGamma;
constexpr double kFloatMax = 3.4028234663852886e38;

struct Colour {
    double c[3];
};

Colour Channels(uint32_t pixel) {
    return Colour{{static_cast<double>((pixel >> 16) & 0xFF), static_cast<double>((pixel >> 8) & 0xFF),
                   static_cast<double>(pixel & 0xFF)}};
}

// The sum of the channel differences, at most 765 for colours from 0 to 255.
double Distance(const double* entry, const Colour& p) {
    return std::fabs(entry[0] - p.c[0]) + std::fabs(entry[1] - p.c[1]) + std::fabs(entry[2] - p.c[2]);
}

// A factor of 1 makes the entry equal to the colour; 0.5 goes half way.
void MoveToward(double* entry, const Colour& p, double factor) {
    for (int32_t k = 0; k < 3; ++k) entry[k] -= (entry[k] - p.c[k]) * factor;
}

void SetUpNetwork(NeuQuant* q) {
    for (int32_t i = 0; i < kNetSize; ++i) {
        // The learning entries start as a grey ramp from 0 at entry 3 to about 254 at entry 255.
        const double grey = i >= kReserved ? (i - kReserved) * 255.0 / (kNetSize - kReserved) : 0.0;
        for (double& channel : q->network[i]) channel = grey;
        q->frequency[i] = 1.0 / kNetSize;
        q->bias[i] = 0.0;
    }
    for (double& channel : q->network[1]) channel = 255.0;
}

// A reserved entry that holds exactly this colour, or -1.
int32_t ReservedMatch(const NeuQuant* q, const Colour& p) {
    for (int32_t i = 0; i < kReserved; ++i) {
        const double* e = q->network[i];
        // Exact comparison works because these entries hold whole channel values and training does
        // not move them.
        if (e[0] == p.c[0] && e[1] == p.c[1] && e[2] == p.c[2]) return i;
    }
    return -1;
}

// The winner of the biased contest over the learning entries; the frequencies and biases move toward the nearest.
int32_t Contest(NeuQuant* q, const Colour& p) {
    double bestDistance = kFloatMax;
    double bestBiasDistance = kFloatMax;
    int32_t best = kReserved;
    int32_t bestBiased = kReserved;
    for (int32_t i = kReserved; i < kNetSize; ++i) {
        const double distance = Distance(q->network[i], p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        // The bias lowers the distance of entries that seldom come nearest and raises it for those
        // that often do, so that more of the palette gets used.
        const double biased = distance - q->bias[i];
        if (biased < bestBiasDistance) {
            bestBiasDistance = biased;
            bestBiased = i;
        }
        // Every entry's frequency decays and its bias grows by what is left; only the nearest
        // entry is then paid back below.
        q->frequency[i] -= kBeta * q->frequency[i];
        q->bias[i] += kBetaGamma * q->frequency[i];
    }
    q->frequency[best] += kBeta;
    q->bias[best] -= kBetaGamma;
    // The entry to train is the biased winner, which may differ from the nearest one.
    return bestBiased;
}

void MoveNeighbours(NeuQuant* q, int32_t winner, int32_t rad, double alpha, const Colour& p) {
    // Both limits are exclusive: down stops at entry 3, which keeps the reserved entries fixed,
    // and up stops at 255.
    const int32_t lo = std::max(winner - rad, kBackgroundEntry);
    const int32_t hi = std::min(winner + rad, kNetSize);
    const double radSquared = static_cast<double>(rad) * rad;
    int32_t up = winner + 1;
    int32_t down = winner - 1;
    for (int32_t step = 0; up < hi || down > lo; ++step) {
        // The pull weakens with distance: for rad 32, step 16 gives 0.75 of alpha. rad must not be
        // 0, which Learn makes sure of.
        const double factor = alpha * (radSquared - static_cast<double>(step) * step) / radSquared;
        if (up < hi) MoveToward(q->network[up++], p, factor);
        if (down > lo) MoveToward(q->network[down--], p, factor);
    }
}

int32_t BiasedRadius(int32_t radius) {
    const int32_t rad = radius >> kRadiusBiasShift;
    // Radii below 2 entries become 0, and then only the winner moves.
    return rad <= 1 ? 0 : rad;
}

void Learn(NeuQuant* q) {
    const int32_t count = q->pixelCount;
    const int32_t samples = count / q->sampleFactor;
    // Frames of fewer than 100 samples would get an interval of 0; the schedule then steps every sample.
    const int32_t delta = std::max(samples / kCycles, 1);
    const int32_t alphaDecrement = 30 + (q->sampleFactor - 1) / 3;
    int32_t alpha = kInitialAlpha;
    int32_t radius = kInitialRadius;
    int32_t rad = BiasedRadius(radius);
    int32_t step = 503;
    // A prime step that does not divide the pixel count visits every pixel once before any
    // repeats, spreading the samples over the image.
    for (int32_t prime : {499, 491, 487}) {
        if (count % prime != 0) {
            step = prime;
            break;
        }
    }
    int32_t position = 0;
    for (int32_t i = 0; i < samples;) {
        const Colour p = Channels(q->pixels[position]);
        // The first pixel becomes the background entry, so it matches a reserved entry at once and
        // is not learned.
        if (i == 0) std::copy(p.c, p.c + 3, q->network[kBackgroundEntry]);
        if (ReservedMatch(q, p) < 0) {
            const int32_t winner = Contest(q, p);
            const double a = alpha / kAlphaBias;
            MoveToward(q->network[winner], p, a);
            if (rad > 0) MoveNeighbours(q, winner, rad, a, p);
        }
        // The sum is made in 64 bits so that it cannot overflow before the remainder is taken.
        position = static_cast<int32_t>((static_cast<int64_t>(position) + step) % count);
        ++i;
        if (i % delta == 0) {
            // Integer division stops the decay once alpha is below alphaDecrement, so the rate
            // does not reach 0.
            alpha -= alpha / alphaDecrement;
            radius -= radius / kRadiusDecrement;
            rad = BiasedRadius(radius);
        }
    }
}

void Unbias(NeuQuant* q) {
    for (int32_t i = 0; i < kNetSize; ++i) {
        for (int32_t k = 0; k < 3; ++k) {
            // Adding 0.5 before truncating rounds to the nearest whole value.
            q->colourMap[i][k] = std::clamp(static_cast<int32_t>(q->network[i][k] + 0.5), 0, 255);
        }
    }
}

// Sorts the palette by green and records, for each green value, where a search starts.
void BuildIndex(NeuQuant* q) {
    int32_t previous = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < kNetSize; ++i) {
        int32_t smallest = i;
        int32_t smallestGreen = q->colourMap[i][1];
        for (int32_t j = i + 1; j < kNetSize; ++j) {
            if (q->colourMap[j][1] < smallestGreen) {
                smallest = j;
                smallestGreen = q->colourMap[j][1];
            }
        }
        if (smallest != i) {
            // Only colourMap is reordered, so from here on its positions no longer match those in
            // network, and black, white and background may be anywhere.
            for (int32_t k = 0; k < 3; ++k) std::swap(q->colourMap[i][k], q->colourMap[smallest][k]);
        }
        if (smallestGreen != previous) {
            // Searches start in the middle of a run of equal greens: a run at 4 to 7, ended at i =
            // 8, gives 6.
            q->greenIndex[previous] = (start + i) >> 1;
            // Greens that no entry has point to the first entry with a larger green.
            for (int32_t g = previous + 1; g < smallestGreen; ++g) q->greenIndex[g] = i;
            previous = smallestGreen;
            start = i;
        }
    }
    q->greenIndex[previous] = (start + kLastPosition) >> 1;
    for (int32_t g = previous + 1; g < 256; ++g) q->greenIndex[g] = kLastPosition;
}

}  // namespace

bool NeuQuant_Init(NeuQuant* q, int32_t sampleFactor) {
    // Refused before any field is written, so q stays as it was.
    if (sampleFactor < 1 || sampleFactor > 30) {
        Error_Raise("Sample must be 1..30");
        return false;
    }
    q->sampleFactor = sampleFactor;
    q->pixels = nullptr;
    q->pixelCount = 0;
    return true;
}

bool NeuQuant_Quantise(NeuQuant* q, const uint32_t* pixels, int32_t count) {
    if (count < kNeuQuantMinimumPixels) {
        Error_Raise("Gif too small");
        return false;
    }
    // The pixels are borrowed, not copied, and must stay valid while Learn runs; NeuQuant_Map does
    // not read them.
    q->pixels = pixels;
    q->pixelCount = count;
    SetUpNetwork(q);
    Learn(q);
    Unbias(q);
    BuildIndex(q);
    return true;
}

int32_t NeuQuant_Map(const NeuQuant* q, uint32_t pixel) {
    const int32_t blue = static_cast<int32_t>((pixel >> 16) & 0xFF);
    const int32_t green = static_cast<int32_t>((pixel >> 8) & 0xFF);
    const int32_t red = static_cast<int32_t>(pixel & 0xFF);
    // Above the largest possible distance of 765, so the first entry considered is always taken
    // and best does not stay -1 after a successful Quantise.
    int32_t bestDistance = 1000;
    int32_t best = -1;
    const auto consider = [&](int32_t i) {
        const int32_t* e = q->colourMap[i];
        int32_t distance = std::abs(e[1] - green) + std::abs(e[0] - blue);
        // Two channels already at the best distance cannot win, so the third is skipped.
        if (distance >= bestDistance) return;
        distance += std::abs(e[2] - red);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    };
    // The search walks outwards from here in both directions, taking turns.
    int32_t up = q->greenIndex[green];
    int32_t down = up - 1;
    while (up < kNetSize || down >= 0) {
        if (up < kNetSize) {
            // The palette is sorted by green, so once green alone differs by the best distance,
            // nothing further on this side can be nearer.
            if (q->colourMap[up][1] - green >= bestDistance) {
                up = kNetSize;
            } else {
                consider(up++);
            }
        }
        if (down >= 0) {
            if (green - q->colourMap[down][1] >= bestDistance) {
                down = -1;
            } else {
                consider(down--);
            }
        }
    }
    return best;
}
