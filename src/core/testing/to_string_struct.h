// For tests of built-ins that read an argument as text: a struct whose toString runs code of the test, as a game's
// toString runs game code in the middle of the built-in, and answers a text.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"

namespace core_testing {

class ToStringStruct {
public:
    enum class Runs { EveryReading, FirstReadingOnly };

    // code runs at every reading of the struct's text, or at the first only.
    explicit ToStringStruct(std::string text, std::function<void()> code = {}, Runs runs = Runs::EveryReading)
        : m_text(std::move(text)), m_code(std::move(code)), m_runs(runs) {
        Value_MakeMethod(&m_method);
        static_cast<CScriptRef*>(m_method.obj)->callHandler = Read;
        Value_MakeObject(&value);
        ZARaziduRira_SetMemberValue(value.obj, "toString", &m_method, 0);
        Live().push_back(this);
    }
    ToStringStruct(const ToStringStruct&) = delete;
    ToStringStruct& operator=(const ToStringStruct&) = delete;
    // A copy of the struct kept past the helper (in an array, say) answers an empty text and runs nothing. The
    // struct is no root of the collector: with the collector on, it lives as long as game values hold it.
    ~ToStringStruct() {
        std::erase(Live(), this);
        Value_Release(&value);
        Value_Release(&m_method);
    }

    // How many times the struct's text was read.
    int Readings() const { return m_readings; }

    TaggedValue value;

private:
    // The helpers alive, each found by its method: the struct's object may have been collected before the helper
    // ends, so the helper never reaches into it. The newest first, as a collected method's address may be taken
    // again by a later helper's.
    static std::vector<ToStringStruct*>& Live() {
        static std::vector<ToStringStruct*> live;
        return live;
    }
    static void Read(ZARaziduRira* function, ZARaziduRira*, TaggedValue* result, int32_t, TaggedValue*) {
        const auto found = std::find_if(Live().rbegin(), Live().rend(),
                                        [function](const ToStringStruct* h) { return h->m_method.obj == function; });
        if (found == Live().rend()) return Value_MakeString(result, "");
        ToStringStruct* self = *found;
        const bool runs = self->m_code && (self->m_runs == Runs::EveryReading || self->m_readings == 0);
        ++self->m_readings;
        if (runs) self->m_code();
        Value_MakeString(result, self->m_text.c_str());
    }

    std::string m_text;
    std::function<void()> m_code;
    Runs m_runs;
    int m_readings = 0;
    TaggedValue m_method;
};

}  // namespace core_testing
