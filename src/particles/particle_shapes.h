// The images of the built-in particle shapes (pixel to snow): the runner's own images, made at start-up, and the
// data file's embedded images of the same names, preferred when present.
#pragma once

#include <cstdint>

constexpr int32_t kParticleShapeCount = 14;

// Textures from the runner's built-in images 1 to 14 ("Part Create Textures").
void ParticleShapes_CreateBuiltin();
// Takes the embedded images after the EMBI chunk was read.
void ParticleShapes_Init();
// At shut-down: the built-in textures freed, the embedded images forgotten.
void ParticleShapes_Free();
