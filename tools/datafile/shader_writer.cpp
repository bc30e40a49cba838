/*
 * Turns shader descriptions into the SHDR chunk. WriteShaders reserves a slot per shader, then
 * appends each shader's record and calls WriteStage for the stages it has. Both work by writing
 * zero words first and patching them once the target's position is known, so a word left at zero
 * means that there is nothing to point at. Slots and shader records take chunk offsets, while the
 * words inside a stage count from that stage's own start.
 */
#include "shader_writer.h"

namespace datafile {
namespace {

constexpr uint32_t kExtendedRecord = 0x80000000u;

// The stage record at the chunk's end: a 52-byte header, the four tables, the names, then the bytecode.
void WriteStage(ChunkBuilder& chunk, const ShaderStageInfo& stage) {
    // Positions inside the stage are measured from here, so the stage's words hold the same values
    // wherever the record lands in the chunk.
    const uint32_t start = chunk.Here().offset;
    auto relative = [&chunk, start]() { return chunk.Here().offset - start; };
    chunk.U32(0);
    // Six counts fill bytes 4 to 24 after the leading zero word, and their six offsets fill bytes
    // 28 to 48 in the same order. The fourth table has no entries here, so its count and its
    // offset at byte 40 stay zero.
    for (size_t count : {stage.constantBuffers.size(), stage.uniforms.size(), stage.samplers.size(), size_t{0},
                         stage.inputs.size(), stage.bytecode.size()}) {
        chunk.U32(static_cast<uint32_t>(count));
    }
    chunk.Zeros(6 * 4);  // table offsets, filled in below
    // The pointers refer to strings inside the stage, which outlives this call. Each entry's first
    // word is written as 0 and remembered here for patching.
    std::vector<std::pair<uint32_t, const std::string*>> names;  // entry word, text
    // Must run just before a table's first entry, because it records the current position. With
    // one constant buffer (20 bytes) and one uniform (32 bytes) the tables start at 52 and 72, and
    // the first name at 104.
    auto table = [&](uint32_t headerWord, size_t count) {
        if (count != 0) chunk.PutU32(start + headerWord, relative());
    };
    table(28, stage.constantBuffers.size());
    for (const ShaderConstantBufferInfo& b : stage.constantBuffers) {
        names.emplace_back(chunk.Here().offset, &b.name);
        for (uint32_t word : {0u, b.reg, 0u, 0u, b.size}) chunk.U32(word);
    }
    table(32, stage.uniforms.size());
    for (const ShaderUniformInfo& u : stage.uniforms) {
        names.emplace_back(chunk.Here().offset, &u.name);
        for (uint32_t word : {0u, u.buffer, u.offset, u.size, u.typeCode, u.columns, u.rows, u.elements}) {
            chunk.U32(word);
        }
    }
    table(36, stage.samplers.size());
    for (const ShaderSamplerInfo& s : stage.samplers) {
        names.emplace_back(chunk.Here().offset, &s.name);
        for (uint32_t word : {0u, s.reg, 0u}) chunk.U32(word);
    }
    table(44, stage.inputs.size());
    for (const ShaderInputInfo& input : stage.inputs) {
        names.emplace_back(chunk.Here().offset, &input.semantic);
        for (uint32_t word : {0u, input.index, 0u, 0u, 0u}) chunk.U32(word);
    }
    // Names wait until all tables are out: a name written between two entries would break the
    // fixed stride of its table.
    for (const auto& [entry, text] : names) {
        chunk.PutU32(entry, relative());
        for (char c : *text) chunk.U8(static_cast<uint8_t>(c));
        chunk.U8(0);
    }
    chunk.Align4();
    // Without bytecode the offset at byte 48 stays 0, matching its zero count.
    if (!stage.bytecode.empty()) {
        chunk.PutU32(start + 48, relative());
        chunk.Bytes(stage.bytecode);
        chunk.Align4();
    }
}

}  // namespace

void WriteShaders(DataFileWriter& writer, const std::vector<std::optional<ShaderInfo>>& shaders) {
    ChunkBuilder& chunk = writer.AddChunk("SHDR");
    chunk.U32(static_cast<uint32_t>(shaders.size()));
    const uint32_t slots = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(shaders.size()) * 4);
    for (size_t i = 0; i < shaders.size(); ++i) {
        if (!shaders[i]) continue;
        const ShaderInfo& s = *shaders[i];
        chunk.PutOffset(slots + static_cast<uint32_t>(i) * 4, chunk.Here());
        // Base for the two stage words: name (4), kind (4) and program data (24) put the vertex
        // word at byte 32 and the pixel word at byte 36.
        const uint32_t record = chunk.Here().offset;
        chunk.Text(s.name);
        chunk.U32(s.kind);
        chunk.Zeros(6 * 4);  // program data for other back ends
        // A shader with an error text holds that text alone (the vertex stage's when both have one): the loader
        // takes two non-zero stage words as two stage records. Otherwise the stage records take the texts' place.
        const bool vertexFailed = !s.vertex && !s.vertexError.empty();
        const bool failed = vertexFailed || (!s.pixel && !s.pixelError.empty());
        chunk.Text(vertexFailed ? s.vertexError : std::string());
        chunk.Text(failed && !vertexFailed ? s.pixelError : std::string());
        chunk.U32(static_cast<uint32_t>(s.attributes.size()));
        for (const std::string& attribute : s.attributes) chunk.Text(attribute);
        if ((s.kind & kExtendedRecord) != 0) {
            chunk.U32(2);
            chunk.Zeros(4 * 8 + 3 * 4);
        }
        // Leaving here keeps the error text in its stage word; going on could patch the other
        // stage's word with a record.
        if (failed) continue;
        if (s.vertex) {
            chunk.PutOffset(record + 32, chunk.Here());
            WriteStage(chunk, *s.vertex);
        }
        if (s.pixel) {
            chunk.PutOffset(record + 36, chunk.Here());
            WriteStage(chunk, *s.pixel);
        }
    }
}

}  // namespace datafile
