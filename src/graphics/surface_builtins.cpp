/*
 * Script-facing functions for surfaces and textures. Each one reads its arguments by position,
 * checks them where needed, hands the work to the surface, texture or state code and writes an
 * answer if it has one. The two tables at the end tie script names to these functions and their
 * argument counts, and are handed out as spans. Room size and application surface resizing are
 * reached through hooks that are registered from outside and may be unset.
 */
#include "graphics/surface_builtins.h"

#include <algorithm>
#include <string>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "files/load_save.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "graphics/texture_slots.h"

namespace {

// Passed by the draws whose script form takes no colour; they use the current draw alpha with it.
constexpr uint32_t kWhite = 0xFFFFFF;
// Largest side that surface_resize accepts; 8192 itself is allowed.
constexpr int32_t kMaxSurfaceSide = 8192;
const char* const kMissingSurface = "Trying to use non-existing surface.";

// Each hook is tested for null before its call, so these functions work before any registration.
SurfaceRoomHooks roomHooks;

// Ids, sizes and yes/no answers all go back to the script as reals.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
uint32_t Colour(TaggedValue* args, int n) { return static_cast<uint32_t>(QBGI32(args, n)); }

// Argument 0 as a surface id; false, with the error reported, when no such surface exists.
bool ExistingSurface(TaggedValue* args, int32_t& id) {
    id = QBGI32(args, 0);
    if (Surface_Exists(id)) return true;
    Error_Report(kMissingSurface, false);
    return false;
}

// Tiles fill the current room (nothing without one).
void DrawTiled(int32_t id, TaggedValue* args, float xScale, float yScale, uint32_t colour, float alpha) {
    // Without a room hook both sides stay 0 and the region to tile is empty.
    int32_t width = 0, height = 0;
    if (roomHooks.roomSize != nullptr) roomHooks.roomSize(width, height);
    Surface_DrawTiled(id, QBGF(args, 1), QBGF(args, 2), xScale, yScale, true, true, 0.0f, 0.0f,
                      static_cast<float>(width), static_cast<float>(height), colour, alpha);
}

// The sides of a new surface from arguments 0 and 1. A side below 1 is refused as 0 is; when errors are caught the
// surface is still made, a negative side taken as 0 so that no negative size reaches the device.
void NewSurfaceSides(TaggedValue* args, int32_t& width, int32_t& height) {
    width = QBGI32(args, 0);
    height = QBGI32(args, 1);
    if (width < 1 || height < 1) Error_Raise("Can't create a surface with either a width or height of 0");
    // Sides of -5 and 20 come out as 0 and 20 if the script goes on after the error.
    width = std::max(width, 0);
    height = std::max(height, 0);
}

void F_SurfaceCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t width, height;
    NewSurfaceSides(args, width, height);
    // The id -1 asks for a new surface.
    Answer(result, Surface_Create(width, height, -1));
}
void F_SurfaceCreateSpecial(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t width, height;
    NewSurfaceSides(args, width, height);
    // Argument 2 is handed on as the format kind, in place of the 4 that Surface_Create uses.
    Answer(result, Surface_CreateExt(width, height, -1, QBGI32(args, 2)));
}
// Kept so that the name resolves: it reports an error, makes nothing and answers -1.
void F_SurfaceCreateExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Error_Report("surface_create_ext() not supported", false);
    Answer(result, -1);
}
void F_SurfaceFree(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t id = QBGI32(args, 0);
    // Has to come before the stack test: empty target slots hold -1, so Surface_IsOnStack(-1)
    // would call the surface in use.
    if (id < 0) return;
    if (Surface_IsOnStack(id)) {
        Error_Show("Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
                   "surface stack.",
                   false);
        return;
    }
    // Without force, a request to free the application surface is ignored.
    Surface_Free(id, false);
}
void F_SurfaceExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_Exists(QBGI32(args, 0)) ? 1 : 0);
}
// Answers -1 for a surface that doesn't exist, without an error. The application surface is
// answered from its cached size.
void F_SurfaceGetWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_GetWidth(QBGI32(args, 0)));
}
void F_SurfaceGetHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_GetHeight(QBGI32(args, 0)));
}
void F_SurfaceGetTexture(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_GetTexture(QBGI32(args, 0)));
}
// An answer of 1 is written when the resize is accepted; the paths that report an error leave the
// result as it came in.
void F_SurfaceResize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t id = QBGI32(args, 0), width = QBGI32(args, 1), height = QBGI32(args, 2);
    if (width < 1 || width > kMaxSurfaceSide || height < 1 || height > kMaxSurfaceSide) {
        Error_Report("Invalid surface dimensions", false);
        return;
    }
    // The application surface isn't resized here. The request goes to the hook, which takes no
    // part in the answer.
    if (id == ApplicationSurfaceId && id != kNoApplicationSurface) {
        if (roomHooks.resizeApplicationSurface != nullptr) roomHooks.resizeApplicationSurface(width, height);
        Answer(result, 1);
        return;
    }
    // Surface_Resize gives a bare false for an unknown id, so the error is reported here first.
    if (!Surface_Exists(id)) {
        Error_Report("Surface does not exist", false);
        return;
    }
    if (Surface_Resize(id, width, height)) Answer(result, 1);
}

// The pixel at (x, y) of the surface in argument 0 (colour in the low 24 bits, alpha on top); false when the surface
// does not exist.
bool SurfacePixel(TaggedValue* args, uint32_t& pixel) {
    int32_t id;
    if (!ExistingSurface(args, id)) return false;
    // Stays 0 when nothing could be read, for instance when no block comes back. That still counts
    // as an answer, because the surface exists.
    pixel = 0;
    uint8_t* block = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(id)), QBGI32(args, 1), QBGI32(args, 2), 1, 1);
    if (block == nullptr) return true;
    // Bytes 0x10, 0x20, 0x30, 0xFF give 0xFF302010. Each byte is widened to unsigned before its
    // shift, as moving an alpha of 0x80 or more up by 24 bits would not fit a signed int.
    pixel = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
            static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
    // The block belongs to this function once it is returned and has to go back to the memory
    // manager.
    MemoryManager::Free(block);
    return true;
}
// The pixel is unsigned, so a high alpha doesn't turn the answer negative: 0xFF302010 is answered
// as 4281344016, which a double holds exactly.
void F_SurfaceGetPixelExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (uint32_t pixel; SurfacePixel(args, pixel)) Answer(result, pixel);
}
void F_SurfaceGetPixel(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Drops the alpha byte: 0xFF302010 is answered as 0x302010.
    if (uint32_t pixel; SurfacePixel(args, pixel)) Answer(result, pixel & 0xFFFFFFu);
}

// The part of the rectangle that lies on the surface as a PNG file in the save area; nothing when none of it does.
void SaveSurface(int32_t id, const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Clipping comes before the path and the read, so a rectangle that misses the surface creates
    // no file and reads nothing back.
    if (name == nullptr || !GR_ClipToSize(Surface_GetWidth(id), Surface_GetHeight(id), x, y, width, height)) return;
    const std::string path = LoadSave_WritePath(name);
    if (path.empty()) return;
    uint8_t* block = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(id)), x, y, width, height);
    if (block == nullptr) return;
    write_png_file(path.c_str(), block, width, height);
    MemoryManager::Free(block);
}
// The file name of argument 1, read while the surface of argument 0 is held: its text form may run game code that
// frees the surface. Null, with the error reported as for a missing surface, when the surface is gone then.
const char* FileNameOfSurface(TaggedValue* args, int32_t id) {
    // Must be taken before the name is read. The hold keeps the record alive, so the check
    // afterwards can tell whether the same surface is still in the table.
    const HeldResource<SurfaceRecord> held(id, Surface_Find(id));
    const char* name = QBGS(args, 1);
    if (held.Live(Surface_Find) != nullptr) return name;
    Error_Report(kMissingSurface, false);
    return nullptr;
}
void F_SurfaceSave(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    if (const char* name = FileNameOfSurface(args, id)) {
        // The size is read after the name, because game code run for the name may have resized the
        // surface.
        SaveSurface(id, name, 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
    }
}
void F_SurfaceSavePart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    if (const char* name = FileNameOfSurface(args, id)) {
        // The rectangle may reach past the surface; SaveSurface clips it.
        SaveSurface(id, name, QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4), QBGI32(args, 5));
    }
}

// Draws part of the source surface onto the destination at (x, y), with neither depth test nor blending: a copy
// replaces the pixels it covers.
void CopySurface(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sourceX, int32_t sourceY,
                 int32_t width, int32_t height) {
    // Both are checked before anything changes, so a missing surface leaves the target and the
    // state as they were.
    if (!Surface_Exists(destination) || !Surface_Exists(source)) {
        Error_Report(kMissingSurface, false);
        return;
    }
    Surface_SetTarget(0, destination);
    // The state is pushed after the target is set and popped before it is reset, so the two pairs
    // nest. Without the push, the two switches below would stay off for later drawing.
    StateManager_PushState();
    StateManager_SetState(kRS_DepthTest, 0);
    StateManager_SetState(kRS_BlendEnable, 0);
    Surface_CopyPart(GR_Texture_GetObject(Surface_GetTexture(destination)), static_cast<float>(x),
                     static_cast<float>(y), GR_Texture_GetObject(Surface_GetTexture(source)),
                     static_cast<float>(sourceX), static_cast<float>(sourceY), static_cast<float>(width),
                     static_cast<float>(height));
    StateManager_PopState();
    Surface_ResetTarget();
}
void F_SurfaceCopy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t source = QBGI32(args, 3);
    // A missing source gives -1 for both sizes, but CopySurface reports it before they are used.
    CopySurface(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), source, 0, 0, Surface_GetWidth(source),
                Surface_GetHeight(source));
}
void F_SurfaceCopyPart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CopySurface(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4), QBGI32(args, 5),
                QBGI32(args, 6), QBGI32(args, 7));
}

// Sets target 0, so each successful call needs its own surface_reset_target, even when the same
// surface is set twice.
void F_SurfaceSetTarget(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_SetTarget(0, QBGI32(args, 0)) ? 1 : 0);
}
// Argument 0 is the target slot, 0 to 3, and argument 1 the surface. Slots 1 to 3 add no stack
// entry and are put back by the reset that belongs to target 0.
void F_SurfaceSetTargetExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_SetTarget(QBGI32(args, 0), QBGI32(args, 1)) ? 1 : 0);
}
void F_SurfaceResetTarget(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Surface_ResetTarget() ? 1 : 0);
}
// Answers -1 when no surface is set as target 0.
void F_SurfaceGetTarget(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Surface_GetTarget());
}
void F_SurfaceGetTargetExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Surface_GetTargetExt(QBGI32(args, 0)));
}
void F_SurfaceDepthDisable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The script says "disable" while the setting says "enable", so the value is turned round here
    // and again in F_SurfaceGetDepthDisable.
    GR_Texture_SetSurfaceDepth(!QBGB(args, 0));
}
void F_SurfaceGetDepthDisable(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, GR_Texture_GetSurfaceDepth() ? 0 : 1);
}

void F_DrawSurface(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (ExistingSurface(args, id)) Surface_Draw(id, QBGF(args, 1), QBGF(args, 2));
}
void F_DrawSurfaceExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    // The angle is in degrees here; Surface_DrawExt converts it to radians.
    Surface_DrawExt(id, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), Colour(args, 6),
                    QBGF(args, 7));
}
void F_DrawSurfaceStretched(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    // Arguments 3 and 4 are the size to draw at, not scales; Surface_DrawStretched works out the
    // scales from the surface's own size.
    Surface_DrawStretched(id, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), kWhite, GR_GetDrawAlpha());
}
void F_DrawSurfaceStretchedExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    Surface_DrawStretched(id, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), Colour(args, 5),
                          QBGF(args, 6));
}
void F_DrawSurfacePart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // No check beforehand, unlike the other draws: a false answer from Surface_DrawPart is what
    // leads to the report.
    if (!Surface_DrawPart(QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                          QBGF(args, 6), 1.0f, 1.0f, kWhite, GR_GetDrawAlpha())) {
        Error_Report(kMissingSurface, false);
    }
}
void F_DrawSurfacePartExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Arguments 7 and 8 are the scales, 9 the colour and 10 the alpha, where the plain form uses
    // 1, 1, white and the draw alpha.
    if (!Surface_DrawPart(QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                          QBGF(args, 6), QBGF(args, 7), QBGF(args, 8), Colour(args, 9), QBGF(args, 10))) {
        Error_Report(kMissingSurface, false);
    }
}
void F_DrawSurfaceGeneral(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    // Arguments 1 to 4 choose the part, 5 and 6 the position, 7 and 8 the scales and 9 the angle
    // in degrees; then come four colours and one alpha.
    Surface_DrawGeneral(id, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                        QBGF(args, 7), QBGF(args, 8), QBGF(args, 9), Colour(args, 10), Colour(args, 11),
                        Colour(args, 12), Colour(args, 13), QBGF(args, 14));
}
void F_DrawSurfaceTiled(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    DrawTiled(id, args, 1.0f, 1.0f, kWhite, GR_GetDrawAlpha());
}
void F_DrawSurfaceTiledExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t id;
    if (!ExistingSurface(args, id)) return;
    // Position arguments 1 and 2 are read inside DrawTiled, so only the scales, colour and alpha
    // are passed on their own.
    DrawTiled(id, args, QBGF(args, 3), QBGF(args, 4), Colour(args, 5), QBGF(args, 6));
}

// A texture argument: a page entry's handle names the entry's page, any other number a texture slot.
int32_t TextureSlotOf(TaggedValue* args, int n) {
    // The handle is tried first, because reading the argument as a number straight away would take
    // a handle for a slot.
    if (const TexturePageEntry* entry = TPE_FromHandle(QBGR(args, n)); entry != nullptr) return entry->texture;
    return QBGI32(args, n);
}

void F_TextureExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, GR_Texture_Exists(TextureSlotOf(args, 0)) ? 1 : 0);
}
void F_TextureGetWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, GR_Texture_GetWidthUV(TextureSlotOf(args, 0)));
}
void F_TextureGetHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, GR_Texture_GetHeightUV(TextureSlotOf(args, 0)));
}
// Answers eight numbers: left, top, right and bottom as fractions of the page, the trim offset in
// pixels, and the share of the untrimmed width and height that is kept. On a 1024 by 1024 page, an
// entry at 256, 128 with target size 64 by 32 gives 0.25, 0.125, 0.3125, 0.15625; a source width
// of 64 out of an untrimmed 128 gives 0.5.
void F_TextureGetUVs(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const TexturePageEntry* entry = TPE_FromHandle(QBGR(args, 0));
    const TextureSlot* page = entry != nullptr ? GR_Texture_GetSlot(entry->texture) : nullptr;
    // Without a page entry, or with a page that has no size to divide by, the answer is a whole
    // texture with no trimming.
    if (page == nullptr || page->width <= 0 || page->height <= 0) {
        const double whole[] = {0, 0, 1, 1, 0, 0, 1, 1};
        ReturnRealArray(result, whole);
        return;
    }
    // Held as floats so that the divisions below keep their fractions.
    const float w = page->width, h = page->height;
    const double uvs[] = {static_cast<float>(entry->sourceX) / w,
                          static_cast<float>(entry->sourceY) / h,
                          static_cast<float>(entry->sourceX + entry->targetWidth) / w,
                          static_cast<float>(entry->sourceY + entry->targetHeight) / h,
                          static_cast<double>(entry->targetX),
                          static_cast<double>(entry->targetY),
                          static_cast<double>(entry->sourceWidth) / entry->untrimmedWidth,
                          static_cast<double>(entry->sourceHeight) / entry->untrimmedHeight};
    ReturnRealArray(result, uvs);
}
void F_TexturePreload(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Texture_Preload(TextureSlotOf(args, 0));
}
void F_TextureSetPriority(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Texture_SetPriority(TextureSlotOf(args, 0), QBGF(args, 1));
}
void F_TextureSetBlending(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetTextureBlending(QBGB(args, 0));
}
void F_TextureSetInterpolation(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetTextureInterpolation(QBGB(args, 0));
}
void F_TextureSetInterpolationExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetTextureInterpolationExt(QBGI32(args, 0), QBGB(args, 1));
}
void F_TextureSetRepeat(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetTextureRepeat(QBGB(args, 0));
}
void F_TextureSetRepeatExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetTextureRepeatExt(QBGI32(args, 0), QBGB(args, 1));
}
void F_TextureGlobalScale(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t scale = QBGI32(args, 0);
    // A power of two has a single bit set, so 4 & 3 is 0 and passes, while 6 & 5 is 4 and is
    // refused. The sign test is needed for 0, which the bit test alone would let through.
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        Error_Raise("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    Image_SetGlobalTextureScale(scale);
}

// The number is the argument count. The functions index their arguments without a check, so it
// must cover the highest index read: draw_surface_general reads argument 14 and needs 15.
constexpr BuiltinSpec kSurfaceBuiltins[] = {
    {"surface_create", F_SurfaceCreate, 2},
    {"surface_create_ext", F_SurfaceCreateExt, 3},
    {"surface_create_special", F_SurfaceCreateSpecial, 3},
    {"surface_resize", F_SurfaceResize, 3},
    {"surface_free", F_SurfaceFree, 1},
    {"surface_exists", F_SurfaceExists, 1},
    {"surface_get_width", F_SurfaceGetWidth, 1},
    {"surface_get_height", F_SurfaceGetHeight, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1},
    {"surface_get_target", F_SurfaceGetTarget, 0},
    {"surface_set_target", F_SurfaceSetTarget, 1},
    {"surface_get_target_ext", F_SurfaceGetTargetExt, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2},
    {"surface_reset_target", F_SurfaceResetTarget, 0},
    {"surface_depth_disable", F_SurfaceDepthDisable, 1},
    {"surface_get_depth_disable", F_SurfaceGetDepthDisable, 0},
    {"draw_surface", F_DrawSurface, 3},
    {"draw_surface_ext", F_DrawSurfaceExt, 8},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7},
    {"draw_surface_part", F_DrawSurfacePart, 7},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7},
    {"surface_save", F_SurfaceSave, 2},
    {"surface_save_part", F_SurfaceSavePart, 6},
    {"surface_getpixel", F_SurfaceGetPixel, 3},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3},
    {"surface_copy", F_SurfaceCopy, 4},
    {"surface_copy_part", F_SurfaceCopyPart, 8},
};

// Same layout and same rule for the counts as the surface table.
constexpr BuiltinSpec kTextureBuiltins[] = {
    {"texture_exists", F_TextureExists, 1},
    {"texture_set_interpolation", F_TextureSetInterpolation, 1},
    {"texture_set_interpolation_ext", F_TextureSetInterpolationExt, 2},
    {"texture_set_blending", F_TextureSetBlending, 1},
    {"texture_set_repeat", F_TextureSetRepeat, 1},
    {"texture_set_repeat_ext", F_TextureSetRepeatExt, 2},
    {"texture_get_width", F_TextureGetWidth, 1},
    {"texture_get_height", F_TextureGetHeight, 1},
    {"texture_preload", F_TexturePreload, 1},
    {"texture_set_priority", F_TextureSetPriority, 2},
    {"texture_global_scale", F_TextureGlobalScale, 1},
    {"texture_get_uvs", F_TextureGetUVs, 1},
};

}  // namespace

// Both spans view constant arrays that last as long as the program, so callers may keep them.
std::span<const BuiltinSpec> SurfaceBuiltins() { return kSurfaceBuiltins; }
std::span<const BuiltinSpec> TextureBuiltins() { return kTextureBuiltins; }

// The hooks are copied, so the caller's struct needn't outlive the call, but the functions they
// point to must stay callable. A second call replaces both hooks.
void SurfaceBuiltins_SetRoomHooks(const SurfaceRoomHooks& hooks) { roomHooks = hooks; }
