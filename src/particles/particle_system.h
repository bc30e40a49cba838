// Particle systems: live particles and emitters, updated once per step and drawn as an element of a room layer
// (version-2 data) or interleaved with the instances by depth (older data). Systems live in one table whose indices
// are the script handles; a destroyed system's slot names nothing at once and is reused, and the system is retired
// (core/resource_hold.h): released once nothing holds resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Particle {
    bool inUse = true;
    int32_t type = 0;
    int32_t age = 0;
    int32_t life = 0;
    float x = 0, y = 0;
    float speed = 0, direction = 0, angle = 0;
    int32_t colour = 0xFFFFFF;
    float alpha = 1;
    float size = 1;
    int32_t imageOffset = 0;
    int32_t seed = 0;
};

struct ParticleEmitter {
    bool inUse = false;
    int32_t streamNumber = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int32_t distribution = 0;  // 0 linear, 1 gaussian, 2 inverse gaussian
    int32_t shape = 0;         // 0 rectangle, 1 ellipse, 2 diamond, 3 line
    int32_t streamType = 0;
};

struct ParticleSystem {
    std::vector<Particle> particles;  // oldest first
    std::vector<ParticleEmitter> emitters;
    bool oldToNew = true;
    float depth = 0;
    float x = 0, y = 0;
    bool automaticUpdate = true;
    bool automaticDraw = true;
    int32_t layerElement = -1;
    bool destroyAtRoomEnd = false;
    std::string layerName;  // the named layer that held it when the last room ended
};

// The triangle wave between -1 and 1 over p steps that phases the wiggles: t = 4 (k mod p) / p, folded back above
// 2, less 1.
float Particle_Wiggle(int32_t k, int32_t p);

// The depth that NextDepthBelow answers when no system is left.
constexpr float kNoParticleDepth = -1e9f;

// The table's slots, for the layer placement: a new cleared system in the first empty slot (or a new one), a slot
// emptied, and the number of slots (empty ones included).
int32_t ParticleSystem_NewSlot();
void ParticleSystem_FreeSlot(int32_t index);
int32_t ParticleSystem_CountSlots();

// Layer mode: a layer id of -1 puts the system on a layer at depth 0 of the current room; -1 when the layer is not
// found or refuses it. A system that does not persist is destroyed when its room ends.
int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
void ParticleSystem_Clear(int32_t index);
void ParticleSystem_Destroy(int32_t index);
bool ParticleSystem_Exists(int32_t index);
ParticleSystem* ParticleSystem_Get(int32_t index);
void ParticleSystem_SetDepth(int32_t index, float depth);
void ParticleSystem_SetLayer(int32_t index, int32_t layerId);
int32_t ParticleSystem_GetLayer(int32_t index);
void ParticleSystem_SetPosition(int32_t index, float x, float y);
void ParticleSystem_SetDrawOrder(int32_t index, bool oldToNew);
void ParticleSystem_SetAutomaticUpdate(int32_t index, bool automatic);
void ParticleSystem_SetAutomaticDraw(int32_t index, bool automatic);
void ParticleSystem_Update(int32_t index);
// Once per step, after the end-step events: every system with automatic update, in index order.
void ParticleSystem_UpdateAll();
int32_t ParticleSystem_CountExisting();

// Drawing (particle_draw.cpp).
void ParticleSystem_Draw(int32_t index);
void ParticleSystem_DrawIfAutomatic(int32_t index);
// Older data: every automatically drawn system within 0.01 of the depth; the largest depth of such systems; the
// largest below a depth (kNoParticleDepth when none).
void ParticleSystem_DrawAtDepth(float depth);
float ParticleSystem_MaxDepth();
float ParticleSystem_NextDepthBelow(float depth);

void Particles_Create(int32_t system, float x, float y, int32_t type, int32_t count);
void Particles_CreateColour(int32_t system, float x, float y, int32_t type, int32_t colour, int32_t count);
void Particles_Clear(int32_t system);
int32_t Particles_Count(int32_t system);

int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution);
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleSystem_Emit(int32_t system, int32_t emitter, int32_t type, int32_t number);
int32_t ParticleEmitter_CountInUse();

// Layer placement (version-2 data): the depth changes asked for since the last flush, applied to the current room;
// the room end takes every system off its layer (destroying those that do not persist); the room start places
// every system without an element again.
void ParticleSystem_FlushDepthChanges();
void ParticleSystem_RoomEnd();
void ParticleSystem_RoomStart();

// Every system and type freed, both tables emptied (each pass of the restart loop and shut-down).
void Particles_FreeAll();
