/*
 * Lets the Vorbis library read from a block of memory or from a file behind one decoder object.
 * For memory, the OggMemory functions stand in for file reading and keep the offset between 0 and
 * the length. Opening closes what was open before, and the open flag makes sure that only an
 * opened stream is cleared.
 */
#include "audio/ogg_decoder.h"

#include <algorithm>
#include <cstring>


size_t OggMemory_Read(void* destination, size_t size, size_t count, void* memory) {
    OggMemory& m = *static_cast<OggMemory*>(memory);
    const size_t left = static_cast<size_t>(m.length - m.offset);
    // The answer is a count of bytes, which equals the count of items only when size is 1.
    const size_t bytes = std::min(size * count, left);
    if (m.data == nullptr || bytes == 0) return 0;
    std::memcpy(destination, m.data + m.offset, bytes);
    m.offset += static_cast<int32_t>(bytes);
    return bytes;
}

int OggMemory_Seek(void* memory, ogg_int64_t offset, int whence) {
    OggMemory& m = *static_cast<OggMemory*>(memory);
    int64_t place;
    switch (whence) {
        case SEEK_SET: place = offset; break;
        case SEEK_CUR: place = m.offset + offset; break;
        case SEEK_END: place = m.length + offset; break;
        default: return -1;
    }
    // A place before the start is refused as one past the end is: the offset must stay inside the data.
    if (place < 0) return -1;
    // The offset is held at the end, so a read after this failed seek gives 0 bytes.
    if (place > m.length) {
        m.offset = m.length;
        return -1;
    }
    m.offset = static_cast<int32_t>(place);
    return 0;
}

int OggMemory_Close(void*) { return 0; }

long OggMemory_Tell(void* memory) { return static_cast<OggMemory*>(memory)->offset; }

int OggDecoder::OpenMemory(const uint8_t* data, int32_t length) {
    Close();
    // The library keeps the address of m_memory and reads through it, so the member must stay in
    // place while the stream is open.
    m_memory = OggMemory{data, length, 0};
    const ov_callbacks callbacks{OggMemory_Read, OggMemory_Seek, OggMemory_Close, OggMemory_Tell};
    const int result = ov_open_callbacks(&m_memory, &m_file, nullptr, 0, callbacks);
    m_open = result == 0;
    return result;
}

int OggDecoder::OpenFile(const char* path) {
    Close();
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return kOggNoFile;
    // When ov_open fails the file still belongs to the caller and must be closed here.
    if (const int result = ov_open(file, &m_file, nullptr, 0)) {
        std::fclose(file);
        return result;
    }
    m_open = true;  // the decoder closes the file
    return 0;
}

void OggDecoder::Close() {
    if (m_open) ov_clear(&m_file);
    m_open = false;
}

int32_t OggDecoder::Channels() {
    // The -1 asks for the logical stream being decoded at present.
    const vorbis_info* info = ov_info(&m_file, -1);
    return info != nullptr ? info->channels : 0;
}

int32_t OggDecoder::Rate() {
    const vorbis_info* info = ov_info(&m_file, -1);
    return info != nullptr ? static_cast<int32_t>(info->rate) : 0;
}

long OggDecoder::Read(uint8_t* destination, int32_t length) {
    int bitstream = 0;
    return ov_read(&m_file, reinterpret_cast<char*>(destination), length, &bitstream);
}
