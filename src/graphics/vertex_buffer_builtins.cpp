/*
 * Implements the script functions that create, fill, end, draw, freeze and measure vertex buffers.
 * A fill runs from vertex_begin through element writes to vertex_end, which turns the building
 * format into the contents format that vertex_submit and vertex_freeze work from. Element writes
 * come in two kinds sharing one table and one encoder: checked writers look up the element in the
 * format and store at its offset, while appending writers put bytes one after another.
 * VertexBuilder_SelectRoutines chooses which kind the script names call. Buffers made from byte
 * buffers skip the fill and are ended from the start.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "buffers/buffer_manager.h"
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_slots.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_builtins.h"
#include "graphics/vertex_format.h"

namespace {

// ---- Element writers.

// What a writer stores: n floats, a colour with alpha, a packed 32-bit value or four bytes.
enum class Encoding { Floats, ColourAlpha, Packed, Bytes };

// One row describes one script writer for both the checked and the appending path. argumentCount
// includes the buffer handle, and bytes is what Encode produces, which can differ from the size of
// the element it lands in.
struct Writer {
    const char* name;
    int32_t argumentCount;
    int32_t usage;  // 0: any usage, found by type alone
    int32_t type;   // the element type looked for (position also takes float3)
    Encoding encoding;
    int32_t bytes;
};

constexpr Writer kWriters[] = {
    {"vertex_position", 3, kUsagePosition, kVertexFloat2, Encoding::Floats, 8},
    {"vertex_position_3d", 4, kUsagePosition, kVertexFloat3, Encoding::Floats, 12},
    {"vertex_colour", 3, kUsageColour, kVertexColour, Encoding::ColourAlpha, 4},
    {"vertex_argb", 2, kUsageColour, kVertexColour, Encoding::Packed, 4},
    {"vertex_texcoord", 3, kUsageTexCoord, kVertexFloat2, Encoding::Floats, 8},
    {"vertex_normal", 4, kUsageNormal, kVertexFloat3, Encoding::Floats, 12},
    {"vertex_float1", 2, 0, kVertexFloat1, Encoding::Floats, 4},
    {"vertex_float2", 3, 0, kVertexFloat2, Encoding::Floats, 8},
    {"vertex_float3", 4, 0, kVertexFloat3, Encoding::Floats, 12},
    {"vertex_float4", 5, 0, kVertexFloat4, Encoding::Floats, 16},
    {"vertex_ubyte4", 5, 0, kVertexUByte4, Encoding::Bytes, 4},
};
// The order must match the rows of kWriters, because these values index it. A row inserted in one
// place only would make the later names write the wrong kind of element.
enum WriterIndex { kPosition, kPosition3d, kColour, kArgb, kTexCoord, kNormal, kFloat1, kFloat2, kFloat3, kFloat4,
                   kUByte4 };

// Argument 0 is the buffer handle, so values start at 1. At most 16 bytes are written, by
// vertex_float4; the appending path passes a pointer straight into the buffer's data, so room must
// be reserved beforehand.
void Encode(const Writer& writer, TaggedValue* args, uint8_t out[16]) {
    switch (writer.encoding) {
        case Encoding::Floats:
            for (int32_t i = 0; i < writer.bytes / 4; ++i) {
                const float value = QBGF(args, 1 + i);
                // Copied as bytes because the destination may be inside vertex data, where a float
                // need not be aligned.
                std::memcpy(out + 4 * i, &value, 4);
            }
            return;
        case Encoding::ColourAlpha: {
            const uint32_t colour = GR_ColourWithAlpha(QBGU32(args, 1), QBGF(args, 2));
            std::memcpy(out, &colour, 4);
            return;
        }
        case Encoding::Packed: {
            const uint32_t value = QBGU32(args, 1);
            std::memcpy(out, &value, 4);
            return;
        }
        case Encoding::Bytes:
            // Only the low eight bits are kept, so 255 stays 255 and 256 becomes 0.
            for (int32_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(QBGU32(args, 1 + i));
            return;
    }
}

// Writers with usage 0 go by type alone, so vertex_float2 can fill a two-float texture coordinate.
// A position writer accepts both two and three floats, and WriteChecked then limits the copy to
// the element's size.
bool Matches(const Writer& writer, const VertexFormatElement& element) {
    if (writer.usage == 0) return element.type == writer.type;
    if (element.usage != writer.usage) return false;
    if (writer.usage == kUsagePosition) return element.type == kVertexFloat2 || element.type == kVertexFloat3;
    return element.type == writer.type;
}

// The building buffer of argument 0, or null with the fatal error reported. Both kinds of writer check this much.
VertexBuffer* BuildingBuffer(TaggedValue* args) {
    VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr || buffer->frozen) {
        Error_Report("VERTEX BUILDER: Illegal vertex buffer specified.", true);
        return nullptr;
    }
    // The id is -1 before the first vertex_begin and again after vertex_end, so an ended buffer
    // takes no more writes until it is begun anew.
    if (buffer->buildingFormatId == -1) {
        Error_Report("VERTEX BUILDER: Must use vertex_begin() before writing to buffer", true);
        return nullptr;
    }
    return buffer;
}

// A vertex that would take the buffer past the largest size is not written.
void RefuseGrowth(const Writer& writer) {
    Error_Raise("%s: Vertex buffer would grow past %d bytes", writer.name, kVertexBufferLargestSize);
}

// Stores one element at its place in the current vertex: usedBytes marks the vertex's start and
// the element's offset is added to it. The vertex counts once writtenMask equals the format's
// elementMask. Each error path returns before the mask or the data changes, so a refused write
// leaves the vertex as it was.
void WriteChecked(TaggedValue& result, int argc, TaggedValue* args, const Writer& writer) {
    if (argc != writer.argumentCount) {
        Error_Report("VERTEX BUILDER: Illegal argument count", true);
        return;
    }
    VertexBuffer* buffer = BuildingBuffer(args);
    if (buffer == nullptr) return;
    // Looked up by id, so a format deleted while the buffer is being filled is noticed.
    const VertexFormat* format = VertexFormat_Find(buffer->buildingFormatId);
    if (format == nullptr) {
        Error_Report("VERTEX BUILDER: vertex format invalid\n\n", true);
        return;
    }
    const VertexFormatElement* taken = nullptr;
    bool matched = false;
    // Takes the first matching element not yet written, so in a format with two texture
    // coordinates the first vertex_texcoord call fills the first and the next call fills the
    // second. matched tells a format lacking the element apart from one whose matching elements
    // are all filled already.
    for (const VertexFormatElement& element : format->elements) {
        if (!Matches(writer, element)) continue;
        matched = true;
        if ((buffer->writtenMask & element.bit) == 0) {
            taken = &element;
            break;
        }
    }
    if (taken == nullptr) {
        Error_Report(matched ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                             : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n",
                     true);
        return;
    }
    // Room for the whole vertex is made at its first element; asking again mid-vertex only matters after a switch
    // from the appending writers, whose bytes may have moved the vertex's start.
    if (!VertexBuffer_Reserve(*buffer, format->stride)) {
        RefuseGrowth(writer);
        return;
    }
    // Marked only after the reserve succeeded, or a refused write would leave an element flagged
    // as filled with no bytes stored.
    buffer->writtenMask |= taken->bit;
    if (writer.usage != 0) {
        // Looks at the bits below the one just taken: if bit 4 is written while only bit 1 was
        // set, bit 2 is missing and gives one warning. The write still goes ahead, since the
        // offset puts it in the right place whatever the order. Writers that go by type alone are
        // not checked.
        for (uint32_t bit = 1; bit < taken->bit; bit <<= 1) {
            if ((buffer->writtenMask & bit) == 0) {
                releaseConsole.Output("warning - %s - vertex buffer is being filled out of order, should be filled in "
                                      "same order as format declaration\n",
                                      writer.name);
            }
        }
    }
    uint8_t bytes[16];
    Encode(writer, args, bytes);
    // The smaller of the two sizes keeps a write inside its element. vertex_position_3d encodes 12
    // bytes, but into a two-float position only 8 are copied and z is dropped; vertex_position
    // into a three-float one copies 8 and leaves the third float untouched.
    const int32_t size = std::min(writer.bytes, VertexElement_Size(taken->type));
    std::memcpy(buffer->data.data() + buffer->usedBytes + taken->offset, bytes, static_cast<size_t>(size));
    // usedBytes moves only when the vertex is complete. With a stride of 24 and usedBytes at 48,
    // all elements of the third vertex are placed from 48, and the last one moves it to 72.
    if (buffer->writtenMask == format->elementMask) {
        buffer->writtenMask = 0;
        buffer->usedBytes += format->stride;
        ++buffer->vertexCount;
    }
    Value_InitReal(&result, 0);
}

// Release mode: an append in declaration order without the element search. The handle and the building state are
// still checked, and the room taken covers the bytes written even when they do not fit the format.
void WriteAppending(TaggedValue& result, TaggedValue* args, const Writer& writer) {
    VertexBuffer* buffer = BuildingBuffer(args);
    if (buffer == nullptr) return;
    const VertexFormat* format = VertexFormat_Find(buffer->buildingFormatId);
    // A format that can no longer be found does not stop the append: the stride counts as 0 and
    // room is made for the writer's own bytes.
    const int32_t stride = format != nullptr ? format->stride : 0;
    if (!VertexBuffer_Reserve(*buffer, std::max(stride, writer.bytes))) {
        RefuseGrowth(writer);
        return;
    }
    // The data pointer is read after the reserve, which may have moved the storage.
    Encode(writer, args, buffer->data.data() + buffer->usedBytes);
    buffer->usedBytes += writer.bytes;
    // Counts writes without looking at their type: with three elements per vertex, each third
    // write completes one. usedBytes has advanced by the bytes written, not by the stride, so the
    // layout is right only if the writes follow the format.
    if (++buffer->elementsWritten >= buffer->elementsPerVertex) {
        ++buffer->vertexCount;
        buffer->elementsWritten = 0;
    }
    Value_InitReal(&result, 0);
}

// A builtin routine has no parameter for the writer, so the table index is a template argument and
// each row gets its own function.
template <int W>
void F_WriteChecked(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    WriteChecked(result, argc, args, kWriters[W]);
}
template <int W>
void F_WriteAppending(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    WriteAppending(result, args, kWriters[W]);
}

struct WriterRoutines {
    const char* name;
    BuiltinRoutine checked;
    BuiltinRoutine appending;
};
template <int W>
constexpr WriterRoutines RoutinesOf(const char* name) {
    return {name, F_WriteChecked<W>, F_WriteAppending<W>};
}
// Both spellings of colour need an entry here, or one of them would keep its old routine when the
// kind is switched. They share one kWriters row, so messages from either say vertex_colour.
constexpr WriterRoutines kWriterRoutines[] = {
    RoutinesOf<kPosition>("vertex_position"), RoutinesOf<kPosition3d>("vertex_position_3d"),
    RoutinesOf<kColour>("vertex_colour"),     RoutinesOf<kColour>("vertex_color"),
    RoutinesOf<kArgb>("vertex_argb"),         RoutinesOf<kTexCoord>("vertex_texcoord"),
    RoutinesOf<kNormal>("vertex_normal"),     RoutinesOf<kFloat1>("vertex_float1"),
    RoutinesOf<kFloat2>("vertex_float2"),     RoutinesOf<kFloat3>("vertex_float3"),
    RoutinesOf<kFloat4>("vertex_float4"),     RoutinesOf<kUByte4>("vertex_ubyte4"),
};

// ---- Buffers.

void F_CreateBuffer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue*) {
    if (argc != 0) {
        Error_Report("vertex_create_buffer: Illegal argument count", true);
        return;
    }
    Value_InitReal(&result, VertexBuffer_Create(kVertexBufferDefaultSize, false));
}

void F_CreateBufferExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Set first so that the error path returns -1, which is no valid handle.
    Value_InitReal(&result, -1);
    const uint32_t size = QBGU32(args, 0);
    if (size > kVertexBufferMaxSize) {
        Error_Raise("vertex_create_buffer_ext: Illegal size %u", size);
        return;
    }
    // The limit of 67108864 fits a signed 32-bit value, so the cast cannot turn negative. The
    // minimum applies: a request for 0 or 100 bytes gets 256.
    Value_InitReal(&result, VertexBuffer_Create(static_cast<int32_t>(size), true));
}

void F_DeleteBuffer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (argc != 1) {
        Error_Report("vertex_delete_buffer: Illegal argument count", true);
    } else if (!VertexBuffer_Delete(static_cast<int32_t>(std::min<uint32_t>(QBGU32(args, 0), 0x7FFFFFFF)))) {
        Error_Report("vertex_delete_buffer: Invalid vertex buffer specified", true);
    }
}

void F_Begin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr || buffer->frozen) {
        Error_Raise("Illegal vertex buffer specified");
        return;
    }
    VertexFormat* format = VertexFormat_Find(QBGI32(args, 1));
    if (format == nullptr) {
        Error_Raise("Illegal vertex format specified");
        return;
    }
    // Both handles are resolved before anything is reset, so a bad format leaves the buffer's
    // contents alone. Beginning again in the middle of a fill starts over from zero vertices.
    VertexBuffer_Begin(*buffer, *format);
}

void F_End(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr || buffer->frozen) {
        Error_Raise("Illegal vertex buffer specified.");
        return;
    }
    // Only the checked writers use writtenMask. It is nonzero while a vertex has some of its
    // elements but not all.
    if (buffer->writtenMask != 0) {
        Error_Raise("Must finish writing vertex before end.");
        return;
    }
    // The id moves from building to contents: writers demand the first, vertex_submit the second.
    // Clearing the building id is also what lets vertex_freeze accept the buffer.
    buffer->contentsFormatId = buffer->buildingFormatId;
    buffer->buildingFormatId = -1;
    buffer->buildingFormat = nullptr;
}

void F_Submit(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (argc != 3) {
        Error_Report("vertex_submit: Illegal argument count", true);
        return;
    }
    VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) {
        Error_Report("vertex_submit: Illegal vertex buffer specified.", true);
        return;
    }
    if (buffer->contentsFormatId == -1) {
        Error_Report("vertex_submit: Must finish with vertex_end() before submitting.", true);
        return;
    }
    const int32_t type = QBGI32(args, 1);
    // The upper bound depends on the state: a frozen buffer takes types up to the triangle strip,
    // an unfrozen one up to the triangle fan.
    if (type < kPrimPointList || type > (buffer->frozen ? kPrimTriangleStrip : kPrimTriangleFan)) {
        Error_Report("vertex_submit: Primitive type error.", true);
        return;
    }
    // No texture draws with the white one, so that formats with texture coordinates still show their colours.
    const int32_t slot = GR_Texture_SlotOfArgument(QBGR(args, 2));
    TextureObject* texture = GR_Texture_GetObject(slot != -1 ? slot : GR_WhiteTexture);
    // VertexBuffer_Submit returns silently when an unfrozen buffer's format is not found, so the
    // script is told here.
    if (!buffer->frozen) {
        const VertexFormat* format = VertexFormat_Find(buffer->contentsFormatId);
        if (format == nullptr) {
            Error_Report("vertex_submit: vertex format invalid", true);
            return;
        }
        // Both bits of 6 must be set: a mask of 14 passes, since 14 & 6 is 6, but 2 or 4 alone is
        // refused. An applied shader program lifts the requirement.
        if (Shader_AppliedProgram() == nullptr && (format->usageMask & 6u) != 6u) {
            Error_Report("vertex_submit: vertex format not supported by fixed function emulation (at a minimum you "
                         "need position and colour)",
                         true);
            return;
        }
    }
    VertexBuffer_Submit(*buffer, type, texture);
}

void F_Freeze(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (argc != 1) {
        Error_Report("vertex_freeze: Illegal argument count", true);
        return;
    }
    VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr || buffer->frozen) {
        Error_Report("vertex_freeze: Illegal vertex buffer specified.", true);
        return;
    }
    if (buffer->buildingFormatId != -1) {
        Error_Report("vertex_freeze: must end the vertex builder first", true);
        return;
    }
    // If no static buffer can be made, the buffer keeps its data, stays unfrozen and can still be
    // submitted through the batcher.
    VertexBuffer_Freeze(*buffer);
}

void F_GetNumber(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, 0);
    if (argc != 1) {
        Error_Report("vertex_get_number: Illegal argument count", true);
        return;
    }
    const VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) {
        Error_Report("vertex_get_number: specified vertex buffer doesn't exists", true);
        return;
    }
    // Counts complete vertices. It can be asked during a fill, where the vertex in progress is not
    // included, and after a freeze, which leaves the count alone.
    Value_InitReal(&result, buffer->vertexCount);
}

void F_GetBufferSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1);
    const VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) {
        Error_Raise("Vertex Buffer index is out of range");
        return;
    }
    // The allocated size, not the bytes written: a fresh vertex_create_buffer buffer gives 32768
    // while still empty.
    Value_InitReal(&result, buffer->capacity);
}

// The byte buffer and format of the create-from-buffer built-ins, or null with the fatal error reported.
IBuffer* SourceBuffer(int argc, int wanted, TaggedValue* args, const char* name, const VertexFormat*& format) {
    // The lambda returns a null pointer so that each check can report and leave in one statement.
    // The argument count is checked first, before args is read.
    auto fail = [name](const char* what) {
        Error_Report((std::string(name) + ": " + what).c_str(), true);
        return nullptr;
    };
    if (argc != wanted) return fail("Illegal argument count");
    IBuffer* source = Buffer_Get(QBGI32(args, 0));
    if (source == nullptr) return fail("specified buffer doesn't exists");
    format = VertexFormat_Find(QBGI32(args, 1));
    if (format == nullptr) return fail("specified vertex format doesn't exist");
    return source;
}

// Ends a buffer made from bytes: its contents are count vertices of the format.
void EndFromBytes(VertexBuffer& buffer, const VertexFormat& format, int32_t usedBytes, int32_t vertexCount) {
    // buildingFormatId keeps its initial -1, so the buffer can be submitted or frozen at once, as
    // if vertex_end had been called. Writing to it needs a vertex_begin, which discards these
    // contents.
    buffer.contentsFormatId = format.id;
    buffer.usedBytes = usedBytes;
    buffer.vertexCount = vertexCount;
}

void F_CreateBufferFromBuffer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    const VertexFormat* format = nullptr;
    IBuffer* source = SourceBuffer(argc, 2, args, "vertex_create_buffer_from_buffer", format);
    if (source == nullptr) return;
    // Vertex buffer sizes are 32-bit, so a larger source is cut at 0x7FFFFFFF bytes.
    const auto used = static_cast<int32_t>(std::min<int64_t>(source->usedSize, 0x7FFFFFFF));
    const int32_t handle = VertexBuffer_Create(used, true);
    VertexBuffer& buffer = *VertexBuffer_Get(handle);
    if (used > 0) std::memcpy(buffer.data.data(), source->data, static_cast<size_t>(used));
    // Bytes beyond the last whole vertex are stored but not counted: 100 bytes at a stride of 24
    // give 4 vertices with 4 bytes over, in a buffer whose capacity is 256. A stride of 0 gives no
    // vertices instead of a division by zero.
    EndFromBytes(buffer, *format, used, format->stride > 0 ? used / format->stride : 0);
    Value_InitReal(&result, handle);
}

void F_CreateBufferFromBufferExt(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    const VertexFormat* format = nullptr;
    IBuffer* source = SourceBuffer(argc, 4, args, "vertex_create_buffer_from_buffer_ext", format);
    if (source == nullptr) return;
    const int64_t offset = QBGI32(args, 2);
    const int32_t count = QBGI32(args, 3);
    // Multiplied in 64 bits so the check below sees the true size: 100000000 vertices of 24 bytes
    // are 2400000000, over the limit of 2147483647, where a 32-bit product would have wrapped.
    const int64_t bytes = static_cast<int64_t>(format->stride) * count;
    if (count < 0 || bytes > 0x7FFFFFFF) {
        Error_Report("vertex_create_buffer_from_buffer_ext: could not create vertex buffer", true);
        return;
    }
    const int32_t handle = VertexBuffer_Create(static_cast<int32_t>(bytes), false);
    VertexBuffer& buffer = *VertexBuffer_Get(handle);
    // Without source bytes nothing is copied and the vertices keep the zeros VertexBuffer_Create
    // filled in. The wrap flag is set only for a source of the wrap type.
    if (bytes > 0 && source->size > 0) {
        IBuffer::CopyMemoryWrapped(buffer.data.data(), bytes, source->data, source->size, offset, bytes, 0, false,
                                   source->type == eBuffer_Wrap);
    }
    EndFromBytes(buffer, *format, static_cast<int32_t>(bytes), count);
    Value_InitReal(&result, handle);
}

// The numbers are argument counts including the buffer handle, and for the writers they agree with
// kWriters. The writers are listed with their checked routines, so those apply until
// VertexBuilder_SelectRoutines picks the others.
constexpr BuiltinSpec kVertexBufferBuiltins[] = {
    {"vertex_create_buffer", F_CreateBuffer, 0},
    {"vertex_create_buffer_ext", F_CreateBufferExt, 1},
    {"vertex_delete_buffer", F_DeleteBuffer, 1},
    {"vertex_begin", F_Begin, 2},
    {"vertex_end", F_End, 1},
    {"vertex_position", F_WriteChecked<kPosition>, 3},
    {"vertex_position_3d", F_WriteChecked<kPosition3d>, 4},
    {"vertex_colour", F_WriteChecked<kColour>, 3},
    {"vertex_color", F_WriteChecked<kColour>, 3},
    {"vertex_argb", F_WriteChecked<kArgb>, 2},
    {"vertex_texcoord", F_WriteChecked<kTexCoord>, 3},
    {"vertex_normal", F_WriteChecked<kNormal>, 4},
    {"vertex_float1", F_WriteChecked<kFloat1>, 2},
    {"vertex_float2", F_WriteChecked<kFloat2>, 3},
    {"vertex_float3", F_WriteChecked<kFloat3>, 4},
    {"vertex_float4", F_WriteChecked<kFloat4>, 5},
    {"vertex_ubyte4", F_WriteChecked<kUByte4>, 5},
    {"vertex_submit", F_Submit, 3},
    {"vertex_freeze", F_Freeze, 1},
    {"vertex_get_number", F_GetNumber, 1},
    {"vertex_get_buffer_size", F_GetBufferSize, 1},
    {"vertex_create_buffer_from_buffer", F_CreateBufferFromBuffer, 2},
    {"vertex_create_buffer_from_buffer_ext", F_CreateBufferFromBufferExt, 4},
};

}  // namespace

std::span<const BuiltinSpec> VertexBufferBuiltins() { return kVertexBufferBuiltins; }

// Replaces routines by name, so the names must be the ones listed in kVertexBufferBuiltins. Both
// kinds stay available, and a later call with the other value switches back.
void VertexBuilder_SelectRoutines(bool checked) {
    for (const WriterRoutines& routines : kWriterRoutines) {
        Function_Replace(routines.name, checked ? routines.checked : routines.appending);
    }
}
