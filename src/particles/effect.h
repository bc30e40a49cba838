// Effect presets: ready-made particle effects (explosion, ring, smoke, rain, ...) in three sizes and a colour, on two
// persistent systems of their own (one below, one above everything else) and types of their own that are set up
// again before every use. Speeds, size increments and gravities scale by a factor k, and lives by 1 / k, so that an
// effect looks the same as at 30 steps per second.
#pragma once

#include <cstdint>

// k: 1 at 30 steps per second or less (or 30 frames per second or less), else 30 / steps per second while the
// frame rate keeps up (steps / frames below 1.2), else 30 / frames per second.
double Effect_SpeedFactor();
// Kinds 0 to 11 (other kinds make nothing, after the systems and types exist); size 0 small, 2 large, other values
// medium.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour);
// The particles of both effect systems.
void Effect_Clear();
// Forgets the effect systems and types (every system and type was freed).
void Effect_Reset();
// The below or above system, -1 before the first effect.
int32_t Effect_System(bool below);
