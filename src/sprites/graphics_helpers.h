// Small routines the graphics built-ins share: the sprite-and-subimage reader of the sprite draw built-ins, the colour
// channels for compiled code, and the colour quantiser set-up and open-GIF list of the animated-GIF writer; array
// results and pixel fixes come with it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/array_results.h"
#include "core/tagged_value.h"
#include "graphics/pixels.h"

class CInstance;
class CSprite;

// Argument 1 is the subimage (below 0: the floor of self's image index), argument 0 the sprite. False, with
// "Trying to draw non-existing sprite." reported, when the sprite does not exist.
bool Sprite_ReadDrawArgs(CInstance* self, TaggedValue* args, CSprite*& sprite, int32_t& subimage);

// The channels of a 0xBBGGRR colour.
int32_t ColourGetRed_Direct(int64_t colour);
int32_t ColourGetGreen_Direct(int64_t colour);
int32_t ColourGetBlue_Direct(int64_t colour);

// The set-up of the neural-network colour quantiser (a network of 256 entries) that the GIF writer runs per frame.
struct NeuQuant {
    int32_t cycles, reserved, background, usable, last;
    int32_t initialRadius, radiusBiasShift, radiusBias, initialBiasedRadius, radiusDecrement;
    int32_t alphaBiasShift, initialAlpha;
    double gamma, beta, betaGamma;
    double working[2];
    int32_t sampleFactor;
};
// Fills the fields; a sample factor outside 1..30 raises "Sample must be 1..30".
void NeuQuant_Init(NeuQuant& quantiser, int32_t sampleFactor);

// The open GIF writers (an empty entry is null); the capacity doubles when every entry is used.
struct GifWriter;
inline std::vector<GifWriter*> OpenGifs;
// The first empty entry, growing the list (1 entry at first, then double) when there is none.
int32_t GifList_FindFreeSlot();
