/*
 * Connects script function names to the text functions. Each handler reads its arguments by
 * position, converts them and calls one Text_ function; getters and measuring handlers write a
 * real into the result, the others leave it untouched. Handlers do not look at the argument count
 * they are passed, so the count in the table at the end must cover the highest index a handler
 * reads. Forms without a separation and maximum width pass -1 for both.
 */
#include "text/text_builtins.h"

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/utf8.h"
#include "text/text.h"

namespace {

// Argument n in its text form, as the general value-to-text conversion writes it; freed with the holder.
class TextArgument {
public:
    TextArgument(TaggedValue* args, int n) : m_text(String_Format(&args[n])) {}
    // A copy would free the same buffer twice.
    TextArgument(const TextArgument&) = delete;
    TextArgument& operator=(const TextArgument&) = delete;
    ~TextArgument() { MemoryManager::Free(m_text); }
    // Borrowed: valid only while the holder lives, which in the draw handlers is until the Text_
    // call has returned.
    const char* Get() const { return m_text; }

private:
    char* m_text;
};

// The cast keeps the bits of a negative number: -1 becomes 0xFFFFFFFF.
uint32_t Colour(TaggedValue* args, int n) { return static_cast<uint32_t>(QBGI32(args, n)); }

void F_DrawText(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_Draw(QBGF(args, 0), QBGF(args, 1), text.Get(), -1, -1);
}

void F_DrawTextExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_Draw(QBGF(args, 0), QBGF(args, 1), text.Get(), QBGI32(args, 3), QBGI32(args, 4));
}

// The four colours sit at 3 to 6 and alpha at 7; the draw state's colour and alpha are not read.
void F_DrawTextColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_DrawColour(QBGF(args, 0), QBGF(args, 1), text.Get(), -1, -1, Colour(args, 3), Colour(args, 4), Colour(args, 5),
                    Colour(args, 6), QBGF(args, 7));
}

// Separation and maximum width at 3 and 4 push the colours to 5 to 8 and alpha to 9.
void F_DrawTextExtColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_DrawColour(QBGF(args, 0), QBGF(args, 1), text.Get(), QBGI32(args, 3), QBGI32(args, 4), Colour(args, 5),
                    Colour(args, 6), Colour(args, 7), Colour(args, 8), QBGF(args, 9));
}

// The x scale, y scale and angle in degrees are at 3 to 5. Colour and alpha come from the draw
// state.
void F_DrawTextTransformed(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_DrawTransformed(QBGF(args, 0), QBGF(args, 1), text.Get(), -1, -1, QBGF(args, 3), QBGF(args, 4), QBGF(args, 5));
}

// The same shift by two as in the other extended forms: scales at 5 and 6, angle at 7.
void F_DrawTextExtTransformed(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_DrawTransformed(QBGF(args, 0), QBGF(args, 1), text.Get(), QBGI32(args, 3), QBGI32(args, 4), QBGF(args, 5),
                         QBGF(args, 6), QBGF(args, 7));
}

// Colours follow the angle, at 6 to 9, with alpha at 10.
void F_DrawTextTransformedColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_DrawTransformedColour(QBGF(args, 0), QBGF(args, 1), text.Get(), -1, -1, QBGF(args, 3), QBGF(args, 4),
                               QBGF(args, 5), Colour(args, 6), Colour(args, 7), Colour(args, 8), Colour(args, 9),
                               QBGF(args, 10));
}

// The longest list: separation and width at 3 and 4, scales and angle at 5 to 7, colours at 8 to
// 11, alpha at 12.
void F_DrawTextExtTransformedColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const TextArgument text(args, 2);
    Text_DrawTransformedColour(QBGF(args, 0), QBGF(args, 1), text.Get(), QBGI32(args, 3), QBGI32(args, 4),
                               QBGF(args, 5), QBGF(args, 6), QBGF(args, 7), Colour(args, 8), Colour(args, 9),
                               Colour(args, 10), Colour(args, 11), QBGF(args, 12));
}

// The text is read with QBGS instead of a TextArgument, so String_Format is not applied and
// nothing is freed here. Without wrapping, the answer is the widest line between line breaks.
void F_StringWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Text_Width(QBGS(args, 0), -1));
}

// Takes the same argument order as string_height_ext, which leaves the maximum width at index 2.
void F_StringWidthExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    QBGI32(args, 1);  // the separation is read and not used
    Value_InitReal(&result, Text_Width(text, QBGI32(args, 2)));
}

void F_StringHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Text_Height(QBGS(args, 0), -1, -1));
}

void F_StringHeightExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Read in its own statement, so it comes before the two numbers; C++ does not fix the order of
    // arguments within one call.
    const char* text = QBGS(args, 0);
    Value_InitReal(&result, Text_Height(text, QBGI32(args, 1), QBGI32(args, 2)));
}

// Answers the stored index, which is -1 for the default font and may also name a font deleted
// since it was set.
void F_DrawGetFont(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Text_GetFont());
}
void F_DrawSetFont(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Text_SetFont(QBGI32(args, 0)); }
void F_DrawGetHAlign(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Text_GetHAlign());
}
// A value outside 0 to 2 is stored as 0, so setting 5 makes draw_get_halign answer 0.
void F_DrawSetHAlign(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Text_SetHAlign(QBGI32(args, 0)); }
void F_DrawGetVAlign(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Text_GetVAlign());
}
void F_DrawSetVAlign(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Text_SetVAlign(QBGI32(args, 0)); }

// The number is the argument count, one more than the highest index read: F_DrawTextColour reads
// up to 7 and has 8. Both spellings of a colour name share one handler, so their counts must
// change together.
constexpr BuiltinSpec kTextBuiltins[] = {
    {"draw_get_font", F_DrawGetFont, 0},
    {"draw_set_font", F_DrawSetFont, 1},
    {"draw_get_halign", F_DrawGetHAlign, 0},
    {"draw_set_halign", F_DrawSetHAlign, 1},
    {"draw_get_valign", F_DrawGetVAlign, 0},
    {"draw_set_valign", F_DrawSetVAlign, 1},
    {"string_width", F_StringWidth, 1},
    {"string_height", F_StringHeight, 1},
    {"string_width_ext", F_StringWidthExt, 3},
    {"string_height_ext", F_StringHeightExt, 3},
    {"draw_text", F_DrawText, 3},
    {"draw_text_ext", F_DrawTextExt, 5},
    {"draw_text_transformed", F_DrawTextTransformed, 6},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8},
    {"draw_text_color", F_DrawTextColour, 8},
    {"draw_text_colour", F_DrawTextColour, 8},
    {"draw_text_transformed_color", F_DrawTextTransformedColour, 11},
    {"draw_text_transformed_colour", F_DrawTextTransformedColour, 11},
    {"draw_text_ext_color", F_DrawTextExtColour, 10},
    {"draw_text_ext_colour", F_DrawTextExtColour, 10},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13},
};

}  // namespace

// The span points into the constant table, which lasts for the whole run, so callers may keep it.
std::span<const BuiltinSpec> TextBuiltins() { return kTextBuiltins; }
