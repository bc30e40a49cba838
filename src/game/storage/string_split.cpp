/*
 * Splits a text in one pass, keeping only the previous character and the index of the part being
 * built.
 */
#include "game/storage/string_split.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

// Each character is compared with the whole delimiter, so a delimiter of more than one character never matches.
TaggedValue& kzl_Script_string_split(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_string_split");
    const Value text = Argument(argc, args, 0);
    const Value delimiter = argc >= 2 ? Argument(argc, args, 1) : Value(" ");
    // Acts as a delimiter before the text, so the first other character starts a part.
    Value previous = delimiter;
    int32_t counter = 0;
    Value parts = 0;
    for (Value position = 1; position <= fn::string_length(s, text); position += 1) {
        const Value c = fn::string_char_at(s, text, position);
        if (c != delimiter && previous != delimiter) {
            kzl::SetElement(parts, counter, kzl::Element(parts, counter) + c);
        } else if (c != delimiter) {
            kzl::SetElement(parts, counter, c);
        } else if (previous != delimiter) {
            // Only the first delimiter after a part moves on: in "a__b" the index becomes 1 once.
            counter += 1;
        }
        previous = c;
    }
    // No part was closed, so the whole text replaces what was gathered: "_a" stays "_a".
    if (counter == 0) kzl::SetElement(parts, 0, text);
    return Return(result, parts);
}
