/*
 * Encodes 8-bit RGBA pixels as PNG through libpng, into a file or into a growing memory block.
 * Both entry points fill in a PngSink and hand it to WritePng, which drives the library in stages.
 * libpng passes its output back through PNG_WriteData, which picks the destination by whether the
 * sink has a file. An error inside libpng jumps back to the running stage, and WritePng then
 * releases what it made.
 */
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "graphics/image_decode.h"
#include "platform/file_system.h"

namespace {

struct PngSink {
    FILE* file;
    uint8_t* block;
    uint32_t size;
    uint32_t capacity;
};

void PNG_WriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->file != nullptr) {
        if (std::fwrite(data, 1, length, sink->file) != length) png_error(png, "write failed");
        return;
    }
    // The size stays at or below 0x7FFFFFFF, so the sum below fits 32 bits and the doubling stops
    // at 0x80000000 at the latest. png_error does not return: it jumps to the setjmp in RunStage.
    if (length > 0x7FFFFFFFu - sink->size) png_error(png, "image too large");
    uint32_t needed = sink->size + static_cast<uint32_t>(length);
    if (needed > sink->capacity) {
        uint32_t capacity = sink->capacity == 0 ? 4096 : sink->capacity;
        while (capacity < needed) capacity *= 2;
        sink->block = static_cast<uint8_t*>(MemRealloc(sink->block, capacity));
        sink->capacity = capacity;
    }
    std::memcpy(sink->block + sink->size, data, length);
    sink->size = needed;
}

// Needed although it does nothing: given a null flush function, libpng installs its own stdio one,
// which would take the PngSink for a FILE.
void PNG_FlushData(png_structp) {}

struct PngWrite {
    png_structp png;
    png_infop info;
    png_bytep* rows;
};

// One stage of the write, with the library's error jump armed to come back here.
template <typename Stage>
bool RunStage(PngWrite& w, const char* failure, Stage stage) {
    // Armed anew for each stage, because a jump into a RunStage call that has already returned is
    // undefined. setjmp gives 0 when arming and nonzero when an error lands here.
    if (setjmp(png_jmpbuf(w.png)) != 0) {
        debugOutputConsole.Output("%s", failure);
        return false;
    }
    stage();
    return true;
}

bool WritePng(PngSink& sink, const uint8_t* pixels, int32_t width, int32_t height) {
    PngWrite w = {nullptr, nullptr, nullptr};
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png == nullptr) {
        debugOutputConsole.Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) {
        debugOutputConsole.Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&w.png, nullptr);
        return false;
    }
    bool ok = RunStage(w, "[write_png_file] Error during init_io\n",
                       [&] { png_set_write_fn(w.png, &sink, PNG_WriteData, PNG_FlushData); }) &&
              RunStage(w, "[write_png_file] Error during writing header\n", [&] {
                  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                               PNG_FILTER_TYPE_DEFAULT);
                  png_write_info(w.png, w.info);
              });
    if (ok) {
        w.rows = static_cast<png_bytep*>(MemAlloc(static_cast<uint32_t>(sizeof(png_bytep) * height), false));
        for (int32_t i = 0; i < height; ++i) {
            // Rows point into the caller's pixels without a copy: at width 100, row 3 starts at
            // byte 1200.
            w.rows[i] = const_cast<png_bytep>(pixels + static_cast<size_t>(i) * width * 4);
        }
        ok = RunStage(w, "[write_png_file] Error during writing bytes", [&] { png_write_image(w.png, w.rows); }) &&
             RunStage(w, "[write_png_file] Error during end of write", [&] { png_write_end(w.png, nullptr); });
    }
    MemoryManager::Free(w.rows);
    png_destroy_write_struct(&w.png, &w.info);
    return ok;
}

}  // namespace

bool write_png_file(const char* path, const uint8_t* pixels, int32_t width, int32_t height) {
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    File_CreateParentDirectory(path);
    FILE* file = fopen_utf8(path, "wb");
    if (file == nullptr) return false;
    PngSink sink = {file, nullptr, 0, 0};
    bool ok = WritePng(sink, pixels, width, height);
    // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

uint8_t* PNG_EncodeToMemory(const uint8_t* pixels, int32_t width, int32_t height, uint32_t& size) {
    PngSink sink = {nullptr, nullptr, 0, 0};
    // A failure midway can leave a partly filled block, which is freed here; size is then not
    // written.
    if (!WritePng(sink, pixels, width, height)) {
        MemoryManager::Free(sink.block);
        return nullptr;
    }
    size = sink.size;
    return sink.block;
}
