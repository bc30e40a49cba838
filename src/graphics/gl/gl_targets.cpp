#include "graphics/gl/gl_targets.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "graphics/gl/gl_pipeline.h"
#include "graphics/gl/gl_texture.h"

namespace gl {

namespace {

GLuint framebuffer = 0;
GLuint copyFramebuffer = 0;  // reads the target copied onto the back buffer
bool backBufferBound = true;
bool backBufferWritten = false;
bool backBufferDrawn = false;       // drawn or copied on since the last swap or hand-over
bool backBufferHoldsClear = false;  // a whole clear carried out, and nothing drawn since
float backBufferClearColour[4] = {};
uint32_t backBufferChanges = 0;       // draws, copies and clears carried out on the back buffer, counted
bool backBufferClearedFirst = false;  // cleared whole before anything was drawn on it since the last hand-over
GLuint backBufferDepth = 0;           // the depth-stencil buffer of the target the back buffer stands in for
// The back buffer stands in for a render target: it is drawn on as the target's texture is, flipped and with the
// window's origin at its top left, so that every edge falls on the same pixels.
bool backBufferAsTarget = false;
const TextureDeviceRecord* backBufferBacking = nullptr;
// A fence after each of the last two swaps: a swap that keeps the back buffer's pixels waits for nothing, and the
// software rasteriser queues every frame it has not finished, each with its own scene memory, without bound.
GLsync framesInFlight[2] = {nullptr, nullptr};
uint32_t swapCount = 0;
bool backBufferLost = false;
int32_t backBufferWidth = 1, backBufferHeight = 1;
int32_t viewport[4] = {0, 0, 1, 1};

// The depth-stencil buffer of the bound targets is attached only while a depth or stencil test runs: without one
// the software rasteriser takes its fast paths for plain copies and blends. A clear of a buffer that is not
// attached waits until the buffer is attached.
GLuint targetDepth = 0;
bool depthAttached = false;
bool depthInUse = false;

struct PendingDepthClear {
    GLuint buffer;
    float depth;
    GLint stencil;
};
std::vector<PendingDepthClear> pendingDepthClears;

// A colour clear of render targets or the back buffer is kept until their pixels are needed: the screen target is
// cleared every frame just before the application surface is copied over all of it, and a clear the software
// rasteriser carries out is a pass over the whole target that the copy then waits for. The bound targets do not
// change while it waits.
bool colourClearPending = false;
float pendingColour[4] = {0, 0, 0, 0};
GLuint boundColourTextures[4] = {0, 0, 0, 0};  // 0 also for a multisampled target, whose twin is drawn into

void ClearBoundColour(const float rgba[4]) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (backBufferBound) {
        ++backBufferChanges;
        backBufferHoldsClear = !backBufferDrawn;
        std::copy(rgba, rgba + 4, backBufferClearColour);
        // Mesa's software rasteriser leaves an off-screen window's buffer as it was for glClearBufferfv.
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        for (GLint i = 0; i < 4; ++i) glClearBufferfv(GL_COLOR, i, rgba);
    }
}

void ClearAttachedDepth(float depth, GLint stencil) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil);
}

void AttachTargetDepth() {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
    depthAttached = true;
    for (auto it = pendingDepthClears.begin(); it != pendingDepthClears.end(); ++it) {
        if (it->buffer != targetDepth) continue;
        GLboolean depthMask = GL_TRUE;
        GLint stencilMask = 0xFF;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
        glDisable(GL_SCISSOR_TEST);
        ClearAttachedDepth(it->depth, it->stencil);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(depthMask);
        glStencilMask(static_cast<GLuint>(stencilMask));
        pendingDepthClears.erase(it);
        return;
    }
}

void DeferDepthClear(GLuint buffer, float depth, GLint stencil) {
    for (PendingDepthClear& pending : pendingDepthClears) {
        if (pending.buffer == buffer) {
            pending.depth = depth;
            pending.stencil = stencil;
            return;
        }
    }
    pendingDepthClears.push_back({buffer, depth, stencil});
}

// Reads come from the buffer drawn into: an off-screen window's surface may start out reading the front buffer,
// which it does not have.
void BindBackBufferForReading() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
}

void ApplyViewport() {
    int32_t y = backBufferBound ? backBufferHeight - viewport[1] - viewport[3] : viewport[1];
    glViewport(viewport[0], y, viewport[2], viewport[3]);
    glDepthRange(0.0, 1.0);
    glScissor(viewport[0], y, viewport[2] > 0 ? viewport[2] : 0, viewport[3] > 0 ? viewport[3] : 0);
}

}  // namespace

void Targets_Bind(const TextureDeviceRecord* const colour[4], const TextureDeviceRecord* depthSource) {
    Targets_FinishClear();
    bool any = depthSource != nullptr && depthSource->depth != 0;
    for (int i = 0; i < 4; ++i) any = any || colour[i] != nullptr;
    if (!any) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        backBufferBound = true;
        std::fill(std::begin(boundColourTextures), std::end(boundColourTextures), 0u);
        Pipeline_SetTargetFlipped(backBufferAsTarget, backBufferAsTarget);
        ApplyViewport();
        return;
    }
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4];
    GLsizei drawBufferCount = 0;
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
        boundColourTextures[i] = r != nullptr && !(r->flags & kTD_Multisampled) ? r->texture : 0;
        if (r != nullptr) drawBufferCount = i + 1;
    }
    targetDepth = depthSource != nullptr ? depthSource->depth : 0;
    if (depthInUse && targetDepth != 0) {
        AttachTargetDepth();
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        depthAttached = false;
    }
    // Trailing unused slots are left out: a framebuffer with one colour buffer can be drawn by the software
    // rasteriser's fast paths.
    glDrawBuffers(drawBufferCount > 0 ? drawBufferCount : 1, drawBuffers);
    backBufferBound = false;
    Pipeline_SetTargetFlipped(true, false);
    ApplyViewport();
}

bool Targets_BackBufferBound() { return backBufferBound; }

int32_t Targets_BottomUpHeight() { return backBufferBound ? backBufferHeight : 0; }

void Targets_SetBackBufferSize(int32_t width, int32_t height) {
    backBufferWidth = width;
    backBufferHeight = height;
}

void Targets_Clear(bool colour, const float rgba[4], bool depthStencil, float depth, uint32_t stencil) {
    if (colour) {
        for (GLenum i = 0; i < 4 && !backBufferBound; ++i) {
            const GLuint cleared = Texture_BeforeWholeClear(boundColourTextures[i]);
            if (cleared == boundColourTextures[i]) continue;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, cleared, 0);
            boundColourTextures[i] = cleared;
        }
        backBufferWritten = backBufferWritten || backBufferBound;
        backBufferClearedFirst = backBufferClearedFirst || (backBufferBound && !backBufferDrawn);
        // A later clear replaces the waiting one: nothing can have seen the pixels in between.
        colourClearPending = true;
        std::copy(rgba, rgba + 4, pendingColour);
    }
    glDisable(GL_SCISSOR_TEST);
    if (depthStencil) {
        if (backBufferBound && backBufferDepth != 0) {
            DeferDepthClear(backBufferDepth, depth, static_cast<GLint>(stencil));
        } else if (backBufferBound || depthAttached) {
            ClearAttachedDepth(depth, static_cast<GLint>(stencil));
        } else if (targetDepth != 0) {
            DeferDepthClear(targetDepth, depth, static_cast<GLint>(stencil));
        }
    }
    glEnable(GL_SCISSOR_TEST);
}

void Targets_BeforeDraw() {
    if (backBufferBound && !backBufferWritten) {
        if (backBufferBacking == nullptr || !Targets_CopyToBackBuffer(*backBufferBacking)) backBufferLost = true;
        backBufferWritten = true;
    }
    if (backBufferBound) {
        ++backBufferChanges;
        backBufferDrawn = true;
        backBufferHoldsClear = false;
    }
    Texture_FinishCopyBeforeDraw(boundColourTextures);
    Targets_FinishClear();
}

void Targets_FinishClear() {
    if (!colourClearPending) return;
    colourClearPending = false;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glDisable(GL_SCISSOR_TEST);
    ClearBoundColour(pendingColour);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
}

void Targets_FinishClearBeforeOverwriting(uint32_t texture) {
    if (colourClearPending && texture != 0 && boundColourTextures[0] == texture && boundColourTextures[1] == 0 &&
        boundColourTextures[2] == 0 && boundColourTextures[3] == 0) {
        colourClearPending = false;
    }
    Targets_FinishClear();
}

void Targets_BeforeOverwritingBackBuffer() {
    if (backBufferBound) colourClearPending = false;
    Targets_FinishClear();
}

void Targets_UseDepth(bool inUse) {
    depthInUse = inUse;
    if (inUse && !backBufferBound && targetDepth != 0 && !depthAttached) AttachTargetDepth();
}

void Targets_ForgetDepth(uint32_t buffer) {
    if (buffer == 0) return;
    std::erase_if(pendingDepthClears, [buffer](const PendingDepthClear& p) { return p.buffer == buffer; });
    if (backBufferDepth == buffer) backBufferDepth = 0;
    if (targetDepth == buffer) {
        targetDepth = 0;
        depthAttached = false;
    }
}

bool Targets_MatchesBackBuffer(const TextureDeviceRecord& target) {
    return (target.flags & kTD_Multisampled) == 0 && target.width == backBufferWidth &&
           target.height == backBufferHeight;
}

bool Targets_CopyToBackBuffer(const TextureDeviceRecord& source) {
    if (!backBufferBound || source.texture == 0 || !Targets_MatchesBackBuffer(source)) {
        Targets_FinishClear();
        return false;
    }
    // Every pixel is replaced, alpha too: a clear still waiting would be overwritten unseen.
    colourClearPending = false;
    backBufferWritten = backBufferDrawn = true;
    backBufferHoldsClear = false;
    ++backBufferChanges;
    if (copyFramebuffer == 0) glGenFramebuffers(1, &copyFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Texture_Texels(source), 0);
    glDisable(GL_SCISSOR_TEST);
    // The target's rows run from the top, the back buffer's from the bottom.
    glBlitFramebuffer(0, 0, source.width, source.height, 0, source.height, source.width, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

void Targets_CopyFromBackBuffer(TextureDeviceRecord& destination) {
    Targets_FinishClear();
    // A copy onto the texture still waiting is dropped, one from it done first (see Texture_BeforeWholeClear).
    Texture_BeforeWholeClear(destination.texture);
    GLint drawBinding = 0, readBinding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    if (copyFramebuffer == 0) glGenFramebuffers(1, &copyFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFramebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination.texture, 0);
    BindBackBufferForReading();
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, destination.width, destination.height, 0, destination.height, destination.width, 0,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
}

bool Targets_ReadBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pixels, int32_t rowPitch) {
    Targets_FinishClear();
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint readBinding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    BindBackBufferForReading();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowPitch / 4);
    glReadPixels(x, backBufferHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    // The back buffer's rows run from the bottom.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + static_cast<ptrdiff_t>(top) * rowPitch,
                         pixels + static_cast<ptrdiff_t>(top) * rowPitch + static_cast<ptrdiff_t>(rowBytes),
                         pixels + static_cast<ptrdiff_t>(bottom) * rowPitch);
    }
    return glGetError() == GL_NO_ERROR;
}

bool Targets_BackBufferWritten() { return backBufferWritten; }

void Targets_SetBackBufferBacking(const TextureDeviceRecord* backing) { backBufferBacking = backing; }

bool Targets_TakeBackBufferLost() { return std::exchange(backBufferLost, false); }

bool Targets_BackBufferDrawn() { return backBufferDrawn; }

uint32_t Targets_BackBufferChanges() { return backBufferChanges; }

bool Targets_BackBufferClearedFirst() { return backBufferClearedFirst; }

bool Targets_TakeBackBufferClear(float rgba[4]) {
    if (!backBufferBound || backBufferDrawn || !(colourClearPending || backBufferHoldsClear)) return false;
    const float* colour = colourClearPending ? pendingColour : backBufferClearColour;
    std::copy(colour, colour + 4, rgba);
    colourClearPending = backBufferHoldsClear = false;
    return true;
}

void Targets_HandOverBackBuffer(const TextureDeviceRecord* backing, bool holdsPixels, uint32_t depth,
                                bool asTarget) {
    backBufferDepth = depth;
    backBufferAsTarget = asTarget;
    backBufferWritten = holdsPixels;
    backBufferDrawn = backBufferHoldsClear = backBufferLost = backBufferClearedFirst = false;
    backBufferBacking = backing;
}

void Targets_BeforeSwap(bool swapKeepsPixels) {
    Targets_FinishClear();
    backBufferWritten = backBufferWritten && swapKeepsPixels;
    backBufferDrawn = backBufferHoldsClear = false;
}

void Targets_AfterSwap() {
    GLsync& slot = framesInFlight[swapCount++ % 2];
    if (slot != nullptr) {
        // The frame two swaps back must be done before a third is queued.
        glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(slot);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Targets_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    viewport[0] = x, viewport[1] = y, viewport[2] = width, viewport[3] = height;
    ApplyViewport();
}

void Targets_Release() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
    if (copyFramebuffer != 0) glDeleteFramebuffers(1, &copyFramebuffer);
    copyFramebuffer = 0;
    for (GLsync& fence : framesInFlight) {
        if (fence != nullptr) glDeleteSync(fence);
        fence = nullptr;
    }
    swapCount = 0;
    backBufferBound = true;
    backBufferWritten = backBufferDrawn = backBufferHoldsClear = backBufferLost = backBufferClearedFirst = false;
    backBufferBacking = nullptr;
    backBufferDepth = 0;
    backBufferAsTarget = false;
    targetDepth = 0;
    depthAttached = false;
    pendingDepthClears.clear();
    colourClearPending = false;
    std::fill(std::begin(boundColourTextures), std::end(boundColourTextures), 0u);
}

}  // namespace gl
