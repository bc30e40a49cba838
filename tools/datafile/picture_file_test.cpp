/*
 * Checks reading, trimming and fitting on tiny images whose results can be worked out by hand.
 * Png_Encode makes the valid stream, so the reader is checked against the encoder. WriteFile puts
 * bytes in the temporary directory, and the tests remove those files after use.
 */
#include "picture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "png_encoder.h"

namespace datafile {
namespace picture_file_test {

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A 4 x 2 picture: an opaque red column at x 1, a half-transparent blue one at x 2, the rest clear.
std::vector<uint8_t> Columns() {
    std::vector<uint8_t> rgba(4 * 2 * 4, 0);
    for (int y = 0; y < 2; ++y) {
        uint8_t* red = &rgba[(y * 4 + 1) * 4];
        red[0] = 255, red[3] = 255;
        uint8_t* blue = &rgba[(y * 4 + 2) * 4];
        blue[2] = 255, blue[3] = 128;
    }
    return rgba;
}

TEST(PictureFile, ReadsWhatTheEncoderWroteAndTrimsToWhatItShows) {
    const std::string path = WriteFile("picture_file_test_columns.png", Png_Encode(4, 2, Columns()));
    const RgbaPicture picture = Picture_Load(path);
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, Columns());
    const RgbaPicture trimmed = Picture_Trim(picture);
    EXPECT_EQ(trimmed.width, 2);
    EXPECT_EQ(trimmed.height, 2);
    // Trimming drops x 0 and 3, so red becomes pixel 0 and blue pixel 1, whose alpha is byte 4 + 3
    // = 7.
    EXPECT_EQ(trimmed.pixels[0], 255);
    EXPECT_EQ(trimmed.pixels[4 + 3], 128);
    std::filesystem::remove(path);
}

TEST(PictureFile, FitsKeepingProportionsStandingOnTheBottomWithoutDarkFringes) {
    // Two columns scaled into one pixel: the colour is the alpha-weighted mean, never darkened by the clear pixels.
    RgbaPicture picture{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
    const RgbaPicture one = Picture_Fit(picture, 1, 1);
    // Red stays 255 since the clear pixel has no weight; the mean alpha of 255 and 0 is 127.5,
    // rounded to 128.
    EXPECT_EQ(one.pixels[0], 255);
    EXPECT_EQ(one.pixels[3], 128);

    // A wide picture in a square frame fills its width and stands on the bottom rows.
    RgbaPicture wide{4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)};
    // 4 x 2 doubles to 8 x 4, so rows 0 to 3 stay clear and rows 4 to 7 are opaque.
    const RgbaPicture fitted = Picture_Fit(wide, 8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(fitted.pixels[(y * 8 + x) * 4 + 3], y >= 4 ? 255 : 0) << x << "," << y;
    }
}

TEST(PictureFile, RefusesWhatIsNoReadablePictureNamingThePath) {
    const std::vector<uint8_t> png = Png_Encode(4, 2, Columns());
    // The cut stream keeps the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of the next
    // chunk, so it starts as a valid PNG and fails only later.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"picture_file_test_text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"picture_file_test_cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
        {"picture_file_test_empty.png", {}},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        try {
            Picture_Load(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        std::filesystem::remove(path);
    }
    EXPECT_THROW(Picture_Load("/nonexistent/picture_file_test.png"), std::runtime_error);
}

}  // namespace picture_file_test
}  // namespace datafile
