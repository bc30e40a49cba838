/*
 * Turns script calls on backgrounds into calls on the background table and on single backgrounds,
 * and lists them by script name for the chosen data version. Arguments are read by position from
 * args, and an answer, when there is one, goes into result. The create functions append an empty
 * background first and fill it by index, so a failed fill still answers the new index. Drawing
 * first resolves argument 0 to a sprite or a background. Reading a name can run script code that
 * deletes the background, so replacing and saving hold it first and check it again afterwards.
 */
#include "world/background_builtins.h"

#include <string>
#include <vector>

#include "core/debug_console.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "datafile/game_data.h"
#include "files/load_save.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "sprites/graphics_helpers.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/background.h"
#include "world/room.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Stands in the table below in place of an argument count, for a data version that does not have
// the function.
constexpr int32_t kAbsent = kBuiltinAbsent;

// With no current room both sizes are 0, so a tiled draw is handed an area of no extent instead of
// reading through a null room.
float RoomWidth() { return CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->width) : 0.0f; }
float RoomHeight() { return CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->height) : 0.0f; }
// The number is read as signed and then reinterpreted, so a negative argument wraps modulo 2^32:
// -1 becomes 0xFFFFFFFF.
uint32_t Colour(TaggedValue* args, int n) { return static_cast<uint32_t>(QBGI32(args, n)); }
// An optional flag: read when given, else true.
bool OptionalFlag(int argc, TaggedValue* args, int n) { return argc > n ? QBGB(args, n) : true; }

// What a drawing built-in draws: in version-2 data frame 0 of the sprite of that index, else the background.
struct DrawTarget {
    CSprite* sprite = nullptr;
    CBackground* background = nullptr;
};

// On true exactly one of the two pointers is set, which is why callers test only sprite and use
// background unchecked in their else branch. On false the error is already reported and the caller
// just returns.
bool FindDrawTarget(TaggedValue* args, DrawTarget& target) {
    const int32_t index = QBGI32(args, 0);
    // The data format alone decides which table the index refers to. A version-2 index with no
    // sprite is not looked up among the backgrounds.
    if (gameData.header.newFormat) {
        target.sprite = Sprite_Get(index);
    } else {
        target.background = Background_Get(index);
    }
    if (target.sprite != nullptr || target.background != nullptr) return true;
    Error_Report("Trying to draw non-existing background.", false);
    return false;
}

void F_BackgroundExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Background_Exists(QBGI32(args, 0)) ? 1 : 0);
}

void F_BackgroundGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // A missing index still answers a string, because Background_GetName gives "<undefined>" for
    // it.
    Value_SetString(&result, Background_GetName(QBGI32(args, 0)));
}

template <typename Read>
void AnswerField(TaggedValue& result, TaggedValue* args, Read read) {
    const CBackground* b = Background_Get(QBGI32(args, 0));
    Value_InitReal(&result, b != nullptr ? read(*b) : -1.0);
}

void F_BackgroundGetWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerField(result, args, [](const CBackground& b) { return b.width; });
}
void F_BackgroundGetHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerField(result, args, [](const CBackground& b) { return b.height; });
}
void F_BackgroundGetTransparent(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerField(result, args, [](const CBackground& b) { return b.transparent ? 1 : 0; });
}
void F_BackgroundGetSmooth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerField(result, args, [](const CBackground& b) { return b.smooth ? 1 : 0; });
}
void F_BackgroundGetPreload(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerField(result, args, [](const CBackground& b) { return b.preload ? 1 : 0; });
}

void F_BackgroundSetAlphaFromBackground(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CBackground* target = Background_Get(QBGI32(args, 0));
    const CBackground* source = Background_Get(QBGI32(args, 1));
    // When either index has no background the call does nothing and reports nothing.
    if (target != nullptr && source != nullptr) target->SetAlphaFrom(*source);
}

// The index is answered before the fill. The lookup that follows needs no null check, since
// Background_Create has just put a background in that slot.
void F_BackgroundCreateColour(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const int32_t index = Background_Create();
    Value_InitReal(&result, index);
    Background_Get(index)->CreateColour(QBGI32(args, 0), QBGI32(args, 1), Colour(args, 2),
                                        OptionalFlag(argc, args, 3));
}

// Works as F_BackgroundCreateColour does, with two colours and the gradient kind of argument 4,
// which is passed on as a plain number. The optional flag is argument 5 here, because the required
// arguments take up 0 to 4.
void F_BackgroundCreateGradient(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const int32_t index = Background_Create();
    Value_InitReal(&result, index);
    Background_Get(index)->CreateGradient(QBGI32(args, 0), QBGI32(args, 1), Colour(args, 2), Colour(args, 3),
                                          QBGI32(args, 4), OptionalFlag(argc, args, 5));
}

// A new background from a pixel block (the caller's, freed here); none leaves it empty.
void CreateFromBlock(int32_t index, uint8_t* block, int32_t w, int32_t h, bool remove, bool smooth, bool preload,
                     bool keepAlpha) {
    if (block != nullptr) Background_Get(index)->CreateFromBlock(block, w, h, remove, smooth, preload, keepAlpha);
}

void F_BackgroundCreateFromScreen(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const int32_t index = Background_Create();
    Value_InitReal(&result, index);
    // From here on each early return leaves the new background in the table, empty, with its index
    // already answered.
    if (argc != 6 && argc != 7) return;
    const int32_t w = QBGI32(args, 2), h = QBGI32(args, 3);
    // The size is checked before the back buffer is read, so no block is requested for an area
    // that is empty or too large.
    if (w <= 0 || h <= 0 || !Image_MadeSizeFits("background_create_from_screen", w, h)) return;
    uint8_t* block = GR_ReadBackBuffer(QBGI32(args, 0), QBGI32(args, 1), w, h);
    const bool remove = QBGR(args, 4) > 0, smooth = QBGR(args, 5) > 0;
    // The two call forms differ in more than the preload flag. With six arguments preload is off
    // and alpha is kept unless the background colour is removed; with seven, argument 6 gives
    // preload and alpha is not kept.
    if (argc == 6) {
        CreateFromBlock(index, block, w, h, remove, smooth, false, !remove);
    } else {
        CreateFromBlock(index, block, w, h, remove, smooth, QBGR(args, 6) > 0, false);
    }
}

void F_BackgroundCreateFromSurface(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const int32_t index = Background_Create();
    Value_InitReal(&result, index);
    const int32_t w = QBGI32(args, 3), h = QBGI32(args, 4);
    // A size that does not fit gives a null block, which CreateFromBlock skips, so the answer is
    // still the index of an empty background.
    uint8_t* block = Image_MadeSizeFits("background_create_from_surface", w, h)
                         ? Surface_GrabBitmap(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), w, h)
                         : nullptr;
    const bool remove = QBGB(args, 5);
    // Keeping alpha is the opposite of removing the background here, whatever the argument count.
    // A missing argument 7 counts as preload on.
    CreateFromBlock(index, block, w, h, remove, QBGB(args, 6), OptionalFlag(argc, args, 7), !remove);
}

// Answers -1 when the name is null or the file is not found. Once the file or URL has been
// accepted the answer is the new index, even if the image cannot be loaded or is still
// downloading.
void F_BackgroundAdd(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, Background_AddFromFile(QBGS(args, 0), QBGB(args, 1), QBGB(args, 2),
                                                   OptionalFlag(argc, args, 3)));
}

void F_BackgroundAddAlpha(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Background_AddAlpha(QBGS(args, 0), QBGB(args, 1)));
}

// Shared by names that are registered for only one of the data versions. It reads no arguments, so
// one body serves both of their argument counts.
void F_Unsupported(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, -1);
    DebugConsole().Output("unsupported function\n");
}

// Whether the background of argument 0 is there to replace once its file name (argument 1) was read into name:
// the name's text form (a struct's toString) may have deleted it. The error when it is not.
bool ReplacementRead(TaggedValue* args, const char*& name) {
    // Remembers both the index and the background found there, so that the check after the name is
    // read can tell whether it is still in place.
    const HeldResource<CBackground> given = Background_Hold(QBGI32(args, 0));
    // The name is read only for a live background; otherwise name stays null and the second check
    // fails as well, so a single error covers both cases.
    if (Background_Live(given) != nullptr) name = QBGS(args, 1);
    if (Background_Live(given) != nullptr) return true;
    Error_Report("Trying to replace non-existing background.", false);
    return false;
}

void F_BackgroundReplace(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Set first so that the early return below, after the error has been reported, answers 0.
    Value_InitReal(&result, 0);
    const char* name = nullptr;
    if (!ReplacementRead(args, name)) return;
    // Also answers 0 for a URL: Background_Replace returns false once the download is requested,
    // and the image arrives later.
    Value_InitReal(&result, Background_Replace(QBGI32(args, 0), name, QBGB(args, 2), QBGB(args, 3),
                                               OptionalFlag(argc, args, 4)));
}

void F_BackgroundReplaceAlpha(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 0);
    const char* name = nullptr;
    if (!ReplacementRead(args, name)) return;
    Value_InitReal(&result, Background_ReplaceAlpha(QBGI32(args, 0), name, QBGB(args, 2)));
}

void F_BackgroundDelete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    // Background_Delete would refuse a missing index by itself; checking here is what adds the
    // error message.
    if (!Background_Exists(index)) {
        Error_Report("Trying to delete non-existing background.", false);
        Value_InitReal(&result, 0);
        return;
    }
    Value_InitReal(&result, Background_Delete(index) ? 1 : 0);
}

// Answers the index of the copy, or -1 with an error when there is nothing to copy. -1 is used
// because 0 is a valid background index.
void F_BackgroundDuplicate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    if (!Background_Exists(index)) {
        Error_Report("Trying to duplicate non-existing background.", false);
        Value_InitReal(&result, -1);
        return;
    }
    Value_InitReal(&result, Background_Duplicate(index));
}

void F_BackgroundAssign(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Fails when the source is missing or the destination lies outside the table. An empty slot
    // inside the table is a valid destination and gets a background made for it.
    if (!Background_Assign(QBGI32(args, 0), QBGI32(args, 1))) Error_Report("Error assigning a background.", false);
}

void F_BackgroundSave(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The hold has to come before the name is read; a lookup made only afterwards could not tell
    // the background that was asked for from another one now at the same index.
    const HeldResource<CBackground> given = Background_Hold(QBGI32(args, 0));
    const char* name = QBGS(args, 1);
    // The name's text form (a struct's toString) may have deleted the background.
    const CBackground* b = Background_Live(given);
    if (b == nullptr || name == nullptr) {
        Error_Report("Trying to save non-existing background bitmap.", false);
        return;
    }
    // A background can exist without a bitmap in memory. That is logged to the console and not
    // raised as an error, and no file is written.
    if (b->bitmap == nullptr) {
        DebugConsole().Output("background_save() failed - no bitmap data available\n");
        return;
    }
    const std::string path = LoadSave_WritePath(name);
    // An empty path means there is nowhere to write, and the call ends quietly.
    if (path.empty()) return;
    write_png_file(path.c_str(), reinterpret_cast<const uint8_t*>(b->bitmap->pixels.data()), b->bitmap->width,
                   b->bitmap->height);
}

// The texture object behind a background's handle: its page's for an entry, else its slot's.
TextureObject* TextureOf(const CBackground& b) {
    return GR_Texture_GetObject(b.entry != nullptr ? b.entry->texture : b.texture);
}

// For a background with a page entry this acts on the whole texture page, so everything else drawn
// from that page is affected too. A background without a texture object is passed over.
void Residency(const CBackground& b, bool prefetch) {
    TextureObject* texture = TextureOf(b);
    if (texture == nullptr) return;
    if (prefetch) {
        GR_Texture_Prefetch(texture);
    } else {
        GR_Texture_ReleaseDevice(texture);
    }
}

// Shared by the prefetch and flush of one background. A missing id is logged and answers 0, the
// same as success, so a script cannot tell the two apart by the result.
void Single(TaggedValue& result, TaggedValue* args, bool prefetch) {
    Value_InitReal(&result, -1);
    const int32_t index = QBGI32(args, 0);
    const CBackground* b = Background_Get(index);
    const char* name = prefetch ? "background_prefetch" : "background_flush";
    if (b == nullptr) {
        DebugConsole().Output("%s: Background id %d not found\n", name, index);
        Value_InitReal(&result, 0);
        return;
    }
    // Draws still waiting in the batch may use this texture, so they are sent out before its
    // device copy is released. Prefetching takes nothing away and needs no flush.
    if (!prefetch) GR_Batch_Flush();
    Residency(*b, prefetch);
    Value_InitReal(&result, 0);
}

void Multi(TaggedValue& result, TaggedValue* args, bool prefetch) {
    // Stays as the answer when the walk reports failure, for example because argument 0 is not an
    // array.
    Value_InitReal(&result, -1);
    const char* name = prefetch ? "background_prefetch_multi" : "background_flush_multi";
    const bool walked = ResidencyList_Walk(
        args[0], name, "%s: the parameter should be an array of background indices\n", prefetch, [&](TaggedValue& cell) {
            // The cell is treated as an argument list of length one, hence position 0.
            const int32_t index = QBGI32(&cell, 0);
            if (const CBackground* b = Background_Get(index); b != nullptr) {
                Residency(*b, prefetch);
            } else {
                DebugConsole().Output("%s: Background id %d not found\n", name, index);
            }
            // A missing id has only been logged, and the cell still answers true, so it counts the
            // same as one that was found.
            return true;
        });
    if (walked) Value_InitReal(&result, 0);
}

void F_BackgroundPrefetch(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Single(result, args, true);
}
void F_BackgroundFlush(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Single(result, args, false);
}
void F_BackgroundPrefetchMulti(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Multi(result, args, true);
}
void F_BackgroundFlushMulti(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Multi(result, args, false);
}

// With no such background the error is reported and result is left as it came in.
void F_BackgroundGetTexture(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CBackground* b = Background_Get(QBGI32(args, 0));
    if (b == nullptr) {
        Error_Report("Trying to get texture from non-existing background.", false);
        return;
    }
    // Page entries reach scripts as handles of the entry table, never as addresses.
    Value_InitReal(&result, b->GetTexture());
}

// Answers eight numbers: left, top, right and bottom as fractions of the texture page, then the
// trim offset in pixels, then the share of the untrimmed width and height that is stored.
void F_BackgroundGetUVs(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CBackground* b = Background_Get(QBGI32(args, 0));
    if (b == nullptr) {
        Error_Report("Trying to get texture from non-existing background.", false);
        return;
    }
    const TexturePageEntry* e = b->entry;
    const TextureSlot* page = e != nullptr ? GR_Texture_GetSlot(e->texture) : nullptr;
    // These tests keep the divisions below from dividing by zero. They also cover backgrounds
    // drawn from their own texture slot, which have no entry.
    if (page == nullptr || page->width <= 0 || page->height <= 0 || e->untrimmedWidth == 0 ||
        e->untrimmedHeight == 0) {
        // The whole texture from 0,0 to 1,1, with no trim offset and nothing trimmed away.
        const double whole[] = {0, 0, 1, 1, 0, 0, 1, 1};
        ReturnRealArray(result, whole);
        return;
    }
    const float u = 1.0f / static_cast<float>(page->width), v = 1.0f / static_cast<float>(page->height);
    // On a page 256 wide, sourceX 64 and targetWidth 32 give a left edge of 64/256 = 0.25 and a
    // right edge of 96/256 = 0.375. With sourceWidth 32 and untrimmedWidth 40 the seventh value is
    // 0.8.
    const double values[] = {
        e->sourceX * u,
        e->sourceY * v,
        (e->sourceX + e->targetWidth) * u,
        (e->sourceY + e->targetHeight) * v,
        static_cast<double>(e->targetX),
        static_cast<double>(e->targetY),
        static_cast<double>(e->sourceWidth) / e->untrimmedWidth,
        static_cast<double>(e->sourceHeight) / e->untrimmedHeight,
    };
    ReturnRealArray(result, values);
}

// Takes no colour or alpha from the script. A sprite is drawn with frame 0, the only frame these
// functions use.
void F_DrawBackground(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawTarget t;
    if (!FindDrawTarget(args, t)) return;
    if (t.sprite != nullptr) {
        t.sprite->Draw(0, QBGF(args, 1), QBGF(args, 2));
    } else {
        t.background->Draw(QBGF(args, 1), QBGF(args, 2));
    }
}

void F_DrawBackgroundExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawTarget t;
    if (!FindDrawTarget(args, t)) return;
    const float x = QBGF(args, 1), y = QBGF(args, 2), xs = QBGF(args, 3), ys = QBGF(args, 4), r = QBGF(args, 5);
    if (t.sprite != nullptr) {
        // Colour and alpha are read inside each branch, but from the same positions 6 and 7, so
        // both kinds of target see the same arguments.
        t.sprite->DrawExt(0.0f, x, y, xs, ys, r, Colour(args, 6), QBGF(args, 7));
    } else {
        t.background->DrawExt(x, y, xs, ys, r, Colour(args, 6), QBGF(args, 7));
    }
}

// Common body of the plain and extended calls. Colour and alpha come in as parameters because only
// the extended call has them among its arguments.
void DrawStretched(TaggedValue* args, uint32_t colour, float alpha) {
    DrawTarget t;
    if (!FindDrawTarget(args, t)) return;
    const float x = QBGF(args, 1), y = QBGF(args, 2), w = QBGF(args, 3), h = QBGF(args, 4);
    if (t.sprite != nullptr) {
        t.sprite->DrawStretched(0, x, y, w, h, colour, alpha);
    } else {
        t.background->DrawStretched(x, y, w, h, colour, alpha);
    }
}

void F_DrawBackgroundStretched(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // White leaves the image untinted, and the current draw alpha takes the place of the missing
    // alpha argument. The plain part and tiled calls do the same.
    DrawStretched(args, kWhite, GR_GetDrawAlpha());
}
void F_DrawBackgroundStretchedExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawStretched(args, Colour(args, 5), QBGF(args, 6));
}

// Arguments 1 to 4 are the part to cut out and 5 and 6 the place to draw it, in both calls that
// come here. The extended call adds scales, colour and alpha from position 7 on.
void DrawPart(TaggedValue* args, float xscale, float yscale, uint32_t colour, float alpha) {
    DrawTarget t;
    if (!FindDrawTarget(args, t)) return;
    const float l = QBGF(args, 1), top = QBGF(args, 2), w = QBGF(args, 3), h = QBGF(args, 4);
    const float x = QBGF(args, 5), y = QBGF(args, 6);
    if (t.sprite != nullptr) {
        t.sprite->DrawPart(0, l, top, w, h, x, y, xscale, yscale, colour, alpha);
    } else {
        t.background->DrawPart(l, top, w, h, x, y, xscale, yscale, colour, alpha);
    }
}

void F_DrawBackgroundPart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawPart(args, 1.0f, 1.0f, kWhite, GR_GetDrawAlpha());
}
void F_DrawBackgroundPartExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawPart(args, QBGF(args, 7), QBGF(args, 8), Colour(args, 9), QBGF(args, 10));
}

void F_DrawBackgroundGeneral(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawTarget t;
    if (!FindDrawTarget(args, t)) return;
    // Nine floats (the part, the place, the scales and the rotation), the four corner colours, then the alpha.
    float f[9];
    // The shift by one skips the background index: f[0] is argument 1 and f[8], the rotation, is
    // argument 9. The colours then start at 10 and the alpha is 14, which makes the 15 arguments
    // registered for this function.
    for (int i = 0; i < 9; ++i) f[i] = QBGF(args, i + 1);
    const uint32_t c1 = Colour(args, 10), c2 = Colour(args, 11), c3 = Colour(args, 12), c4 = Colour(args, 13);
    const float alpha = QBGF(args, 14);
    if (t.sprite != nullptr) {
        t.sprite->DrawGeneral(0, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c1, c2, c3, c4, alpha);
    } else {
        t.background->DrawGeneral(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c1, c2, c3, c4, alpha);
    }
}

// Repeats the image in both directions over an area from 0,0 to the size of the current room, with
// x and y placing the pattern.
void DrawTiled(TaggedValue* args, float xscale, float yscale, uint32_t colour, float alpha) {
    DrawTarget t;
    if (!FindDrawTarget(args, t)) return;
    const float x = QBGF(args, 1), y = QBGF(args, 2);
    if (t.sprite != nullptr) {
        t.sprite->DrawTiled(0, x, y, xscale, yscale, true, true, 0.0f, 0.0f, RoomWidth(), RoomHeight(), colour,
                            alpha);
    } else {
        t.background->DrawTiled(x, y, xscale, yscale, true, true, 0.0f, 0.0f, RoomWidth(), RoomHeight(), colour,
                                alpha);
    }
}

void F_DrawBackgroundTiled(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawTiled(args, 1.0f, 1.0f, kWhite, GR_GetDrawAlpha());
}
void F_DrawBackgroundTiledExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DrawTiled(args, QBGF(args, 3), QBGF(args, 4), Colour(args, 5), QBGF(args, 6));
}

// Each row gives a name, its function and one argument count per data version. Where the counts
// differ, the extra argument is an optional one that the function detects through argc:
// background_add takes 3 or 4, and with 3 its preload flag defaults to true. Several names may
// share one function, as the background and tileset queries do.
constexpr VersionedBuiltinSpec kBackgroundBuiltins[] = {
    {"background_exists", F_BackgroundExists, 1, 1},
    {"background_get_name", F_BackgroundGetName, 1, 1},
    {"background_name", F_BackgroundGetName, 1, 1},
    {"tileset_get_name", F_BackgroundGetName, 1, 1},
    {"background_get_width", F_BackgroundGetWidth, 1, 1},
    {"background_get_height", F_BackgroundGetHeight, 1, 1},
    {"background_get_transparent", F_BackgroundGetTransparent, 1, 1},
    {"background_get_smooth", F_BackgroundGetSmooth, 1, 1},
    {"background_get_preload", F_BackgroundGetPreload, 1, 1},
    {"background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2, 2},
    {"background_create_color", F_BackgroundCreateColour, 3, 4},
    {"background_create_colour", F_BackgroundCreateColour, 3, 4},
    {"background_create_gradient", F_BackgroundCreateGradient, 5, 6},
    {"background_create_from_screen", F_BackgroundCreateFromScreen, 6, 7},
    {"background_create_from_surface", F_BackgroundCreateFromSurface, 7, 8},
    {"background_add", F_BackgroundAdd, 3, 4},
    {"background_add_alpha", F_BackgroundAddAlpha, kAbsent, 2},
    {"background_add_background", F_Unsupported, 1, kAbsent},
    {"background_replace", F_BackgroundReplace, 4, 5},
    {"background_replace_alpha", F_BackgroundReplaceAlpha, kAbsent, 3},
    {"background_replace_background", F_Unsupported, 2, kAbsent},
    {"background_delete", F_BackgroundDelete, 1, 1},
    {"background_duplicate", F_BackgroundDuplicate, 1, 1},
    {"background_assign", F_BackgroundAssign, 2, 2},
    {"background_save", F_BackgroundSave, 2, 2},
    {"background_prefetch", F_BackgroundPrefetch, 1, 1},
    {"background_flush", F_BackgroundFlush, 1, 1},
    {"background_prefetch_multi", F_BackgroundPrefetchMulti, 1, 1},
    {"background_flush_multi", F_BackgroundFlushMulti, 1, 1},
    {"background_get_texture", F_BackgroundGetTexture, 1, 1},
    {"tileset_get_texture", F_BackgroundGetTexture, 1, 1},
    {"background_get_uvs", F_BackgroundGetUVs, 2, 2},
    {"tileset_get_uvs", F_BackgroundGetUVs, 1, 1},
    {"draw_background", F_DrawBackground, 3, 3},
    {"draw_background_ext", F_DrawBackgroundExt, 8, 8},
    {"draw_background_stretched", F_DrawBackgroundStretched, 5, 5},
    {"draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7, 7},
    {"draw_background_part", F_DrawBackgroundPart, 7, 7},
    {"draw_background_part_ext", F_DrawBackgroundPartExt, 11, 11},
    {"draw_background_general", F_DrawBackgroundGeneral, 15, 15},
    {"draw_background_tiled", F_DrawBackgroundTiled, 3, 3},
    {"draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7, 7},
};

}  // namespace

std::span<const BuiltinSpec> BackgroundBuiltins(uint32_t dataVersion) {
    // Static because the returned span only points at this storage and must outlive the call. The
    // next call refills it, so a span from an earlier call must not be used after that.
    static std::vector<BuiltinSpec> group;
    const std::vector<BuiltinSpec> members = Builtins_ForDataVersion(kBackgroundBuiltins, dataVersion);
    group.assign(members.begin(), members.end());
    return group;
}
