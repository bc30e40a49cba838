/*
 * Assembles a chunk container in two stages. While chunks are being filled, a reference to a text
 * or to a place in a chunk is written as a zero word and noted in the writer's list of fix-ups,
 * because no file position is known yet. Build then lays out the chunks and the string table,
 * copies them into one buffer and patches the noted words. Marks hold a chunk index and an offset,
 * not an address, so bodies may go on growing until Build is called.
 */
#include "data_file_writer.h"

#include <cstring>
#include <stdexcept>

namespace datafile {

namespace {

void StoreU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each byte is widened before its shift; a byte of 0x80 or more moved up 24 bits as an int would
// reach the sign bit.
uint32_t LoadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Rounds up to a multiple of 4: 5 becomes 8, while 8 and 0 stay as they are.
uint32_t Padded(size_t size) { return static_cast<uint32_t>((size + 3) & ~size_t{3}); }

}  // namespace

ChunkBuilder::ChunkBuilder(DataFileWriter& writer, size_t index, std::string tag)
    : m_writer(writer), m_index(index), m_tag(std::move(tag)) {
    // Build copies exactly four bytes of the tag, so another length is refused here.
    if (m_tag.size() != 4) throw std::invalid_argument("a chunk tag has four characters: " + m_tag);
}

Mark ChunkBuilder::Here() const { return {m_index, static_cast<uint32_t>(m_body.size())}; }

void ChunkBuilder::U8(uint8_t value) { m_body.push_back(value); }

void ChunkBuilder::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void ChunkBuilder::U32(uint32_t value) {
    m_body.resize(m_body.size() + 4);
    StoreU32(m_body, m_body.size() - 4, value);
}

void ChunkBuilder::F32(float value) {
    uint32_t word;
    // Copies the bits instead of converting the number: 1.0f becomes 0x3F800000.
    std::memcpy(&word, &value, sizeof word);
    U32(word);
}

void ChunkBuilder::Bytes(const std::vector<uint8_t>& bytes) { m_body.insert(m_body.end(), bytes.begin(), bytes.end()); }

void ChunkBuilder::Zeros(uint32_t count) { m_body.resize(m_body.size() + count); }

void ChunkBuilder::Align4() { m_body.resize(Padded(m_body.size())); }

void ChunkBuilder::Text(const std::string& text) {
    Zeros(4);
    PutText(static_cast<uint32_t>(m_body.size() - 4), text);
}

void ChunkBuilder::Offset(Mark target) {
    Zeros(4);
    PutOffset(static_cast<uint32_t>(m_body.size() - 4), target);
}

void ChunkBuilder::PutU32(uint32_t at, uint32_t value) {
    // A word past the end grows the body, with zeros in any gap, so a place may be written before
    // the bytes in front of it.
    if (static_cast<size_t>(at) + 4 > m_body.size()) m_body.resize(static_cast<size_t>(at) + 4);
    StoreU32(m_body, at, value);
}

void ChunkBuilder::PutText(uint32_t at, const std::string& text) {
    PutU32(at, 0);
    if (!text.empty()) m_writer.FixText(At(at), text);
}

void ChunkBuilder::PutOffset(uint32_t at, Mark target) {
    PutU32(at, 0);
    m_writer.FixOffset(At(at), target);
}

ChunkBuilder& DataFileWriter::AddChunk(const std::string& tag) {
    // Chunks are held by pointer, so the returned reference stays valid while more chunks are
    // added. The index passed is the place the chunk is about to take, which its marks then carry.
    m_chunks.push_back(std::make_unique<ChunkBuilder>(*this, m_chunks.size(), tag));
    return *m_chunks.back();
}

uint32_t DataFileWriter::String(const std::string& text) {
    auto [it, added] = m_stringIndex.emplace(text, static_cast<uint32_t>(m_strings.size()));
    if (added) m_strings.push_back(text);
    return it->second;
}

void DataFileWriter::FixOffset(Mark at, Mark target) {
    m_fixups.push_back({at, false, target, 0, false, {}, 0xFFFFFFFFu});
}

void DataFileWriter::FixText(Mark at, const std::string& text) {
    m_fixups.push_back({at, true, {}, String(text), false, {}, 0xFFFFFFFFu});
}

void DataFileWriter::FixDistance(Mark at, Mark target, Mark base, uint32_t mask) {
    m_fixups.push_back({at, false, target, 0, true, base, mask});
}

std::vector<uint8_t> DataFileWriter::Build() const {
    // The string table: count, offsets (filled below), texts.
    std::vector<uint8_t> strings;
    std::vector<uint32_t> textAt;  // body offset of each text
    if (!m_strings.empty()) {
        strings.resize(4 + 4 * m_strings.size());
        StoreU32(strings, 0, static_cast<uint32_t>(m_strings.size()));
        for (const std::string& text : m_strings) {
            textAt.push_back(static_cast<uint32_t>(strings.size()));
            strings.insert(strings.end(), text.begin(), text.end());
            strings.push_back(0);
        }
        strings.resize(Padded(strings.size()));
    }

    std::vector<uint64_t> bodyStart;
    // Counted in 64 bits so that the size check below sees the true sum instead of a wrapped one.
    // The 8 covers FORM and its size.
    uint64_t position = 8;
    for (const auto& chunk : m_chunks) {
        bodyStart.push_back(position + 8);
        position += 8 + Padded(chunk->Body().size());
    }
    const uint64_t stringsStart = position + 8;
    if (!strings.empty()) position += 8 + strings.size();
    if (position > UINT32_MAX) throw std::runtime_error("the data file would be larger than 4 GiB");

    std::vector<uint8_t> file(position);
    std::memcpy(file.data(), "FORM", 4);
    StoreU32(file, 4, static_cast<uint32_t>(position - 8));
    auto writeChunk = [&](uint64_t body, const std::string& tag, const std::vector<uint8_t>& bytes) {
        std::memcpy(&file[body - 8], tag.data(), 4);
        // The size written includes the padding, whose bytes are already zero because the file
        // buffer starts zeroed.
        StoreU32(file, body - 4, Padded(bytes.size()));
        if (!bytes.empty()) std::memcpy(&file[body], bytes.data(), bytes.size());
    };
    for (size_t i = 0; i < m_chunks.size(); ++i) writeChunk(bodyStart[i], m_chunks[i]->Tag(), m_chunks[i]->Body());
    if (!strings.empty()) {
        for (size_t i = 0; i < textAt.size(); ++i) {
            StoreU32(strings, 4 + 4 * i, static_cast<uint32_t>(stringsStart + textAt[i]));
        }
        writeChunk(stringsStart, "STRG", strings);
    }

    auto fileOffset = [&](Mark mark) -> int64_t {
        if (mark.chunk >= m_chunks.size()) throw std::logic_error("a mark names a chunk that was never added");
        return static_cast<int64_t>(bodyStart[mark.chunk] + mark.offset);
    };
    for (const Fixup& fix : m_fixups) {
        const uint64_t at = static_cast<uint64_t>(fileOffset(fix.at));
        int64_t value = fix.isText ? static_cast<int64_t>(stringsStart + textAt[fix.text]) : fileOffset(fix.target);
        if (fix.relative) {
            value -= fileOffset(fix.base);
            // A mask of low bits holds a signed number: 0x1F gives a limit of 16 and so a range of
            // -16 to 15, and the full mask gives the signed 32-bit range.
            const int64_t limit = static_cast<int64_t>(fix.mask / 2) + 1;
            if (value < -limit || value >= limit) {
                throw std::runtime_error("a distance of " + std::to_string(value) + " bytes does not fit its bits");
            }
        }
        const uint32_t old = LoadU32(file, at);
        // Bits outside the mask come from the word already written. With mask 0x0FFFFFFF, a
        // distance of -16 over 0xA0000000 gives 0xAFFFFFF0.
        StoreU32(file, at, (old & ~fix.mask) | (static_cast<uint32_t>(value) & fix.mask));
    }
    return file;
}

}  // namespace datafile
