// The in-game profiler belongs to the shell; lower floors open and close its markers through the hooks it registers.
#pragma once

#include <cstdint>

// Marker categories.
enum ProfilerCategory : uint32_t {
    kProfileBuiltin = 0,  // a built-in function, by its index in the built-in table
    kProfileCode = 1,     // a code record (script or event code), by its code index
    kProfileSection = 6,  // a runner section, by ProfilerSection
};

// The runner sections that markers of kProfileSection name; the profiler's report gives each its name.
enum ProfilerSection : uint32_t {
    kPS_HandleCollision,
    kPS_CollisionInstance,
    kPS_ComputeBoundingBox,
    kPS_PreciseCollision,
    kPS_HandleStep,
    kPS_HandleInstanceMovement,
    kPS_PhysicsWorldUpdate,
    kPS_UpdateActiveLists,
    kPS_HandleAlarm,
    kPS_HandleMouse,
    kPS_HandleOther,
    kPS_ParticleSystemUpdateAll,
    kPS_DrawRoom,
    kPS_DrawTheRoom,
    kPS_GraphicsFlush,
    kPS_SpriteDraw,
    kPS_SpriteDrawSimple,
    kPS_SoundTick,
    kPS_ProcessMessages,
    kPS_MainloopProcess,
    kPS_RoomSpeedSync,
    kPS_DoAStep,
    kPS_RoundTrip,
    kPS_ProfileCode,
    kPS_TickDebugger,
    kPS_StartFrame,
    kPS_EndFrame,
    kPS_SectionCount,
};

// On while the profiler measures. Read it freely; it changes only through Profiler_SetOn.
inline bool Profiler_On = false;
// Turns measuring on or off (the shell does). The game code's built-in slots follow it: while the profiler measures
// they hold no routine, so that every call from game code takes the dispatcher, which marks it, and a call tests
// no flag of its own.
void Profiler_SetOn(bool on);

using ProfilerPushHook = void (*)(uint32_t category, uint32_t name);
using ProfilerPopHook = void (*)();
void Profiler_SetHooks(ProfilerPushHook push, ProfilerPopHook pop);

// Opens a marker when profiling is on and a hook is registered; answers whether it did.
bool Profiler_PushIfOn(uint32_t category, uint32_t name);
// Closes the innermost profiler section when profiling is on: on the way out of a measured section, also when an
// exception leaves it.
void Profiler_PopIfOn();

// A marker for the life of the scope, closed on the way out, an exception included. Callers on hot paths build
// one only after checking Profiler_On.
class ProfilerMarker {
public:
    ProfilerMarker(uint32_t category, uint32_t name) : m_pushed(Profiler_On && Profiler_PushIfOn(category, name)) {}
    ~ProfilerMarker() {
        if (m_pushed) Profiler_PopIfOn();
    }
    ProfilerMarker(const ProfilerMarker&) = delete;
    ProfilerMarker& operator=(const ProfilerMarker&) = delete;

private:
    bool m_pushed;
};
