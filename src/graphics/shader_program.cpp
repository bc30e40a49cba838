/*
 * Keeps the run's user shader programs in one list and hands them out by index. Creating one
 * copies both stage records, has the current compiler make the vertex and then the pixel stage,
 * and only then builds the tables of buffers, samplers, uniforms and inputs. Uniform writes change
 * the CPU copies and mark a buffer dirty; binding before a draw uploads what is dirty. Input
 * layouts are worked out once per vertex format and cached in the program. Around a display reset
 * the device objects are released and made again from the kept records.
 */
#include "graphics/shader_program.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

#include "core/console.h"
#include "graphics/device.h"
#include "graphics/vertex_format.h"

namespace {

// A device's constant buffer holds at most 4096 registers of 16 bytes; a record asking for more (a damaged data
// file) gets that much, and its uniforms past it keep only what lies inside.
constexpr int32_t kLargestConstantBuffer = 4096 * 16;

// Translates the stage and, with a device, compiles it (and links the program after the pixel stage). Without a
// device the translation alone answers; the device objects are made when the display is made again.
bool CompileStage(ShaderProgram& program, bool pixel) {
    const ShaderStageRecord& stage = pixel ? program.pixel : program.vertex;
    // The vertex stage clears the sampler list and the pixel stage adds to it, so the vertex stage
    // must be compiled first: the link below needs the samplers of both. Without the clear, a
    // program made again after a display reset would list its samplers twice.
    if (!pixel) program.deviceSamplers.clear();
    TranslatedStage translated;
    std::string error;
    const int32_t glslVersion = GR_DeviceExists() ? gl::UserShader_GlslVersion() : kLeastGlslVersion;
    bool ok = ShaderStage_Translate(stage.bytecode, pixel, glslVersion, translated, error);
    if (ok) {
        if (!pixel) program.signature = translated.inputs;
        for (const TranslatedStage::TextureSampler& s : translated.samplers) {
            program.deviceSamplers.push_back({s.name, s.textureRegister});
        }
        // The order of the tests carries the steps: without a device the translation alone is
        // enough, a failed compile skips the link, and only the pixel stage links.
        ok = !GR_DeviceExists() || (gl::UserShader_Compile(program.device, pixel, translated.glsl, error) &&
                                    (!pixel || gl::UserShader_Link(program.device, program.deviceSamplers, error)));
    }
    if (!ok) {
        debugOutputConsole.Output("The %s stage cannot be made on this device: %s\n", pixel ? "pixel" : "vertex",
                                  error.c_str());
    }
    return ok;
}

bool CompileVertex(ShaderProgram& program) { return CompileStage(program, false); }
bool CompilePixel(ShaderProgram& program) { return CompileStage(program, true); }

// Used by ShaderProgram_Create and ShaderM_RecreateAll alike, so a replacement also decides how
// programs already in the list are made again.
ShaderStageCompiler compiler = {CompileVertex, CompilePixel};
std::vector<std::unique_ptr<ShaderProgram>> programs;

// Records, name tables and CPU copies stay. Each buffer is marked dirty because its contents on
// the device are gone; otherwise ShaderProgram_BindConstants would take it for up to date and
// upload nothing.
void ReleaseDevice(ShaderProgram& program) {
    if (!GR_DeviceExists()) return;
    gl::UserShader_Release(program.device);
    for (InputLayoutCacheEntry& layout : program.layouts) gl::UserShader_ReleaseVertexArray(layout.vertexArray);
    for (ShaderConstantBuffer& buffer : program.constantBuffers) {
        gl::UserShader_ReleaseBuffer(buffer.device);
        buffer.dirty = true;
    }
}

// Usages count from 1 in the order of the names, whatever the letter case: "normal" is found at i
// = 2 and gives 3. A name not in the list gives 4, the same as TEXCOORD.
int32_t UsageOfSemantic(const std::string& semantic) {
    static const char* const names[] = {"POSITION", "COLOR",    "NORMAL",     "TEXCOORD",  "BLENDWEIGHT", "BLENDINDICES",
                                        "PSIZE",    "TANGENT",  "BINORMAL",   "TESSFACTOR", "POSITIONT",  "FOG"};
    for (int32_t i = 0; i < 12; ++i) {
        if (strcasecmp(semantic.c_str(), names[i]) == 0) return i + 1;
    }
    return 4;
}

void AddStage(ShaderProgram& program, const ShaderStageRecord& stage, int32_t stageIndex) {
    // Buffer numbers in a record count within its stage, those in the program across both. With
    // two vertex buffers, the pixel stage's buffer 0 becomes buffer 2.
    const auto firstBuffer = static_cast<int32_t>(program.constantBuffers.size());
    for (const ShaderStageRecord::ConstantBuffer& b : stage.constantBuffers) {
        // A negative size becomes 0, so the cast below cannot turn it into a huge allocation. The
        // copy starts zeroed and dirty, so the first bind uploads it even when no uniform was
        // written.
        const int32_t size = std::clamp(b.size, 0, kLargestConstantBuffer);
        program.constantBuffers.push_back({b.reg, size, stageIndex, std::vector<uint8_t>(static_cast<size_t>(size)),
                                           true});
    }
    for (const ShaderStageRecord::Sampler& s : stage.samplers) program.samplers.push_back({s.name, s.reg, stageIndex});
    for (const ShaderStageRecord::Uniform& u : stage.uniforms) {
        // A uniform naming a buffer its stage does not have is left out and later ones move up, so
        // a handle is a place in program.uniforms and not in the record.
        if (u.buffer < 0 || u.buffer >= static_cast<int32_t>(stage.constantBuffers.size())) continue;
        const int32_t buffer = u.buffer + firstBuffer;
        ShaderConstantBuffer& target = program.constantBuffers[static_cast<size_t>(buffer)];
        // A uniform reaching past its buffer is kept only with the part that lies inside it.
        if (u.offset < 0 || u.offset > target.size) continue;
        // A 64-byte uniform at offset 48 of an 80-byte buffer keeps 80 - 48 = 32 bytes. One at
        // offset 80, the very end, keeps 0, and so does one with a negative size;
        // ShaderProgram_WriteUniform ignores both.
        const int32_t size = std::min(u.size, target.size - u.offset);
        // The pointer leads straight into the buffer's bytes. It survives growth of
        // constantBuffers, since a moved vector hands over its storage, but resizing or replacing
        // data would leave it dangling.
        program.uniforms.push_back({u.name, target.data.data() + u.offset, buffer, u.offset, std::max(size, 0),
                                    u.typeCode, u.columns, u.rows, u.elements});
    }
}

}  // namespace

ShaderProgramCounters shaderProgramCounters;

void ShaderProgram_SetCompiler(const ShaderStageCompiler& replacement) { compiler = replacement; }

ShaderStageCompiler ShaderProgram_DeviceCompiler() { return {CompileVertex, CompilePixel}; }

int32_t ShaderProgram_Create(const ShaderStageRecord& vertex, const ShaderStageRecord& pixel, int32_t kind) {
    // The records must be copied in before the compilers run, as these read them from the program.
    // A program that fails has its device objects released, never enters the list and uses up no
    // index.
    auto program = std::make_unique<ShaderProgram>();
    program->vertex = vertex;
    program->pixel = pixel;
    program->kind = kind;
    if (!compiler.vertex(*program)) {
        ReleaseDevice(*program);
        return -1;
    }
    if (!compiler.pixel(*program)) {
        ReleaseDevice(*program);
        return -2;
    }
    // Vertex before pixel: the name searches take the first match, so a name that both stages use
    // is answered from the vertex stage.
    AddStage(*program, vertex, 0);
    AddStage(*program, pixel, 1);
    for (const ShaderStageRecord::Input& input : vertex.inputs) {
        program->inputs.push_back({UsageOfSemantic(input.semantic), input.index});
    }
    programs.push_back(std::move(program));
    return static_cast<int32_t>(programs.size()) - 1;
}

ShaderProgram* ShaderProgram_Get(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= programs.size()) return nullptr;
    // Each program sits behind its own pointer, so the address stays valid while more programs are
    // added, until ShaderProgram_FreeAll.
    return programs[static_cast<size_t>(index)].get();
}

void ShaderProgram_FreeAll() {
    for (const auto& program : programs) ReleaseDevice(*program);
    programs.clear();
    ShaderTranslation_ForgetKept();
}

int32_t ShaderProgram_FindUniform(const ShaderProgram& program, const char* name) {
    const std::string underscored = std::string("_") + name;
    for (size_t i = 0; i < program.uniforms.size(); ++i) {
        if (program.uniforms[i].name == name || program.uniforms[i].name == underscored) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t ShaderProgram_FindSampler(const ShaderProgram& program, const char* name) {
    const std::string prefixed = std::string("sampler__") + name;
    for (const ShaderSampler& sampler : program.samplers) {
        if (sampler.name == name || sampler.name == prefixed) return sampler.reg;
    }
    return -1;
}

namespace {

// Copies bytes into a constant buffer's CPU copy; false when it held them already.
bool CopyIfDifferent(uint8_t* to, const void* from, int64_t bytes) {
    const auto size = static_cast<size_t>(bytes);
    // Compares bytes and not numbers, so 0.0 and -0.0 count as different.
    if (std::memcmp(to, from, size) == 0) return false;
    std::memcpy(to, from, size);
    return true;
}

}  // namespace

void ShaderProgram_WriteUniform(ShaderProgram& program, int32_t index, const void* data, int32_t bytes) {
    // The index is used as given, so a caller must first hold it against program.uniforms.
    ShaderUniform& uniform = program.uniforms[static_cast<size_t>(index)];
    // A uniform that lies wholly outside its buffer keeps nothing.
    if (uniform.size == 0) return;
    const auto* source = static_cast<const uint8_t*>(data);
    bool changed = false;
    if (uniform.columns != 4 && uniform.elements != 0 && uniform.rows == 1) {
        // Each element of an array of short vectors takes one 16-byte register. Counted in 64 bits: the column
        // count comes from the data file.
        const int64_t elementBytes = int64_t{uniform.columns} * 4;
        // The data comes tightly packed, and n counts its whole elements. A column count of zero
        // or less gives n = 0, which avoids dividing by zero and ends in the message below.
        const int64_t n = elementBytes > 0 ? bytes / elementBytes : 0;
        if (n < 1) {
            releaseConsole.Output("Trying to set too little data for shader uniform %s...\n", uniform.name.c_str());
            return;
        }
        // What is left after the whole elements starts the next register. With two columns, 20
        // bytes give n = 2 and rest = 4: the elements land at 0 and 16, the last 4 bytes at 32.
        const int64_t rest = bytes - n * elementBytes;
        // The last element needs only its own bytes, not a full register: three of two columns end
        // at 3 * 16 - 16 + 8 = 40, so a 40-byte uniform takes them. Data that does not fit is
        // refused before any of it is copied.
        if (n * 16 - 16 + elementBytes > uniform.size || (rest > 0 && n * 16 + rest > uniform.size)) {
            releaseConsole.Output("Trying to set too much data for shader uniform %s...\n", uniform.name.c_str());
            return;
        }
        for (int64_t i = 0; i < n; ++i) {
            changed |= CopyIfDifferent(uniform.data + 16 * i, source + elementBytes * i, elementBytes);
        }
        if (rest > 0) changed |= CopyIfDifferent(uniform.data + 16 * n, source + elementBytes * n, rest);
    } else if (program.kind == 1 && uniform.columns == 4 && uniform.rows == 4 && uniform.typeCode == 5) {
        // Only whole matrices are written: of 100 bytes the first 64 make one block and the other
        // 36 are left out.
        const int32_t blocks = std::min(bytes, uniform.size) / 64;
        for (int32_t b = 0; b < blocks; ++b) {
            float given[16], stored[16];
            std::memcpy(given, source + 64 * b, 64);
            for (int32_t row = 0; row < 4; ++row) {
                // Transposed into a copy first, so that the comparison below is with the form the
                // buffer holds. Row 1, column 2 shows the swap: stored[6] takes given[9].
                for (int32_t column = 0; column < 4; ++column) stored[row * 4 + column] = given[column * 4 + row];
            }
            changed |= CopyIfDifferent(uniform.data + 64 * b, stored, 64);
        }
    } else {
        // Anything else is copied as it stands and cut at the uniform's end: 20 bytes for a
        // 16-byte uniform write the first 16. Fewer bytes leave the rest of the old value in
        // place.
        changed = CopyIfDifferent(uniform.data, source, std::min(bytes, uniform.size));
    }
    // A game that sets an unchanged uniform before every draw pays no upload for it.
    if (changed) program.constantBuffers[static_cast<size_t>(uniform.buffer)].dirty = true;
}

namespace {

// The location stays 0 until MakeLayout puts in the register of the input that reads the
// attribute.
gl::UserAttribute Attribute(int32_t components, bool bytes, bool normalised, int32_t offset) {
    return {0, components, bytes, normalised, static_cast<uint32_t>(offset)};
}

// Where the format keeps the element of a usage for an input; false when it has none.
bool FormatElement(int32_t format, int32_t usage, int32_t semanticIndex, gl::UserAttribute& out) {
    const gl::UserAttribute position = Attribute(3, false, false, 0), colour = Attribute(4, true, true, 0);
    auto at = [](gl::UserAttribute a, uint32_t offset) {
        a.offset = offset;
        return a;
    };
    // These three formats are numbered by their vertex size in bytes: 24 is 8 of texture
    // coordinates, 4 of colour and 12 of position. The semantic index is not looked at here, so
    // TEXCOORD1 gets the same element as TEXCOORD0.
    switch (format) {
        case 16:
            if (usage == kUsagePosition) out = position;
            else if (usage == kUsageColour) out = at(colour, 12);
            else return false;
            return true;
        case 24:
            if (usage == kUsagePosition) out = at(position, 12);
            else if (usage == kUsageColour) out = at(colour, 8);
            else if (usage == kUsageTexCoord) out = Attribute(2, false, false, 0);
            else return false;
            return true;
        case 36:
            if (usage == kUsagePosition) out = position;
            else if (usage == kUsageNormal) out = at(position, 12);
            else if (usage == kUsageColour) out = at(colour, 24);
            else if (usage == kUsageTexCoord) out = Attribute(2, false, false, 28);
            else return false;
            return true;
        default: break;
    }
    const VertexFormat* user = (format & kUserVertexFormatBit) != 0 ? VertexFormat_Find(format) : nullptr;
    if (user == nullptr) return false;
    for (const VertexInputElement& e : user->inputElements) {
        if (e.usage != usage || e.semanticIndex != semanticIndex) continue;
        // Both byte types have four components, but only the colour is normalised. For the
        // remaining types the type value itself serves as the component count.
        if (e.type == kVertexColour) out = Attribute(4, true, true, e.offset);
        else if (e.type == kVertexUByte4) out = Attribute(4, true, false, e.offset);
        else out = Attribute(e.type, false, false, e.offset);
        return true;
    }
    return false;
}

// The format's elements for the program's inputs, then each input the vertex stage reads given its element; false
// when one has none, as the device refuses such a layout.
bool MakeLayout(const ShaderProgram& program, int32_t format, std::vector<gl::UserAttribute>& out) {
    struct Element {
        int32_t usage, semanticIndex;
        gl::UserAttribute attribute;
    };
    std::vector<Element> elements;
    // An input the format lacks is passed over here; it makes the layout fail only if the
    // signature below asks for it.
    for (const ShaderInput& input : program.inputs) {
        gl::UserAttribute attribute;
        if (FormatElement(format, input.usage, input.semanticIndex, attribute)) {
            elements.push_back({input.usage, input.semanticIndex, attribute});
        }
    }
    if (elements.empty()) return false;
    for (const ShaderSignatureInput& input : program.signature) {
        if (input.systemValue) continue;
        const auto match = std::find_if(elements.begin(), elements.end(), [&input](const Element& e) {
            return e.semanticIndex == input.semanticIndex &&
                   strcasecmp(VertexUsage_SemanticName(e.usage), input.semantic.c_str()) == 0;
        });
        if (match == elements.end()) {
            debugOutputConsole.Output(
                "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
            return false;
        }
        // An element the signature does not name is never added, so a finished layout holds one
        // attribute for each input that is not a system value, in the signature's order.
        gl::UserAttribute attribute = match->attribute;
        attribute.location = static_cast<uint32_t>(input.reg);
        out.push_back(attribute);
    }
    return true;
}

}  // namespace

InputLayoutCacheEntry* ShaderProgram_GetInputLayout(ShaderProgram& program, int32_t format) {
    // The place is remembered for a failed layout too, so repeated draws with the same unfit
    // format meet the quick test below and get null at once.
    auto answer = [&program](size_t index) -> InputLayoutCacheEntry* {
        program.lastLayout = static_cast<int32_t>(index);
        InputLayoutCacheEntry& entry = program.layouts[index];
        return entry.made ? &entry : nullptr;
    };
    if (program.lastLayout >= 0 && program.layouts[static_cast<size_t>(program.lastLayout)].format == format) {
        return answer(static_cast<size_t>(program.lastLayout));
    }
    for (size_t i = 0; i < program.layouts.size(); ++i) {
        if (program.layouts[i].format == format) return answer(i);
    }
    ++shaderProgramCounters.layoutsMade;
    InputLayoutCacheEntry entry{format, false, {}, {}};
    entry.made = MakeLayout(program, format, entry.attributes);
    // Growing the list may move its entries, so a pointer answered earlier must not be kept across
    // a call that can make a new layout.
    program.layouts.push_back(std::move(entry));
    return answer(program.layouts.size() - 1);
}

void ShaderProgram_BindConstants(ShaderProgram& program) {
    for (ShaderConstantBuffer& buffer : program.constantBuffers) {
        // Upload comes before bind because the first upload makes the device's buffer. Every
        // buffer starts dirty, so none is bound before it exists.
        if (buffer.dirty) {
            gl::UserShader_UploadConstants(buffer.device, buffer.data.data(), static_cast<uint32_t>(buffer.size));
            buffer.dirty = false;
            ++shaderProgramCounters.constantUploads;
        }
        gl::UserShader_BindConstants(buffer.device, buffer.stage == 1, buffer.reg);
    }
}

void ShaderM_ReleaseAll() {
    for (const auto& program : programs) {
        ReleaseDevice(*program);
        // The vertex arrays are gone, so the cached layouts, failed ones included, are worked out
        // again at the next draw. lastLayout must be reset with them, or
        // ShaderProgram_GetInputLayout would index an empty list.
        program->layouts.clear();
        program->lastLayout = -1;
    }
}

void ShaderM_RecreateAll() {
    const ShaderTranslationLoad load;
    for (const auto& program : programs) {
        // Vertex first, as in ShaderProgram_Create; when it fails the pixel stage is not tried. A
        // failed program keeps its place in the list, so the indices that shaders hold stay right.
        if (!compiler.vertex(*program) || !compiler.pixel(*program)) ReleaseDevice(*program);
    }
}
