/*
 * Reads and writes little-endian words and finds texts in the file image, and walks its chunks.
 * The walk checks the container first and hands each body that is not empty to the visitor as a
 * ChunkReader, whose own reads are checked against the body. A failed read calls Damaged, which
 * prints the reason and marks the reader; the loader runs on until it returns, and only then does
 * the walk end.
 */
#include "datafile/game_data_image.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/printable_text.h"

bool GameDataImage::ReadU32(uint64_t offset, uint32_t& out) const {
    out = 0;
    if (!Contains(offset, 4)) return false;
    const uint8_t* p = m_bytes.data() + offset;
    out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
          static_cast<uint32_t>(p[3]) << 24;
    return true;
}

bool GameDataImage::WriteU32(uint64_t offset, uint32_t value) {
    if (!Contains(offset, 4)) return false;
    uint8_t* p = m_bytes.data() + offset;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

// The search stops at m_size, before the guard byte, so a text that runs to the last byte of the
// file without its own zero is refused.
bool GameDataImage::ReadText(uint32_t offset, const char*& out) const {
    out = nullptr;
    if (offset == 0) return true;
    if (offset >= m_size) return false;
    const void* end = std::memchr(m_bytes.data() + offset, 0, m_size - offset);
    if (end == nullptr) return false;
    out = reinterpret_cast<const char*>(m_bytes.data() + offset);
    return true;
}

// A byte takes at most four characters as \xNN, so four bytes need 16, and text[17] leaves room
// for the final zero. That zero comes from tag{}, as copy adds none.
ChunkTag ChunkTag_FromWord(uint32_t word) {
    ChunkTag tag{};
    char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(word >> (8 * i));
    const std::string printable = Text_Printable(std::string_view(bytes, sizeof bytes));
    printable.copy(tag.text, sizeof tag.text - 1);
    tag.word = word;
    return tag;
}

bool ChunkReader::ReadU32(uint32_t at, uint32_t& out) {
    out = 0;
    // Summed in 64 bits: in 32 bits an offset of 0xFFFFFFFE plus 4 would wrap to 2 and pass.
    if (static_cast<uint64_t>(at) + 4 > m_size || !m_image.ReadU32(static_cast<uint64_t>(m_bodyOffset) + at, out)) {
        Damaged("the word at %u lies past the end of its %u bytes", at, m_size);
        return false;
    }
    return true;
}

bool ChunkReader::ReadI32(uint32_t at, int32_t& out) {
    uint32_t word;
    const bool read = ReadU32(at, word);
    out = static_cast<int32_t>(word);
    return read;
}

bool ChunkReader::ReadU8(uint32_t at, uint8_t& out) {
    out = 0;
    if (at >= m_size) {
        Damaged("the byte at %u lies past the end of its %u bytes", at, m_size);
        return false;
    }
    // GameData_WalkChunks builds readers only for bodies inside the image, so the check against
    // m_size is enough.
    out = m_image.Data()[m_bodyOffset + at];
    return true;
}

bool ChunkReader::ReadF32(uint32_t at, float& out) {
    uint32_t word;
    const bool read = ReadU32(at, word);
    std::memcpy(&out, &word, sizeof out);
    return read;
}

bool ChunkReader::ReadText(uint32_t fileOffset, const char*& out) {
    if (!m_image.ReadText(fileOffset, out)) {
        Damaged("the text at file offset %u is not a text of the file", fileOffset);
        return false;
    }
    return true;
}

// The record offset counts from the start of the file and may point outside this chunk, so it is
// checked against the image and not the body.
bool ChunkReader::ReadRecordName(uint32_t record, const char* kind, size_t index, const char*& out) {
    uint32_t nameOffset = 0;
    if (!m_image.ReadU32(record, nameOffset)) {
        Damaged("%s %zu has its record outside the file", kind, index);
        return false;
    }
    return ReadText(nameOffset, out);
}

bool ChunkReader::ReadWordList(uint32_t at, std::vector<uint32_t>& out) {
    uint32_t count;
    if (!ReadU32(at, count)) return false;
    // Dividing the room left avoids an overflow of 4 * count. With a body of 20 bytes and the
    // count at 4, (20 - 4 - 4) / 4 allows 3 words; the read above has shown that the subtraction
    // cannot wrap.
    if (count > (m_size - at - 4) / 4) {
        Damaged("a list of %u words at %u does not fit in its %u bytes", count, at, m_size);
        return false;
    }
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) ReadU32(at + 4 + 4 * i, out[i]);
    return true;
}

void ChunkReader::Damaged(const char* format, ...) {
    char reason[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    // The reason may quote names read from the file.
    debugOutputConsole.Output("Damaged chunk %s: %s\n", m_tag.text, Text_Printable(reason).c_str());
    m_stopped = true;
}

ChunkWalk GameData_WalkChunks(GameDataImage& image, const std::function<void(ChunkReader&)>& visit) {
    uint32_t sizeWord;
    // A successful read at 4 means at least 8 bytes, so Size() - 8 cannot wrap; an empty image
    // ends here too.
    if (!image.ReadU32(4, sizeWord) || sizeWord != image.Size() - 8) return ChunkWalk::SizeMismatch;
    uint64_t position = 8;
    while (position < image.Size()) {
        uint32_t tagWord = 0;
        uint32_t size = 0;
        if (!image.ReadU32(position, tagWord) || !image.ReadU32(position + 4, size)) {
            debugOutputConsole.Output("Damaged game data: %u bytes at the end of the file are no whole chunk\n",
                                      static_cast<uint32_t>(image.Size() - position));
            return ChunkWalk::Stopped;
        }
        ChunkTag tag = ChunkTag_FromWord(tagWord);
        uint64_t body = position + 8;
        if (!image.Contains(body, size)) {
            debugOutputConsole.Output("Damaged chunk %s: its %u bytes run past the end of the file\n", tag.text,
                                      size);
            return ChunkWalk::Stopped;
        }
        if (size != 0) {
            ChunkReader chunk(image, tag, static_cast<uint32_t>(body), size);
            visit(chunk);
            if (chunk.Stopped()) return ChunkWalk::Stopped;
        }
        // Moves on by at least the 8 bytes of tag and size, so empty chunks cannot hold the loop.
        position = body + size;
    }
    return ChunkWalk::Done;
}

void GameData_ReportSizeMismatch(const GameDataImage& image) {
    uint32_t sizeWord = 0;
    if (!image.ReadU32(4, sizeWord)) {
        debugOutputConsole.Output("Damaged game data: the file holds only %u bytes\n", image.Size());
        return;
    }
    debugOutputConsole.Output("Damaged game data: the size word says %u bytes follow the header, the file has %u\n",
                              sizeWord, image.Size() - 8);
}
