// Typed access to buffers: alignment, the three end-of-block behaviours, the data types, peeks and pokes, seeking,
// resizing, the byte-only fast buffer and the raw-byte helpers.
#include "core/ibuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/testing/instance_world.h"
#include "core/value_array.h"
#include "core/value_binary.h"
#include "core/variable_access.h"

namespace ibuffer_test {

// The number goes in as a real, so the buffer's own conversion to the data type is under test. The
// result is the code from Write: 0 when stored, -1 for an unknown type, -2 when there is no room,
// -4 when a fast buffer is given anything but a byte type. A real holds only 53 bits exactly, so
// wider integers need Buffer_WriteInt64.
int32_t WriteNumber(IBuffer& b, int32_t type, double x) {
    TaggedValue v;
    Value_InitReal(&v, x);
    return b.Write(type, &v);
}

// The value owns its text, so it is released here, after the write and on failure too; the code is
// kept in a local until then.
int32_t WriteText(IBuffer& b, int32_t type, const char* text) {
    TaggedValue v;
    Value_InitUndefined(&v);
    Value_MakeString(&v, text);
    const int32_t result = b.Write(type, &v);
    Value_Release(&v);
    return result;
}

// A read's code and value, released at the end of its scope.
struct Got {
    int32_t code;
    TaggedValue value;
    // The destructor releases whatever Read left, so a failed read must also leave a value that
    // can be released.
    Got(IBuffer& b, int32_t type) { code = b.Read(type, &value); }
    // A copy would release the same value a second time.
    Got(const Got&) = delete;
    ~Got() { Value_Release(&value); }
    // A value without text gives a visible marker, since building a std::string from a null
    // pointer is undefined.
    std::string Text() const {
        const char* text = Value_GetStringText(&value);
        return text != nullptr ? text : "<none>";
    }
};

// Looks at the storage directly, so neither the position nor the wrap rules play a part. Nothing
// is checked: from + count must stay within the block.
std::vector<uint8_t> Bytes(const IBuffer& b, int64_t from, int64_t count) {
    return std::vector<uint8_t>(b.data + from, b.data + from + count);
}

TEST(BufferRecordTest, AlignmentIsTheNextPowerOfTwoOfTheLowNineBits) {
    struct Case {
        int32_t requested;
        int32_t alignment;
    };
    // Only the low nine bits of the request count: 1024 and 512 have none of them set and give 1,
    // 3 rounds up to 4, and 300 rounds up to 512.
    const Case cases[] = {{1024, 1}, {3, 4}, {0, 1}, {1, 1}, {8, 8}, {300, 512}, {512, 1}};
    for (const Case& c : cases) {
        Buffer_Standard b(16, eBuffer_Fixed, c.requested);
        EXPECT_EQ(b.alignment, c.alignment) << c.requested;
        // The block's address is aligned as well, so an aligned position is also an aligned
        // address.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % static_cast<uintptr_t>(c.alignment), 0u) << c.requested;
    }
}

// Position 1 is rounded up to 4 before the four bytes go in, which leaves it at 8. The read starts
// from 1 again and must skip the same three bytes to find the value.
TEST(BufferRecordTest, WritesAndReadsAlignTheirPosition) {
    Buffer_Standard b(16, eBuffer_Fixed, 4);
    b.Seek(eBuffer_SeekStart, 1);
    EXPECT_EQ(WriteNumber(b, eBuffer_U32, 7), 0);
    EXPECT_EQ(b.position, 8);
    EXPECT_EQ(Bytes(b, 4, 4), (std::vector<uint8_t>{7, 0, 0, 0}));
    b.Seek(eBuffer_SeekStart, 1);
    Got read(b, eBuffer_U32);
    EXPECT_EQ(read.value.i64, 7);
    EXPECT_EQ(b.position, 8);
}

// The third write would cover bytes 8 to 11 of a 10-byte block. It is refused as a whole: the
// position and used size stay at 8 and the two free bytes stay zero.
TEST(BufferRecordTest, AFixedBufferRefusesWhatDoesNotFit) {
    Buffer_Standard b(10, eBuffer_Fixed, 1);
    EXPECT_EQ(WriteNumber(b, eBuffer_U32, 1), 0);
    EXPECT_EQ(WriteNumber(b, eBuffer_U32, 2), 0);
    EXPECT_EQ(WriteNumber(b, eBuffer_U32, 3), -2);
    EXPECT_EQ(b.position, 8);
    EXPECT_EQ(b.usedSize, 8);
    EXPECT_EQ(Bytes(b, 8, 2), (std::vector<uint8_t>{0, 0}));
}

// The 8-byte write takes the size from 1 through 2 and 4 to 8. One more byte needs 9, so the size
// doubles to 16, while usedSize counts only the 9 bytes reached.
TEST(BufferRecordTest, AGrowBufferDoublesUntilTheWriteFits) {
    Buffer_Standard b(1, eBuffer_Grow, 1);
    EXPECT_EQ(WriteNumber(b, eBuffer_F64, 2.5), 0);
    EXPECT_EQ(b.size, 8);
    EXPECT_EQ(WriteNumber(b, eBuffer_U8, 1), 0);
    EXPECT_EQ(b.size, 16);
    EXPECT_EQ(b.usedSize, 9);
    b.Seek(eBuffer_SeekStart, 0);
    Got read(b, eBuffer_F64);
    EXPECT_EQ(read.value.real, 2.5);
}

// Doubling zero would never get anywhere, so an empty block takes exactly the 5 bytes needed.
TEST(BufferRecordTest, AnEmptyGrowBufferGrowsStraightToWhatIsNeeded) {
    Buffer_Standard b(0, eBuffer_Grow, 1);
    EXPECT_EQ(WriteText(b, eBuffer_Text, "hello"), 0);
    EXPECT_EQ(b.size, 5);
}

TEST(BufferRecordTest, GrowthStopsAtTheCap) {
    Buffer_Standard b(4, eBuffer_Grow, 1);
    // A grow buffer accepts a seek past its end without growing; only a write asks for memory.
    // Four bytes from here would end 2 past the cap, so the write fails and the size stays 4.
    b.Seek(eBuffer_SeekStart, kBufferMaxSize - 2);
    EXPECT_EQ(WriteNumber(b, eBuffer_U32, 1), -2);
    EXPECT_EQ(b.size, 4);
    // A seek far past the end followed by relative seeks never overflows the arithmetic either.
    for (int i = 0; i < 4; ++i) b.Seek(eBuffer_SeekRelative, INT32_MAX);
    EXPECT_EQ(WriteNumber(b, eBuffer_U8, 1), -2);
    uint8_t raw[4] = {};
    EXPECT_EQ(b.WriteRaw(eBuffer_U8, raw, 4), -2);
    EXPECT_EQ(b.size, 4);
}

// The 6-byte block is no multiple of the alignment 4, so alignment is reckoned on the unbroken
// stream. After the second write the stream is at 6: position 0, phase 6 mod 4 = 2. The third
// write rounds 6 up to 8, which is block offset 2, and ends at position 4.
TEST(BufferRecordTest, WrapBufferAlignmentFollowsTheContinuousStream) {
    Buffer_Standard b(6, eBuffer_Wrap, 4);
    EXPECT_EQ(WriteNumber(b, eBuffer_U16, 0x1111), 0);
    EXPECT_EQ(b.position, 2);
    EXPECT_EQ(WriteNumber(b, eBuffer_U16, 0x2222), 0);  // aligned from 2 to 4, ends the block
    EXPECT_EQ(b.position, 0);
    EXPECT_EQ(b.alignmentPhase, 2);
    EXPECT_EQ(WriteNumber(b, eBuffer_U16, 0x3333), 0);  // stream offset 8
    EXPECT_EQ(b.position, 4);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<uint8_t>{0x11, 0x11, 0x33, 0x33, 0x22, 0x22}));
}

// From offset 4 the low bytes 0x11 and 0x22 fill the end of the block, then 0x33 and 0x44 go to
// offsets 0 and 1. The read joins them in the same way and also ends at 2. From there -9 gives -7,
// which two blocks of 6 bring to 5; then 5 + 13 = 18 is three whole blocks, so 0.
TEST(BufferRecordTest, WrapBufferWritesAndReadsRunOnFromTheStart) {
    Buffer_Standard b(6, eBuffer_Wrap, 1);
    b.Seek(eBuffer_SeekStart, 4);
    EXPECT_EQ(WriteNumber(b, eBuffer_U32, 0x44332211), 0);
    EXPECT_EQ(b.position, 2);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<uint8_t>{0x33, 0x44, 0, 0, 0x11, 0x22}));
    b.Seek(eBuffer_SeekStart, 4);
    Got read(b, eBuffer_U32);
    EXPECT_EQ(read.value.i64, 0x44332211);
    // Relative seeks are brought back into the block, moving the phase by whole blocks.
    EXPECT_EQ(b.Seek(eBuffer_SeekRelative, -9), 5);
    EXPECT_EQ(b.Seek(eBuffer_SeekRelative, 13), 0);
}

// With a size of zero there is no block to reduce an offset into, so each operation needs its own
// answer: a write gives -2, a read -1, a seek 0, the raw helpers move 0 bytes, and a poke or peek
// does nothing, leaving the 9 in place.
TEST(BufferRecordTest, AnEmptyWrapBufferHasNoRoom) {
    Buffer_Standard b(0, eBuffer_Wrap, 4);
    EXPECT_EQ(WriteNumber(b, eBuffer_U8, 1), -2);
    Got read(b, eBuffer_U8);
    EXPECT_EQ(read.code, -1);
    EXPECT_EQ(b.Seek(eBuffer_SeekRelative, 5), 0);
    TaggedValue v;
    Value_InitReal(&v, 9);
    b.Poke(3, eBuffer_U8, &v);
    b.Peek(3, eBuffer_U8, &v);
    EXPECT_EQ(v.real, 9.0);
    uint8_t raw[2] = {1, 2};
    EXPECT_EQ(b.WriteBytes(raw, 1, 2), 0);
    EXPECT_EQ(b.ReadBytes(raw, 1, 2), 0);
}

TEST(BufferRecordTest, EachDataTypeReadsBackAsItsKind) {
    struct Case {
        int32_t type;
        std::vector<uint8_t> bytes;
        uint32_t kind;
        double value;
    };
    // U32 comes back as a 64-bit integer because its upper half does not fit an int32. U64 shares
    // that signed kind, so all bits set read as -1. A stored bool is returned as its raw byte, 2
    // here, and not reduced to 1.
    const Case cases[] = {
        {eBuffer_U8, {0xFF}, VALUE_INT32, 255},
        {eBuffer_S8, {0xFF}, VALUE_INT32, -1},
        {eBuffer_U16, {0xFF, 0xFF}, VALUE_INT32, 65535},
        {eBuffer_S16, {0xFE, 0xFF}, VALUE_INT32, -2},
        {eBuffer_U32, {0xFF, 0xFF, 0xFF, 0xFF}, VALUE_INT64, 4294967295.0},
        {eBuffer_S32, {0xFF, 0xFF, 0xFF, 0xFF}, VALUE_INT32, -1},
        {eBuffer_F16, {0x00, 0x3C}, VALUE_REAL, 1.0},
        {eBuffer_F32, {0x00, 0x00, 0x20, 0x40}, VALUE_REAL, 2.5},
        {eBuffer_F64, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}, VALUE_REAL, -2.5},
        {eBuffer_Bool, {0x02}, VALUE_INT32, 2},
        {eBuffer_U64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, VALUE_INT64, -1},
    };
    for (const Case& c : cases) {
        Buffer_Standard b(16, eBuffer_Fixed, 1);
        std::memcpy(b.data, c.bytes.data(), c.bytes.size());
        Got read(b, c.type);
        EXPECT_EQ(read.code, 0) << c.type;
        EXPECT_EQ(read.value.kind, c.kind) << c.type;
        // The member is chosen by the kind, as only the one matching the kind holds the number.
        const double got = c.kind == VALUE_REAL    ? read.value.real
                           : c.kind == VALUE_INT32 ? read.value.i32
                                                   : static_cast<double>(read.value.i64);
        EXPECT_EQ(got, c.value) << c.type;
        EXPECT_EQ(b.position, static_cast<int64_t>(c.bytes.size())) << c.type;
        EXPECT_EQ(Buffer_DataTypeSize(c.type), static_cast<int32_t>(c.bytes.size())) << c.type;
    }
    // Texts have no fixed width, so their size is 0, the same answer as for an unknown type.
    EXPECT_EQ(Buffer_DataTypeSize(eBuffer_String), 0);
    EXPECT_EQ(Buffer_DataTypeSize(99), 0);
}

TEST(BufferRecordTest, WritesStoreTheLowBitsLittleEndian) {
    struct Case {
        int32_t type;
        double value;
        std::vector<uint8_t> bytes;
    };
    // Integers too large for the type lose their high bits: 257 is 0x101 and leaves 0x01, 65537
    // leaves 1. Bool is not a test for nonzero: 0.7 stores 1 but 0.3 stores 0.
    const Case cases[] = {
        {eBuffer_U8, 257, {0x01}},
        {eBuffer_S8, -1, {0xFF}},
        {eBuffer_U16, 65537, {0x01, 0x00}},
        {eBuffer_S16, -2, {0xFE, 0xFF}},
        {eBuffer_U32, 4294967295.0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {eBuffer_S32, -2, {0xFE, 0xFF, 0xFF, 0xFF}},
        {eBuffer_F16, 65504, {0xFF, 0x7B}},
        {eBuffer_Bool, 0.7, {0x01}},
        {eBuffer_Bool, 0.3, {0x00}},
        {eBuffer_U64, 4294967296.0, {0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Buffer_Standard b(8, eBuffer_Fixed, 1);
        EXPECT_EQ(WriteNumber(b, c.type, c.value), 0) << c.type;
        EXPECT_EQ(Bytes(b, 0, static_cast<int64_t>(c.bytes.size())), c.bytes) << c.type;
    }
    Buffer_Standard b(8, eBuffer_Fixed, 1);
    // An unknown type is refused with -1 before the position moves.
    EXPECT_EQ(WriteNumber(b, 99, 1), -1);
    EXPECT_EQ(b.position, 0);
}

TEST(BufferRecordTest, TextsAreWrittenWithAndWithoutTheirTerminator) {
    Buffer_Standard b(8, eBuffer_Fixed, 1);
    EXPECT_EQ(WriteText(b, eBuffer_String, "ab"), 0);
    EXPECT_EQ(Bytes(b, 0, 3), (std::vector<uint8_t>{'a', 'b', 0}));
    Buffer_Standard t(8, eBuffer_Fixed, 1);
    EXPECT_EQ(WriteText(t, eBuffer_Text, "ab"), 0);
    EXPECT_EQ(t.position, 2);
    // Both buffers read alike: in the second, the zero that ends the text is the block's untouched
    // filling. The read steps over that zero, so the position is 3 even where only 2 bytes were
    // written.
    for (IBuffer* buffer : {static_cast<IBuffer*>(&b), static_cast<IBuffer*>(&t)}) {
        buffer->Seek(eBuffer_SeekStart, 0);
        Got read(*buffer, eBuffer_Text);
        EXPECT_EQ(read.Text(), "ab");
        EXPECT_EQ(buffer->position, 3);
    }
    // Without a terminator the text runs to the end of the block.
    Buffer_Standard full(3, eBuffer_Fixed, 1);
    WriteText(full, eBuffer_Text, "xyz");
    full.Seek(eBuffer_SeekStart, 1);
    Got rest(full, eBuffer_String);
    EXPECT_EQ(rest.Text(), "yz");
}

// A 4-byte read at offset 2 of 4 finds only half its bytes and fails just like one at the very
// end: code -1 and the real -3 as value. An unknown type has the same code but leaves 0, so the
// value tells the two apart.
TEST(BufferRecordTest, AReadOutsideTheBlockLeavesMinusThree) {
    Buffer_Standard b(4, eBuffer_Fixed, 1);
    b.Seek(eBuffer_SeekStart, 2);
    Got partial(b, eBuffer_U32);
    EXPECT_EQ(partial.code, -1);
    EXPECT_EQ(partial.value.real, -3.0);
    b.Seek(eBuffer_SeekStart, 4);
    Got past(b, eBuffer_U8);
    EXPECT_EQ(past.code, -1);
    EXPECT_EQ(past.value.real, -3.0);
    b.Seek(eBuffer_SeekStart, 0);
    Got unknown(b, 99);
    EXPECT_EQ(unknown.code, -1);
    EXPECT_EQ(unknown.value.real, 0.0);
}

TEST(BufferRecordTest, PeeksAndPokesUseAbsoluteOffsets) {
    Buffer_Standard b(4, eBuffer_Fixed, 1);
    TaggedValue v;
    Value_InitReal(&v, 0x0201);
    // A poke leaves the position alone but still raises usedSize to the end of what it wrote, 2 +
    // 2 = 4.
    b.Poke(2, eBuffer_U16, &v);
    EXPECT_EQ(b.position, 0);
    EXPECT_EQ(b.usedSize, 4);
    b.Poke(3, eBuffer_U16, &v);  // does not fit: nothing
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<uint8_t>{0, 0, 1, 2}));
    TaggedValue got;
    b.Peek(2, eBuffer_U16, &got);
    EXPECT_EQ(got.kind, VALUE_INT32);
    EXPECT_EQ(got.i32, 0x0201);
    // A text type cannot be peeked; the result is overwritten with the real 0.
    b.Peek(0, eBuffer_String, &got);
    EXPECT_EQ(got.kind, VALUE_REAL);
    EXPECT_EQ(got.real, 0.0);
    Value_InitReal(&got, 42);
    // Offsets outside a fixed block, unlike an unsupported type, leave the caller's value
    // untouched, so the 42 survives both peeks.
    b.Peek(3, eBuffer_U16, &got);
    b.Peek(-1, eBuffer_U8, &got);
    EXPECT_EQ(got.real, 42.0);
    // A wrap buffer reduces the offset and runs on from the start.
    Buffer_Standard w(4, eBuffer_Wrap, 1);
    Value_InitReal(&v, 0x44332211);
    // Offset 7 is reduced to 7 mod 4 = 3. The low byte 0x11 lands there and the other three run on
    // from offset 0.
    w.Poke(7, eBuffer_U32, &v);
    EXPECT_EQ(Bytes(w, 0, 4), (std::vector<uint8_t>{0x22, 0x33, 0x44, 0x11}));
    w.Peek(3, eBuffer_U32, &got);
    EXPECT_EQ(got.i64, 0x44332211);
}

// The offset is subtracted from the size: 10 - 3 = 7. Results outside the block are clamped to 0
// or 10.
TEST(BufferRecordTest, SeekFromTheEndCountsBack) {
    Buffer_Standard b(10, eBuffer_Fixed, 1);
    EXPECT_EQ(b.Seek(eBuffer_SeekEnd, 3), 7);
    EXPECT_EQ(b.Seek(eBuffer_SeekEnd, -3), 10);
    EXPECT_EQ(b.Seek(eBuffer_SeekRelative, -20), 0);
    EXPECT_EQ(b.Seek(eBuffer_SeekStart, -5), 0);
    // The position is already 0, so this shows that an unknown seek base does not apply the offset
    // of 5.
    EXPECT_EQ(b.Seek(7, 5), 0);
}

// Shrinking to 8 cuts usedSize and rewinds both position and phase. Growing to 12 afterwards must
// give zeros, not the old values 9 to 12. A refused size leaves the block as it was.
TEST(BufferRecordTest, ResizeKeepsWhatFitsAndRefusesBadSizes) {
    Buffer_Standard b(16, eBuffer_Grow, 4);
    for (int i = 0; i < 16; ++i) b.data[i] = static_cast<uint8_t>(i + 1);
    b.usedSize = 16;
    b.position = 12;
    b.alignmentPhase = 1;
    EXPECT_TRUE(b.Resize(8));
    EXPECT_EQ(b.position, 0);
    EXPECT_EQ(b.alignmentPhase, 0);
    EXPECT_EQ(b.usedSize, 8);
    EXPECT_EQ(Bytes(b, 0, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(b.Resize(12));
    EXPECT_EQ(Bytes(b, 8, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(b.Resize(-1));
    EXPECT_FALSE(b.Resize(kBufferMaxSize + 1));
    EXPECT_EQ(b.size, 12);
}

TEST(BufferRecordTest, HalfPrecisionRoundsToNearestAndWidensExactly) {
    struct Case {
        float f;
        uint16_t half;
    };
    // 1.00048828125 lies exactly between 0x3C00 and 0x3C01 and goes up, so a tie is not rounded to
    // even. 65520 is halfway from 65504 to 65536 and becomes infinity. 0x1p-24 and 0x1.ff8p-15 are
    // the smallest and largest subnormal halves.
    const Case cases[] = {
        {1.0f, 0x3C00},           {65504.0f, 0x7BFF},     {1e-10f, 0x0000},         {-2.0f, 0xC000},
        {65520.0f, 0x7C00},       {1e6f, 0x7C00},         {INFINITY, 0x7C00},       {-INFINITY, 0xFC00},
        {NAN, 0x7E00},            {0x1p-24f, 0x0001},      {0x1.ff8p-15f, 0x03FF},  {1.00048828125f, 0x3C01},
        {0.333333343f, 0x3555},
    };
    for (const Case& c : cases) EXPECT_EQ(HalfFromFloat(c.f), c.half) << c.f;
    // Every half but the NaNs must survive widening and narrowing. The NaNs are skipped since many
    // bit patterns stand for them, and the ASSERT stops at the first mismatch instead of reporting
    // thousands.
    for (uint32_t h = 0; h < 0x10000; ++h) {
        const float f = FloatFromHalf(static_cast<uint16_t>(h));
        if (std::isnan(f)) continue;
        ASSERT_EQ(HalfFromFloat(f), h) << h;
    }
}

// Other types are refused with -4, for reads as for writes, and a read past the end gives -2 where
// a standard buffer gives -1. The byte is cut from the number: 0x1FF stores 0xFF.
TEST(BufferRecordTest, TheFastBufferTakesBytesOnly) {
    Buffer_Fast b(2, eBuffer_Fast, 0);
    EXPECT_EQ(WriteNumber(b, eBuffer_S16, 1), -4);
    EXPECT_EQ(WriteNumber(b, eBuffer_U8, 0x1FF), 0);
    EXPECT_EQ(WriteNumber(b, eBuffer_U8, 7), 0);
    EXPECT_EQ(WriteNumber(b, eBuffer_U8, 8), -2);
    EXPECT_EQ(b.usedSize, 2);
    b.Seek(eBuffer_SeekStart, 0);
    Got first(b, eBuffer_U8);
    EXPECT_EQ(first.value.kind, VALUE_INT32);
    EXPECT_EQ(first.value.i32, 0xFF);
    Got wrongType(b, eBuffer_S16);
    EXPECT_EQ(wrongType.code, -4);
    Got second(b, eBuffer_U8);
    Got past(b, eBuffer_U8);
    EXPECT_EQ(past.code, -2);
    TaggedValue v;
    Value_InitReal(&v, 3);
    b.Poke(1, eBuffer_U8, &v);
    b.Poke(2, eBuffer_U8, &v);
    b.Peek(1, eBuffer_U8, &v);
    EXPECT_EQ(v.i32, 3);
}

TEST(BufferRecordTest, RawBytesStopAtTheEndExceptInGrowAndWrapBuffers) {
    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    Buffer_Standard fixed(4, eBuffer_Fixed, 1);
    fixed.position = 1;
    // The result counts bytes, not elements: of 2 * 3 = 6 bytes only the 3 after position 1 fit.
    EXPECT_EQ(fixed.WriteBytes(source, 2, 3), 3);
    EXPECT_EQ(fixed.usedSize, 4);
    Buffer_Standard grow(2, eBuffer_Grow, 1);
    grow.position = 1;
    EXPECT_EQ(grow.WriteBytes(source, 1, 6), 6);
    // Raw writes grow to exactly what is needed, 1 + 6 = 7, rather than doubling 2 to 8.
    EXPECT_EQ(grow.size, 7);
    Buffer_Standard wrap(4, eBuffer_Wrap, 1);
    wrap.position = 3;
    // Six bytes from offset 3 of a 4-byte block go round more than once: 5 overwrites 1 at offset
    // 3 and 6 overwrites 2 at offset 0. The position ends at (3 + 6) mod 4 = 1.
    EXPECT_EQ(wrap.WriteBytes(source, 1, 6), 6);
    EXPECT_EQ(Bytes(wrap, 0, 4), (std::vector<uint8_t>{6, 3, 4, 5}));
    EXPECT_EQ(wrap.position, 1);
    uint8_t out[6] = {};
    wrap.position = 2;
    EXPECT_EQ(wrap.ReadBytes(out, 3, 2), 6);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{4, 5, 6, 3, 4, 5}));
    fixed.position = 2;
    EXPECT_EQ(fixed.ReadBytes(out, 1, 6), 2);
    EXPECT_EQ(fixed.ReadBytes(out, 1, 6), 0);
    EXPECT_EQ(fixed.ReadBytes(nullptr, 1, 6), 0);
}

TEST(BufferRecordTest, CStringsRoundTrip) {
    Buffer_Standard b(0, eBuffer_Grow, 1);
    EXPECT_EQ(b.WriteCString("unit"), 0);
    EXPECT_EQ(b.WriteCString(nullptr), 0);
    // "unit" and its terminator take offsets 0 to 4. A null pointer is not skipped: it is written
    // as the single byte 0x04 with a terminator.
    EXPECT_EQ(Bytes(b, 5, 2), (std::vector<uint8_t>{0x04, 0}));
    b.Seek(eBuffer_SeekStart, 0);
    char* text = b.ReadCString();
    EXPECT_STREQ(text, "unit");
    // The text returned by ReadCString belongs to the caller.
    MemoryManager::Free(text);
    b.Seek(eBuffer_SeekEnd, 0);
    EXPECT_EQ(b.ReadCString(), nullptr);
    // The scratch value must be left as a plain number, holding on to no text.
    EXPECT_EQ(b.scratch.kind, VALUE_REAL);
}

// The first number needs all 64 bits; passed as a real it would lose its lowest bit, which the
// leading 1 in the expected bytes would show.
TEST(BufferRecordTest, Int64sAreWrittenWithAllTheirBits) {
    Buffer_Standard b(0, eBuffer_Grow, 1);
    // Beyond a double's 53 bits, and negative.
    EXPECT_EQ(Buffer_WriteInt64(&b, static_cast<int64_t>(0x8000000000000001ull)), 0);
    EXPECT_EQ(Buffer_WriteInt64(&b, -2), 0);
    EXPECT_EQ(Bytes(b, 0, 16), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                      0xFF, 0xFF}));
    EXPECT_EQ(b.scratch.kind, VALUE_REAL);
}

// Three kinds of record share one stream with the writers' calls in a fixed order, and the readers
// must follow that same order, each starting where the one before stopped.
TEST(BufferRecordTest, SavedValuesAndRecordsRoundTripThroughAGrowBuffer) {
    TaggedValue array;
    Value_InitUndefined(&array);
    TaggedValue cell;
    Value_InitInt32(&cell, -7);
    Variable_WriteElement(&array, &cell, 0);
    Value_InitInt64(&cell, int64_t{1} << 40);
    Variable_WriteElement(&array, &cell, 1);
    Value_InitUndefined(&cell);
    Value_MakeString(&cell, "pond");
    cell.flags = 0;
    Variable_WriteElement(&array, &cell, 2);
    // The array keeps its own hold on the text, which is still there when it is saved below.
    Value_Release(&cell);

    Buffer_Standard b(1, eBuffer_Grow, 1);
    Value_Serialise(&array, &b);
    Variable_GlobalsSerialise(&b);
    InstanceWorld world(2);
    CInstance* saved = world.Create(world.AddObject(), -2.0f, 12.5f, 3.0f);
    CInstance_WriteSaved(saved, &b);

    b.Seek(eBuffer_SeekStart, 0);
    TaggedValue loaded;
    // An ASSERT, since the checks that follow go through loaded.arr.
    ASSERT_TRUE(Value_Deserialise(&loaded, &b));
    EXPECT_EQ(loaded.arr->rows[0].cells[0].i32, -7);
    EXPECT_EQ(loaded.arr->rows[0].cells[1].i64, int64_t{1} << 40);
    EXPECT_STREQ(Value_GetStringText(&loaded.arr->rows[0].cells[2]), "pond");
    EXPECT_TRUE(Variable_GlobalsDeserialise(&b));
    CInstance copy(0.0f, 0.0f, 1, -1, false);
    ASSERT_TRUE(CInstance_ReadSaved(&copy, &b, false));
    EXPECT_EQ(copy.id, saved->id);
    EXPECT_EQ(copy.x, 12.5f);
    EXPECT_EQ(copy.depth, -2.0f);
    // The readers must use up exactly the bytes written; a field missing on one side would leave a
    // remainder.
    EXPECT_EQ(b.usedSize - b.position, 0);
    Value_Release(&loaded);
    Value_Release(&array);
}

}  // namespace ibuffer_test
