// CBitmap32: a plain 32-bit pixel array, row after row from the top, with the
// operations the sprite, background and texture code needs. Pixels keep the
// byte order of their source; fills, gradients and conversions from 24-bit and
// opaque 32-bit bitmaps give 0xAARRGGBB. A transparent pixel has alpha 0. Every
// operation does nothing on an invalid bitmap (one made from no source, an
// unsupported format or a region that does not fit).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

// Gradient kinds.
enum GradientKind : int32_t {
  kGradientHorizontal = 0,
  kGradientVertical = 1,
  kGradientRectangle = 2,
  kGradientEllipse = 3,
  kGradientDoubleHorizontal = 4,
  kGradientDoubleVertical = 5,
};

struct OpaqueBounds {
  int32_t left, top, right, bottom;
};

class CBitmap32 {
public:
  CBitmap32() = default;

  // max(1, width) x max(1, height) filled with the 0xBBGGRR colour, opaque.
  static CBitmap32 Create(int32_t width, int32_t height, uint32_t colour);
  static CBitmap32 CreateGradient(int32_t width, int32_t height,
                                  uint32_t colour1, uint32_t colour2,
                                  int32_t kind);
  // From a 24- or 32-bit bitmap, opaque (a 32-bit source's fourth byte is
  // ignored).
  static CBitmap32 ConvertTBitmap(TBitmap *bitmap, bool removeBackground,
                                  bool smooth);
  static CBitmap32 CreateFromTBitmap(TBitmap *bitmap, bool removeBackground,
                                     bool smooth);
  // From a 32-bit bitmap with its four bytes unchanged.
  static CBitmap32 CreateFromTBitmapAlpha(TBitmap *bitmap,
                                          bool removeBackground, bool smooth);
  static CBitmap32 CreateFromTBitmapEx(TBitmap *bitmap, bool removeBackground,
                                       bool smooth, bool keepAlpha);
  // A copy of width x height pixels; invalid for an empty size or no pixels.
  static CBitmap32 FromPixels(int32_t width, int32_t height,
                              const uint32_t *pixels);
  static CBitmap32 CreateFromRegion(const CBitmap32 &other, int32_t x,
                                    int32_t y, int32_t width, int32_t height);

  CBitmap32 Copy() const { return *this; }
  void Assign(const CBitmap32 &other) { *this = other; }
  // A new 32-bit bitmap of the pixels' four bytes each; none when not valid.
  std::unique_ptr<TBitmap> ToTBitmap() const;

  bool Valid() const { return m_valid; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t DataSize() const { return m_dataSize; }
  const uint32_t *Data() const { return m_pixels.data(); }
  uint32_t *Data() { return m_pixels.data(); }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return m_pixels[static_cast<size_t>(y) * m_width + x];
  }

  // {left, top, right, bottom} of the pixels with alpha; {width - 1, height -
  // 1, 0, 0} when there are none, all zeros when not valid.
  OpaqueBounds GetOpaqueBounds() const;
  // Nearest-pixel resampling to the new size.
  void Stretch(int32_t width, int32_t height);
  // Alpha becomes at most the other's brightness over the area both cover.
  void SetAlphaFrom(const CBitmap32 &other);
  // The bottom-left pixel's colour becomes transparent, then BleedEdges.
  void RemoveBackground();
  // Lowers the alpha around every transparent pixel.
  void Smooth();
  // Transparent pixels take the colour of a visible neighbour, so filtering
  // does not pull in a foreign colour.
  void BleedEdges();

private:
  CBitmap32(int32_t width, int32_t height);
  void ApplyFlags(bool removeBackground, bool smooth);

  bool m_valid = false;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_dataSize = 0;
  std::vector<uint32_t> m_pixels;
};
