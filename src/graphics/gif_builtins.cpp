/*
 * Unpacks the arguments of the GIF built-ins, passes them to the GIF writer and stores the number
 * it returns as the call's result. Optional arguments are recognised by the argument count. The
 * table at the end ties each name to its function, and GifBuiltins hands that table out for
 * registration.
 */
#include "graphics/gif_builtins.h"

#include <optional>

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "graphics/gif_writer.h"

namespace {

// The quantise argument: 1, 2 and 3 (and any other value but 0) quantise, 0 keeps the fixed palette; without the
// argument frames are quantised.
int32_t QuantiseArg(int argc, TaggedValue* args) {
    if (argc < 6) return 10;
    // Gif_AddSurface only compares the result with 0, so 30, 10 and 1 all have the same effect
    // there.
    switch (QBGI32(args, 5)) {
        case 0: return 0;
        case 1: return 30;
        case 3: return 1;
        default: return 10;
    }
}

void F_GifOpen(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Set first, so that the early return below still gives -1.
    Value_InitReal(&result, -1.0);
    if (argc < 2) {
        Error_Report("gif_open: must specify dimensions for gif", false);
        return;
    }
    std::optional<uint32_t> background;
    if (argc >= 3) background = static_cast<uint32_t>(QBGI32(args, 2));
    Value_InitReal(&result, Gif_Open(QBGI32(args, 0), QBGI32(args, 1), background));
}

void F_GifAddSurface(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The offsets count only as a pair: with four arguments the fourth is ignored and both are 0.
    const bool placed = argc >= 5;
    const int32_t added = Gif_AddSurface(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2),
                                         placed ? QBGI32(args, 3) : 0, placed ? QBGI32(args, 4) : 0,
                                         QuantiseArg(argc, args));
    Value_InitReal(&result, added);
}

void F_GifSave(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Gif_Save(QBGI32(args, 0), QBGS(args, 1)));
}

void F_GifSaveBuffer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Gif_SaveBuffer(QBGI32(args, 0)));
}

constexpr BuiltinSpec kGifBuiltins[] = {
    {"gif_add_surface", F_GifAddSurface, 3},
    {"gif_save", F_GifSave, 2},
    {"gif_save_buffer", F_GifSaveBuffer, 1},
    {"gif_open", F_GifOpen, -1},
};

}  // namespace

std::span<const BuiltinSpec> GifBuiltins() { return kGifBuiltins; }
