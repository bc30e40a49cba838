// The buffer record and its typed access: construction, Write and Read with alignment and wrapping, seeking,
// peeks and pokes, resizing and the raw-byte helpers; the byte-only fast buffer; half-precision conversion.
#include "core/ibuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/buffer_encoding.h"
#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/runner_utility.h"
#include "core/shared_string.h"
#include "core/value_conversion.h"

namespace {

// The stored width follows T, so each caller casts to the exact field type first: a plain int
// passed for a 16-bit field would fill 4 bytes instead of 2.
template <typename T>
void Store(BufferEncodedValue& e, T n) {
    std::memcpy(e.bytes, &n, sizeof(T));
    e.size = sizeof(T);
}

// Goes through memcpy because bytes need not be aligned for T, and reading through a cast pointer
// would then be undefined.
template <typename T>
T Load(const uint8_t* bytes) {
    T n;
    std::memcpy(&n, bytes, sizeof(T));
    return n;
}

// A number read back (the size of the data type is known to be above 0).
void Decode(int32_t dataType, const uint8_t* bytes, TaggedValue* result) {
    // The T picked for Load decides the sign: the byte 0xFF gives 255 as u8 and -1 as s8. An
    // unknown code leaves result as it was, so Read and Peek initialise it before they call.
    switch (dataType) {
        case eBuffer_U8:
        case eBuffer_Bool: Value_InitInt32(result, bytes[0]); break;
        case eBuffer_S8: Value_InitInt32(result, Load<int8_t>(bytes)); break;
        case eBuffer_U16: Value_InitInt32(result, Load<uint16_t>(bytes)); break;
        case eBuffer_S16: Value_InitInt32(result, Load<int16_t>(bytes)); break;
        // Needs the 64-bit kind: 0xFFFFFFFF is 4294967295, more than an int32 can hold.
        case eBuffer_U32: Value_InitInt64(result, Load<uint32_t>(bytes)); break;
        case eBuffer_S32: Value_InitInt32(result, Load<int32_t>(bytes)); break;
        case eBuffer_F16: Value_InitReal(result, FloatFromHalf(Load<uint16_t>(bytes))); break;
        case eBuffer_F32: Value_InitReal(result, Load<float>(bytes)); break;
        case eBuffer_F64: Value_InitReal(result, Load<double>(bytes)); break;
        case eBuffer_U64: Value_InitInt64(result, Load<int64_t>(bytes)); break;
        default: break;
    }
}

// The mask comes first: 3 gives 4 and 300 gives 512, but 512 masks to 0 and so gives 1. AlignUp
// and AlignPosition work with bit masks and depend on the result being a power of two.
int32_t AlignmentFor(int32_t requested) {
    return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(std::max(requested & 511, 1))));
}

// An address ending in 5 with alignment 4 moves by 4 - 1 = 3. The outer mask turns a full step
// into 0, so an aligned address stays put. The move is at most alignment - 1 bytes, which the
// extra alignment bytes of each allocation here cover.
uint8_t* AlignUp(uint8_t* p, int32_t alignment) {
    const uintptr_t a = static_cast<uintptr_t>(alignment);
    return p + ((a - (reinterpret_cast<uintptr_t>(p) & (a - 1))) & (a - 1));
}

// x mod m in [0, m) for m above 0.
int64_t Wrap(int64_t x, int64_t m) {
    // The remainder in C++ takes the sign of x: -3 % 10 is -3, which becomes 7.
    const int64_t r = x % m;
    return r < 0 ? r + m : r;
}

}  // namespace

// Write and Poke both convert through here, so they store the same bytes for the same value. A
// size of -1 marks an unknown data type; 0 cannot serve, as it is the valid size of an empty
// buffer_text.
BufferEncodedValue Buffer_EncodeValue(int32_t dataType, const TaggedValue* value) {
    // The accessors take an argument array; they only read it.
    TaggedValue* arg = const_cast<TaggedValue*>(value);
    BufferEncodedValue e;
    e.data = e.bytes;
    e.size = -1;
    switch (dataType) {
        case eBuffer_U8:
        // Signed and unsigned share a case because just the low 8 bits are kept: -1 and 255 both
        // store 0xFF.
        case eBuffer_S8: Store(e, static_cast<uint8_t>(QBGI32(arg, 0))); break;
        case eBuffer_U16: Store(e, static_cast<uint16_t>(QBGU32(arg, 0))); break;
        case eBuffer_S16: Store(e, static_cast<uint16_t>(QBGI32(arg, 0))); break;
        case eBuffer_U32: Store(e, QBGU32(arg, 0)); break;
        case eBuffer_S32: Store(e, QBGI32(arg, 0)); break;
        case eBuffer_F16: Store(e, HalfFromFloat(static_cast<float>(QBGR(arg, 0)))); break;
        case eBuffer_F32: Store(e, QBGF(arg, 0)); break;
        case eBuffer_F64: Store(e, QBGR(arg, 0)); break;
        case eBuffer_Bool: Store(e, static_cast<uint8_t>(QBGB(arg, 0) ? 1 : 0)); break;
        case eBuffer_U64: Store(e, Value_GetInt64(value)); break;
        case eBuffer_String:
        case eBuffer_Text: {
            // The characters are not copied here, so the value has to stay unchanged until the
            // caller has used the bytes.
            const char* text = QBGS(arg, 0);
            e.data = reinterpret_cast<const uint8_t*>(text);
            // "abc" takes 4 bytes as a string, its zero included, and 3 as a text.
            e.size = static_cast<int64_t>(std::strlen(text)) + (dataType == eBuffer_String ? 1 : 0);
            break;
        }
        default: break;
    }
    return e;
}

// Peek gives up on a size of 0; Read handles the two texts before it asks, so a 0 there means an
// unknown code.
int32_t Buffer_DataTypeSize(int32_t dataType) {
    switch (dataType) {
        case eBuffer_U8:
        case eBuffer_S8:
        case eBuffer_Bool: return 1;
        case eBuffer_U16:
        case eBuffer_S16:
        case eBuffer_F16: return 2;
        case eBuffer_U32:
        case eBuffer_S32:
        case eBuffer_F32: return 4;
        case eBuffer_F64:
        case eBuffer_U64: return 8;
        default: return 0;
    }
}

uint16_t HalfFromFloat(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
    const uint32_t mantissa = bits & 0x7FFFFF;
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127;
    if (exponent == 128) {  // infinity or NaN
        const bool quietNaN = (mantissa & 0x400000) != 0;
        return sign | (quietNaN ? 0x7E00 : 0x7C00);
    }
    if (exponent > 15) return sign | 0x7C00;
    // 1.0 has exponent 0 and gives 15 << 10 = 0x3C00. 65520 has exponent 15 and its top eleven
    // mantissa bits set: 0x7BFF plus the rounding 1 carries to 0x7C00, which is infinity.
    if (exponent >= -14) {
        // Adding half a unit of the last kept place rounds ties away from zero; a carry runs into the exponent.
        const uint32_t half = (static_cast<uint32_t>(exponent + 15) << 10) + (mantissa >> 13) + ((mantissa >> 12) & 1);
        return sign | static_cast<uint16_t>(half);
    }
    // The implicit leading one becomes an explicit bit, as a subnormal has none: 2^-15 shifts
    // 0x800000 right by 14 to 0x200, and 2^-24 shifts it by 23 to 1, the smallest half. Anything
    // smaller falls through to a signed zero.
    if (exponent >= -24) return sign | static_cast<uint16_t>((mantissa | 0x800000) >> (-exponent - 1));
    return sign;
}

float FloatFromHalf(uint16_t h) {
    const uint32_t sign = static_cast<uint32_t>(h & 0x8000) << 16;
    const uint32_t exponent = (h >> 10) & 0x1F;
    uint32_t mantissa = h & 0x3FF;
    if (exponent == 0x1F) return std::bit_cast<float>(sign | 0x7F800000 | (mantissa << 13));
    // 112 is the difference between the two exponent biases, 127 - 15, so the half 0x3C00 with
    // exponent 15 gets 127, which is 1.0.
    if (exponent != 0) return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
    if (mantissa == 0) return std::bit_cast<float>(sign);
    // A subnormal half is a normal float: shift the leading one into the implicit place.
    uint32_t e = 113;
    // Ends because the mantissa is not 0 here. For the mantissa 1 it takes ten shifts, so e falls
    // from 113 to 103 and the result is 2^(103 - 127) = 2^-24.
    while ((mantissa & 0x400) == 0) {
        mantissa <<= 1;
        --e;
    }
    return std::bit_cast<float>(sign | (e << 23) | ((mantissa & 0x3FF) << 13));
}

// ---------------------------------------------------------------------------------------------------------------
// Construction.

IBuffer::IBuffer() { Value_InitReal(&scratch, 0.0); }

// The parameter hides the member of the same name, so the body reads this->alignment, the rounded
// power of two, and not the raw request.
IBuffer::IBuffer(int64_t size, int32_t type, int32_t alignment) : alignment(AlignmentFor(alignment)), type(type) {
    Value_InitReal(&scratch, 0.0);
    if (size < 0 || size > kBufferMaxSize) size = 0;
    rawData = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(size + this->alignment), true));
    // The field defaults then stand: no data and size 0, so the bounds checks treat the buffer as
    // empty.
    if (rawData == nullptr) return;
    allocatedBytes = size + this->alignment;
    data = AlignUp(rawData, this->alignment);
    this->size = size;
}

// Null memory forces the size to 0, whatever size was passed, so the range checks refuse access to
// it.
IBuffer::IBuffer(uint8_t* memory, int64_t size, int32_t type, int32_t alignment, bool owns)
    : rawData(memory),
      allocatedBytes(size),
      data(memory),
      size(memory != nullptr ? size : 0),
      alignment(AlignmentFor(alignment)),
      type(type),
      ownsData(owns) {
    Value_InitReal(&scratch, 0.0);
}

// Borrowed memory is left to its owner. Resize sets ownsData when it replaces such memory with a
// block of its own.
IBuffer::~IBuffer() {
    if (ownsData) MemoryManager::Free(rawData);
    Value_Release(&scratch);
}

// ---------------------------------------------------------------------------------------------------------------
// Typed access.

void IBuffer::AlignPosition() {
    const int64_t a = alignment;
    // Rounds up the stream offset, position plus phase, and takes the phase off again. In a wrap
    // buffer of 10 bytes with alignment 4, position 9 and phase 0 go to 12, which the step below
    // turns into position 2 with phase 2: still stream offset 12, a multiple of 4.
    if (a > 1) position = ((position + alignmentPhase + a - 1) & ~(a - 1)) - alignmentPhase;
    if (type == eBuffer_Wrap && size > 0 && position >= size) {
        // Each wrap moves the phase on by the size.
        const int64_t wraps = position / size;
        position -= wraps * size;
        alignmentPhase = static_cast<int32_t>((alignmentPhase + (wraps % a) * (size % a)) % a);
    }
}

// Needs size above 0 and position below size: otherwise a chunk could be 0 and the loop would not
// end. Write makes sure of both through AlignPosition and its check for room. Data longer than the
// block goes round several times, the later bytes overwriting the earlier.
void IBuffer::PutWrapping(const uint8_t* bytes, int64_t n) {
    while (n > 0) {
        const int64_t chunk = std::min(n, size - position);
        std::memcpy(data + position, bytes, static_cast<size_t>(chunk));
        bytes += chunk;
        n -= chunk;
        position += chunk;
        if (position == size) {
            position = 0;
            alignmentPhase = static_cast<int32_t>((alignmentPhase + size % alignment) % alignment);
        }
    }
}

// The reading twin of PutWrapping, with the same precondition, which Read checks before it calls.
void IBuffer::TakeWrapping(uint8_t* out, int64_t n) {
    while (n > 0) {
        const int64_t chunk = std::min(n, size - position);
        std::memcpy(out, data + position, static_cast<size_t>(chunk));
        out += chunk;
        n -= chunk;
        position += chunk;
        if (position == size) {
            position = 0;
            alignmentPhase = static_cast<int32_t>((alignmentPhase + size % alignment) % alignment);
        }
    }
}

// A block of 16 bytes that needs 50 goes through 32 to 64. The final cap still leaves enough room,
// since needed was checked against the same limit.
int64_t IBuffer::GrownSize(int64_t needed) const {
    if (needed > kBufferMaxSize) return -1;
    // An empty block goes straight to what is needed: doubling 0 would never end.
    int64_t grown = size > 0 ? size : needed;
    while (grown < needed) grown *= 2;
    return std::min(grown, kBufferMaxSize);
}

// The position is aligned before any check, so even a failed write may have moved it. Room is
// checked before the data type: an unknown type at the end of a fixed block gives -2, not -1.
int32_t IBuffer::Write(int32_t dataType, const TaggedValue* value) {
    AlignPosition();
    // An empty wrap buffer has nowhere to put anything.
    if (position >= size && type != eBuffer_Grow) return -2;
    const BufferEncodedValue e = Buffer_EncodeValue(dataType, value);
    if (e.size < 0) return -1;
    const int64_t n = e.size;
    if (position + n > size) {
        if (type == eBuffer_Grow) {
            const int64_t grown = GrownSize(position + n);
            // Resize replaces data, so the copy below has to take its address afterwards.
            if (grown < 0 || !Resize(grown)) return -2;
        } else if (type != eBuffer_Wrap) {
            return -2;
        }
    }
    if (type == eBuffer_Wrap) {
        PutWrapping(e.data, n);
    } else {
        if (n > 0) std::memcpy(data + position, e.data, static_cast<size_t>(n));
        position += n;
    }
    NoteWritten(position);
    return 0;
}

// The block grows to at least twice its size, so a run of small writes does not reallocate each
// time. A wrap buffer does not run on from offset 0 here: bytes past the end give -2, as in a
// fixed one.
int32_t IBuffer::WriteRaw(int32_t dataType, const uint8_t* bytes, int64_t count) {
    if (dataType != eBuffer_U8) return -4;
    if (count < 0 || (bytes == nullptr && count > 0)) return -1;
    if (position + count > size) {
        if (type != eBuffer_Grow) return -2;
        const int64_t grown = std::max(2 * size, position + count);
        if (grown > kBufferMaxSize || !Resize(grown)) return -2;
    }
    if (count > 0) std::memcpy(data + position, bytes, static_cast<size_t>(count));
    position += count;
    NoteWritten(position);
    return 0;
}

// The result is set to a real first, so the caller holds a valid value on each path, failures
// included.
int32_t IBuffer::Read(int32_t dataType, TaggedValue* result) {
    Value_InitReal(result, 0.0);
    AlignPosition();
    if (position >= size) {
        result->real = -3.0;
        return -1;
    }
    if (dataType == eBuffer_String || dataType == eBuffer_Text) {
        // Up to the first zero byte, or to the end of the block; never wrapped.
        const uint8_t* start = data + position;
        const void* zero = std::memchr(start, 0, static_cast<size_t>(size - position));
        const int64_t length = zero != nullptr ? static_cast<const uint8_t*>(zero) - start : size - position;
        char* text = value_detail::AllocText(static_cast<uint64_t>(length));
        if (text != nullptr) std::memcpy(text, start, static_cast<size_t>(length));
        value_detail::AdoptText(result, text, static_cast<int32_t>(length));
        // Steps over the zero byte as well. A text that ran to the end of the block leaves the
        // position at size + 1, which is why the end checks use >= and not ==.
        position += length + 1;
        return 0;
    }
    const int32_t n = Buffer_DataTypeSize(dataType);
    if (position + n > size && type != eBuffer_Wrap) {
        result->real = -3.0;
        return -1;
    }
    if (n == 0) return -1;
    uint8_t bytes[8];
    if (type == eBuffer_Wrap) {
        TakeWrapping(bytes, n);
    } else {
        std::memcpy(bytes, data + position, static_cast<size_t>(n));
        position += n;
    }
    Decode(dataType, bytes, result);
    return 0;
}

// Seeks from the start or the end begin a new stream with phase 0; a relative seek in a wrap
// buffer keeps counting the old one. A start seek has no upper bound, so the position may lie past
// the end until a later call deals with it.
int64_t IBuffer::Seek(int32_t base, int64_t offset) {
    switch (base) {
        case eBuffer_SeekStart:
            alignmentPhase = 0;
            position = std::max<int64_t>(offset, 0);
            break;
        case eBuffer_SeekRelative:
            if (type != eBuffer_Wrap) {
                position = std::max<int64_t>(position + offset, 0);
            } else if (size <= 0) {
                position = 0;
            } else {
                // Brought into [0, size): every whole block passed moves the phase on (or back) by the size.
                const int64_t target = position + offset;
                // With size 10, alignment 4, position 2 and offset -5, the target -3 wraps to 7,
                // one block back. Wrap(-1, 4) is 3, so the phase goes from 0 to (3 * 2) mod 4 = 2,
                // which equals -10 mod 4.
                const int64_t wrapped = Wrap(target, size);
                const int64_t blocks = (target - wrapped) / size;
                const int64_t a = alignment;
                alignmentPhase = static_cast<int32_t>(Wrap(alignmentPhase + Wrap(blocks, a) * (size % a), a));
                position = wrapped;
            }
            break;
        case eBuffer_SeekEnd:
            alignmentPhase = 0;
            // The offset counts back from the end: in 10 bytes, 3 gives 7, 20 gives 0 and a
            // negative offset gives 10.
            position = size - std::min(size, std::max<int64_t>(offset, 0));
            break;
        default: break;
    }
    return position;
}

void IBuffer::Peek(int64_t offset, int32_t dataType, TaggedValue* result) {
    const int32_t n = Buffer_DataTypeSize(dataType);
    if (offset < 0) return;
    if (type == eBuffer_Wrap) {
        if (size <= 0) return;
        offset %= size;
    } else if (offset > size - n) {
        return;
    }
    Value_InitReal(result, 0.0);
    if (n == 0) return;
    uint8_t bytes[8];
    // The modulo lets a value in a wrap buffer run on from offset 0. For other types the range
    // check above keeps offset + i below size, so it changes nothing.
    for (int32_t i = 0; i < n; ++i) bytes[i] = data[(offset + i) % size];
    Decode(dataType, bytes, result);
}

void IBuffer::Poke(int64_t offset, int32_t dataType, const TaggedValue* value) {
    if (offset < 0) return;
    const BufferEncodedValue e = Buffer_EncodeValue(dataType, value);
    if (e.size < 0) return;
    int64_t n = e.size;
    if (type == eBuffer_Wrap) {
        if (size <= 0) return;
        offset %= size;
    } else if (offset > size - n) {
        return;
    }
    // Noted before the loop, which resets offset; an end past the block is cut to size.
    NoteWritten(offset + n);
    const uint8_t* bytes = e.data;
    while (n > 0) {
        const int64_t chunk = std::min(n, size - offset);
        std::memcpy(data + offset, bytes, static_cast<size_t>(chunk));
        bytes += chunk;
        n -= chunk;
        // Just a wrap buffer gets a second round, since the range check lets others through when
        // the bytes fit in one chunk.
        offset = 0;
    }
}

// The new block is filled before the old one is freed, so a failed allocation changes nothing.
// Pointers taken from data earlier are no longer valid after success.
bool IBuffer::Resize(int64_t newSize) {
    if (newSize < 0 || newSize > kBufferMaxSize) return false;
    auto* block = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(newSize + alignment), true));
    if (block == nullptr) return false;
    uint8_t* aligned = AlignUp(block, alignment);
    const int64_t kept = std::min(size, newSize);
    if (kept > 0) std::memcpy(aligned, data, static_cast<size_t>(kept));
    if (ownsData) MemoryManager::Free(rawData);
    rawData = block;
    data = aligned;
    ownsData = true;
    size = newSize;
    allocatedBytes = newSize + alignment;
    // Shrinking to or below the position starts over at offset 0 with a fresh phase. The writers
    // that grow ask for more than the position when they have bytes to store, so they keep their
    // place.
    if (position >= newSize) {
        position = 0;
        alignmentPhase = 0;
    }
    // Runs after the position is settled: bytes below it count as used, even those a seek merely
    // passed over.
    usedSize = std::min(std::max(position, usedSize), newSize);
    return true;
}

int32_t IBuffer::BytesLeft() const {
    return static_cast<int32_t>(std::clamp<int64_t>(size - position, 0, INT32_MAX));
}

// ---------------------------------------------------------------------------------------------------------------
// Raw bytes and C strings.

int64_t IBuffer::ReadBytes(void* destination, int64_t itemSize, int64_t count) {
    int64_t n;
    // The product is checked for overflow, and the result is a number of bytes, not items: near
    // the end of the block the last item may be read in part.
    if (destination == nullptr || __builtin_mul_overflow(itemSize, count, &n) || n < 1) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    if (type == eBuffer_Wrap) {
        if (size <= 0) return 0;
        position %= size;
        for (int64_t left = n; left > 0;) {
            const int64_t chunk = std::min(left, size - position);
            std::memcpy(out, data + position, static_cast<size_t>(chunk));
            out += chunk;
            left -= chunk;
            position = (position + chunk) % size;
        }
        return n;
    }
    if (position >= size) return 0;
    n = std::min(n, size - position);
    std::memcpy(out, data + position, static_cast<size_t>(n));
    position += n;
    return n;
}

int64_t IBuffer::WriteBytes(const void* source, int64_t itemSize, int64_t count) {
    int64_t n;
    if (source == nullptr || __builtin_mul_overflow(itemSize, count, &n) || n < 1) return 0;
    const auto* in = static_cast<const uint8_t*>(source);
    if (type == eBuffer_Wrap) {
        if (size < 1) return 0;
        position %= size;
        for (int64_t left = n; left > 0;) {
            const int64_t chunk = std::min(left, size - position);
            std::memcpy(data + position, in, static_cast<size_t>(chunk));
            // Noted for each chunk before the position wraps, so a write that runs over the end
            // marks the whole block as used.
            NoteWritten(position + chunk);
            in += chunk;
            left -= chunk;
            position = (position + chunk) % size;
        }
        return n;
    }
    if (type == eBuffer_Grow) {
        // Grows to exactly the end of this write, where Write would double the block.
        if (size < position + n && !Resize(position + n)) return 0;
    } else {
        if (size < 1 || position >= size) return 0;
        n = std::min(n, size - position);
    }
    std::memcpy(data + position, in, static_cast<size_t>(n));
    position += n;
    NoteWritten(position);
    return n;
}

// Between calls scratch holds a plain real. Read takes result as raw storage and releases nothing,
// so a text left in scratch would leak; the release after the copy restores that state.
char* IBuffer::ReadCString() {
    char* text = nullptr;
    if (Read(eBuffer_String, &scratch) == 0) text = String_Dup(Value_GetStringText(&scratch));
    Value_Release(&scratch);
    Value_InitReal(&scratch, 0.0);
    return text;
}

int32_t IBuffer::WriteCString(const char* text) {
    Value_Release(&scratch);
    Value_InitUndefined(&scratch);
    Value_MakeString(&scratch, text != nullptr ? text : "\x04");
    const int32_t result = Write(eBuffer_String, &scratch);
    Value_Release(&scratch);
    Value_InitReal(&scratch, 0.0);
    return result;
}

// Holds n as an int64 rather than a real, which has 53 bits of precision and would round 2^53 + 1.
int32_t Buffer_WriteInt64(IBuffer* buffer, int64_t n) {
    Value_Release(&buffer->scratch);
    Value_InitInt64(&buffer->scratch, n);
    const int32_t result = buffer->Write(eBuffer_U64, &buffer->scratch);
    Value_InitReal(&buffer->scratch, 0.0);
    return result;
}

// ---------------------------------------------------------------------------------------------------------------
// The fast buffer.

int32_t Buffer_Fast::Write(int32_t dataType, const TaggedValue* value) {
    // Skips alignment and wrapping, and a full block gives -2 as there is no growth, whatever type
    // the buffer was made with.
    if (dataType != eBuffer_U8) return -4;
    if (position >= size) return -2;
    data[position++] = static_cast<uint8_t>(QBGI32(const_cast<TaggedValue*>(value), 0));
    NoteWritten(position);
    return 0;
}

// A failed read leaves the real 0 and does not move the position.
int32_t Buffer_Fast::Read(int32_t dataType, TaggedValue* result) {
    Value_InitReal(result, 0.0);
    if (dataType != eBuffer_U8) return -4;
    if (position >= size) return -2;
    Value_InitInt32(result, data[position++]);
    return 0;
}

void Buffer_Fast::Peek(int64_t offset, int32_t dataType, TaggedValue* result) {
    if (dataType != eBuffer_U8 || offset < 0 || offset >= size) return;
    Value_InitInt32(result, data[offset]);
}

// The used size is raised to offset + 1, the end of the byte just written; the position plays no
// part.
void Buffer_Fast::Poke(int64_t offset, int32_t dataType, const TaggedValue* value) {
    if (dataType != eBuffer_U8 || offset < 0 || offset >= size) return;
    data[offset] = static_cast<uint8_t>(QBGI32(const_cast<TaggedValue*>(value), 0));
    NoteWritten(offset + 1);
}
