/*
 * Reads BMP files into a memory block and manages that block for bitmaps and frame loaders. A
 * block is a header, an optional palette and then the pixel rows, top-down and without padding;
 * the cached pixel pointer, size and format are taken from its header whenever a block is loaded
 * or copied. Loading goes from the magic check through validation to a row copy, and 8-bit images
 * are then expanded to 32-bit ones. An empty bitmap gets its block at the first row lock, shaped
 * by the width, height and format set before. The change counter rises when the data or the shape
 * changes, so its value tells whether a bitmap is still the same.
 */
#include "graphics/bitmap.h"

#include <climits>
#include <cstring>

#include "core/console.h"
#include "ds/memory_stream.h"

namespace {

// Header fields, as offsets into the block (the file without its two magic
// bytes).
constexpr int32_t kFileSize = 0;
constexpr int32_t kPixelOffset = 8;
constexpr int32_t kInfoSize = 12;
constexpr int32_t kWidth = 16;
constexpr int32_t kHeight = 20;
constexpr int32_t kPlanes = 24;
constexpr int32_t kBitCount = 26;
constexpr int32_t kCompression = 28;
constexpr int32_t kImageSize = 32;
constexpr int32_t kInfoHeaderSize = 40;

// Copying bytes avoids an unaligned access: the block a file is read from starts two bytes into
// the stream's buffer.
int32_t Read32(const uint8_t *block, int32_t at) {
  int32_t v;
  std::memcpy(&v, block + at, 4);
  return v;
}

void Write32(uint8_t *block, int32_t at, int32_t v) {
  std::memcpy(block + at, &v, 4);
}

int32_t Read16(const uint8_t *block, int32_t at) {
  uint16_t v;
  std::memcpy(&v, block + at, 2);
  return v;
}

void Write16(uint8_t *block, int32_t at, int32_t v) {
  const auto w = static_cast<uint16_t>(v);
  std::memcpy(block + at, &w, 2);
}

// Formats outside 1 to 7 count as 32 bits, so the first table entry is never read.
int32_t BitCountOfFormat(int32_t format) {
  static constexpr int32_t kBits[] = {32, 1, 4, 8, 15, 16, 24, 32};
  return format >= 1 && format <= 7 ? kBits[format] : 32;
}

// A fresh header for pixels that start right after it.
void WriteHeader(uint8_t *block, int32_t blockSize, int32_t width,
                 int32_t height, int32_t bitCount, int32_t pixelOffset) {
  std::memset(block, 0, kBitmapHeaderSize);
  // The size field counts the two magic bytes that the block leaves out, while the pixel offset is
  // measured from the start of the block.
  Write32(block, kFileSize, blockSize + 2);
  Write32(block, kPixelOffset, pixelOffset);
  Write32(block, kInfoSize, kInfoHeaderSize);
  Write32(block, kWidth, width);
  Write32(block, kHeight, height);
  Write16(block, kPlanes, 1);
  Write16(block, kBitCount, bitCount);
  Write32(block, kImageSize, blockSize - pixelOffset);
}

// Returns false in every case, so that a failed check can report and leave in one statement.
bool Refuse(const char *why) {
  debugOutputConsole.Output("BMP image not read: %s\n", why);
  return false;
}

} // namespace

int32_t TBitmap_FormatFromBitCount(int32_t bitCount) {
  switch (bitCount) {
  case 1:
    return kBitmap1;
  case 4:
    return kBitmap4;
  case 8:
    return kBitmap8;
  case 15:
    return kBitmap15;
  case 16:
    return kBitmap16;
  case 24:
    return kBitmap24;
  default:
    return kBitmap32;
  }
}

bool TBitmap::LoadFromStream(CStream *stream) {
  // The old pixels go before the stream is looked at, so a refused file leaves the bitmap without
  // data.
  FreeData();
  if (stream == nullptr || stream->GetSize() < 2)
    return false;
  const uint8_t *bytes = stream->GetBuffer();
  if (bytes[0] != 'B' || bytes[1] != 'M')
    return false;
  return ReadBMP(stream);
}

// The file is checked against its own size before anything is taken from its
// header, and its rows (padded to four bytes and stored bottom-up unless the
// height is negative) are copied into the block's unpadded top-down layout.
// Whatever lies between the information header and the pixels (the palette) is
// kept in front of the pixels.
bool TBitmap::ReadBMP(CStream *stream) {
  const int64_t fileSize = stream->GetSize();
  if (fileSize < 2 + kBitmapHeaderSize)
    return Refuse("the file is shorter than its header");
  if (fileSize > INT32_MAX)
    return Refuse("the file is too large");
  const uint8_t *file = stream->GetBuffer() + 2;
  const auto size = static_cast<int32_t>(fileSize - 2);

  const int32_t infoSize = Read32(file, kInfoSize);
  const int32_t width = Read32(file, kWidth);
  const int32_t signedHeight = Read32(file, kHeight);
  const int32_t bitCount = Read16(file, kBitCount);
  // Offsets in the file count from the magic bytes, those here from just after them: a stored
  // offset of 54 becomes 52, which equals 12 + 40, the end of a plain header without a palette.
  const int32_t pixelOffset = Read32(file, kPixelOffset) - 2;
  // Comparing with size - 12 ensures that the sum 12 + infoSize below stays within the file.
  if (infoSize < kInfoHeaderSize || infoSize > size - 12)
    return Refuse("the information header does not fit");
  if (Read32(file, kCompression) != 0)
    return Refuse("compressed images are not supported");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 &&
      bitCount != 24 && bitCount != 32) {
    return Refuse("unsupported bit count");
  }
  // INT32_MIN has no positive counterpart, so it must be refused before the height is negated.
  if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN)
    return Refuse("bad image size");
  const bool topDown = signedHeight < 0;
  const int32_t height = topDown ? -signedHeight : signedHeight;
  const int32_t paletteStart = 12 + infoSize;
  if (pixelOffset < paletteStart || pixelOffset > size)
    return Refuse("the pixel offset lies outside the file");
  // File rows are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 12
  // bytes, of which the block keeps 9.
  const int64_t stride = (static_cast<int64_t>(width) * bitCount + 31) / 32 * 4;
  if (stride * height > size - pixelOffset)
    return Refuse("the file is truncated");
  if (static_cast<int64_t>(width) * height * 4 > INT32_MAX - kBitmapHeaderSize)
    return Refuse("the image is too large");

  m_width = width;
  m_height = height;
  m_format = TBitmap_FormatFromBitCount(bitCount);
  UpdateRowBytes();
  // A 256-colour image with a 40-byte information header has pixelOffset 1076 and paletteStart 52,
  // which leaves 1024 palette bytes. With a longer information header the extra fields are
  // dropped, since copying begins after them.
  const int32_t paletteBytes = pixelOffset - paletteStart;
  const int32_t pixelStart = kBitmapHeaderSize + paletteBytes;
  const int32_t blockSize = pixelStart + m_rowBytes * height;
  auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(blockSize));
  WriteHeader(block.get(), blockSize, width, height, bitCount, pixelStart);
  std::memcpy(block.get() + kBitmapHeaderSize, file + paletteStart,
              static_cast<size_t>(paletteBytes));
  for (int32_t row = 0; row < height; ++row) {
    // In a bottom-up file of height 3, row 0 of the block comes from file row 2.
    const int32_t source = topDown ? row : height - 1 - row;
    std::memcpy(
        block.get() + pixelStart + static_cast<int64_t>(row) * m_rowBytes,
        file + pixelOffset + source * stride, static_cast<size_t>(m_rowBytes));
  }
  m_data = std::move(block);
  m_dataSize = blockSize;
  ++m_changeCounter;
  ParseHeader();
  // Only 8-bit images are expanded; 1-bit and 4-bit ones stay indexed, with their palette in front
  // of the pixels.
  if (m_format == kBitmap8)
    ExpandPalette();
  return true;
}

// Needs a block in place. Taking the pixel pointer from the stored offset skips any palette, and
// the change counter is left to the callers.
void TBitmap::ParseHeader() {
  const uint8_t *block = m_data.get();
  m_pixels = m_data.get() + Read32(block, kPixelOffset);
  m_width = Read32(block, kWidth);
  m_height = Read32(block, kHeight);
  m_format = TBitmap_FormatFromBitCount(Read16(block, kBitCount));
  UpdateRowBytes();
}

// Each index becomes its palette entry (blue, green, red, reserved) as an
// opaque 32-bit pixel; an index past the palette the file holds becomes opaque
// black.
void TBitmap::ExpandPalette() {
  const uint8_t *palette = m_data.get() + kBitmapHeaderSize;
  // The palette's length is the gap between header and pixels: 64 bytes hold 16 entries, so index
  // 16 and above turn black.
  const int32_t paletteEntries = static_cast<int32_t>(m_pixels - palette) / 4;
  const int32_t count = m_width * m_height;
  int32_t blockSize = 0;
  auto block = Bitmap_MakeBlock32(m_width, m_height, &blockSize);
  auto *out = reinterpret_cast<uint32_t *>(block.get() + kBitmapHeaderSize);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t k = m_pixels[i];
    uint32_t colour = 0xFF000000u;
    if (k < paletteEntries) {
      const uint8_t *entry = palette + k * 4;
      // Entry bytes 1, 2, 3 give 0xFF030201; the fourth byte is ignored and alpha is always full.
      colour |=
          entry[0] | entry[1] << 8 | static_cast<uint32_t>(entry[2]) << 16;
    }
    std::memcpy(out + i, &colour, 4);
  }
  // The old block can go only now, because the palette and the indices were read from it
  // throughout the loop.
  m_data = std::move(block);
  m_dataSize = blockSize;
  ParseHeader();
}

// The pixels start out zeroed, which is transparent black. The whole size is computed in 32 bits,
// so callers must keep width x height x 4 plus the header within that range.
std::unique_ptr<uint8_t[]> Bitmap_MakeBlock32(int32_t width, int32_t height,
                                              int32_t *size) {
  *size = kBitmapHeaderSize + width * height * 4;
  auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(*size));
  WriteHeader(block.get(), *size, width, height, 32, kBitmapHeaderSize);
  return block;
}

void TBitmap::UpdateRowBytes() {
  // Sub-byte formats round up so that a row holds every pixel.
  m_rowBytes = static_cast<int32_t>(
      (static_cast<int64_t>(m_width) * BitCountOfFormat(m_format) + 7) / 8);
  // A 15-bit pixel occupies two bytes. The bit formula would give 15 bytes for a width of 8, where
  // 16 are needed.
  if (m_format == kBitmap15)
    m_rowBytes = m_width * 2;
}

// Changes only the fields. A block that already exists keeps its header and rows, so the size has
// to be set before the first LockRows.
void TBitmap::SetWidth(int32_t width) {
  m_width = width;
  ++m_changeCounter;
  UpdateRowBytes();
}

void TBitmap::SetHeight(int32_t height) {
  m_height = height;
  ++m_changeCounter;
  UpdateRowBytes();
}

// Existing pixels are not converted; the format shapes the block that LockRows makes later.
void TBitmap::SetPixelFormat(int32_t format) {
  m_format = format;
  ++m_changeCounter;
  UpdateRowBytes();
}

// Gives the address of one row and its byte length, and returns the start of all pixels. The row
// is not checked against the height. The change counter moves only when the block is created, not
// on later locks.
uint8_t *TBitmap::LockRows(int32_t row, uint8_t **rowPointer,
                           int32_t *rowBytes) {
  if (!m_data) {
    m_dataSize = m_rowBytes * m_height + kBitmapHeaderSize;
    m_data = std::make_unique<uint8_t[]>(static_cast<size_t>(m_dataSize));
    WriteHeader(m_data.get(), m_dataSize, m_width, m_height,
                BitCountOfFormat(m_format), kBitmapHeaderSize);
    // A block made here has no palette, even for the indexed formats.
    m_pixels = m_data.get() + kBitmapHeaderSize;
    ++m_changeCounter;
  }
  *rowBytes = m_rowBytes;
  *rowPointer = m_pixels + static_cast<int64_t>(row) * m_rowBytes;
  return m_pixels;
}

// The other bitmap must be a different object, because the own block is freed before the other one
// is read.
void TBitmap::Assign(const TBitmap &other) {
  FreeData();
  m_width = other.m_width;
  m_height = other.m_height;
  if (other.m_data) {
    m_data = std::make_unique<uint8_t[]>(static_cast<size_t>(other.m_dataSize));
    std::memcpy(m_data.get(), other.m_data.get(),
                static_cast<size_t>(other.m_dataSize));
    m_dataSize = other.m_dataSize;
    // The pixel pointer has to be rebuilt from the copied header, as the other bitmap's pointer
    // refers to its own block.
    ParseHeader();
  }
  ++m_changeCounter;
}

// Width, height and format survive, so a later LockRows makes a zeroed block of the same shape.
void TBitmap::FreeData() {
  m_data.reset();
  m_pixels = nullptr;
  m_dataSize = 0;
  ++m_changeCounter;
}

// Takes ownership of a block that must carry a valid header and 32-bit pixels: the format is set
// without looking at the stored bit count.
void TBitmap::SetData(std::unique_ptr<uint8_t[]> block, int32_t size) {
  m_data = std::move(block);
  m_dataSize = size;
  m_pixels = m_data.get() + Read32(m_data.get(), kPixelOffset);
  m_width = Read32(m_data.get(), kWidth);
  m_height = Read32(m_data.get(), kHeight);
  m_format = kBitmap32;
  m_rowBytes = m_width * 4;
  ++m_changeCounter;
}

// Expects width x height x 4 bytes of unpadded top-down pixels and copies them, so the caller
// keeps its buffer.
std::unique_ptr<BitmapLoader>
BitmapLoader::Create(const uint8_t *pixels, int32_t width, int32_t height) {
  auto loader = std::make_unique<BitmapLoader>();
  loader->m_frame = Bitmap_MakeBlock32(width, height, &loader->m_frameSize);
  std::memcpy(loader->m_frame.get() + kBitmapHeaderSize, pixels,
              static_cast<size_t>(width) * height * 4);
  return loader;
}

// An index out of range gives null. Otherwise the result is a deep copy of the one stored frame,
// so a caller may change it without affecting later calls.
std::unique_ptr<TBitmap> BitmapLoader::GetFrame(int32_t index) const {
  if (index < 0 || index >= m_frameCount)
    return nullptr;
  auto copy = std::make_unique<uint8_t[]>(static_cast<size_t>(m_frameSize));
  std::memcpy(copy.get(), m_frame.get(), static_cast<size_t>(m_frameSize));
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetData(std::move(copy), m_frameSize);
  return bitmap;
}
