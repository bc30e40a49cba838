/*
 * Exposes user shaders to scripts as built-in functions that unpack their arguments, look up the
 * shader or texture and forward to the shader and texture layers. Handlers share one signature:
 * the result is written through the first reference and the arguments are read by position.
 * Lookups of uniforms and samplers go from handle to shader to its program, while the setters pass
 * their first argument straight on as a uniform handle. ShaderBuiltins hands out the table that
 * ties script names to handlers and argument counts.
 */
#include "graphics/shader_builtins.h"

#include <algorithm>
#include <vector>

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace {

// The shader of argument 0, or null with "Illegal shader handle" reported.
ShaderResource* ShaderArgument(TaggedValue* args) {
    // The error is reported here, so callers only have to handle the null and choose their own
    // fallback result.
    ShaderResource* shader = Shader_Get(QBGI32(args, 0));
    if (shader == nullptr) Error_Report("Illegal shader handle", false);
    return shader;
}

void F_ShaderSet(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Shader_Set(QBGI32(args, 0)); }
void F_ShaderReset(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { Shader_Reset(); }
void F_ShaderCurrent(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Reads the pending shader, not a program bound on the device; -1 means that none is pending.
    Value_InitReal(&result, Shader_Pending() != nullptr ? Shader_Pending()->index : -1);
}

void F_ShaderGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t id = QBGI32(args, 0);
    const ShaderResource* shader = Shader_Get(id);
    // This lookup bypasses ShaderArgument because its error is raised with the offending number in
    // the text. The result is not written on this path.
    if (shader == nullptr) {
        Error_Raise("Illegal shader index %d", id);
        return;
    }
    Value_InitUndefined(&result);
    Value_MakeString(&result, shader->name.c_str());
}

void F_ShaderGetUniform(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The result starts at -1, so an illegal handle, a shader without a program and a null name
    // all return -1 without further branches.
    Value_InitReal(&result, -1);
    const ShaderResource* shader = ShaderArgument(args);
    const ShaderProgram* program = shader != nullptr ? ShaderProgram_Get(shader->program) : nullptr;
    const char* name = QBGS(args, 1);
    if (program != nullptr && name != nullptr) Value_InitReal(&result, ShaderProgram_FindUniform(*program, name));
}

void F_ShaderGetSamplerIndex(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1);
    const ShaderResource* shader = ShaderArgument(args);
    // The shader stores only the number of its program, so this second lookup can come back null
    // even when the handle is legal.
    const ShaderProgram* program = shader != nullptr ? ShaderProgram_Get(shader->program) : nullptr;
    const char* name = QBGS(args, 1);
    if (program != nullptr && name != nullptr) Value_InitReal(&result, ShaderProgram_FindSampler(*program, name));
}

void F_ShaderIsCompiled(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const ShaderResource* shader = ShaderArgument(args);
    // An illegal handle gives 0 as well as the reported error, so 0 does not by itself mean that
    // compilation failed.
    Value_InitReal(&result, shader != nullptr && !shader->hasError ? 1 : 0);
}

void F_SetUniformF(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    float values[4] = {};
    // The first argument is the uniform handle, so argc - 1 components remain. The clamp keeps the
    // loop inside the four-element array: 7 arguments would give 6 components, of which 4 are
    // used, and a lone handle gives 0.
    const int32_t count = std::clamp(argc - 1, 0, 4);
    for (int32_t i = 0; i < count; ++i) values[i] = QBGF(args, 1 + i);
    ShaderM_SetUniformF(QBGI32(args, 0), count, values);
}

void F_SetUniformI(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    int32_t values[4] = {};
    const int32_t count = std::clamp(argc - 1, 0, 4);
    // Each component is read as a real and then converted, so fractional script numbers are
    // accepted here too.
    for (int32_t i = 0; i < count; ++i) values[i] = Real_TruncateInt32(QBGR(args, 1 + i));
    ShaderM_SetUniformI(QBGI32(args, 0), count, values);
}

// The first row of the array argument 1 with at least minimum items, or null with the error reported.
const ValueArrayRow* ArrayArgument(TaggedValue* args, int32_t minimum) {
    // The kind is masked before the comparison because the field may carry bits beyond the type
    // itself. The null check must come before the dereference below.
    if ((args[1].kind & VALUE_KIND_MASK) != VALUE_ARRAY || args[1].arr == nullptr) {
        Error_Report("Illegal argument type", false);
        return nullptr;
    }
    const ValueArray& array = *args[1].arr;
    // The minimum is raised to at least 1, so an empty row is refused whatever the caller asks
    // for. Only row 0 is examined; further rows of a two-dimensional array are ignored.
    if (array.rowCount < 1 || array.rows == nullptr || array.rows[0].length < std::max(minimum, 1)) {
        Error_Report("Illegal array count", false);
        return nullptr;
    }
    // The pointer refers into the script's own array, so it is used within the call and not kept.
    return &array.rows[0];
}

// Converts the leading cells of a row to floats. The count must not exceed the row's length;
// nothing here checks it, and both callers derive it from that length.
std::vector<float> Floats(const ValueArrayRow& row, int32_t count) {
    std::vector<float> values(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) values[static_cast<size_t>(i)] = static_cast<float>(Value_GetReal(&row.cells[i]));
    return values;
}

void F_SetUniformFArray(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (const ValueArrayRow* row = ArrayArgument(args, 1)) {
        const std::vector<float> values = Floats(*row, row->length);
        // The whole row is sent with its length as the count, without the four-component cap of
        // the variadic setters.
        ShaderM_SetUniformF(QBGI32(args, 0), row->length, values.data());
    }
}

void F_SetUniformIArray(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (const ValueArrayRow* row = ArrayArgument(args, 1)) {
        std::vector<int32_t> values(static_cast<size_t>(row->length));
        for (int32_t i = 0; i < row->length; ++i) {
            values[static_cast<size_t>(i)] = Real_TruncateInt32(Value_GetReal(&row->cells[i]));
        }
        ShaderM_SetUniformI(QBGI32(args, 0), row->length, values.data());
    }
}

void F_SetUniformMatrix(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Matrix4x4 world;
    // Fetches the world matrix as it stands at this call, so a script must set its transform
    // before calling the built-in.
    GR_GetMatrix(kMatrixWorld, world);
    ShaderM_SetUniformMatrix(QBGI32(args, 0), 1, world.m);
}

void F_SetUniformMatrixArray(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (const ValueArrayRow* row = ArrayArgument(args, 16)) {
        // Integer division keeps whole matrices only: a row of 35 items gives 2 matrices, 32
        // values are converted, and the last 3 items are ignored. The minimum of 16 above
        // guarantees at least one matrix.
        const int32_t matrices = row->length / 16;
        const std::vector<float> values = Floats(*row, matrices * 16);
        ShaderM_SetUniformMatrix(QBGI32(args, 0), matrices, values.data());
    }
}

void F_ShadersAreSupported(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, 1);
}

// The texture object a texture argument names; none for -1 and for numbers that name no texture.
TextureObject* TextureArgument(TaggedValue* args, int n) {
    // The slot is resolved from the real value, not from a truncated integer, and -1 must be
    // filtered out before the object lookup.
    const int32_t slot = GR_Texture_SlotOfArgument(QBGR(args, n));
    return slot != -1 ? GR_Texture_GetObject(slot) : nullptr;
}

void F_TextureSetStage(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t stage = QBGI32(args, 0);
    TextureObject* texture = TextureArgument(args, 1);
    // Flushing must precede the texture change, or geometry already batched would be drawn with
    // the new texture on this stage.
    GR_Batch_Flush();
    GR_SetTexture(stage, texture);
}

void F_TextureGetTexelWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextureObject* texture = TextureArgument(args, 0);
    // A texel's width in texture coordinates is the reciprocal of the texture's width, so 256
    // pixels give 0.00390625. A missing texture or a zero width gives 1.0, which also avoids a
    // division by zero.
    Value_InitReal(&result, texture != nullptr && texture->width > 0 ? 1.0 / texture->width : 1.0);
}

void F_TextureGetTexelHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextureObject* texture = TextureArgument(args, 0);
    Value_InitReal(&result, texture != nullptr && texture->height > 0 ? 1.0 / texture->height : 1.0);
}

// Each row holds the script name, the handler and the argument count. The handlers registered with
// -1 work from argc; the others index their arguments without looking at it, so a row's count must
// cover the highest index its handler reads.
constexpr BuiltinSpec kShaderBuiltins[] = {
    {"shader_set", F_ShaderSet, 1},
    {"shader_reset", F_ShaderReset, 0},
    {"shader_current", F_ShaderCurrent, 0},
    {"shader_get_name", F_ShaderGetName, 1},
    {"shader_get_uniform", F_ShaderGetUniform, 2},
    {"shader_get_sampler_index", F_ShaderGetSamplerIndex, 2},
    {"shader_is_compiled", F_ShaderIsCompiled, 1},
    {"shader_set_uniform_f", F_SetUniformF, -1},
    {"shader_set_uniform_i", F_SetUniformI, -1},
    {"shader_set_uniform_f_array", F_SetUniformFArray, 2},
    {"shader_set_uniform_i_array", F_SetUniformIArray, 2},
    {"shader_set_uniform_matrix", F_SetUniformMatrix, 1},
    {"shader_set_uniform_matrix_array", F_SetUniformMatrixArray, 2},
    {"shaders_are_supported", F_ShadersAreSupported, 0},
    {"texture_set_stage", F_TextureSetStage, 2},
    {"texture_get_texel_width", F_TextureGetTexelWidth, 1},
    {"texture_get_texel_height", F_TextureGetTexelHeight, 1},
};

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run and needs no
// copy.
std::span<const BuiltinSpec> ShaderBuiltins() { return kShaderBuiltins; }
