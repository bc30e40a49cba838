#include "core/gc_barrier.h"

// The collector is not running yet: no store needs recording and the write-target stack stays empty.
void GC_WriteBarrier(ZARaziduRira*, ZARaziduRira*) {}

ZARaziduRira* GC_CurrentWriteTarget() { return nullptr; }

ZARaziduRira* GC_PushWriteTarget(ZARaziduRira* object) { return object; }

int32_t GC_PopWriteTarget() { return 0; }
