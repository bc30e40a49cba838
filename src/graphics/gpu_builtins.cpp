/*
 * Implements the script functions that read and change render and sampler states. Setters check
 * the argument count, turn script values into 32-bit words and hand them to the state manager;
 * getters read the words back and undo that conversion. The whole state can also travel as a
 * ds_map, with the same two key tables used for writing and reading it, so both directions agree
 * on names and formats. The tables near the end bind script names to functions, and the
 * registration at the bottom chooses the groups by the game's format.
 */
#include "graphics/gpu_builtins.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/legacy3d_builtins.h"
#include "graphics/matrix_builtins.h"
#include "graphics/render_state.h"
#include "graphics/texture_slots.h"

namespace {

// Ties a map key to a state index and says how the state's 32-bit word is read. With isFloat the
// word holds the bit pattern of a float, otherwise an unsigned number; a wrong flag would turn a
// stored 1.0 into 1065353216.
struct StateKey {
    const char* key;
    int index;
    bool isFloat;
};

// F_GetState writes these keys and SetStateFromEntry compares them whole. A whole comparison
// matters because some keys begin with another one: srcblendalpha starts with srcblend, and
// destblendalpha with destblend.
constexpr StateKey kRenderStateKeys[] = {
    {"blendenable", 12, false},   {"ztestenable", 1, false},     {"zfunc", 9, false},
    {"zwriteenable", 4, false},   {"fogenable", 13, false},      {"fogcolor", 15, false},
    {"fogstart", 17, true},       {"fogend", 18, true},          {"cullmode", 8, false},
    {"srcblend", 6, false},       {"destblend", 7, false},       {"srcblendalpha", 34, false},
    {"destblendalpha", 35, false}, {"sepalphaenable", 33, false}, {"colorwriteenable", 24, false},
    {"alphatestenable", 5, false}, {"alphatestref", 10, false},  {"alphatestfunc", 11, false},
};

// These keys are stems that get a stage number after them, so addressu becomes addressu3 for stage
// 3. No stem is the beginning of another, which lets SetStateFromEntry stop at the first one that
// fits; a new row must keep to that.
constexpr StateKey kSamplerStateKeys[] = {
    {"magfilter", 0, false}, {"minfilter", 1, false}, {"mipfilter", 4, false}, {"addressu", 2, false},
    {"addressv", 3, false},  {"mipmip", 5, true},     {"maxmip", 6, true},     {"mipbias", 7, true},
    {"maxaniso", 8, false},  {"mipenable", 9, false},
};

// Blend presets as (source, destination) factors: normal, additive, maximum, subtractive.
constexpr uint32_t kBlendPresets[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};

// The same index as the sepalphaenable row, so a change made by SetBlend also shows up in the
// state map.
constexpr int kSeparateAlphaState = 33;

// The boolean setters' count messages read "true", a form feed (0x0C) and "alse": scripts see that text exactly.

double StateValue(uint32_t word, bool isFloat) {
    // The bits are reinterpreted, not converted: 0x3F800000 answers 1.0 as a float and 1065353216
    // as a number. This undoes FloatWord.
    return isFloat ? static_cast<double>(std::bit_cast<float>(word)) : static_cast<double>(word);
}
// Packs a float for a state that is stored as a word; 0.5 becomes 0x3F000000. A plain cast to an
// integer would lose the fraction.
uint32_t FloatWord(float value) { return std::bit_cast<uint32_t>(value); }
// Guards stage numbers that come from scripts. The callers test it before they touch the state
// manager, and a stage that fails is skipped without a message.
bool ValidStage(int32_t stage) { return stage >= 0 && stage < kSamplerStageCount; }

// Every setter answers -1; a wrong argument count is reported and changes nothing.
bool SetterCount(TaggedValue& result, int argc, int wanted, const char* message) {
    // The answer is written before the count is checked, so a caller can return on either outcome
    // without setting the result itself.
    Value_InitReal(&result, -1);
    if (argc == wanted) return true;
    Error_Report(message, false);
    return false;
}

// A getter answers its default after a wrong argument count.
bool GetterCount(TaggedValue& result, double fallback, int argc, int wanted, const char* message) {
    // The default stands unless the caller overwrites it, so a getter that finds no answer after a
    // correct count, as F_GetBlendMode may, also ends with the fallback.
    Value_InitReal(&result, fallback);
    if (argc == wanted) return true;
    Error_Report(message, false);
    return false;
}

// The values of a setter of several numbers: the arguments themselves, or the first row of one array argument of
// exactly that length (at least that length when longer is allowed). Null, with the fitting message reported,
// otherwise.
TaggedValue* SetterValues(TaggedValue& result, int argc, TaggedValue* args, int count, bool longerAllowed,
                          const char* countMessage, const char* arrayMessage) {
    Value_InitReal(&result, -1);
    // The arguments lie one after another like the cells of a row, so the caller indexes both
    // forms in the same way.
    if (argc == count) return args;
    // The callers ask for two or four values, so a single argument can only be meant as the array
    // form.
    if (argc != 1) {
        Error_Report(countMessage, false);
        return nullptr;
    }
    // The kind is masked before it is compared, since the field can hold other bits too. An
    // argument that isn't an array gives null here and ends in the array message below.
    const ValueArray* array = (args[0].kind & VALUE_KIND_MASK) == VALUE_ARRAY ? args[0].arr : nullptr;
    if (array != nullptr && array->rowCount > 0 && array->rows != nullptr) {
        // Only the first row counts; further rows are ignored. For a count of 2 with longer
        // allowed, a row of 3 passes and its first two cells are used, while a row of 1 is
        // refused. The pointer leads into the array's own cells, so it is good only as long as the
        // array is.
        const ValueArrayRow& row = array->rows[0];
        if (row.length == count || (longerAllowed && row.length > count)) return row.cells;
    }
    Error_Report(arrayMessage, false);
    return nullptr;
}

void SetRender(int index, uint32_t value) { StateManager_SetRenderState(index, value); }
void SetEveryStage(int index, uint32_t value) {
    // The setters without a stage argument come through here, which keeps the stages in step with
    // one another for that state.
    for (int stage = 0; stage < kSamplerStageCount; ++stage) StateManager_SetSamplerState(stage, index, value);
}
void SetBlend(uint32_t source, uint32_t destination, uint32_t sourceAlpha, uint32_t destinationAlpha,
              bool separate) {
    // The alpha factors are written even when they equal the colour factors. F_GetBlendMode
    // compares the two pairs, so a leftover alpha pair from an earlier separate blend would make
    // it miss the preset.
    SetRender(kRS_SourceBlend, source);
    SetRender(kRS_DestBlend, destination);
    SetRender(kRS_SourceAlphaBlend, sourceAlpha);
    SetRender(kRS_DestAlphaBlend, destinationAlpha);
    // Written on both paths, so an ordinary blend call also switches off the separate alpha that
    // an earlier gpu_set_blendmode_ext_sepalpha switched on.
    SetRender(kSeparateAlphaState, separate ? 1 : 0);
}
// Reads value n as a signed integer and keeps its bits, so -1 arrives as 0xFFFFFFFF. It takes
// arguments and array cells alike, as SetterValues can return either.
uint32_t U32(TaggedValue* values, int n) { return static_cast<uint32_t>(QBGI32(values, n)); }

// ---- Setters of one render state.

void F_SetBlendEnable(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_blendenable() - wrong number of parameters (takes a single true\x0C"
                                          "alse parameter)")) {
        // The integer goes through as given instead of being reduced to 0 or 1; GetRenderFlag
        // evens this out by answering 1 for a word other than 0.
        SetRender(kRS_BlendEnable, U32(args, 0));
    }
}
void F_SetZTestEnable(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_ztestenable() - wrong number of parameters (takes a single true\x0C"
                                          "alse parameter)")) {
        // Passed on as an integer, like the blend switch, and likewise read back as 0 or 1.
        SetRender(kRS_DepthTest, U32(args, 0));
    }
}
void F_SetZFunc(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_zfunc() - should be passed a single parameter")) {
        // The comparison number is not checked here; F_GetZFunc answers the stored word as a plain
        // number.
        SetRender(kRS_DepthFunc, U32(args, 0));
    }
}
void F_SetZWriteEnable(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\x0C"
                                          "alse parameter)")) {
        // Here the argument is read as a boolean first, so the stored word is exactly 0 or 1.
        SetRender(kRS_DepthWrite, QBGB(args, 0) ? 1 : 0);
    }
}
void F_SetFog(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Takes four arguments or one array of exactly four values, in the order enable, colour,
    // start, end.
    TaggedValue* values =
        SetterValues(result, argc, args, 4, false,
                     "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                     "gpu_set_fog() - invalid array (must be 4 values)");
    if (values == nullptr) return;
    const uint32_t enable = U32(values, 0);
    SetRender(kRS_FogEnable, enable);
    // Switching fog off leaves the colour and distances as they were, so they are still there for
    // F_GetFog and for a state map taken afterwards.
    if (enable == 0) return;
    // The script's colour is joined with full alpha before it is stored, and it is this joined
    // word that F_GetFog reads back.
    SetRender(kRS_FogColour, GR_ColourWithAlpha(U32(values, 1), 1.0f));
    // The distances are stored as float bits, which is why the fogstart and fogend rows carry the
    // float flag.
    SetRender(kRS_FogStart, FloatWord(QBGF(values, 2)));
    SetRender(kRS_FogEnd, FloatWord(QBGF(values, 3)));
}
void F_SetCullMode(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_cullmode() - should be passed a single parameter")) {
        // Stored unchecked as a number, and answered in the same form by F_GetCullMode.
        SetRender(kRS_CullMode, U32(args, 0));
    }
}
void F_SetBlendMode(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(result, argc, 1, "gpu_set_blendmode() - should be passed a single parameter")) return;
    const int32_t mode = QBGI32(args, 0);
    // A mode outside 1 to 3, negative ones included, falls back to row 0, so the index stays
    // inside the table. Mode 2 picks (5, 4), while mode 7 picks (5, 6) like mode 0.
    const uint32_t* preset = kBlendPresets[mode >= 1 && mode <= 3 ? mode : 0];
    // Colour and alpha get the same factors, which is the condition F_GetBlendMode needs to
    // recognise the preset.
    SetBlend(preset[0], preset[1], preset[0], preset[1], false);
}
void F_SetBlendModeExt(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The one setter that accepts a longer array: from a row of four values the first two are
    // used.
    TaggedValue* values = SetterValues(result, argc, args, 2, true,
                                       "gpu_set_blendmode_ext() - should be passed two parameters",
                                       "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    if (values == nullptr) return;
    const uint32_t source = U32(values, 0), destination = U32(values, 1);
    // The factors are passed on without a range check, and used for alpha as well. A pair that
    // equals a preset is reported as that preset afterwards: (5, 2) reads back as mode 1.
    SetBlend(source, destination, source, destination, false);
}
void F_SetBlendModeExtSepAlpha(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    TaggedValue* values = SetterValues(result, argc, args, 4, false,
                                       "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                                       "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
    if (values == nullptr) return;
    // The order is source, destination, source alpha, destination alpha. This is the call that
    // turns the separate alpha switch on.
    SetBlend(U32(values, 0), U32(values, 1), U32(values, 2), U32(values, 3), true);
}
void F_SetColourWriteEnable(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    TaggedValue* values = SetterValues(result, argc, args, 4, false,
                                       "gpu_set_colourwriteenable() - should be passed four parameters",
                                       "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    if (values == nullptr) return;
    uint32_t mask = 0;
    // Value i sets bit i when it isn't zero. The values (1, 1, 1, 0) give 1 + 2 + 4 = 7, and (1,
    // 0, 0, 1) give 1 + 8 = 9.
    for (int i = 0; i < 4; ++i) mask |= QBGI32(values, i) != 0 ? 1u << i : 0u;
    SetRender(kRS_ColourWriteMask, mask);
}
void F_SetAlphaTestEnable(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\x0C"
                                          "alse parameter)")) {
        // Reduced to 0 or 1 as for depth writing.
        SetRender(kRS_AlphaTest, QBGB(args, 0) ? 1 : 0);
    }
}
void F_SetAlphaTestRef(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1,
                    "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) "
                    "parameter)")) {
        // The reference is kept as a whole number, not as a fraction of one, and the getter
        // answers it in the same form.
        SetRender(kRS_AlphaRef, U32(args, 0));
    }
}
void F_SetAlphaTestFunc(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (SetterCount(result, argc, 1, "gpu_set_alphatestfunc() - should be passed a single parameter")) {
        // Another comparison number that is stored as it comes.
        SetRender(kRS_AlphaFunc, U32(args, 0));
    }
}

// ---- Sampler setters: for every stage, or (the _ext forms) for the stage of the first argument.

void SetFilter(int32_t stage, bool linear) {
    // Both filters change together, which is what allows LinearFilter to look at the magnifying
    // one alone. The mip filter is a state of its own and stays untouched.
    StateManager_SetSamplerState(stage, kSS_MagFilter, linear ? 1 : 0);
    StateManager_SetSamplerState(stage, kSS_MinFilter, linear ? 1 : 0);
}
void SetRepeat(int32_t stage, bool repeat) {
    // The word runs opposite to the boolean: 0 stands for repeating and 1 for not repeating.
    // Repeating undoes this when it reads the state.
    StateManager_SetSamplerState(stage, kSS_AddressU, repeat ? 0 : 1);
    StateManager_SetSamplerState(stage, kSS_AddressV, repeat ? 0 : 1);
}

void F_SetTexFilter(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(result, argc, 1, "gpu_set_texfilter() - should be passed a single parameter")) return;
    // Converted once ahead of the loop, so the stages all get the same value.
    const bool linear = QBGB(args, 0);
    for (int stage = 0; stage < kSamplerStageCount; ++stage) SetFilter(stage, linear);
}
void F_SetTexFilterExt(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(result, argc, 2,
                     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)")) {
        return;
    }
    // Both arguments are read before the stage is judged.
    const int32_t stage = QBGI32(args, 0);
    const bool linear = QBGB(args, 1);
    // A stage out of range changes nothing and reports nothing; the script gets -1, as it does
    // after a successful call.
    if (ValidStage(stage)) SetFilter(stage, linear);
}
void F_SetTexRepeat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(result, argc, 1, "gpu_set_texrepeat() - should be passed a single parameter")) return;
    // True ends up as word 0 on both axes of the stages, false as word 1.
    const bool repeat = QBGB(args, 0);
    for (int stage = 0; stage < kSamplerStageCount; ++stage) SetRepeat(stage, repeat);
}
void F_SetTexRepeatExt(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(result, argc, 2,
                     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)")) {
        return;
    }
    const int32_t stage = QBGI32(args, 0);
    const bool repeat = QBGB(args, 1);
    // Like the filter form, a bad stage is dropped quietly.
    if (ValidStage(stage)) SetRepeat(stage, repeat);
}

// One sampler state of every stage from one value, or of one stage from (stage, value).
void SetSampler(TaggedValue& result, int argc, TaggedValue* args, int index, bool isFloat, const char* message) {
    if (!SetterCount(result, argc, 1, message)) return;
    // The flag must be the one the state has in the sampler key table, or the map and the getters
    // would read the word wrongly. A bias of 0.5 is stored as 0x3F000000, a filter number 2 simply
    // as 2.
    SetEveryStage(index, isFloat ? FloatWord(QBGF(args, 0)) : U32(args, 0));
}
void SetSamplerExt(TaggedValue& result, int argc, TaggedValue* args, int index, bool isFloat, const char* message) {
    if (!SetterCount(result, argc, 2, message)) return;
    const int32_t stage = QBGI32(args, 0);
    // The stage is argument 0, so the value moves to argument 1 in this form.
    const uint32_t value = isFloat ? FloatWord(QBGF(args, 1)) : U32(args, 1);
    if (ValidStage(stage)) StateManager_SetSamplerState(stage, index, value);
}

void F_SetTexMipFilter(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The filter is a plain number and is not limited to 0 and 1, unlike the one SetFilter writes.
    SetSampler(r, argc, args, kSS_MipFilter, false, "gpu_set_texmipfilter() - should be passed a single parameter");
}
void F_SetTexMipFilterExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    SetSamplerExt(r, argc, args, kSS_MipFilter, false,
                  "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)");
}
void F_SetTexMipBias(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The bias is a float state, so fractions and negative values survive the trip through the
    // word.
    SetSampler(r, argc, args, kSS_LodBias, true, "gpu_set_texmipbias() - should be passed a single parameter");
}
void F_SetTexMipBiasExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    SetSamplerExt(r, argc, args, kSS_LodBias, true,
                  "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)");
}
void F_SetTexMinMip(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The mip limits are floats as well, so a limit may lie between two levels.
    SetSampler(r, argc, args, kSS_MinLod, true, "gpu_set_texminmip() - should be passed a single parameter");
}
void F_SetTexMinMipExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    SetSamplerExt(r, argc, args, kSS_MinLod, true,
                  "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)");
}
void F_SetTexMaxMip(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Nothing compares the upper limit with the lower one; the two are stored independently, in
    // whichever order the script sets them.
    SetSampler(r, argc, args, kSS_MaxLod, true, "gpu_set_texmaxmip() - should be passed a single parameter");
}
void F_SetTexMaxMipExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    SetSamplerExt(r, argc, args, kSS_MaxLod, true,
                  "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)");
}
void F_SetTexMipEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The value is stored as a whole number, not cut down to a boolean, and MipEnable answers that
    // same number.
    SetSampler(r, argc, args, kSS_MipMode, false, "gpu_set_texmipenable() - should be passed a single parameter");
}
void F_SetTexMipEnableExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    SetSamplerExt(r, argc, args, kSS_MipMode, false,
                  "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)");
}

// The anisotropy is checked before the stage.
bool AnisotropyInRange(int32_t value) {
    // Both ends are included: 1 and 16 pass, 0 and 17 don't. A refused value goes to the console
    // and not through Error_Report, and the state keeps its old value.
    if (value >= 1 && value <= 16) return true;
    debugOutputConsole.Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}
void F_SetTexMaxAniso(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(r, argc, 1, "gpu_set_texmaxaniso() - should be passed a single parameter")) return;
    const int32_t value = QBGI32(args, 0);
    // The check leaves only 1 to 16, so the cast to unsigned can't turn a negative number into a
    // huge one.
    if (AnisotropyInRange(value)) SetEveryStage(kSS_MaxAnisotropy, static_cast<uint32_t>(value));
}
void F_SetTexMaxAnisoExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(r, argc, 2,
                     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)")) {
        return;
    }
    const int32_t stage = QBGI32(args, 0), value = QBGI32(args, 1);
    // The order of the two tests decides what is seen: a value of 20 for stage 9 prints the range
    // message, while a value of 4 for stage 9 is dropped silently.
    if (AnisotropyInRange(value) && ValidStage(stage)) {
        StateManager_SetSamplerState(stage, kSS_MaxAnisotropy, static_cast<uint32_t>(value));
    }
}

// ---- Getters.

uint32_t Render(int index) { return StateManager_GetRenderState(index); }

void GetRenderFlag(TaggedValue& result, int argc, int index, const char* message) {
    // Answers 0 after a wrong count, which a script can't tell from a state that is off. A stored
    // word such as 2 answers 1.
    if (GetterCount(result, 0, argc, 0, message)) Value_InitReal(&result, Render(index) != 0 ? 1 : 0);
}
void GetRenderWord(TaggedValue& result, int argc, int index, double fallback, const char* message) {
    // The word is answered as an unsigned number, so this suits only states that don't hold float
    // bits.
    if (GetterCount(result, fallback, argc, 0, message)) Value_InitReal(&result, Render(index));
}
void ReturnWords(TaggedValue& result, std::initializer_list<int> indices) {
    // Room for four words, and the list isn't checked against it. The callers pass two and four
    // indices; a longer list needs a bigger array.
    double values[4];
    int n = 0;
    for (int index : indices) values[n++] = Render(index);
    // Only the n filled entries go out; the rest of the array was not given a value.
    ReturnRealArray(result, std::span<const double>(values, static_cast<size_t>(n)));
}

void F_GetBlendEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderFlag(r, argc, kRS_BlendEnable, "gpu_get_blendenable() - shouldn't take any arguments");
}
void F_GetZTestEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderFlag(r, argc, kRS_DepthTest, "gpu_get_ztestenable() - shouldn't take any arguments");
}
void F_GetZFunc(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderWord(r, argc, kRS_DepthFunc, 0, "gpu_get_zfunc() - shouldn't take any arguments");
}
void F_GetZWriteEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderFlag(r, argc, kRS_DepthWrite, "gpu_get_zwriteenable() - shouldn't take any arguments");
}
void F_GetFog(TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) {
    // The order is the one gpu_set_fog takes. The enable word becomes 0 or 1, the colour stays a
    // number, and the distances are turned back from float bits. The argument count is not looked
    // at here.
    const double values[4] = {Render(kRS_FogEnable) != 0 ? 1.0 : 0.0, static_cast<double>(Render(kRS_FogColour)),
                              StateValue(Render(kRS_FogStart), true), StateValue(Render(kRS_FogEnd), true)};
    ReturnRealArray(r, values);
}
void F_GetCullMode(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderWord(r, argc, kRS_CullMode, 0, "gpu_get_cullmode() - shouldn't take any arguments");
}
void F_GetBlendMode(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    if (!GetterCount(r, -1, argc, 0, "gpu_get_blendmode() - shouldn't take any arguments")) return;
    const uint32_t source = Render(kRS_SourceBlend), destination = Render(kRS_DestBlend);
    // Factors that differ between colour and alpha match no preset, so the -1 from GetterCount
    // stands. The separate switch itself isn't consulted: separate factors of (5, 6, 5, 6) still
    // answer 0.
    if (Render(kRS_SourceAlphaBlend) != source || Render(kRS_DestAlphaBlend) != destination) return;
    for (int preset = 0; preset < 4; ++preset) {
        // The four pairs differ, so at most one row fits. Stored factors of 5 and 4 pass rows 0
        // and 1 and answer 2; a pair that isn't in the table leaves -1.
        if (kBlendPresets[preset][0] == source && kBlendPresets[preset][1] == destination) {
            Value_InitReal(&r, preset);
            return;
        }
    }
}
void F_GetBlendModeExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    if (GetterCount(r, -1, argc, 0, "gpu_get_blendmode_ext() - shouldn't take any arguments")) {
        // Answers the two colour factors in the order gpu_set_blendmode_ext takes them. The alpha
        // factors are left out, even if they differ.
        ReturnWords(r, {kRS_SourceBlend, kRS_DestBlend});
    }
}
void F_GetBlendModeExtSepAlpha(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    if (GetterCount(r, -1, argc, 0, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments")) {
        // The same order as the four values of the matching setter. After a wrong count the answer
        // is the number -1 and not an array.
        ReturnWords(r, {kRS_SourceBlend, kRS_DestBlend, kRS_SourceAlphaBlend, kRS_DestAlphaBlend});
    }
}
void F_GetBlendModeSrc(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    // The single factor getters fall back to 0, whereas the ones above that answer whole pairs
    // fall back to -1.
    GetRenderWord(r, argc, kRS_SourceBlend, 0, "gpu_get_blendmode_src() - shouldn't take any arguments");
}
void F_GetBlendModeDest(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderWord(r, argc, kRS_DestBlend, 0, "gpu_get_blendmode_dest() - shouldn't take any arguments");
}
void F_GetBlendModeSrcAlpha(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    // This reads the alpha factor as stored, whether or not separate alpha is on; after an
    // ordinary blend call it equals the colour factor.
    GetRenderWord(r, argc, kRS_SourceAlphaBlend, 0, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments");
}
void F_GetBlendModeDestAlpha(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderWord(r, argc, kRS_DestAlphaBlend, 0, "gpu_get_blendmode_destalpha() - shouldn't take any arguments");
}
void F_GetColourWriteEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    if (!GetterCount(r, 0, argc, 0, "gpu_get_colorwriteenable_r() - shouldn't take any arguments")) return;
    const uint32_t mask = Render(kRS_ColourWriteMask);
    // Undoes the mask of F_SetColourWriteEnable: 7 gives (1, 1, 1, 0). Bits above the fourth don't
    // show in the answer.
    const double values[4] = {(mask & 1) ? 1.0 : 0.0, (mask & 2) ? 1.0 : 0.0, (mask & 4) ? 1.0 : 0.0,
                              (mask & 8) ? 1.0 : 0.0};
    ReturnRealArray(r, values);
}
void F_GetAlphaTestEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderFlag(r, argc, kRS_AlphaTest, "gpu_get_alphatestenable() - shouldn't take any arguments");
}
void F_GetAlphaTestRef(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderWord(r, argc, kRS_AlphaRef, 0, "gpu_get_alphatestref() - shouldn't take any arguments");
}
void F_GetAlphaTestFunc(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue*) {
    GetRenderWord(r, argc, kRS_AlphaFunc, 0, "gpu_get_alphatestfunc() - shouldn't take any arguments");
}

// Sampler getters: stage 0 without an argument, the given stage with one; a stage outside 0..7 answers the default.
void GetSampler(TaggedValue& result, int argc, TaggedValue* args, bool ext, double fallback, const char* message,
                double (*answer)(int32_t stage)) {
    // The plain form wants no arguments and must not read args, hence the choice of stage 0
    // without a look at them in the next step.
    if (!GetterCount(result, fallback, argc, ext ? 1 : 0, message)) return;
    const int32_t stage = ext ? QBGI32(args, 0) : 0;
    // The answer function is called only for a stage that passed the check, so LinearFilter,
    // MipBias and the others don't check it again.
    if (ValidStage(stage)) Value_InitReal(&result, answer(stage));
}
double Sampler(int32_t stage, int index, bool isFloat) {
    // The same reading serves the getters and the state map, with the float flag supplied by the
    // caller.
    return StateValue(StateManager_GetSamplerState(stage, index), isFloat);
}
// Looks at the magnifying filter alone. A state map can set minfilter to something else, and that
// doesn't show here.
double LinearFilter(int32_t stage) { return StateManager_GetSamplerState(stage, kSS_MagFilter) == 1 ? 1 : 0; }
// Looks at the horizontal axis alone, which is enough after SetRepeat but not after a state map
// that gives addressv a word of its own.
double Repeating(int32_t stage) { return StateManager_GetSamplerState(stage, kSS_AddressU) == 0 ? 1 : 0; }
double MipFilter(int32_t stage) { return Sampler(stage, kSS_MipFilter, false); }
// The bias, like the two limits below, must be read as a float to match the way its setter packs
// it.
double MipBias(int32_t stage) { return Sampler(stage, kSS_LodBias, true); }
double MinMip(int32_t stage) { return Sampler(stage, kSS_MinLod, true); }
double MaxMip(int32_t stage) { return Sampler(stage, kSS_MaxLod, true); }
double MaxAniso(int32_t stage) { return Sampler(stage, kSS_MaxAnisotropy, false); }
double MipEnable(int32_t stage) { return Sampler(stage, kSS_MipMode, false); }

void F_GetTexFilter(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Filter and repeat answer 0 by default, the same number as for a state that is off; the mip
    // and anisotropy getters use -1 instead.
    GetSampler(r, argc, args, false, 0, "gpu_get_texfilter() - shouldn't take any arguments", LinearFilter);
}
void F_GetTexFilterExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, 0, "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
               LinearFilter);
}
void F_GetTexRepeat(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, false, 0, "gpu_get_texrepeat() - shouldn't take any arguments", Repeating);
}
void F_GetTexRepeatExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, 0, "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index",
               Repeating);
}
void F_GetTexMipFilter(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // With -1 as the default, a stage out of range can be told from the filter numbers 0 and up.
    GetSampler(r, argc, args, false, -1, "gpu_get_texmipfilter() - shouldn't take any arguments", MipFilter);
}
void F_GetTexMipFilterExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, -1,
               "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index", MipFilter);
}
void F_GetTexMipBias(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, false, -1, "gpu_get_texmipbias() - shouldn't take any parameters", MipBias);
}
void F_GetTexMipBiasExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // A bias can itself be -1, so for this getter the default and a real answer may look alike.
    GetSampler(r, argc, args, true, -1,
               "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index", MipBias);
}
void F_GetTexMinMip(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, false, -1, "gpu_get_texminmip() - shouldn't take any parameters", MinMip);
}
void F_GetTexMinMipExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, -1,
               "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index", MinMip);
}
void F_GetTexMaxMip(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, false, -1, "gpu_get_texmaxmip() - shouldn't take any parameters", MaxMip);
}
void F_GetTexMaxMipExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, -1, "gpu_get_texmaxmip_ext() - should take stage index", MaxMip);
}
void F_GetTexMaxAniso(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, false, -1, "gpu_get_texmaxaniso() - shouldn't take any parameters", MaxAniso);
}
void F_GetTexMaxAnisoExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, -1, "gpu_get_texmaxaniso_ext() - should take stage index", MaxAniso);
}
void F_GetTexMipEnable(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Answers the stored number and not a boolean, so a script that compares it with the value it
    // set finds them equal.
    GetSampler(r, argc, args, false, -1, "gpu_get_texmipenable() - shouldn't take any parameters", MipEnable);
}
void F_GetTexMipEnableExt(TaggedValue& r, CInstance*, CInstance*, int argc, TaggedValue* args) {
    GetSampler(r, argc, args, true, -1, "gpu_get_texmipenable_ext() - should take stage index", MipEnable);
}

// ---- The stack and the whole state as a map.

void F_PushState(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { StateManager_PushState(); }
// Like the push, this ignores its arguments and leaves the result as the caller passed it in.
void F_PopState(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { StateManager_PopState(); }

void F_GetState(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Stays the answer if the new map can't be looked up.
    Value_InitReal(&result, -1);
    // The lock is held from creation until the map is full, so other code that takes it doesn't
    // meet a half-filled map. There is no return in between; one added later would have to unlock
    // first.
    DsMutex_Lock();
    // A new map is made at each call and handed to the script by its index. Nothing here frees it.
    const int32_t index = DsMap_CreateFromKeyValues(0);
    CDS_Map* map = DsMap_FromIndex(index);
    if (map != nullptr) {
        // Eighteen render entries go in under their bare keys. Values are stored as readable
        // numbers and not as raw words, so fogstart holds a distance such as 100 instead of its
        // bits.
        for (const StateKey& row : kRenderStateKeys) {
            map->AddCKeyValue(row.key, StateValue(Render(row.index), row.isFloat), nullptr);
        }
        for (const StateKey& row : kSamplerStateKeys) {
            for (int stage = 0; stage < kSamplerStageCount; ++stage) {
                // The longest stem has nine characters, so stem, stage number and end mark fit
                // with plenty to spare.
                char key[256];
                std::snprintf(key, sizeof key, "%s%d", row.key, stage);
                map->AddCKeyValue(key, Sampler(stage, row.index, row.isFloat), nullptr);
            }
        }
        // Answered only once the map is filled; until then the result holds -1.
        Value_InitReal(&result, index);
    }
    DsMutex_Unlock();
}

// Turns a map value back into a state word and is the counterpart of StateValue; both must be
// given the same flag from the key row. The value is read as entry 0 of an array of one.
uint32_t EntryWord(TaggedValue* value, bool isFloat) {
    return isFloat ? FloatWord(QBGF(value, 0)) : U32(value, 0);
}

// One key of a state map: a render state by its exact key, else a sampler state by its stem and the stage number
// after it; anything else is ignored.
void SetStateFromEntry(const char* key, TaggedValue* value) {
    for (const StateKey& row : kRenderStateKeys) {
        if (std::strcmp(key, row.key) == 0) {
            // A script may have edited the map, so the value is converted like an argument and not
            // assumed to be what F_GetState wrote.
            SetRender(row.index, EntryWord(value, row.isFloat));
            return;
        }
    }
    for (const StateKey& row : kSamplerStateKeys) {
        // The stem's length is both how much is compared and where the digits start: for
        // magfilter3 that is 9, and the character at position 9 is the 3.
        const size_t stem = std::strlen(row.key);
        if (std::strncmp(key, row.key, stem) != 0) continue;
        // Leading digits only; an over-long run of digits is no stage.
        long stage = 0;
        // The loop ends as soon as the number passes the stage count, so a long run of digits
        // can't overflow it. With eight stages, 123 stops at 12. A key without digits leaves stage
        // 0, and text after the digits is ignored, so both magfilter and magfilter0x set stage 0.
        for (const char* c = key + stem; *c >= '0' && *c <= '9' && stage <= kSamplerStageCount; ++c) {
            stage = stage * 10 + (*c - '0');
        }
        const uint32_t word = EntryWord(value, row.isFloat);
        // No lower check is needed, since the digits can't make a negative number. A stage that is
        // too large is dropped, and the search ends there because no other stem could fit.
        if (stage < kSamplerStageCount) StateManager_SetSamplerState(static_cast<int>(stage), row.index, word);
        return;
    }
}

void F_SetState(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!SetterCount(result, argc, 1, "gpu_set_state() - wrong number of arguments - should take ds_map")) return;
    DsMutex_Lock();
    // Looked up under the lock and used under it, so the map pointer isn't kept past the unlock.
    CDS_Map* map = DsMap_FromIndex(QBGI32(args, 0));
    if (map == nullptr) {
        Error_Report("gpu_set_state() - ds_map index is invalid", false);
    } else {
        // The entries come in the map's own order, which does no harm because each key sets one
        // state by itself. States without a key in the map keep their current values, so a map
        // with a few keys makes a partial change.
        for (const CHashNode* node = map->First(); node != nullptr; node = map->Next(node)) {
            const TaggedValue& key = node->entry->key;
            // Scripts can add keys of other kinds to a map. They are skipped, as are strings
            // without text, because the comparison that follows needs a character pointer.
            if ((key.kind & VALUE_KIND_MASK) != VALUE_STRING || key.str == nullptr || key.str->text == nullptr) {
                continue;
            }
            SetStateFromEntry(key.str->text, &node->entry->value);
        }
    }
    // Both branches meet here, so an invalid map index gives the lock back too.
    DsMutex_Unlock();
}

// ---- Flushes.

void F_DrawFlush(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The arguments are ignored, and the answer is 0 where the state setters answer -1.
    GR_Batch_Flush();
    Value_InitReal(&result, 0);
}
void F_DrawTextureFlush(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The batch goes first, since draws still waiting in it may use textures that the next call
    // flushes.
    GR_Batch_Flush();
    GR_Texture_FlushAll(false);
    Value_InitReal(&result, 0);
}

// Each row gives the script name, the function and the argument count, with -1 for the setters
// that take either several numbers or one array and check the count themselves. Some functions
// stand under two names, such as color and colour or texfilter and tex_filter, so an error message
// may show a spelling the script didn't use.
constexpr BuiltinSpec kGpuStateBuiltins[] = {
    {"gpu_set_blendenable", F_SetBlendEnable, 1},
    {"gpu_set_ztestenable", F_SetZTestEnable, 1},
    {"gpu_set_zfunc", F_SetZFunc, 1},
    {"gpu_set_zwriteenable", F_SetZWriteEnable, 1},
    {"gpu_set_fog", F_SetFog, -1},
    {"gpu_set_cullmode", F_SetCullMode, 1},
    {"gpu_set_blendmode", F_SetBlendMode, 1},
    {"gpu_set_blendmode_ext", F_SetBlendModeExt, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_SetBlendModeExtSepAlpha, -1},
    {"gpu_set_colorwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_colourwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_alphatestenable", F_SetAlphaTestEnable, 1},
    {"gpu_set_alphatestref", F_SetAlphaTestRef, 1},
    {"gpu_set_alphatestfunc", F_SetAlphaTestFunc, 1},
    {"gpu_set_texfilter", F_SetTexFilter, 1},
    {"gpu_set_texfilter_ext", F_SetTexFilterExt, 2},
    {"gpu_set_texrepeat", F_SetTexRepeat, 1},
    {"gpu_set_texrepeat_ext", F_SetTexRepeatExt, 2},
    {"gpu_set_tex_filter", F_SetTexFilter, 1},
    {"gpu_set_tex_filter_ext", F_SetTexFilterExt, 2},
    {"gpu_set_tex_repeat", F_SetTexRepeat, 1},
    {"gpu_set_tex_repeat_ext", F_SetTexRepeatExt, 2},
    {"gpu_set_tex_mip_filter", F_SetTexMipFilter, 1},
    {"gpu_set_tex_mip_filter_ext", F_SetTexMipFilterExt, 2},
    {"gpu_set_tex_mip_bias", F_SetTexMipBias, 1},
    {"gpu_set_tex_mip_bias_ext", F_SetTexMipBiasExt, 2},
    {"gpu_set_tex_min_mip", F_SetTexMinMip, 1},
    {"gpu_set_tex_min_mip_ext", F_SetTexMinMipExt, 2},
    {"gpu_set_tex_max_mip", F_SetTexMaxMip, 1},
    {"gpu_set_tex_max_mip_ext", F_SetTexMaxMipExt, 2},
    {"gpu_set_tex_max_aniso", F_SetTexMaxAniso, 1},
    {"gpu_set_tex_max_aniso_ext", F_SetTexMaxAnisoExt, 2},
    {"gpu_set_tex_mip_enable", F_SetTexMipEnable, 1},
    {"gpu_set_tex_mip_enable_ext", F_SetTexMipEnableExt, 2},
    {"gpu_get_blendenable", F_GetBlendEnable, 0},
    {"gpu_get_ztestenable", F_GetZTestEnable, 0},
    {"gpu_get_zfunc", F_GetZFunc, 0},
    {"gpu_get_zwriteenable", F_GetZWriteEnable, 0},
    {"gpu_get_fog", F_GetFog, 0},
    {"gpu_get_cullmode", F_GetCullMode, 0},
    {"gpu_get_blendmode", F_GetBlendMode, 0},
    {"gpu_get_blendmode_ext", F_GetBlendModeExt, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_GetBlendModeExtSepAlpha, 0},
    {"gpu_get_blendmode_src", F_GetBlendModeSrc, 0},
    {"gpu_get_blendmode_dest", F_GetBlendModeDest, 0},
    {"gpu_get_blendmode_srcalpha", F_GetBlendModeSrcAlpha, 0},
    {"gpu_get_blendmode_destalpha", F_GetBlendModeDestAlpha, 0},
    {"gpu_get_colorwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_colourwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_alphatestenable", F_GetAlphaTestEnable, 0},
    {"gpu_get_alphatestref", F_GetAlphaTestRef, 0},
    {"gpu_get_alphatestfunc", F_GetAlphaTestFunc, 0},
    {"gpu_get_texfilter", F_GetTexFilter, 0},
    {"gpu_get_texfilter_ext", F_GetTexFilterExt, 1},
    {"gpu_get_texrepeat", F_GetTexRepeat, 0},
    {"gpu_get_texrepeat_ext", F_GetTexRepeatExt, 1},
    {"gpu_get_tex_filter", F_GetTexFilter, 0},
    {"gpu_get_tex_filter_ext", F_GetTexFilterExt, 1},
    {"gpu_get_tex_repeat", F_GetTexRepeat, 0},
    {"gpu_get_tex_repeat_ext", F_GetTexRepeatExt, 1},
    {"gpu_get_tex_mip_filter", F_GetTexMipFilter, 0},
    {"gpu_get_tex_mip_filter_ext", F_GetTexMipFilterExt, 1},
    {"gpu_get_tex_mip_bias", F_GetTexMipBias, 0},
    {"gpu_get_tex_mip_bias_ext", F_GetTexMipBiasExt, 1},
    {"gpu_get_tex_min_mip", F_GetTexMinMip, 0},
    {"gpu_get_tex_min_mip_ext", F_GetTexMinMipExt, 1},
    {"gpu_get_tex_max_mip", F_GetTexMaxMip, 0},
    {"gpu_get_tex_max_mip_ext", F_GetTexMaxMipExt, 1},
    {"gpu_get_tex_max_aniso", F_GetTexMaxAniso, 0},
    {"gpu_get_tex_max_aniso_ext", F_GetTexMaxAnisoExt, 1},
    {"gpu_get_tex_mip_enable", F_GetTexMipEnable, 0},
    {"gpu_get_tex_mip_enable_ext", F_GetTexMipEnableExt, 1},
    {"gpu_push_state", F_PushState, 0},
    {"gpu_pop_state", F_PopState, 0},
    {"gpu_get_state", F_GetState, 0},
    {"gpu_set_state", F_SetState, 1},
};

// Kept apart from the state table because both game formats get these two, while the state
// functions go only to the new one.
constexpr BuiltinSpec kGpuFlushBuiltins[] = {
    {"draw_texture_flush", F_DrawTextureFlush, 0},
    {"draw_flush", F_DrawFlush, 0},
};

}  // namespace

// The spans point at constant tables that last as long as the program, so a caller may keep them.
std::span<const BuiltinSpec> GpuStateBuiltins() { return kGpuStateBuiltins; }
std::span<const BuiltinSpec> GpuFlushBuiltins() { return kGpuFlushBuiltins; }

void Builtins_Register3D(bool newFormat) {
    // Games in the old format get the legacy 3D groups in place of the state, light and matrix
    // stack functions registered further down.
    if (!newFormat) {
        Function_AddGroup(Legacy3DSwitchBuiltins());
        Function_AddGroup(Legacy3DPrimitiveBuiltins());
        Function_AddGroup(Legacy3DTransformBuiltins());
        Function_AddGroup(Legacy3DModelBuiltins());
        Function_AddGroup(Legacy3DLightBuiltins());
    }
    // Matrices and flushes are shared, so they are registered before the formats part.
    Function_AddGroup(MatrixBuiltins());
    Function_AddGroup(GpuFlushBuiltins());
    // An old-format game leaves here, with its draw colour and alpha not set by this function and
    // its matrix stack not cleared.
    if (!newFormat) return;
    // White at full alpha is set as the starting point, so drawing isn't tinted or faded until a
    // script changes it.
    GR_SetDrawColour(0xFFFFFF);
    GR_SetDrawAlpha(1.0f);
    Function_AddGroup(MatrixStackBuiltins());
    Function_AddGroup(GpuStateBuiltins());
    Function_AddGroup(LightBuiltins());
    // The stack functions are available from here on, so the stack is emptied to give scripts a
    // known start.
    MatrixStack_Clear();
}
