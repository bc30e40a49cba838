/*
 * Loads the data file's shaders and manages which one is in use. Loading reads each record's
 * stages with bounds checks, makes a program from them and looks up the runner's own uniforms by
 * name; a shader the device cannot make is kept with its error text. Selecting sets a pending
 * shader, and applying it flushes the batch, makes it the applied one and fills in matrices and
 * lights. Uniform writes by handle pass one gate that flushes, applies what is pending and checks
 * the handle. The selection points into the shader list, so it must be cleared first.
 */
#include "graphics/shader_resource.h"

#include <cstring>
#include <memory>

#include "core/console.h"
#include "core/runtime_error.h"
#include "datafile/game_data_image.h"
#include "datafile/game_data_reader.h"
#include "graphics/batcher.h"
#include "graphics/shader_translate.h"
#include "graphics/state_manager.h"

namespace {

// Null stands for no user shader. dirty says that pending and applied differ and Shader_Apply has
// still to run. The pointers own nothing.
struct Selection {
    ShaderResource* pending = nullptr;
    ShaderResource* applied = nullptr;
    bool dirty = false;
};

std::vector<std::unique_ptr<ShaderResource>> shaders;
Selection selection;

// Only the top bit of a record's kind word; LoadRecord masks it off, so 0x80000001 gives kind 1.
constexpr uint32_t kExtendedRecord = 0x80000000u;

// Reads the data file's stage records: every offset inside one counts from the record's start.
class StageReader {
public:
    StageReader(ChunkReader& chunk, const char* shader) : m_chunk(chunk), m_image(chunk.Image()), m_shader(shader) {}

    bool Read(uint32_t at, ShaderStageRecord& out) {
        // One reader serves both stages of a shader in turn. The base must be set before anything
        // is read, since the helpers add it to their offsets.
        m_base = at;
        uint32_t counts[6], tables[6];
        // The six counts lie at bytes 4 to 27 and the six table offsets at 28 to 51, so a count
        // and its table stand 24 bytes apart: the sampler count at 12 goes with the offset at 36.
        for (uint32_t i = 0; i < 6; ++i) {
            if (!Word(4 + 4 * i, counts[i]) || !Word(28 + 4 * i, tables[i])) return false;
        }
        // counts: buffers, uniforms, samplers, (not read), inputs, bytecode bytes; tables likewise.
        if (!Table(tables[0], counts[0], 20) || !Table(tables[1], counts[1], 32) || !Table(tables[2], counts[2], 12) ||
            !Table(tables[4], counts[4], 20) || !Table(tables[5], counts[5], 1)) {
            return false;
        }
        out = ShaderStageRecord{};
        for (uint32_t i = 0; i < counts[0]; ++i) {
            const uint32_t e = tables[0] + 20 * i;
            ShaderStageRecord::ConstantBuffer b;
            // Of an entry's 20 bytes only the name at 0, the register at 4 and the size at 16 are
            // used.
            if (!Name(e, b.name) || !Int(e + 4, b.reg) || !Int(e + 16, b.size)) return false;
            out.constantBuffers.push_back(std::move(b));
        }
        for (uint32_t i = 0; i < counts[1]; ++i) {
            const uint32_t e = tables[1] + 32 * i;
            ShaderStageRecord::Uniform u;
            if (!Name(e, u.name) || !Int(e + 4, u.buffer) || !Int(e + 8, u.offset) || !Int(e + 12, u.size) ||
                !Int(e + 16, u.typeCode) || !Int(e + 20, u.columns) || !Int(e + 24, u.rows) ||
                !Int(e + 28, u.elements)) {
                return false;
            }
            out.uniforms.push_back(std::move(u));
        }
        for (uint32_t i = 0; i < counts[2]; ++i) {
            const uint32_t e = tables[2] + 12 * i;
            ShaderStageRecord::Sampler s;
            if (!Name(e, s.name) || !Int(e + 4, s.reg)) return false;
            out.samplers.push_back(std::move(s));
        }
        for (uint32_t i = 0; i < counts[4]; ++i) {
            const uint32_t e = tables[4] + 20 * i;
            ShaderStageRecord::Input input;
            if (!Name(e, input.semantic) || !Int(e + 4, input.index)) return false;
            out.inputs.push_back(std::move(input));
        }
        // Table lets a zero count pass with whatever offset, so such an offset must not reach the
        // pointer arithmetic. For any other count the whole range was checked above, at 1 byte per
        // entry.
        if (tables[5] != 0 && counts[5] != 0) {
            const uint8_t* code = m_image.Data() + m_base + tables[5];
            out.bytecode.assign(code, code + counts[5]);
        }
        return true;
    }

private:
    // Answers false so that a check can end in "|| Damaged(...)" and report and fail in one
    // expression.
    bool Damaged(const char* what) {
        m_chunk.Damaged("shader \"%s\" has %s outside the file", m_shader, what);
        return false;
    }
    bool Word(uint32_t at, uint32_t& out) {
        // The sum is made in 64 bits. In 32 bits a base of 0x100 with an offset of 0xFFFFFFF0
        // would wrap to 0xF0 and be read as a place near the file's start.
        return m_image.ReadU32(uint64_t{m_base} + at, out) || Damaged("a stage record");
    }
    bool Int(uint32_t at, int32_t& out) {
        uint32_t word;
        if (!Word(at, word)) return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool Table(uint32_t at, uint32_t count, uint32_t entryBytes) {
        // An empty table may have any offset, 0 included. The product below is made in 64 bits
        // because 0x10000000 entries of 20 bytes would wrap to 0x40000000 in 32.
        if (count == 0) return true;
        return (at != 0 && m_image.Contains(uint64_t{m_base} + at, uint64_t{count} * entryBytes)) ||
               Damaged("a stage table");
    }
    bool Name(uint32_t entry, std::string& out) {
        uint32_t offset;
        // The entry's first word is an offset from the record's start: with the base at 1000,
        // offset 52 means text at byte 1052. An offset of 0 gives an empty name and does not count
        // as damage.
        if (!Word(entry, offset)) return false;
        const char* text = nullptr;
        if (offset != 0 && !m_image.ReadText(uint64_t{m_base} + offset, text)) return Damaged("a stage name");
        out = text != nullptr ? text : "";
        return true;
    }

    ChunkReader& m_chunk;
    GameDataImage& m_image;
    // Borrowed, so the shader's name must outlive the reader and not change meanwhile.
    const char* m_shader;
    uint32_t m_base = 0;
};

// A copy of the text at a file offset (an error text of a stage the data file could not provide).
bool ErrorText(ChunkReader& chunk, uint32_t offset, std::string& out) {
    // This offset counts from the file's start, unlike the names inside a stage record.
    const char* text = nullptr;
    if (!chunk.ReadText(offset, text)) return false;
    out = text != nullptr ? text : "";
    return true;
}

// False means unreadable data and ends the load. A shader the device cannot make still answers
// true and is kept with hasError set, so its id exists and Shader_Apply can report the error.
bool Compile(ChunkReader& chunk, ShaderResource& shader, uint32_t vertex, uint32_t pixel) {
    if (vertex != 0 && pixel != 0) {
        StageReader reader(chunk, shader.name.c_str());
        ShaderStageRecord vertexStage, pixelStage;
        if (!reader.Read(vertex, vertexStage) || !reader.Read(pixel, pixelStage)) return false;
        const int32_t program = ShaderProgram_Create(vertexStage, pixelStage, shader.kind);
        if (program < 0) {
            shader.hasError = true;
            shader.errorStage = program == -1 ? 0 : 1;
            shader.error = program == -1 ? "Vertex shader not compatible with this device"
                                         : "Pixel shader not compatible with this device";
            return true;
        }
        shader.program = program;
        const ShaderProgram& p = *ShaderProgram_Get(program);
        // Looked up once here and not at each write. A name the program lacks gives -1, which
        // Write passes over. The first value is a texture register, the others are uniform
        // indices.
        shader.baseTextureRegister = ShaderProgram_FindSampler(p, "zk_BaseTexture");
        shader.matricesUniform = ShaderProgram_FindUniform(p, "zk_Matrices");
        shader.lightsDirectionUniform = ShaderProgram_FindUniform(p, "zk_Lights_Direction");
        shader.lightsPosRangeUniform = ShaderProgram_FindUniform(p, "zk_Lights_PosRange");
        shader.lightsColourUniform = ShaderProgram_FindUniform(p, "zk_Lights_Colour");
        shader.ambientColourUniform = ShaderProgram_FindUniform(p, "zk_AmbientColour");
        shader.lightingEnabledUniform = ShaderProgram_FindUniform(p, "zk_LightingEnabled");
        return true;
    }
    // With only one offset given, it leads to an error text and not to a stage record, and the
    // word that is set tells the stage: vertex 0 and pixel 5000 mean stage 1 with its text at byte
    // 5000.
    if (vertex != 0 || pixel != 0) {
        shader.hasError = true;
        shader.errorStage = vertex != 0 ? 0 : 1;
        return ErrorText(chunk, vertex != 0 ? vertex : pixel, shader.error);
    }
    debugOutputConsole.Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                              shader.name.c_str());
    shader.hasError = true;
    shader.error = "Invalid shader";
    return true;
}

bool LoadRecord(ChunkReader& chunk, uint32_t record, size_t index) {
    GameDataImage& image = chunk.Image();
    auto shader = std::make_unique<ShaderResource>();
    const char* name = nullptr;
    uint32_t kind, vertex, pixel, attributeCount;
    if (!chunk.ReadRecordName(record, "shader", index, name)) return false;
    // The last test covers the whole list of attribute offsets, which starts at byte 44. It is
    // made in 64 bits, so a huge count cannot wrap and pass.
    if (!image.ReadU32(uint64_t{record} + 4, kind) || !image.ReadU32(uint64_t{record} + 32, vertex) ||
        !image.ReadU32(uint64_t{record} + 36, pixel) || !image.ReadU32(uint64_t{record} + 40, attributeCount) ||
        !image.Contains(uint64_t{record} + 44, uint64_t{attributeCount} * 4)) {
        chunk.Damaged("shader %zu has its record outside the file", index);
        return false;
    }
    shader->name = name != nullptr ? name : "";
    shader->kind = static_cast<int32_t>(kind & ~kExtendedRecord);
    for (uint32_t i = 0; i < attributeCount; ++i) {
        uint32_t offset;
        const char* attribute = nullptr;
        // The answer needs no test, as the range of all these offsets was checked above.
        image.ReadU32(uint64_t{record} + 44 + 4 * i, offset);
        if (!chunk.ReadText(offset, attribute)) return false;
        shader->attributes.emplace_back(attribute != nullptr ? attribute : "");
    }
    // The id is the place in the list, because Shader_Get indexes by it. Entries that SHDR_Load
    // passes over take none: the words A, 0, B give ids 0 and 1.
    shader->index = static_cast<int32_t>(shaders.size());
    static int32_t loaded = 0;
    // Counts on over all loads, while index starts again at 0 each time, so it tells apart shaders
    // that had the same id in different loads.
    shader->serial = loaded++;
    if (!Compile(chunk, *shader, vertex, pixel)) return false;
    shaders.push_back(std::move(shader));
    return true;
}

void ReportError(const ShaderResource& shader) {
    // The report's heading names the shader and its stage.
    static const ShaderResource* reported = nullptr;
    const ErrorHooks previous = Error_GetHooks();
    static ErrorHooks outer;
    // The lambda below captures nothing, so the shader and the hooks it stands in front of reach
    // it through statics, which are set anew for each report.
    outer = previous;
    reported = &shader;
    ErrorHooks hooks = previous;
    hooks.describe = [](ErrorReportContext* context) {
        // The outer hook runs first, so that the shader's fields set after it are the ones that
        // stay.
        if (outer.describe != nullptr) outer.describe(context);
        context->eventType = -1;
        context->shaderName = reported->name.c_str();
        context->shaderPixelStage = reported->errorStage == 1;
    };
    Error_SetHooks(hooks);
    Error_Report(shader.error.c_str(), false);
    // The earlier hooks must come back, or a later error of another kind would be headed with this
    // shader's name.
    Error_SetHooks(previous);
}

// Passes over the -1 of a name the program does not have, so callers can write every built-in
// uniform without asking which ones exist.
void Write(ShaderProgram& program, int32_t uniform, const void* data, int32_t bytes) {
    if (uniform >= 0 && static_cast<size_t>(uniform) < program.uniforms.size()) {
        ShaderProgram_WriteUniform(program, uniform, data, bytes);
    }
}

// Sends five matrices of 16 floats, 5 * 64 = 320 bytes, in slot order. They go out as the device
// layer gives them; transposing for kind 1 is left to ShaderProgram_WriteUniform.
void WriteMatrices(const ShaderResource& shader, ShaderProgram& program) {
    float matrices[5][16];
    for (int32_t slot = 0; slot < 5; ++slot) {
        Matrix4x4 m;
        GR_GetMatrix(slot, m);
        std::memcpy(matrices[slot], m.m, sizeof m.m);
    }
    Write(program, shader.matricesUniform, matrices, sizeof matrices);
}

// The runner's own uniforms: the five matrices and the lights.
void WriteBuiltinUniforms(const ShaderResource& shader, ShaderProgram& program) {
    WriteMatrices(shader, program);
    float direction[8][4], position[8][4], colour[8][4];
    for (int32_t i = 0; i < 8; ++i) {
        const LightTableEntry& light = LightTable.lights[i];
        const float on = light.enabled ? 1.0f : 0.0f;
        // The light table keeps one vector per light, so both arrays take it, and only the fourth
        // component differs: 0 for a direction, the range for a position. A light that is off is
        // still sent, with its colour multiplied down to 0.
        for (int32_t c = 0; c < 3; ++c) direction[i][c] = position[i][c] = light.vector[c];
        direction[i][3] = 0.0f;
        position[i][3] = light.range;
        for (int32_t c = 0; c < 4; ++c) colour[i][c] = light.colour[c] * on;
    }
    Write(program, shader.ambientColourUniform, LightTable.ambientColour, sizeof LightTable.ambientColour);
    Write(program, shader.lightsDirectionUniform, direction, sizeof direction);
    Write(program, shader.lightsColourUniform, colour, sizeof colour);
    Write(program, shader.lightsPosRangeUniform, position, sizeof position);
    const int32_t lighting = stateManager.lighting ? 1 : 0;
    Write(program, shader.lightingEnabledUniform, &lighting, sizeof lighting);
}

// A pending selection is applied before a uniform is written, after the batch drew with the old values.
ShaderProgram* ProgramForWriting(int32_t handle) {
    GR_Batch_Flush();
    if (selection.dirty) Shader_Apply();
    ShaderProgram* program = Shader_AppliedProgram();
    // ShaderProgram_WriteUniform uses the index unchecked, so the handle is held here against the
    // program applied now. A handle of -1, or no program at all, makes the write do nothing,
    // without a message.
    if (program == nullptr || handle < 0 || static_cast<size_t>(handle) >= program->uniforms.size()) return nullptr;
    return program;
}

}  // namespace

bool SHDR_Load(ChunkReader& chunk) {
    // The old shaders go; programs already made stay in their list, so new ones take the next indices.
    selection = Selection{};
    shaders.clear();
    std::vector<uint32_t> records;
    if (!chunk.ReadWordList(0, records)) return false;
    const ShaderTranslationLoad load;
    for (size_t i = 0; i < records.size(); ++i) {
        // A zero word is an entry without a shader and is passed over. The first record that
        // cannot be read ends the load, and the shaders before it stay.
        if (records[i] != 0 && !LoadRecord(chunk, records[i], i)) return false;
    }
    return true;
}

void Shader_InstallChunkLoader() {
    GameData_SetChunkLoader("SHDR", [](ChunkReader& chunk) { SHDR_Load(chunk); });
}

ShaderResource* Shader_Get(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= shaders.size()) return nullptr;
    return shaders[static_cast<size_t>(id)].get();
}
bool Shader_Exists(int32_t id) { return Shader_Get(id) != nullptr; }
int32_t Shader_Count() { return static_cast<int32_t>(shaders.size()); }

// Letter case counts, and the first shader of that name wins.
int32_t Shader_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (const auto& shader : shaders) {
        if (shader->name == name) return shader->index;
    }
    return -1;
}

void Shader_FreeAll() {
    // Pointers go before what they point at. Unlike SHDR_Load this also empties the program list,
    // so program indices start at 0 again.
    selection = Selection{};
    shaders.clear();
    ShaderProgram_FreeAll();
}

bool Shader_Set(int32_t id) {
    ShaderResource* chosen = nullptr;
    if (id != -1) {
        // A bad id is reported and leaves the selection as it was; -1 is the valid way to choose
        // no shader.
        chosen = Shader_Get(id);
        if (chosen == nullptr) {
            Error_Report("Illegal shader handle", false);
            return false;
        }
    }
    // Setting the shader that is already pending neither flushes nor writes its built-in uniforms
    // again. dirty comes from a comparison with the applied shader, so going back to that one
    // leaves nothing to do.
    if (chosen != selection.pending) {
        selection.pending = chosen;
        selection.dirty = chosen != selection.applied;
    }
    if (selection.dirty) Shader_Apply();
    return true;
}

void Shader_Reset() {
    // Flushes even when no shader is chosen, while Shader_Set flushes only through Shader_Apply.
    GR_Batch_Flush();
    if (selection.pending != nullptr) {
        selection.pending = nullptr;
        selection.dirty = selection.applied != nullptr;
    }
    if (selection.dirty) Shader_Apply();
}

void Shader_Apply() {
    // Must come before applied changes: the geometry waiting in the batch belongs to the shader
    // applied until now.
    GR_Batch_Flush();
    selection.applied = selection.pending;
    selection.dirty = false;
    ShaderResource* shader = selection.applied;
    if (shader == nullptr) return;
    if (shader->hasError) ReportError(*shader);
    // Written at every apply, since matrices and lights may have changed while another shader was
    // in use.
    if (ShaderProgram* program = ShaderProgram_Get(shader->program)) WriteBuiltinUniforms(*shader, *program);
}

ShaderResource* Shader_Pending() { return selection.pending; }
ShaderResource* Shader_Applied() { return selection.applied; }

ShaderProgram* Shader_AppliedProgram() {
    return selection.applied != nullptr ? ShaderProgram_Get(selection.applied->program) : nullptr;
}

// Goes to the applied shader only; a pending one gets its matrices from Shader_Apply.
void Shader_WriteMatrices() {
    if (ShaderProgram* program = Shader_AppliedProgram()) WriteMatrices(*selection.applied, *program);
}

void ShaderM_SetUniformF(int32_t handle, int32_t count, const float* values) {
    if (ShaderProgram* program = ProgramForWriting(handle)) {
        // count is of single numbers, not of vectors: one vector of four floats is count 4 and 16
        // bytes.
        ShaderProgram_WriteUniform(*program, handle, values, count * 4);
    }
}

void ShaderM_SetUniformI(int32_t handle, int32_t count, const int32_t* values) {
    if (ShaderProgram* program = ProgramForWriting(handle)) {
        ShaderProgram_WriteUniform(*program, handle, values, count * 4);
    }
}

void ShaderM_SetUniformMatrix(int32_t handle, int32_t count, const float* matrices) {
    if (ShaderProgram* program = ProgramForWriting(handle)) {
        // Here count is of whole 4 x 4 matrices, 16 floats or 64 bytes each, so two matrices are
        // 128 bytes.
        ShaderProgram_WriteUniform(*program, handle, matrices, count * 64);
    }
}
