// TBitmap: an image held in memory in the layout of a BMP file without its "BM"
// magic (a 52-byte header, any palette, then the pixels), read from BMP streams
// or filled row by row. Rows are kept top-down and unpadded, so row r starts at
// pixels + r * row bytes. BitmapLoader hands out TBitmap frames made from
// decoded pixels.
#pragma once

#include <cstdint>
#include <memory>

class CStream;

// Pixel formats by bits per pixel.
enum BitmapFormat : int32_t {
  kBitmap1 = 1,
  kBitmap4 = 2,
  kBitmap8 = 3,
  kBitmap15 = 4,
  kBitmap16 = 5,
  kBitmap24 = 6,
  kBitmap32 = 7,
};

constexpr int32_t kBitmapHeaderSize = 52;

int32_t TBitmap_FormatFromBitCount(int32_t bitCount);

class TBitmap {
public:
  // Reads a BMP file from the stream's start. False, with the bitmap left
  // empty, when the stream is not a BMP; false with a line on the debug console
  // when it is one this reader refuses (compressed, truncated, a header that
  // does not fit the file, a size out of range).
  bool LoadFromStream(CStream *stream);
  void SetWidth(int32_t width);
  int32_t GetWidth() const { return m_width; }
  void SetHeight(int32_t height);
  int32_t GetHeight() const { return m_height; }
  void SetPixelFormat(int32_t format);
  int32_t GetPixelFormat() const { return m_format; }
  // Makes a zeroed block of the current size and format when there is none.
  uint8_t *LockRows(int32_t row, uint8_t **rowPointer, int32_t *rowBytes);
  void UnlockRows() {}
  void Assign(const TBitmap &other);
  void FreeData();
  int32_t GetFlagWord() const { return m_flagWord; }
  // Takes a 32-bit block made in memory (header, then pixels at its pixel
  // offset).
  void SetData(std::unique_ptr<uint8_t[]> block, int32_t size);

  const uint8_t *Data() const { return m_data.get(); }
  int32_t DataSize() const { return m_dataSize; }
  int32_t RowBytes() const { return m_rowBytes; }
  int32_t ChangeCounter() const { return m_changeCounter; }

private:
  bool ReadBMP(CStream *stream);
  void ParseHeader();
  void UpdateRowBytes();
  void ExpandPalette();

  std::unique_ptr<uint8_t[]> m_data;
  int32_t m_flagWord = 0;
  uint8_t *m_pixels = nullptr;
  int32_t m_dataSize = 0;
  int32_t m_format = kBitmap32;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_rowBytes = 0;
  int32_t m_changeCounter = -1;
};

// A 32-bit header for a width x height frame, pixels following at offset 52.
std::unique_ptr<uint8_t[]> Bitmap_MakeBlock32(int32_t width, int32_t height,
                                              int32_t *size);

class BitmapLoader {
public:
  // One frame holding a copy of width x height 32-bit pixels.
  static std::unique_ptr<BitmapLoader> Create(const uint8_t *pixels,
                                              int32_t width, int32_t height);
  bool IsAnimated() const { return false; }
  int32_t GetFrameCount() const { return m_frameCount; }
  // A new bitmap owning a copy of the frame; none past the last frame.
  std::unique_ptr<TBitmap> GetFrame(int32_t index) const;

private:
  std::unique_ptr<uint8_t[]> m_frame;
  int32_t m_frameSize = 0;
  int32_t m_frameCount = 1;
};
