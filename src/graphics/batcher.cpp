#include "graphics/batcher.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/gl/gl_shaders.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/render_targets.h"
#include "graphics/screen_frame.h"
#include "graphics/shader_resource.h"
#include "graphics/state_manager.h"
#include "graphics/texture_object.h"
#include "graphics/vertex_format.h"
#include "graphics/view.h"

BatchState batch = {nullptr, 0, 0, -1, nullptr, 0, 0, 0, true, nullptr, nullptr, 0, 0};
BatchCounters batchCounters;

namespace {

Matrix4x4 matrices[5] = {
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
};

constexpr uint32_t kNodeDynamic = 0x2;

// Drawing is handed to the device once this many vertices are queued since the last hand-over, so that a software
// rasteriser works on the first batches of a frame while the later ones are built (it starts only on a hand-over,
// a target switch or a full queue). Fewer vertices would not pay for the device's cost of starting on them.
constexpr int32_t kBatchSubmitVertices = 8192;
int32_t verticesSinceSubmit = 0;

VertexBufferNode* NewRingNode(uint32_t bytes, int32_t format, int32_t stride) {
    VertexBufferNode* node = new VertexBufferNode{};
    uint32_t size = bytes > static_cast<uint32_t>(GR_Batch_MaxBytes()) ? bytes
                                                                      : static_cast<uint32_t>(GR_Batch_MaxBytes());
    GR_VertexBuffer_Create(node, format, static_cast<int32_t>(size / static_cast<uint32_t>(stride)), kNodeDynamic);
    if (batch.firstNode == nullptr) {
        batch.firstNode = node;
    } else {
        VertexBufferNode* last = batch.firstNode;
        while (last->next != nullptr) last = last->next;
        last->next = node;
    }
    ++batch.nodeCount;
    return node;
}

// The ring buffer that takes the next bytes: the current node while it has room, else the first node after it
// that was last mapped in an earlier frame, else a new node.
VertexBufferNode* ChooseRingNode(uint32_t bytes, int32_t format, int32_t stride) {
    VertexBufferNode* current = batch.currentNode;
    if (current != nullptr) {
        uint32_t s = static_cast<uint32_t>(stride);
        current->offset = (current->offset + s - 1) / s * s;
        if (current->capacity >= current->offset + bytes) return current;
        for (VertexBufferNode* node = current->next != nullptr ? current->next : batch.firstNode; node != current;
             node = node->next != nullptr ? node->next : batch.firstNode) {
            ++batchCounters.nodesSearched;
            if (node->capacity >= bytes && node->frameStamp < batch.frameNumber) {
                node->offset = 0;
                return node;
            }
        }
    }
    return NewRingNode(bytes, format, stride);
}

// Without alpha test and fog the textured program drops both, and a copy of the texture (every vertex white and
// opaque) also drops the colour: the rasteriser then takes its fast paths for plain and copying shaders. A render
// target sampled with a colour keeps the full program: the software rasteriser's fast path for a target drawn texel
// for pixel gets texels times colour wrong (nothing or garbage is written), and the full program never takes it.
gl::BuiltinProgram ProgramFor(int32_t format, bool whiteVertices) {
    switch (format) {
        case kFormatPosColour: return gl::BuiltinProgram::Colour;
        case kFormatUVColourPos: {
            if (stateManager.values.alphaTest || stateManager.values.fogEnable) return gl::BuiltinProgram::Textured2D;
            if (whiteVertices) return gl::BuiltinProgram::Copy2D;
            const TextureObject* texture = GR_GetStageTexture(0);
            const bool target = texture != nullptr && (texture->flags & kTO_RenderTarget) != 0;
            return target ? gl::BuiltinProgram::Textured2D : gl::BuiltinProgram::Plain2D;
        }
        default: return stateManager.lighting ? gl::BuiltinProgram::Lit3D : gl::BuiltinProgram::Unlit3D;
    }
}

bool AllVerticesWhite(const uint8_t* vertices, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t colour;
        std::memcpy(&colour, vertices + i * sizeof(Vertex_UVColourPos) + offsetof(Vertex_UVColourPos, colour),
                    sizeof colour);
        if (colour != 0xFFFFFFFFu) return false;
    }
    return true;
}

// A user format is drawn by the built-in shaders: lit when it has normals and lighting is on, textured when it has
// texture coordinates, else with colour alone.
gl::BuiltinProgram ProgramForLayout(const gl::VertexLayout& layout) {
    if (layout.attributes[3].components != 0 && stateManager.lighting) return gl::BuiltinProgram::Lit3D;
    return layout.attributes[2].components != 0 ? gl::BuiltinProgram::Textured2D : gl::BuiltinProgram::Colour;
}

// The applied user shader draws with its own program, its constant buffers and the input layout of the format; a
// format it has no layout for draws nothing.
void DrawWithShader(ShaderProgram& program, int32_t type, int32_t vertexCount, uint32_t byteOffset, int32_t format,
                    int32_t stride, uint32_t buffer) {
    InputLayoutCacheEntry* layout = ShaderProgram_GetInputLayout(program, format);
    if (layout == nullptr) return;
    if (stateManager.values.depthEnable || stateManager.values.stencilEnable) GR_Screen_BeforeDepthTest();
    stateManager.Flush(true);
    ShaderProgram_BindConstants(program);
    gl::UserShader_Draw(program.device, layout->vertexArray, layout->attributes, stride, buffer, type, byteOffset,
                        vertexCount);
    ++batchCounters.draws;
}

// The texture stage a draw's texture goes to: the applied shader's base texture register, none (-1) when its
// program has no zk_BaseTexture, so that the textures texture_set_stage put on the stages stay; stage 0 for the
// built-in shaders (also drawing for a shader without a program).
int32_t BaseTextureStage() {
    const ShaderResource* shader = Shader_Applied();
    return shader != nullptr && shader->program >= 0 ? shader->baseTextureRegister : 0;
}

void DrawBuiltin(int32_t type, int32_t vertexCount, uint32_t byteOffset, int32_t format, uint32_t buffer,
                 bool whiteVertices) {
    int32_t stride = GR_Format_Stride(format);
    if (stride == 1 || !gl::Shaders_Ready()) {
        debugOutputConsole.Output("Draw failed due to invalid input layout\n");
        return;
    }
    if (ShaderProgram* program = Shader_AppliedProgram(); program != nullptr && program->device.program != 0) {
        DrawWithShader(*program, type, vertexCount, byteOffset, format, stride, buffer);
        return;
    }
    if (stateManager.values.depthEnable || stateManager.values.stencilEnable) GR_Screen_BeforeDepthTest();
    stateManager.Flush(true);
    if ((format & kUserVertexFormatBit) != 0) {
        const gl::VertexLayout& layout = VertexFormat_Find(format)->layout;
        gl::Shaders_DrawLayout(ProgramForLayout(layout), layout, buffer, type, byteOffset, vertexCount);
    } else {
        gl::Shaders_Draw(ProgramFor(format, whiteVertices), stride, buffer, type, byteOffset, vertexCount);
    }
    ++batchCounters.draws;
}

// Where a vertex lands on the bound target, in pixels from its top-left corner; false unless it lands on a plane
// (w of 1), as the 2D matrices put it.
bool TargetPixelOf(const Vertex_UVColourPos& vertex, int32_t width, int32_t height, float& px, float& py) {
    const Matrix4x4& m = matrices[kMatrixWorldViewProjection];
    const float cx = vertex.x * m(0, 0) + vertex.y * m(1, 0) + vertex.z * m(2, 0) + m(3, 0);
    const float cy = vertex.x * m(0, 1) + vertex.y * m(1, 1) + vertex.z * m(2, 1) + m(3, 1);
    const float cw = vertex.x * m(0, 3) + vertex.y * m(1, 3) + vertex.z * m(2, 3) + m(3, 3);
    if (std::fabs(cw - 1.0f) > 1e-6f) return false;
    px = (cx + 1.0f) * 0.5f * static_cast<float>(width);
    py = (1.0f - cy) * 0.5f * static_cast<float>(height);
    return true;
}

// Two triangles, each on three corners of the texture drawn texel for pixel over the whole target, that leave out
// opposite corners: together they cover the target exactly once.
bool CoversTargetTexelForPixel(const uint8_t* staging, int32_t width, int32_t height) {
    constexpr float kPixelSlack = 1.0f / 64.0f;
    int32_t missing[2] = {};
    for (int32_t triangle = 0; triangle < 2; ++triangle) {
        int32_t corners = 0;
        for (int32_t i = 0; i < 3; ++i) {
            Vertex_UVColourPos vertex;
            std::memcpy(&vertex, staging + (triangle * 3 + i) * sizeof vertex, sizeof vertex);
            if ((vertex.u != 0.0f && vertex.u != 1.0f) || (vertex.v != 0.0f && vertex.v != 1.0f)) return false;
            float px, py;
            if (!TargetPixelOf(vertex, width, height, px, py) ||
                std::fabs(px - vertex.u * static_cast<float>(width)) > kPixelSlack ||
                std::fabs(py - vertex.v * static_cast<float>(height)) > kPixelSlack) {
                return false;
            }
            corners |= 1 << (static_cast<int32_t>(vertex.u) + 2 * static_cast<int32_t>(vertex.v));
        }
        if (std::popcount(static_cast<uint32_t>(corners)) != 3) return false;
        missing[triangle] = 15 & ~corners;
    }
    return (missing[0] | missing[1]) == (1 | 8) || (missing[0] | missing[1]) == (2 | 4);
}

// The target a batch draws a whole render target onto texel for pixel, at its size, opaque white, with nothing
// between the texture and the target (no blending, tests, fog, masks, culling or mipmaps): it writes exactly the
// texture's texels, so the device can copy them instead, which costs a software rasteriser no shading pass. nullptr
// for any other batch.
TextureObject* WholeCopyTarget(int32_t type, int32_t vertices, bool whiteVertices) {
    if (type != kPrimTriangleList || vertices != 6 || !whiteVertices || batch.format != kFormatUVColourPos ||
        Shader_AppliedProgram() != nullptr) {
        return nullptr;
    }
    const PipelineValues& v = stateManager.values;
    if (v.blendEnable || v.alphaTest || v.fogEnable || v.depthEnable || v.stencilEnable || v.colourWriteMask != 15 ||
        v.cullMode == 1 || v.cullMode == 2 || v.fillMode == 1 || v.fillMode == 2) {
        return nullptr;
    }
    const TextureObject* texture = batch.texture;
    // A texture with mipmaps could be sampled at another level (a level bias or a least level).
    if (texture == nullptr || (texture->flags & kTO_RenderTarget) == 0 || texture->device == nullptr ||
        (texture->device->flags & kTD_Multisampled) != 0 || texture->device->levels > 1) {
        return nullptr;
    }
    TextureObject* targets[4];
    GR_GetTargetsAtCurrentLevel(targets);
    TextureObject* target = targets[0];
    if (target == nullptr || target == texture || targets[1] != nullptr || targets[2] != nullptr ||
        targets[3] != nullptr || target->device == nullptr || (target->device->flags & kTD_Multisampled) != 0) {
        return nullptr;
    }
    const TextureDeviceRecord& from = *texture->device;
    const TextureDeviceRecord& to = *target->device;
    const GR_Viewport& viewport = GR_GetViewport();
    if (from.width != to.width || from.height != to.height || from.format != to.format || viewport.x != 0 ||
        viewport.y != 0 || viewport.width != to.width || viewport.height != to.height) {
        return nullptr;
    }
    return CoversTargetTexelForPixel(batch.staging, to.width, to.height) ? target : nullptr;
}

void RecomputeDerived(bool viewOrWorldChanged) {
    if (viewOrWorldChanged) Matrix_Multiply(matrices[kMatrixWorldView], matrices[kMatrixWorld], matrices[kMatrixView]);
    Matrix_Multiply(matrices[kMatrixWorldViewProjection], matrices[kMatrixWorldView], matrices[kMatrixProjection]);
    stateManager.flags |= kSM_Matrices;
    Shader_WriteMatrices();
}

}  // namespace

int32_t GR_Format_Stride(int32_t format) {
    if (format == kFormatPosColour || format == kFormatUVColourPos || format == kFormatPosNormalColourUV) {
        return format;
    }
    if ((format & kUserVertexFormatBit) != 0) {
        if (const VertexFormat* user = VertexFormat_Find(format); user != nullptr && user->stride > 0) {
            return user->stride;
        }
    }
    debugOutputConsole.Output("Invalid vertex format: 0x%x\n", static_cast<uint32_t>(format));
    return 1;
}

void* GR_Batch_AllocSlow(int32_t type, TextureObject* texture, int32_t format, int32_t count) {
    int32_t oldCount = batch.count;
    bool overflowed = oldCount + count > batch.capacityVertices;
    GR_Batch_Flush();
    batch.type = type;
    batch.texture = texture;
    batch.format = format;
    batch.stride = GR_Format_Stride(format);
    batch.stripFlag = type == kPrimLineStrip || type == kPrimTriangleStrip || type == kPrimTriangleFan;
    int32_t sizeFor = (overflowed && oldCount + count <= GR_Batch_MaxVertices()) ? oldCount + count : count;
    uint32_t needed = static_cast<uint32_t>(batch.stride) * static_cast<uint32_t>(sizeFor);
    if (needed > batch.stagingBytes) {
        uint32_t bytes = std::bit_ceil(needed);
        batch.staging = static_cast<uint8_t*>(MemRealloc(batch.staging, bytes));
        batch.stagingBytes = bytes;
    }
    // The vertex capacity follows the stride of every new batch, so a wider format never runs past the buffer.
    batch.capacityVertices = static_cast<int32_t>(batch.stagingBytes / static_cast<uint32_t>(batch.stride));
    batch.count = count;
    ++batchCounters.allocations;
    return batch.staging;
}

void GR_Batch_Flush() {
    if (batch.type != -1) {
        int32_t n = batch.count;
        int32_t type = batch.type;
        // A fan becomes a list of its triangles; fewer than three vertices make no triangle at all.
        int32_t vertices = type == kPrimTriangleFan ? (n >= 3 ? (n - 2) * 3 : 0) : n;
        if (type == kPrimTriangleFan) type = kPrimTriangleList;
        if (vertices > 0 && GR_DeviceExists()) {
            uint32_t stride = static_cast<uint32_t>(batch.stride);
            uint32_t bytes = static_cast<uint32_t>(vertices) * stride;
            VertexBufferNode* node = ChooseRingNode(bytes, batch.format, batch.stride);
            batch.currentNode = node;
            uint8_t* target = static_cast<uint8_t*>(gl::VertexBuffer_Map(node->buffer, node->offset, bytes));
            node->frameStamp = batch.frameNumber;
            if (target != nullptr) {
                if (batch.type == kPrimTriangleFan) {
                    for (int32_t i = 1; i <= n - 2; ++i) {
                        std::memcpy(target, batch.staging, stride);
                        std::memcpy(target + stride, batch.staging + i * stride, stride * 2);
                        target += stride * 3;
                    }
                } else {
                    std::memcpy(target, batch.staging, bytes);
                }
                const bool white = batch.format == kFormatUVColourPos && AllVerticesWhite(batch.staging, n);
                gl::VertexBuffer_Unmap(node->buffer);
                // The application surface copied over the whole screen from the back buffer leaves it there.
                TextureObject* copyTarget = WholeCopyTarget(type, vertices, white);
                if (copyTarget == nullptr || !GR_Screen_HandBack(batch.texture, copyTarget)) {
                    GR_SetTexture(BaseTextureStage(), batch.texture);
                    if (copyTarget != nullptr && gl::Texture_CopyWhole(*batch.texture->device, *copyTarget->device)) {
                        ++batchCounters.draws;
                    } else {
                        DrawBuiltin(type, vertices, node->offset, batch.format, node->buffer, white);
                    }
                }
                verticesSinceSubmit += vertices;
                if (verticesSinceSubmit >= kBatchSubmitVertices) {
                    gl::Shaders_Submit();
                    verticesSinceSubmit = 0;
                }
            }
            node->offset += bytes;
            batchCounters.verticesThisFrame += vertices;
            if (vertices > batchCounters.largestBatch) batchCounters.largestBatch = vertices;
        }
        batch.type = -1;
        batch.stripFlag = true;
        batch.count = 0;
    }
    StateManager_ApplyChanges();
}

void GR_Batch_Uncount(int32_t n) { batch.count -= n; }

void GR_Batch_EndFrame() {
    ++batch.frameNumber;
    batch.type = -1;
    batch.count = 0;
    if (batchCounters.verticesThisFrame > batchCounters.largestFrameVertices) {
        batchCounters.largestFrameVertices = batchCounters.verticesThisFrame;
    }
    batchCounters.verticesThisFrame = 0;
    verticesSinceSubmit = 0;
}

void GR_Batch_ForgetTexture(TextureObject* texture) {
    if (batch.texture == texture) batch.texture = nullptr;
}

void GR_Batch_ReleaseBuffers() {
    for (VertexBufferNode* node = batch.firstNode; node != nullptr;) {
        VertexBufferNode* next = node->next;
        gl::VertexBuffer_Release(node->buffer);
        delete node;
        node = next;
    }
    batch.firstNode = batch.currentNode = nullptr;
    batch.nodeCount = 0;
    gl::Shaders_Release();
}

void GR_Batch_Finalise() {}
void GR_Batch_Reset() {}

bool GR_VertexBuffer_Create(VertexBufferNode* node, int32_t format, int32_t vertexCount, uint32_t flags) {
    node->format = format;
    node->stride = GR_Format_Stride(format);
    node->flags = flags;
    node->capacity = static_cast<uint32_t>(vertexCount) * static_cast<uint32_t>(node->stride);
    node->offset = 0;
    node->buffer = gl::VertexBuffer_Create(node->capacity, (flags & kNodeDynamic) != 0);
    return true;
}

void GR_VertexBuffer_Update(VertexBufferNode* node, const void* data, uint32_t length) {
    gl::VertexBuffer_Update(node->buffer, data, length < node->capacity ? length : node->capacity);
}

void GR_D3D_DrawBuffer(int32_t type, int32_t vertexCount, uint32_t byteOffset, int32_t format, TextureObject* texture,
                       VertexBufferNode* node) {
    GR_Batch_Flush();
    GR_SetTexture(BaseTextureStage(), texture);
    GR_D3D_Draw(type, vertexCount, byteOffset, format, node->buffer);
}

void GR_D3D_Draw(int32_t type, int32_t vertexCount, uint32_t byteOffset, int32_t format, uint32_t buffer) {
    DrawBuiltin(type, vertexCount, byteOffset, format, buffer, false);
}

void GR_D3D_ClearTarget(uint32_t colour, float depth, uint32_t stencil, uint32_t flags) {
    if (!GR_DeviceExists() || flags == 0) return;
    int32_t width, height;
    int32_t targets = GR_CurrentTargetSize(width, height);
    const GR_Viewport& viewport = GR_GetViewport();
    if (viewport.x != 0 || viewport.y != 0 || viewport.width != width || viewport.height != height) {
        // A partial viewport is cleared by drawing, so that the viewport and scissor limit it.
        GR_Batch_Flush();
        Matrix4x4 saved[5];
        for (int32_t i = 0; i < 5; ++i) GR_GetMatrix(i, saved[i]);
        Matrix4x4 identity;
        Matrix_Identity(identity);
        GR_SetMatrices(&identity, &identity, &identity);
        StateManager_SaveBlock();
        StateManager_SetState(kRS_CullMode, 0);
        StateManager_SetState(kRS_AlphaTest, 0);
        StateManager_SetState(kRS_BlendEnable, 0);
        StateManager_SetState(kRS_ColourWriteMask, (flags & 1) ? 15 : 0);
        if (flags & 2) {
            StateManager_SetState(kRS_DepthTest, 1);
            StateManager_SetState(kRS_DepthFunc, 8);
            StateManager_SetState(kRS_DepthWrite, 1);
        } else {
            StateManager_SetState(kRS_DepthTest, 0);
        }
        bool several = targets > 1;
        if (several) GR_PushTargets();
        TextureObject* bound[4];
        GR_GetTargetsAtCurrentLevel(bound);
        for (int32_t i = 0; i < (several ? 4 : 1); ++i) {
            if (several) {
                if (bound[i] == nullptr) continue;
                for (int32_t j = 0; j < 4; ++j) GR_SetRenderTarget(j, j == 0 ? bound[i] : nullptr);
            }
            auto* v = static_cast<Vertex_PosColour*>(GR_Batch_Alloc(kPrimTriangleStrip, nullptr, kFormatPosColour, 4));
            v[0] = {-1.0f, -1.0f, depth, colour};
            v[1] = {-1.0f, 1.0f, depth, colour};
            v[2] = {1.0f, -1.0f, depth, colour};
            v[3] = {1.0f, 1.0f, depth, colour};
            GR_Batch_Flush();
        }
        if (several) GR_PopTargets();
        GR_SetMatrices(&saved[kMatrixWorld], &saved[kMatrixView], &saved[kMatrixProjection]);
        StateManager_RestoreBlock();
    } else {
        StateManager_SaveBlock();
        float rgba[4] = {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                         static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                         static_cast<float>(colour >> 24) / 255.0f};
        gl::Targets_Clear((flags & 1) != 0, rgba, (flags & 2) != 0, depth, stencil);
        StateManager_RestoreBlock();
    }
    ++batchCounters.clears;
}

bool GR_D3D_CreateBuiltinShaders() {
    GR_Batch_ReleaseBuffers();
    return gl::Shaders_Create();
}

void GR_GetMatrix(int32_t slot, Matrix4x4& out) { out = matrices[slot]; }

void GR_SetMatrix(int32_t slot, const Matrix4x4& matrix) {
    if (!GR_DeviceExists() || slot < 0 || slot > 2) return;
    GR_Batch_Flush();
    matrices[slot] = matrix;
    RecomputeDerived(slot != kMatrixProjection);
}

void GR_SetMatrices(const Matrix4x4* world, const Matrix4x4* view, const Matrix4x4* projection) {
    if (!GR_DeviceExists()) return;
    GR_Batch_Flush();
    if (world != nullptr) matrices[kMatrixWorld] = *world;
    if (view != nullptr) matrices[kMatrixView] = *view;
    if (projection != nullptr) matrices[kMatrixProjection] = *projection;
    RecomputeDerived(world != nullptr || view != nullptr);
}
