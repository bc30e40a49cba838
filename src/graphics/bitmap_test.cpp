/*
 * Checks BMP reading, TBitmap blocks, loader frames and the CBitmap32 operations against small
 * images whose pixels can be worked out by hand. MakeBmp builds a file in memory, Load passes it
 * through a stream into a TBitmap, and the reading tests compare the result through CBitmap32, so
 * those tests cover the conversion as well as the reader. The CBitmap32 tests mostly start from
 * Create, CreateGradient or the local FromPixels helper. Expected values are written as whole
 * pixels where alpha matters, because several conversions differ only in that byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ds/memory_stream.h"
#include "graphics/bitmap.h"
#include "graphics/bitmap32.h"

namespace bitmap_test {

// Writes in the host's byte order, which matches the BMP fields on a little-endian machine. The
// copy works at unaligned offsets such as 2 and 10; the vector must already reach at + 4.
void Put32(std::vector<uint8_t> &bytes, size_t at, uint32_t v) {
  std::memcpy(&bytes[at], &v, 4);
}
void Put16(std::vector<uint8_t> &bytes, size_t at, uint16_t v) {
  std::memcpy(&bytes[at], &v, 2);
}

// A BMP file whose pixel (x, y) (y from the top) has the bytes pixel(x, y);
// rows padded to four bytes and stored bottom-up, or top-down when the height
// is given negative.
struct BmpSpec {
  int32_t width;
  int32_t height;
  int32_t bitCount;
  std::vector<uint32_t>
      palette; // 0xAARRGGBB entries, written as blue, green, red, reserved
};

// pixelOf returns the colour, or the palette index for 8-bit files. The bit count must be a
// multiple of 8, since pixels are placed by whole bytes.
template <typename PixelOf>
std::vector<uint8_t> MakeBmp(const BmpSpec &spec, PixelOf pixelOf) {
  const int32_t rows = spec.height < 0 ? -spec.height : spec.height;
  const int32_t bytesPerPixel = spec.bitCount / 8;
  // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so 3 units or 12
  // bytes, of which the last 3 are padding.
  const int32_t stride = (spec.width * spec.bitCount + 31) / 32 * 4;
  // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per palette
  // entry.
  const auto pixelOffset = static_cast<uint32_t>(54 + spec.palette.size() * 4);
  std::vector<uint8_t> bytes(pixelOffset + static_cast<size_t>(stride) * rows,
                             0xEE); // padding bytes show up
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 6, 0);
  Put32(bytes, 10, pixelOffset);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<uint32_t>(spec.width));
  Put32(bytes, 22, static_cast<uint32_t>(spec.height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, static_cast<uint16_t>(spec.bitCount));
  // Clears the rest of the info header, including the compression field at 30 and the colour count
  // at 46.
  for (size_t at = 30; at < 54; ++at)
    bytes[at] = 0;
  for (size_t i = 0; i < spec.palette.size(); ++i)
    Put32(bytes, 54 + i * 4, spec.palette[i]);
  for (int32_t y = 0; y < rows; ++y) {
    // y counts from the top, so in a two-row bottom-up file row 0 is stored second.
    const int32_t stored = spec.height < 0 ? y : rows - 1 - y;
    for (int32_t x = 0; x < spec.width; ++x) {
      const uint32_t value = pixelOf(x, y);
      // Copies only the low bytes of the value: blue, green and red for 24 bits, the index alone
      // for 8 bits.
      std::memcpy(&bytes[pixelOffset + static_cast<size_t>(stored) * stride +
                         x * bytesPerPixel],
                  &value, static_cast<size_t>(bytesPerPixel));
    }
  }
  return bytes;
}

bool Load(TBitmap &bitmap, std::vector<uint8_t> &bytes) {
  CStream stream;
  stream.WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, so the stream is rewound before it is read. It is
  // destroyed on return, and the tests then use only what the bitmap holds itself.
  stream.SetPosition(0);
  return bitmap.LoadFromStream(&stream);
}

// Red encodes the row, green the column, and blue is constant, so a swapped row, column or channel
// changes the value. Pixel (2, 1) is 0x200211.
uint32_t Colour24(int32_t x, int32_t y) {
  return static_cast<uint32_t>(0x100000 * (y + 1) + 0x100 * x + 0x11);
}

// The three channels differ, so a mix-up between them shows: entry 200 is 0x00C83792. The top byte
// is 0, which lets the palette test see that the reader supplies the alpha.
std::vector<uint32_t> GreyPalette() {
  std::vector<uint32_t> palette(256);
  for (uint32_t k = 0; k < 256; ++k)
    palette[k] = k << 16 | (255 - k) << 8 | (k ^ 0x5A);
  return palette;
}

TEST(BmpReading, RowsComeOutTopDownWithoutPadding) {
  struct Case {
    const char *what;
    BmpSpec spec;
  };
  // The 24-bit widths 3 and 5 leave 3 and 1 padding bytes per row, filled with 0xEE, which would
  // shift into the pixels if the reader kept them.
  const Case cases[] = {
      {"24-bit, odd width, bottom-up", {3, 2, 24, {}}},
      {"24-bit, odd width, top-down", {5, -3, 24, {}}},
      {"32-bit, bottom-up", {2, 3, 32, {}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = MakeBmp(c.spec, Colour24);
    TBitmap bitmap;
    ASSERT_TRUE(Load(bitmap, bytes));
    // A negative height only marks the row order; the bitmap must report it as positive.
    const int32_t rows = c.spec.height < 0 ? -c.spec.height : c.spec.height;
    ASSERT_EQ(bitmap.GetWidth(), c.spec.width);
    ASSERT_EQ(bitmap.GetHeight(), rows);
    CBitmap32 pixels = CBitmap32::CreateFromTBitmap(&bitmap, false, false);
    ASSERT_TRUE(pixels.Valid());
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < c.spec.width; ++x) {
        EXPECT_EQ(pixels.Pixel(x, y), (Colour24(x, y) & 0xFFFFFF) | 0xFF000000u)
            << x << "," << y;
      }
    }
  }
}

TEST(BmpReading, EightBitIndicesTakeTheirPaletteEntry) {
  const std::vector<uint32_t> palette = GreyPalette();
  // Width 3 needs a padding byte on every row.
  const auto index = [](int32_t x, int32_t y) {
    // Gives the six pixels the distinct indices 200 down to 195, so a misplaced pixel picks a
    // wrong colour.
    return static_cast<uint32_t>(200 - x - 3 * y);
  };
  auto bytes = MakeBmp({3, 2, 8, palette}, index);
  TBitmap bitmap;
  ASSERT_TRUE(Load(bitmap, bytes));
  EXPECT_EQ(bitmap.GetPixelFormat(), kBitmap32);
  // The indices have been expanded to four bytes per pixel: 24 bytes of pixels plus the 52-byte
  // header.
  EXPECT_EQ(bitmap.DataSize(), 3 * 2 * 4 + kBitmapHeaderSize);
  // Read with alpha kept, because the plain conversion would force 0xFF and hide what the reader
  // stored.
  CBitmap32 pixels = CBitmap32::CreateFromTBitmapAlpha(&bitmap, false, false);
  ASSERT_TRUE(pixels.Valid());
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x)
      EXPECT_EQ(pixels.Pixel(x, y), palette[index(x, y)] | 0xFF000000u);
  }
}

TEST(BmpReading, IndicesPastAShortPaletteAreBlack) {
  // The colour count in the header stays 0, so only the pixel offset, 54 + 2 * 4 = 62, shows that
  // the palette has two entries. Index 200 must not pick up bytes from beyond them.
  auto bytes = MakeBmp({2, 1, 8, {0x123456, 0x654321}},
                       [](int32_t x, int32_t) { return x == 0 ? 1u : 200u; });
  TBitmap bitmap;
  ASSERT_TRUE(Load(bitmap, bytes));
  CBitmap32 pixels = CBitmap32::CreateFromTBitmapAlpha(&bitmap, false, false);
  EXPECT_EQ(pixels.Pixel(0, 0), 0xFF654321u);
  EXPECT_EQ(pixels.Pixel(1, 0), 0xFF000000u);
}

TEST(BmpReading, BadFilesLeaveTheBitmapEmpty) {
  // A valid file of 90 bytes: 54 of headers and three rows of 12. Each case below spoils one thing
  // in a fresh copy, so a refusal has a single cause.
  const auto good = [] { return MakeBmp({3, 3, 24, {}}, Colour24); };
  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"not a BMP", {'P', 'K', 3, 4}});
  auto halfHeader = good();
  // Cuts the file just before the compression field.
  halfHeader.resize(30);
  cases.push_back({"header only half there", halfHeader});
  auto truncated = good();
  truncated.resize(truncated.size() - 1);
  cases.push_back({"last row cut short", truncated});
  auto compressed = good();
  Put32(compressed, 30, 1);
  cases.push_back({"run-length compressed", compressed});
  auto offsetPastEnd = good();
  // Close to the largest signed 32-bit value, so adding the 36 bytes of pixels would overflow a
  // signed 32-bit sum.
  Put32(offsetPastEnd, 10, 0x7FFFFFF0);
  cases.push_back({"pixel offset past the end", offsetPastEnd});
  auto offsetInHeader = good();
  Put32(offsetInHeader, 10, 20);
  cases.push_back({"pixel offset inside the header", offsetInHeader});
  auto hugeHeight = good();
  // At 12 bytes per row this height needs 3 * 2^32 bytes, which wraps to 0 in 32 bits; a size
  // check done in 32 bits would let it through.
  Put32(hugeHeight, 22, 0x40000000);
  cases.push_back({"height larger than the file", hugeHeight});
  auto zeroWidth = good();
  Put32(zeroWidth, 18, 0);
  cases.push_back({"zero width", zeroWidth});
  auto oddBits = good();
  Put16(oddBits, 28, 7);
  cases.push_back({"seven bits per pixel", oddBits});

  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap bitmap;
    EXPECT_FALSE(Load(bitmap, c.bytes));
    EXPECT_EQ(bitmap.Data(), nullptr);
    // The failure must carry on into the conversion, so code that ignores the result of Load still
    // gets an invalid bitmap.
    EXPECT_FALSE(CBitmap32::CreateFromTBitmap(&bitmap, false, false).Valid());
  }
}

TEST(TBitmapBlocks, LockRowsMakesAZeroedBlockAndAssignCopiesIt) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.ChangeCounter(), -1);
  // Size and format are set before LockRows because it makes the block from their current values.
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);
  bitmap.SetPixelFormat(kBitmap24);
  uint8_t *row = nullptr;
  int32_t rowBytes = 0;
  bitmap.LockRows(1, &row, &rowBytes);
  // Three 24-bit pixels take 9 bytes, not 12: rows in memory have no padding.
  EXPECT_EQ(rowBytes, 9);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 0);
  row[0] = 0x40; // blue of pixel (0, 1)
  bitmap.UnlockRows();

  TBitmap copy;
  copy.Assign(bitmap);
  EXPECT_EQ(copy.GetPixelFormat(), kBitmap24);
  CBitmap32 pixels = CBitmap32::CreateFromTBitmap(&copy, false, false);
  ASSERT_TRUE(pixels.Valid());
  // The byte written through the row pointer must reach the copy in row 1, while row 0 keeps its
  // zeros and only gains alpha.
  EXPECT_EQ(pixels.Pixel(0, 1), 0xFF000040u);
  EXPECT_EQ(pixels.Pixel(0, 0), 0xFF000000u);
}

TEST(BitmapLoaderFrames, OneFrameCopiedOut) {
  // Mixes partial, full and zero alpha, so a frame that lost or forced the fourth byte would
  // differ.
  const uint32_t pixels[4] = {0x80112233u, 0xFF445566u, 0x00000000u,
                              0x12345678u};
  auto loader =
      BitmapLoader::Create(reinterpret_cast<const uint8_t *>(pixels), 2, 2);
  EXPECT_FALSE(loader->IsAnimated());
  EXPECT_EQ(loader->GetFrameCount(), 1);
  // Index 1 equals the frame count, the first one out of range.
  EXPECT_EQ(loader->GetFrame(1), nullptr);
  auto frame = loader->GetFrame(0);
  ASSERT_NE(frame, nullptr);
  CBitmap32 copy = CBitmap32::CreateFromTBitmapAlpha(frame.get(), false, false);
  ASSERT_TRUE(copy.Valid());
  EXPECT_EQ(std::vector<uint32_t>(copy.Data(), copy.Data() + 4),
            std::vector<uint32_t>(pixels, pixels + 4));
  // Without keeping alpha the same frame comes out opaque.
  EXPECT_EQ(CBitmap32::CreateFromTBitmapEx(frame.get(), false, false, false)
                .Pixel(0, 0),
            0xFF112233u);
}

TEST(CBitmap32Making, FillAndSizes) {
  CBitmap32 filled = CBitmap32::Create(0, 5, 0x0000FF);
  // Width 0 is raised to 1, giving 1 * 5 pixels of four bytes, or 20 bytes.
  EXPECT_EQ(filled.Width(), 1);
  EXPECT_EQ(filled.Height(), 5);
  EXPECT_EQ(filled.DataSize(), 20);
  EXPECT_EQ(filled.Pixel(0, 4), 0xFFFF0000u);
  EXPECT_FALSE(CBitmap32::CreateFromTBitmap(nullptr, false, false).Valid());
}

TEST(CBitmap32Making, GradientsFollowTheirKind) {
  struct Case {
    const char *what;
    int32_t width, height, kind;
    std::vector<uint8_t> expected; // blue channel of each pixel, row after row
  };
  // Expected values are 255 * t rounded: 63.75 gives 64, 127.5 gives 128 and 191.25 gives 191. The
  // centre of the rectangle has t = 1 / 1.5, hence 170.
  const Case cases[] = {
      {"horizontal", 4, 1, kGradientHorizontal, {0, 64, 128, 191}},
      {"vertical", 1, 4, kGradientVertical, {0, 64, 128, 191}},
      {"double horizontal", 4, 1, kGradientDoubleHorizontal, {0, 128, 128, 0}},
      {"rectangle", 3, 3, kGradientRectangle, {0, 0, 0, 0, 170, 0, 0, 0, 0}},
      {"unknown kind stays black", 2, 1, 9, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CBitmap32 gradient = CBitmap32::CreateGradient(c.width, c.height, 0x000000,
                                                   0xFFFFFF, c.kind);
    ASSERT_EQ(gradient.Width() * gradient.Height(),
              static_cast<int32_t>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const uint32_t pixel = gradient.Data()[i];
      EXPECT_EQ(pixel >> 24, 0xFFu);
      EXPECT_EQ(pixel & 0xFF, c.expected[i]) << i;
      EXPECT_EQ(pixel >> 8 & 0xFF, c.expected[i]) << i;
    }
  }
  // Colours are 0xBBGGRR: red to blue puts red in bits 16-23 at the start.
  CBitmap32 redToBlue =
      CBitmap32::CreateGradient(2, 1, 0x0000FF, 0xFF0000, kGradientHorizontal);
  EXPECT_EQ(redToBlue.Pixel(0, 0), 0xFFFF0000u);
  // The second of two columns has t = 0.5, so red and blue both come to 127.5 and round to 0x80.
  EXPECT_EQ(redToBlue.Pixel(1, 0), 0xFF800080u);
}

TEST(CBitmap32Making, EllipseCentreTakesTheLastColour) {
  CBitmap32 ellipse =
      CBitmap32::CreateGradient(8, 8, 0x000000, 0xFFFFFF, kGradientEllipse);
  EXPECT_EQ(ellipse.Pixel(0, 0), 0xFF000000u);
  // The innermost of the four ellipses has t = 0.75, so the centre is 191. Pixel (0, 4) lies only
  // on the outermost one and keeps the first colour.
  EXPECT_GT(ellipse.Pixel(4, 4) & 0xFF, 150u);
  EXPECT_LT(ellipse.Pixel(0, 4) & 0xFF, ellipse.Pixel(4, 4) & 0xFF);
}

TEST(CBitmap32Regions, RegionMustFit) {
  CBitmap32 gradient =
      CBitmap32::CreateGradient(4, 4, 0x000000, 0xFFFFFF, kGradientHorizontal);
  // The region ends exactly at the right and bottom edges (2 + 2 and 1 + 3 are both 4), the
  // largest that still fits from there.
  CBitmap32 region = CBitmap32::CreateFromRegion(gradient, 2, 1, 2, 3);
  ASSERT_TRUE(region.Valid());
  EXPECT_EQ(region.Pixel(0, 0), gradient.Pixel(2, 1));
  EXPECT_EQ(region.Pixel(1, 2), gradient.Pixel(3, 3));
  EXPECT_FALSE(CBitmap32::CreateFromRegion(gradient, 3, 0, 2, 1).Valid());
  EXPECT_FALSE(CBitmap32::CreateFromRegion(gradient, -1, 0, 2, 1).Valid());
  EXPECT_FALSE(CBitmap32::CreateFromRegion(CBitmap32(), 0, 0, 1, 1).Valid());
}

CBitmap32 FromPixels(int32_t width, int32_t height,
                     const std::vector<uint32_t> &pixels) {
  // The opaque black fill is only a placeholder: the copy overwrites whole pixels, alpha included.
  // The vector must not hold more than width * height values.
  CBitmap32 bitmap = CBitmap32::Create(width, height, 0);
  std::copy(pixels.begin(), pixels.end(), bitmap.Data());
  return bitmap;
}

TEST(CBitmap32Alpha, OpaqueBounds) {
  CBitmap32 clear = FromPixels(10, 10, std::vector<uint32_t>(100, 0x00FFFFFF));
  const OpaqueBounds none = clear.GetOpaqueBounds();
  EXPECT_EQ(
      (std::vector<int32_t>{none.left, none.top, none.right, none.bottom}),
      (std::vector<int32_t>{9, 9, 0, 0}));
  // Alpha 1 is enough to count as visible. The two pixels at (2, 3) and (6, 7) become the
  // inclusive corners of the bounds.
  clear.Data()[3 * 10 + 2] = 0x01000000;
  clear.Data()[7 * 10 + 6] = 0xFF000000;
  const OpaqueBounds two = clear.GetOpaqueBounds();
  EXPECT_EQ((std::vector<int32_t>{two.left, two.top, two.right, two.bottom}),
            (std::vector<int32_t>{2, 3, 6, 7}));
  const OpaqueBounds invalid = CBitmap32().GetOpaqueBounds();
  EXPECT_EQ(invalid.right, 0);
}

TEST(CBitmap32Alpha, RemoveBackgroundBleedsNeighbourColour) {
  constexpr uint32_t kMagenta = 0xFFFF00FF;
  constexpr uint32_t kGreen = 0xFF00FF00;
  constexpr uint32_t kRed = 0xFFFF0000;
  // Row 0: magenta green magenta magenta; row 1: magenta magenta magenta red.
  CBitmap32 bitmap = FromPixels(4, 2,
                                {kMagenta, kGreen, kMagenta, kMagenta, kMagenta,
                                 kMagenta, kMagenta, kRed});
  // The bottom-left magenta is the key. Pixel (3, 0) takes red from below because (2, 0) on its
  // left, though just recoloured, is still transparent. Pixel (2, 1) likewise passes over its left
  // neighbour and takes red from the right.
  bitmap.RemoveBackground();
  // Colour spreads by one pixel only: the bottom-left pixel's neighbours were
  // all background.
  const std::vector<uint32_t> expected = {0x0000FF00, kGreen,     0x0000FF00,
                                          0x00FF0000, 0x00FF00FF, 0x0000FF00,
                                          0x00FF0000, kRed};
  EXPECT_EQ(std::vector<uint32_t>(bitmap.Data(), bitmap.Data() + 8), expected);
}

TEST(CBitmap32Alpha, SmoothLowersAroundHolesAndSetAlphaFromUsesBrightness) {
  CBitmap32 bitmap = FromPixels(3, 1, {0xFF000000, 0x00000000, 0x30000000});
  bitmap.Smooth();
  // The single hole in the middle lowers each side by 0x20: 0xFF to 0xDF and 0x30 to 0x10.
  EXPECT_EQ(bitmap.Pixel(0, 0) >> 24, 0xDFu);
  EXPECT_EQ(bitmap.Pixel(2, 0) >> 24, 0x10u);

  CBitmap32 target = CBitmap32::Create(2, 1, 0x123456);
  target.SetAlphaFrom(FromPixels(1, 1, {0xFF306090}));
  // The bytes 0x30, 0x60 and 0x90 average 0x60, which becomes the alpha. The second pixel lies
  // outside the 1 x 1 source and stays opaque.
  EXPECT_EQ(target.Pixel(0, 0), 0x60563412u);
  EXPECT_EQ(target.Pixel(1, 0), 0xFF563412u);
}

TEST(CBitmap32Sizes, StretchRepeatsPixels) {
  CBitmap32 bitmap =
      FromPixels(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
  // Doubling each side turns every pixel into a 2 x 2 square, and DataSize must follow: 16 pixels
  // of four bytes are 64.
  bitmap.Stretch(4, 4);
  ASSERT_EQ(bitmap.Width(), 4);
  ASSERT_EQ(bitmap.DataSize(), 64);
  const std::vector<uint32_t> expected = {1, 1, 2, 2, 1, 1, 2, 2,
                                          3, 3, 4, 4, 3, 3, 4, 4};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(bitmap.Data()[i] & 0xFF, expected[i]) << i;

  // Going out to a TBitmap and back must keep both the new size and the alpha, so the last pixel
  // is compared whole.
  auto roundTrip = bitmap.ToTBitmap();
  ASSERT_NE(roundTrip, nullptr);
  EXPECT_EQ(CBitmap32::CreateFromTBitmapAlpha(roundTrip.get(), false, false)
                .Pixel(3, 3),
            0xFF000004u);
  EXPECT_EQ(CBitmap32().ToTBitmap(), nullptr);
}

} // namespace bitmap_test
