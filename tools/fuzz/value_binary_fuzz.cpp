// The binary value form (game saves, instance state): values read one after another until one fails, each written
// again.
#include "core/value_binary.h"
#include "fuzz_buffer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const int32_t handle = fuzz::BufferOf(bytes, size);
    const int32_t copy = Buffer_Create(64, 1, 1);
    IBuffer* buffer = Buffer_Get(handle);
    for (int i = 0; i < 64 && buffer->BytesLeft() > 0; ++i) {
        TaggedValue value;
        if (!Value_Deserialise(&value, buffer)) break;
        Value_Serialise(&value, Buffer_Get(copy));
        Value_Release(&value);
    }
    Buffer_FreeAll();
    return 0;
}
