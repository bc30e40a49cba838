#include "game/widgets/text_positions.h"

#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr double kTieMargin = -0.00001;  // a distance difference down to this counts as a tie

// The two boundaries around a screen x: b, the first whose text is wider than xt lies right of x0 (or the end), and
// a, the one before it (both 0 at the start).
struct Boundaries {
    Value a, b;
};

Boundaries BoundariesAround(kzl::Scope& s, const Value& text, const Value& x0, const Value& xt) {
    const Value length = fn::string_length(s, text);
    Value i = 0;
    while (i < length && !(WidthOfFirst(s, text, i) > xt - x0)) i += 1;
    return {fn::max(s, i - 1, 0), i};
}

// The nearer of the two boundaries to xt; a tie goes to a.
Value NearerBoundary(kzl::Scope& s, const Value& text, const Value& x0, const Value& xt, const Boundaries& around) {
    if (around.a == around.b) return around.b;
    const Value xb = x0 + WidthOfFirst(s, text, around.b);
    const Value xa = x0 + WidthOfFirst(s, text, around.a);
    return fn::abs(s, xt - xb) - fn::abs(s, xa - xt) >= kTieMargin ? around.a : around.b;
}

enum class CharacterClass { kSpace, kLettersDigits, kOther };

// An empty string (beyond the end) counts with letters and digits.
CharacterClass ClassOf(kzl::Scope& s, const Value& character) {
    if (character == " ") return CharacterClass::kSpace;
    if (fn::string_lettersdigits(s, character) == character) return CharacterClass::kLettersDigits;
    return CharacterClass::kOther;
}

}  // namespace

Value WidthOfFirst(kzl::Scope& s, const Value& text, const Value& count) {
    return fn::string_width(s, fn::string_hash_to_newline(s, fn::string_copy(s, text, 0, count)));
}

TaggedValue& kzl_Script_string_find_position_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_string_find_position_x");
    const Value text = Argument(argc, args, 0);
    const Value x0 = Argument(argc, args, 1);
    const Value xt = Argument(argc, args, 2);
    const Boundaries around = BoundariesAround(s, text, x0, xt);
    const Value mode = fn::sign(s, Argument(argc, args, 3));
    if (mode == 0) return Return(result, NearerBoundary(s, text, x0, xt, around));
    return Return(result, mode == 1 ? around.b : around.a);
}

TaggedValue& kzl_Script_string_find_character_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_string_find_character_x");
    const Value text = Argument(argc, args, 0);
    const Value x0 = Argument(argc, args, 1);
    const Value xt = Argument(argc, args, 2);
    const Value position = NearerBoundary(s, text, x0, xt, BoundariesAround(s, text, x0, xt));
    return Return(result, fn::string_copy(s, text, position, 1));
}

TaggedValue& kzl_Script_string_find_word_endpoints(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_string_find_word_endpoints");
    const Value text = Argument(argc, args, 0);
    const Value pos = Argument(argc, args, 1);
    const CharacterClass run = ClassOf(s, fn::string_copy(s, text, pos, 1));
    const Value length = fn::string_length(s, text);
    Value start = fn::clamp(s, pos, 0, length);
    Value end = start;
    while (start > 0 && ClassOf(s, fn::string_copy(s, text, start, 1)) == run) start -= 1;
    while (end < length && ClassOf(s, fn::string_copy(s, text, end + 1, 1)) == run) end += 1;
    return Return(result, fn::NewKZLArray(s, start, end));
}
