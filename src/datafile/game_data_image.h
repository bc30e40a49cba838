// The game data file held in memory, and the chunk container around its contents. Every offset stored in a chunk
// is a byte offset from the start of the image, 0 meaning none; every read and write here is checked against the
// image, so that a damaged file gives an error naming its chunk instead of a stray access.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The image keeps one zero byte past its end, so that a text read as a C string always ends inside the buffer,
// even where a patched occurrence chain has overwritten the terminator the text had when it was checked.
class GameDataImage {
public:
    GameDataImage() : m_bytes(1, 0) {}
    explicit GameDataImage(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {
        m_size = static_cast<uint32_t>(m_bytes.size());
        m_bytes.push_back(0);
    }
    GameDataImage(const GameDataImage&) = delete;
    GameDataImage& operator=(const GameDataImage&) = delete;
    GameDataImage(GameDataImage&& other) { *this = std::move(other); }
    GameDataImage& operator=(GameDataImage&& other) {
        m_bytes = std::exchange(other.m_bytes, std::vector<uint8_t>(1, 0));
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    uint32_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }

    // True when the length bytes from offset lie inside the image.
    bool Contains(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
    // The little-endian word at offset; false (and 0) when it does not lie inside the image. Every reader here sets
    // its out value also when it fails (to 0 or null), so a caller that has already checked the bounds may ignore
    // the answer.
    bool ReadU32(uint64_t offset, uint32_t& out) const;
    bool WriteU32(uint64_t offset, uint32_t value);
    // The zero-terminated text at a file offset: null for offset 0 (no text). False when the offset lies outside
    // the image or the text has no terminator inside it.
    bool ReadText(uint32_t offset, const char*& out) const;

private:
    std::vector<uint8_t> m_bytes;  // the file and the guard byte
    uint32_t m_size = 0;
};

// A chunk tag: the four characters in file order as printable text (a byte outside printable ASCII written as
// \xNN, as a damaged file may hold any), and the word they form.
struct ChunkTag {
    char text[17];
    uint32_t word;
};
ChunkTag ChunkTag_FromWord(uint32_t word);
// The word of a tag written as four characters ("GEN8").
constexpr uint32_t ChunkTag_Word(const char (&tag)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(tag[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(tag[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(tag[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(tag[3])) << 24;
}

// One chunk of the image as its loader sees it: reads by offset from the start of the body, each checked against
// the body. A loader that finds the chunk damaged says why through Damaged, which also stops the walk.
class ChunkReader {
public:
    ChunkReader(GameDataImage& image, ChunkTag tag, uint32_t bodyOffset, uint32_t size)
        : m_image(image), m_tag(tag), m_bodyOffset(bodyOffset), m_size(size) {}

    const char* Tag() const { return m_tag.text; }
    uint32_t TagWord() const { return m_tag.word; }
    uint32_t BodyOffset() const { return m_bodyOffset; }
    uint32_t Size() const { return m_size; }
    GameDataImage& Image() { return m_image; }

    // The word at offset at of the body; reports the chunk damaged and answers false (and 0) when it lies past the
    // end.
    bool ReadU32(uint32_t at, uint32_t& out);
    bool ReadI32(uint32_t at, int32_t& out);
    bool ReadU8(uint32_t at, uint8_t& out);
    bool ReadF32(uint32_t at, float& out);
    // The text at a file offset read from the body (null for none); reports the chunk damaged when it is not a
    // text of the image.
    bool ReadText(uint32_t fileOffset, const char*& out);
    // The name of the record at file offset record (its first word points at the text): reports the chunk damaged
    // ("KIND INDEX has its record outside the file") when the record or its text is not in the image.
    bool ReadRecordName(uint32_t record, const char* kind, size_t index, const char*& out);
    // A count at body offset at, followed by that many words: reports the chunk damaged when they do not fit.
    bool ReadWordList(uint32_t at, std::vector<uint32_t>& out);

    // Prints "Damaged chunk TAG: " and the formatted reason on the debug output console; stops the walk.
    void Damaged(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Stops the walk without a message of its own (the caller has reported why).
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }

private:
    GameDataImage& m_image;
    ChunkTag m_tag;
    uint32_t m_bodyOffset;
    uint32_t m_size;
    bool m_stopped = false;
};

enum class ChunkWalk {
    Done,          // every chunk was visited
    SizeMismatch,  // the size word is not the file size minus 8: no chunk was visited
    Stopped,       // the container or a chunk was damaged, or a loader stopped the walk
};

// Walks the chunks of the image: a magic word, the size of the rest of the file, then chunks of tag, body size and
// body with no padding between them. Chunks of size 0 are passed over.
ChunkWalk GameData_WalkChunks(GameDataImage& image, const std::function<void(ChunkReader&)>& visit);

// Prints the size-word mismatch of an image on the debug output console.
void GameData_ReportSizeMismatch(const GameDataImage& image);
