// For tests that watch a built-in without changing it: while a TappedBuiltin lives, each call of the built-in
// first hands its arguments to the test's hook and then runs the real routine. One built-in at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/builtin_function.h"

namespace game_testing {

class TappedBuiltin {
public:
    using Hook = std::function<void(CInstance* self, int argc, TaggedValue* args)>;

    // The built-in must be registered already.
    TappedBuiltin(const char* name, Hook hook) {
        int32_t id = -1;
        const char* entryName = nullptr;
        int32_t count = 0;
        if (!(Function_Find(name, id) && Function_Get(id, entryName, Real(), count))) {
            ADD_FAILURE() << "no built-in " << name;
            return;
        }
        m_name = name;
        Active() = std::move(hook);
        Function_Replace(name, Call);
    }
    TappedBuiltin(const TappedBuiltin&) = delete;
    TappedBuiltin& operator=(const TappedBuiltin&) = delete;
    ~TappedBuiltin() {
        if (!m_name.empty()) Function_Replace(m_name.c_str(), Real());
        Active() = nullptr;
    }

private:
    static BuiltinRoutine& Real() {
        static BuiltinRoutine real = nullptr;
        return real;
    }
    static Hook& Active() {
        static Hook active;
        return active;
    }
    static void Call(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
        Active()(self, argc, args);
        Real()(result, self, other, argc, args);
    }

    std::string m_name;
};

}  // namespace game_testing
