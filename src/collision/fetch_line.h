// Starting to load a cache line that is read a little later, so that work over many scattered records need not
// wait on each in turn.
#pragma once

// Written as an instruction the compiler must keep: to the optimiser the prefetch built-in has no effect, so a
// function made only of such built-ins counts as free of effects, and a call to it, having no result either, is
// dropped whole.
inline void Collision_FetchLine(const void* address) {
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
}
