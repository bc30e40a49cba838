// The splash image: "splash.png" read from the game folder as the splash screen reads it (PNG, or the runner's raw
// texture form), made a texture object sized from its header and uploaded, as the splash's first frame does, then
// released. The splash screen's own frames wait half a second each, so they are not run for every input.
#include "core/memory_manager.h"
#include "files/load_save.h"
#include "fuzz_support.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_object.h"

// The device starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TestDevice_Ensure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (!TestDevice_Ensure()) return 0;
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + "splash.png", bytes, size);
    int32_t length = 0;
    uint8_t* data = LoadSave_ReadLookup("splash.png", &length);
    if (data == nullptr) return 0;
    TextureObject* texture = GR_Texture_CreateObject(data, static_cast<uint32_t>(length), nullptr, false);
    if (texture != nullptr) {
        GR_Texture_Prefetch(texture);
        GR_Texture_DeleteObject(texture);
    }
    MemoryManager::Free(data);
    return 0;
}
