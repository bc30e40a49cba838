// Particle types: how the particles of a type look and behave over their life (image, size, life, motion,
// orientation, colour, alpha, blending, and the particles they spawn). Types live in one table whose indices are
// the script handles; a destroyed type's slot names nothing at once and is reused, and the type is retired
// (core/resource_hold.h): released once nothing holds resources.
#pragma once

#include <cstdint>

struct ParticleType {
    int32_t sprite = -1;
    bool animate = true;
    bool stretch = false;
    bool randomImage = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncrement = 0, sizeWiggle = 0;
    float xscale = 1, yscale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrement = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrement = 0, directionWiggle = 0;
    float gravity = 0, gravityDirection = 270;
    float angleMin = 0, angleMax = 0, angleIncrement = 0, angleWiggle = 0;
    bool angleRelative = false;
    // 0 one colour, 1 two, 2 three, 3 RGB ranges, 4 HSV ranges, 5 a mix of two.
    int32_t colourMode = 0;
    int32_t colours[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alphaStart = 1, alphaMiddle = 1, alphaEnd = 1;
    bool additive = false;
};

int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t index);
bool ParticleType_Exists(int32_t index);
// The defaults again; the additive flag stays.
void ParticleType_Clear(int32_t index);
// The type, or none for a bad index or an empty slot.
ParticleType* ParticleType_Get(int32_t index);
int32_t ParticleType_CountExisting();
void ParticleType_FreeAll();

// The setters the particle actions call directly.
void ParticleType_SetShape(int32_t index, int32_t shape);
void ParticleType_SetSize(int32_t index, float minimum, float maximum, float increment, float wiggle);
void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2);
