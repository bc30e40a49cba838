/*
 * Implements the script functions that create, replace, copy, extend, save and delete sprites, and
 * the one that sets their collision masks. Several accept two argument lists, one for newer data
 * and one for older, and tell them apart by the argument count. Grabs from the screen or a surface
 * go through a helper that returns a pixel block or null, then through a second helper that hands
 * the pixels to the sprite and frees the block. Functions that read a file name after choosing a
 * sprite hold it by handle and check it again, because reading the name can run script code.
 */
#include "sprites/sprite_creation_builtins.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/debug_console.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "files/load_save.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace {

// Stands in a count column of the table below for a function that one of the two data generations
// doesn't have.
constexpr int32_t kAbsent = kBuiltinAbsent;
// Pixel words are 0xAABBGGRR, so this is full alpha with the three colours at 0.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Only values above 0 count as true; a negative number is false.
bool Flag(TaggedValue* args, int n) { return QBGI32(args, n) > 0; }

void F_SpriteAddAlpha(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Sprite_AddAlpha(QBGS(args, 0), QBGI32(args, 1), Flag(args, 2), QBGB(args, 3),
                                            QBGI32(args, 4), QBGI32(args, 5)));
}

// Newer data fixes precise and preload on.
void F_SpriteReplace(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    // A handle is kept rather than a pointer: it can tell later whether the slot still holds this
    // same sprite, which a fresh lookup by index could not.
    const HeldResource<CSprite> given = Sprite_Hold(index);
    if (Sprite_Live(given) == nullptr || (argc != 7 && argc != 9)) {
        Value_InitReal(&result, -1);
        return;
    }
    const char* file = QBGS(args, 1);
    // The file name's text form (a struct's toString) may have deleted the sprite or put another in its slot.
    if (Sprite_Live(given) == nullptr) {
        Value_InitReal(&result, -1);
        return;
    }
    const int32_t frames = QBGI32(args, 2);
    // The short list has two flags, which go between the two fixed values, and its last two
    // numbers are at 5 and 6. The long list has four flags, which moves those numbers to 7 and 8.
    const bool loaded =
        argc == 7 ? Sprite_Replace(index, file, frames, true, Flag(args, 3), Flag(args, 4), true, QBGI32(args, 5),
                                   QBGI32(args, 6))
                  : Sprite_Replace(index, file, frames, Flag(args, 3), Flag(args, 4), Flag(args, 5), Flag(args, 6),
                                   QBGI32(args, 7), QBGI32(args, 8));
    Value_InitReal(&result, loaded ? 1 : 0);
}

void F_SpriteReplaceAlpha(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Written first, so the early returns below leave -1 behind.
    Value_InitReal(&result, -1);
    const int32_t index = QBGI32(args, 0);
    const HeldResource<CSprite> given = Sprite_Hold(index);
    if (Sprite_Live(given) == nullptr) return;
    const char* file = QBGS(args, 1);
    // Same reason as in F_SpriteReplace: reading the file name may have removed the sprite.
    if (Sprite_Live(given) == nullptr) return;
    Sprite_ReplaceAlpha(index, file, QBGI32(args, 2), Flag(args, 3), Flag(args, 4), QBGI32(args, 5),
                        QBGI32(args, 6));
}

// The rectangle of the frame being drawn, clamped to it (the size follows); none when nothing of it lies on the
// frame or the image would pass the memory bound (reported in the words of what). The far edges are summed in 64
// bits: a script's corner and size may each be near the 32-bit limit.
uint8_t* GrabScreen(const char* what, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    const TextureObject* screen = GR_Texture_GetScreenTarget();
    if (screen == nullptr) return nullptr;
    // The far edges must be taken before x and y are clamped, or a rectangle that starts
    // off-screen would keep its full size. On a 640 wide target, x -10 with width 50 ends at 40
    // and becomes x 0, width 40; x 600 with width 100 ends at 640 and becomes width 40.
    const int64_t right = std::min<int64_t>(int64_t{x} + w, screen->width);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, screen->height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Also catches a zero or negative width or height. After it both differences are positive and
    // no larger than the target, so the casts back to 32 bits lose nothing.
    if (right <= x || bottom <= y) return nullptr;
    w = static_cast<int32_t>(right - x);
    h = static_cast<int32_t>(bottom - y);
    // The bound is tested on the clamped size, so a huge request that mostly lies off the screen
    // can still succeed.
    return Image_MadeSizeFits(what, w, h) ? GR_ReadBackBuffer(x, y, w, h) : nullptr;
}

void F_SpriteAdd(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    const char* file = QBGS(args, 0);
    const int32_t frames = QBGI32(args, 1);
    int32_t index;
    // The short list passes false for the first and last flags, where sprite_replace's short list
    // passes true. Keep the two apart when changing either.
    if (argc == 8) {
        index = Sprite_AddFromFile(file, frames, Flag(args, 2), Flag(args, 3), Flag(args, 4), Flag(args, 5),
                                   QBGI32(args, 6), QBGI32(args, 7));
    } else {
        index = Sprite_AddFromFile(file, frames, false, Flag(args, 2), Flag(args, 3), false, QBGI32(args, 4),
                                   QBGI32(args, 5));
    }
    Value_InitReal(&result, index);
}

// A surface's rectangle, the part off the surface transparent; none when the image would pass the memory bound
// (reported in the words of what) or the surface does not exist.
uint8_t* GrabSurface(const char* what, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The size is tested before the grab, so an oversized request never reaches it. Unlike
    // GrabScreen this doesn't clamp: the image keeps the size asked for.
    return Image_MadeSizeFits(what, w, h) ? Surface_GrabBitmap(id, x, y, w, h) : nullptr;
}

// A new sprite from a grabbed rectangle; its index is the result whether or not anything was grabbed. first is the
// argument after the rectangle; the short list fixes precise and preload, the long one gives them.
void CreateFromGrab(TaggedValue& result, int argc, int shortArgc, TaggedValue* args, int first, uint8_t* pixels,
                    int32_t w, int32_t h, bool shortPreload, bool longKeepAlpha) {
    // Created before the pixels are looked at, so a failed grab still gives the script a valid
    // index, of a sprite with no image loaded.
    const int32_t index = Sprite_Create();
    Value_InitReal(&result, index);
    if (pixels == nullptr) return;
    CSprite* sprite = Sprite_Get(index);
    if (argc == shortArgc) {
        // The short list has no flag for keeping alpha, so it is derived: the image's own alpha is
        // kept exactly when the background isn't removed.
        const bool remove = Flag(args, first);
        sprite->CreateFromBitmap(pixels, w, h, true, remove, Flag(args, first + 1), shortPreload,
                                 QBGI32(args, first + 2), QBGI32(args, first + 3), !remove);
    } else {
        // Four flags and then the origin. Whether the image's alpha is kept depends on the caller:
        // yes for a surface, no for the screen.
        sprite->CreateFromBitmap(pixels, w, h, Flag(args, first), Flag(args, first + 1), Flag(args, first + 2),
                                 Flag(args, first + 3), QBGI32(args, first + 4), QBGI32(args, first + 5),
                                 longKeepAlpha);
    }
    // This function owns the grabbed block. CreateFromBitmap only reads it through a const
    // pointer, so it must be freed here, once, after either branch.
    MemoryManager::Free(pixels);
}

void F_SpriteCreateFromSurface(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const int32_t w = QBGI32(args, 3), h = QBGI32(args, 4);
    uint8_t* pixels =
        GrabSurface("sprite_create_from_surface", QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), w, h);
    // Five arguments name the surface and rectangle, so the options start at 5. Four more make the
    // short count of 9, six more the long count of 11.
    CreateFromGrab(result, argc, 9, args, 5, pixels, w, h, false, true);
}

void F_SpriteCreateFromScreen(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Not const, because GrabScreen narrows all four to the visible part and the sprite must be
    // made with the narrowed size that matches the pixels.
    int32_t x = QBGI32(args, 0), y = QBGI32(args, 1), w = QBGI32(args, 2), h = QBGI32(args, 3);
    uint8_t* pixels = GrabScreen("sprite_create_from_screen", x, y, w, h);
    CreateFromGrab(result, argc, 8, args, 4, pixels, w, h, true, false);
}

// A frame added to an existing bitmap sprite from a grabbed rectangle; the short list of older data removes no
// background and keeps the image's alpha.
void AddFrameFromGrab(CSprite* sprite, int argc, int longArgc, TaggedValue* args, int first, uint8_t* pixels,
                      int32_t w, int32_t h) {
    if (pixels == nullptr) return;
    // The count is tested before Flag so that the short list, which ends just before first, is
    // never read past its end.
    const bool remove = argc == longArgc && Flag(args, first);
    const bool smooth = argc == longArgc && Flag(args, first + 1);
    // Like CreateFromBitmap, this only reads the block, which is freed right after.
    sprite->AddFrameFromBitmap(pixels, w, h, remove, smooth, !remove);
    MemoryManager::Free(pixels);
}

// The sprite to add a frame to, or none (reported when it is not a bitmap sprite).
CSprite* FrameTarget(int32_t index, const char* builtin) {
    CSprite* sprite = Sprite_Get(index);
    // A missing sprite is passed over without a report, unlike one of the wrong kind.
    if (sprite == nullptr) return nullptr;
    if (sprite->kind != eSpriteKind_Bitmap) {
        Error_Report((std::string(builtin) + ": not supported with vector sprites").c_str(), false);
        return nullptr;
    }
    return sprite;
}

void F_SpriteAddFromScreen(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The target is settled before the grab, so a refusal leaves no pixel block to free.
    CSprite* sprite = FrameTarget(QBGI32(args, 0), "sprite_add_from_screen");
    if (sprite == nullptr) return;
    int32_t x = QBGI32(args, 1), y = QBGI32(args, 2), w = QBGI32(args, 3), h = QBGI32(args, 4);
    uint8_t* pixels = GrabScreen("sprite_add_from_screen", x, y, w, h);
    AddFrameFromGrab(sprite, argc, 7, args, 5, pixels, w, h);
}

// A sprite with frames but no pixel copies still draws from the data file's pages, which cannot take a frame.
void F_SpriteAddFromSurface(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CSprite* sprite = FrameTarget(QBGI32(args, 0), "sprite_add_from_surface");
    if (sprite == nullptr) return;
    // A sprite with no frames passes: AddFrameFromBitmap lets the first frame set the size. Only
    // one that has frames without pixel copies is refused.
    if (sprite->frameCount > 0 && !sprite->HasBitmaps()) {
        Error_Report("sprite_add_from_surface() requires the destination sprite to have been duplicated", false);
        return;
    }
    const int32_t w = QBGI32(args, 4), h = QBGI32(args, 5);
    uint8_t* pixels =
        GrabSurface("sprite_add_from_surface", QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), w, h);
    AddFrameFromGrab(sprite, argc, 8, args, 6, pixels, w, h);
}

// Accepts names that newer data may call but that do nothing here. The arguments go unread and the
// script gets -1.
void F_Unsupported(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, -1);
    DebugConsole().Output("unsupported function\n");
}

void F_SpriteDelete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    // Separates the outcomes: -1 when there was no such sprite, otherwise 1 or 0 for whether the
    // deletion worked.
    if (Sprite_Get(index) == nullptr) {
        Value_InitReal(&result, -1);
        return;
    }
    Value_InitReal(&result, Sprite_Delete(index) ? 1 : 0);
}

void F_SpriteDuplicate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Value_InitReal(&result, -1);
        return;
    }
    if (sprite->kind == eSpriteKind_Vector) {
        Error_Report("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (sprite->kind == eSpriteKind_Skeleton) {
        Error_Report("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    Value_InitReal(&result, Sprite_Duplicate(index));
}

// The kinds a copy between two sprites refuses, destination before source and vector before skeleton; reports
// the first that applies.
bool RefusedPair(const char* builtin, const CSprite* destination, const CSprite* source) {
    // The row order decides which text is reported when several apply. With a skeleton destination
    // and a vector source, row two matches first and the source's vector text is shown.
    const struct {
        const CSprite* sprite;
        int32_t kind;
        const char* what;
    } refusals[] = {
        {destination, eSpriteKind_Vector, "not supported for vector sprites - destination sprite is a vector sprite"},
        {source, eSpriteKind_Vector, "not supported for vector sprites - source sprite is a vector sprite"},
        {destination, eSpriteKind_Skeleton,
         "not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {source, eSpriteKind_Skeleton, "not supported for skeleton based sprites - source sprite is a skeleton sprite"},
    };
    for (const auto& refusal : refusals) {
        if (refusal.sprite->kind == refusal.kind) {
            Error_Report((std::string(builtin) + ": " + refusal.what).c_str(), false);
            return true;
        }
    }
    return false;
}

void F_SpriteMerge(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CSprite* destination = Sprite_Get(QBGI32(args, 0));
    const CSprite* source = Sprite_Get(QBGI32(args, 1));
    // Must come before RefusedPair, which dereferences both pointers.
    if (destination == nullptr || source == nullptr) {
        Error_Report("Cannot merge to or from non-existing sprite", false);
        return;
    }
    if (!RefusedPair("sprite_merge", destination, source)) destination->Merge(*source);
}

void F_SpriteAssign(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t to = QBGI32(args, 0), from = QBGI32(args, 1);
    const CSprite* destination = Sprite_Get(to);
    const CSprite* source = Sprite_Get(from);
    if (destination == nullptr || source == nullptr) {
        Error_Report("Cannot assign to or from non-existing sprite", false);
        return;
    }
    if (RefusedPair("sprite_assign", destination, source)) return;
    // Takes indices rather than the pointers above, which serve only for the checks.
    if (!Sprite_Assign(to, from)) Error_Report("Error assigning a sprite.", false);
}

void F_SpriteSetAlphaFromSprite(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CSprite* destination = Sprite_Get(QBGI32(args, 0));
    const CSprite* source = Sprite_Get(QBGI32(args, 1));
    // Ends quietly when either sprite is missing, unlike merge and assign, which report it.
    if (destination == nullptr || source == nullptr) return;
    if (destination->kind != eSpriteKind_Bitmap) {
        Error_Report("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
                     "sprite",
                     false);
        return;
    }
    if (source->kind != eSpriteKind_Bitmap) {
        Error_Report("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency "
                     "from is a vector sprite",
                     false);
        return;
    }
    destination->SetAlphaFromSprite(*source);
}

void F_SpriteSave(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Held before the file name is read, for the same reason as in F_SpriteReplace.
    const HeldResource<CSprite> given = Sprite_Hold(QBGI32(args, 0));
    const int32_t frame = QBGI32(args, 1);
    const char* file = QBGS(args, 2);
    // The file name's text form (a struct's toString) may have deleted the sprite.
    const CSprite* sprite = Sprite_Live(given);
    if (sprite == nullptr) return;
    if (sprite->kind != eSpriteKind_Bitmap) {
        Error_Report("sprite_save: not supported for vector sprites", false);
        return;
    }
    // FrameBitmap doesn't wrap, so a frame out of range ends here, as does a sprite still drawn
    // from the data file's pages without pixel copies.
    const SpriteBitmap* bitmap = sprite->FrameBitmap(frame);
    if (bitmap == nullptr) {
        DebugConsole().Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    // A null file name becomes an empty path instead of being passed on, and an empty path ends
    // the save without a message.
    const std::string path = file != nullptr ? LoadSave_WritePath(file) : std::string();
    if (path.empty()) return;
    // On a little-endian machine the 0xAABBGGRR words lie in memory as red, green, blue, alpha
    // bytes, so the pixels can be passed as bytes without conversion.
    write_png_file(path.c_str(), reinterpret_cast<const uint8_t*>(bitmap->pixels.data()), bitmap->width,
                   bitmap->height);
}

void F_SpriteSaveStrip(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<CSprite> given = Sprite_Hold(QBGI32(args, 0));
    const char* file = QBGS(args, 1);
    const CSprite* sprite = Sprite_Live(given);
    if (sprite == nullptr || file == nullptr) return;
    if (sprite->kind != eSpriteKind_Bitmap) {
        Error_Report("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    if (sprite->frameCount <= 0) return;
    // Frames stand side by side in one row: four frames 32 wide make a strip 128 wide, with frame
    // f starting at column f x 32.
    const int32_t stripWidth = sprite->frameCount * sprite->width, height = sprite->height;
    // Where a frame's copy is smaller than the sprite, the uncovered part of its cell stays opaque
    // black.
    std::vector<uint32_t> strip(static_cast<size_t>(stripWidth) * height, kOpaqueBlack);
    for (int32_t f = 0; f < sprite->frameCount; ++f) {
        // The index is checked before the element is touched, as there may be fewer copies than
        // frames. One missing frame abandons the whole strip, and nothing has been written to disk
        // by then.
        if (f >= static_cast<int32_t>(sprite->bitmaps.size()) || sprite->bitmaps[f].pixels.empty()) {
            DebugConsole().Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        const SpriteBitmap& frame = sprite->bitmaps[f];
        // Rows and columns are both limited to the smaller of frame and sprite, so a larger copy
        // can't spill into the next cell or past the buffer.
        for (int32_t y = 0; y < std::min(height, frame.height); ++y) {
            // The strip steps by its full width and the frame by its own. In a strip of four
            // 32-wide frames, row 2 of frame 1 starts at 2 x 128 + 32 = 288. The 4 is the bytes in
            // a pixel word.
            std::memcpy(&strip[static_cast<size_t>(y) * stripWidth + static_cast<size_t>(f) * sprite->width],
                        &frame.pixels[static_cast<size_t>(y) * frame.width],
                        static_cast<size_t>(std::min(frame.width, sprite->width)) * 4);
        }
    }
    const std::string path = LoadSave_WritePath(file);
    if (path.empty()) return;
    write_png_file(path.c_str(), reinterpret_cast<const uint8_t*>(strip.data()), stripWidth, height);
}

void F_SpriteCollisionMask(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    // A sprite without frames has nothing to make a mask from, so it is passed over without a
    // report.
    if (sprite == nullptr || sprite->frameCount < 1) return;
    if (sprite->kind != eSpriteKind_Bitmap) {
        Error_Report("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    // Turned on whatever the sprite had before, and ahead of the mask creation.
    sprite->precise = true;
    // The shift puts the tolerance in the top byte, where a pixel word keeps its alpha: 63 becomes
    // 0x3F000000. Only the low 8 bits survive, so 256 acts as 0.
    sprite->CreateCollisionMask(Flag(args, 1), QBGI32(args, 2),
                                {QBGI32(args, 3), QBGI32(args, 4), QBGI32(args, 5), QBGI32(args, 6)}, QBGI32(args, 7),
                                static_cast<uint32_t>(QBGI32(args, 8)) << 24);
}

// The first number is the argument count for newer data, the second for older. The functions
// compare argc with these same counts, as in the 9 and 8 passed to CreateFromGrab, so a change
// here must be made there too.
constexpr VersionedBuiltinSpec kSpriteCreationBuiltins[] = {
    {"sprite_add", F_SpriteAdd, 6, 8},
    {"sprite_add_alpha", F_SpriteAddAlpha, kAbsent, 6},
    {"sprite_replace", F_SpriteReplace, 7, 9},
    {"sprite_replace_alpha", F_SpriteReplaceAlpha, kAbsent, 7},
    {"sprite_create_from_screen", F_SpriteCreateFromScreen, 8, 10},
    {"sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 11},
    {"sprite_add_from_screen", F_SpriteAddFromScreen, 7, 5},
    {"sprite_add_from_surface", F_SpriteAddFromSurface, 8, 6},
    {"sprite_add_sprite", F_Unsupported, 1, kAbsent},
    {"sprite_replace_sprite", F_Unsupported, 2, kAbsent},
    {"sprite_save_strip", F_SpriteSaveStrip, 2, kAbsent},
    {"sprite_delete", F_SpriteDelete, 1, 1},
    {"sprite_duplicate", F_SpriteDuplicate, 1, 1},
    {"sprite_assign", F_SpriteAssign, 2, 2},
    {"sprite_merge", F_SpriteMerge, 2, 2},
    {"sprite_save", F_SpriteSave, 3, 3},
    {"sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 2},
    {"sprite_collision_mask", F_SpriteCollisionMask, 9, 9},
};

}  // namespace

std::span<const BuiltinSpec> SpriteCreationBuiltins(uint32_t dataVersion) {
    // The returned span views this vector, so it has to outlive the call. Each call refills it,
    // which makes the span from an earlier call unusable.
    static std::vector<BuiltinSpec> group;
    // Picks the rows and counts that apply to this data version.
    const std::vector<BuiltinSpec> members = Builtins_ForDataVersion(kSpriteCreationBuiltins, dataVersion);
    group.assign(members.begin(), members.end());
    return group;
}
