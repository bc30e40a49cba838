// Sprite and background files added while the game runs: the first byte picks the reader and the options, the
// rest is the file. 0: an image (PNG, GIF or JPEG by its first bytes) cut into frames by sprite_add, with the
// background removed or its alpha kept; 1: the same image replacing a sprite; 2: an image made a background;
// 3: a vector sprite file (".qbs"); 4: a skeleton sprite: the atlas text, a zero byte, the skeleton text, read as
// the ".atlas" and ".json" files beside each other.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"
#include "sprites/sprite_table.h"
#include "world/background.h"

namespace {

void PutGameFile(const char* name, const uint8_t* bytes, size_t size) {
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + name, bytes, size);
}

}  // namespace

// The device starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TestDevice_Ensure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2 || !TestDevice_Ensure()) return 0;
    fuzz::Prepare();
    const uint8_t options = bytes[1];
    const int32_t frames = options % 8;
    const bool precise = (options & 0x08) != 0, removeBackground = (options & 0x10) != 0,
               smooth = (options & 0x20) != 0;
    const uint8_t* file = bytes + 2;
    const size_t length = size - 2;
    switch (bytes[0] % 5) {
        case 0:
            PutGameFile("input.img", file, length);
            if ((options & 0x40) != 0) {
                Sprite_AddAlpha("input.img", frames, precise, true, 3, -4);
            } else {
                Sprite_AddFromFile("input.img", frames, precise, removeBackground, smooth, true, 3, -4);
            }
            break;
        case 1:
            PutGameFile("input.img", file, length);
            Sprite_Replace(Sprite_Create(), "input.img", frames, precise, removeBackground, smooth, true, 0, 0);
            break;
        case 2:
            PutGameFile("input.img", file, length);
            Background_AddFromFile("input.img", removeBackground, smooth, true);
            break;
        case 3:
            PutGameFile("input.qbs", file, length);
            Sprite_AddFromFile("input.qbs", frames, precise, removeBackground, smooth, true, 3, -4);
            break;
        default: {
            const size_t split = std::find(file, file + length, 0) - file;
            PutGameFile("input.atlas", file, split);
            PutGameFile("input.json", file + std::min(split + 1, length), length - std::min(split + 1, length));
            Sprite_AddFromFile("input.json", frames, precise, removeBackground, smooth, true, 0, 0);
            break;
        }
    }
    Sprite_ResetTable();
    Background_Free();
    GR_Texture_FreeAll();
    return 0;
}
