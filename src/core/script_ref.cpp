/*
 * Constructs function objects with both bound values unset and enters them in the object registry;
 * destruction releases whatever those two values hold by then.
 */
#include "core/script_ref.h"

#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/object_registry.h"

CScriptRef::CScriptRef(int32_t n, uint32_t k) : ZARaziduRira(n, k) {
    objectKind = OBJECT_KIND_FUNCTION;
    Value_InitUnset(&boundValues[0]);
    Value_InitUnset(&boundValues[1]);
    const int32_t slot = ObjectRegistry_Add(this);
    if (RunnerHeader_GCEnabled) ObjectRegistry_UpdateBounds(&GC_GenerationBounds[generation], slot);
}

CScriptRef::~CScriptRef() {
    Value_Release(&boundValues[0]);
    Value_Release(&boundValues[1]);
}

void Value_MakeMethod(TaggedValue* value) {
    // Overwrites the value without releasing it, so it must hold nothing that still needs a
    // release.
    value->obj = new CScriptRef(0, VALUE_UNSET);
    value->flags = 0;
    value->kind = VALUE_OBJECT;
}
