/*
 * Implements the script functions that draw sprites or query their texture, plus direct entry
 * points that take plain C++ values instead of an argument array. The table functions turn their
 * arguments into a sprite and a frame, refuse the kinds an operation can't handle, and pass the
 * rest to one CSprite draw or query method. The direct functions look the sprite up by index
 * themselves and resolve a negative frame from the instance. Nothing is kept between calls; room
 * size, draw alpha and the sprite table are read afresh each time.
 */
#include "sprites/sprite_builtins.h"

#include <cmath>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "core/value_conversion.h"
#include "graphics/draw_state.h"
#include "graphics/surface.h"
#include "graphics/texture_slots.h"
#include "sprites/graphics_helpers.h"
#include "sprites/sprite.h"
#include "sprites/sprite_instance.h"
#include "sprites/sprite_table.h"
#include "world/room.h"

namespace {

// Blend colour for the draws whose argument list has no colour; these take the global draw alpha
// as well.
constexpr uint32_t kWhite = 0xFFFFFF;

// With no current room both sizes are 0, so the tiled draws get a 0 by 0 area and no null room is
// read.
float RoomWidth() { return CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->width) : 0.0f; }
float RoomHeight() { return CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->height) : 0.0f; }

// The kinds the part draws refuse, each with its built-in's own text.
bool RefusesKind(const CSprite& sprite, const char* vectorText, const char* skeletonText) {
    // The caller must return on true. The error has already been reported, and the report itself
    // doesn't stop the function.
    if (sprite.kind == eSpriteKind_Vector) {
        Error_Report(vectorText, false);
        return true;
    }
    if (sprite.kind == eSpriteKind_Skeleton) {
        Error_Report(skeletonText, false);
        return true;
    }
    return false;
}

void F_DrawSelf(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue*) { DrawSelf_Direct(self); }

void F_DrawSprite(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    // Arguments 0 and 1 supply the sprite and frame. Both locals start uninitialised, so they may
    // be used only after this returns true; the same holds for the other draws that call it.
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    sprite->Draw(frame, QBGF(args, 2), QBGF(args, 3));
}

void F_DrawSpriteExt(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    // DrawExt takes a float frame because DrawSelf_Direct hands it a fractional image index; here
    // the value is always whole. The colour is read as a signed integer and its bits are
    // reinterpreted as unsigned.
    sprite->DrawExt(static_cast<float>(frame), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                    QBGF(args, 6), static_cast<uint32_t>(QBGI32(args, 7)), QBGF(args, 8));
}

void F_DrawSpriteGeneral(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    if (RefusesKind(*sprite, "draw_sprite_general: not supported for vector sprites",
                    "draw_sprite_general: not supported for skeleton based sprites")) {
        return;
    }
    // Arguments 2 to 5 are the source rectangle, 6 and 7 the position, 8 and 9 the scale, 10 the
    // angle, 11 to 14 the four colours and 15 the alpha, which makes the 16 the table declares.
    sprite->DrawGeneral(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                        QBGF(args, 7), QBGF(args, 8), QBGF(args, 9), QBGF(args, 10),
                        static_cast<uint32_t>(QBGI32(args, 11)), static_cast<uint32_t>(QBGI32(args, 12)),
                        static_cast<uint32_t>(QBGI32(args, 13)), static_cast<uint32_t>(QBGI32(args, 14)),
                        QBGF(args, 15));
}

void F_DrawSpritePart(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    if (RefusesKind(*sprite, "draw_sprite_part: not supported for vector sprites",
                    "draw_sprite_part: not supported for skeleton based sprites")) {
        return;
    }
    // The plain form is the extended one with scale 1, white and the current draw alpha, so both
    // share DrawPart.
    sprite->DrawPart(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                     QBGF(args, 7), 1.0f, 1.0f, kWhite, GR_GetDrawAlpha());
}

void F_DrawSpritePartExt(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    if (RefusesKind(*sprite, "draw_sprite_part_ext: not supported for vector sprites",
                    "draw_sprite_part_ext: not supported for skeleton based sprites")) {
        return;
    }
    sprite->DrawPart(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                     QBGF(args, 7), QBGF(args, 8), QBGF(args, 9), static_cast<uint32_t>(QBGI32(args, 10)),
                     QBGF(args, 11));
}

// This draw ignores self and reads the frame directly, so a negative frame isn't replaced by an
// image index here. It reaches DrawPos as given, where wrapping by the frame count applies: -1 on
// a four-frame sprite becomes 3.
void F_DrawSpritePos(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    const int32_t frame = QBGI32(args, 1);
    if (sprite == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    if (RefusesKind(*sprite, "draw_sprite_pos: not supported for vector sprites",
                    "draw_sprite_pos: not supported for skeleton based sprites")) {
        return;
    }
    // Arguments 2 to 9 are four corners as x, y pairs, and 10 is the alpha.
    sprite->DrawPos(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                    QBGF(args, 7), QBGF(args, 8), QBGF(args, 9), 0xFFFFFFFFu, QBGF(args, 10));
}

void F_DrawSpriteStretched(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    sprite->DrawStretched(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), kWhite,
                          GR_GetDrawAlpha());
}

void F_DrawSpriteStretchedExt(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    sprite->DrawStretched(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                          static_cast<uint32_t>(QBGI32(args, 6)), QBGF(args, 7));
}

void F_DrawSpriteTiled(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    // Tiling runs both ways over a rectangle from 0, 0 to the room's size. The position only
    // shifts the pattern; it doesn't move the rectangle.
    sprite->DrawTiled(frame, QBGF(args, 2), QBGF(args, 3), 1.0f, 1.0f, true, true, 0.0f, 0.0f, RoomWidth(),
                      RoomHeight(), kWhite, GR_GetDrawAlpha());
}

void F_DrawSpriteTiledExt(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSprite* sprite;
    int32_t frame;
    if (!Sprite_ReadDrawArgs(self, args, sprite, frame)) return;
    sprite->DrawTiled(frame, QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), true, true, 0.0f, 0.0f,
                      RoomWidth(), RoomHeight(), static_cast<uint32_t>(QBGI32(args, 6)), QBGF(args, 7));
}

// The frame and sprite of the texture queries: a negative frame is the floor of self's image index.
CSprite* TextureQuerySprite(CInstance* self, TaggedValue* args, int32_t& frame) {
    frame = QBGI32(args, 1);
    // Without an instance the negative frame is kept and wrapped later. Flooring matters below
    // zero: an index of -0.5 gives -1, which wraps to the last frame, while truncation would give
    // 0.
    if (frame < 0 && Self_Instance(self) != nullptr) {
        frame = Real_TruncateInt32(std::floor(static_cast<double>(CInstance_RescaleImageIndex(self))));
    }
    CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    if (sprite == nullptr) Error_Report("Trying to get texture from non-existing sprite.", false);
    return sprite;
}

void F_SpriteGetUVs(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    int32_t frame;
    const CSprite* sprite = TextureQuerySprite(self, args, frame);
    if (sprite == nullptr) return;
    // Checked before any page entry is read. As with a missing sprite, the result isn't written on
    // this path.
    if (sprite->kind != eSpriteKind_Bitmap) {
        Error_Report("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    // WrapFrame takes a remainder by the frame count, so a count of 0 must be ruled out first. A
    // null entry then carries through to a null page.
    const TexturePageEntry* entry =
        sprite->HasPageEntries() && sprite->frameCount > 0 ? sprite->FrameEntry(sprite->WrapFrame(frame)) : nullptr;
    const TextureSlot* page = entry != nullptr ? GR_Texture_GetSlot(entry->texture) : nullptr;
    // Covers sprites without page entries, frames without one, and pages with no slot or no size.
    // Past this test entry is not null, and the page sizes are valid divisors.
    if (!sprite->HasPageEntries() || page == nullptr || page->width <= 0 || page->height <= 0) {
        // The whole texture from 0, 0 to 1, 1, with no offset and nothing trimmed, in the same
        // order as the array below.
        const double whole[] = {0, 0, 1, 1, 0, 0, 1, 1};
        ReturnRealArray(result, whole);
        return;
    }
    // Held as doubles so the divisions below keep their fractions.
    const double w = page->width, h = page->height;
    // The first four values are left, top, right and bottom as fractions of the page, the next two
    // the target offset in pixels, the last two the stored size over the untrimmed size. On a page
    // 2048 wide, source x 512 and target width 64 give 0.25 and 576 / 2048 = 0.28125; a source
    // width of 64 from an untrimmed 80 gives 0.8.
    const double uvs[] = {entry->sourceX / w,
                          entry->sourceY / h,
                          (entry->sourceX + entry->targetWidth) / w,
                          (entry->sourceY + entry->targetHeight) / h,
                          static_cast<double>(entry->targetX),
                          static_cast<double>(entry->targetY),
                          static_cast<double>(entry->sourceWidth) / entry->untrimmedWidth,
                          static_cast<double>(entry->sourceHeight) / entry->untrimmedHeight};
    ReturnRealArray(result, uvs);
}

void F_SpriteGetTexture(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    int32_t frame;
    const CSprite* sprite = TextureQuerySprite(self, args, frame);
    if (sprite == nullptr) return;
    if (RefusesKind(*sprite, "sprite_get_texture: not supported for vector sprites",
                    "sprite_get_texture: not supported for skeleton based sprites")) {
        // The same -1 that GetTexture returns for a sprite without frames, so a script sees one
        // value for both cases.
        Value_InitReal(&result, -1);
        return;
    }
    // Page entries reach scripts as handles of the entry table, never as addresses.
    Value_InitReal(&result, sprite->GetTexture(frame));
}

// The number is the argument count a function needs, one more than the highest index its code
// reads. Change both together, since the functions index args without checking a count.
constexpr BuiltinSpec kSpriteDrawBuiltins[] = {
    {"draw_self", OnSelfInstance<F_DrawSelf>, 0},
    {"draw_sprite", F_DrawSprite, 4},
    {"draw_sprite_ext", F_DrawSpriteExt, 9},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16},
    {"draw_sprite_part", F_DrawSpritePart, 8},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12},
    {"draw_sprite_pos", F_DrawSpritePos, 11},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8},
    {"sprite_get_uvs", F_SpriteGetUVs, 2},
    {"sprite_get_texture", F_SpriteGetTexture, 2},
};

// The direct draws' sprite: a missing one ends the game with the sprite's index.
CSprite* DirectSprite(int32_t index) {
    CSprite* sprite = Sprite_Get(index);
    // The null is still returned after the raise, and each direct draw tests for it before using
    // the pointer.
    if (sprite == nullptr) Error_Raise("Unable to render sprite %d\n", index);
    return sprite;
}

// Truncates where the texture queries floor: image index 2.9 gives 2, and -0.5 gives 0. With no
// instance the negative frame passes through and is wrapped by the draw.
int32_t DirectFrame(const CInstance* instance, int32_t frame) {
    return frame < 0 && instance != nullptr ? Real_TruncateInt32(instance->imageIndex) : frame;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinSpec> SpriteDrawBuiltins() { return kSpriteDrawBuiltins; }

void DrawSelf_Direct(CInstance* instance) {
    // A null instance becomes a null sprite, so the one test below covers both and instance can be
    // dereferenced after it.
    CSprite* sprite = instance != nullptr ? Sprite_Get(instance->spriteIndex) : nullptr;
    if (sprite == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    // The image index goes in with its fraction, unlike the direct draws below, which truncate it
    // first.
    sprite->DrawExt(instance->imageIndex, instance->x, instance->y, instance->imageXscale, instance->imageYscale,
                    instance->imageAngle, instance->imageBlend, instance->imageAlpha);
}

void DrawSprite_Direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y) {
    if (CSprite* s = DirectSprite(sprite); s != nullptr) s->Draw(DirectFrame(instance, frame), x, y);
}

void DrawSpriteExt_Direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y, float xscale,
                          float yscale, float angle, int32_t colour, float alpha) {
    if (CSprite* s = DirectSprite(sprite); s != nullptr) {
        // The mask keeps the three colour bytes and drops the top one, so -1 becomes 0xFFFFFF,
        // white. Opacity comes from alpha alone.
        s->DrawExt(static_cast<float>(DirectFrame(instance, frame)), x, y, xscale, yscale, angle,
                   static_cast<uint32_t>(colour) & 0xFFFFFF, alpha);
    }
}

void DrawSpritePart_Direct(CInstance* instance, int32_t sprite, int32_t frame, float left, float top, float width,
                           float height, float x, float y) {
    if (CSprite* s = DirectSprite(sprite); s != nullptr) {
        s->DrawPart(DirectFrame(instance, frame), left, top, width, height, x, y, 1.0f, 1.0f, kWhite,
                    GR_GetDrawAlpha());
    }
}

int32_t MakeColourRGB_Direct(int32_t red, int32_t green, int32_t blue) {
    // Unsigned arithmetic wraps where signed would overflow. 255, 128, 0 gives 255 + 32768 =
    // 33023. A component above 255 carries into the next one: red 300 alone gives 300, which reads
    // back as red 44, green 1.
    return static_cast<int32_t>(static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                                static_cast<uint32_t>(blue) * 65536u);
}

bool SurfaceSetTarget_Direct(int32_t surface) { return Surface_SetTarget(0, surface); }
