/*
 * Decodes PNG files into 8-bit RGBA pictures and resizes or crops such pictures. Loading checks
 * the signature, lets libpng convert the stored pixel format to four bytes per pixel, and turns
 * failures into exceptions once libpng's structures are released. Fitting builds on stretching,
 * which averages the source area under each target pixel. The resizing and trimming functions
 * return new pictures and leave their input alone.
 */
#include "picture_file.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace datafile {
namespace {

// Lets the unique_ptr close the file on each way out of Picture_Load, exceptions included; it is
// not called for a null file.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// libpng reports errors through a long jump; this turns its message into an exception at the call's end.
struct ReadState {
    std::string error;
};

void OnError(png_structp png, png_const_charp message) {
    // The message is copied before the jump, into the ReadState that was handed to libpng at
    // creation.
    static_cast<ReadState*>(png_get_error_ptr(png))->error = message;
    // libpng requires that an error handler does not return, so control goes back to the setjmp in
    // ReadRows.
    png_longjmp(png, 1);
}

// Warnings are dropped, and reading goes on.
void OnWarning(png_structp, png_const_charp) {}

// Reads rows into pixels; kept free of C++ objects with destructors, as a long jump passes over them.
bool ReadRows(png_structp png, png_infop info, FILE* file, RgbaPicture& out) {
    // Returns 0 when first set; an error in a later libpng call comes back here with 1 and ends
    // the read as failed.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // Checked before the pixels are allocated, so a header with huge sides cannot ask for a huge
    // buffer. png_error takes the same way out as libpng's own errors.
    if (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide) {
        png_error(png, "picture side outside 1 to 8192 pixels");
    }
    // Together these four settings bring palette, grey, low-depth and 16-bit images to the same
    // form: red, green, blue and alpha at 8 bits each. Alpha 0xFF is added only where the image
    // has none, and the buffer size and row stride below count on the four bytes.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must come before png_read_update_info. An interlaced image takes 7 passes, a plain one takes
    // 1.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.pixels.resize(static_cast<size_t>(width) * height * 4);
    // Each pass goes over the full height and adds pixels to the rows already read, so the rows
    // must stay in place between passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &out.pixels[static_cast<size_t>(y) * width * 4], nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

RgbaPicture Picture_Load(const std::string& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw std::runtime_error("cannot open the picture " + path + " (is its package installed?)");
    png_byte signature[8] = {};
    // A file shorter than 8 bytes is refused here as well.
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        throw std::runtime_error("the picture " + path + " is not a PNG file");
    }
    ReadState state;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Also reached when only the info structure failed, in which case png still has to be
        // released.
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("out of memory reading the picture " + path);
    }
    // The signature check has already consumed these 8 bytes, so libpng must not look for them
    // again.
    png_set_sig_bytes(png, 8);
    // Lives here and not in ReadRows, so a long jump does not skip its destructor.
    RgbaPicture picture;
    const bool read = ReadRows(png, info, file.get(), picture);
    // Done before the throw below, so success and failure both release the structures.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) throw std::runtime_error("the picture " + path + " is damaged: " + state.error);
    return picture;
}

// Each target pixel averages the source rectangle it covers, with partly covered pixels counted by
// their share. From 3 columns to 2 the step is 1.5: target 0 takes source 0 in full and half of
// source 1. When enlarging, the rectangle is smaller than a source pixel and mostly repeats it.
RgbaPicture Picture_Stretch(const RgbaPicture& picture, int32_t width, int32_t height) {
    RgbaPicture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    if (picture.width <= 0 || picture.height <= 0) return out;
    const double stepX = static_cast<double>(picture.width) / width, stepY = static_cast<double>(picture.height) / height;
    for (int32_t y = 0; y < height; ++y) {
        const double y0 = y * stepY, y1 = (y + 1) * stepY;
        for (int32_t x = 0; x < width; ++x) {
            const double x0 = x * stepX, x1 = (x + 1) * stepX;
            double sum[4] = {}, area = 0;
            // The cap at the picture's height keeps a rounding error in y1 from reading a row past
            // the end; the columns are capped likewise.
            for (auto sy = static_cast<int32_t>(y0); sy < std::min<double>(std::ceil(y1), picture.height); ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (auto sx = static_cast<int32_t>(x0); sx < std::min<double>(std::ceil(x1), picture.width); ++sx) {
                    const double weight = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const uint8_t* p = &picture.pixels[(static_cast<size_t>(sy) * picture.width + sx) * 4];
                    // Colour is weighted by alpha so that clear pixels do not tint the result. An
                    // opaque red pixel averaged with a clear one stays pure red at alpha 128.
                    const double alpha = p[3] / 255.0 * weight;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * alpha;
                    sum[3] += alpha;
                    area += weight;
                }
            }
            // Nothing visible is covered: the pixel stays clear, and the division by the alpha sum
            // is avoided.
            if (sum[3] <= 0 || area <= 0) continue;
            uint8_t* q = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
            q[3] = static_cast<uint8_t>(std::clamp(std::lround(sum[3] / area * 255.0), 0L, 255L));
        }
    }
    return out;
}

RgbaPicture Picture_Fit(const RgbaPicture& picture, int32_t width, int32_t height) {
    RgbaPicture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    if (picture.width <= 0 || picture.height <= 0) return out;
    // The smaller ratio keeps the proportions and lets both sides fit: 100 by 50 into 32 by 32
    // gives 0.32, so 32 by 16.
    const double scale = std::min(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
    // A very thin picture could round to 0 and vanish, so at least one pixel is kept on each side.
    const int32_t fitW = std::max(1, static_cast<int32_t>(std::lround(picture.width * scale)));
    const int32_t fitH = std::max(1, static_cast<int32_t>(std::lround(picture.height * scale)));
    // Centred across but resting on the bottom edge; in the example above, left is 0 and top is
    // 16.
    const int32_t left = (width - fitW) / 2, top = height - fitH;
    const RgbaPicture fitted = Picture_Stretch(picture, fitW, fitH);
    for (int32_t y = 0; y < fitH; ++y) {
        const uint8_t* row = &fitted.pixels[static_cast<size_t>(y) * fitW * 4];
        std::copy(row, row + static_cast<size_t>(fitW) * 4, &out.pixels[(static_cast<size_t>(top + y) * width + left) * 4]);
    }
    return out;
}

RgbaPicture Picture_Trim(const RgbaPicture& picture) {
    // The bounds start inside out, so the first pixel that is not fully clear sets all four, and
    // right stays -1 if there is none.
    int32_t left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] == 0) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // A wholly clear picture has no bounds to cut to and comes back at its full size.
    if (right < 0) return picture;
    // Both bounds are inclusive, hence the added 1: columns 3 to 5 make a width of 3.
    RgbaPicture out{right - left + 1, bottom - top + 1, {}};
    out.pixels.reserve(static_cast<size_t>(out.width) * out.height * 4);
    for (int32_t y = top; y <= bottom; ++y) {
        const uint8_t* row = &picture.pixels[(static_cast<size_t>(y) * picture.width + left) * 4];
        out.pixels.insert(out.pixels.end(), row, row + static_cast<size_t>(out.width) * 4);
    }
    return out;
}

}  // namespace datafile
