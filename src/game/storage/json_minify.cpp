#include "game/storage/json_minify.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kBufferGrow = 1;
constexpr int kBufferU8 = 1;
constexpr int kBufferString = 11;
constexpr int kBufferText = 13;
constexpr int kSeekStart = 0;

bool IsDigit(const Value& c) { return c >= 48 && c <= 57; }

}  // namespace

// Strings are copied whole, escapes and all (an unterminated one runs to the end). A number keeps its integer part
// and its fraction up to the last non-zero digit; a point left without digits goes too. The character that ends a
// number is read again as the next token. Any other character is copied as it is, so an exponent's sign and
// digits come through unchanged.
TaggedValue& kzl_Script_json_minify(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_json_minify");
    const Value text = Argument(argc, args, 0);
    const Value length = fn::string_length(s, text);
    const Value buffer = fn::buffer_create(s, length + 1, kBufferGrow, 1);
    Value i = 1;
    while (i <= length) {
        const Value start = i;
        const Value c = fn::string_ord_at(s, text, i);
        i += 1;
        if (c == 9 || c == 10 || c == 13 || c == 32) continue;
        if (c == 34) {
            while (i <= length) {
                const Value d = fn::string_ord_at(s, text, i);
                if (d == 92) {
                    i += 2;
                    continue;
                }
                i += 1;
                if (d == 34) break;
            }
            fn::buffer_write(s, buffer, kBufferText, fn::string_copy(s, text, start, i - start));
        } else if (IsDigit(c)) {
            bool inIntegerPart = true;
            Value last = start;
            while (i <= length) {
                const Value d = fn::string_ord_at(s, text, i);
                if (d == 46) {
                    inIntegerPart = false;
                } else if (!IsDigit(d)) {
                    break;
                } else if (inIntegerPart || d != 48) {
                    last = i;
                }
                i += 1;
            }
            fn::buffer_write(s, buffer, kBufferText, fn::string_copy(s, text, start, last - start + 1));
        } else {
            fn::buffer_write(s, buffer, kBufferText, fn::string_char_at(s, text, start));
        }
    }
    fn::buffer_write(s, buffer, kBufferU8, 0);
    fn::buffer_seek(s, buffer, kSeekStart, 0);
    const Value minified = fn::buffer_read(s, buffer, kBufferString);
    fn::buffer_delete(s, buffer);
    return Return(result, minified);
}
