#include "graphics/image_decode.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// libjpeg's header needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "core/console.h"
#include "core/memory_manager.h"
#include "graphics/texture_object.h"

namespace {

int32_t globalTextureScale = 1;
ImageAbandonCheck abandonCheck = nullptr;
// Rows decoded between two asks of the abandon check: a few milliseconds of the largest image.
constexpr int32_t kRowsBetweenAbandonChecks = 64;

// A header claiming more than the largest texture's pixels (16384 x 16384) is refused even for its size.
constexpr uint64_t kMaxImageBytes = 0x40000000;

struct MemoryCursor {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};

// ---- PNG ----

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    MemoryCursor cursor = {};
    uint8_t* pixels = nullptr;
    png_bytep* rows = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fileBitsPerPixel = 0;  // as stored, before the transformations to 8-bit RGBA
    int32_t passes = 1;            // seven for an interlaced image
};

void PNG_MemoryRead(png_structp png, png_bytep out, png_size_t count) {
    auto* cursor = static_cast<MemoryCursor*>(png_get_io_ptr(png));
    if (count > cursor->size - cursor->position) png_error(png, "read past the end of the data");
    std::memcpy(out, cursor->data + cursor->position, count);
    cursor->position += static_cast<uint32_t>(count);
}

void PNG_Warning(png_structp, png_const_charp) {}

void DestroyReader(PngReader& reader) {
    if (reader.png != nullptr) png_destroy_read_struct(&reader.png, &reader.info, &reader.endInfo);
    MemoryManager::Free(reader.rows);
    reader.rows = nullptr;
}

// Steps 1 to 4 of a decode: signature, structures, transformations to 8-bit RGBA. The caller has armed setjmp.
bool ReadHeader(PngReader& reader) {
    png_set_read_fn(reader.png, &reader.cursor, PNG_MemoryRead);
    png_set_sig_bytes(reader.png, 8);
    png_read_info(reader.png, reader.info);
    reader.fileBitsPerPixel = png_get_bit_depth(reader.png, reader.info) * png_get_channels(reader.png, reader.info);
    int bitDepth = png_get_bit_depth(reader.png, reader.info);
    int colourType = png_get_color_type(reader.png, reader.info);
    bool paletteAlpha = colourType == PNG_COLOR_TYPE_PALETTE && png_get_valid(reader.png, reader.info, PNG_INFO_tRNS);
    // Every image ends as 8 bits per channel: 16-bit samples are stripped and grey below 8 bits expanded.
    if (bitDepth == 16) png_set_strip_16(reader.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(reader.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(reader.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
        (colourType == PNG_COLOR_TYPE_PALETTE && !paletteAlpha)) {
        png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_uint_32 w = 0, h = 0;
    int depth, type, interlace, compression, filter;
    png_get_IHDR(reader.png, reader.info, &w, &h, &depth, &type, &interlace, &compression, &filter);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader.png);
    reader.passes = png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    if (png_get_rowbytes(reader.png, reader.info) != static_cast<png_size_t>(w) * 4) return false;
    if (uint64_t{w} * h * 4 > kMaxImageBytes) return false;
    reader.width = static_cast<int32_t>(w);
    reader.height = static_cast<int32_t>(h);
    return true;
}

bool CreateReader(PngReader& reader, const uint8_t* data, uint32_t size) {
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        debugOutputConsole.Output("Not a PNG");
        return false;
    }
    reader.cursor = {data, size, 8};
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PNG_Warning);
    if (reader.png == nullptr) return false;
    reader.info = png_create_info_struct(reader.png);
    reader.endInfo = png_create_info_struct(reader.png);
    return reader.info != nullptr && reader.endInfo != nullptr;
}

// Deflate codes a run of 258 bytes in two bits at best: no stream inflates to more than this many times its length.
constexpr uint64_t kLargestDeflateRatio = 1032;

// The bytes of compressed image data the file holds: its IDAT chunks' lengths, each cut to what the file has left.
uint64_t CompressedImageBytes(const uint8_t* data, uint32_t size) {
    uint64_t total = 0;
    for (uint64_t at = 8; at + 8 <= size;) {
        const uint32_t length = static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
                                static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) total += std::min<uint64_t>(length, size - at - 8);
        at += uint64_t{length} + 12;
    }
    return total;
}

// Every row of every pass, as png_read_image reads them, with the abandon check asked between them. The caller has
// armed setjmp.
void ReadRows(PngReader& reader) {
    for (int32_t pass = 0; pass < reader.passes; ++pass) {
        for (int32_t y = 0; y < reader.height; ++y) {
            if (y % kRowsBetweenAbandonChecks == 0 && abandonCheck != nullptr && abandonCheck()) {
                png_error(reader.png, "decode abandoned: the process is ending");
            }
            png_read_row(reader.png, reader.rows[y], nullptr);
        }
    }
}

// Decodes into the reader; on failure the reader is destroyed and the pixels freed.
bool DecodePng(PngReader& reader, const uint8_t* data, uint32_t size, bool headerOnly) {
    if (!CreateReader(reader, data, size)) {
        DestroyReader(reader);
        return false;
    }
    if (setjmp(png_jmpbuf(reader.png)) != 0) {
        debugOutputConsole.Output("ReadPNG :: a PNG error occured");
        DestroyReader(reader);
        MemoryManager::Free(reader.pixels);
        reader.pixels = nullptr;
        return false;
    }
    if (!ReadHeader(reader)) png_error(reader.png, "unsupported image layout");
    // No texture holds a side beyond the largest: such an image is refused before anything is decoded for it,
    // while its size is still reported, so that a caller can say why it makes no texture of it.
    if (!headerOnly && !GR_Texture_Fits(reader.width, reader.height)) {
        png_error(reader.png, "image side beyond the largest texture");
    }
    // Nor is an image whose compressed data could not hold its pixels even at deflate's best ratio (a file of a few
    // hundred bytes declaring 16384 x 16383 would otherwise take a gigabyte before its data ran out).
    const uint64_t storedBytes = uint64_t{static_cast<uint32_t>(reader.width)} *
                                 static_cast<uint32_t>(reader.height) * static_cast<uint32_t>(reader.fileBitsPerPixel) / 8;
    if (!headerOnly && CompressedImageBytes(data, size) * kLargestDeflateRatio < storedBytes) {
        png_error(reader.png, "image data too short for the image's size");
    }
    if (!headerOnly && !Image_FitsMemoryBound(reader.width, reader.height)) {
        png_error(reader.png, "image larger than a decode may take");
    }
    if (!headerOnly) {
        size_t rowBytes = static_cast<size_t>(reader.width) * 4;
        reader.pixels = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(rowBytes * reader.height), false));
        reader.rows = static_cast<png_bytep*>(MemAlloc(static_cast<uint32_t>(sizeof(png_bytep) * reader.height), false));
        for (int32_t i = 0; i < reader.height; ++i) reader.rows[i] = reader.pixels + rowBytes * i;
        ReadRows(reader);
    }
    DestroyReader(reader);
    return true;
}

void ScaledSize(int32_t& width, int32_t& height, bool allowScaling) {
    if (!allowScaling) return;
    for (int32_t scale = globalTextureScale; scale >= 2 && width >= 2 && height >= 2; scale /= 2) {
        width /= 2;
        height /= 2;
    }
}

// ---- GIF ----

int GIF_MemoryRead(GifFileType* gif, GifByteType* out, int count) {
    auto* cursor = static_cast<MemoryCursor*>(gif->UserData);
    uint32_t left = cursor->size - cursor->position;
    uint32_t n = count < 0 ? 0 : (static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left);
    std::memcpy(out, cursor->data + cursor->position, n);
    cursor->position += n;
    return static_cast<int>(n);
}

// The first image of a GIF: its pixel indices (rows from the top, interlacing undone) and the transparent index
// of the graphics control extension before it (-1 for none).
struct GifFirstImage {
    std::vector<GifByteType> raster;
    int transparent = -1;
};

// Reads records up to the first image, whose size is checked against the largest texture before its raster is
// allocated (the library's whole-file read would allocate whatever the image descriptor declares). False for a
// damaged or truncated file or one without an image.
bool ReadFirstImage(GifFileType* gif, int32_t limit, GifFirstImage& image) {
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
            // A block is its length byte and then its bytes: flags first, the transparent index fourth.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4 && (block[1] & 1) != 0) {
                image.transparent = block[4];
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) return false;
            const GifImageDesc& desc = gif->Image;
            if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > limit || desc.Height > limit ||
                !Image_FitsMemoryBound(desc.Width, desc.Height))
                return false;
            image.raster.resize(static_cast<size_t>(desc.Width) * static_cast<size_t>(desc.Height));
            // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd
            // from 1.
            static constexpr int kStart[] = {0, 4, 2, 1};
            static constexpr int kStep[] = {8, 8, 4, 2};
            const int passes = desc.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                const int first = desc.Interlace ? kStart[pass] : 0;
                const int step = desc.Interlace ? kStep[pass] : 1;
                for (int y = first; y < desc.Height; y += step) {
                    if (DGifGetLine(gif, &image.raster[static_cast<size_t>(y) * desc.Width], desc.Width) != GIF_OK)
                        return false;
                }
            }
            return true;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return false;
}

// ---- JPEG ----

// What the JPEG decoder may hold beside the pixels (coefficient arrays of a progressive image of the largest size).
constexpr long kMaxJpegDecoderBytes = 0x20000000;

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JPEG_ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void JPEG_OutputMessage(j_common_ptr) {}

void JPEG_InitSource(j_decompress_ptr) {}
void JPEG_TermSource(j_decompress_ptr) {}

// The whole image is in memory, so running out of data means a truncated stream: the decode fails rather than
// making up an end (which once let a few hundred bytes stand for a picture of millions of pixels).
[[noreturn]] boolean JPEG_FillInputBuffer(j_decompress_ptr info) {
    info->err->msg_code = JERR_INPUT_EOF;
    JPEG_ErrorExit(reinterpret_cast<j_common_ptr>(info));
}

void JPEG_SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    if (static_cast<size_t>(count) > info->src->bytes_in_buffer) JPEG_FillInputBuffer(info);
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= static_cast<size_t>(count);
}

struct JpegDecode {
    jpeg_decompress_struct info;
    JpegError error;
    jpeg_source_mgr source;
    uint8_t* pixels;
    uint8_t* row;
};

bool RunJpeg(JpegDecode& d, const uint8_t* data, uint32_t size, int32_t& width, int32_t& height) {
    if (setjmp(d.error.jump) != 0) return false;
    jpeg_create_decompress(&d.info);
    d.source.next_input_byte = data;
    d.source.bytes_in_buffer = size;
    d.source.init_source = JPEG_InitSource;
    d.source.fill_input_buffer = JPEG_FillInputBuffer;
    d.source.skip_input_data = JPEG_SkipInputData;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = JPEG_TermSource;
    d.info.src = &d.source;
    int header;
    do {
        header = jpeg_read_header(&d.info, FALSE);
    } while (header == JPEG_HEADER_TABLES_ONLY && d.source.bytes_in_buffer > 2);
    if (header != JPEG_HEADER_OK) return false;
    // The size is checked before the decoder allocates for it (a progressive image gets whole-image arrays at the
    // start), and the decoder's own memory is bounded.
    const auto limit = static_cast<uint32_t>(GR_Texture_GetMaxSize());
    if (d.info.image_width == 0 || d.info.image_height == 0 || d.info.image_width > limit ||
        d.info.image_height > limit || !Image_FitsMemoryBound(d.info.image_width, d.info.image_height))
        return false;
    d.info.mem->max_memory_to_use = kMaxJpegDecoderBytes;
    jpeg_start_decompress(&d.info);
    uint32_t w = d.info.output_width, h = d.info.output_height, components = d.info.output_components;
    if (w == 0 || h == 0 || !Image_FitsMemoryBound(w, h) || components < 1 || components > 4) return false;
    d.row = static_cast<uint8_t*>(MemAlloc(w * components, false));
    d.pixels = static_cast<uint8_t*>(MemAlloc(w * h * 4, false));
    for (uint32_t y = 0; d.info.output_scanline < h; ++y) {
        JSAMPROW rows[1] = {d.row};
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return false;
        uint8_t* out = d.pixels + static_cast<size_t>(y) * w * 4;
        for (uint32_t x = 0; x < w; ++x, out += 4) {
            const uint8_t* in = d.row + x * components;
            if (components == 1) {
                out[0] = out[1] = out[2] = in[0], out[3] = 255;
            } else if (components == 3) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
            } else if (components == 4) {
                std::memcpy(out, in, 4);
            } else {
                out[0] = out[1] = out[2] = in[0], out[3] = in[1];
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

}  // namespace

bool Image_FitsMemoryBound(int64_t width, int64_t height) {
    // Sides of 32 bits at most, so that their product cannot overflow.
    if (width < 0 || height < 0 || width > UINT32_MAX || height > UINT32_MAX) return false;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kImageMaxDecodedBytes / 4;
}

bool Image_MadeSizeFits(const char* what, int64_t width, int64_t height) {
    if (Image_FitsMemoryBound(width, height)) return true;
    debugOutputConsole.Output("%s: an image of %lld x %lld pixels is larger than the largest of %llu MiB\n", what,
                              static_cast<long long>(width), static_cast<long long>(height),
                              static_cast<unsigned long long>(kImageMaxDecodedBytes >> 20));
    return false;
}

void Image_SetGlobalTextureScale(int32_t scale) { globalTextureScale = scale; }
int32_t Image_GetGlobalTextureScale() { return globalTextureScale; }

void Image_HalveBox(int32_t targetWidth, int32_t targetHeight, uint8_t* target, int32_t sourceWidth,
                    int32_t sourceHeight, const uint8_t* source) {
    uint32_t stepX = static_cast<uint32_t>(sourceWidth) * 65536u / static_cast<uint32_t>(targetWidth);
    uint32_t stepY = static_cast<uint32_t>(sourceHeight) * 65536u / static_cast<uint32_t>(targetHeight);
    for (int32_t j = 0; j < targetHeight; ++j) {
        uint32_t y = (static_cast<uint32_t>(j) * stepY) >> 16;
        uint32_t y1 = y + 1 < static_cast<uint32_t>(sourceHeight) ? y + 1 : y;
        for (int32_t i = 0; i < targetWidth; ++i) {
            uint32_t x = (static_cast<uint32_t>(i) * stepX) >> 16;
            uint32_t x1 = x + 1 < static_cast<uint32_t>(sourceWidth) ? x + 1 : x;
            const uint8_t* p[4] = {source + (y * sourceWidth + x) * 4, source + (y * sourceWidth + x1) * 4,
                                   source + (y1 * sourceWidth + x) * 4, source + (y1 * sourceWidth + x1) * 4};
            uint8_t* out = target + (static_cast<size_t>(j) * targetWidth + i) * 4;
            for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c]) >> 2);
        }
    }
}

void Image_SetAbandonCheck(ImageAbandonCheck abandoned) { abandonCheck = abandoned; }

uint8_t* PNG_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height,
                              bool allowScaling) {
    PngReader reader;
    if (!DecodePng(reader, data, size, false)) {
        width = height = -1;
        return nullptr;
    }
    width = reader.width;
    height = reader.height;
    if (allowScaling) {
        for (int32_t scale = globalTextureScale; scale >= 2 && width >= 2 && height >= 2; scale /= 2) {
            Image_HalveBox(width / 2, height / 2, reader.pixels, width, height, reader.pixels);
            width /= 2;
            height /= 2;
        }
    }
    return reader.pixels;
}

bool PNG_ReadSize(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height, bool allowScaling) {
    PngReader reader;
    if (!DecodePng(reader, data, size, true)) {
        width = height = -1;
        return false;
    }
    width = reader.width;
    height = reader.height;
    ScaledSize(width, height, allowScaling);
    return true;
}

uint8_t* GIF_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height) {
    if (data == nullptr) return nullptr;
    MemoryCursor cursor = {data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&cursor, GIF_MemoryRead, &error);
    if (gif == nullptr) return nullptr;
    // The screen size is checked before anything is read for it: no texture holds a side beyond the largest.
    const int32_t limit = GR_Texture_GetMaxSize();
    GifFirstImage image;
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > limit || gif->SHeight > limit ||
        !Image_FitsMemoryBound(gif->SWidth, gif->SHeight) || !ReadFirstImage(gif, limit, image)) {
        DGifCloseFile(gif, &error);
        return nullptr;
    }
    width = gif->SWidth;
    height = gif->SHeight;
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto* pixels = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(bytes), true));
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map != nullptr) {
        // The first image sits at its own place on the logical screen; what it does not cover stays clear.
        for (int y = 0; y < desc.Height; ++y) {
            int sy = desc.Top + y;
            if (sy < 0 || sy >= height) continue;
            for (int x = 0; x < desc.Width; ++x) {
                int sx = desc.Left + x;
                if (sx < 0 || sx >= width) continue;
                int index = image.raster[static_cast<size_t>(y) * desc.Width + x];
                uint8_t* out = pixels + (static_cast<size_t>(sy) * width + sx) * 4;
                if (index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue;
                out[3] = index == image.transparent ? 0 : 255;
            }
        }
    }
    DGifCloseFile(gif, &error);
    return pixels;
}

uint8_t* JPEG_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height) {
    if (data == nullptr || size == 0) return nullptr;
    auto* d = new JpegDecode{};
    d->info.err = jpeg_std_error(&d->error.manager);
    d->error.manager.error_exit = JPEG_ErrorExit;
    d->error.manager.output_message = JPEG_OutputMessage;
    int32_t w = 0, h = 0;
    bool ok = RunJpeg(*d, data, size, w, h);
    jpeg_destroy_decompress(&d->info);
    MemoryManager::Free(d->row);
    uint8_t* pixels = d->pixels;
    delete d;
    if (!ok) {
        MemoryManager::Free(pixels);
        return nullptr;
    }
    width = w;
    height = h;
    return pixels;
}
