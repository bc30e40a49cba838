/*
 * Wraps one static pool of fixed-size blocks; a null frame is refused before the pool is asked.
 */
#include "core/call_frame_pool.h"

#include "core/bucket.h"

namespace {

constinit CBucket<kCallFrameBytes, 1048576, 0> g_callFramePool;

}  // namespace

void* CallFrame_Alloc() { return g_callFramePool.Alloc(true); }

bool CallFrame_Free(void* frame) { return frame != nullptr && g_callFramePool.FreeIfOwned(frame); }

int32_t CallFrame_InUse() { return g_callFramePool.InUse(); }
