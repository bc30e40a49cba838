/*
 * Keeps all buffers in one vector of slots and uses the slot index as the handle. Creation
 * reserves a slot under the lock, builds the buffer and then stores it with a fresh serial;
 * freeing empties the slot and retires the buffer. Lookups by handle, held resource, ref or
 * address all end at the same slots, and differ in how they notice that the buffer has gone or
 * been replaced.
 */
#include "buffers/buffer_manager.h"

#include <atomic>
#include <vector>

#include "core/named_mutex.h"
#include "core/runtime_error.h"

namespace {

struct BufferSlot {
    IBuffer* buffer = nullptr;
    // Set between reserving and storing, while buffer is still null: lookups see no buffer, yet
    // the search for an empty slot passes over it.
    bool reserved = false;
    uint64_t serial = 0;  // given when a buffer is stored: tells a later buffer under the same handle apart
};

// Growing the table moves the slots, so a pointer or reference to one must not be kept across
// Buffer_ReserveSlot.
std::vector<BufferSlot> g_slots;
// Incremented before use, so the first serial is 1 and 0 stays free to mean no buffer.
std::atomic<uint64_t> g_lastSerial{0};

NamedMutex& BufferAllocMutex() {
    static NamedMutex mutex("Buffer_Alloc");
    return mutex;
}

// Address handles carry this tag in their high word and the buffer handle in their low word.
constexpr intptr_t kAddressTag = intptr_t{0x42554600} << 32;
constexpr intptr_t kAddressTagMask = ~intptr_t{0xFFFFFFFF};

}  // namespace

int32_t Buffer_ReserveSlot() {
    NamedMutexLock lock(BufferAllocMutex());
    if (g_slots.empty()) g_slots.resize(32);
    for (size_t i = 0; i < g_slots.size(); ++i) {
        if (g_slots[i].buffer == nullptr && !g_slots[i].reserved) {
            g_slots[i].reserved = true;
            return static_cast<int32_t>(i);
        }
    }
    // The old size is the index of the first new slot: a full table of 32 grows to 64 and answers
    // 32.
    const size_t slot = g_slots.size();
    g_slots.resize(2 * slot);
    g_slots[slot].reserved = true;
    return static_cast<int32_t>(slot);
}

void Buffer_StoreInSlot(int32_t handle, IBuffer* buffer) {
    if (!Buffer_InTable(handle)) return;
    // Replacing the whole slot also ends the reservation, even when buffer is null.
    g_slots[handle] = BufferSlot{buffer, false, buffer != nullptr ? ++g_lastSerial : 0};
}

int32_t Buffer_Create(int64_t size, int32_t type, int32_t alignment) {
    const int32_t handle = Buffer_ReserveSlot();
    IBuffer* buffer = nullptr;
    if (type == eBuffer_Fast) {
        buffer = new Buffer_Fast(size, type, alignment);
    } else if (type >= eBuffer_Fixed && type <= eBuffer_VBuffer) {
        buffer = new Buffer_Standard(size, type, alignment);
    } else {
        Error_Raise("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                    "buffer_vbuffer");
    }
    Buffer_StoreInSlot(handle, buffer);
    return handle;
}

int32_t Buffer_CreateStandard(uint8_t* memory, int64_t size, bool owns) {
    auto* buffer = new Buffer_Standard(memory, size, eBuffer_Fixed, 1, owns);
    // The memory arrives already filled, so all of it counts as used; Decompress, for one, refuses
    // a buffer without used bytes.
    buffer->usedSize = buffer->size;
    const int32_t handle = Buffer_ReserveSlot();
    Buffer_StoreInSlot(handle, buffer);
    return handle;
}

IBuffer* Buffer_Get(int32_t handle) { return Buffer_InTable(handle) ? g_slots[handle].buffer : nullptr; }

bool Buffer_InTable(int32_t handle) { return handle >= 0 && static_cast<size_t>(handle) < g_slots.size(); }

void Buffer_Free(int32_t handle) {
    if (!Buffer_InTable(handle)) return;
    IBuffer* buffer = g_slots[handle].buffer;
    // The slot is emptied before the buffer is retired, so no lookup can reach it from then on.
    g_slots[handle] = BufferSlot{};
    Resource_RetireDeleted(buffer);
}

void Buffer_FreeAll() {
    for (size_t handle = 0; handle < g_slots.size(); ++handle) Buffer_Free(static_cast<int32_t>(handle));
}

HeldResource<IBuffer> Buffer_Hold(int32_t handle) { return HeldResource<IBuffer>(handle, Buffer_Get(handle)); }

IBuffer* Buffer_Live(const HeldResource<IBuffer>& held) { return held.Live(Buffer_Get); }

BufferRef Buffer_Ref(int32_t handle) {
    return Buffer_Get(handle) != nullptr ? BufferRef{handle, g_slots[handle].serial} : BufferRef{};
}

IBuffer* Buffer_FindRef(const BufferRef& ref) {
    // If handle 3 was stored with serial 7 and its successor got 8, a ref to 7 finds nothing
    // although the slot is full.
    return ref.serial != 0 && Buffer_InTable(ref.handle) && g_slots[ref.handle].serial == ref.serial
               ? g_slots[ref.handle].buffer
               : nullptr;
}

int32_t Buffer_CountLive() {
    int32_t count = 0;
    for (const BufferSlot& slot : g_slots) count += slot.buffer != nullptr ? 1 : 0;
    return count;
}

namespace {
IBuffer* RaiseWhenNone(IBuffer* buffer, int32_t handle) {
    if (buffer == nullptr) Error_Raise("Illegal Buffer Index %d", handle);
    return buffer;
}
}  // namespace

IBuffer* Buffer_GetOrRaise(int32_t handle) { return RaiseWhenNone(Buffer_Get(handle), handle); }

IBuffer* Buffer_LiveOrRaise(const HeldResource<IBuffer>& held) {
    return RaiseWhenNone(Buffer_Live(held), held.Handle());
}

int32_t Buffer_WriteRawToIndex(int32_t handle, const uint8_t* bytes, int64_t count) {
    IBuffer* buffer = Buffer_GetOrRaise(handle);
    return buffer != nullptr ? buffer->WriteRaw(eBuffer_U8, bytes, count) : -1;
}

intptr_t Buffer_AddressHandle(int32_t handle) {
    // Going through uint32_t keeps a negative handle from spreading its sign bits over the tag.
    return kAddressTag | static_cast<intptr_t>(static_cast<uint32_t>(handle));
}

uint8_t* Buffer_ResolveAddress(intptr_t address) {
    if ((address & kAddressTagMask) != kAddressTag) return nullptr;
    IBuffer* buffer = Buffer_Get(static_cast<int32_t>(address & 0xFFFFFFFF));
    return buffer != nullptr ? buffer->data : nullptr;
}
