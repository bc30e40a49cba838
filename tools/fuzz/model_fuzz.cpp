// The 3D model text: read into a model, written back in both forms and read again.
#include <string>

#include "fuzz_support.h"
#include "graphics/legacy3d_model.h"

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
    return 0;
}
