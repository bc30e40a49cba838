#include "png_encoder.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace datafile {
namespace {

struct WriteState {
    std::vector<uint8_t>* out;
    std::string error;
};

void OnError(png_structp png, png_const_charp message) {
    static_cast<WriteState*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    std::vector<uint8_t>* out = static_cast<WriteState*>(png_get_io_ptr(png))->out;
    out->insert(out->end(), data, data + length);
}

void OnFlush(png_structp) {}

// Writes the stream; kept free of C++ objects with destructors, as a long jump passes over them. Only the
// header, the rows and the end are written (no time or text chunks), with one fixed filter and compression
// level, so that the same pixels always give the same bytes.
bool WriteRows(png_structp png, png_infop info, int32_t width, int32_t height, const uint8_t* rgba) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> Png_Encode(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<size_t>(height)) {
        throw std::invalid_argument("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " needs " + std::to_string(row * static_cast<size_t>(std::max(height, 0))) +
                                    " bytes");
    }
    std::vector<uint8_t> out;
    WriteState state{&out, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("out of memory writing a PNG stream");
    }
    png_set_write_fn(png, &state, OnWrite, OnFlush);
    const bool written = WriteRows(png, info, width, height, rgba.data());
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error("libpng could not write an image: " + state.error);
    return out;
}

}  // namespace datafile
