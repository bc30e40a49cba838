// The gamepad mapping database text: every line into the database, and the whole text as one line written back as
// a record's text and read again.
#include "fuzz_support.h"
#include "input/gamepad_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(bytes, size);
    Mapping_ParseLines(text);
    if (const auto mapping = Mapping_ParseOne(text)) Mapping_ParseOne(Mapping_ToText(*mapping));
    return 0;
}
