// The runner's one pseudo-random generator (WELL512), shared by the random built-ins, particles, data-structure
// shuffling and the game's utility scripts. Seeded with 0 at program start and at every game start.
#pragma once

#include <cstdint>

// Seeds the 16 state words from seed and answers it.
int32_t Random_SetSeed(int32_t seed);
// The last seed given.
int32_t Random_GetSeed();
// One WELL512 step.
uint32_t Random_Next();
// Random_Next () modulo |n|; 0 for n = 0.
uint32_t Random_Below(int32_t n);
// A real in [0, x) for positive x.
double Random_Real(double x);
// random_use_old_version: the mask constant 0xDA442D20 while the old version is selected, else 0xDA442D24.
void Random_UseOldVersion(bool old);

// A seed taken from the clock (randomize, the start-up seed of the C library's generator), its two 32-bit halves
// mixed; a replay fixes it so that runs repeat.
uint32_t Random_ClockSeed();
// Null restores the clock.
using ClockSeedSource = uint32_t (*)();
void Random_SetClockSeedSource(ClockSeedSource source);
// The source set, null while the clock serves.
ClockSeedSource Random_GetClockSeedSource();
