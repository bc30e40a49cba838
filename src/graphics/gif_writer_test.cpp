// The animated-GIF built-ins as game code calls them, checked by decoding what they write with giflib.
#include "graphics/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "files/testing/temp_sandbox.h"
#include "graphics/batcher.h"
#include "graphics/gif_builtins.h"
#include "graphics/neuquant.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace gif_writer_test {

using core_testing::Arg;
using core_testing::Result;

// The kind is checked before the number is used, and a mismatch names the built-in.
double Call(const char* name, std::initializer_list<Arg> args) {
    const Result r = core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
    return r.v.real;
}

// A surface whose pixels come from colour(column, row) (0xBBGGRR, opaque).
template <class Colour>
int32_t PaintedSurface(int32_t width, int32_t height, Colour colour) {
    const int32_t id = Surface_Create(width, height, -1);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const uint32_t c = colour(column, row);
            uint8_t* p = &pixels[(static_cast<size_t>(row) * width + column) * 4];
            // Red is the low byte of the colour and comes first in memory, then green, blue and an
            // opaque alpha.
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
            p[3] = 0xFF;
        }
    }
    // The pixels go straight into the surface's texture without being drawn, so no blend or filter
    // state affects them.
    GR_WriteTexture(pixels.data(), GR_Texture_GetObject(Surface_GetTexture(id)), 0, 0, width, height);
    return id;
}

int32_t FilledSurface(int32_t width, int32_t height, uint32_t colour) {
    return PaintedSurface(width, height, [colour](int32_t, int32_t) { return colour; });
}

std::string BufferBytes(int32_t handle) {
    // The bytes are copied, so the string stays usable after the buffer is freed. A handle without
    // a buffer gives an empty string.
    const IBuffer* buffer = Buffer_Get(handle);
    return buffer != nullptr ? std::string(reinterpret_cast<const char*>(buffer->data), buffer->usedSize) : "";
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A GIF decoded by giflib; empty when it does not decode.
class DecodedGif {
public:
    // giflib gets this object as its user data and calls Read from inside the constructor. That
    // works because m_bytes and m_at are initialised before the body runs. A failed decode closes
    // the record, which makes Valid false.
    explicit DecodedGif(std::string bytes) : m_bytes(std::move(bytes)) {
        int error = 0;
        m_gif = DGifOpen(this, Read, &error);
        if (m_gif != nullptr && DGifSlurp(m_gif) != GIF_OK) Close();
    }
    ~DecodedGif() { Close(); }
    // The giflib record points back at this object, so a copy would share a record that both
    // destructors close.
    DecodedGif(const DecodedGif&) = delete;
    DecodedGif& operator=(const DecodedGif&) = delete;

    // Null when the bytes did not decode, so a test asserts Valid before using this or Pixel.
    const GifFileType* operator->() const { return m_gif; }
    bool Valid() const { return m_gif != nullptr; }
    // Gives a palette index, not a colour. The writer makes each frame as large as the screen and
    // puts it at (0, 0), so column and row are also screen positions.
    uint8_t Pixel(int32_t frame, int32_t column, int32_t row) const {
        const SavedImage& image = m_gif->SavedImages[frame];
        return image.RasterBits[row * image.ImageDesc.Width + column];
    }

private:
    static int Read(GifFileType* gif, GifByteType* out, int count) {
        auto* self = static_cast<DecodedGif*>(gif->UserData);
        // m_at never passes the end, so the subtraction cannot wrap. At the end fewer bytes than
        // asked for are returned, which giflib takes as a read error; a truncated GIF therefore
        // fails to decode.
        const size_t n = std::min(static_cast<size_t>(count), self->m_bytes.size() - self->m_at);
        std::memcpy(out, self->m_bytes.data() + self->m_at, n);
        self->m_at += n;
        return static_cast<int>(n);
    }
    void Close() {
        if (m_gif != nullptr) DGifCloseFile(m_gif, nullptr);
        // Cleared so that the destructor does not close the record again after a failed decode.
        m_gif = nullptr;
    }
    std::string m_bytes;
    size_t m_at = 0;
    GifFileType* m_gif = nullptr;
};

// The process's resident memory in KiB: now, or at its peak since the last ResetPeakResident.
int64_t ResidentKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A line such as "VmRSS:   5120 kB" gives 5120: stoll skips the leading blanks and stops
        // at the unit. The match is anchored at the start of the line, and a missing file or field
        // ends in -1.
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
    }
    return -1;
}
// On Linux, writing 5 to clear_refs lowers the recorded peak (VmHWM) to the present resident size.
// The flush makes the write happen here, so a refusal shows in the returned state.
bool ResetPeakResident() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5" << std::flush); }

class GifCalls : public testing::Test {
protected:
    void SetUp() override {
        // Checked first, so a skipped test neither registers the built-ins nor begins a frame.
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("gif_open", [] { Function_AddGroup(GifBuiltins()); });
        TestDevice_BeginFrame();
    }
};

TEST(GifList, DoublesWhenFull) {
    // The list is global and shared with the other tests, so it is emptied before and after.
    OpenGifs.clear();
    EXPECT_EQ(GifList_FindFreeSlot(), 0);
    EXPECT_EQ(OpenGifs.size(), 1u);
    // Any address that is not null will do, as the search only compares entries with null. It must
    // not stay in the list, where the writer would use it as a real GIF.
    auto* busy = reinterpret_cast<GifFileType*>(&OpenGifs);
    OpenGifs.assign(4, busy);
    // With four used entries the list grows to eight and the first new one, 4, is returned. From
    // an empty list it grows to one and returns 0.
    EXPECT_EQ(GifList_FindFreeSlot(), 4);
    EXPECT_EQ(OpenGifs.size(), 8u);
    OpenGifs.clear();
}

TEST(GifQuantiser, TakesSampleFactorsFromOneToThirty) {
    RaisedErrors errors;
    auto q = std::make_unique<NeuQuant>();
    // 30 is the factor the writer itself uses and the top of the accepted range; 31 and 0 below
    // are the nearest values outside it.
    NeuQuant_Init(q.get(), 30);
    EXPECT_EQ(q->sampleFactor, 30);
    EXPECT_TRUE(errors.All().empty());
    for (int32_t bad : {31, 0}) {
        NeuQuant_Init(q.get(), bad);
        EXPECT_EQ(errors.Last(), "Sample must be 1..30");
    }
}

TEST(GifPalette, ColoursMapToTheirFixedPaletteLevels) {
    struct Case {
        uint32_t colour;  // 0xBBGGRR
        int32_t index;
    };
    // The last two sit on level edges. For 0x40201F, red 31 is still level 0, green 32 is level 1
    // (adds 4) and blue 64 is level 1 (adds 1), giving 5. For 0x804020 the sum is 32 + 8 + 2 = 42.
    const Case cases[] = {{0x000000, 0},   {0x0000FF, 224}, {0x00FF00, 28},  {0xFF0000, 3},
                          {0xFFFFFF, 255}, {0x40201F, 5},   {0x804020, 42}};
    for (const Case& c : cases) EXPECT_EQ(Gif_FixedPaletteIndex(c.colour), c.index) << std::hex << c.colour;
}

TEST_F(GifCalls, OpenWithoutSizeIsAnErrorAndTheBackgroundIsAPaletteIndex) {
    RaisedErrors errors;
    EXPECT_EQ(Call("gif_open", {8}), -1);
    EXPECT_NE(errors.LastReport().find("gif_open: must specify dimensions for gif"), std::string::npos);

    // Frames are held whole until saved: a screen past a 4096-pixel square is refused before any is made.
    EXPECT_EQ(Call("gif_open", {65535, 65535}), -1);
    // 4097 x 4096 is one row of 4096 pixels over the limit, while 16384 x 1024 equals it exactly
    // and is accepted.
    EXPECT_EQ(Call("gif_open", {4097, 4096}), -1);
    const double largest = Call("gif_open", {16384, 1024});
    EXPECT_GE(largest, 0);
    // Saving to a buffer frees the id, but the buffer then belongs to the caller and has to be
    // freed too.
    Buffer_Free(static_cast<int32_t>(Call("gif_save_buffer", {largest})));

    const double id = Call("gif_open", {8, 4, 0x0000FF});
    ASSERT_GE(id, 0);
    const auto handle = static_cast<int32_t>(Call("gif_save_buffer", {id}));
    const std::string bytes = BufferBytes(handle);
    // A GIF starts with a six-byte signature and a seven-byte screen descriptor: width at 6,
    // height at 8, flags at 10, background index at 11. Pure red is level 7 of 8, so its index is
    // 7 x 32 = 224.
    ASSERT_GE(bytes.size(), 13u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[11]), 224);  // the screen descriptor's background index
    Buffer_Free(handle);
}

TEST_F(GifCalls, FramesLoopCarryTheirPalettesAndTheIdIsReused) {
    const int32_t green = FilledSurface(8, 8, 0x00FF00);
    // The rows split at 12, so the quarters hold 240 or 260 pixels each, and the 1000 together are
    // enough for the quantiser.
    const int32_t quarters = PaintedSurface(40, 25, [](int32_t column, int32_t row) -> uint32_t {
        if (column < 20) return row < 12 ? 0x000000u : 0xFFFFFFu;
        return row < 12 ? 0x2040E0u : 0x00C000u;
    });
    const double id = Call("gif_open", {40, 25, 0x0000FF});
    ASSERT_GE(id, 0);
    EXPECT_EQ(Call("gif_add_surface", {id, green, 5, 4, 0, 0}), 0);  // offset: columns 4 on lie outside
    EXPECT_EQ(Call("gif_add_surface", {id, quarters, 10, 0, 0, 1}), 0);  // 1000 pixels, quantised
    // An id without a GIF and a surface that does not exist are both refused before a frame is
    // made, so the image count below stays 2.
    EXPECT_EQ(Call("gif_add_surface", {id + 1, green, 5}), -1);
    EXPECT_EQ(Call("gif_add_surface", {id, green + 100, 5}), -1);

    const double handle = Call("gif_save_buffer", {id});
    const std::string bytes = BufferBytes(static_cast<int32_t>(handle));
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    // Each frame carries its own looping block, hence one occurrence per frame.
    EXPECT_EQ(Occurrences(bytes, "NETSCAPE2.0"), 2u);
    // Encoding empties the id's entry, so a second save fails and the next gif_open takes the same
    // id again.
    EXPECT_EQ(Call("gif_save_buffer", {id}), -1);
    EXPECT_EQ(Call("gif_open", {4, 4}), id);
    Buffer_Free(static_cast<int32_t>(Call("gif_save_buffer", {id})));

    const DecodedGif gif(bytes);
    ASSERT_TRUE(gif.Valid());
    ASSERT_EQ(gif->ImageCount, 2);
    EXPECT_EQ(gif->SColorMap->ColorCount, 256);
    EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);  // the global palette
    // Green is 7 x 4 = 28. With the offset of 4, frame columns 0 to 3 show surface columns 4 to 7,
    // and from column 4 on the red background, 224, shows.
    EXPECT_EQ(gif.Pixel(0, 0, 0), 28);
    EXPECT_EQ(gif.Pixel(0, 3, 7), 28);
    EXPECT_EQ(gif.Pixel(0, 4, 0), 224);
    EXPECT_EQ(gif.Pixel(0, 39, 24), 224);
    for (int32_t f = 0; f < 2; ++f) {
        const SavedImage& frame = gif->SavedImages[f];
        ASSERT_EQ(frame.ExtensionBlockCount, 3);
        EXPECT_EQ(frame.ExtensionBlocks[0].Function, APPLICATION_EXT_FUNC_CODE);
        EXPECT_EQ(frame.ExtensionBlocks[1].Function, CONTINUE_EXT_FUNC_CODE);
        EXPECT_EQ(frame.ExtensionBlocks[2].Function, GRAPHICS_EXT_FUNC_CODE);
        // Byte 1 of the graphics control block is the low byte of the delay, here the 5 and 10
        // given when the frames were added.
        EXPECT_EQ(frame.ExtensionBlocks[2].Bytes[1], f == 0 ? 5 : 10);
    }
    // The quantised frame has its own palette, and each quarter comes back in its colour.
    const ColorMapObject* palette = gif->SavedImages[1].ImageDesc.ColorMap;
    ASSERT_NE(palette, nullptr);
    const struct {
        int32_t column, row;
        uint32_t colour;
    } quarterPixels[] = {{0, 0, 0x000000}, {5, 20, 0xFFFFFF}, {30, 3, 0x2040E0}, {39, 24, 0x00C000}};
    for (const auto& q : quarterPixels) {
        const GifColorType& c = palette->Colors[gif.Pixel(1, q.column, q.row)];
        // The learnt palette only comes near the painted colours, so the differences of the three
        // channels are added up and a small total is allowed.
        const int32_t distance = std::abs(c.Red - static_cast<int32_t>(q.colour & 0xFF)) +
                                 std::abs(c.Green - static_cast<int32_t>((q.colour >> 8) & 0xFF)) +
                                 std::abs(c.Blue - static_cast<int32_t>(q.colour >> 16));
        EXPECT_LE(distance, 12) << std::hex << q.colour;
    }
    Buffer_Free(static_cast<int32_t>(handle));
    Surface_Free(green, true);
    Surface_Free(quarters, true);
}

// A frame of a large surface reads back only the part it covers: a 16 x 16 frame of a 2048 x 2048 surface (16 MiB)
// near its far corner, one reaching out past its near corner and one beside it, all background.
TEST_F(GifCalls, AFrameReadsBackOnlyThePartOfTheSurfaceItCovers) {
    const int32_t large = Surface_Create(2048, 2048, -1);
    const std::vector<uint32_t> green(8 * 8, 0xFF00FF00u);
    TextureObject* texture = GR_Texture_GetObject(Surface_GetTexture(large));
    // One green block fills the far corner, columns and rows 2040 to 2047, and the next one the
    // near corner, 0 to 7.
    GR_WriteTexture(reinterpret_cast<const uint8_t*>(green.data()), texture, 2040, 2040, 8, 8);
    GR_WriteTexture(reinterpret_cast<const uint8_t*>(green.data()), texture, 0, 0, 8, 8);
    const double id = Call("gif_open", {16, 16, 0x0000FF});
    // Flushed before the first reading, so that batched work still waiting does not count against
    // the frame.
    GR_Batch_Flush();
    const int64_t before = ResidentKiB("VmRSS");
    // The peak is reset after the starting value is read, so the later peak reflects the work of
    // adding the frame. Where either step fails the limit would mean nothing, and the test is
    // skipped.
    if (!ResetPeakResident() || before < 0) GTEST_SKIP() << "the peak resident memory cannot be measured";
    EXPECT_EQ(Call("gif_add_surface", {id, large, 5, 2042, 2042, 0}), 0);
    // The whole surface takes 2048 x 2048 x 4 bytes, or 16 MiB, far above the 4 MiB allowed; the
    // part under this frame is only 6 x 6 pixels.
    EXPECT_LT(ResidentKiB("VmHWM") - before, 4 * 1024) << "the surface was read back whole";
    EXPECT_EQ(Call("gif_add_surface", {id, large, 5, -3, -5, 0}), 0);
    // The frame starts one column past the surface's last, 2047. Nothing is left after clipping,
    // so nothing is read back, yet the frame is still added.
    EXPECT_EQ(Call("gif_add_surface", {id, large, 5, 2048, 0, 0}), 0);
    const double handle = Call("gif_save_buffer", {id});
    const DecodedGif gif(BufferBytes(static_cast<int32_t>(handle)));
    ASSERT_TRUE(gif.Valid());
    ASSERT_EQ(gif->ImageCount, 3);
    // In frame 0, column 5 is surface column 2047 and column 6 is already outside. In frame 1, (3,
    // 5) is surface pixel (0, 0) and (10, 12) is (7, 7), the block's last; (11, 13) is (8, 8),
    // inside the surface but unpainted, so it maps to 0 and not to the background.
    const struct {
        int32_t frame, column, row;
        uint8_t index;  // 28: green; 224: the background, outside the surface
    } pixels[] = {{0, 0, 0, 28},  {0, 5, 5, 28}, {0, 6, 0, 224}, {0, 0, 6, 224}, {0, 15, 15, 224},
                  {1, 2, 5, 224}, {1, 3, 4, 224}, {1, 3, 5, 28},  {1, 10, 12, 28}, {1, 11, 13, 0},
                  {2, 0, 0, 224}, {2, 15, 15, 224}};
    for (const auto& p : pixels) {
        EXPECT_EQ(gif.Pixel(p.frame, p.column, p.row), p.index) << p.frame << ": " << p.column << "," << p.row;
    }
    Buffer_Free(static_cast<int32_t>(handle));
    Surface_Free(large, true);
}

TEST_F(GifCalls, AQuantisedFrameUnder503PixelsIsTooSmall) {
    RaisedErrors errors;
    const int32_t surface = FilledSurface(20, 20, 0x336699);
    const double id = Call("gif_open", {20, 20});
    // 20 x 20 is 400 pixels, under the quantiser's minimum. The failure comes before a frame is
    // appended, so the GIF stays usable and the next call can add to it.
    EXPECT_EQ(Call("gif_add_surface", {id, surface, 5, 0, 0, 2}), -1);
    EXPECT_EQ(errors.Last(), "Gif too small");
    EXPECT_EQ(Call("gif_add_surface", {id, surface, 5, 0, 0, 0}), 0);  // the fixed palette has no minimum
    Buffer_Free(static_cast<int32_t>(Call("gif_save_buffer", {id})));
    Surface_Free(surface, true);
}

TEST_F(GifCalls, SaveWritesTheFileInTheSaveAreaAndFreesTheId) {
    TempSandbox sandbox;
    // 600 pixels, because the three-argument calls below quantise by default and a smaller frame
    // would be refused.
    const int32_t surface = FilledSurface(30, 20, 0xFF8000);
    const double id = Call("gif_open", {30, 20});
    for (int32_t frame = 0; frame < 3; ++frame) EXPECT_EQ(Call("gif_add_surface", {id, surface, 4}), 0);
    // The name is relative and ends up under the sandbox's save folder, where the file is read
    // back below.
    EXPECT_EQ(Call("gif_save", {id, "clips/run.gif"}), 0);
    // Saving to a file frees the id as well, so this call fails and the next gif_open returns the
    // same id.
    EXPECT_EQ(Call("gif_save", {id, "clips/again.gif"}), -1);
    EXPECT_EQ(Call("gif_open", {2, 2}), id);
    Buffer_Free(static_cast<int32_t>(Call("gif_save_buffer", {id})));

    const DecodedGif gif(TempSandbox::Read(sandbox.SaveFolder() + "clips/run.gif"));
    ASSERT_TRUE(gif.Valid());
    EXPECT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(gif->SWidth, 30);
    EXPECT_EQ(gif->SHeight, 20);
    Surface_Free(surface, true);
}

}  // namespace gif_writer_test
