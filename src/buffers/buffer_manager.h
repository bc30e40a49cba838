// The buffer table: scripts and other subsystems hold a buffer's handle, its index in one growable table, never the
// buffer itself. Slots are reserved under the "Buffer_Alloc" lock (buffers may be made off the main thread, as the
// audio capture does); lookups, deletion and the buffers themselves take no lock.
//
// A deleted buffer leaves its slot at once and is retired (core/resource_hold.h): a built-in that took it keeps a
// whole buffer until the outermost call returns, and Buffer_Live tells it the buffer went though another took the
// handle. Work that outlives the call (an asynchronous load or request) keeps a BufferRef instead.
#pragma once

#include <cstdint>

#include "core/ibuffer.h"
#include "core/resource_hold.h"

// A Buffer_Fast for type 3, a Buffer_Standard for types 0, 1, 2 and 4. Any other type raises "Unknown buffer type,
// should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer", stores nothing and still
// answers the (empty) slot's index. Callers check size and alignment.
int32_t Buffer_Create(int64_t size, int32_t type, int32_t alignment);
// A fixed buffer over memory (alignment 1) holding size used bytes; owns: the buffer frees the memory
// (MemoryManager::Free).
int32_t Buffer_CreateStandard(uint8_t* memory, int64_t size, bool owns);
// The first empty slot (the table made with 32 slots on first use and doubled when full), marked so that no other
// caller takes it until Buffer_StoreInSlot fills it (or empties it again with null).
int32_t Buffer_ReserveSlot();
void Buffer_StoreInSlot(int32_t handle, IBuffer* buffer);

// The buffer of a handle; null for a handle outside the table, an empty or a reserved slot.
IBuffer* Buffer_Get(int32_t handle);
// True for a handle that names a slot of the table, whatever the slot holds.
bool Buffer_InTable(int32_t handle);
// The same, raising "Illegal Buffer Index %d" when there is none.
IBuffer* Buffer_GetOrRaise(int32_t handle);
// Empties the slot and retires the handle's buffer (if any), which its release deletes.
void Buffer_Free(int32_t handle);
// Shut-down: frees every buffer.
void Buffer_FreeAll();

// The buffer of a handle as a built-in keeps it across game code, and that very buffer while its handle still names
// it (null once it went).
HeldResource<IBuffer> Buffer_Hold(int32_t handle);
IBuffer* Buffer_Live(const HeldResource<IBuffer>& held);
// The same, raising "Illegal Buffer Index %d" for the held handle once the buffer went.
IBuffer* Buffer_LiveOrRaise(const HeldResource<IBuffer>& held);

// A buffer named by its handle and the serial its storing gave it, for work that finishes in a later step.
struct BufferRef {
    int32_t handle = -1;
    uint64_t serial = 0;  // 0: no buffer
};
// The buffer the handle names now; a ref to no buffer when it names none.
BufferRef Buffer_Ref(int32_t handle);
// The buffer while the handle still names the one the ref was made for, else null.
IBuffer* Buffer_FindRef(const BufferRef& ref);
// The number of slots holding a buffer.
int32_t Buffer_CountLive();

// IBuffer::WriteRaw (buffer_u8) on a handle's buffer, or "Illegal Buffer Index %d" and -1.
int32_t Buffer_WriteRawToIndex(int32_t handle, const uint8_t* bytes, int64_t count);

// buffer_get_address hands scripts a pointer value that names the buffer, not its memory: a number a script
// makes up can never become a wild write. Code that passes addresses on (extension calls) resolves it at the
// moment of use: the first usable byte of the live buffer it names, else null.
intptr_t Buffer_AddressHandle(int32_t handle);
uint8_t* Buffer_ResolveAddress(intptr_t address);
