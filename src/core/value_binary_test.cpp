/*
 * Sends values through Value_Serialise and Value_Deserialise over a byte vector, then feeds
 * hand-built word streams that the reader must refuse. MemoryBuffer appends writes at the end and
 * reads from a separate position, so a fresh buffer can be written and read back without a seek.
 * RoundTrip joins the two calls for the tests of kinds, arrays and pointers, while the refusal
 * tests bypass the writer and put raw words.
 */
#include "core/value_binary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ibuffer.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/value_conversion.h"

namespace value_binary_test {

using namespace test_values;

// A grow buffer over a byte vector, with the data types the binary form uses.
class MemoryBuffer : public IBuffer {
public:
    std::vector<uint8_t> bytes;
    size_t position = 0;

    // Converts through the Value_Get functions, so the value need not already be of the requested
    // type. U64 travels as int64_t, which keeps all 64 bits.
    int32_t Write(int32_t type, const TaggedValue* value) override {
        switch (type) {
            case eBuffer_S32: return Put(static_cast<int32_t>(Value_GetInt32(value)));
            case eBuffer_F64: return Put(Value_GetReal(value));
            case eBuffer_U64: return Put(Value_GetInt64(value));
            case eBuffer_String: {
                const char* text = Value_GetStringText(value);
                if (text == nullptr) return -1;
                // The NUL goes in as the end mark that Read looks for: "text" takes 5 bytes, an
                // empty text 1.
                bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
                return 0;
            }
            default: return -1;
        }
    }
    int32_t Read(int32_t type, TaggedValue* result) override {
        Value_InitReal(result, 0);
        switch (type) {
            case eBuffer_S32: {
                int32_t n;
                if (!Take(&n)) return -1;
                // Comes back as a real, which holds any int32 exactly; the 64-bit case below gives
                // an int64 because a double loses bits above 2^53.
                Value_InitReal(result, n);
                return 0;
            }
            case eBuffer_F64: {
                double x;
                if (!Take(&x)) return -1;
                Value_InitReal(result, x);
                return 0;
            }
            case eBuffer_U64: {
                int64_t n;
                if (!Take(&n)) return -1;
                Value_InitInt64(result, n);
                return 0;
            }
            case eBuffer_String: {
                if (position >= bytes.size()) return -1;
                std::string text;
                while (position < bytes.size() && bytes[position] != 0) text += static_cast<char>(bytes[position++]);
                ++position;
                Value_InitUndefined(result);
                Value_SetString(result, text.c_str());
                return 0;
            }
            default: return -1;
        }
    }
    int32_t BytesLeft() const override { return static_cast<int32_t>(bytes.size() - position); }

    template <typename T>
    int32_t Put(T n) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &n, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return 0;
    }

private:
    template <typename T>
    bool Take(T* out) {
        // Checked before the copy, so a short read consumes nothing: with 3 bytes left a 4-byte
        // read fails and position stays.
        if (bytes.size() - position < sizeof(T)) return false;
        std::memcpy(out, bytes.data() + position, sizeof(T));
        position += sizeof(T);
        return true;
    }
};

TaggedValue RoundTrip(const TaggedValue* v) {
    MemoryBuffer buffer;
    Value_Serialise(v, &buffer);
    TaggedValue out;
    EXPECT_TRUE(Value_Deserialise(&out, &buffer));
    // Bytes left over would mean that writer and reader disagree on the size of some payload.
    EXPECT_EQ(buffer.BytesLeft(), 0);
    return out;
}

TEST(ValueBinary, RoundTripsEveryKind) {
    const TaggedValue values[] = {Real(2.5),         Bool(true),           Int32(-5),          Int64(INT64_MIN),
                                  String("text"),    Kind(VALUE_STRING),   Undefined(),        Kind(VALUE_NULL),
                                  Kind(VALUE_UNSET), Kind(VALUE_ITERATOR), Kind(VALUE_VEC3)};
    for (const TaggedValue& original : values) {
        Held in(original);
        Held out(RoundTrip(&in.v));
        EXPECT_EQ(out.v.kind, in.v.kind) << Value_KindName(&in.v);
        // Unset has no text form and asking for one raises an error, so only its kind is compared.
        if (in.v.kind != VALUE_UNSET) {
            EXPECT_EQ(Text(&out.v), Text(&in.v)) << Value_KindName(&in.v);
        }
    }
}

TEST(ValueBinary, ArraysKeepTheirShapeAndObjectsComeBackNull) {
    Held a(Undefined());
    Value_InitReal(Array_ElementForWrite(&a.v, 0), 1);
    Value_SetString(Array_ElementForWrite(&a.v, 1), "two");
    Value_InitInt32(Array_ElementForWrite(&a.v, 2), 3);
    // Row 1 is never written: it stays empty.
    Held object(Kind(VALUE_OBJECT));
    // Index 2 * ARRAY_INDEX_STRIDE is row 2, column 0, so the array grows to three rows and row 1
    // is left with length 0.
    Variable_WriteElement(&a.v, &object.v, 2 * ARRAY_INDEX_STRIDE);

    Held out(RoundTrip(&a.v));
    ASSERT_EQ(out.v.kind, VALUE_ARRAY);
    ASSERT_EQ(out.v.arr->rowCount, 3);
    EXPECT_EQ(out.v.arr->rows[0].length, 3);
    EXPECT_EQ(out.v.arr->rows[1].length, 0);
    EXPECT_EQ(out.v.arr->rows[0].cells[1].kind, VALUE_STRING);
    EXPECT_EQ(out.v.arr->rows[0].cells[2].kind, VALUE_INT32);
    EXPECT_EQ(out.v.arr->rows[2].cells[0].kind, VALUE_OBJECT);
    EXPECT_EQ(out.v.arr->rows[2].cells[0].obj, nullptr);
}

TEST(ValueBinary, APointerNeverComesBack) {
    int target = 0;
    Held in(Ptr(&target));
    Held out(RoundTrip(&in.v));
    EXPECT_EQ(out.v.kind, VALUE_PTR);
    EXPECT_EQ(out.v.ptr, nullptr);
    EXPECT_EQ(out.v.flags, 0u);
}

TEST(ValueBinary, ASelfContainingArrayIsCutAtTheDepthLimit) {
    Held a(Row({1}));
    Variable_WriteElement(&a.v, &a.v, 1);
    Held out(RoundTrip(&a.v));
    int32_t depth = 0;
    // Cell 1 of row 0 leads one level down, so the walk counts 64 arrays with rows until the array
    // of no rows at the cut ends the loop.
    for (const TaggedValue* v = &out.v; v->arr->rowCount > 0; v = &v->arr->rows[0].cells[1]) ++depth;
    EXPECT_EQ(depth, VALUE_BINARY_MAX_DEPTH);
    // Overwrites the self-reference, as otherwise the array would keep itself alive.
    Value_InitReal(Array_ElementForWrite(&a.v, 1), 0);
}

TEST(ValueBinary, BadStreamsFailCleanly) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
    };
    const Case cases[] = {
        {"empty", {}},
        {"unknown kind", {15}},
        {"kind with top bits", {0x01000000}},
        {"real without payload", {VALUE_REAL}},
        {"int32 without payload", {VALUE_INT32}},
        {"negative row count", {VALUE_ARRAY, -1}},
        {"row count beyond the data", {VALUE_ARRAY, 0x7FFFFFFF}},
        {"cell count beyond the data", {VALUE_ARRAY, 1, 1000000}},
        {"bad cell", {VALUE_ARRAY, 1, 2, VALUE_REAL, 0, 0, 99}},
        {"truncated cell", {VALUE_ARRAY, 1, 2, VALUE_INT32, 7, VALUE_INT32}},
    };
    for (const Case& c : cases) {
        MemoryBuffer buffer;
        for (int32_t word : c.words) buffer.Put(word);
        TaggedValue out;
        EXPECT_FALSE(Value_Deserialise(&out, &buffer)) << c.what;
        // This also holds after a good first cell: in "bad cell" the real is complete and kind 99
        // then fails, yet no partial array may remain in out.
        EXPECT_EQ(out.kind, VALUE_UNDEFINED) << c.what;
    }
}

TEST(ValueBinary, NestingBeyondTheLimitIsRefused) {
    MemoryBuffer buffer;
    // The bound is inclusive, so this nests 65 arrays of one row and one cell, one past the limit.
    // The undefined in the innermost cell completes the stream, leaving depth as the only ground
    // for refusal.
    for (int32_t d = 0; d <= VALUE_BINARY_MAX_DEPTH; ++d) {
        buffer.Put<int32_t>(VALUE_ARRAY);
        buffer.Put<int32_t>(1);
        buffer.Put<int32_t>(1);
    }
    buffer.Put<int32_t>(VALUE_UNDEFINED);
    TaggedValue out;
    EXPECT_FALSE(Value_Deserialise(&out, &buffer));
}

}  // namespace value_binary_test
