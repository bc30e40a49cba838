// Function objects: a method value's object. The script object runtime fills the fields; the object layer only
// constructs, registers and releases them. Function objects are never recycled.
#pragma once

#include "core/builtin_function.h"
#include "core/object_base.h"

class CCode;

// The script object runtime's call routine for a function object.
using ScriptRefCallHandler = void (*)(ZARaziduRira* function, ZARaziduRira* self, TaggedValue* result, int32_t argc,
                                      TaggedValue* args);

class CScriptRef final : public ZARaziduRira {
public:
    // Object kind 3, registered (widening its generation's registry range while the collector is on).
    CScriptRef(int32_t n, uint32_t k);
    ~CScriptRef() override;

    CCode* code = nullptr;                 // the code record it runs
    BuiltinRoutine nativeRoutine = nullptr;
    TaggedValue boundValues[2];            // objects bound to the function; unset at construction
    void* codeExtra = nullptr;             // taken from the code record
    ScriptRefCallHandler callHandler = nullptr;
    void* extra = nullptr;
};
