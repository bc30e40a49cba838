#include "game/widgets/widget_callback.h"

#include <cstdint>
#include <string>

#include "core/runtime_error.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Value;

namespace {

// The index comes from a screen's table of callbacks: a wrong one is the screen's fault, reported as such rather
// than run as whatever script its low bits happen to name. Answers whether the callback can run.
bool WidgetCallbackNamesScript(kzl::Scope& s, int64_t index) {
    if (index <= INT32_MAX && fn::script_exists(s, Value::Int64(index))) return true;
    const std::string idText = fn::string(s, Value(s.Self(var::_id))).Text();
    Error_Raise("The callback %lld of the widget with _id %s names no script", static_cast<long long>(index),
                idText.c_str());
    return false;
}

}  // namespace

void WidgetCallback_Run(kzl::Scope& s) {
    const int64_t index = Value(s.Self(var::_cb)).Int64();
    if (WidgetCallbackNamesScript(s, index)) fn::script_execute(s, Value::Int64(index), Value(s.Self(var::_id)));
}

void WidgetCallback_Run(kzl::Scope& s, const Value& value) {
    const int64_t index = Value(s.Self(var::_cb)).Int64();
    if (WidgetCallbackNamesScript(s, index)) {
        fn::script_execute(s, Value::Int64(index), Value(s.Self(var::_id)), value);
    }
}
