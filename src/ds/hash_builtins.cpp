#include "ds/hash_builtins.h"

#include <array>
#include <cstring>

#include "core/builtin_function.h"
#include "core/shared_string.h"
#include "ds/sha1.h"

namespace {

// The digest of the text's UTF-8 bytes (the runner's strings are UTF-8 already).
void sha1_string_utf8(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    if (text == nullptr) text = "";
    SHA1 context;
    SHA1_Init(context);
    SHA1_Update(context, text, std::strlen(text));
    SHA1_Final(context);
    Value_SetString(&result, SHA1_HexText(context).c_str());
}

constexpr std::array kHashBuiltins = {
    BuiltinSpec{"sha1_string_utf8", sha1_string_utf8, 1},
};

}  // namespace

std::span<const BuiltinSpec> HashBuiltins() { return kHashBuiltins; }
