/*
 * Gives scripts their sprite functions: reading a sprite's facts, changing its origin, box,
 * precision and speed, and loading or releasing its textures. Each handler takes a sprite index
 * from the argument array and, where it needs the sprite itself, looks it up with Sprite_Get and
 * deals with a null answer before touching it. Setters that affect placement or collision write to
 * the shared CSprite first and refresh its instances afterwards, by index. The texture functions
 * funnel into one shared body for a single sprite and one for an array. Two constant tables tie
 * script names to handlers, and the function at the end joins them for the caller.
 */
#include "sprites/sprite_property_builtins.h"

#include <vector>

#include "core/builtin_function.h"
#include "core/debug_console.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "graphics/batcher.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "sprites/graphics_helpers.h"
#include "sprites/sprite.h"
#include "sprites/sprite_refresh.h"
#include "sprites/sprite_table.h"

namespace {

void F_SpriteExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Sprite_Exists(QBGI32(args, 0)) ? 1 : 0);
}

void F_SpriteGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_MakeString(&result, Sprite_GetName(QBGI32(args, 0)));
}

// A getter of one sprite fact: the fact of an existing sprite, -1 for a missing one.
template <auto Fact>
void F_Fact(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Fact is fixed at compile time, so each instantiation, such as F_Fact<Width>, is an ordinary
    // function that fits a row of the constexpr table. A -1 does not by itself prove the sprite
    // missing, since an origin can be -1 too.
    const CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    Value_InitReal(&result, sprite != nullptr ? static_cast<double>(Fact(*sprite)) : -1.0);
}

// The speed getters also print the missing index.
template <auto Fact>
void F_SpeedFact(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    if (sprite == nullptr) {
        DebugConsole().Output("Sprite id %d not found\n", QBGI32(args, 0));
        Value_InitReal(&result, -1);
        return;
    }
    Value_InitReal(&result, static_cast<double>(Fact(*sprite)));
}

// These readers get a sprite already checked for null by F_Fact or F_SpeedFact, so they test
// nothing themselves. A new property takes one reader here and one table row.
int32_t FrameCount(const CSprite& s) { return s.frameCount; }
int32_t Width(const CSprite& s) { return s.width; }
int32_t Height(const CSprite& s) { return s.height; }
int32_t XOrigin(const CSprite& s) { return s.xOrigin; }
int32_t YOrigin(const CSprite& s) { return s.yOrigin; }
int32_t BBoxMode(const CSprite& s) { return s.bboxMode; }
int32_t BBoxLeft(const CSprite& s) { return s.bboxLeft; }
int32_t BBoxTop(const CSprite& s) { return s.bboxTop; }
int32_t BBoxRight(const CSprite& s) { return s.bboxRight; }
int32_t BBoxBottom(const CSprite& s) { return s.bboxBottom; }
int32_t Precise(const CSprite& s) { return s.precise ? 1 : 0; }
int32_t Transparent(const CSprite& s) { return s.transparent ? 1 : 0; }
int32_t Smooth(const CSprite& s) { return s.smooth ? 1 : 0; }
int32_t Preload(const CSprite& s) { return s.preload ? 1 : 0; }
// Returns double, unlike its neighbours, so that a fractional speed such as 0.5 is not cut to 0.
double Speed(const CSprite& s) { return s.playbackSpeed; }
int32_t SpeedType(const CSprite& s) { return s.speedType; }

void F_SpriteSetOffset(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    // The origin is not limited to the frame. Collision tests add it when they map a pixel into
    // the mask, so the masks need no rebuild: at position 100 with origin 4, pixel 98 reads mask
    // column 98 - 100 + 4 = 2.
    sprite->xOrigin = QBGI32(args, 1);
    sprite->yOrigin = QBGI32(args, 2);
    Sprite_RefreshInstances(index);
}

void F_SpriteSetBBox(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    // The sides go in as left, top, right, bottom. SetBBox ignores them unless the box mode is
    // manual, so a script has to set that mode first.
    sprite->SetBBox({QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4)});
    Sprite_RefreshInstances(index);
}

void F_SpriteSetBBoxMode(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    // An unknown mode, negative ones included, or the mode already set leaves the sprite
    // unchanged; otherwise the box is computed anew. The refresh below runs in either case.
    sprite->SetBBoxMode(QBGI32(args, 1));
    Sprite_RefreshInstances(index);
}

void F_SpriteSetPrecise(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    const bool precise = QBGI32(args, 1) > 0;
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    // Stored masks are unpacked only on the first collision test, so an empty masks vector alone
    // does not mean there are none; the stored count is asked as well.
    const bool hasMasks = !sprite->masks.empty() || sprite->storedMaskCount > 0;
    // Bitmap sprites pass because SetPrecise has its own build step for them. Switching precision
    // off is never refused, and a refusal leaves flag, masks and instances as they were.
    if (precise && sprite->kind != eSpriteKind_Bitmap && !hasMasks) {
        Error_Report(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated",
            false);
        return;
    }
    sprite->SetPrecise(precise);
    Sprite_RefreshInstances(index);
}

void F_SpriteSetSpeed(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    if (sprite == nullptr) {
        DebugConsole().Output("Sprite id %d not found\n", QBGI32(args, 0));
        return;
    }
    // Both values are stored as given. Speed touches neither origin, box nor masks, and no
    // instance refresh follows.
    sprite->playbackSpeed = QBGF(args, 1);
    sprite->speedType = QBGI32(args, 2);
}

void F_Zero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 0); }

// Makes a texture resident, or releases its device half (it is made again on next use).
void Residency(TextureObject* texture, bool prefetch) {
    if (texture == nullptr) return;
    if (prefetch) {
        GR_Texture_Prefetch(texture);
    } else {
        GR_Texture_ReleaseDevice(texture);
    }
}

// The texture object of each frame of a bitmap sprite: its page entry's page, else its own slot's.
void BitmapResidency(const CSprite& sprite, bool prefetch) {
    // Frames on the same page reach the same texture object again, and releasing it affects any
    // other sprite drawn from that page.
    for (int32_t frame = 0; frame < sprite.frameCount; ++frame) {
        const TexturePageEntry* entry = sprite.FrameEntry(frame);
        Residency(GR_Texture_GetObject(entry != nullptr ? entry->texture : sprite.FrameSlot(frame)), prefetch);
    }
}

// Vector and skeleton sprites: the line each prints with the built-in's name. No skeleton runtime is built in, so
// a skeleton sprite never has skeleton data. False when the sprite was not a bitmap sprite.
bool OtherKindResidency(const CSprite& sprite, int32_t index, const char* name) {
    if (sprite.kind == eSpriteKind_Vector) {
        DebugConsole().Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
        return false;
    }
    if (sprite.kind == eSpriteKind_Skeleton) {
        DebugConsole().Output("%s: spine sprite does not have skeleton (sprite id %d)\n", name, index);
        return false;
    }
    return true;
}

void Single(TaggedValue& result, TaggedValue* args, bool prefetch) {
    // Preset for the early return on vector and skeleton sprites, which leaves -1. A missing
    // sprite answers 0 here, not the getters' -1.
    Value_InitReal(&result, -1);
    const char* name = prefetch ? "sprite_prefetch" : "sprite_flush";
    const int32_t index = QBGI32(args, 0);
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        DebugConsole().Output("%s: Sprite id %d not found\n", name, index);
        Value_InitReal(&result, 0);
        return;
    }
    // Draws still waiting in the batch may use these textures, so they go out before the release.
    // Prefetching releases nothing and needs no flush.
    if (!prefetch) GR_Batch_Flush();
    if (!OtherKindResidency(*sprite, index, name)) return;
    BitmapResidency(*sprite, prefetch);
    Value_InitReal(&result, 0);
}

// An entry naming a vector or skeleton sprite ends the walk, and the result stays -1.
void Multi(TaggedValue& result, TaggedValue* args, bool prefetch) {
    Value_InitReal(&result, -1);
    const char* name = prefetch ? "sprite_prefetch_multi" : "sprite_flush_multi";
    const bool walked = ResidencyList_Walk(args[0], name, "%s: parameter should be array of sprite indices\n", prefetch,
                                           [&](TaggedValue& cell) {
                                               // The cell is passed as a one-element argument
                                               // array, hence position 0.
                                               const int32_t index = QBGI32(&cell, 0);
                                               const CSprite* sprite = Sprite_Get(index);
                                               if (sprite == nullptr) {
                                                   DebugConsole().Output("%s: Sprite id %d not found\n", name, index);
                                                   // A missing sprite is only reported and the walk
                                                   // goes on. For bitmap, missing, vector, bitmap, the
                                                   // first is handled, the second printed, the third
                                                   // ends the walk and the fourth is not reached; the
                                                   // first stays handled though the result is -1.
                                                   return true;
                                               }
                                               if (!OtherKindResidency(*sprite, index, name)) return false;
                                               BitmapResidency(*sprite, prefetch);
                                               return true;
                                           });
    if (walked) Value_InitReal(&result, 0);
}

void F_SpritePrefetch(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Single(result, args, true);
}
void F_SpriteFlush(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Single(result, args, false);
}
void F_SpritePrefetchMulti(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Multi(result, args, true);
}
void F_SpriteFlushMulti(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Multi(result, args, false);
}

constexpr BuiltinSpec kSpriteSpeedBuiltins[] = {
    {"sprite_set_speed", F_SpriteSetSpeed, 3},
    {"sprite_get_speed", F_SpeedFact<Speed>, 1},
    {"sprite_get_speed_type", F_SpeedFact<SpeedType>, 1},
};

// The number is the script argument count, index included: sprite_set_bbox takes 5, the index and
// four sides. Handlers ignore the count they are passed and read by position, so it must cover the
// highest position read.
constexpr BuiltinSpec kSpritePropertyBuiltins[] = {
    {"sprite_exists", F_SpriteExists, 1},
    {"sprite_get_name", F_SpriteGetName, 1},
    {"sprite_name", F_SpriteGetName, 1},
    {"sprite_get_number", F_Fact<FrameCount>, 1},
    {"sprite_get_width", F_Fact<Width>, 1},
    {"sprite_get_height", F_Fact<Height>, 1},
    {"sprite_get_xoffset", F_Fact<XOrigin>, 1},
    {"sprite_get_yoffset", F_Fact<YOrigin>, 1},
    {"sprite_get_bbox_mode", F_Fact<BBoxMode>, 1},
    {"sprite_get_bbox_left", F_Fact<BBoxLeft>, 1},
    {"sprite_get_bbox_top", F_Fact<BBoxTop>, 1},
    {"sprite_get_bbox_right", F_Fact<BBoxRight>, 1},
    {"sprite_get_bbox_bottom", F_Fact<BBoxBottom>, 1},
    {"sprite_get_precise", F_Fact<Precise>, 1},
    {"sprite_get_transparent", F_Fact<Transparent>, 1},
    {"sprite_get_smooth", F_Fact<Smooth>, 1},
    {"sprite_get_preload", F_Fact<Preload>, 1},
    {"sprite_set_offset", F_SpriteSetOffset, 3},
    {"sprite_set_bbox", F_SpriteSetBBox, 5},
    {"sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2},
    {"sprite_set_precise", F_SpriteSetPrecise, 2},
    {"sprite_prefetch", F_SpritePrefetch, 1},
    {"sprite_flush", F_SpriteFlush, 1},
    {"sprite_prefetch_multi", F_SpritePrefetchMulti, 1},
    {"sprite_flush_multi", F_SpriteFlushMulti, 1},
    {"sprite_get_tpe", F_Zero, 2},
    {"sprite_set_cache_size", F_Zero, 2},
    {"sprite_set_cache_size_ext", F_Zero, 3},
};

}  // namespace

std::span<const BuiltinSpec> SpritePropertyBuiltins(bool version2) {
    static std::vector<BuiltinSpec> group;
    // Assigning instead of appending keeps repeated calls from doubling the rows: 28 without
    // version2, 31 with it. The returned span points into this static vector, so a later call can
    // invalidate or change an earlier span.
    group.assign(std::begin(kSpritePropertyBuiltins), std::end(kSpritePropertyBuiltins));
    if (version2) group.insert(group.end(), std::begin(kSpriteSpeedBuiltins), std::end(kSpriteSpeedBuiltins));
    return group;
}
