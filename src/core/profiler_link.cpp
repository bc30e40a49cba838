/*
 * Forwards profiler markers to two registered hooks while measuring is on, and refreshes the
 * built-in slots when that state changes.
 */
#include "core/profiler_link.h"

#include "core/code_link.h"

namespace {

ProfilerPushHook g_push = nullptr;
ProfilerPopHook g_pop = nullptr;

}  // namespace

void Profiler_SetHooks(ProfilerPushHook push, ProfilerPopHook pop) {
    g_push = push;
    g_pop = pop;
}

void Profiler_SetOn(bool on) {
    if (Profiler_On == on) return;
    // The flag changes first, so the refresh runs under the new state.
    Profiler_On = on;
    Code_RefreshBuiltinSlots();
}

bool Profiler_PushIfOn(uint32_t category, uint32_t name) {
    if (!Profiler_On || g_push == nullptr) return false;
    g_push(category, name);
    return true;
}

void Profiler_PopIfOn() {
    if (Profiler_On && g_pop != nullptr) g_pop();
}
