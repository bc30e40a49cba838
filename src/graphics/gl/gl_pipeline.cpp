/*
 * Translates the values in a PipelineValues into OpenGL calls, with one function for each group of
 * state, and owns the sampler objects and uniform buffers, which are made on first use. Numeric
 * state codes pass through small lookup functions that have a fallback for codes they do not list.
 * Winding depends on both the cull mode and the orientation of the bound target, so the two
 * functions that receive these store their part and then share ApplyFrontFace. Pipeline_Release
 * deletes the objects and forgets what was learnt about the context, so later calls make them
 * anew.
 */
#include "graphics/gl/gl_pipeline.h"

#include <epoxy/gl.h>

#include "graphics/gl/gl_targets.h"
#include "graphics/state_manager.h"

namespace gl {

namespace {

GLuint samplers[8] = {};

// What each sampler object was last given. The state manager marks every stage whenever it restores a saved block of
// states (each frame's present does), so a stage is handed to the driver again only when what it samples with has
// changed: the driver otherwise revalidates its sampler and texture state on the next draw.
struct SamplerParameters {
    GLint minFilter, magFilter, wrapS, wrapT;
    float lodBias, minLod, maxLod, anisotropy;
    bool operator==(const SamplerParameters&) const = default;
};
SamplerParameters appliedSamplerParameters[8] = {};
// False until the stage's entry above has really been sent, so that the zeroed initial entry is
// not mistaken for applied parameters.
bool samplerParametersKnown[8] = {};
bool samplerBound[8] = {};
// Whether the context filters anisotropically: asked once per context, as the question walks its extension list.
enum class AnisotropySupport { Unknown, Absent, Present };
AnisotropySupport anisotropySupport = AnisotropySupport::Unknown;

bool AnisotropicFilteringSupported() {
    if (anisotropySupport == AnisotropySupport::Unknown) {
        anisotropySupport = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ? AnisotropySupport::Present
                                                                                          : AnisotropySupport::Absent;
    }
    return anisotropySupport == AnisotropySupport::Present;
}
GLuint constantBuffers[4] = {};
// Kept between calls because ApplyFrontFace needs the orientation and the cull mode together,
// while each arrives through a different function.
bool targetFlipped = true;
bool upperLeftOrigin = false;
uint32_t lastCullMode = 0;

// Code 1 and codes not listed become GL_ZERO.
GLenum BlendFactor(uint32_t f) {
    switch (f) {
        case 2: return GL_ONE;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_SRC_COLOR;
        case 5: return GL_SRC_ALPHA;
        case 6: return GL_ONE_MINUS_SRC_ALPHA;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 9: return GL_DST_COLOR;
        case 10: return GL_ONE_MINUS_DST_COLOR;
        case 11: return GL_SRC_ALPHA_SATURATE;
        case 14: return GL_CONSTANT_COLOR;
        case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
        default: return GL_ZERO;
    }
}

// The alpha channel reads colour factors as their alpha counterparts.
GLenum BlendFactorAlpha(uint32_t f) {
    // Codes 3 and 5 both give GL_SRC_ALPHA here, whereas BlendFactor turns 3 into GL_SRC_COLOR.
    switch (f) {
        case 3:
        case 5: return GL_SRC_ALPHA;
        case 4:
        case 6: return GL_ONE_MINUS_SRC_ALPHA;
        case 7:
        case 9: return GL_DST_ALPHA;
        case 8:
        case 10: return GL_ONE_MINUS_DST_ALPHA;
        case 2: return GL_ONE;
        case 11: return GL_SRC_ALPHA_SATURATE;
        case 14: return GL_CONSTANT_COLOR;
        case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
        default: return GL_ZERO;
    }
}

// Code 8 and unlisted codes, 0 among them, let every fragment pass.
GLenum CompareFunc(uint32_t f) {
    switch (f) {
        case 1: return GL_NEVER;
        case 2: return GL_LESS;
        case 3: return GL_EQUAL;
        case 4: return GL_LEQUAL;
        case 5: return GL_GREATER;
        case 6: return GL_NOTEQUAL;
        case 7: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// Codes 4 and 5 stop at the ends of the range while 7 and 8 wrap: incrementing an 8-bit 255 leaves
// 255 with code 4 and gives 0 with code 7.
GLenum StencilOp(uint32_t op) {
    switch (op) {
        case 2: return GL_ZERO;
        case 3: return GL_REPLACE;
        case 4: return GL_INCR;
        case 5: return GL_DECR;
        case 6: return GL_INVERT;
        case 7: return GL_INCR_WRAP;
        case 8: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

// Targets_Bind asks for three combinations: a render target (flipped, lower-left origin) gives
// GL_CCW, the plain back buffer (neither) gives GL_CW, and a back buffer standing in for a target
// (both) gives GL_CW again.
void ApplyFrontFace() {
    // Front faces are clockwise on screen; flipping the target vertically reverses the winding OpenGL sees, and the
    // upper-left origin reverses it again.
    glFrontFace(targetFlipped != upperLeftOrigin ? GL_CCW : GL_CW);
    // Mode 1 drops front faces and mode 2 back faces; other values, including the initial 0, turn
    // culling off.
    if (lastCullMode == 1 || lastCullMode == 2) {
        glEnable(GL_CULL_FACE);
        glCullFace(lastCullMode == 1 ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

}  // namespace

void Pipeline_ApplyBlend(const PipelineValues& v) {
    if (v.blendEnable) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(BlendFactor(v.sourceBlend), BlendFactor(v.destBlend), BlendFactorAlpha(v.sourceAlphaBlend),
                        BlendFactorAlpha(v.destAlphaBlend));
    glBlendEquation(GL_FUNC_ADD);
    // With a zero constant, GL_CONSTANT_COLOR acts as GL_ZERO and GL_ONE_MINUS_CONSTANT_COLOR as
    // GL_ONE.
    glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Bits 0 to 3 stand for red, green, blue and alpha: a mask of 7 writes the colour and leaves
    // the target's alpha alone.
    uint32_t mask = v.colourWriteMask & 15;
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

void Pipeline_ApplyDepthStencil(const PipelineValues& v) {
    // A stencil test alone also needs the shared depth-stencil buffer attached. Passing false does
    // not detach a buffer at once; that waits for the next Targets_Bind.
    Targets_UseDepth(v.depthEnable || v.stencilEnable);
    if (v.depthEnable) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // OpenGL writes no depth while GL_DEPTH_TEST is off, so this mask has an effect only together
    // with depthEnable.
    glDepthMask(v.depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(CompareFunc(v.depthFunc));
    if (v.stencilEnable) {
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    glStencilFunc(CompareFunc(v.stencilFunc), static_cast<GLint>(v.stencilRef), v.stencilReadMask & 0xFF);
    glStencilMask(v.stencilWriteMask & 0xFF);
    glStencilOp(StencilOp(v.stencilFail), StencilOp(v.stencilDepthFail), StencilOp(v.stencilPass));
}

void Pipeline_ApplyRasterizer(const PipelineValues& v) {
    // Fill modes 1 and 2 both draw outlines. A core profile accepts no face argument but
    // GL_FRONT_AND_BACK here.
    glPolygonMode(GL_FRONT_AND_BACK, (v.fillMode == 1 || v.fillMode == 2) ? GL_LINE : GL_FILL);
    lastCullMode = v.cullMode;
    ApplyFrontFace();
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The scissor stays on because ApplyViewport in the targets code sets it to the viewport
    // rectangle; clears and blits there switch it off and back on around themselves.
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_MULTISAMPLE);
}

void Pipeline_ApplySampler(int stage, const PipelineValues& v) {
    // A new sampler holds OpenGL's defaults and is bound nowhere, so both flags are reset with it.
    // This also covers the first use after Pipeline_Release, which zeroes the names but leaves the
    // flags.
    if (samplers[stage] == 0) {
        glGenSamplers(1, &samplers[stage]);
        glSamplerParameteri(samplers[stage], GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        samplerParametersKnown[stage] = samplerBound[stage] = false;
    }
    GLuint s = samplers[stage];
    // A mip filter of 2 overrides the other two filters: minification, magnification and mip
    // selection all become linear.
    bool anisotropic = v.mipFilter[stage] == 2;
    bool linearMin = anisotropic || v.minFilter[stage] == 1;
    bool linearMip = anisotropic || v.mipFilter[stage] == 1;
    // For example, a min filter of 1 with a mip filter of 0 gives GL_LINEAR_MIPMAP_NEAREST. The
    // choice is among mipmapped filters throughout, so minLod and maxLod bound the levels read.
    GLenum minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                 : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    // OpenGL rejects an anisotropy below 1, so a maxAnisotropy of 0 is raised to 1 when the
    // parameters are gathered.
    const float anisotropy = anisotropic ? static_cast<float>(v.maxAnisotropy[stage]) : 1.0f;
    const SamplerParameters p = {static_cast<GLint>(minFilter),
                                 (anisotropic || v.magFilter[stage] == 1) ? GL_LINEAR : GL_NEAREST,
                                 v.addressU[stage] != 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT,
                                 v.addressV[stage] != 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT,
                                 v.lodBias[stage],
                                 v.minLod[stage],
                                 v.maxLod[stage],
                                 anisotropy < 1.0f ? 1.0f : anisotropy};
    if (!samplerParametersKnown[stage] || !(appliedSamplerParameters[stage] == p)) {
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, p.minFilter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, p.magFilter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, p.wrapS);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, p.wrapT);
        glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, p.lodBias);
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, p.minLod);
        glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, p.maxLod);
        if (AnisotropicFilteringSupported()) glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, p.anisotropy);
        appliedSamplerParameters[stage] = p;
        samplerParametersKnown[stage] = true;
    }
    // The binding holds the sampler's name, not a copy of its parameters, so later parameter
    // changes need no new bind.
    if (!samplerBound[stage]) {
        glBindSampler(static_cast<GLuint>(stage), s);
        samplerBound[stage] = true;
    }
}

// The slot number serves both as the index into constantBuffers and as the binding point; Link in
// gl_shaders.cpp ties the shader blocks to the same numbers, so the two must change together.
void Pipeline_UploadConstants(ConstantSlot slot, const void* data, size_t size) {
    GLuint& buffer = constantBuffers[static_cast<uint32_t>(slot)];
    if (buffer == 0) glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    // A fresh store for every upload: writing into the store that queued drawing still reads would make the driver
    // wait until that drawing is done (a software rasteriser then idles while the next batch is built).
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(size), data, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(slot), buffer);
}

// Needs the context that owns the objects to be current. Zeroing the names makes a second call
// harmless and lets the next use create new objects.
void Pipeline_Release() {
    for (GLuint& s : samplers) {
        if (s != 0) glDeleteSamplers(1, &s);
        s = 0;
    }
    anisotropySupport = AnisotropySupport::Unknown;
    // A new context starts with a lower-left origin; with this reset, the next request for the
    // upper left counts as a change and reaches glClipControl.
    upperLeftOrigin = false;
    for (GLuint& b : constantBuffers) {
        if (b != 0) glDeleteBuffers(1, &b);
        b = 0;
    }
}

void Pipeline_SetTargetFlipped(bool flipped, bool upperLeft) {
    if (flipped == targetFlipped && upperLeft == upperLeftOrigin) return;
    // Called only when the origin changes, so a context that is never asked for an upper-left
    // origin never needs glClipControl, which OpenGL 3.3 lacks. The depth range argument is
    // OpenGL's default.
    if (upperLeft != upperLeftOrigin) glClipControl(upperLeft ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    // Both values must be stored before ApplyFrontFace, which reads them.
    targetFlipped = flipped;
    upperLeftOrigin = upperLeft;
    ApplyFrontFace();
}

// UseProgram in gl_shaders.cpp reads this at each draw to choose the sign of the shader's vertical
// flip.
bool Pipeline_TargetFlipped() { return targetFlipped; }

}  // namespace gl
