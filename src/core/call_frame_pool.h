// The call frames of the bytecode interpreter: 32768-byte blocks, each aligned to its size, from a pool of their
// own that the memory manager does not know (its pages are not in the page table). Main thread only.
#pragma once

#include <cstdint>

constexpr uint32_t kCallFrameBytes = 32768;

// A frame, zeroed. Pages of 31 frames are added as needed and never returned.
void* CallFrame_Alloc();
// Takes a frame back; false (and nothing changes) for a pointer that is not a frame of the pool.
bool CallFrame_Free(void* frame);
// Frames handed out and not returned.
int32_t CallFrame_InUse();
