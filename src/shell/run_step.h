// One game step: the stages in their fixed order, the flush of the pending instance lists after each stage, the
// early end when a room change becomes pending, the per-instance pre-pass and delta_time.
#pragma once

#include <cstdint>

class CInstance;

// One step at time now (microseconds of the frame clock).
void Run_Step(int64_t now);
// Applies the pending activation, object and depth changes of the step.
void Run_FlushInstanceLists();
// Advances the instance's image by its speed (scaled by its sprite's playback speed in the new format) and wraps it
// once over its image count, running the animation-end event when it wraps. An instance with no images (no
// sprite) does not wrap.
void Run_AnimateInstance(CInstance* instance);
// The motion stage: each active instance moves by its speed. Answers whether a physics world was stepped.
bool HandleInstanceMovement();
