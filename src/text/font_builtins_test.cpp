// The font built-ins as game code calls them: misuse is answered with the documented values and reported as a
// non-fatal error, never thrown past the built-in.
#include "text/font_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/builtin_function.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/to_string_struct.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "text/font.h"
#include "text/font_table.h"
#include "text/testing/letter_fonts.h"
#include "text/text_builtins.h"
#include "world/room_builtins.h"

namespace font_builtins_test {

using core_testing::Arg;
using core_testing::Result;

class FontBuiltins : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("font_add", [] {
            Function_AddGroup(FontResourceBuiltins());
            Function_AddGroup(FontTextureBuiltins());
            Function_AddGroup(TextBuiltins());
        });
        core_testing::RegisterOnce("asset_get_index", [] { Function_AddGroup(RoomBuiltins()); });
        Font_ResetTable();
    }
    void TearDown() override { FreeFontsAndTextures(); }

    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = Call(name, args);
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }
    static std::string Text(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = Call(name, args);
        const char* text = Value_GetStringText(&r.v);
        return text != nullptr ? text : "(not a text)";
    }

    WrittenSprites sprites{{4, 6, {0xFFFFFFFFu, 0xFFFFFFFFu}}, {GlyphSprite(4, 6, StripFrames(2))}};
};

TEST_F(FontBuiltins, SpriteFontsAreAddedReplacedAndDeleted) {
    RaisedErrors errors;
    EXPECT_EQ(Real("font_add_sprite", {0, '0', 1, 1}), 0);
    EXPECT_EQ(Real("font_add_sprite_ext", {0, "xy", 0, 0}), 1);
    EXPECT_EQ(Text("font_get_name", {1}), "__newfont1");
    EXPECT_EQ(Real("font_get_first", {1}), ' ');
    EXPECT_EQ(Real("font_add_sprite", {9, '0', 1, 1}), -1);
    EXPECT_NE(errors.LastReport().find("Trying to create font from non-existing sprite."), std::string::npos);
    EXPECT_EQ(Font_Count(), 2);

    EXPECT_EQ(Real("font_delete", {0}), 1);
    EXPECT_EQ(Real("font_delete", {0}), 0);
    EXPECT_NE(errors.LastReport().find("Trying to delete non-existing font."), std::string::npos);
    EXPECT_EQ(Real("font_replace_sprite", {0, 0, 'a', 0, 0}), 1);
    EXPECT_NE(errors.LastReport().find("Trying to replace non-existing font."), std::string::npos);
    EXPECT_EQ(Real("font_exists", {0}), 1);
    EXPECT_EQ(Real("font_replace_sprite_ext", {1, 5, "ab", 0, 0}), 0);
    EXPECT_NE(errors.LastReport().find("Trying to replace font from non-existing sprite."), std::string::npos);
}

// The characters' text form runs game code that deletes what the call was given, or replaces the font by another
// under its index: nothing is made from a sprite that went or under the index, and the game's font stays as made.
TEST_F(FontBuiltins, AFontOrSpriteThatGoesWhileTheCharactersAreReadIsNotUsed) {
    const struct {
        const char* what;
        const char* builtin;
        void (*action)(double font);
        double answer;
        std::u32string glyphs;  // of the font given (with a space), when it exists afterwards
        int32_t fonts;          // afterwards
    } cases[] = {
        {"replaced font deleted", "font_replace_sprite_ext", [](double font) { Real("font_delete", {font}); }, 0, U"", 1},
        {"replaced font remade", "font_replace_sprite_ext",
         [](double font) { Real("font_replace_sprite_ext", {font, 0, "z", 0, 0}); }, 0, U" z", 1},
        {"added font's sprite deleted", "font_add_sprite_ext", [](double) { Sprite_Delete(0); }, -1, U" q", 1},
    };
    for (const auto& c : cases) {
        Font_ResetTable();
        WrittenSprites glyphSprites{{4, 6, {0xFFFFFFFFu, 0xFFFFFFFFu}}, {GlyphSprite(4, 6, StripFrames(2))}};
        const double font = Real("font_add_sprite_ext", {0, "q", 0, 0});
        using core_testing::ToStringStruct;
        const ToStringStruct characters("ab", [&] { c.action(font); }, ToStringStruct::Runs::FirstReadingOnly);
        const double answer = std::string(c.builtin) == "font_add_sprite_ext"
                                  ? Real(c.builtin, {0, characters.value, 0, 0})
                                  : Real(c.builtin, {font, 0, characters.value, 0, 0});
        EXPECT_GT(characters.Readings(), 0) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(Font_Count(), c.fonts) << c.what;
        const CFontZK* given = Font_Get(static_cast<int32_t>(font));
        std::u32string glyphs;
        for (int32_t i = 0; given != nullptr && i < given->GlyphCount(); ++i) glyphs += given->Glyph(i)->character;
        EXPECT_EQ(glyphs, c.glyphs) << c.what;
    }
}

// A sprite without page entries makes an empty font, however many frames it counts: a skeleton sprite counts
// 2^31 - 1, and a character for each was gigabytes made for nothing.
TEST_F(FontBuiltins, ASpriteWithoutPageEntriesMakesAnEmptyFontWhateverItsFrameCount) {
    const int32_t skeleton = Sprite_Create();
    Sprite_Get(skeleton)->frameCount = 0x7FFFFFFF;
    const double font = Real("font_add_sprite", {skeleton, '0', 1, 1});
    ASSERT_EQ(font, 0);
    EXPECT_EQ(Real("font_replace_sprite", {font, skeleton, 'a', 0, 0}), 1);
    EXPECT_EQ(Real("font_exists", {font}), 1);
}

// Separations and first characters anywhere in 32 bits: a glyph's advance is 16 bits and stops at its nearer end
// instead of wrapping round, and the characters after the last one wrap as characters do.
TEST_F(FontBuiltins, SpriteFontsTakeSeparationsAndFirstCharactersAtTheEndsOf32Bits) {
    const struct {
        int32_t separation;
        double width;  // of "12": two glyphs 4 pixels wide; a text narrower than nothing measures 0
    } cases[] = {{INT32_MAX, 2 * 32767}, {40000, 2 * 32767}, {INT32_MIN, 0}, {-40000, 0}, {3, 14}};
    for (const auto& c : cases) {
        for (const double font : {Real("font_add_sprite", {0, '1', 0, c.separation}),
                                  Real("font_add_sprite_ext", {0, "12", 1, c.separation})}) {
            Call("draw_set_font", {font});
            EXPECT_EQ(Real("string_width", {"12"}), c.width) << c.separation;
        }
    }
    const double last = Real("font_add_sprite", {0, INT32_MAX, 0, 0});  // 0xFFFF, then 0
    EXPECT_EQ(Real("font_get_first", {last}), 0);
}

TEST_F(FontBuiltins, QueriesOfAMissingFontAnswerTheNeutralValues) {
    RaisedErrors errors;
    EXPECT_EQ(Real("font_exists", {4}), 0);
    EXPECT_EQ(Text("font_get_name", {4}), "<undefined>");
    EXPECT_EQ(Text("font_name", {4}), "<undefined>");
    EXPECT_EQ(Text("font_get_fontname", {4}), "");
    EXPECT_EQ(Real("font_get_size", {4}), 0);
    EXPECT_EQ(Real("font_get_bold", {4}), 0);
    EXPECT_EQ(Real("font_get_first", {4}), -1);
    EXPECT_EQ(Real("font_get_last", {4}), -1);
    const Result texture = Call("font_get_texture", {4});
    EXPECT_EQ(texture.v.kind, VALUE_UNDEFINED);
    EXPECT_NE(errors.LastReport().find("trying to get texture from non-existing font"), std::string::npos);
}

TEST_F(FontBuiltins, TrueTypeSettingsAndAnAddedFontsWholeTextureUVs) {
    EXPECT_EQ(Real("font_add_get_enable_aa"), 1);
    Call("font_add_enable_aa", {0});
    EXPECT_EQ(Real("font_add_get_enable_aa"), 0);
    Call("font_add_enable_aa", {1});
    EXPECT_EQ(Real("font_get_dynamic_texture_size"), 1024);
    Call("font_set_dynamic_texture_size", {256});
    EXPECT_EQ(Real("font_get_dynamic_texture_size"), 256);
    Call("font_set_dynamic_texture_size", {1024});
    EXPECT_EQ(Real("font_set_cache_size", {0, 99}), 0);

    testing::internal::CaptureStdout();
    const double font = Real("font_add", {"no_such_font.ttf", 12, 1, 0, 32, 300});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Text("font_get_fontname", {font}), "no_such_font.ttf");
    EXPECT_EQ(Real("font_get_bold", {font}), 1);
    EXPECT_EQ(Real("font_get_last", {font}), 255);
    const Result uvs = Call("font_get_uvs", {font, 0});
    for (int32_t i = 0; i < 4; ++i) {
        const TaggedValue* cell = core_testing::Cell(uvs.v, 0, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->real, i < 2 ? 0.0 : 1.0) << i;
    }
}

TEST_F(FontBuiltins, FontsAreFoundByNameAfterSpritesAndObjects) {
    Font_AddFromSprite(0, 'a', false, 0);
    Font_AddFromSprite(0, 'a', false, 0);
    EXPECT_EQ(Real("asset_get_index", {"__newfont1"}), 1);
    EXPECT_EQ(Real("asset_get_type", {"__newfont1"}), 7);
    EXPECT_EQ(Real("asset_get_index", {"spr_glyphs"}), 0);
    EXPECT_EQ(Real("asset_get_type", {"spr_glyphs"}), 1);
    Font_Delete(1);
    EXPECT_EQ(Real("asset_get_type", {"__newfont1"}), -1);
}

TEST_F(FontBuiltins, StringsAreMeasuredInTheCurrentFontWithNumbersAsTheirText) {
    const double font = Real("font_add_sprite", {0, '1', 0, 0});  // '1' and '2', 4 wide and 6 high
    Call("draw_set_font", {font});
    EXPECT_EQ(Real("draw_get_font"), font);
    EXPECT_EQ(Real("string_width", {12}), 8);
    EXPECT_EQ(Real("string_height", {"12"}), 6);
    // 9 pixels hold two characters but not three: the words go on lines of their own.
    EXPECT_EQ(Real("string_width_ext", {"12 21", 0, 9}), 8);
    EXPECT_EQ(Real("string_height_ext", {"12 21", 10, 9}), 6 + 10);
    Call("draw_set_halign", {2});
    EXPECT_EQ(Real("draw_get_halign"), 2);
    Call("draw_set_valign", {3});
    EXPECT_EQ(Real("draw_get_valign"), 0);
    Call("draw_set_font", {99});
    EXPECT_EQ(Real("draw_get_font"), -1);
}

}  // namespace font_builtins_test
