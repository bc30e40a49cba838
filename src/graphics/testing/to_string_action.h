// For tests of built-ins that read a text argument: a struct whose toString runs an action of the test (standing
// for game code) once, then answers a text, so that the action runs in the middle of the built-in.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/tagged_value.h"

class ToStringAction {
public:
    ToStringAction(std::function<void()> action, std::string text) {
        s_action = std::move(action);
        s_text = std::move(text);
        Value_MakeObject(&value);
        Value_MakeMethod(&m_method);
        static_cast<CScriptRef*>(m_method.obj)->callHandler = ToString;
        ZARaziduRira_SetMemberValue(value.obj, "toString", &m_method, 0);
    }
    ~ToStringAction() {
        Value_Release(&value);
        Value_Release(&m_method);
        s_action = nullptr;
    }
    ToStringAction(const ToStringAction&) = delete;
    ToStringAction& operator=(const ToStringAction&) = delete;

    // Whether the action ran.
    static bool Ran() { return s_action == nullptr; }

    TaggedValue value;  // the struct

private:
    TaggedValue m_method;

    static void ToString(ZARaziduRira*, ZARaziduRira*, TaggedValue* result, int32_t, TaggedValue*) {
        if (s_action) std::exchange(s_action, nullptr)();
        Value_MakeString(result, s_text.c_str());
    }

    static inline std::function<void()> s_action;
    static inline std::string s_text;
};
