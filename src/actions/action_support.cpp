/*
 * Lets action built-ins run other built-ins and interpret their own arguments. Action_Call finds a
 * function by name, passes pointers to the argument values and uses self in both instance roles.
 * The relative helpers read the global ActionRelative flag on each call, and Action_Text chooses
 * its line-break handling from the loaded game's header.
 */
#include "actions/action_support.h"

#include <vector>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "datafile/game_data.h"
#include "world/event.h"

ActionArg::ActionArg(const char* text) { Value_MakeString(&m_value, text); }

double Action_Call(const char* name, CInstance* self, std::initializer_list<ActionArg> args) {
    int32_t index = -1;
    if (!Function_Find(name, index)) {
        Error_Report((std::string("Unknown built-in function ") + name).c_str(), false);
        return 0;
    }
    std::vector<TaggedValue*> values;
    values.reserve(args.size());
    // Only pointers are collected; the values belong to args, whose elements outlive this call.
    for (const ActionArg& arg : args) values.push_back(arg.Value());
    TaggedValue result{};
    Builtin_CallByIndex(self, self, result, static_cast<int>(values.size()), index, values.data());
    const double real = result.kind == VALUE_REAL ? result.real : 0.0;
    // The number is read first, since the result must not be used once released.
    Value_Release(&result);
    return real;
}

float Action_Relative(float value, float current) { return ActionRelative ? current + value : value; }

float Action_RelativeX(CInstance* self, float x) {
    const CInstance* instance = Self_Instance(self);
    return ActionRelative && instance != nullptr ? instance->x + x : x;
}

float Action_RelativeY(CInstance* self, float y) {
    const CInstance* instance = Self_Instance(self);
    return ActionRelative && instance != nullptr ? instance->y + y : y;
}

std::string Action_Text(TaggedValue* args, int n) {
    char* formatted = String_Format(&args[n]);
    std::string text = formatted != nullptr ? formatted : "";
    MemoryManager::Free(formatted);
    if (gameData.header.newFormat) return text;
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping both characters keeps the escaped "#" from becoming a line break: a\#b#c gives
        // "a#b", a break, then "c". Other backslashes stay.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            converted += '#';
            ++i;
        } else {
            converted += text[i] == '#' ? '\n' : text[i];
        }
    }
    return converted;
}
