#include "graphics/gl/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>

#include "graphics/gl/gl_targets.h"
#include "graphics/texture_object.h"

namespace gl {

namespace {

struct FormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

bool Lookup(int32_t format, FormatInfo& info) {
    switch (format) {
        case kTextureFormatRGBA8: info = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}; return true;
        case kTextureFormatRGB565: info = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
        case kTextureFormatR16F: info = {GL_R16F, GL_RED, GL_HALF_FLOAT}; return true;
        case kTextureFormatR32F: info = {GL_R32F, GL_RED, GL_FLOAT}; return true;
        default: return false;
    }
}

GLuint readFramebuffer = 0;

// Creating and filling a texture binds it on unit 0, whose binding the texture stages record as the one drawing
// samples: what was bound there is put back, or the next draw of the recorded texture would sample this one.
class KeptUnitZeroBinding {
public:
    KeptUnitZeroBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture); }
    ~KeptUnitZeroBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture)); }
    KeptUnitZeroBinding(const KeptUnitZeroBinding&) = delete;
    KeptUnitZeroBinding& operator=(const KeptUnitZeroBinding&) = delete;

private:
    GLint m_texture = 0;
};

// The application surface is copied onto the screen target every frame and the present then copies the screen
// target to the back buffer: each copy is a pass over the whole window on the CPU of a software rasteriser. So a
// whole copy is only noted: the present fills the back buffer from the source directly, and when the source is next
// cleared whole (the next frame's drawing starts so) the two records exchange textures, so no texel is copied.
TextureDeviceRecord* copySource = nullptr;
TextureDeviceRecord* copyDestination = nullptr;

// The texture bound on each sampling stage, to find one that reads a copy's destination or must follow an exchange.
constexpr int32_t kSamplingStageCount = 16;
GLuint stageTextures[kSamplingStageCount] = {};

void CarryOutCopy() {
    if (copySource == nullptr) return;
    glCopyImageSubData(copySource->texture, GL_TEXTURE_2D, 0, 0, 0, 0, copyDestination->texture, GL_TEXTURE_2D, 0, 0,
                       0, 0, copySource->width, copySource->height, 1);
    copySource = copyDestination = nullptr;
}

void BindOnStage(int32_t stage, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
    if (stage >= 0 && stage < kSamplingStageCount) stageTextures[stage] = texture;
}

}  // namespace

bool Texture_Create(TextureDeviceRecord& record, bool renderTarget, bool depth) {
    FormatInfo info;
    if (!Lookup(record.format, info)) return false;
    // An eight-bit render target is kept in blue-green-red-alpha order (the unsized format takes the order of the
    // pixels it is made from): the software rasteriser's fast copy and blend paths only draw into that order. The
    // texels read and sample as before. A multisampled one keeps the sized format its twin is resolved from.
    if (renderTarget && record.samples <= 1 && record.format == kTextureFormatRGBA8) {
        info = {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE};
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    const KeptUnitZeroBinding kept;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int32_t level = 0, w = record.width, h = record.height; level < record.levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(info.internalFormat), w, h, 0, info.format, info.type,
                     nullptr);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, record.levels - 1);
    record.texture = texture;
    if (renderTarget && record.samples > 1) {
        glGenRenderbuffers(1, &record.twin);
        glBindRenderbuffer(GL_RENDERBUFFER, record.twin);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, record.samples, info.internalFormat, record.width,
                                         record.height);
        record.flags |= kTD_Multisampled;
    }
    if (renderTarget && depth) {
        glGenRenderbuffers(1, &record.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, record.depth);
        if (record.flags & kTD_Multisampled) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, record.samples, GL_DEPTH24_STENCIL8, record.width,
                                             record.height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, record.width, record.height);
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        Texture_Release(record);
        return false;
    }
    return true;
}

void Texture_UploadLevel(const TextureDeviceRecord& record, int32_t level, int32_t width, int32_t height,
                         const uint8_t* pixels) {
    FormatInfo info;
    if (!Lookup(record.format, info)) return;
    Targets_FinishClear();
    Texture_FinishCopyInvolving(record.texture);
    const KeptUnitZeroBinding kept;
    glBindTexture(GL_TEXTURE_2D, record.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, info.format, info.type, pixels);
}

void Texture_UpdateRegion(const TextureDeviceRecord& record, int32_t x, int32_t y, int32_t width, int32_t height,
                          const uint8_t* pixels, int32_t rowPitch) {
    FormatInfo info;
    if (!Lookup(record.format, info)) return;
    Targets_FinishClear();
    Texture_FinishCopyInvolving(record.texture);
    int32_t bytesPerPixel = GR_BytesPerPixel(record.format);
    const KeptUnitZeroBinding kept;
    glBindTexture(GL_TEXTURE_2D, record.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPitch / bytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, info.format, info.type, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Texture_Resolve(TextureDeviceRecord& record) {
    if (!(record.flags & kTD_Multisampled)) return;
    Targets_FinishClear();
    Texture_FinishCopyInvolving(record.texture);
    GLint drawBinding = 0, readBinding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    GLuint framebuffers[2];
    glGenFramebuffers(2, framebuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, record.twin);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, record.texture, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, record.width, record.height, 0, 0, record.width, record.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
    glDeleteFramebuffers(2, framebuffers);
}

bool Texture_CopyWhole(TextureDeviceRecord& source, TextureDeviceRecord& destination) {
    // The back buffer bound in the destination's place (it stands in for the screen target) is drawn on instead: a
    // software rasteriser copies onto it on the calling thread, and draws on its own threads.
    if (Targets_BackBufferBound()) {
        Targets_BeforeOverwritingBackBuffer();
        return false;
    }
    static const bool copies = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    if (!copies) return false;
    Targets_FinishClearBeforeOverwriting(destination.texture);
    if (copySource == &source && copyDestination == &destination) return true;
    CarryOutCopy();  // one copy waits at a time
    copySource = &source;
    copyDestination = &destination;
    return true;
}

void Texture_FinishCopyInvolving(uint32_t texture) {
    if (copySource != nullptr && texture != 0 &&
        (texture == copySource->texture || texture == copyDestination->texture)) {
        CarryOutCopy();
    }
}

void Texture_FinishCopyOnto(uint32_t texture) {
    if (copyDestination != nullptr && texture != 0 && texture == copyDestination->texture) CarryOutCopy();
}

void Texture_FinishCopyBeforeDraw(const uint32_t boundColour[4]) {
    if (copySource == nullptr) return;
    for (int32_t i = 0; i < 4; ++i) Texture_FinishCopyInvolving(boundColour[i]);
    for (GLuint texture : stageTextures) Texture_FinishCopyOnto(texture);
}

uint32_t Texture_Texels(const TextureDeviceRecord& record) {
    return &record == copyDestination ? copySource->texture : record.texture;
}

uint32_t Texture_BeforeWholeClear(uint32_t texture) {
    if (copySource == nullptr || texture == 0) return texture;
    if (texture == copyDestination->texture) {
        copySource = copyDestination = nullptr;
        return texture;
    }
    if (texture != copySource->texture) return texture;
    const GLuint texels = copySource->texture, stale = copyDestination->texture;
    copyDestination->texture = texels;
    copySource->texture = stale;
    copySource = copyDestination = nullptr;
    // A stage keeps sampling the record it was bound for.
    for (int32_t stage = 0; stage < kSamplingStageCount; ++stage) {
        if (stageTextures[stage] == texels) {
            BindOnStage(stage, stale);
        } else if (stageTextures[stage] == stale) {
            BindOnStage(stage, texels);
        }
    }
    return stale;
}

void Texture_Release(TextureDeviceRecord& record) {
    Targets_FinishClear();
    if (&record == copyDestination) copySource = copyDestination = nullptr;
    if (&record == copySource) CarryOutCopy();
    if (record.texture != 0) glDeleteTextures(1, &record.texture);
    if (record.twin != 0) glDeleteRenderbuffers(1, &record.twin);
    Targets_ForgetDepth(record.depth);
    if (record.depth != 0) glDeleteRenderbuffers(1, &record.depth);
    record.texture = record.twin = record.depth = 0;
}

void Texture_Bind(int32_t stage, const TextureDeviceRecord* record) {
    BindOnStage(stage, record != nullptr ? record->texture : 0);
}

bool Texture_Read(const TextureDeviceRecord& record, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint8_t* pixels, int32_t rowPitch) {
    FormatInfo info;
    if (!Lookup(record.format, info) || record.format != kTextureFormatRGBA8) return false;
    Targets_FinishClear();
    Texture_FinishCopyOnto(record.texture);
    GLint readBinding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    if (readFramebuffer == 0) glGenFramebuffers(1, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, record.texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowPitch / 4);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    return complete;
}

int32_t Texture_MaxSamples() {
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

void Texture_ReleaseShared() {
    if (readFramebuffer != 0) glDeleteFramebuffers(1, &readFramebuffer);
    readFramebuffer = 0;
    copySource = copyDestination = nullptr;
    std::fill(std::begin(stageTextures), std::end(stageTextures), 0u);
}

}  // namespace gl
