/*
 * Keeps the generator's whole state in one file-wide variable that each draw advances. Seeding
 * rebuilds the words and the index but keeps the mask, while choosing the old version swaps only
 * the mask, so it changes later draws without restarting the sequence. The clock seed is only
 * computed here; it takes effect once a caller passes it to the seeding function.
 */
#include "core/random.h"

#include <ctime>

namespace {

constexpr uint32_t kMask = 0xDA442D24u;
constexpr uint32_t kOldMask = 0xDA442D20u;

struct RandomState {
    uint32_t words[16];
    uint32_t index;
    int32_t seed;
    uint32_t mask;
};

constexpr RandomState Seeded(int32_t seed, uint32_t mask) {
    RandomState state{{}, 0, seed, mask};
    uint32_t x = static_cast<uint32_t>(seed);
    for (uint32_t& word : state.words) {
        // The shift copies the sign bit (an arithmetic shift of the 32-bit result).
        x = static_cast<uint32_t>(static_cast<int32_t>(x * 214013u + 2531011u) >> 16) & 0x7FFFFFFFu;
        // The shifted value, not the full product, feeds the next round: seed 0 gives 2531011 >>
        // 16 = 38, and 38 then gives 162.
        word = x;
    }
    return state;
}

// The generator starts seeded with 0, before any static constructor could draw from it.
constinit RandomState g_random = Seeded(0, kMask);
constinit ClockSeedSource g_clockSeedSource = nullptr;

}  // namespace

int32_t Random_SetSeed(int32_t seed) {
    g_random = Seeded(seed, g_random.mask);
    return seed;
}

int32_t Random_GetSeed() { return g_random.seed; }

uint32_t Random_Next() {
    uint32_t* s = g_random.words;
    uint32_t i = g_random.index;
    uint32_t a = s[i];
    uint32_t c = s[(i + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(i + 9) & 15];
    c ^= c >> 11;
    a = b ^ c;
    s[i] = a;
    uint32_t d = a ^ ((a << 5) & g_random.mask);
    // Steps the index back by one around the 16 words: 5 goes to 4, and 0 goes to 15.
    i = (i + 15) & 15;
    a = s[i];
    s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    g_random.index = i;
    return s[i];
}

uint32_t Random_Below(int32_t n) {
    // n = 0 would divide by zero; callers pass counts of at least 1.
    if (n == 0) return 0;
    // Negating as unsigned also works for the lowest int32_t, giving 2147483648 where -n would
    // overflow.
    uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return Random_Next() % magnitude;
}

// The largest word, 4294967295, scales to just under 1, so the factor never reaches 1.
double Random_Real(double x) { return static_cast<double>(Random_Next()) * (1.0 / 4294967296.0) * x; }

void Random_UseOldVersion(bool old) { g_random.mask = old ? kOldMask : kMask; }

uint32_t Random_ClockSeed() {
    if (g_clockSeedSource != nullptr) return g_clockSeedSource();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t micros = static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
    const auto lo = static_cast<uint32_t>(micros);
    const auto hi = static_cast<uint32_t>(micros >> 32);
    // The upper half changes only about every 71 minutes; the shifts spread the fast-changing low
    // bits over the whole word.
    return (lo + hi) ^ (lo >> 16) ^ (lo << 16);
}

void Random_SetClockSeedSource(ClockSeedSource source) { g_clockSeedSource = source; }

ClockSeedSource Random_GetClockSeedSource() { return g_clockSeedSource; }
