// For tests of screens that answer Escape: while it lives, keyboard_check_pressed answers 1 for Escape (key 27)
// exactly when the test has set it pressed, and 0 for every other key.
#pragma once

#include "core/tagged_value.h"
#include "game/testing/replaced_builtins.h"

namespace game_testing {

class ScriptedEscape {
public:
    ScriptedEscape() {
        Pressed() = false;
        m_keyboard.Replace("keyboard_check_pressed",
                           [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
                               Value_InitReal(&result, Pressed() && Value_GetReal(&args[0]) == 27 ? 1 : 0);
                           });
    }
    ~ScriptedEscape() { Pressed() = false; }
    ScriptedEscape(const ScriptedEscape&) = delete;
    ScriptedEscape& operator=(const ScriptedEscape&) = delete;

    static bool& Pressed() {
        static bool pressed = false;
        return pressed;
    }

private:
    ReplacedBuiltins m_keyboard;
};

}  // namespace game_testing
