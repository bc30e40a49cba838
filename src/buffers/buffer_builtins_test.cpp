// The buffer built-ins as compiled code calls them: argument checks, error texts and results.
#include "buffers/buffer_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "buffers/testing/buffer_calls.h"
#include "core/testing/raised_errors.h"
#include "files/testing/temp_sandbox.h"

using buffer_testing::BufferCall;
using buffer_testing::Number;
using buffer_testing::Real;
using buffer_testing::Text;

namespace buffer_builtins_test {

// An integer result (peeks and reads give int32 values).
int32_t Integer(const ds_testing::Result& r) {
    // The check does not stop the test: on a wrong kind, i32 is still read, so the caller's
    // comparison may report a second failure.
    EXPECT_EQ(r.v.kind, VALUE_INT32);
    return r.v.i32;
}

class BufferBuiltinsTest : public testing::Test {
protected:
    // The buffer table is one global that outlives each test. Emptying it gives the next test its
    // handles from slot 0 again.
    void TearDown() override { Buffer_FreeAll(); }

    // Collects what the built-ins raise. Tests that expect silence note All().size() first and
    // compare it after the calls.
    RaisedErrors errors;
};

TEST_F(BufferBuiltinsTest, CreateChecksSizeAndAlignment) {
    EXPECT_EQ(Number(BufferCall("buffer_create", {16, eBuffer_Fixed, 0})), -1);
    EXPECT_EQ(errors.Last(), "buffer_create: Illegal alignment size 0");
    EXPECT_EQ(Number(BufferCall("buffer_create", {16, eBuffer_Fixed, 1025})), -1);
    EXPECT_EQ(errors.Last(), "buffer_create: Illegal alignment size 1025");
    EXPECT_EQ(Number(BufferCall("buffer_create", {-1, eBuffer_Fixed, 1})), -1);
    EXPECT_EQ(errors.Last(), "buffer_create: Illegal size -1");
    // The largest int32 is refused even for a growing buffer, so the upper size limit lies below
    // it.
    EXPECT_EQ(Number(BufferCall("buffer_create", {2147483647.0, eBuffer_Grow, 1})), -1);
    EXPECT_EQ(errors.Last(), "buffer_create: Illegal size 2147483647");
    // A size of 0 is legal, unlike -1. The count taken here shows that creating such a buffer
    // raises nothing.
    const size_t raised = errors.All().size();
    const int empty = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
    EXPECT_GE(empty, 0);
    EXPECT_EQ(errors.All().size(), raised);
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {empty})), 0);
    // Type 5 is one past the last known type. Buffer_Create raises the error but still returns the
    // slot it reserved, so this is a handle without a buffer.
    const int unknown = Number(BufferCall("buffer_create", {8, 5, 1}));
    EXPECT_EQ(errors.Last(),
              "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
              "buffer_vbuffer");
    EXPECT_FALSE(BufferCall("buffer_exists", {unknown}).v.real != 0.0);
    // Storing null also ended the reservation, so the next search stops at the same slot: with the
    // empty buffer in slot 0, both failed calls answer 1.
    EXPECT_EQ(Number(BufferCall("buffer_create", {8, -1, 1})), unknown);  // the slot was left empty
}

TEST_F(BufferBuiltinsTest, ReadsOutsideTheBufferAreReported) {
    const int b = Number(BufferCall("buffer_create", {4, eBuffer_Fixed, 1}));
    // The value is 2^32 - 1, which fills all four bytes with 0xFF and has no int32 form. The read
    // below must therefore give an int64 rather than -1.
    EXPECT_EQ(Number(BufferCall("buffer_write", {b, eBuffer_U32, 4294967295.0})), 0);
    BufferCall("buffer_seek", {b, eBuffer_SeekStart, 0});
    const ds_testing::Result u32 = BufferCall("buffer_read", {b, eBuffer_U32});
    EXPECT_EQ(u32.v.kind, VALUE_INT64);
    EXPECT_EQ(u32.v.i64, 4294967295);
    const size_t raised = errors.All().size();
    // The u32 read left the position at 4, the end of the buffer, so even one more byte is out of
    // range.
    EXPECT_EQ(Real(BufferCall("buffer_read", {b, eBuffer_U8})), 0.0);
    EXPECT_EQ(errors.Last(), "Attempting to read from outside the buffer, returning 0");
    // Back at 0 the bytes are all 0xFF, so the 0 from the next read can only come from the unknown
    // type, not from the data or the end of the buffer.
    BufferCall("buffer_seek", {b, eBuffer_SeekStart, 0});
    EXPECT_EQ(Real(BufferCall("buffer_read", {b, 99})), 0.0);  // an unknown type is silent
    EXPECT_EQ(errors.All().size(), raised + 1);
    BufferCall("buffer_seek", {b, eBuffer_SeekEnd, 0});
    // A fixed buffer cannot grow, so a write at its end answers -2, which callers can tell from
    // the -1 of a bad handle.
    EXPECT_EQ(Number(BufferCall("buffer_write", {b, eBuffer_U8, 1})), -2);
}

TEST_F(BufferBuiltinsTest, BadHandlesAreReportedOrIgnoredAsEachBuiltinSays) {
    EXPECT_EQ(Number(BufferCall("buffer_write", {77, eBuffer_U8, 1})), -1);
    EXPECT_EQ(errors.Last(), "Illegal Buffer Index 77");
    EXPECT_EQ(Number(BufferCall("buffer_tell", {-3})), -1);
    EXPECT_EQ(errors.Last(), "Illegal Buffer Index -3");
    // From here to the second size check no call may raise: deleting and querying a missing buffer
    // are silent, while writing and telling are not.
    const size_t raised = errors.All().size();
    BufferCall("buffer_delete", {-5});
    EXPECT_EQ(Number(BufferCall("buffer_get_type", {77})), -1);
    TaggedValue undefined;
    Value_InitUndefined(&undefined);
    // An undefined argument gets the same silent -1 as a handle that names no buffer.
    EXPECT_EQ(Number(BufferCall("buffer_get_alignment", {undefined})), -1);
    const ds_testing::Result exists = BufferCall("buffer_exists", {77});
    EXPECT_EQ(exists.v.kind, VALUE_BOOL);
    EXPECT_EQ(exists.v.real, 0.0);
    EXPECT_EQ(errors.All().size(), raised);
    EXPECT_EQ(Number(BufferCall("buffer_compress", {77, 0, -1})), -1);
    // This error arrives as a longer report that names the built-in, so the test searches it for
    // the text instead of comparing the whole.
    EXPECT_NE(errors.LastReport().find("Error in buffer_compress(): Illegal Buffer Index"), std::string::npos);
}

TEST_F(BufferBuiltinsTest, QueriesAnswerTheBuffersProperties) {
    const int b = Number(BufferCall("buffer_create", {10, eBuffer_Wrap, 3}));
    EXPECT_EQ(Number(BufferCall("buffer_get_type", {b})), eBuffer_Wrap);
    // The alignment asked for was 3 and the buffer answers 4, so the stored alignment can differ
    // from the argument.
    EXPECT_EQ(Number(BufferCall("buffer_get_alignment", {b})), 4);
    // An offset from the end counts backwards: 10 - 3 = 7.
    EXPECT_EQ(Number(BufferCall("buffer_seek", {b, eBuffer_SeekEnd, 3})), 7);
    EXPECT_EQ(Number(BufferCall("buffer_tell", {b})), 7);
    // A string has no fixed size, so its type answers 0; a u64 answers its 8 bytes.
    EXPECT_EQ(Number(BufferCall("buffer_sizeof", {eBuffer_String})), 0);
    EXPECT_EQ(Number(BufferCall("buffer_sizeof", {eBuffer_U64})), 8);
    // A negative size is ignored and the buffer keeps its 10 bytes.
    BufferCall("buffer_resize", {b, -4});
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {b})), 10);
    BufferCall("buffer_resize", {b, 20});
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {b})), 20);
}

TEST_F(BufferBuiltinsTest, ABufferInUseIsNeitherDeletedNorResized) {
    const int b = Number(BufferCall("buffer_create", {8, eBuffer_Fixed, 1}));
    // Setting the count by hand puts the buffer in use without playing anything. Buffer_Free does
    // not look at refCount, so the refusal must come before it is reached.
    Buffer_Get(b)->refCount = 1;  // a sound plays from its bytes
    BufferCall("buffer_resize", {b, 20});
    EXPECT_EQ(errors.Last(), "Cannot resize buffer, it's in use by 1 others");
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {b})), 8);
    BufferCall("buffer_delete", {b});
    EXPECT_EQ(errors.Last(), "Cannot delete buffer, it's in use by 1 others");
    EXPECT_NE(Buffer_Get(b), nullptr);
    // The use ends here, so TearDown retires a buffer that no longer counts as held.
    Buffer_Get(b)->refCount = 0;
}

TEST_F(BufferBuiltinsTest, TheAddressIsAHandleNotMemory) {
    const int b = Number(BufferCall("buffer_create", {8, eBuffer_Fixed, 1}));
    const ds_testing::Result address = BufferCall("buffer_get_address", {b});
    EXPECT_EQ(address.v.kind, VALUE_PTR);
    // The pointer value carries a tag and the handle; resolving it looks the buffer up again and
    // gives its first byte.
    EXPECT_EQ(Buffer_ResolveAddress(reinterpret_cast<intptr_t>(address.v.ptr)), Buffer_Get(b)->data);
    // Numbers a script makes up resolve to nothing: neither a raw address nor a stale handle.
    EXPECT_EQ(Buffer_ResolveAddress(reinterpret_cast<intptr_t>(Buffer_Get(b)->data)), nullptr);
    // A bare handle lacks the tag in its high word, so it is rejected before any lookup.
    EXPECT_EQ(Buffer_ResolveAddress(b), nullptr);
    BufferCall("buffer_delete", {b});
    // The tag still matches, but the slot is empty after the deletion, so the same value now
    // resolves to null.
    EXPECT_EQ(Buffer_ResolveAddress(reinterpret_cast<intptr_t>(address.v.ptr)), nullptr);
    const ds_testing::Result bad = BufferCall("buffer_get_address", {b});
    EXPECT_EQ(bad.v.kind, VALUE_PTR);
    EXPECT_EQ(bad.v.ptr, nullptr);
    EXPECT_EQ(errors.Last(), "Illegal Buffer Index " + std::to_string(b));
}

TEST_F(BufferBuiltinsTest, PeekPokeFillAndCopy) {
    const int b = Number(BufferCall("buffer_create", {8, eBuffer_Fixed, 1}));
    BufferCall("buffer_fill", {b, 0, eBuffer_U16, 0x0102, -1});
    BufferCall("buffer_poke", {b, 7, eBuffer_U8, 9});
    // The fill stores 0x0102 low byte first, as 02 01 pairs, and the poke turns byte 7 into 09.
    // Bytes 6 and 7 are then 02 09, which read back as 0x0902.
    EXPECT_EQ(Integer(BufferCall("buffer_peek", {b, 6, eBuffer_U16})), 0x0902);
    // A u16 at offset 7 would need byte 8, one past the end, so the peek gives undefined instead
    // of a number.
    EXPECT_TRUE(ds_testing::IsUndefined(BufferCall("buffer_peek", {b, 7, eBuffer_U16})));
    const int c = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
    // The destination starts with no bytes and grows to take the four copied ones.
    EXPECT_EQ(Number(BufferCall("buffer_copy", {b, 4, 4, c, 0})), 0);
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {c})), 4);
    BufferCall("buffer_copy", {b, 0, 4, b, 0});
    EXPECT_EQ(errors.Last(), "Source and Destination buffers can't be the same");
    BufferCall("buffer_copy", {99, 0, 4, b, 0});
    EXPECT_EQ(errors.Last(), "Illegal Source Buffer Index 99");
    BufferCall("buffer_copy", {b, 0, 4, 98, 0});
    EXPECT_EQ(errors.Last(), "Illegal Destination Buffer Index 98");
}

TEST_F(BufferBuiltinsTest, CompressAndDecompressMakeNewBuffers) {
    const int b = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
    // Text is written without a terminator, so 64 times 8 characters make exactly 512 bytes.
    for (int i = 0; i < 64; ++i) BufferCall("buffer_write", {b, eBuffer_Text, "thicket "});
    const int packed = Number(BufferCall("buffer_compress", {b, 0, -1}));
    ASSERT_GE(packed, 0);
    EXPECT_LT(Number(BufferCall("buffer_get_size", {packed})), 512);
    const int unpacked = Number(BufferCall("buffer_decompress", {packed}));
    ASSERT_GE(unpacked, 0);
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {unpacked})), 512);
    // Equal digests over the 512 bytes show that the round trip kept the contents.
    EXPECT_EQ(Text(BufferCall("buffer_md5", {unpacked, 0, -1})), Text(BufferCall("buffer_md5", {b, 0, 512})));
    EXPECT_EQ(Number(BufferCall("buffer_decompress", {b})), -1);  // not a zlib stream
}

TEST_F(BufferBuiltinsTest, Base64DecodeMakesABufferOnlyFromText) {
    // "AQID" encodes the bytes 1, 2, 3.
    const int b = Number(BufferCall("buffer_base64_decode", {"AQID"}));
    ASSERT_GE(b, 0);
    EXPECT_EQ(Number(BufferCall("buffer_get_size", {b})), 3);
    EXPECT_EQ(Text(BufferCall("buffer_base64_encode", {b, 0, -1})), "AQID");
    // Padding alone decodes to no bytes, and then no buffer is made.
    EXPECT_EQ(Number(BufferCall("buffer_base64_decode", {"=="})), -1);
    // "BAU=" holds the bytes 4 and 5. Written at offset 2 they replace the 3 and extend the buffer
    // by one, giving 1, 2, 4, 5.
    BufferCall("buffer_base64_decode_ext", {b, "BAU=", 2});
    EXPECT_EQ(Text(BufferCall("buffer_base64_encode", {b, 0, -1})), "AQIEBQ==");
}

TEST_F(BufferBuiltinsTest, FilesGoThroughTheSaveArea) {
    TempSandbox sandbox;
    const int b = Number(BufferCall("buffer_create", {16, eBuffer_Fixed, 1}));
    BufferCall("buffer_write", {b, eBuffer_String, "acorn"});
    EXPECT_EQ(Number(BufferCall("buffer_save", {b, "nest/acorn.dat"})), 0);
    // Only the used bytes are saved: five letters and the terminator, not the buffer's full 16
    // bytes.
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "nest/acorn.dat"), std::string("acorn\0", 6));
    const int loaded = Number(BufferCall("buffer_load", {"nest/acorn.dat"}));
    ASSERT_GE(loaded, 0);
    // The file keeps bytes only, not the buffer's type, so a fixed buffer comes back as a growing
    // one.
    EXPECT_EQ(Number(BufferCall("buffer_get_type", {loaded})), eBuffer_Grow);
    EXPECT_EQ(Text(BufferCall("buffer_read", {loaded, eBuffer_String})), "acorn");
    EXPECT_EQ(Number(BufferCall("buffer_load", {"missing.dat"})), -1);
    // Takes 2 bytes from offset 1 of the file, "co", and puts them at offset 10 of the buffer. The
    // u16 peek then has 'c' as its low byte.
    BufferCall("buffer_load_partial", {b, "nest/acorn.dat", 1, 2, 10});
    EXPECT_EQ(Integer(BufferCall("buffer_peek", {b, 10, eBuffer_U16})), 'c' | ('o' << 8));
}

}  // namespace buffer_builtins_test
