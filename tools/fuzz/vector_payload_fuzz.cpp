// Vector sprite payloads: the bounded reader, then the look-ups drawing makes of what it read (styles by id,
// gradient colours at every ratio).
#include <string>

#include "fuzz_support.h"
#include "sprites/vector_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    VectorPayload payload;
    std::string error;
    if (!VectorPayload_Read(bytes, size, payload, error)) return 0;
    for (const VectorStyle& style : payload.styles) {
        Vector_FindStyle(payload, style.id);
        for (const VectorSubshape& subshape : style.subshapes) {
            for (const VectorFill& fill : subshape.fills) {
                if (fill.type == eVectorFill_Gradient) {
                    for (int32_t position = 0; position < 256; position += 51) Vector_GradientColour(fill, position);
                }
            }
        }
    }
    return 0;
}
