/*
 * Keeps the breakpoints in one fixed global array, where a null address marks a free entry.
 */
#include "core/breakpoint_table.h"

namespace {

Breakpoint g_breakpoints[kBreakpointCount] = {};

}  // namespace

void Breakpoint_Clear() {
    for (Breakpoint& b : g_breakpoints) {
        b.address = nullptr;
        b.savedWord = 0;
    }
}

void Breakpoint_Add(uint32_t* address, int32_t value1, int32_t value2) {
    Breakpoint* free = nullptr;
    for (Breakpoint& b : g_breakpoints) {
        // Leaving here keeps the first saved instruction: if the word is already armed, reading it
        // again would save the break instruction instead.
        if (b.address == address) return;
        if (b.address == nullptr && free == nullptr) free = &b;
    }
    if (free == nullptr) return;
    *free = Breakpoint{*address, address, value1, value2};
}

void Breakpoint_ArmAll() {
    if (Breakpoint_Suspended) return;
    for (const Breakpoint& b : g_breakpoints) {
        if (b.address != nullptr) *b.address = kBreakInstruction;
    }
}

const Breakpoint& Breakpoint_Get(int32_t n) { return g_breakpoints[n]; }
