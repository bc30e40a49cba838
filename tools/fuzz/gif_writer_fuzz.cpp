// The GIF writer's inputs: a GIF's size and background, and up to four surfaces added as frames with their place,
// delay and palette choice, painted from the input's bytes, then encoded into a buffer. The first three bytes give
// the GIF's width, height and background (0: none); each frame takes six more (surface width and height, x and y
// from -128, delay, quantise); the rest paints the surfaces.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "buffers/buffer_manager.h"
#include "full_unwind.h"
#include "fuzz_support.h"
#include "graphics/gif_writer.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace {

constexpr size_t kFrames = 4;
constexpr size_t kHeader = 3 + 6 * kFrames;

int32_t Side(uint8_t byte) { return byte % 48 + 1; }

}  // namespace

// The device starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TestDevice_Ensure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < kHeader || !TestDevice_Ensure()) return 0;
    fuzz::Prepare();
    TestDevice_BeginFrame();
    const std::optional<uint32_t> background =
        bytes[2] == 0 ? std::nullopt : std::optional<uint32_t>(bytes[2] * 0x010101u);
    const int32_t gif = Gif_Open(Side(bytes[0]), Side(bytes[1]), background);
    if (gif < 0) return 0;
    const uint8_t* paint = bytes + kHeader;
    size_t left = size - kHeader;
    for (size_t f = 0; f < kFrames; ++f) {
        const uint8_t* frame = bytes + 3 + 6 * f;
        const int32_t width = Side(frame[0]), height = Side(frame[1]);
        const int32_t surface = Surface_Create(width, height, -1);
        if (surface < 0) continue;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xFF);
        const size_t painted = std::min(left, pixels.size());
        if (painted > 0) std::memcpy(pixels.data(), paint, painted);
        paint += painted;
        left -= painted;
        GR_WriteTexture(pixels.data(), GR_Texture_GetObject(Surface_GetTexture(surface)), 0, 0, width, height);
        Gif_AddSurface(gif, surface, frame[4], frame[2] - 128, frame[3] - 128, frame[5] % 2);
        Surface_Free(surface, true);
    }
    const int32_t encoded = Gif_SaveBuffer(gif);
    if (encoded >= 0) Buffer_Free(encoded);
    return 0;
}
