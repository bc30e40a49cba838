// Small routines the graphics built-ins share: the sprite-and-subimage reader of the sprite draw built-ins and the
// colour channels for compiled code; array results and pixel fixes come with it.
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

