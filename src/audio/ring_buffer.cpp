/*
 * Copies bytes in and out of a circular block whose two indices wrap at m_size. Read and Write
 * take the lock once to size the transfer and again to copy and move their own index. With one
 * reader and one writer the count stays valid in between, because the other side can only make it
 * larger.
 */
#include "audio/ring_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/memory_manager.h"

RingBuffer::RingBuffer(int32_t size, int32_t sampleBytes)
    : m_bytes(static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint32_t>(size), "RingBuffer", 10, true))),
      m_size(size),
      m_sampleBytes(sampleBytes) {}

RingBuffer::~RingBuffer() { MemoryManager::Free(m_bytes); }

int32_t RingBuffer::Available() {
    NamedMutexLock hold(m_lock);
    // Adding m_size keeps the sum from going negative after a wrap: size 16, write 6, read 8 gives
    // 14.
    return (m_write + m_size - m_read) % m_size;
}

int32_t RingBuffer::Free() {
    NamedMutexLock hold(m_lock);
    // One byte stays unused because equal indices mean empty; a completely filled ring would look
    // the same.
    return (m_read + m_size - m_write - 1) % m_size;
}

int32_t RingBuffer::Read(void* destination, int32_t n) {
    int32_t count = std::min(Available(), n);
    count -= count % m_sampleBytes;
    // A negative n ends here too, before it could become a huge size_t.
    if (count <= 0) return 0;
    NamedMutexLock hold(m_lock);
    // The part up to the end of the block goes first; the second copy takes the rest from the
    // start and has length 0 without a wrap.
    const int32_t first = std::min(count, m_size - m_read);
    std::memcpy(destination, m_bytes + m_read, static_cast<size_t>(first));
    std::memcpy(static_cast<uint8_t*>(destination) + first, m_bytes, static_cast<size_t>(count - first));
    m_read = (m_read + count) % m_size;
    return count;
}

int32_t RingBuffer::Write(const void* source, int32_t n) {
    int32_t count = std::min(Free(), n);
    count -= count % m_sampleBytes;
    if (count <= 0) return 0;
    NamedMutexLock hold(m_lock);
    const int32_t first = std::min(count, m_size - m_write);
    std::memcpy(m_bytes + m_write, source, static_cast<size_t>(first));
    std::memcpy(m_bytes, static_cast<const uint8_t*>(source) + first, static_cast<size_t>(count - first));
    m_write = (m_write + count) % m_size;
    return count;
}
