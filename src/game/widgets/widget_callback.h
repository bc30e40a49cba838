// The callback of a clickable widget (button, check box, radio, toggle, slider): the script whose index the widget
// holds in `_cb`, run as the widget with the widget's `_id` as its first argument.
#pragma once

#include "core/game_code.h"

// Runs the callback with self the widget and other the event's other instance, `_id` its one argument; its result is
// dropped. The caller has checked that `_cb` is not negative. An index that names no script in the script table
// raises a runtime error naming the index and the widget's `_id`, and nothing runs.
void WidgetCallback_Run(kzl::Scope& s);
// The same with a second argument after `_id`: what a setting widget reports (its new state, its value).
void WidgetCallback_Run(kzl::Scope& s, const kzl::Value& value);
