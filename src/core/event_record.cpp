/*
 * Turns formatted texts into tagged, length-prefixed records and appends them to a file, at once
 * or through a buffer. Record_WriteEvent passes header and text to Write separately, and Write
 * hands bytes to AppendToFile when there is no buffer or no room in it. All state is in g_stream,
 * so events count only between Record_Open and Record_Close.
 */
#include "core/event_record.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kEventTextBytes = kEventRecordMaxText + 1;

struct RecordStream {
    std::vector<uint8_t> buffer;  // empty: unbuffered
    size_t used = 0;
    std::string fileName;
    bool open = false;
};

RecordStream g_stream;

// Opens and closes the file for each append, so no bytes wait in the C library between calls. If
// the file cannot be opened, the bytes are dropped.
void AppendToFile(const uint8_t* bytes, size_t n) {
    if (n == 0) return;
    FILE* file = std::fopen(g_stream.fileName.c_str(), "ab");
    if (file == nullptr) return;
    std::fwrite(bytes, 1, n, file);
    std::fclose(file);
}

void Write(const void* data, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (g_stream.buffer.empty()) {
        AppendToFile(bytes, n);
        return;
    }
    // An exact fit also empties the buffer first: with 24 of 32 bytes used, 8 more send the 24
    // out.
    if (g_stream.used + n >= g_stream.buffer.size()) {
        AppendToFile(g_stream.buffer.data(), g_stream.used);
        g_stream.used = 0;
    }
    // A write larger than the whole buffer goes straight to the file.
    if (n >= g_stream.buffer.size()) {
        AppendToFile(bytes, n);
        return;
    }
    std::memcpy(g_stream.buffer.data() + g_stream.used, bytes, n);
    g_stream.used += n;
}

}  // namespace

void Record_Open(const char* fileName, int32_t capacity) {
    Record_Close();
    g_stream.fileName = fileName;
    g_stream.buffer.assign(capacity > 0 ? static_cast<size_t>(capacity) : 0, 0);
    g_stream.used = 0;
    g_stream.open = true;
}

void Record_Close() {
    if (!g_stream.open) return;
    if (!g_stream.buffer.empty()) AppendToFile(g_stream.buffer.data(), g_stream.used);
    g_stream = RecordStream{};
}

bool Record_IsOpen() { return g_stream.open; }

void Record_WriteEvent(const char* format, ...) {
    if (!g_stream.open) return;
    char text[kEventTextBytes];
    va_list args;
    va_start(args, format);
    const int formatted = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (formatted < 0) return;
    // vsnprintf returns the length before cutting, so the kept text is measured: 600 characters
    // give 511.
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    const uint8_t header[8] = {static_cast<uint8_t>(kEventRecordTag[0]),
                               static_cast<uint8_t>(kEventRecordTag[1]),
                               static_cast<uint8_t>(kEventRecordTag[2]),
                               static_cast<uint8_t>(kEventRecordTag[3]),
                               static_cast<uint8_t>(length),
                               static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 24)};
    Write(header, sizeof header);
    Write(text, length);
}
