// Builds a game data file in memory: the chunk container, a string table (STRG) that every text of the file lives
// in, and the file offsets between chunks, which are fixed up once the layout of the whole file is known.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datafile {

// A place in the file being built: a byte of a chunk's body.
struct Mark {
    size_t chunk = 0;
    uint32_t offset = 0;

    Mark operator+(uint32_t bytes) const { return {chunk, offset + bytes}; }
};

class DataFileWriter;

// The body of one chunk. Words are little-endian; offsets to texts and marks are written as placeholders and filled
// in when the file is built.
class ChunkBuilder {
public:
    ChunkBuilder(DataFileWriter& writer, size_t index, std::string tag);

    const std::string& Tag() const { return m_tag; }
    const std::vector<uint8_t>& Body() const { return m_body; }
    // The mark of the next byte appended.
    Mark Here() const;
    Mark At(uint32_t offset) const { return {m_index, offset}; }

    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value);
    void Bytes(const std::vector<uint8_t>& bytes);
    void Zeros(uint32_t count);
    // Pads with zero bytes to a multiple of 4.
    void Align4();
    // A word holding the file offset of text in the string table; the empty text is written as 0 (none).
    void Text(const std::string& text);
    // A word holding the file offset of target.
    void Offset(Mark target);

    // The same, overwriting the word at body offset at.
    void PutU32(uint32_t at, uint32_t value);
    void PutText(uint32_t at, const std::string& text);
    void PutOffset(uint32_t at, Mark target);

private:
    DataFileWriter& m_writer;
    size_t m_index;
    std::string m_tag;
    std::vector<uint8_t> m_body;
};

class DataFileWriter {
public:
    DataFileWriter() = default;
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    // Appends a chunk; chunks are written in the order they are added, the string table last.
    ChunkBuilder& AddChunk(const std::string& tag);

    // The index of text in the string table, adding it when new.
    uint32_t String(const std::string& text);

    // Fix-ups, applied when the file is built. The word at `at` receives the file offset of target minus the file
    // offset of base (or the plain file offset without a base), in the bits of mask; the other bits keep their
    // value.
    void FixOffset(Mark at, Mark target);
    void FixText(Mark at, const std::string& text);
    void FixDistance(Mark at, Mark target, Mark base, uint32_t mask);

    // The whole file: "FORM", the size of the rest, the chunks (each body padded to a multiple of 4), and the
    // string table STRG (u32 count, the file offsets of the texts, then the zero-terminated texts) when any text
    // was added. Throws std::runtime_error when a fix-up does not fit its bits.
    std::vector<uint8_t> Build() const;

private:
    struct Fixup {
        Mark at;
        bool isText;
        Mark target;
        uint32_t text;
        bool relative;
        Mark base;
        uint32_t mask;
    };

    std::vector<std::unique_ptr<ChunkBuilder>> m_chunks;
    std::vector<std::string> m_strings;
    std::map<std::string, uint32_t> m_stringIndex;
    std::vector<Fixup> m_fixups;
};

}  // namespace datafile
