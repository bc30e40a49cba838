/*
 * Builds 32-bit pixel arrays from fills, gradients, regions, raw pixels and TBitmap rows, then
 * edits their alpha and colour in place. Create and CreateGradient raise a size below 1 to 1; the
 * other factories return an object whose Valid() is false when the input does not suit. The
 * TBitmap routes end in ApplyFlags, which removes the background, bleeds the edges and then, on
 * request, smooths; that order matters because the last two steps look for pixels whose alpha is
 * already 0. Pixel indexes through m_width, so the array and the size fields must change together.
 */
#include "graphics/bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/bitmap.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// True exactly when the top byte is 0, whatever the colour: 0x00FFFFFF is transparent, 0x01000000
// is not.
bool Transparent(uint32_t pixel) { return pixel < 0x1000000u; }

// Each of the low three bytes as a * (1 - t) + b * t, rounded to the nearest
// integer.
uint32_t Colour_LerpD(uint32_t a, uint32_t b, double t) {
  // The top byte of the result stays 0, so callers must add the alpha themselves, as PixelOfColour
  // does.
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double from = (a >> shift) & 0xFF;
    const double to = (b >> shift) & 0xFF;
    result |= static_cast<uint32_t>(std::lround(from * (1.0 - t) + to * t))
              << shift;
  }
  return result;
}

// A 0xBBGGRR colour as an opaque 0xAARRGGBB pixel.
uint32_t PixelOfColour(uint32_t colour) {
  // Swaps the outer two bytes and keeps green in place: 0x0000FF (red) becomes 0xFFFF0000.
  return kOpaque | (colour & 0xFF) << 16 | (colour & 0xFF00) |
         (colour >> 16 & 0xFF);
}

} // namespace

// The vector starts zeroed, so every pixel is transparent black until the caller fills it. Callers
// pass sizes of at least 1.
CBitmap32::CBitmap32(int32_t width, int32_t height)
    : m_valid(true), m_width(width), m_height(height),
      m_dataSize(width * height * 4),
      m_pixels(static_cast<size_t>(width) * height) {}

CBitmap32 CBitmap32::Create(int32_t width, int32_t height, uint32_t colour) {
  CBitmap32 bitmap(std::max(1, width), std::max(1, height));
  std::fill(bitmap.m_pixels.begin(), bitmap.m_pixels.end(),
            PixelOfColour(colour));
  return bitmap;
}

CBitmap32 CBitmap32::CreateGradient(int32_t width, int32_t height,
                                    uint32_t colour1, uint32_t colour2,
                                    int32_t kind) {
  CBitmap32 bitmap(std::max(1, width), std::max(1, height));
  const int32_t w = bitmap.m_width;
  const int32_t h = bitmap.m_height;
  std::fill(bitmap.m_pixels.begin(), bitmap.m_pixels.end(), kOpaque);
  // Blends while both colours are still 0xBBGGRR and swaps the bytes afterwards; t = 0 gives
  // colour1.
  const auto colourAt = [&](double t) {
    return PixelOfColour(Colour_LerpD(colour1, colour2, t));
  };
  const double halfSide = std::min(w, h) * 0.5;
  if (kind == kGradientEllipse) {
    std::fill(bitmap.m_pixels.begin(), bitmap.m_pixels.end(),
              PixelOfColour(colour1));
    // Paints nested ellipses from the outside in, each over the last, so a pixel keeps the colour
    // of the innermost one that holds it. Stopping before halfSide keeps rx and ry above 0 for the
    // divisions below. An 8 x 8 bitmap has steps 0 to 3, so its centre ends at t = 0.75 and never
    // quite reaches colour2.
    for (int32_t s = 0; s < halfSide; ++s) {
      const uint32_t pixel = colourAt(s / halfSide);
      const double rx = (w - 2.0 * s) / 2.0;
      const double ry = (h - 2.0 * s) / 2.0;
      for (int32_t y = s; y < h - s; ++y) {
        for (int32_t x = s; x < w - s; ++x) {
          const double dx = x - w / 2.0;
          const double dy = y - h / 2.0;
          if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0)
            bitmap.m_pixels[y * w + x] = pixel;
        }
      }
    }
    return bitmap;
  }
  // An unknown kind returns the opaque black fill made above.
  if (kind < kGradientHorizontal || kind > kGradientDoubleVertical)
    return bitmap;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      double t = 0.0;
      switch (kind) {
      case kGradientHorizontal:
        // Dividing by w rather than w - 1 means t stays below 1: width 4 gives 0, 0.25, 0.5 and
        // 0.75.
        t = static_cast<double>(x) / w;
        break;
      case kGradientVertical:
        t = static_cast<double>(y) / h;
        break;
      case kGradientRectangle:
        // Distance to the nearest edge over half the shorter side. In a 3 x 3 bitmap the centre
        // gets 1 / 1.5 and the border gets 0.
        t = std::min({x, w - 1 - x, y, h - 1 - y}) / halfSide;
        break;
      case kGradientDoubleHorizontal:
        // Rises to the middle and falls again: width 4 gives 0, 0.5, 0.5, 0.
        t = std::min(x, w - 1 - x) / (w * 0.5);
        break;
      default:
        t = std::min(y, h - 1 - y) / (h * 0.5);
        break;
      }
      bitmap.m_pixels[y * w + x] = colourAt(t);
    }
  }
  return bitmap;
}

namespace {

// A source with no pixels converts to an invalid bitmap, as a missing one does.
bool HasPixels(const TBitmap *bitmap) {
  return bitmap != nullptr && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0;
}

} // namespace

CBitmap32 CBitmap32::ConvertTBitmap(TBitmap *bitmap, bool removeBackground,
                                    bool smooth) {
  if (!HasPixels(bitmap))
    return {};
  const int32_t format = bitmap->GetPixelFormat();
  if (format != kBitmap24 && format != kBitmap32)
    return {};
  const int32_t step = format == kBitmap24 ? 3 : 4;
  CBitmap32 result(bitmap->GetWidth(), bitmap->GetHeight());
  for (int32_t y = 0; y < result.m_height; ++y) {
    uint8_t *row = nullptr;
    int32_t rowBytes = 0;
    // LockRows supplies the row's address, and step alone moves along it, so 24-bit and 32-bit
    // sources share this loop.
    bitmap->LockRows(y, &row, &rowBytes);
    uint32_t *out = &result.m_pixels[static_cast<size_t>(y) * result.m_width];
    for (int32_t x = 0; x < result.m_width; ++x) {
      const uint8_t *p = row + x * step;
      // The source bytes run blue, green, red. The alpha is always set here, so a 32-bit source
      // with a zero fourth byte still comes out opaque.
      out[x] = p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16 | kOpaque;
    }
  }
  bitmap->UnlockRows();
  result.ApplyFlags(removeBackground, smooth);
  return result;
}

CBitmap32 CBitmap32::CreateFromTBitmap(TBitmap *bitmap, bool removeBackground,
                                       bool smooth) {
  if (bitmap == nullptr)
    return {};
  const int32_t format = bitmap->GetPixelFormat();
  if (format == kBitmap24 || format == kBitmap32)
    return ConvertTBitmap(bitmap, removeBackground, smooth);
  // Other formats go through a copy, which leaves the caller's bitmap as it was. ConvertTBitmap
  // checks the copy's format again, so the result is valid only if Assign left it at 24 or 32
  // bits.
  TBitmap copy;
  copy.Assign(*bitmap);
  return ConvertTBitmap(&copy, removeBackground, smooth);
}

CBitmap32 CBitmap32::CreateFromTBitmapAlpha(TBitmap *bitmap,
                                            bool removeBackground,
                                            bool smooth) {
  if (!HasPixels(bitmap) || bitmap->GetPixelFormat() != kBitmap32)
    return {};
  CBitmap32 result(bitmap->GetWidth(), bitmap->GetHeight());
  for (int32_t y = 0; y < result.m_height; ++y) {
    uint8_t *row = nullptr;
    int32_t rowBytes = 0;
    bitmap->LockRows(y, &row, &rowBytes);
    // A whole row can be copied at once because both sides use four bytes per pixel in the same
    // order.
    std::memcpy(&result.m_pixels[static_cast<size_t>(y) * result.m_width], row,
                static_cast<size_t>(result.m_width) * 4);
  }
  bitmap->UnlockRows();
  result.ApplyFlags(removeBackground, smooth);
  return result;
}

CBitmap32 CBitmap32::CreateFromTBitmapEx(TBitmap *bitmap, bool removeBackground,
                                         bool smooth, bool keepAlpha) {
  // The choice also decides which formats are accepted: a 24-bit bitmap converts without keepAlpha
  // but gives an invalid result with it.
  return keepAlpha ? CreateFromTBitmapAlpha(bitmap, removeBackground, smooth)
                   : CreateFromTBitmap(bitmap, removeBackground, smooth);
}

CBitmap32 CBitmap32::FromPixels(int32_t width, int32_t height,
                                const uint32_t *pixels) {
  if (width <= 0 || height <= 0 || pixels == nullptr)
    return {};
  CBitmap32 result(width, height);
  // The caller must supply width * height pixels; they are copied, so its buffer need not outlive
  // the call.
  std::copy(pixels, pixels + static_cast<size_t>(width) * height,
            result.m_pixels.begin());
  return result;
}

CBitmap32 CBitmap32::CreateFromRegion(const CBitmap32 &other, int32_t x,
                                      int32_t y, int32_t width,
                                      int32_t height) {
  // A region that sticks out is refused, not clipped: x = 3 with width 2 fails on a bitmap 4 wide.
  if (!other.m_valid || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      x + width > other.m_width || y + height > other.m_height) {
    return {};
  }
  CBitmap32 result(width, height);
  for (int32_t row = 0; row < height; ++row) {
    const uint32_t *source =
        &other.m_pixels[static_cast<size_t>(y + row) * other.m_width + x];
    std::copy(source, source + width,
              &result.m_pixels[static_cast<size_t>(row) * width]);
  }
  return result;
}

std::unique_ptr<TBitmap> CBitmap32::ToTBitmap() const {
  if (!m_valid)
    return nullptr;
  int32_t size = 0;
  auto block = Bitmap_MakeBlock32(m_width, m_height, &size);
  // One copy is enough because TBitmap rows are also top-down and unpadded.
  std::memcpy(block.get() + kBitmapHeaderSize, m_pixels.data(),
              static_cast<size_t>(m_dataSize));
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetData(std::move(block), size);
  return bitmap;
}

// smooth has no effect unless removeBackground is set too.
void CBitmap32::ApplyFlags(bool removeBackground, bool smooth) {
  if (!removeBackground)
    return;
  RemoveBackground();
  if (smooth)
    Smooth();
}

OpaqueBounds CBitmap32::GetOpaqueBounds() const {
  if (!m_valid || m_pixels.empty())
    return {0, 0, 0, 0};
  // Starts inside out, so the first visible pixel replaces all four values. Right and bottom are
  // inclusive.
  OpaqueBounds bounds{m_width - 1, m_height - 1, 0, 0};
  for (int32_t y = 0; y < m_height; ++y) {
    for (int32_t x = 0; x < m_width; ++x) {
      if (Transparent(Pixel(x, y)))
        continue;
      bounds.left = std::min(bounds.left, x);
      bounds.top = std::min(bounds.top, y);
      bounds.right = std::max(bounds.right, x);
      bounds.bottom = std::max(bounds.bottom, y);
    }
  }
  return bounds;
}

void CBitmap32::Stretch(int32_t width, int32_t height) {
  if (!m_valid || width <= 0 || height <= 0 ||
      (width == m_width && height == m_height))
    return;
  // The new pixels go into a separate vector because Pixel still needs the old array and old width
  // during the loop.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    // The product is taken in 64 bits so it cannot overflow, and the result stays below m_height
    // because y < height. Going from 2 rows to 4 reads rows 0, 0, 1, 1.
    const auto sourceY =
        static_cast<int32_t>(static_cast<int64_t>(y) * m_height / height);
    for (int32_t x = 0; x < width; ++x) {
      const auto sourceX =
          static_cast<int32_t>(static_cast<int64_t>(x) * m_width / width);
      pixels[static_cast<size_t>(y) * width + x] = Pixel(sourceX, sourceY);
    }
  }
  m_pixels = std::move(pixels);
  m_width = width;
  m_height = height;
  m_dataSize = width * height * 4;
}

void CBitmap32::SetAlphaFrom(const CBitmap32 &other) {
  if (!m_valid || !other.m_valid)
    return;
  const int32_t width = std::min(m_width, other.m_width);
  const int32_t height = std::min(m_height, other.m_height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t source = other.Pixel(x, y);
      const uint32_t brightness =
          ((source >> 16 & 0xFF) + (source >> 8 & 0xFF) + (source & 0xFF)) / 3;
      uint32_t &pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
      // Taking the minimum means alpha can only fall. Source bytes 0x30, 0x60 and 0x90 average
      // 0x60, so alpha 0xFF becomes 0x60 while 0x20 stays. Pixels outside the shared area are
      // untouched.
      pixel = (pixel & kColourBits) | std::min(pixel >> 24, brightness) << 24;
    }
  }
}

void CBitmap32::RemoveBackground() {
  if (!m_valid)
    return;
  // The last row is the bottom one. The key ignores alpha, and matching pixels keep their colour
  // bits, so only their alpha is cleared.
  const uint32_t key = Pixel(0, m_height - 1) & kColourBits;
  for (uint32_t &pixel : m_pixels) {
    if ((pixel & kColourBits) == key)
      pixel &= kColourBits;
  }
  BleedEdges();
}

void CBitmap32::BleedEdges() {
  if (!m_valid)
    return;
  // A pixel changed here stays transparent, so the colour spreads by one pixel
  // only.
  const auto visible = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < m_width && y < m_height &&
           !Transparent(Pixel(x, y));
  };
  // Tried in the order left, right, above, below, and the first visible neighbour wins; diagonals
  // do not count.
  static constexpr int32_t kNeighbours[4][2] = {
      {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int32_t y = 0; y < m_height; ++y) {
    for (int32_t x = 0; x < m_width; ++x) {
      uint32_t &pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
      if (!Transparent(pixel))
        continue;
      for (const auto &[dx, dy] : kNeighbours) {
        if (!visible(x + dx, y + dy))
          continue;
        pixel = Pixel(x + dx, y + dy) & kColourBits;
        break;
      }
    }
  }
}

void CBitmap32::Smooth() {
  if (!m_valid)
    return;
  constexpr uint32_t kStep = 32u << 24;
  for (int32_t y = 0; y < m_height; ++y) {
    for (int32_t x = 0; x < m_width; ++x) {
      if (!Transparent(Pixel(x, y)))
        continue;
      for (int32_t ny = std::max(0, y - 1); ny <= std::min(m_height - 1, y + 1);
           ++ny) {
        for (int32_t nx = std::max(0, x - 1);
             nx <= std::min(m_width - 1, x + 1); ++nx) {
          uint32_t &pixel = m_pixels[static_cast<size_t>(ny) * m_width + nx];
          // Pixels with alpha under 32 are skipped, so the subtraction cannot wrap, and the hole
          // itself is left alone. The step applies once per adjoining hole: alpha 255 beside two
          // holes drops to 191.
          if (pixel >= kStep)
            pixel -= kStep;
        }
      }
    }
  }
}
