/*
 * Builds six GLSL programs from one vertex and one pixel source by means of preprocessor defines,
 * and draws vertex buffers with them. A draw selects a program, brings its flip uniform into line
 * with the pipeline's orientation, lets the targets code finish waiting work, and then points a
 * vertex array at the buffer. The three built-in formats remember where they point, so repeated
 * draws from one buffer skip that step; user formats are pointed afresh each time.
 * VertexBuffer_Release keeps those remembered buffers honest, and Shaders_Create has to succeed
 * before draws have an effect.
 */
#include "graphics/gl/gl_shaders.h"

#include <epoxy/gl.h>

#include <string>

#include "core/console.h"
#include "graphics/gl/gl_pipeline.h"
#include "graphics/gl/gl_targets.h"

namespace gl {

namespace {

// Vectors stand on the left of the matrices, which are declared row_major, so translation sits in
// the fourth row. The blocks use std140: a Light takes 32 bytes (the range fills the vec3's last
// four), which makes the lighting block 16 + 16 * 32 = 528 bytes, and uploaded data must match.
// Both light loops run over 8 entries, so an unused light needs a black colour. Point lights cut
// off sharply at their range without fading, and ambient light is added without the vertex colour.
// Fog is linear: start 100 and reciprocal range 0.01 give 0.5 at depth 150.
const char* const kVertexShader = R"(
layout(std140) uniform ModelViewProjectionConstantBuffer {
    layout(row_major) mat4 worldmat;
    layout(row_major) mat4 worldviewmat;
    layout(row_major) mat4 worldviewprojmat;
};
layout(std140) uniform MaterialConstantBuffer {
    int lightingenable;
    int fogenable;
    float fogstart;
    float rcpfogrange;
};
#ifdef LIT
struct Light {
    vec3 posdir;
    float range;
    vec4 diffusecol;
};
layout(std140) uniform LightingConstantBuffer {
    vec4 ambientcol;
    Light m_dirlights[8];
    Light m_pointlights[8];
};
#endif
uniform float targetFlip;
layout(location = 0) in vec3 in_Position;
layout(location = 1) in vec4 in_Colour;
#ifdef TEXTURED
layout(location = 2) in vec2 in_TexCoord;
out vec2 v_TexCoord;
#endif
#ifdef LIT
layout(location = 3) in vec3 in_Normal;
#endif
out vec4 v_Colour;
out float v_Fog;

void main() {
    vec4 p = vec4(in_Position, 1.0);
    gl_Position = p * worldviewprojmat;
    gl_Position.y *= targetFlip;
    v_Fog = fogenable != 0 ? ((p * worldviewmat).z - fogstart) * rcpfogrange : 0.0;
    v_Colour = in_Colour;
#ifdef TEXTURED
    v_TexCoord = in_TexCoord;
#endif
#ifdef LIT
    if (lightingenable != 0) {
        vec3 n = normalize(in_Normal * mat3(worldmat));
        vec3 position = (p * worldmat).xyz;
        vec3 sum = vec3(0.0);
        for (int i = 0; i < 8; ++i) {
            sum += max(dot(-n, m_dirlights[i].posdir), 0.0) * m_dirlights[i].diffusecol.rgb;
        }
        for (int i = 0; i < 8; ++i) {
            vec3 l = position - m_pointlights[i].posdir;
            float d = length(l);
            l = l / d;
            float inRange = d < m_pointlights[i].range ? 1.0 : 0.0;
            sum += inRange * max(dot(-n, l), 0.0) * m_pointlights[i].diffusecol.rgb;
        }
        v_Colour.rgb = min(sum * in_Colour.rgb + ambientcol.rgb, vec3(1.0));
    }
#endif
}
)";

// The alpha test keeps only alpha strictly above the reference: with alpharef 0.5, a pixel of
// exactly 0.5 is discarded. Fog is clamped here rather than in the vertex shader, so it
// interpolates unclamped across a triangle, and it leaves alpha alone. PLAIN drops both steps and
// COPY also ignores the vertex colour. The instance name pixelMaterial keeps this block's
// fogenable apart from the one in the vertex shader's block.
const char* const kPixelShader = R"(
layout(std140) uniform PixelMaterialConstantBuffer {
    int fogenable;
    int alphatestenable;
    float alpharef;
    float pad;
    vec4 fogcol;
} pixelMaterial;
#ifdef TEXTURED
uniform sampler2D simpleTexture;
in vec2 v_TexCoord;
#endif
in vec4 v_Colour;
in float v_Fog;
out vec4 fragColour;

void main() {
#if defined(COPY)
    vec4 c = texture(simpleTexture, v_TexCoord);
#elif defined(TEXTURED)
    vec4 c = texture(simpleTexture, v_TexCoord) * v_Colour;
#else
    vec4 c = v_Colour;
#endif
#ifndef PLAIN
    if (pixelMaterial.alphatestenable != 0 && pixelMaterial.alpharef >= c.a) discard;
    if (pixelMaterial.fogenable != 0) c.rgb = c.rgb + clamp(v_Fog, 0.0, 1.0) * (pixelMaterial.fogcol.rgb - c.rgb);
#endif
    fragColour = c;
}
)";

// flip mirrors the value of the targetFlip uniform in this program. Real values are 1 and -1, so
// the initial 0 forces an upload on first use.
struct Program {
    GLuint id = 0;
    GLint flipLocation = -1;
    float flip = 0.0f;
};

// Records the buffer and base offset that the vertex array's attributes point at. A base is a
// remainder below the stride, so the initial 0xFFFFFFFF matches none and the first draw sets the
// pointers.
struct Layout {
    GLuint vao = 0;
    GLuint boundBuffer = 0;
    uint32_t boundBase = 0xFFFFFFFFu;
};

// Indexed by BuiltinProgram, so the order of the Link calls in Shaders_Create must follow that
// enum.
Program programs[6];
Layout layouts[3];  // strides 16, 24, 36
GLuint userLayout = 0;  // re-pointed at every draw of a user format
// Not reset by Shaders_Release, so a count noted earlier still shows whether a buffer was released
// since.
uint32_t vertexBufferReleases = 0;

// Returns 0 after logging the error; otherwise the caller owns the shader.
GLuint Compile(GLenum kind, const char* defines, const char* body) {
    GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of the other directives, so the defines go between it and the
    // body.
    const char* sources[3] = {"#version 330 core\n", defines, body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        debugOutputConsole.Output("Built-in shader failed to compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both stages get the same defines, since the outputs of one must match the inputs of the other.
// The Program is filled in only after a successful link, so a nonzero id means it is usable.
bool Link(Program& program, const char* defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, kVertexShader);
    GLuint ps = Compile(GL_FRAGMENT_SHADER, defines, kPixelShader);
    if (vs == 0 || ps == 0) {
        // One stage may have compiled although the other failed.
        if (vs) glDeleteShader(vs);
        if (ps) glDeleteShader(ps);
        return false;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, ps);
    glLinkProgram(id);
    // Deleting an attached shader only marks it; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(ps);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        debugOutputConsole.Output("Built-in shader failed to link: %s\n", log);
        glDeleteProgram(id);
        return false;
    }
    const char* blocks[4] = {"ModelViewProjectionConstantBuffer", "MaterialConstantBuffer", "LightingConstantBuffer",
                             "PixelMaterialConstantBuffer"};
    // The order of the names matches ConstantSlot. Programs built without LIT have no lighting
    // block, so its lookup gives GL_INVALID_INDEX and is skipped.
    for (GLuint slot = 0; slot < 4; ++slot) {
        GLuint index = glGetUniformBlockIndex(id, blocks[slot]);
        if (index != GL_INVALID_INDEX) glUniformBlockBinding(id, index, slot);
    }
    // glUniform1i acts on the program in use, so it has to be bound first.
    glUseProgram(id);
    GLint sampler = glGetUniformLocation(id, "simpleTexture");
    if (sampler >= 0) glUniform1i(sampler, 0);
    program.id = id;
    program.flipLocation = glGetUniformLocation(id, "targetFlip");
    program.flip = 0.0f;
    return true;
}

// Strides other than 16 and 24 are taken as the 36-byte format.
int LayoutIndex(int32_t stride) { return stride == 16 ? 0 : (stride == 24 ? 1 : 2); }

// Works on the vertex array and GL_ARRAY_BUFFER bound at the time, so both must be bound first.
// Note that the 24-byte format starts with its texture coordinates and ends with the position.
void PointAttributes(int32_t stride, uint32_t base) {
    auto at = [base](uint32_t offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(base + offset)); };
    GLsizei s = stride;
    switch (stride) {
        case 16:
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, at(0));
            // Colour bytes are normalised, so 255 reads as 1.0, and the first byte is red.
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, at(12));
            break;
        case 24:
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(0));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, at(8));
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, at(12));
            break;
        default:
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, at(0));
            glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, s, at(12));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, at(24));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(28));
            break;
    }
}

}  // namespace

bool Shaders_Create() {
    // Frees what an earlier call made, so that calling again does not leak.
    Shaders_Release();
    // The chain stops at the first failure, and the release below then deletes the programs
    // already linked. Programs 1 and 2 share their source but remain separate objects, each with
    // its own uniform state.
    bool ok = Link(programs[0], "") && Link(programs[1], "#define TEXTURED\n") &&
              Link(programs[2], "#define TEXTURED\n") && Link(programs[3], "#define TEXTURED\n#define LIT\n") &&
              Link(programs[4], "#define TEXTURED\n#define PLAIN\n") &&
              Link(programs[5], "#define TEXTURED\n#define PLAIN\n#define COPY\n");
    if (!ok) {
        Shaders_Release();
        return false;
    }
    // Attribute locations: 0 position, 1 colour, 2 texture coordinates, 3 normal.
    const GLuint attributeCounts[3] = {2, 3, 4};
    // Each larger format adds the next location, so enabling the first 2, 3 or 4 is enough. The
    // vertex array stores these switches, and draws need not repeat them.
    for (int i = 0; i < 3; ++i) {
        glGenVertexArrays(1, &layouts[i].vao);
        glBindVertexArray(layouts[i].vao);
        for (GLuint a = 0; a < attributeCounts[i]; ++a) glEnableVertexAttribArray(a);
    }
    glGenVertexArrays(1, &userLayout);
    glBindVertexArray(0);
    return true;
}

// Copes with a partly finished Shaders_Create, since names still at 0 are skipped.
void Shaders_Release() {
    for (Program& p : programs) {
        if (p.id != 0) glDeleteProgram(p.id);
        p = Program{};
    }
    for (Layout& l : layouts) {
        if (l.vao != 0) glDeleteVertexArrays(1, &l.vao);
        l = Layout{};
    }
    if (userLayout != 0) glDeleteVertexArrays(1, &userLayout);
    userLayout = 0;
}

// One program answers for all six, because a failed Shaders_Create releases those it had made.
bool Shaders_Ready() { return programs[0].id != 0; }

namespace {

// Binds the program and brings its target flip up to date; false when it is not made.
bool UseProgram(Program& program) {
    if (program.id == 0) return false;
    glUseProgram(program.id);
    // Uniform values belong to the program object, so each program compares against its own last
    // value and uploads only on a change.
    float flip = Pipeline_TargetFlipped() ? -1.0f : 1.0f;
    if (program.flip != flip) {
        glUniform1f(program.flipLocation, flip);
        program.flip = flip;
    }
    return true;
}

}  // namespace

void Shaders_Draw(BuiltinProgram which, int32_t stride, uint32_t buffer, int32_t primitiveType, uint32_t byteOffset,
                  int32_t count) {
    Program& program = programs[static_cast<int>(which)];
    Layout& layout = layouts[LayoutIndex(stride)];
    // Leaves before Targets_BeforeDraw, which would otherwise mark the back buffer as drawn on for
    // a draw that never happens.
    if (layout.vao == 0 || !UseProgram(program)) return;
    // A clear may still be waiting and has to be carried out before this draw, or it would later
    // wipe out what was drawn.
    Targets_BeforeDraw();
    glBindVertexArray(layout.vao);
    // The offset is split into a remainder for the pointers and a first vertex for the draw: with
    // stride 24, byte 100 gives base 4 and first vertex 4, as 4 + 4 * 24 = 100. Batches with the
    // same remainder reuse the pointers.
    uint32_t base = byteOffset % static_cast<uint32_t>(stride);
    if (layout.boundBuffer != buffer || layout.boundBase != base) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        PointAttributes(stride, base);
        layout.boundBuffer = buffer;
        layout.boundBase = base;
    }
    glDrawArrays(Topology(primitiveType), static_cast<GLint>(byteOffset / static_cast<uint32_t>(stride)), count);
}

// glFlush returns without waiting for the drawing to finish.
void Shaders_Submit() { glFlush(); }

// Type 1 and unlisted values draw points.
uint32_t Topology(int32_t primitiveType) {
    switch (primitiveType) {
        case 2: return GL_LINES;
        case 3: return GL_LINE_STRIP;
        case 4: return GL_TRIANGLES;
        case 5: return GL_TRIANGLE_STRIP;
        default: return GL_POINTS;
    }
}

void Shaders_DrawLayout(BuiltinProgram which, const VertexLayout& layout, uint32_t buffer, int32_t primitiveType,
                        uint32_t byteOffset, int32_t count) {
    // The stride is checked before it is used as a divisor below.
    if (userLayout == 0 || layout.stride <= 0 || !UseProgram(programs[static_cast<int>(which)])) return;
    Targets_BeforeDraw();
    glBindVertexArray(userLayout);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const uint32_t stride = static_cast<uint32_t>(layout.stride);
    const uint32_t base = byteOffset % stride;
    for (GLuint location = 0; location < 4; ++location) {
        const VertexAttribute& a = layout.attributes[location];
        // With its array disabled, an attribute reads the context's current value, which is set
        // here at each draw because the vertex array does not store it.
        if (a.components == 0) {
            glDisableVertexAttribArray(location);
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
            continue;
        }
        // The array may have been disabled by the previous draw's format.
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.components, a.bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, a.bytes ? GL_TRUE : GL_FALSE,
                              layout.stride, reinterpret_cast<const void*>(static_cast<uintptr_t>(base + a.offset)));
    }
    glDrawArrays(Topology(primitiveType), static_cast<GLint>(byteOffset / stride), count);
}

uint32_t VertexBuffer_Create(uint32_t bytes, bool dynamic) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Only reserves the space; the contents are undefined until written. The dynamic flag is a
    // usage hint to the driver.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return buffer;
}

void* VertexBuffer_Map(uint32_t buffer, uint32_t offset, uint32_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Offset 0 discards the whole old contents, so the driver can supply new storage instead of
    // waiting. Other offsets are unsynchronised: the caller must keep to bytes that no queued draw
    // still reads.
    GLbitfield access = GL_MAP_WRITE_BIT | (offset == 0 ? GL_MAP_INVALIDATE_BUFFER_BIT
                                                        : (GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT));
    return glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes, access);
}

// Must come before drawing from the buffer, since OpenGL refuses draws that read a mapped one.
void VertexBuffer_Unmap(uint32_t buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

uint32_t VertexBuffer_Releases() { return vertexBufferReleases; }

// Draws issued earlier still see the old contents. The bytes must fit the size given at creation,
// or OpenGL reports an error and copies nothing.
void VertexBuffer_Update(uint32_t buffer, const void* data, uint32_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

void VertexBuffer_Release(uint32_t buffer) {
    GLuint id = buffer;
    if (id != 0) glDeleteBuffers(1, &id);
    ++vertexBufferReleases;
    for (Layout& l : layouts) {
        // OpenGL may give the freed number to a new buffer. Without this reset, Shaders_Draw would
        // take that buffer for the one already pointed at and keep reading through the old
        // pointers.
        if (l.boundBuffer == buffer) l.boundBuffer = 0;
    }
}

}  // namespace gl
