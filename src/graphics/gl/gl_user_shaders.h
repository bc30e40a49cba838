// The device objects of a user shader: its two stages compiled from translated GLSL, linked into one program whose
// constant buffers are uniform buffers on binding points of their own (after the built-in shaders' ones), and the
// draw that feeds it vertices by attribute location.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gl {

struct UserProgram {
    uint32_t vertexShader = 0, pixelShader = 0, program = 0;
    int32_t flipLocation = -1;
    float flip = 0.0f;
    int32_t targetHeightLocation = -1;
    float targetHeight = -1.0f;
};

// The GLSL version of the device's context (330 for 3.30), 3.30 at the least: the stages are translated for it.
int32_t UserShader_GlslVersion();
// Compiles one stage into program as the GLSL version the device has, with the extensions that give a 3.30 device
// shader model 5's integer bit functions where it has them (3.30 lacks them); false with the device's log in error.
bool UserShader_Compile(UserProgram& program, bool pixel, const std::string& glsl, std::string& error);
// Links both stages; each sampler is pointed at its texture stage and each constant buffer block at its binding
// point. False with the device's log in error.
struct UserSampler {
    std::string name;
    int32_t stage;
};
bool UserShader_Link(UserProgram& program, const std::vector<UserSampler>& samplers, std::string& error);
void UserShader_Release(UserProgram& program);

// A constant buffer's device buffer, made at the first upload and written in place at the next; the copy goes to the
// stage's register.
void UserShader_UploadConstants(uint32_t& buffer, const void* data, uint32_t bytes);
void UserShader_BindConstants(uint32_t buffer, bool pixel, int32_t reg);
void UserShader_ReleaseBuffer(uint32_t& buffer);

// Where a vertex attribute lies in the vertex.
struct UserAttribute {
    uint32_t location;
    int32_t components;
    bool bytes;       // unsigned bytes
    bool normalised;  // bytes scaled to 0..1
    uint32_t offset;
};
// The vertex array of one program and vertex format: made at its first draw with its attributes on (the others read
// (0, 0, 0, 1)), pointed again only when a draw's buffer or base (its offset within a vertex) differs from the last,
// or a vertex buffer was released since.
struct UserVertexArray {
    uint32_t array = 0;
    uint32_t buffer = 0;
    uint32_t base = 0;
    uint32_t releases = 0;  // the vertex buffer releases counted when it was pointed
};
// Draws count vertices from byteOffset of the buffer with the program, through the vertex array of the attributes.
void UserShader_Draw(UserProgram& program, UserVertexArray& vertexArray, const std::vector<UserAttribute>& attributes,
                     int32_t stride, uint32_t buffer, int32_t primitiveType, uint32_t byteOffset, int32_t count);
void UserShader_ReleaseVertexArray(UserVertexArray& vertexArray);

}  // namespace gl
