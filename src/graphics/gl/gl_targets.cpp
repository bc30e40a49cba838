#include "graphics/gl/gl_targets.h"

#include <epoxy/gl.h>

#include "graphics/gl/gl_pipeline.h"
#include "graphics/gl/gl_texture.h"

namespace gl {

namespace {

GLuint framebuffer = 0;
bool backBufferBound = true;
int32_t backBufferWidth = 1, backBufferHeight = 1;
int32_t viewport[4] = {0, 0, 1, 1};

void ApplyViewport() {
    int32_t y = backBufferBound ? backBufferHeight - viewport[1] - viewport[3] : viewport[1];
    glViewport(viewport[0], y, viewport[2], viewport[3]);
    glDepthRange(0.0, 1.0);
    glScissor(viewport[0], y, viewport[2] > 0 ? viewport[2] : 0, viewport[3] > 0 ? viewport[3] : 0);
}

}  // namespace

void Targets_Bind(const TextureDeviceRecord* const colour[4], const TextureDeviceRecord* depthSource) {
    bool any = depthSource != nullptr && depthSource->depth != 0;
    for (int i = 0; i < 4; ++i) any = any || colour[i] != nullptr;
    if (!any) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        backBufferBound = true;
        Pipeline_SetTargetFlipped(false);
        ApplyViewport();
        return;
    }
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4];
    for (int i = 0; i < 4; ++i) {
        GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        const TextureDeviceRecord* r = colour[i];
        if (r != nullptr && (r->flags & kTD_Multisampled)) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, r->twin);
        } else {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, r != nullptr ? r->texture : 0, 0);
        }
        drawBuffers[i] = r != nullptr ? attachment : GL_NONE;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthSource != nullptr ? depthSource->depth : 0);
    glDrawBuffers(4, drawBuffers);
    backBufferBound = false;
    Pipeline_SetTargetFlipped(true);
    ApplyViewport();
}

bool Targets_BackBufferBound() { return backBufferBound; }

void Targets_SetBackBufferSize(int32_t width, int32_t height) {
    backBufferWidth = width;
    backBufferHeight = height;
}

void Targets_Clear(bool colour, const float rgba[4], bool depthStencil, float depth, uint32_t stencil) {
    glDisable(GL_SCISSOR_TEST);
    if (colour) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (backBufferBound) {
            glClearBufferfv(GL_COLOR, 0, rgba);
        } else {
            for (GLint i = 0; i < 4; ++i) glClearBufferfv(GL_COLOR, i, rgba);
        }
    }
    if (depthStencil) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, static_cast<GLint>(stencil));
    }
    glEnable(GL_SCISSOR_TEST);
}

void Targets_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    viewport[0] = x, viewport[1] = y, viewport[2] = width, viewport[3] = height;
    ApplyViewport();
}

void Targets_Release() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
    backBufferBound = true;
}

}  // namespace gl
