// CStream: the runner's growable little-endian byte stream in memory. The data-structure text format writes into
// one and renders it as upper-case hex; loaders read files and embedded blobs through one. It owns its bytes unless
// it was told they are borrowed.
#pragma once

#include <cstdint>

class CStream {
public:
    explicit CStream(int64_t initialCapacity = 0);
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    ~CStream();
    static void Free(CStream* stream);

    // Views the given memory (the borrowed flag is left as it is).
    void Wrap(void* memory, int64_t size);

    uint8_t* GetBuffer() const { return m_data; }
    int64_t GetPosition() const { return m_position; }
    int64_t GetSize() const { return m_capacity; }
    void SetPosition(int64_t position) { m_position = position; }
    // Origin 0: from the start, 1: from the position, 2: from the end; any other origin changes nothing.
    int64_t Seek(int64_t offset, int32_t origin);

    int64_t WriteBytes(const void* source, int64_t n);
    void WriteInt32(int32_t v);
    void WriteInt64(int64_t v);
    void WriteDouble(double v);
    // A 4-byte length, then the text bytes without a terminator.
    void WriteString(const char* text);

    // A value that does not fit wholly before the end reads as 0 and leaves the position.
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadDouble();
    // The text becomes the caller's (memory-manager memory, zero-terminated); none for a zero length or a length
    // that runs past the end. Returns the text bytes read.
    int64_t ReadString(char** text);
    // Reads up to n bytes, cut at the end of the stream.
    int64_t ReadBytes(void* destination, int64_t n);
    int64_t Read(void* destination, int64_t n) { return ReadBytes(destination, n); }

    // The bytes before the position as upper-case hex digit pairs, a new text owned by the caller (none for
    // position 0).
    char* ToHexText() const;
    // Decodes the leading hex digit pairs of the text into the stream; position 0.
    void LoadFromHexText(const char* text);

    // Replaces the data with the file's bytes after the first skip, read from the save area when the game wrote
    // it there, else from the game folder; empty when neither has it. The position is left as it is.
    void LoadFromFile(const char* name, int64_t skip);

    // Appends from another stream (n = 0: all of it from its start), or with borrow views n bytes of it.
    int64_t CopyFrom(CStream* source, int64_t n, bool borrow);

    // Undoes the scrambling of the bytes [start, start + count) (count <= 0: up to the end): each byte b becomes
    // the position of b in the key's permutation (ds/script_scramble.h). The range is cut to the stream.
    void Substitute(uint32_t key, int64_t start, int64_t count);

private:
    bool Reserve(int64_t n);
    bool Fits(int64_t n) const { return m_position >= 0 && m_position <= m_capacity && m_capacity - m_position >= n; }
    void ReleaseData();

    bool m_borrowed = false;
    int64_t m_capacity = 0;
    int64_t m_position = 0;
    uint8_t* m_data = nullptr;
};

// Inflates the length-prefixed zlib block at the source position into a new stream (position 0); none on failure.
CStream* ZDecompressStream(CStream* source);
// Inflates one zlib stream from the source position, appending to the destination; 0, or zlib's error code.
int32_t CStream_Inflate(CStream* source, CStream* destination);
