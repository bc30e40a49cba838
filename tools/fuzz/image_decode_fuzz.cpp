// PNG, GIF and JPEG decoding of the same bytes (each decoder refuses what is not its format at once), and the size
// a PNG's header alone gives, on a device whose largest texture is 16384 pixels a side.
#include "core/memory_manager.h"
#include "fuzz_support.h"
#include "graphics/image_decode.h"
#include "graphics/texture_object.h"

// The largest texture a device may give: a decode then meets every size a texture holds, up to the memory bound.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GR_Texture_SetMaxSize(16384);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const auto length = static_cast<uint32_t>(size);
    int32_t w = 0, h = 0;
    PNG_ReadSize(bytes, length, w, h, false);
    MemoryManager::Free(PNG_DecodeFromMemory(bytes, length, w, h, size % 2 == 0));
    MemoryManager::Free(GIF_DecodeFromMemory(bytes, length, w, h));
    MemoryManager::Free(JPEG_DecodeFromMemory(bytes, length, w, h));
    return 0;
}
