/*
 * Checks the arguments of the two script built-ins that copy pixels between a buffer and a
 * surface, then leaves the copying to IBuffer. Both go through SurfaceArgs, which raises the error
 * itself, so a null buffer leaves the built-in nothing to do.
 */
#include "graphics/buffer_surface_builtins.h"

#include "buffers/buffer_manager.h"
#include "core/buffer_encoding.h"
#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "graphics/surface.h"

namespace {

// The buffer and the surface of a surface built-in, or null after the error.
IBuffer* SurfaceArgs(TaggedValue* args, int32_t* surface) {
    IBuffer* buffer = Buffer_GetOrRaise(QBGI32(args, 0));
    if (buffer == nullptr) return nullptr;
    *surface = QBGI32(args, 1);
    if (!Surface_Exists(*surface)) {
        Error_Raise("surface does not exist %d", *surface);
        return nullptr;
    }
    return buffer;
}

void F_BufferGetSurface(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t surface = -1;
    if (IBuffer* buffer = SurfaceArgs(args, &surface))
        buffer->GetSurface(surface, QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
}

// Argument 2 is not read here; the offset is argument 3, in the same place as for
// F_BufferGetSurface.
void F_BufferSetSurface(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t surface = -1;
    if (IBuffer* buffer = SurfaceArgs(args, &surface)) buffer->SetSurface(surface, QBGI32(args, 3), QBGI32(args, 4));
}

constexpr BuiltinSpec kSurfaceBuiltins[] = {
    {"buffer_get_surface", F_BufferGetSurface, 5},
    {"buffer_set_surface", F_BufferSetSurface, 5},
};

}  // namespace

std::span<const BuiltinSpec> BufferSurfaceBuiltins() { return kSurfaceBuiltins; }
