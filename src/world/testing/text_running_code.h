// For tests of built-ins that read a text argument: a struct whose "toString" method runs a routine of the test, as
// game code would, when the built-in takes the struct's text form.
#pragma once

#include "core/builtin_function.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/tagged_value.h"

namespace world_testing {

class TextRunningCode {
public:
    // toString is called with no arguments and the struct as self; what it answers is the text.
    explicit TextRunningCode(BuiltinRoutine toString) {
        Value_MakeMethod(&method);
        static_cast<CScriptRef*>(method.obj)->nativeRoutine = toString;
        Value_MakeObject(&object);
        ZARaziduRira_SetMemberValue(object.obj, "toString", &method, 0);
    }
    TextRunningCode(const TextRunningCode&) = delete;
    TextRunningCode& operator=(const TextRunningCode&) = delete;
    ~TextRunningCode() {
        Value_Release(&object);
        Value_Release(&method);
    }

    TaggedValue object;

private:
    TaggedValue method;
};

}  // namespace world_testing
