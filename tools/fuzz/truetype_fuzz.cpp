// TrueType fonts: the input as a font file added with font_add, then text measured in it so that glyphs of the
// range and beyond it are rendered into its glyph cache (on the test device's hidden window when there is one).
#include "fuzz_support.h"
#include "graphics/testing/test_device.h"

// The device starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TestDevice_Ensure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "input.ttf", bytes, size);
    const fuzz::Value font = fuzz::Call("font_add", {"input.ttf", 14, 1, 0, 32, 255});
    if (font.Handle() >= 0) {
        fuzz::Call("draw_set_font", {font.Handle()});
        fuzz::Call("string_width", {"Fox & Owl: 0123456789 \xC3\xA9\xC3\xBF \xE2\x96\xAF"});
        fuzz::Call("string_height_ext", {"a line\nand another", -1, 40});
        fuzz::Call("draw_set_font", {-1});
        fuzz::Call("font_delete", {font.Handle()});
    }
    return 0;
}
