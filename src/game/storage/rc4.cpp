#include "game/storage/rc4.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

// The published algorithm (also known as ARC4); enciphering and deciphering are the same operation. Key elements
// count by their lowest 8 bits; data elements keep their high bits, so the output is not cut to bytes. An empty
// key list takes a position modulo 0, the runtime's "unable to mod by 0".
TaggedValue& kzl_Script_rc4(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_rc4");
    const Value data = Argument(argc, args, 0);
    const Value key = Argument(argc, args, 1);
    const Value out = fn::ds_list_create(s);
    const Value keyLength = fn::ds_list_size(s, key);
    const Value dataLength = fn::ds_list_size(s, data);

    std::array<int64_t, 256> S;
    for (int64_t x = 0; x < 256; ++x) S[x] = x;
    int64_t j = 0;
    for (int64_t x = 0; x < 256; ++x) {
        const Value k = fn::ds_list_find_value(s, key, Value(static_cast<double>(x)) % keyLength);
        j = (j + S[x] + k.Int64()) & 255;
        std::swap(S[x], S[j]);
    }

    int64_t x = 0;
    j = 0;
    for (Value n = 0; n < dataLength; n += 1) {
        x = (x + 1) & 255;
        j = (j + S[x]) & 255;
        std::swap(S[x], S[j]);
        const int64_t keystream = S[(S[x] + S[j]) & 255];
        fn::ds_list_add(s, out, Value::Int64(fn::ds_list_find_value(s, data, n).Int64() ^ keystream));
    }
    return Return(result, out);
}
