// The 3D model text: read into a model, written back in both forms and read again, and the model drawn (recorded
// into batches on its first draw, the batches replayed on the second) untextured and with a texture.
#include <string>

#include "fuzz_support.h"
#include "graphics/batcher.h"
#include "graphics/legacy3d_model.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

// The device starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TestDevice_Ensure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    Model3D model;
    if (!Model3D_Read(model, fuzz::Text(bytes, size))) return 0;
    for (bool padded : {true, false}) {
        std::string text;
        for (const std::string& line : Model3D_Lines(model, padded)) text += line;
        Model3D again;
        Model3D_Read(again, text);
    }
    if (!TestDevice_Ensure()) return 0;
    TestDevice_BeginFrame();
    const uint32_t white = 0xFFFFFFFFu;
    const int32_t texture =
        GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), sizeof white);
    for (const double with : {-1.0, static_cast<double>(texture), -1.0}) Model3D_Draw(model, 1.0f, 2.0f, 3.0f, with);
    GR_Batch_Flush();
    Model3D_Clear(model);
    GR_Texture_FreeAll();
    return 0;
}
