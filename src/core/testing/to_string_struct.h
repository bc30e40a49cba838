// For tests of built-ins that read a struct argument as text: a struct whose toString runs code of the test, as a
// game's toString runs game code in the middle of the built-in, and answers a text.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/tagged_value.h"

namespace core_testing {

class ToStringStruct {
public:
    // code runs at every reading of the struct's text.
    ToStringStruct(std::string text, std::function<void()> code) : m_text(std::move(text)), m_code(std::move(code)) {
        TaggedValue method;
        Value_MakeMethod(&method);
        static_cast<CScriptRef*>(method.obj)->nativeRoutine = Run;
        Value_MakeObject(&value);
        ZARaziduRira_SetMemberValue(value.obj, "toString", &method, 0);
        Value_Release(&method);
        Running() = this;
    }
    ToStringStruct(const ToStringStruct&) = delete;
    ToStringStruct& operator=(const ToStringStruct&) = delete;
    ~ToStringStruct() {
        Running() = nullptr;
        Value_Release(&value);
    }

    TaggedValue value;

private:
    static ToStringStruct*& Running() {
        static ToStringStruct* running = nullptr;
        return running;
    }
    static void Run(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
        ToStringStruct* self = Running();
        if (self == nullptr) return;
        self->m_code();
        Value_MakeString(&result, self->m_text.c_str());
    }

    std::string m_text;
    std::function<void()> m_code;
};

}  // namespace core_testing
