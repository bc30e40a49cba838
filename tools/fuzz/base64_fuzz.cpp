// Base64 decoding: the data file's reader and the buffer built-in, and what decodes encoded again.
#include <vector>

#include "buffers/buffer_manager.h"
#include "datafile/base64.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(bytes, size);
    const int32_t length = Base64_DecodedLength(text.c_str());
    if (length >= 0 && length < (1 << 24)) {
        std::vector<uint8_t> decoded(static_cast<size_t>(length) + 1);
        Base64_Decode(text.c_str(), length + 1, decoded.data(), true);
        std::vector<char> encoded(static_cast<size_t>(length) / 3 * 4 + 8);
        Base64_Encode(decoded.data(), length, encoded.data());
    }
    fuzz::Call("buffer_base64_decode", {text});
    Buffer_FreeAll();
    return 0;
}
