#include "audio/mp3_decoder.h"

#include <mpg123.h>

#include <cstdio>

#include "platform/file_system.h"

namespace {

// A read that gives neither samples nor a new format ends the stream; a run of format changes with nothing
// between them is cut off after this many calls, so that no input keeps one Read going.
constexpr int32_t kMaxCallsPerRead = 64;

mpg123_ssize_t ReadFile(void* file, void* destination, size_t bytes) {
    const size_t read = std::fread(destination, 1, bytes, static_cast<FILE*>(file));
    return read == 0 && std::ferror(static_cast<FILE*>(file)) ? -1 : static_cast<mpg123_ssize_t>(read);
}

off_t SeekFile(void* file, off_t offset, int whence) {
    if (fseeko(static_cast<FILE*>(file), offset, whence) != 0) return -1;
    return ftello(static_cast<FILE*>(file));
}

void CloseFile(void* file) { std::fclose(static_cast<FILE*>(file)); }

}  // namespace

bool Mp3Decoder::Open(const char* path) {
    Close();
    FILE* file = File_OpenForReading(path);
    if (file == nullptr) return false;
    m_handle = mpg123_new(nullptr, nullptr);
    if (m_handle == nullptr) {
        std::fclose(file);
        return false;
    }
    // A tag is skipped unread: its header may claim up to 256 MB, which parsing it would hold.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
    // Every rate the decoder knows, as 16-bit samples with the stream's own channels.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    mpg123_replace_reader_handle(m_handle, ReadFile, SeekFile, CloseFile);
    // From here the decoder owns the file: closing it closes the file.
    if (mpg123_open_handle(m_handle, file) != MPG123_OK || !TakeFormat()) {
        Close();
        return false;
    }
    return true;
}

void Mp3Decoder::Close() {
    if (m_handle == nullptr) return;
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
    m_handle = nullptr;
    m_channels = 0;
    m_rate = 0;
    m_formatPending = false;
}

bool Mp3Decoder::TakeFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) return false;
    if (encoding != MPG123_ENC_SIGNED_16 || (channels != 1 && channels != 2)) return false;
    m_channels = channels;
    m_rate = static_cast<int32_t>(rate);
    return true;
}

int32_t Mp3Decoder::Read(int16_t* pcm, int32_t frames) {
    if (m_handle == nullptr || frames <= 0) return 0;
    if (m_formatPending) {
        m_formatPending = false;
        if (!TakeFormat()) return 0;
    }
    auto* out = reinterpret_cast<unsigned char*>(pcm);
    size_t filled = 0;
    for (int32_t call = 0; call < kMaxCallsPerRead; ++call) {
        const size_t wanted = static_cast<size_t>(frames) * FrameBytes();
        if (filled >= wanted) break;
        size_t done = 0;
        const int result = mpg123_read(m_handle, out + filled, wanted - filled, &done);
        filled += done;
        if (result == MPG123_NEW_FORMAT) {
            if (filled > 0) {  // what was read is in the old format: the new one starts the next Read
                m_formatPending = true;
                break;
            }
            if (!TakeFormat()) return 0;
            continue;
        }
        if (result != MPG123_OK || done == 0) break;
    }
    return static_cast<int32_t>(filled / FrameBytes());
}

bool Mp3Decoder::Rewind() { return m_handle != nullptr && mpg123_seek(m_handle, 0, SEEK_SET) >= 0; }

size_t Mp3Decoder::FrameBytes() const { return static_cast<size_t>(m_channels) * sizeof(int16_t); }
