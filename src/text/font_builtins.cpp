/*
 * Turns calls from game code into operations on the font table and the fonts in it. A handler
 * reads its arguments by position from args, calls the table or looks at the font, and stores its
 * answer in result; a few leave result untouched. Making a font from a missing sprite or deleting
 * a missing font is reported as a non-fatal error, while the plain property queries quietly answer
 * a neutral value. Handlers that take glyph characters as text check their font and sprite both
 * before and after reading that text. The two tables at the end bind script names to handlers and
 * are handed out for registration.
 */
#include "text/font_builtins.h"

#include "core/builtin_function.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "graphics/texture_slots.h"
#include "sprites/graphics_helpers.h"
#include "sprites/sprite_table.h"
#include "text/font.h"
#include "text/font_table.h"
#include "text/glyph_cache.h"

namespace {

// An unusable file still yields a font: it has no glyphs but keeps the given name and style, so
// the index returned does not tell a script whether loading worked. The last character is limited
// as well: asking for 300 reads back as 255.
void F_FontAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = QBGS(args, 0);
    Value_InitReal(
        &result, Font_AddFromFile(name, QBGF(args, 1), QBGB(args, 2), QBGB(args, 3), QBGI32(args, 4), QBGI32(args, 5)));
}

// Switches a setting shared by the table, not a property of one font, and writes no result.
void F_FontAddEnableAA(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Font_SetAntialiasing(QBGB(args, 0));
}

void F_FontAddGetEnableAA(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Font_GetAntialiasing() ? 1 : 0);
}

// The second argument is the character of the first frame and later frames take the characters
// after it: '1' with a two-frame sprite gives glyphs for '1' and '2'. The answer is the new font's
// index, or -1 without a sprite.
void F_FontAddSprite(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t sprite = QBGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Error_Report("Trying to create font from non-existing sprite.", false);
        Value_InitReal(&result, -1);
        return;
    }
    Value_InitReal(&result, Font_AddFromSprite(sprite, QBGI32(args, 1), QBGB(args, 2), QBGI32(args, 3)));
}

void F_FontAddSpriteExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t sprite = QBGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Error_Report("Trying to create font from non-existing sprite.", false);
        Value_InitReal(&result, -1);
        return;
    }
    // The characters' text form may run game code that deletes the sprite: no font is made from another one.
    const HeldResource<CSprite> held(sprite, Sprite_Get(sprite));
    const char* characters = QBGS(args, 1);
    // Sprite_Exists would not do here: it would also accept a different sprite that took the same
    // index during the reading, whereas the hold answers null for that one.
    if (held.Live(Sprite_Get) == nullptr) {
        Error_Report("Trying to create font from non-existing sprite.", false);
        Value_InitReal(&result, -1);
        return;
    }
    // The font gets a space besides the characters given, so "xy" makes a font whose first
    // character is ' '.
    Value_InitReal(&result, Font_AddFromSpriteChars(sprite, characters, QBGB(args, 2), QBGI32(args, 3)));
}

// The checks of both replacing built-ins; false when there is no sprite to make the font from.
bool CanReplace(int32_t font, int32_t sprite) {
    // Reports but does not return: a missing font does not stop the replacement, which then makes
    // a font under that index. The sprite alone decides the answer.
    if (!Font_Exists(font)) Error_Report("Trying to replace non-existing font.", false);
    if (Sprite_Exists(sprite)) return true;
    Error_Report("Trying to replace font from non-existing sprite.", false);
    return false;
}

void F_FontReplaceSprite(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t font = QBGI32(args, 0), sprite = QBGI32(args, 1);
    // The && keeps the table from being touched when the sprite is missing; the answer is then 0.
    const bool replaced = CanReplace(font, sprite) &&
                          Font_ReplaceWithSprite(font, sprite, QBGI32(args, 2), QBGB(args, 3), QBGI32(args, 4));
    Value_InitReal(&result, replaced ? 1 : 0);
}

// The characters' text form may run game code that deletes or replaces the font or deletes the sprite: nothing is
// then made under the font's index (a font missing from the start is replaced as before).
void F_FontReplaceSpriteExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Stored first so that the early returns below answer 0.
    Value_InitReal(&result, 0);
    const int32_t font = QBGI32(args, 0), sprite = QBGI32(args, 1);
    if (!CanReplace(font, sprite)) return;
    const HeldResource<CFontZK> heldFont(font, Font_Get(font));
    const HeldResource<CSprite> heldSprite(sprite, Sprite_Get(sprite));
    // Must be taken before the characters are read. Afterwards a null from heldFont could mean
    // either a font missing from the start, which may still be replaced, or one that went during
    // the reading, which may not.
    const bool fontGiven = Font_Exists(font);
    const char* characters = QBGS(args, 2);
    if ((fontGiven && heldFont.Live(Font_Get) == nullptr) || heldSprite.Live(Sprite_Get) == nullptr) {
        // Called for its error reports, with the answer ignored. If another font took the index
        // and the sprite is still there, both checks pass and the call ends with 0 and no report.
        CanReplace(font, sprite);
        return;
    }
    if (Font_ReplaceWithSpriteChars(font, sprite, characters, QBGB(args, 3), QBGI32(args, 4))) {
        Value_InitReal(&result, 1);
    }
}

void F_FontDelete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (!Font_Delete(QBGI32(args, 0))) {
        Error_Report("Trying to delete non-existing font.", false);
        Value_InitReal(&result, 0);
        return;
    }
    Value_InitReal(&result, 1);
}

void F_FontExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Font_Exists(QBGI32(args, 0)) ? 1 : 0);
}

// Answers the font's name in the table, such as "__newfont1", and "<undefined>" for a missing
// font. The family name comes from the next handler.
void F_FontGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_SetString(&result, Font_GetName(QBGI32(args, 0)));
}

void F_FontGetFontName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    Value_SetString(&result, font != nullptr ? font->familyName.c_str() : "");
}

void F_FontGetSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    Value_InitReal(&result, font != nullptr ? font->size : 0);
}

void F_FontGetBold(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    // && binds tighter than ?:, so a missing font answers 0, the same as one that is not bold.
    Value_InitReal(&result, font != nullptr && font->bold ? 1 : 0);
}

void F_FontGetItalic(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    Value_InitReal(&result, font != nullptr && font->italic ? 1 : 0);
}

void F_FontGetFirst(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    // -1 marks a missing font because 0 can be a real first character.
    Value_InitReal(&result, font != nullptr ? font->first : -1);
}

void F_FontGetLast(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    Value_InitReal(&result, font != nullptr ? font->last : -1);
}

// Accepts its arguments without reading them and answers 0.
void F_FontSetCacheSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 0); }

void F_FontGetDynamicTextureSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Font_GetDynamicTextureSize());
}

void F_FontSetDynamicTextureSize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Font_SetDynamicTextureSize(QBGI32(args, 0));
}

// The font of a texture query; none, with the error reported, when it does not exist.
const CFontZK* TextureQueryFont(TaggedValue* args) {
    const CFontZK* font = Font_Get(QBGI32(args, 0));
    if (font == nullptr) Error_Report("trying to get texture from non-existing font", false);
    return font;
}

void F_FontGetTexture(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = TextureQueryFont(args);
    // Leaves result unwritten, so the script receives undefined rather than a number.
    if (font == nullptr) return;
    // Page entries reach scripts as handles of the entry table, never as addresses.
    Value_InitReal(&result, font->pageEntry != nullptr ? TPE_ToHandle(font->pageEntry) : font->texture);
}

// The second argument is accepted but not read.
void F_FontGetUVs(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CFontZK* font = TextureQueryFont(args);
    if (font == nullptr) return;
    const TexturePageEntry* entry = font->pageEntry;
    const TextureSlot* page = entry != nullptr ? GR_Texture_GetSlot(entry->texture) : nullptr;
    // Covers fonts without a page entry, such as those added from a file, and keeps zero sizes out
    // of the divisions below. The answer is then the whole texture.
    if (page == nullptr || page->width <= 0 || page->height <= 0) {
        const double whole[] = {0, 0, 1, 1};
        ReturnRealArray(result, whole);
        return;
    }
    const double w = page->width, h = page->height;
    // Left, top, right, bottom as fractions of the page: an entry at (256, 128) sized 128 by 64 on
    // a 512 by 512 page gives 0.5, 0.25, 0.75, 0.375.
    const double uvs[] = {entry->sourceX / w, entry->sourceY / h, (entry->sourceX + entry->targetWidth) / w,
                          (entry->sourceY + entry->targetHeight) / h};
    ReturnRealArray(result, uvs);
}

// The number is the argument count and has to cover the highest position the handler reads:
// F_FontAdd reads 0 to 5, hence 6. Two names may share a handler, as font_get_name and font_name
// do.
constexpr BuiltinSpec kFontResourceBuiltins[] = {
    {"font_add", F_FontAdd, 6},
    {"font_add_enable_aa", F_FontAddEnableAA, 1},
    {"font_add_get_enable_aa", F_FontAddGetEnableAA, 0},
    {"font_add_sprite", F_FontAddSprite, 4},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4},
    {"font_replace_sprite", F_FontReplaceSprite, 5},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5},
    {"font_delete", F_FontDelete, 1},
    {"font_exists", F_FontExists, 1},
    {"font_get_name", F_FontGetName, 1},
    {"font_name", F_FontGetName, 1},
    {"font_get_fontname", F_FontGetFontName, 1},
    {"font_get_size", F_FontGetSize, 1},
    {"font_get_bold", F_FontGetBold, 1},
    {"font_get_italic", F_FontGetItalic, 1},
    {"font_get_first", F_FontGetFirst, 1},
    {"font_get_last", F_FontGetLast, 1},
    {"font_set_cache_size", F_FontSetCacheSize, 2},
    {"font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0},
    {"font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1},
};

constexpr BuiltinSpec kFontTextureBuiltins[] = {
    {"font_get_uvs", F_FontGetUVs, 2},
    {"font_get_texture", F_FontGetTexture, 1},
};

}  // namespace

// The span refers to the table itself, which lives as long as the program, so callers may keep it.
std::span<const BuiltinSpec> FontResourceBuiltins() { return kFontResourceBuiltins; }
std::span<const BuiltinSpec> FontTextureBuiltins() { return kFontTextureBuiltins; }
