// Keeps instance bounding boxes in step with a sprite whose origin, box or frames changed.
#pragma once

#include <cstdint>

// Every instance of the current room, active or deactivated, whose sprite is the given one has its bounding box
// marked out of date and recomputed at once.
void Sprite_RefreshInstances(int32_t spriteIndex);
