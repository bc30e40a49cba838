// For tests of game scripts whose effect is a sequence of built-in calls (drawing, above all): while a recorder
// lives, the named built-ins only write down each call as "name(arg, ...)" (numbers in their shortest form, texts in
// double quotes) and answer undefined; the real routines come back when it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_function.h"
#include "core/shared_string.h"
#include "core/value_conversion.h"
#include "game/testing/replaced_builtins.h"

namespace game_testing {

class BuiltinRecorder {
public:
    explicit BuiltinRecorder(std::initializer_list<const char*> names) {
        for (const char* name : names) m_replaced.Replace(name, Record);
        Active() = this;
    }
    BuiltinRecorder(const BuiltinRecorder&) = delete;
    BuiltinRecorder& operator=(const BuiltinRecorder&) = delete;
    ~BuiltinRecorder() { Active() = nullptr; }

    // The calls so far, oldest first; Take also forgets them.
    const std::vector<std::string>& Calls() const { return m_calls; }
    std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

private:
    static BuiltinRecorder*& Active() {
        static BuiltinRecorder* active = nullptr;
        return active;
    }

    static std::string Format(const TaggedValue& v) {
        if (v.kind == VALUE_UNDEFINED) return "undefined";
        if (const char* text = Value_GetStringText(&v)) return '"' + std::string(text) + '"';
        char number[32];
        std::snprintf(number, sizeof number, "%.10g", Value_GetReal(&v));
        return number;
    }

    static void Record(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
        std::string call = std::string(Function_Current()->name) + "(";
        for (int i = 0; i < argc; ++i) call += (i > 0 ? ", " : "") + Format(args[i]);
        Active()->m_calls.push_back(call + ")");
        Value_InitUndefined(&result);
    }

    ReplacedBuiltins m_replaced;
    std::vector<std::string> m_calls;
};

// The arguments of a recorded call as numbers, for calls whose figures are compared within a tolerance (a text
// argument reads as 0; one that holds ", " would split).
inline std::vector<double> Arguments(const std::string& call) {
    std::vector<double> numbers;
    size_t at = call.find('(') + 1;
    while (at < call.size() && call[at] != ')') {
        numbers.push_back(std::strtod(call.c_str() + at, nullptr));
        const size_t comma = call.find(", ", at);
        at = comma == std::string::npos ? call.size() : comma + 2;
    }
    return numbers;
}

}  // namespace game_testing
