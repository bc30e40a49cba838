// The render-target stack of the texture layer: per level, the four texture objects bound as render targets 0 to 3
// and the texture whose depth buffer is used. Level 0's target 0 is the screen target during a frame.
#pragma once

#include <cstdint>

struct TextureObject;

constexpr int32_t kRenderTargetLevels = 9;

bool GR_PushTargets();
bool GR_PopTargets();
bool GR_SetRenderTarget(int32_t index, TextureObject* object);
void GR_BindRenderTargets();
// Every target and depth source of every level that is the object becomes none.
void Surface_ForgetTexture(TextureObject* object);

int32_t GR_TargetLevel();
bool GR_IsTargetAtCurrentLevel(const TextureObject* object);
bool GR_IsDepthSourceAtCurrentLevel(const TextureObject* object);
bool GR_IsRenderTargetAnywhere(const TextureObject* object);
void GR_GetTargetsAtCurrentLevel(TextureObject* out[4]);
// Size of target 0 of the current level (or the back buffer); answers the number of targets set.
int32_t GR_CurrentTargetSize(int32_t& width, int32_t& height);
void GR_ResetTargetStack();
