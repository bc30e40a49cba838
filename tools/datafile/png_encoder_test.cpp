/*
 * Takes an encoded stream apart chunk by chunk and inflates its data with zlib, so the encoder is
 * checked without a PNG reader. The pixels that come out must equal those that went in, a second
 * encoding must give the same bytes, and sizes that do not match the pixels must be refused.
 */
#include "png_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

#include "testing/written_words.h"

namespace datafile {
namespace png_encoder_test {

uint32_t BigWord(const std::vector<uint8_t>& bytes, size_t at) {
    // The first byte is widened to unsigned before the shift, as 128 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

TEST(PngEncoder, WritesTheRowsUnfilteredUnderAHeaderAndChecksums) {
    const int32_t w = 3, h = 2;
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> png = Png_Encode(w, h, rgba);
    ASSERT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // Every chunk's CRC covers its tag and data; the chunks are IHDR, IDAT, IEND.
    std::vector<std::string> tags;
    std::vector<uint8_t> idat;
    for (size_t at = 8; at < png.size();) {
        // A chunk is a 4-byte length, a 4-byte tag, the data and a 4-byte CRC; the length counts
        // the data alone, hence the step of 12 + length.
        const uint32_t length = BigWord(png, at);
        tags.emplace_back(png.begin() + at + 4, png.begin() + at + 8);
        EXPECT_EQ(BigWord(png, at + 8 + length), crc32(0, &png[at + 4], length + 4)) << tags.back();
        if (tags.back() == "IHDR") {
            EXPECT_EQ(BigWord(png, at + 8), 3u);
            EXPECT_EQ(BigWord(png, at + 12), 2u);
            EXPECT_EQ(png[at + 16], 8);  // bits
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        }
        if (tags.back() == "IDAT") idat.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // A filter byte leads each row: 3 * 4 + 1 = 13 bytes, 26 for both.
    std::vector<uint8_t> rows(h * (w * 4 + 1));
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(size, rows.size());
    for (int32_t y = 0; y < h; ++y) {
        EXPECT_EQ(rows[y * (w * 4 + 1)], 0);
        EXPECT_EQ(std::vector<uint8_t>(rows.begin() + y * (w * 4 + 1) + 1, rows.begin() + (y + 1) * (w * 4 + 1)),
                  std::vector<uint8_t>(rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4));
    }
    EXPECT_EQ(png, Png_Encode(w, h, rgba));
    // 3 x 3 needs 36 bytes, but rgba holds 24.
    EXPECT_THROW(Png_Encode(3, 3, rgba), std::invalid_argument);
    EXPECT_THROW(Png_Encode(0, 2, {}), std::invalid_argument);
}

}  // namespace png_encoder_test
}  // namespace datafile
