#include "graphics/shader_translate.h"

#include <spirv_cross/spirv_cross_c.h>
#include <vkd3d/vkd3d_shader.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/process.h"

namespace {

// Every register a stage may use gets a binding: the translator refuses a register without one.
std::vector<vkd3d_shader_resource_binding> Bindings(bool pixel) {
    const vkd3d_shader_visibility visibility = pixel ? VKD3D_SHADER_VISIBILITY_PIXEL : VKD3D_SHADER_VISIBILITY_VERTEX;
    std::vector<vkd3d_shader_resource_binding> bindings;
    auto add = [&](vkd3d_shader_descriptor_type type, int32_t count, unsigned flags) {
        for (int32_t r = 0; r < count; ++r) {
            const unsigned reg = static_cast<unsigned>(r);
            bindings.push_back({type, 0, reg, visibility, flags, {0, reg, 1}});
        }
    };
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_CBV, kShaderConstantBufferRegisters, VKD3D_SHADER_BINDING_FLAG_BUFFER);
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_SRV, kShaderTextureRegisters, VKD3D_SHADER_BINDING_FLAG_IMAGE);
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_SAMPLER, kShaderTextureRegisters, VKD3D_SHADER_BINDING_FLAG_IMAGE);
    return bindings;
}

}  // namespace

bool ShaderStage_ToSpirv(const std::vector<uint8_t>& bytecode, bool pixel, std::vector<uint32_t>& spirv,
                         std::string& error) {
    const std::vector<vkd3d_shader_resource_binding> bindings = Bindings(pixel);
    vkd3d_shader_spirv_target_info target = {};
    target.type = VKD3D_SHADER_STRUCTURE_TYPE_SPIRV_TARGET_INFO;
    target.environment = VKD3D_SHADER_SPIRV_ENVIRONMENT_OPENGL_4_5;
    vkd3d_shader_interface_info interface = {};
    interface.type = VKD3D_SHADER_STRUCTURE_TYPE_INTERFACE_INFO;
    interface.next = &target;
    interface.bindings = bindings.data();
    interface.binding_count = static_cast<unsigned>(bindings.size());
    vkd3d_shader_compile_info info = {};
    info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    info.next = &interface;
    info.source = {bytecode.data(), bytecode.size()};
    info.source_type = VKD3D_SHADER_SOURCE_DXBC_TPF;
    info.target_type = VKD3D_SHADER_TARGET_SPIRV_BINARY;
    info.log_level = VKD3D_SHADER_LOG_ERROR;
    vkd3d_shader_code code = {};
    char* messages = nullptr;
    const int result = vkd3d_shader_compile(&info, &code, &messages);
    if (messages != nullptr) {
        error = messages;
        vkd3d_shader_free_messages(messages);
    }
    if (result < 0) {
        if (error.empty()) error = "the translator refused the bytecode (" + std::to_string(result) + ")";
        return false;
    }
    const auto* words = static_cast<const uint32_t*>(code.code);
    spirv.assign(words, words + code.size / 4);
    vkd3d_shader_free_shader_code(&code);
    return true;
}

namespace {

struct ContextDeleter {
    void operator()(spvc_context_s* context) const { spvc_context_destroy(context); }
};

// Renames every resource of a type by a decoration of it.
void RenameResources(spvc_compiler compiler, spvc_resources resources, spvc_resource_type type,
                     SpvDecoration decoration, const std::string& prefix, bool renameType) {
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    if (spvc_resources_get_resource_list_for_type(resources, type, &list, &count) != SPVC_SUCCESS) return;
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(spvc_compiler_get_decoration(compiler, list[i].id, decoration));
        if (renameType) {
            spvc_compiler_set_name(compiler, list[i].base_type_id, (prefix + n).c_str());
            spvc_compiler_set_name(compiler, list[i].id, (prefix + n + "_").c_str());
        } else {
            spvc_compiler_set_name(compiler, list[i].id, (prefix + n).c_str());
        }
    }
}

// Renames the stage's main function so that a main of ours can run around it.
bool WrapMain(std::string& glsl, std::string& error) {
    const size_t main = glsl.find("void main()");
    if (main == std::string::npos) {
        error = "the GLSL writer made no main function";
        return false;
    }
    glsl.replace(main, 11, "void zk_main()");
    return true;
}

// Direct3D measures a pixel's position from the target's top-left, its centre at .5. The device's window rows run
// from the bottom of the back buffer and from the top of a texture (drawn flipped), so the row is turned round where
// the target has a height in zk_TargetHeight.
bool MeasurePositionFromTheTop(std::string& glsl, std::string& error) {
    const std::string builtin = "gl_FragCoord";
    if (glsl.find(builtin) == std::string::npos) return true;
    for (size_t at = glsl.find(builtin); at != std::string::npos; at = glsl.find(builtin, at)) {
        glsl.replace(at, builtin.size(), "zk_FragCoord");
    }
    if (!WrapMain(glsl, error)) return false;
    glsl.insert(glsl.find("void zk_main()"), "uniform float zk_TargetHeight;\nvec4 zk_FragCoord;\n\n");
    glsl += "\nvoid main()\n{\n    zk_FragCoord = gl_FragCoord;\n"
            "    if (zk_TargetHeight > 0.0) zk_FragCoord.y = zk_TargetHeight - gl_FragCoord.y;\n    zk_main();\n}\n";
    return true;
}

}  // namespace

bool ShaderStage_ToGlsl(const std::vector<uint32_t>& spirv, bool pixel, int32_t glslVersion, TranslatedStage& out,
                        std::string& error) {
    spvc_context raw = nullptr;
    if (spvc_context_create(&raw) != SPVC_SUCCESS) {
        error = "no memory for the GLSL writer";
        return false;
    }
    std::unique_ptr<spvc_context_s, ContextDeleter> context(raw);
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_compiler_options options = nullptr;
    spvc_resources resources = nullptr;
    spvc_variable_id loadSampler = 0;
    auto failed = [&] {
        error = spvc_context_get_last_error_string(raw);
        return false;
    };
    if (spvc_context_parse_spirv(raw, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(raw, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) !=
            SPVC_SUCCESS ||
        spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS) {
        return failed();
    }
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, static_cast<unsigned>(glslVersion));
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    // Depth stays as the bytecode gives it (0 to 1, inside the device's -1 to 1), as the built-in shaders leave the
    // projection's: both then test against the same depths, and a 2D projection's depth of 0 stays inside the clip
    // volume instead of on its near edge.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FIXUP_DEPTH_CONVENTION, SPVC_FALSE);
    // GLSL reads every texture through a sampler: loads and sizes, which Direct3D reads without one, get a sampler
    // of their own, made before the pairs are.
    if (spvc_compiler_install_compiler_options(compiler, options) != SPVC_SUCCESS ||
        spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &loadSampler) != SPVC_SUCCESS ||
        spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS ||
        spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS) {
        return failed();
    }
    const std::string stage = pixel ? "zk_ps_" : "zk_vs_";
    RenameResources(compiler, resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, SpvDecorationBinding, stage + "cb", true);
    if (pixel) {
        RenameResources(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, SpvDecorationLocation, "zk_varying",
                        false);
    } else {
        RenameResources(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, SpvDecorationLocation, "zk_varying",
                        false);
    }
    const spvc_combined_image_sampler* pairs = nullptr;
    size_t pairCount = 0;
    if (spvc_compiler_get_combined_image_samplers(compiler, &pairs, &pairCount) != SPVC_SUCCESS) return failed();
    out.samplers.clear();
    for (size_t i = 0; i < pairCount; ++i) {
        const unsigned texture = spvc_compiler_get_decoration(compiler, pairs[i].image_id, SpvDecorationBinding);
        const unsigned sampler = spvc_compiler_get_decoration(compiler, pairs[i].sampler_id, SpvDecorationBinding);
        std::string name = stage + "t" + std::to_string(texture) +
                           (pairs[i].sampler_id == loadSampler ? "_load" : "_s" + std::to_string(sampler));
        spvc_compiler_set_name(compiler, pairs[i].combined_id, name.c_str());
        out.samplers.push_back({std::move(name), static_cast<int32_t>(texture)});
    }
    const char* source = nullptr;
    if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS) return failed();
    out.glsl = source;
    if (pixel) return MeasurePositionFromTheTop(out.glsl, error);
    // The device flips drawing onto a render target upside down; the stage's own main runs first.
    if (!WrapMain(out.glsl, error)) return false;
    out.glsl += "\nuniform float zk_TargetFlip;\nvoid main()\n{\n    zk_main();\n"
                "    gl_Position.y *= zk_TargetFlip;\n}\n";
    return true;
}

namespace {

// The child's answer: whether it translated, then the message, or the GLSL with its samplers.
void PutWord(std::string& out, uint32_t word) { out.append(reinterpret_cast<const char*>(&word), 4); }
void PutText(std::string& out, const std::string& text) {
    PutWord(out, static_cast<uint32_t>(text.size()));
    out += text;
}

}  // namespace

std::string ShaderStage_EncodeAnswer(bool ok, const std::string& message, const TranslatedStage& stage) {
    std::string out;
    PutWord(out, ok ? 1 : 0);
    if (!ok) {
        PutText(out, message);
        return out;
    }
    PutText(out, stage.glsl);
    PutWord(out, static_cast<uint32_t>(stage.samplers.size()));
    for (const TranslatedStage::TextureSampler& s : stage.samplers) {
        PutText(out, s.name);
        PutWord(out, static_cast<uint32_t>(s.textureRegister));
    }
    return out;
}

namespace {

class AnswerReader {
public:
    explicit AnswerReader(const std::string& answer) : m_answer(answer) {}
    bool Word(uint32_t& out) {
        if (m_answer.size() - m_at < 4) return false;
        std::memcpy(&out, m_answer.data() + m_at, 4);
        m_at += 4;
        return true;
    }
    bool Int(int32_t& out) {
        uint32_t word;
        if (!Word(word)) return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool Text(std::string& out) {
        uint32_t size;
        if (!Word(size) || m_answer.size() - m_at < size) return false;
        out.assign(m_answer, m_at, size);
        m_at += size;
        return true;
    }

private:
    const std::string& m_answer;
    size_t m_at = 0;
};

}  // namespace

bool ShaderStage_DecodeAnswer(const std::string& answer, TranslatedStage& out, std::string& error) {
    AnswerReader reader(answer);
    uint32_t ok = 0, samplers = 0;
    if (!reader.Word(ok) || ok == 0) {
        if (!reader.Text(error)) error = "the translator gave no answer";
        return false;
    }
    out = TranslatedStage{};
    if (!reader.Text(out.glsl) || !reader.Word(samplers)) return false;
    for (uint32_t i = 0; i < samplers; ++i) {
        TranslatedStage::TextureSampler s;
        if (!reader.Text(s.name) || !reader.Int(s.textureRegister)) return false;
        out.samplers.push_back(std::move(s));
    }
    return true;
}

namespace {

// The translator's side: the request is the stage's kind (1 for a pixel stage), the device's GLSL version and the
// bytecode.
constexpr size_t kRequestHeader = 1 + sizeof(int32_t);

std::string Request(const std::vector<uint8_t>& bytecode, bool pixel, int32_t glslVersion) {
    std::string request(1, pixel ? 1 : 0);
    request.append(reinterpret_cast<const char*>(&glslVersion), sizeof glslVersion);
    request.append(bytecode.begin(), bytecode.end());
    return request;
}

std::string VersionText(int32_t version) {
    return std::to_string(version / 100) + "." + std::to_string(version % 100 / 10) + std::to_string(version % 10);
}

// The instructions that GLSL has only from a later version than 3.30, by the words of the one first found: shader
// model 5's gathers of a component other than red, and gathers that compare.
std::string InstructionNeedingNewerGlsl(const std::vector<uint8_t>& bytecode) {
    constexpr uint32_t kGather = 109, kGatherCompare = 126, kGatherOffsetCompare = 128;
    constexpr uint32_t kSelectOneMode = 2 << 2;
    std::string found, unused;
    ShaderBytecode_EachInstruction(bytecode, [&found](const std::vector<uint32_t>& words, std::string&) {
        const uint32_t opcode = words[0] & 0x7FF;
        if (opcode == kGatherCompare) found = "gather4_c (GatherCmp)";
        if (opcode == kGatherOffsetCompare) found = "gather4_po_c (GatherCmp with an offset)";
        // The sampler, the last operand, selects the component gathered.
        const uint32_t sampler = words.size() >= 2 ? words[words.size() - 2] : 0;
        const uint32_t component = (sampler >> 4) & 3;
        if (opcode == kGather && (sampler & (3 << 2)) == kSelectOneMode && component != 0) {
            const char* const components[] = {"red", "green", "blue", "alpha"};
            const char* const methods[] = {"GatherRed", "GatherGreen", "GatherBlue", "GatherAlpha"};
            found = std::string("gather4 of the ") + components[component] + " component (" + methods[component] + ")";
        }
        return found.empty();
    }, unused);
    return found;
}

// A stage the GLSL writer refuses at the device's version but writes at a later one: the message names what needs
// the later version (the instruction, where it is one of those known) and the versions.
std::string NeedsNewerGlsl(const std::vector<uint8_t>& bytecode, const std::vector<uint32_t>& spirv, bool pixel,
                           int32_t glslVersion, const std::string& refusal) {
    for (int32_t later : {400, 410, 420, 430, 440, 450}) {
        TranslatedStage unused;
        std::string ignored;
        if (later <= glslVersion || !ShaderStage_ToGlsl(spirv, pixel, later, unused, ignored)) continue;
        const std::string instruction = InstructionNeedingNewerGlsl(bytecode);
        return (instruction.empty() ? "the stage (" + refusal + ")" : "the stage's " + instruction) + " needs GLSL " +
               VersionText(later) + ", and the device has " + VersionText(glslVersion);
    }
    return refusal;
}

std::string Translate(const std::string& request) {
    const bool pixel = request[0] == 1;
    int32_t glslVersion = 0;
    std::memcpy(&glslVersion, request.data() + 1, sizeof glslVersion);
    const std::vector<uint8_t> bytecode(request.begin() + kRequestHeader, request.end());
    TranslatedStage stage;
    std::string message;
    std::vector<uint32_t> spirv;
    if (!ShaderStage_ToSpirv(bytecode, pixel, spirv, message)) return ShaderStage_EncodeAnswer(false, message, stage);
    if (!ShaderStage_ToGlsl(spirv, pixel, glslVersion, stage, message)) {
        return ShaderStage_EncodeAnswer(false, NeedsNewerGlsl(bytecode, spirv, pixel, glslVersion, message), stage);
    }
    return ShaderStage_EncodeAnswer(true, message, stage);
}

// A translation takes a fraction of a millisecond of the translator's time and a few megabytes (a stage of 3,000
// instructions, more than the device is given, up to about 0.1 s); the bounds only stop a runaway. A load's bound
// keeps a data file of stages that each run to the stage's bound from holding the start for minutes: once less than
// the short bound is left of it, each further stage has the short bound, which a sound stage fits well within, so
// that only runaways are cut. The wall-clock guard ends a translator that neither answers nor runs.
constexpr WorkerProcess::Bounds kTranslatorBounds = {2000, 10000, 30000, 512ull << 20};
constexpr WorkerProcess::Bounds kPastTheLoadsTimeBounds = {500, 10000, 30000, 512ull << 20};

struct KeptTranslation {
    bool translated;
    TranslatedStage stage;
    std::string error;
};

// By request: the same bytecode is translated once in the run, however many shaders share it and however often the
// device is made again.
std::unordered_map<std::string, KeptTranslation> kept;
std::unique_ptr<WorkerProcess> translator;  // of the open load
int32_t openLoads = 0;
ShaderTranslationCounts counts;

// The open load's translator keeps a short bound's time for the stage: past the load's own time, and each time a
// translator of the short bounds has spent its own, the stage goes to a fresh one of the short bounds.
void KeepTimeForTheStage() {
    if (translator->CpuLeftMs() >= kPastTheLoadsTimeBounds.requestCpuMs) return;
    counts.translatorsStarted += translator->ChildrenStarted();
    translator = std::make_unique<WorkerProcess>(Translate, kPastTheLoadsTimeBounds);
}

}  // namespace

ShaderTranslationLoad::ShaderTranslationLoad() {
    if (openLoads++ == 0) translator = std::make_unique<WorkerProcess>(Translate, kTranslatorBounds);
}

ShaderTranslationLoad::~ShaderTranslationLoad() {
    if (--openLoads > 0) return;
    counts.translatorsStarted += translator->ChildrenStarted();
    translator.reset();
}

ShaderTranslationCounts ShaderTranslation_Counts() {
    ShaderTranslationCounts now = counts;
    if (translator != nullptr) now.translatorsStarted += translator->ChildrenStarted();
    return now;
}

void ShaderTranslation_ForgetKept() { kept.clear(); }

bool ShaderStage_Translate(const std::vector<uint8_t>& bytecode, bool pixel, int32_t glslVersion,
                           TranslatedStage& out, std::string& error) {
    std::vector<ShaderSignatureInput> inputs;
    if (!ShaderBytecode_WithinLimits(bytecode, error) ||
        (!pixel && !ShaderBytecode_InputSignature(bytecode, inputs, error))) {
        return false;
    }
    const std::string request = Request(bytecode, pixel, glslVersion);
    auto found = kept.find(request);
    if (found == kept.end()) {
        const ShaderTranslationLoad load;  // a stage translated outside a load is a load of its own
        KeepTimeForTheStage();
        ++counts.stagesTranslated;
        std::string answer;
        KeptTranslation result{false, {}, {}};
        switch (translator->Run(request, answer)) {
            case WorkerProcess::Outcome::Answered:
                result.translated = ShaderStage_DecodeAnswer(answer, result.stage, result.error);
                if (!result.translated && result.error.empty()) result.error = "the translator's answer is cut short";
                break;
            case WorkerProcess::Outcome::Faulted: result.error = "the translator failed on the bytecode"; break;
            case WorkerProcess::Outcome::PastBound:
                result.error = "the translator ran past its bound of time on the bytecode";
                break;
            // Not kept: the stage itself may be sound, and a later load may start a translator. (No stage finds the
            // time spent: each is left a short bound's time above.)
            case WorkerProcess::Outcome::NotStarted: error = "the translator could not be started"; return false;
            case WorkerProcess::Outcome::Spent: error = "the translator's time for this load is spent"; return false;
        }
        found = kept.emplace(request, std::move(result)).first;
    }
    if (!found->second.translated) {
        error = found->second.error;
        return false;
    }
    if (found->second.stage.glsl.size() > kLargestStageGlsl) {
        error = "the stage's GLSL is larger than the device is given (128 KiB)";
        return false;
    }
    out = found->second.stage;
    out.inputs = std::move(inputs);
    return true;
}
