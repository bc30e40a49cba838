// The buffer group's entries that copy vertex data into byte buffers; they live with the vertex buffers because
// the buffers area sits below graphics.
#include <algorithm>
#include <string>

#include "buffers/buffer_manager.h"
#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_builtins.h"
#include "graphics/vertex_format.h"

namespace {

// The joined string is a temporary that lives until Error_Report returns, so its c_str() holds for
// the whole call.
void Report(const char* name, const char* what) { Error_Report((std::string(name) + ": " + what).c_str(), false); }

// The vertex buffer of argument 0 when it holds ended, unfrozen contents; null with the error reported otherwise.
const VertexBuffer* SourceVertices(TaggedValue* args, const char* name, const char* missing, const char* verb) {
    // missing is the whole message for an unknown handle, while verb completes the others: "copy"
    // yields "Can't copy from frozen vertex buffer."
    const VertexBuffer* buffer = VertexBuffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) {
        Report(name, missing);
        return nullptr;
    }
    if (buffer->frozen) {
        Report(name, (std::string("Can't ") + verb + " from frozen vertex buffer.").c_str());
        return nullptr;
    }
    // Callers rely on both halves: a positive vertexCount leaves VertexRange something to select,
    // and the contents' format id is what they look the stride up by.
    if (buffer->vertexCount <= 0 || buffer->contentsFormatId == -1) {
        Report(name, (std::string("Can't ") + verb + " from empty vertex buffer.").c_str());
        return nullptr;
    }
    return buffer;
}

// first and count of a part of the vertices: count cut to the vertices left; false with the error reported when
// they name none.
bool VertexRange(const VertexBuffer& buffer, const char* name, int32_t first, int32_t& count) {
    if (count <= 0) {
        Report(name, "Specified number of verts invalid.");
        return false;
    }
    if (first < 0 || first >= buffer.vertexCount) {
        Report(name, "Specified start vertex out of range.");
        return false;
    }
    // first is already below vertexCount, so the cut count is at least 1: of 100 vertices, first
    // 90 and count 20 give 10.
    count = std::min(count, buffer.vertexCount - first);
    return true;
}

// A new byte buffer of the vertices [first, first + count); the handle, or -1 with the error reported.
int32_t BufferOfVertices(const VertexBuffer& buffer, int32_t stride, int32_t first, int32_t count, int32_t type,
                         int32_t alignment) {
    // Widened before the multiplication: 100,000,000 vertices of 36 bytes are 3,600,000,000 bytes,
    // more than an int32_t holds.
    const int64_t bytes = static_cast<int64_t>(stride) * count;
    const int32_t handle = Buffer_Create(bytes, type, alignment);
    IBuffer* created = Buffer_Get(handle);
    if (created == nullptr) {
        Report("buffer_create_from_vertex_buffer", "Error occurred created buffer");
        return -1;
    }
    // The new buffer was requested with exactly this many bytes, so the copy goes to offset 0 with
    // growth and wrapping both off.
    IBuffer::CopyFromMemory(created, buffer.data.data(), static_cast<int64_t>(buffer.data.size()),
                            static_cast<int64_t>(stride) * first, bytes, 0, false, false, false);
    return handle;
}

// Writes argument 2 to alignment before testing it, so a caller may use the value only after true.
// Both 1 and 1024 are accepted.
bool AlignmentValid(TaggedValue* args, const char* name, int32_t& alignment) {
    alignment = QBGI32(args, 2);
    if (alignment >= 1 && alignment <= 1024) return true;
    Report(name, "Illegal alignment size");
    return false;
}

void F_BufferCreateFromVertexBuffer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Stored first so that each early return below leaves -1 as the script's result.
    Value_InitReal(&result, -1);
    const char* name = "buffer_create_from_vertex_buffer";
    const VertexBuffer* buffer = SourceVertices(args, name, "Specified vertex buffer doesn't exist.", "create buffer");
    int32_t alignment;
    if (buffer == nullptr || !AlignmentValid(args, name, alignment)) return;
    // The format is not tested for itself, but a format id naming none gives no stride to read.
    const VertexFormat* format = VertexFormat_Find(buffer->contentsFormatId);
    if (format == nullptr) {
        Report(name, "Can't create buffer from empty vertex buffer.");
        return;
    }
    // BufferOfVertices gives -1 when creation fails, so this keeps the same failure value.
    Value_InitReal(&result,
                   BufferOfVertices(*buffer, format->stride, 0, buffer->vertexCount, QBGI32(args, 1), alignment));
}

// Works on a part of the vertices: argument 3 is the first and argument 4 the count, which
// VertexRange may lower before the new buffer is sized from it.
void F_BufferCreateFromVertexBufferExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1);
    const char* name = "buffer_create_from_vertex_buffer_ext";
    const VertexBuffer* buffer = SourceVertices(args, name, "Specified vertex buffer doesn't exist.", "create buffer");
    int32_t alignment;
    if (buffer == nullptr || !AlignmentValid(args, name, alignment)) return;
    int32_t count = QBGI32(args, 4);
    const int32_t first = QBGI32(args, 3);
    if (!VertexRange(*buffer, name, first, count)) return;
    const VertexFormat* format = VertexFormat_Find(buffer->contentsFormatId);
    if (format == nullptr) {
        Report(name, "vertex format is invalid.");
        return;
    }
    Value_InitReal(&result, BufferOfVertices(*buffer, format->stride, first, count, QBGI32(args, 1), alignment));
}

// Does not touch the result, so a failure shows only through Report. Source, range, format and
// destination are all checked before a byte is copied.
void F_BufferCopyFromVertexBuffer(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = "buffer_copy_from_vertex_buffer";
    const VertexBuffer* buffer = SourceVertices(args, name, "Illegal Vertex Buffer Index", "copy");
    if (buffer == nullptr) return;
    int32_t count = QBGI32(args, 2);
    const int32_t first = QBGI32(args, 1);
    if (!VertexRange(*buffer, name, first, count)) return;
    const VertexFormat* format = VertexFormat_Find(buffer->contentsFormatId);
    if (format == nullptr) {
        Report(name, "vertex format is invalid.");
        return;
    }
    IBuffer* destination = Buffer_Get(QBGI32(args, 3));
    if (destination == nullptr) {
        Report(name, "Illegal Destination Buffer Index");
        return;
    }
    const int64_t stride = format->stride;
    // The size of all the source vertices, which is passed as the extent of the source memory: a
    // stride of 20 and 100 vertices give 2000, and first 90 then starts at byte 1800.
    const int64_t total = stride * buffer->vertexCount;
    // An empty destination may grow whatever its type; one that already has a size grows only if
    // it is a grow buffer.
    const bool mayGrow = destination->type == eBuffer_Grow || destination->size == 0;
    IBuffer::CopyFromMemory(destination, buffer->data.data(), total, stride * first, stride * count, QBGI32(args, 4),
                            mayGrow, destination->type == eBuffer_Wrap, false);
}

// The last column is one more than the highest argument index its function reads, so it must
// change together with the QBGI32 calls.
constexpr BuiltinSpec kBufferVertexBuiltins[] = {
    {"buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3},
    {"buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5},
    {"buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5},
};

}  // namespace

std::span<const BuiltinSpec> BufferVertexBuiltins() { return kBufferVertexBuiltins; }
