// A byte ring between one writer thread and one reader thread. It moves whole samples only, so a full ring never
// keeps half a sample and shifts every later one.
#pragma once

#include <cstdint>

#include "core/named_mutex.h"

class RingBuffer {
public:
    // size bytes of room, of which size - 1 can ever be held; sampleBytes is the unit every transfer is cut to.
    RingBuffer(int32_t size, int32_t sampleBytes);
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;
    ~RingBuffer();

    int32_t Available();
    // Copies up to n bytes out (whole samples); the count copied.
    int32_t Read(void* destination, int32_t n);
    // Copies up to n bytes in (whole samples) while there is room; the rest is dropped. The count stored.
    int32_t Write(const void* source, int32_t n);

private:
    int32_t Free();

    NamedMutex m_lock{"DAZuvaDuzuviVorid"};
    uint8_t* m_bytes;
    int32_t m_size;
    int32_t m_sampleBytes;
    int32_t m_read = 0;
    int32_t m_write = 0;
};
