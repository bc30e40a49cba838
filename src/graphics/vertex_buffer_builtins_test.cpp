// User vertex formats and vertex buffers as game code uses them: the format builder's limits and ids, the element
// writers' search and order warning, the state errors, drawing in pieces through the batch, buffers made from and
// copied to byte buffers, and the release-mode writers.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "core/testing/raised_errors.h"
#include "graphics/batcher.h"
#include "graphics/testing/test_device.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_builtins.h"
#include "graphics/vertex_format.h"

namespace vertex_buffer_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// The tests drive the built-ins by their script names through Real, then look at the stored bytes
// and counts directly through VertexBuffer_Get and VertexFormat_Find. That way a test checks both
// what a script would be told and what really landed in memory. Format and NewBuffer do the usual
// set-up calls in the order the builder needs.
class Vertices : public testing::Test {
protected:
    void SetUp() override {
        // The three groups go in together because the tests carry ids between them: a format id
        // goes into vertex_begin, and a vertex buffer id into the calls that make byte buffers.
        core_testing::RegisterOnce("vertex_format_begin", [] {
            Function_AddGroup(VertexFormatBuiltins());
            Function_AddGroup(VertexBufferBuiltins());
            Function_AddGroup(BufferVertexBuiltins());
        });
        // The choice of writers is shared state that outlasts a test, so each test starts from the
        // checked ones.
        VertexBuilder_SelectRoutines(true);
        Error_EndedByError = false;
    }
    // Two tests end with the release writers selected; without this, later tests in the same
    // process could run with them.
    void TearDown() override { VertexBuilder_SelectRoutines(true); }

    // Results come back as a double, so callers cast ids and handles to int32_t. Ids of the size
    // used here are held exactly by a double.
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        Error_EndedByError = false;  // every call may report afresh
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args)).v.real;
    }
    // A format of the elements added by the named built-ins (no arguments).
    static int32_t Format(std::initializer_list<const char*> adds) {
        // The built-ins add to one format under construction, which takes no handle, so this must
        // not be called while another format is open. The order of the adds fixes the byte offsets
        // of the elements.
        Real("vertex_format_begin");
        for (const char* add : adds) Real(add);
        return static_cast<int32_t>(Real("vertex_format_end"));
    }
    // Two floats at offset 0 and a four-byte colour at offset 8 give a stride of 12. The offsets
    // read back in the tests follow from this: the second vertex has its position at 12 and its
    // colour at 20.
    static int32_t PositionColour() { return Format({"vertex_format_add_position", "vertex_format_add_colour"}); }
    // The buffer is returned still open for writing. A test that wants to submit or freeze it must
    // call vertex_end first.
    static int32_t NewBuffer(int32_t format) {
        const auto buffer = static_cast<int32_t>(Real("vertex_create_buffer"));
        Real("vertex_begin", {buffer, format});
        return buffer;
    }
    static std::vector<uint8_t> Bytes(int32_t buffer) {
        // Copies up to usedBytes and not the whole block, so the size of the result tells how much
        // was written. The handle must exist, as the pointer is not checked.
        const VertexBuffer* b = VertexBuffer_Get(buffer);
        return std::vector<uint8_t>(b->data.begin(), b->data.begin() + b->usedBytes);
    }
    // The copy through memcpy avoids reading a float through a byte pointer, whatever the
    // alignment. Nothing checks the offset against usedBytes, so the caller must stay inside the
    // block.
    static float FloatAt(int32_t buffer, size_t at) {
        float value;
        std::memcpy(&value, VertexBuffer_Get(buffer)->data.data() + at, 4);
        return value;
    }
    static uint32_t WordAt(int32_t buffer, size_t at) {
        uint32_t value;
        std::memcpy(&value, VertexBuffer_Get(buffer)->data.data() + at, 4);
        return value;
    }
};

TEST_F(Vertices, FormatsHoldThirtyTwoElementsAndCountTheirIdsOnward) {
    RaisedErrors errors;
    Real("vertex_format_begin");
    // Thirty-two is the most a format takes. The adds after it, plain and custom, must each report
    // an error and leave the open format as it was, which the size and the stride of 32 times 8
    // bytes confirm once it is ended.
    for (int i = 0; i < 32; ++i) Real("vertex_format_add_position");
    Real("vertex_format_add_position");
    EXPECT_NE(errors.LastReport().find("\n\n\nvertex_format_add_position(): Too many elements\n"), std::string::npos);
    Real("vertex_format_add_custom", {1, 1});
    EXPECT_NE(errors.LastReport().find("vertex_format_add_custom(): Too many elements"), std::string::npos);
    const auto full = static_cast<int32_t>(Real("vertex_format_end"));
    EXPECT_EQ(VertexFormat_Find(full)->elements.size(), 32u);
    EXPECT_EQ(VertexFormat_Find(full)->stride, 32 * 8);

    // A format without elements is allowed and still uses up an id, the one right after the full
    // format.
    const int32_t empty = Format({});
    EXPECT_EQ(empty, full + 1);
    // The top byte of an id is a fixed mark and the count runs in the bits below it.
    EXPECT_EQ(full & 0xFF000000, 0x1000000);
    EXPECT_EQ(VertexFormat_Find(empty)->stride, 0);
    EXPECT_EQ(VertexFormat_Find(empty)->elementMask, 0u);
    Real("vertex_format_delete", {full});
    EXPECT_EQ(VertexFormat_Find(full), nullptr);
    EXPECT_EQ(Format({}), empty + 1);  // a deleted format's number is not used again

    // No format is open during these calls. The first three still complain of the type or usage,
    // so the arguments are checked before the builder's state; the last has a legal type and usage
    // and gets as far as the missing begin.
    const struct {
        std::vector<Arg> args;
        const char* message;
    } refusals[] = {{{0, 1}, "vertex_format_add_custom(): illegal types"},
                    {{7, 1}, "vertex_format_add_custom(): illegal types"},
                    {{2, 15}, "vertex_format_add_custom(): illegal usage"},
                    {{2, 2}, "vertex_format_add_custom(): haven't started a new format."}};
    for (const auto& r : refusals) {
        // Called directly because Real takes an initializer list, while these arguments sit in a
        // vector.
        core_testing::CallByName<Result>("vertex_format_add_custom", core_testing::ValuesOf(r.args));
        EXPECT_NE(errors.LastReport().find(r.message), std::string::npos) << r.message;
    }
    Real("vertex_format_end");
    EXPECT_NE(errors.LastReport().find("vertex_format_end(): Can't end format, you haven't started one yet."),
              std::string::npos);
}

TEST_F(Vertices, BlendUsagesBecomeTextureCoordinatesWithRisingSemanticIndices) {
    Real("vertex_format_begin");
    Real("vertex_format_add_texcoord");
    // Usages 5 and 6 are the blend ones. They are turned into texture coordinates and numbered
    // after the plain texcoord, giving indices 0, 1 and 2 in the order of adding.
    Real("vertex_format_add_custom", {2, 5});
    Real("vertex_format_add_custom", {6, 6});
    const VertexFormat* format = VertexFormat_Find(static_cast<int32_t>(Real("vertex_format_end")));
    // An assertion that stops the test, since the loop below indexes three elements.
    ASSERT_EQ(format->inputElements.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(format->inputElements[static_cast<size_t>(i)].usage, kUsageTexCoord);
        EXPECT_EQ(format->inputElements[static_cast<size_t>(i)].semanticIndex, i);
    }
    // One bit is set for the three elements, so the blend usages leave no bits of their own in the
    // mask.
    EXPECT_EQ(format->usageMask, 1u << kUsageTexCoord);
    EXPECT_STREQ(VertexUsage_SemanticName(kUsageTexCoord), "TEXCOORD");
}

TEST_F(Vertices, WritersFindTheirElementAndWarnWhenFilledOutOfOrder) {
    const int32_t buffer = NewBuffer(PositionColour());
    const std::string printed = CapturedStdout([buffer] {
        // The colour is the second element, so writing it first gives the warning. Alpha 0.5
        // becomes 127.5, cut to 127 or 0x7F, in the top byte of the word.
        Real("vertex_colour", {buffer, 0x0000FF, 0.5});
        Real("vertex_position", {buffer, 3, 4});
    });
    EXPECT_EQ(printed, "warning - vertex_colour - vertex buffer is being filled out of order, should be filled in "
                       "same order as format declaration\n");
    // The vertex counts as complete once each element has been written, whatever the order, and
    // each value lands at its own offset: the position is at 0 although it came second.
    EXPECT_EQ(VertexBuffer_Get(buffer)->vertexCount, 1);
    EXPECT_EQ(FloatAt(buffer, 0), 3.0f);
    EXPECT_EQ(FloatAt(buffer, 4), 4.0f);
    EXPECT_EQ(WordAt(buffer, 8), 0x7F0000FFu);  // alpha x 255 truncated over the colour
    Real("vertex_argb", {buffer, 0x11223344});
    Real("vertex_float2", {buffer, 7, 8});  // a float2 of any usage: the position
    EXPECT_EQ(Bytes(buffer).size(), 24u);
    EXPECT_EQ(WordAt(buffer, 20), 0x11223344u);
    EXPECT_EQ(FloatAt(buffer, 12), 7.0f);

    // Two position elements: a second position write fills the second one.
    const int32_t twice = NewBuffer(Format({"vertex_format_add_position", "vertex_format_add_position",
                                            "vertex_format_add_colour"}));
    // The offsets are 0 and 8 for the positions and 16 for the colour. The search passes over an
    // element already filled in this vertex, so the second call goes to offset 8, and the vertex
    // is counted when the colour arrives.
    Real("vertex_position", {twice, 1, 2});
    Real("vertex_position", {twice, 5, 6});
    Real("vertex_argb", {twice, 1});
    EXPECT_EQ(FloatAt(twice, 8), 5.0f);
    EXPECT_EQ(VertexBuffer_Get(twice)->vertexCount, 1);
}

TEST_F(Vertices, MisuseIsReportedWithTheBuildersTextsAndWritesNothing) {
    RaisedErrors errors;
    const int32_t format = PositionColour();
    const int32_t buffer = NewBuffer(format);
    // From here until the vertex_argb call below the vertex is half written. The refused calls in
    // between must not complete it or disturb it.
    Real("vertex_position", {buffer, 1, 2});
    Real("vertex_position", {buffer, 1, 2});
    EXPECT_NE(errors.LastReport().find("VERTEX BUILDER: element already written, must write the whole vertex first"),
              std::string::npos);
    Real("vertex_normal", {buffer, 0, 0, 1});
    EXPECT_NE(errors.LastReport().find("VERTEX BUILDER: Vertex format does not contain selected type."),
              std::string::npos);
    Real("vertex_position", {buffer, 1});
    EXPECT_NE(errors.LastReport().find("VERTEX BUILDER: Illegal argument count"), std::string::npos);
    Real("vertex_position", {buffer + 999, 1, 2});
    EXPECT_NE(errors.LastReport().find("VERTEX BUILDER: Illegal vertex buffer specified."), std::string::npos);
    // Refused because the colour is still missing. Writing the colour and ending again then works,
    // so the later position write finds the buffer closed.
    Real("vertex_end", {buffer});
    EXPECT_EQ(errors.Last(), "Must finish writing vertex before end.");
    Real("vertex_argb", {buffer, 0});
    Real("vertex_end", {buffer});
    Real("vertex_position", {buffer, 1, 2});
    EXPECT_NE(errors.LastReport().find("VERTEX BUILDER: Must use vertex_begin() before writing to buffer"),
              std::string::npos);
    EXPECT_EQ(VertexBuffer_Get(buffer)->vertexCount, 1);

    // This buffer never had a vertex_begin, and submitting it gives the same error as one left
    // open.
    const auto fresh = static_cast<int32_t>(Real("vertex_create_buffer"));
    EXPECT_EQ(Real("vertex_submit", {fresh, 4, -1}), -1);
    EXPECT_NE(errors.LastReport().find("vertex_submit: Must finish with vertex_end() before submitting."),
              std::string::npos);
    // The buffer has been ended by now, so the call gets past the check for an open buffer and
    // reaches the one for the primitive type.
    Real("vertex_submit", {buffer, 7, -1});
    EXPECT_NE(errors.LastReport().find("vertex_submit: Primitive type error."), std::string::npos);
    const int32_t colourless = NewBuffer(Format({"vertex_format_add_position"}));
    Real("vertex_position", {colourless, 1, 1});
    Real("vertex_end", {colourless});
    Real("vertex_submit", {colourless, 1, -1});
    EXPECT_NE(errors.LastReport().find("(at a minimum you need position and colour)"), std::string::npos);
    // 12345 lacks the mark in the top byte that format ids carry, so it cannot match a format.
    Real("vertex_begin", {buffer, 12345});
    EXPECT_EQ(errors.Last(), "Illegal vertex format specified");
    // The two queries fail with different values for a missing buffer: the vertex count gives 0,
    // the size gives -1.
    EXPECT_EQ(Real("vertex_get_number", {77}), 0);
    EXPECT_NE(errors.LastReport().find("vertex_get_number: specified vertex buffer doesn't exists"),
              std::string::npos);
    EXPECT_EQ(Real("vertex_get_buffer_size", {77}), -1);
    EXPECT_EQ(errors.Last(), "Vertex Buffer index is out of range");
    Real("vertex_delete_buffer", {77});
    EXPECT_NE(errors.LastReport().find("vertex_delete_buffer: Invalid vertex buffer specified"), std::string::npos);
}

TEST_F(Vertices, SizesAndBuffersMadeFromBytes) {
    const auto plain = static_cast<int32_t>(Real("vertex_create_buffer"));
    // A buffer made without a size gets 32768 bytes, while a request for 10 is raised to the
    // minimum of 256.
    EXPECT_EQ(Real("vertex_get_buffer_size", {plain}), 32768);
    EXPECT_EQ(Real("vertex_get_buffer_size", {Real("vertex_create_buffer_ext", {10})}), 256);

    const int32_t format = Format({"vertex_format_add_position_3d", "vertex_format_add_colour",
                                   "vertex_format_add_texcoord"});  // 24 bytes
    const int32_t bytes = Buffer_Create(100, 0, 1);
    IBuffer* source = Buffer_Get(bytes);
    // Each byte holds its own index, so a copied byte shows which offset it came from.
    for (int i = 0; i < 100; ++i) source->data[i] = static_cast<uint8_t>(i);
    // The loop wrote straight through the data pointer, so the buffer has to be told how far it
    // has been filled.
    source->NoteWritten(100);
    const auto made = static_cast<int32_t>(Real("vertex_create_buffer_from_buffer", {bytes, format}));
    // 100 bytes at 24 each hold four whole vertices, or 96 bytes. The four bytes left over are
    // copied too, though they are not counted, and the capacity is the minimum of 256.
    EXPECT_EQ(Real("vertex_get_number", {made}), 4);
    EXPECT_EQ(Real("vertex_get_buffer_size", {made}), 256);
    EXPECT_EQ(VertexBuffer_Get(made)->data[99], 99);

    // The extended form copies from an offset and leaves the rest zero; its count is taken as given.
    const auto part = static_cast<int32_t>(Real("vertex_create_buffer_from_buffer_ext", {bytes, format, 90, 2}));
    // Two vertices need 48 bytes, and here the capacity is exactly that, without the minimum of
    // 256. From offset 90 the source has ten bytes left, so 90 to 99 fill the first ten places and
    // zeros follow.
    const VertexBuffer* p = VertexBuffer_Get(part);
    EXPECT_EQ(p->vertexCount, 2);
    EXPECT_EQ(p->capacity, 48);
    EXPECT_EQ(p->data[0], 90);
    EXPECT_EQ(p->data[9], 99);
    EXPECT_EQ(p->data[10], 0);

    // Back into a byte buffer: vertices 1 to 3 of the first.
    const auto copy = static_cast<int32_t>(Real("buffer_create_from_vertex_buffer_ext", {made, 1, 1, 1, 10}));
    IBuffer* copied = Buffer_Get(copy);
    ASSERT_NE(copied, nullptr);
    // Ten vertices were asked for from vertex 1 on, but three remain, so the copy is cut to 3
    // times 24 bytes. It starts at source byte 24 and ends at 95.
    EXPECT_EQ(copied->size, 72);
    EXPECT_EQ(copied->data[0], 24);
    EXPECT_EQ(copied->data[71], 95);
    Buffer_Free(bytes);
    Buffer_Free(copy);
}

// A first size past the largest (a negative size read as unsigned, or a mistyped huge one) is refused before any
// memory is asked for; infinity reads as 0 and gets the smallest buffer.
TEST_F(Vertices, FirstSizesPastTheLargestAreRefused) {
    RaisedErrors errors;
    const double infinity = std::numeric_limits<double>::infinity();
    // The message shows the size as a 32-bit unsigned number, so -65536 appears as 4294967296 -
    // 65536 = 4294901760. One byte over kVertexBufferMaxSize is the tightest case.
    const struct {
        double size;
        const char* error;
    } refused[] = {
        {-1, "vertex_create_buffer_ext: Illegal size 4294967295"},
        {-2, "vertex_create_buffer_ext: Illegal size 4294967294"},
        {-65536, "vertex_create_buffer_ext: Illegal size 4294901760"},
        {4294967295.0, "vertex_create_buffer_ext: Illegal size 4294967295"},
        {1e9, "vertex_create_buffer_ext: Illegal size 1000000000"},
        {kVertexBufferMaxSize + 1.0, "vertex_create_buffer_ext: Illegal size 67108865"},
        {-infinity, "vertex_create_buffer_ext: Illegal size 2147483648"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(Real("vertex_create_buffer_ext", {c.size}), -1) << c.size;
        EXPECT_EQ(errors.Last(), c.error);
    }
    const auto made = static_cast<int32_t>(Real("vertex_create_buffer_ext", {infinity}));
    EXPECT_EQ(Real("vertex_get_buffer_size", {made}), 256);
    VertexBuffer_Delete(made);
}

TEST_F(Vertices, ByteBufferCopiesRefuseWhatHoldsNoVertices) {
    RaisedErrors errors;
    // Created but never begun, so it has no vertices. A handle that does not exist, such as 99,
    // gets a different message from an existing buffer that is empty.
    const auto never = static_cast<int32_t>(Real("vertex_create_buffer"));
    const struct {
        const char* name;
        std::vector<Arg> args;
        const char* message;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {99, 1, 1},
         "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {never, 1, 1},
         "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {never, 0, 1, 0, 0},
         "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer."},
    };
    for (const auto& c : cases) {
        core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        EXPECT_NE(errors.LastReport().find(c.message), std::string::npos) << c.message;
    }
}

TEST_F(Vertices, ReleaseModeAppendsButStillRefusesABadHandle) {
    RaisedErrors errors;
    const int32_t buffer = NewBuffer(PositionColour());
    VertexBuilder_SelectRoutines(false);
    Real("vertex_position", {buffer, 1, 2});
    Real("vertex_argb", {buffer, 5});
    Real("vertex_argb", {buffer, 6});  // not what the format says: appended all the same
    // The three writes take 8 + 4 + 4 = 16 bytes. That is one vertex of 12 and part of a second,
    // so the count stays at 1 and the stray word lies at offset 12.
    EXPECT_EQ(VertexBuffer_Get(buffer)->vertexCount, 1);
    EXPECT_EQ(VertexBuffer_Get(buffer)->usedBytes, 16);
    EXPECT_EQ(WordAt(buffer, 12), 6u);
    Real("vertex_position", {buffer + 500, 1, 2});
    EXPECT_NE(errors.LastReport().find("VERTEX BUILDER: Illegal vertex buffer specified."), std::string::npos);

    // Writes bigger than the format's stride take room for themselves.
    const auto small = static_cast<int32_t>(Real("vertex_create_buffer_ext", {0}));
    // The stride is 4 but each write takes 16 bytes. Making room by stride alone would fall short;
    // 50 writes need 800 bytes, well past the smallest buffer.
    Real("vertex_begin", {small, Format({"vertex_format_add_colour"})});
    for (int i = 0; i < 50; ++i) Real("vertex_float4", {small, 1, 2, 3, 4});
    EXPECT_EQ(VertexBuffer_Get(small)->usedBytes, 800);
    EXPECT_GE(VertexBuffer_Get(small)->capacity, 800);
}

// A buffer filled to a few bytes short of the largest size: the next vertex, by either kind of writer, is refused
// with an error and nothing is written or grown, where a 32-bit sum of the sizes would have wrapped.
TEST_F(Vertices, GrowthPastTheLargestSizeIsRefused) {
    RaisedErrors errors;
    const int32_t buffer = NewBuffer(PositionColour());
    VertexBuffer* filled = VertexBuffer_Get(buffer);
    // Kept to show afterwards that the real storage did not change size, since the counters below
    // are set by hand.
    const size_t block = filled->data.size();
    // Standing for a buffer written that far: the bytes themselves are never touched.
    filled->usedBytes = kVertexBufferLargestSize - 8;
    // The capacity is set along with usedBytes so that the buffer looks full and the next write
    // has to ask for growth. Eight more bytes would reach the limit exactly, yet the position is
    // refused because a whole vertex takes 12.
    filled->capacity = kVertexBufferLargestSize - 8;
    for (const bool checked : {true, false}) {
        VertexBuilder_SelectRoutines(checked);
        Real("vertex_position", {buffer, 1, 2});
        EXPECT_EQ(errors.Last(), "vertex_position: Vertex buffer would grow past 2147483647 bytes") << checked;
        EXPECT_EQ(filled->usedBytes, kVertexBufferLargestSize - 8);
        EXPECT_EQ(filled->capacity, kVertexBufferLargestSize - 8);
        EXPECT_EQ(filled->data.size(), block);
        EXPECT_EQ(filled->vertexCount, 0);
        EXPECT_EQ(filled->writtenMask, 0u);
    }
    // usedBytes no longer matches the real block, so anything copying by it would read far
    // outside. The buffer is dropped here.
    VertexBuffer_Delete(buffer);
}

TEST_F(Vertices, LongListsAreDrawnInWholePrimitivesAndLongStripsNotAtAll) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    const int32_t format = Format({"vertex_format_add_position_3d", "vertex_format_add_colour",
                                   "vertex_format_add_texcoord"});
    const int32_t bytes = Buffer_Create(1, 0, 1);
    // The extended form takes the count as given, so a one-byte source is enough for 20000 zeroed
    // vertices, or 480000 bytes.
    const auto buffer = static_cast<int32_t>(Real("vertex_create_buffer_from_buffer_ext", {bytes, format, 0, 20000}));
    // A piece is limited both in vertices and in bytes, then cut to whole primitives. At stride 24
    // the vertex limit of 16384 applies, and triangles (type 4) drop to 16383, which is 3 times
    // 5461. At strides 48 and 100 the byte limit gives fewer.
    const struct {
        int32_t stride, type, piece;
    } pieces[] = {{24, 4, 16383}, {24, 2, 16384}, {48, 4, 12288}, {100, 2, 5898}, {100, 1, 5898}};
    for (const auto& p : pieces) EXPECT_EQ(VertexBuffer_PieceVertices(p.stride, p.type), p.piece) << p.stride;
    // Anything still waiting in the batch is drawn first, so that it does not add to the counts
    // taken next.
    GR_Batch_Flush();
    const int32_t before = batchCounters.verticesThisFrame, allocations = batchCounters.allocations;
    Real("vertex_submit", {buffer, 4, -1});
    EXPECT_EQ(batchCounters.allocations - allocations, 2);  // 16383 and 3617 vertices
    GR_Batch_Flush();
    // The vertex counter is read after a flush. The last piece of 3617 is not a multiple of three,
    // yet its vertices are all counted.
    EXPECT_EQ(batchCounters.verticesThisFrame - before, 20000);
    // A strip (type 5) shares vertices between neighbouring triangles and cannot simply be cut
    // into pieces. At 20000 vertices it is too long for one piece, so neither the allocations nor
    // the vertex count may move.
    Real("vertex_submit", {buffer, 5, -1});
    EXPECT_EQ(batchCounters.allocations - allocations, 2);
    GR_Batch_Flush();
    EXPECT_EQ(batchCounters.verticesThisFrame - before, 20000);
    Buffer_Free(bytes);
}

TEST_F(Vertices, FrozenBuffersDrawEveryTypeButFans) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    RaisedErrors errors;
    TestDevice_BeginFrame();
    const int32_t buffer = NewBuffer(PositionColour());
    for (int i = 0; i < 3; ++i) {
        Real("vertex_position", {buffer, i * 10, 5});
        // Opaque white with all 32 bits set, passed as a double because it is too large for an
        // int32_t.
        Real("vertex_argb", {buffer, 4294967295.0});
    }
    Real("vertex_end", {buffer});
    Real("vertex_freeze", {buffer});
    EXPECT_TRUE(VertexBuffer_Get(buffer)->frozen);
    // The size can still be queried after freezing and is unchanged.
    EXPECT_EQ(Real("vertex_get_buffer_size", {buffer}), 32768);
    // A frozen buffer is drawn at once and not through the batch, so the draw count goes up by one
    // without a flush.
    const int32_t draws = batchCounters.draws;
    Real("vertex_submit", {buffer, 4, -1});
    EXPECT_EQ(batchCounters.draws, draws + 1);
    // Type 6 is a fan. A frozen buffer refuses it with the same text as an unknown type.
    Real("vertex_submit", {buffer, 6, -1});
    EXPECT_NE(errors.LastReport().find("vertex_submit: Primitive type error."), std::string::npos);
    // Freezing is one way: a second freeze and a new vertex_begin are both refused, but the buffer
    // can still be deleted.
    Real("vertex_freeze", {buffer});
    EXPECT_NE(errors.LastReport().find("vertex_freeze: Illegal vertex buffer specified."), std::string::npos);
    Real("vertex_begin", {buffer, PositionColour()});
    EXPECT_EQ(errors.Last(), "Illegal vertex buffer specified");
    Real("vertex_delete_buffer", {buffer});
    EXPECT_EQ(VertexBuffer_Get(buffer), nullptr);
}

}  // namespace vertex_buffer_builtins_test
