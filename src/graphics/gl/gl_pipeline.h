// Pipeline state on the OpenGL device: blend, depth-stencil and rasterizer state, the eight sampler objects and
// the uniform buffers of the built-in shaders.
#pragma once

#include <cstddef>
#include <cstdint>

struct PipelineValues;

namespace gl {

// Uniform-buffer binding points of the built-in shaders.
enum class ConstantSlot : uint32_t { Matrices = 0, VertexMaterial = 1, Lights = 2, PixelMaterial = 3 };

void Pipeline_ApplyBlend(const PipelineValues& v);
void Pipeline_ApplyDepthStencil(const PipelineValues& v);
void Pipeline_ApplyRasterizer(const PipelineValues& v);
void Pipeline_ApplySampler(int stage, const PipelineValues& v);
void Pipeline_UploadConstants(ConstantSlot slot, const void* data, size_t size);
void Pipeline_Release();

// Render targets are drawn upside down in OpenGL terms so that their memory rows run from the top as the rest of
// the graphics layer expects; the back buffer is not. The winding of front faces follows.
void Pipeline_SetTargetFlipped(bool flipped, bool upperLeftOrigin);
bool Pipeline_TargetFlipped();

}  // namespace gl
