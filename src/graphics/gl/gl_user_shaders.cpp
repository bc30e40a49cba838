/*
 * Turns translated GLSL into linked GL programs and draws with them. Each stage is compiled into
 * the program record, then linking joins the two, fixes the constant-buffer binding points and
 * sampler units, and resets the record's copies of two uniforms. A draw sends those uniforms only
 * when they differ from the copies, and describes the vertex layout again only when the vertex
 * array no longer matches. Constant buffers live outside the program and reach it through binding
 * points computed the same way at link and at bind time.
 */
#include "graphics/gl/gl_user_shaders.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "graphics/gl/gl_pipeline.h"
#include "graphics/gl/gl_shaders.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/shader_translate.h"

namespace gl {

namespace {

// The built-in shaders use binding points 0 to 3.
constexpr GLuint kFirstBindingPoint = 4;
// The attribute locations every device has; a stage's input register past them gets no attribute.
constexpr GLuint kAttributeLocations = 16;
// Vertex registers come first and pixel registers follow them: register 2 is point 6 for the
// vertex stage and 6 + kShaderConstantBufferRegisters for the pixel stage.
GLuint BindingPoint(bool pixel, int32_t reg) {
    return kFirstBindingPoint + (pixel ? kShaderConstantBufferRegisters : 0) + static_cast<GLuint>(reg);
}

// The lines the device compiles a stage with: its own GLSL version; below 4.00 and 4.20 the extensions that give the
// integer bit functions and the half conversions, where the device has them.
std::string VersionLines() {
    // At 330 both extensions are asked for if present, at 410 only the packing one.
    const int32_t version = UserShader_GlslVersion();
    std::string lines = "#version " + std::to_string(version) + "\n";
    if (version < 400 && epoxy_has_gl_extension("GL_ARB_gpu_shader5")) {
        lines += "#extension GL_ARB_gpu_shader5 : enable\n";
    }
    if (version < 420 && epoxy_has_gl_extension("GL_ARB_shading_language_packing")) {
        lines += "#extension GL_ARB_shading_language_packing : enable\n";
    }
    return lines;
}

std::string ShaderLog(GLuint shader) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

}  // namespace

// Asked of the driver once and kept, so the first call needs a current context.
int32_t UserShader_GlslVersion() {
    static const int32_t version = std::max<int32_t>(epoxy_glsl_version(), kLeastGlslVersion);
    return version;
}

// The stage's former shader is deleted before compiling, so a failure leaves the stage at 0 with
// the log in error.
bool UserShader_Compile(UserProgram& program, bool pixel, const std::string& glsl, std::string& error) {
    GLuint& shader = pixel ? program.pixelShader : program.vertexShader;
    if (shader != 0) glDeleteShader(shader);
    shader = glCreateShader(pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    // GLSL wants #version first and #extension before other code, so the source's own version line
    // is replaced rather than added to.
    const std::string versioned = glsl.starts_with("#version ") ? VersionLines() + glsl.substr(glsl.find('\n') + 1)
                                                                 : glsl;
    const char* source = versioned.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    error = ShaderLog(shader);
    glDeleteShader(shader);
    shader = 0;
    return false;
}

bool UserShader_Link(UserProgram& program, const std::vector<UserSampler>& samplers, std::string& error) {
    if (program.program != 0) glDeleteProgram(program.program);
    const GLuint id = glCreateProgram();
    glAttachShader(id, program.vertexShader);
    glAttachShader(id, program.pixelShader);
    glLinkProgram(id);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    // With program left at 0, UserShader_Draw returns without drawing.
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(id);
        program.program = 0;
        return false;
    }
    for (bool pixel : {false, true}) {
        for (int32_t reg = 0; reg < kShaderConstantBufferRegisters; ++reg) {
            const std::string block = std::string(pixel ? "zk_ps_cb" : "zk_vs_cb") + std::to_string(reg);
            const GLuint index = glGetUniformBlockIndex(id, block.c_str());
            // A block the linked program does not use has no index and is skipped.
            if (index != GL_INVALID_INDEX) glUniformBlockBinding(id, index, BindingPoint(pixel, reg));
        }
    }
    // glUniform1i writes to the program in use, so it must be current before the sampler units are
    // set.
    glUseProgram(id);
    for (const UserSampler& sampler : samplers) {
        const GLint location = glGetUniformLocation(id, sampler.name.c_str());
        if (location >= 0) glUniform1i(location, sampler.stage);
    }
    program.program = id;
    program.flipLocation = glGetUniformLocation(id, "zk_TargetFlip");
    // Neither 0 here nor -1 for the height is a value a draw computes, so the first draw sends
    // both uniforms.
    program.flip = 0.0f;
    program.targetHeightLocation = glGetUniformLocation(id, "zk_TargetHeight");
    program.targetHeight = -1.0f;
    return true;
}

void UserShader_Release(UserProgram& program) {
    if (program.program != 0) glDeleteProgram(program.program);
    if (program.vertexShader != 0) glDeleteShader(program.vertexShader);
    if (program.pixelShader != 0) glDeleteShader(program.pixelShader);
    program = UserProgram{};
}

void UserShader_UploadConstants(uint32_t& buffer, const void* data, uint32_t bytes) {
    // The store is made once and written in place after: a fresh store at every upload cost the driver a copy.
    if (buffer == 0) {
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBufferData(GL_UNIFORM_BUFFER, bytes, data, GL_DYNAMIC_DRAW);
        return;
    }
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    // The first upload fixes the store's size: a later one may be shorter, leaving the tail as it
    // was, but GL rejects a longer one.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, bytes, data);
}

void UserShader_BindConstants(uint32_t buffer, bool pixel, int32_t reg) {
    // Unchecked, pixel register -1 would land on the last vertex point.
    if (buffer == 0 || reg < 0 || reg >= kShaderConstantBufferRegisters) return;
    glBindBufferBase(GL_UNIFORM_BUFFER, BindingPoint(pixel, reg), buffer);
}

void UserShader_ReleaseBuffer(uint32_t& buffer) {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
    buffer = 0;
}

void UserShader_Draw(UserProgram& program, UserVertexArray& vertexArray, const std::vector<UserAttribute>& attributes,
                     int32_t stride, uint32_t buffer, int32_t primitiveType, uint32_t byteOffset, int32_t count) {
    if (program.program == 0 || stride <= 0) return;
    glUseProgram(program.program);
    const float flip = Pipeline_TargetFlipped() ? -1.0f : 1.0f;
    if (program.flip != flip) {
        glUniform1f(program.flipLocation, flip);
        program.flip = flip;
    }
    const auto height = static_cast<float>(Targets_BottomUpHeight());
    if (program.targetHeight != height && program.targetHeightLocation >= 0) {
        glUniform1f(program.targetHeightLocation, height);
        program.targetHeight = height;
    }
    Targets_BeforeDraw();
    const bool made = vertexArray.array != 0;
    if (!made) glGenVertexArrays(1, &vertexArray.array);
    glBindVertexArray(vertexArray.array);
    // The offset is split into a remainder and a first vertex, so draws at different places in one
    // buffer share the pointers: offset 108 with stride 20 gives base 8 and first vertex 5.
    const uint32_t base = byteOffset % static_cast<uint32_t>(stride);
    // GL may hand out a deleted buffer's name again, so the release count is compared as well as
    // the name. Attributes and stride are not compared: a vertex array must stay with one layout.
    if (!made || vertexArray.buffer != buffer || vertexArray.base != base ||
        vertexArray.releases != VertexBuffer_Releases()) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        for (const UserAttribute& a : attributes) {
            if (a.location >= kAttributeLocations) continue;
            // The vertex array object remembers which attributes are enabled, so once is enough.
            if (!made) glEnableVertexAttribArray(a.location);
            glVertexAttribPointer(a.location, a.components, a.bytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                                  a.normalised ? GL_TRUE : GL_FALSE, stride,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(base + a.offset)));
        }
        vertexArray.buffer = buffer;
        vertexArray.base = base;
        vertexArray.releases = VertexBuffer_Releases();
    }
    glDrawArrays(Topology(primitiveType), static_cast<GLint>(byteOffset / static_cast<uint32_t>(stride)), count);
}

void UserShader_ReleaseVertexArray(UserVertexArray& vertexArray) {
    if (vertexArray.array != 0) glDeleteVertexArrays(1, &vertexArray.array);
    vertexArray = UserVertexArray{};
}

}  // namespace gl
