#include "game/widgets/widget_callback.h"

#include <cstdint>
#include <string>

#include "core/runtime_error.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Value;

void WidgetCallback_Run(kzl::Scope& s) {
    const Value callback = s.Self(var::_cb);
    const Value id = s.Self(var::_id);
    const int64_t index = callback.Int64();
    // The index comes from a screen's table of callbacks: a wrong one is the screen's fault, reported as such rather
    // than run as whatever script its low bits happen to name.
    if (index > INT32_MAX || !fn::script_exists(s, Value::Int64(index))) {
        const std::string idText = fn::string(s, id).Text();
        Error_Raise("The callback %lld of the widget with _id %s names no script", static_cast<long long>(index),
                    idText.c_str());
        return;
    }
    fn::script_execute(s, Value::Int64(index), id);
}
