#include "core/profiler_link.h"

namespace {

ProfilerPopHook g_pop = nullptr;

}  // namespace

void Profiler_SetPopHook(ProfilerPopHook pop) { g_pop = pop; }

void Profiler_PopIfOn() {
    if (Profiler_On && g_pop != nullptr) g_pop();
}
