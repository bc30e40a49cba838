// Runner buffers: blocks of raw bytes that game code and the runner read and write as typed little-endian data at
// a read/write position, with absolute peeks and pokes and block operations over ranges. Saved records (values,
// instances, globals) are written and read through the same typed operations.
//
// Sizes and positions are 64-bit; a block never grows past kBufferMaxSize. Everything here runs on the main
// thread; the buffer table (data/buffer_manager.h) hands scripts the handles.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

// Buffer types: what happens at the end of the block.
enum BufferType : int32_t {
    eBuffer_Fixed = 0,    // a write that does not fit fails
    eBuffer_Grow = 1,     // a write that does not fit doubles the block
    eBuffer_Wrap = 2,     // positions wrap round to offset 0
    eBuffer_Fast = 3,     // byte-only access (Buffer_Fast)
    eBuffer_VBuffer = 4,  // behaves as fixed
};

// Data types of typed access.
enum BufferDataType : int32_t {
    eBuffer_U8 = 1,
    eBuffer_S8 = 2,
    eBuffer_U16 = 3,
    eBuffer_S16 = 4,
    eBuffer_U32 = 5,
    eBuffer_S32 = 6,
    eBuffer_F16 = 7,
    eBuffer_F32 = 8,
    eBuffer_F64 = 9,
    eBuffer_Bool = 10,
    eBuffer_String = 11,  // the text and a terminating zero byte
    eBuffer_U64 = 12,
    eBuffer_Text = 13,  // the text without a terminator
};

enum BufferSeekBase : int32_t {
    eBuffer_SeekStart = 0,
    eBuffer_SeekRelative = 1,
    eBuffer_SeekEnd = 2,
};

// The largest block a buffer may hold: growth beyond it fails as a write that does not fit.
constexpr int64_t kBufferMaxSize = int64_t{1} << 30;

// The byte size of a data type; 0 for the texts and for unknown codes.
int32_t Buffer_DataTypeSize(int32_t dataType);
// IEEE 754 half precision: rounded to nearest (ties away from zero), subnormals truncated, NaNs with the quiet bit
// kept as 0x7E00 and other NaNs, infinities and overflows as infinity; the sign in bit 15 throughout.
uint16_t HalfFromFloat(float f);
// Exact widening, subnormals, infinities and NaNs included.
float FloatFromHalf(uint16_t h);

// The base of both buffer classes. Result codes of the typed operations: 0 success, -1 unknown data type (or a
// read outside the block), -2 no room, -4 a data type a fast buffer does not take.
class IBuffer {
public:
    // An empty grow buffer (size 0, alignment 1) that owns what it will hold.
    IBuffer();
    // A cleared block of size bytes; the alignment is the smallest power of two not below (alignment AND 511), at
    // least 1. A size outside 0 to kBufferMaxSize gives an empty block.
    IBuffer(int64_t size, int32_t type, int32_t alignment);
    // Over existing memory, not re-aligned; owns says whether the buffer frees it (MemoryManager::Free).
    IBuffer(uint8_t* memory, int64_t size, int32_t type, int32_t alignment, bool owns);
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;
    virtual ~IBuffer();

    // Aligns the position, writes the value (converted as the built-in argument accessors convert) and advances.
    virtual int32_t Write(int32_t dataType, const TaggedValue* value);
    // Copies count bytes at the position (buffer_u8 only, else -4), growing a grow buffer; no alignment.
    virtual int32_t WriteRaw(int32_t dataType, const uint8_t* bytes, int64_t count);
    // Aligns the position and reads one value into result, which is raw storage (nothing in it is released): u8,
    // s8, u16, s16, s32 and bool read as int32, u32 and u64 as int64, the floats as reals, the texts as strings.
    // A read outside the block leaves the real -3 and answers -1.
    virtual int32_t Read(int32_t dataType, TaggedValue* result);
    // Moves the position (seek bases above); answers the new position.
    virtual int64_t Seek(int32_t base, int64_t offset);
    // Absolute access that neither uses nor moves the position; out of range does nothing. Peek's result is raw
    // storage, left untouched when nothing is read.
    virtual void Peek(int64_t offset, int32_t dataType, TaggedValue* result);
    virtual void Poke(int64_t offset, int32_t dataType, const TaggedValue* value);

    // Block operations; none of them moves the position.
    // The used bytes of the range written to a file of the save area; true when written.
    virtual bool Save(const char* name, int64_t offset, int64_t size);
    // A file (the save area first, then the game folder) copied in at destinationOffset; true when one was read.
    virtual bool Load(const char* name, int64_t sourceOffset, int64_t size, int64_t destinationOffset);
    // result (a value that is released first) becomes the Base64 text of the used bytes of the range.
    virtual void Base64Encode(TaggedValue* result, int64_t offset, int64_t size);
    // Decodes text in at destinationOffset (count -1: every decoded byte); true when it gave at least one byte.
    virtual bool Base64Decode(const char* text, int64_t destinationOffset, int64_t count);
    // result (released first) becomes the digest of the range in lower-case hex; nothing for an empty block.
    virtual void Md5(TaggedValue* result, int64_t offset, int64_t size);
    virtual void Sha1(TaggedValue* result, int64_t offset, int64_t size);
    // A new block of newSize bytes keeping what fits; false (nothing changed) for a size outside 0 to
    // kBufferMaxSize or when the memory cannot be had.
    virtual bool Resize(int64_t newSize);
    // Copies a range of the whole block (not only the used bytes) into destination at destinationOffset.
    virtual void Copy(int64_t sourceOffset, int64_t size, IBuffer* destination, int64_t destinationOffset);
    // Repeats the value over the range: at multiples of the alignment (stride below 1) or stride bytes apart,
    // with the bytes between set to 0 when clearGaps is set. A negative size means the whole block.
    virtual void Fill(int64_t offset, int64_t size, int32_t dataType, const TaggedValue* value, int64_t stride,
                      bool clearGaps);
    // Pixels of a surface into the block, rows modulo bytes apart (mode unused), and back.
    virtual void GetSurface(int32_t surface, int32_t mode, int64_t offset, int64_t modulo);
    virtual void SetSurface(int32_t surface, int64_t offset, int64_t modulo);
    // A zlib stream of the used bytes of the range / the inflated used bytes: a new memory-manager block the
    // caller owns and its length, or null.
    virtual uint8_t* Compress(int64_t offset, int64_t size, int64_t* outLength);
    virtual uint8_t* Decompress(int64_t* outLength);

    // Bytes between the position and the end of the block (0 past it), for readers of saved records that bound
    // their counts.
    virtual int32_t BytesLeft() const;

    // Raw bytes at the position; the number moved. A wrap buffer runs on from offset 0; other buffers stop at the
    // end of the block, and a grow buffer grows to take every byte written.
    int64_t ReadBytes(void* destination, int64_t itemSize, int64_t count);
    int64_t WriteBytes(const void* source, int64_t itemSize, int64_t count);
    // A buffer_string read at the position as a memory-manager copy the caller frees; null when none was read.
    char* ReadCString();
    // Writes text as buffer_string (a null text as the text 0x04); the Write result.
    int32_t WriteCString(const char* text);

    // A new memory-manager copy of the used bytes of a range (a negative size: to the end of the used bytes);
    // *outData is null for an empty range. False when an output is missing.
    bool GetBytes(uint8_t** outData, int64_t* outLength, int64_t offset, int64_t size) const;
    // CopyFromMemory into this buffer, growing a grow buffer or an empty one and wrapping in a wrap buffer; false
    // only for a missing source.
    bool LoadFromMemory(const uint8_t* source, int64_t sourceLength, int64_t sourceOffset, int64_t count,
                        int64_t destinationOffset);
    // Copies count bytes (negative: sourceLength) from source + sourceOffset into buffer at destinationOffset.
    // Without wrapping, ranges are clamped to the memory; with it they run on from offset 0. mayGrow lets a grow
    // buffer be resized to exactly the end of the copy. Answers the offset after the last byte written, or -1 (no
    // buffer, no source, sourceLength below 1, or no room).
    static int64_t CopyFromMemory(IBuffer* buffer, const uint8_t* source, int64_t sourceLength, int64_t sourceOffset,
                                  int64_t count, int64_t destinationOffset, bool mayGrow, bool destinationWraps,
                                  bool sourceWraps);
    // The same clamping and wrapping between two plain blocks (vertex data): no growth, no used size.
    static int64_t CopyMemoryWrapped(uint8_t* destination, int64_t destinationLength, const uint8_t* source,
                                     int64_t sourceLength, int64_t sourceOffset, int64_t count,
                                     int64_t destinationOffset, bool destinationWraps, bool sourceWraps);

    // The used-size rule: a write that ends at offset end raises the used size to it, never above the size.
    void NoteWritten(int64_t end) {
        if (end > usedSize) usedSize = end < size ? end : size;
    }

    uint8_t* rawData = nullptr;  // the block as allocated; freed only when ownsData
    int64_t allocatedBytes = 0;  // size plus alignment
    uint8_t* data = nullptr;     // first usable byte: rawData rounded up to the alignment
    int64_t size = 0;            // usable bytes
    int32_t alignment = 1;       // a power of two, 1 to 512
    int32_t type = eBuffer_Grow;
    int64_t position = 0;        // read/write cursor, from data; never negative
    int64_t usedSize = 0;        // high-water mark of written bytes, never above size
    // Wrap buffers: (bytes wrapped over so far) mod alignment, so that alignment follows the continuous stream.
    int32_t alignmentPhase = 0;
    TaggedValue scratch;         // passes texts to Write and from Read for the C-string helpers
    bool ownsData = true;
    int32_t refCount = 0;        // pending asynchronous loads into this buffer; deletion is refused above 0

private:
    // The position moved to the next aligned stream offset (wrapping round in a wrap buffer).
    void AlignPosition();
    // Moves n bytes between the block and memory at the position, running on from offset 0 (wrap buffers) with
    // the phase kept up to date; the position ends after the last byte.
    void PutWrapping(const uint8_t* bytes, int64_t n);
    void TakeWrapping(uint8_t* out, int64_t n);
    // The size a grow buffer needs to hold needed bytes: doubled until it fits; -1 past kBufferMaxSize.
    int64_t GrownSize(int64_t needed) const;
};

// Writes n as buffer_u64 (all 64 bits) through the buffer's scratch value, which reads as the real 0 afterwards.
int32_t Buffer_WriteInt64(IBuffer* buffer, int64_t n);

class Buffer_Standard final : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// buffer_fast: byte-only typed access (buffer_u8; any other data type gives -4 or does nothing), -2 at the end of
// the block, no alignment.
class Buffer_Fast final : public IBuffer {
public:
    using IBuffer::IBuffer;

    int32_t Write(int32_t dataType, const TaggedValue* value) override;
    int32_t Read(int32_t dataType, TaggedValue* result) override;
    void Peek(int64_t offset, int32_t dataType, TaggedValue* result) override;
    void Poke(int64_t offset, int32_t dataType, const TaggedValue* value) override;
};
