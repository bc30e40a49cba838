#include "graphics/image_decode.h"

#include <gif_lib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "core/memory_manager.h"
#include "files/whole_file.h"
#include "graphics/testing/claimed_png.h"
#include "graphics/texture_object.h"
#include "platform/file_system.h"

namespace image_decode_test {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A PNG of the given layout; rows are packed as libpng expects for that layout.
std::vector<uint8_t> MakePng(int width, int height, int bitDepth, int colourType,
                             const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> MakeJpeg(int width, int height, bool grey) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * (grey ? 1 : 3));
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 7 + y * 13) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

int AppendGif(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A 4 x 4 screen whose first image is 2 x 2 at (1, 1): colour indices 0 1 / 2 3, index 3 transparent when asked.
std::vector<uint8_t> MakeGif(bool transparent) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 4, 2, 0, map);
    GraphicsControlBlock control = {0, false, 0, transparent ? 3 : NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, 1, 1, 2, 2, false, nullptr);
    GifPixelType line0[2] = {0, 1}, line1[2] = {2, 3};
    EGifPutLine(gif, line0, 2);
    EGifPutLine(gif, line1, 2);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

uint32_t PixelAt(const uint8_t* pixels, int width, int x, int y) {
    uint32_t p;
    std::memcpy(&p, pixels + (static_cast<size_t>(y) * width + x) * 4, 4);
    return p;
}

TEST(ImageDecodeTest, APngWrittenThenDecodedRoundTrips) {
    const uint32_t pixels[6] = {0xFF0000FFu, 0x8000FF00u, 0x00FF0000u, 0xFFFFFFFFu, 0x12345678u, 0xFF000000u};
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "graphics_png_test" / "new folder";
    std::filesystem::remove_all(folder.parent_path());
    std::string path = (folder / "out.png").string();
    ASSERT_TRUE(write_png_file(path.c_str(), reinterpret_cast<const uint8_t*>(pixels), 3, 2));
    int32_t size = 0;
    uint8_t* file = File_ReadWhole(path.c_str(), &size);
    ASSERT_NE(file, nullptr);
    int32_t width = 0, height = 0;
    uint8_t* decoded = PNG_DecodeFromMemory(file, static_cast<uint32_t>(size), width, height, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::memcmp(decoded, pixels, sizeof pixels), 0);
    MemoryManager::Free(decoded);
    MemoryManager::Free(file);
    std::filesystem::remove_all(folder.parent_path());
}

TEST(ImageDecodeTest, EveryPngLayoutDecodesToEightBitRgba) {
    struct Case {
        const char* name;
        int bitDepth, colourType;
        std::vector<std::vector<uint8_t>> rows;  // 2 x 1 images
        uint32_t first, second;
    };
    const Case cases[] = {
        {"rgb", 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 4, 5, 6}}, 0xFF030201u, 0xFF060504u},
        {"rgb 16", 16, PNG_COLOR_TYPE_RGB, {{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}}, 0xFF030201u, 0xFF060504u},
        {"grey 2", 2, PNG_COLOR_TYPE_GRAY, {{0xC0}}, 0xFFFFFFFFu, 0xFF000000u},
        {"grey 1", 1, PNG_COLOR_TYPE_GRAY, {{0x40}}, 0xFF000000u, 0xFFFFFFFFu},
        {"grey alpha 16", 16, PNG_COLOR_TYPE_GRAY_ALPHA, {{9, 0, 7, 0, 1, 0, 2, 0}}, 0x07090909u, 0x02010101u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> png = MakePng(2, 1, c.bitDepth, c.colourType, c.rows);
        int32_t width = 0, height = 0;
        uint8_t* pixels = PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size()), width, height, false);
        ASSERT_NE(pixels, nullptr) << c.name;
        EXPECT_EQ(width, 2) << c.name;
        EXPECT_EQ(PixelAt(pixels, 2, 0, 0), c.first) << c.name;
        EXPECT_EQ(PixelAt(pixels, 2, 1, 0), c.second) << c.name;
        MemoryManager::Free(pixels);
    }
}

TEST(ImageDecodeTest, TwoDecodesGiveTwoImages) {
    std::vector<uint8_t> a = MakePng(1, 1, 8, PNG_COLOR_TYPE_RGB, {{10, 20, 30}});
    std::vector<uint8_t> b = MakePng(1, 1, 8, PNG_COLOR_TYPE_RGB, {{40, 50, 60}});
    int32_t w, h;
    uint8_t* first = PNG_DecodeFromMemory(a.data(), static_cast<uint32_t>(a.size()), w, h, false);
    uint8_t* second = PNG_DecodeFromMemory(b.data(), static_cast<uint32_t>(b.size()), w, h, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PixelAt(first, 1, 0, 0), 0xFF1E140Au);
    EXPECT_EQ(PixelAt(second, 1, 0, 0), 0xFF3C3228u);
    MemoryManager::Free(first);
    MemoryManager::Free(second);
}

TEST(ImageDecodeTest, TheGlobalScaleHalvesWhileBothSidesAllow) {
    std::vector<std::vector<uint8_t>> rows(512, std::vector<uint8_t>(2 * 3, 0x80));
    std::vector<uint8_t> png = MakePng(2, 512, 8, PNG_COLOR_TYPE_RGB, rows);
    Image_SetGlobalTextureScale(4);
    int32_t w, h;
    ASSERT_TRUE(PNG_ReadSize(png.data(), static_cast<uint32_t>(png.size()), w, h, true));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 256);
    uint8_t* pixels = PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size()), w, h, true);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 256);
    MemoryManager::Free(pixels);
    Image_SetGlobalTextureScale(1);
}

TEST(ImageDecodeTest, DamagedPngsFailCleanly) {
    std::vector<uint8_t> png = MakePng(4, 4, 8, PNG_COLOR_TYPE_RGB, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 1)));
    int32_t w = 0, h = 0;
    EXPECT_EQ(PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size() / 2), w, h, false), nullptr);
    EXPECT_EQ(w, -1);
    png[20] ^= 0xFF;  // inside the header chunk: its CRC no longer matches
    EXPECT_EQ(PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size()), w, h, false), nullptr);
    const uint8_t notPng[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(PNG_DecodeFromMemory(notPng, sizeof notPng, w, h, false), nullptr);
}

// A side beyond the largest texture is refused from the header, as JPEG and GIF refuse it: a small file of a huge
// plain image would otherwise be decoded into gigabytes.
TEST(ImageDecodeTest, APngSideBeyondTheLargestTextureFails) {
    const int32_t deviceLimit = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(2048);  // as without a device; a device made by an earlier test may allow more
    for (const auto& [width, height] : {std::pair{2049, 1}, std::pair{1, 2049}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const std::vector<uint8_t> png = MakePng(width, height, 8, PNG_COLOR_TYPE_GRAY,
                                                 std::vector<std::vector<uint8_t>>(height, std::vector<uint8_t>(width)));
        int32_t w = 0, h = 0;
        EXPECT_EQ(PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size()), w, h, false), nullptr);
        // Its size is still read, for the caller's own refusal.
        ASSERT_TRUE(PNG_ReadSize(png.data(), static_cast<uint32_t>(png.size()), w, h, false));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }
    const std::vector<uint8_t> edge =
        MakePng(2048, 1, 8, PNG_COLOR_TYPE_GRAY, std::vector<std::vector<uint8_t>>(1, std::vector<uint8_t>(2048)));
    int32_t w = 0, h = 0;
    MemoryManager::Free(PNG_DecodeFromMemory(edge.data(), static_cast<uint32_t>(edge.size()), w, h, false));
    EXPECT_EQ(w, 2048);
    GR_Texture_SetMaxSize(deviceLimit);
}

// A header claiming more pixels than the file's compressed data could hold even at deflate's best ratio is refused
// before anything is allocated for them, on a device whose largest texture holds the sides: a file of a kilobyte
// claiming 16384 x 16383 once took a gigabyte before its data ran out. Its size is still read from the header; a
// claim the data could hold is decoded as far as the data goes.
TEST(ImageDecodeTest, APngWhoseDataCannotHoldItsSizeFailsFromTheHeader) {
    const int32_t deviceLimit = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(16384);
    const struct {
        uint32_t width, height;
        bool refused, decoded;
    } cases[] = {{16384, 16383, true, false}, {16384, 64, true, false}, {64, 64, false, false}, {64, 16, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<uint8_t> png = PngClaimingSides(c.width, c.height);
        int32_t w = 0, h = 0;
        testing::internal::CaptureStderr();
        uint8_t* pixels = PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size()), w, h, false);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pixels != nullptr, c.decoded);
        MemoryManager::Free(pixels);
        EXPECT_EQ(said.find("image data too short for the image's size") != std::string::npos, c.refused) << said;
        ASSERT_TRUE(PNG_ReadSize(png.data(), static_cast<uint32_t>(png.size()), w, h, false));
        EXPECT_EQ(w, static_cast<int32_t>(c.width));
        EXPECT_EQ(h, static_cast<int32_t>(c.height));
    }
    GR_Texture_SetMaxSize(deviceLimit);
}

// An image whose sides a texture holds but whose pixels would take more memory than a decode may is refused before
// anything is allocated for it, though its data could hold it: a 1-bit grey PNG of 16384 x 4097 packs into a few
// kilobytes (a file of a megabyte once held three gigabyte copies of one image), and a GIF's screen is a header
// field. The PNG's size is still read, for the caller's own refusal.
TEST(ImageDecodeTest, AnImageBeyondTheMemoryBoundFailsBeforeItIsAllocated) {
    const int32_t deviceLimit = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(16384);
    constexpr int32_t kWidth = 16384, kHeight = 4097;  // a row of pixels more than the bound
    const std::vector<std::vector<uint8_t>> blankRows(kHeight, std::vector<uint8_t>(kWidth / 8));
    const std::vector<uint8_t> png = MakePng(kWidth, kHeight, 1, PNG_COLOR_TYPE_GRAY, blankRows);
    std::vector<uint8_t> gif = MakeGif(false);
    const uint8_t screen[] = {kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF, kHeight >> 8};  // little-endian words
    std::copy(std::begin(screen), std::end(screen), gif.begin() + 6);
    int32_t w = 0, h = 0;
    testing::internal::CaptureStderr();
    uint8_t* pixels = PNG_DecodeFromMemory(png.data(), static_cast<uint32_t>(png.size()), w, h, false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pixels, nullptr);
    MemoryManager::Free(pixels);
    EXPECT_NE(said.find("image larger than a decode may take"), std::string::npos) << said;
    pixels = GIF_DecodeFromMemory(gif.data(), static_cast<uint32_t>(gif.size()), w, h);
    EXPECT_EQ(pixels, nullptr);
    MemoryManager::Free(pixels);
    ASSERT_TRUE(PNG_ReadSize(png.data(), static_cast<uint32_t>(png.size()), w, h, false));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    GR_Texture_SetMaxSize(deviceLimit);
}

TEST(ImageDecodeTest, JpegsDecodeOrFailWithoutEndingTheProgram) {
    std::vector<uint8_t> grey = MakeJpeg(16, 8, true);
    int32_t w = 0, h = 0;
    uint8_t* pixels = JPEG_DecodeFromMemory(grey.data(), static_cast<uint32_t>(grey.size()), w, h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    for (int i = 0; i < 16 * 8; ++i) {
        ASSERT_EQ(pixels[i * 4], pixels[i * 4 + 1]);
        ASSERT_EQ(pixels[i * 4], pixels[i * 4 + 2]);
        ASSERT_EQ(pixels[i * 4 + 3], 255);
    }
    MemoryManager::Free(pixels);

    std::vector<uint8_t> colour = MakeJpeg(32, 32, false);
    // A stream whose data runs out fails: no end is made up for it.
    for (uint32_t cut : {2u, 20u, static_cast<uint32_t>(colour.size() / 2), static_cast<uint32_t>(colour.size() - 2)}) {
        EXPECT_EQ(JPEG_DecodeFromMemory(colour.data(), cut, w, h), nullptr) << cut;
    }
    // A header declaring a side beyond the largest texture fails before anything is decoded.
    std::vector<uint8_t> tall = colour;
    for (size_t i = 0; i + 8 < tall.size(); ++i) {
        if (tall[i] == 0xFF && tall[i + 1] == 0xC0) {
            tall[i + 5] = 0xFF;  // height 65,312
            break;
        }
    }
    EXPECT_EQ(JPEG_DecodeFromMemory(tall.data(), static_cast<uint32_t>(tall.size()), w, h), nullptr);
    std::vector<uint8_t> corrupt = colour;
    for (size_t i = 2; i < corrupt.size(); i += 3) corrupt[i] = static_cast<uint8_t>(i * 31);
    MemoryManager::Free(JPEG_DecodeFromMemory(corrupt.data(), static_cast<uint32_t>(corrupt.size()), w, h));
    const uint8_t garbage[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    EXPECT_EQ(JPEG_DecodeFromMemory(garbage, sizeof garbage, w, h), nullptr);
}

TEST(ImageDecodeTest, AGifsFirstImageSitsInItsPlaceOnTheScreen) {
    for (bool transparent : {false, true}) {
        std::vector<uint8_t> gif = MakeGif(transparent);
        int32_t w = 0, h = 0;
        uint8_t* pixels = GIF_DecodeFromMemory(gif.data(), static_cast<uint32_t>(gif.size()), w, h);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        EXPECT_EQ(PixelAt(pixels, 4, 0, 0), 0u);
        EXPECT_EQ(PixelAt(pixels, 4, 1, 1), 0xFF0000FFu);
        EXPECT_EQ(PixelAt(pixels, 4, 2, 1), 0xFF00FF00u);
        EXPECT_EQ(PixelAt(pixels, 4, 1, 2), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(pixels, 4, 2, 2), transparent ? 0x00FFFFFFu : 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(pixels, 4, 3, 3), 0u);
        MemoryManager::Free(pixels);
        EXPECT_EQ(GIF_DecodeFromMemory(gif.data(), static_cast<uint32_t>(gif.size() / 2), w, h), nullptr);
    }
}

// A screen or an image wider than the largest texture is refused before anything is allocated for it (an image
// descriptor of 37,265 x 37,265 in a 67-byte file once took over a gigabyte and the time to clear it).
TEST(ImageDecodeTest, AGifSizeBeyondTheLargestTextureFails) {
    const int32_t deviceLimit = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(2048);  // as without a device; a device made by an earlier test may allow more
    int32_t w = 0, h = 0;
    std::vector<uint8_t> wideScreen = MakeGif(false);
    wideScreen[6] = 0xA0;  // screen width 4000
    wideScreen[7] = 0x0F;
    EXPECT_EQ(GIF_DecodeFromMemory(wideScreen.data(), static_cast<uint32_t>(wideScreen.size()), w, h), nullptr);

    std::vector<uint8_t> hugeImage = MakeGif(false);
    // The image descriptor: ',' then left, top, width and height as 16-bit words.
    const size_t desc = std::find(hugeImage.begin() + 13 + 12, hugeImage.end(), ',') - hugeImage.begin();
    ASSERT_LT(desc + 9, hugeImage.size());
    for (size_t i = desc + 5; i < desc + 9; ++i) hugeImage[i] = 0x91;
    EXPECT_EQ(GIF_DecodeFromMemory(hugeImage.data(), static_cast<uint32_t>(hugeImage.size()), w, h), nullptr);
    GR_Texture_SetMaxSize(deviceLimit);
}

}  // namespace image_decode_test
