// For tests of the toolkit's buttons: the widget world with a container at (100, 50), 400 x 300, for buttons to sit
// in; a script table whose script kCallbackScript writes down each call it gets (a callback beyond the table names
// no script) and lets a test look on while it runs; the room at speed 50; the pointer a mouse, neither pressed nor
// released; sound on, the sounds started only counted and none ever playing. Frame runs one step of a button as the
// run would: its alarm 0 first, then its Step.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game/testing/script_table.h"
#include "game/testing/widget_world.h"
#include "game/widgets/testing/frame_sprites.h"
#include "game_asset_indices.h"
#include "world/game_speed.h"

namespace widgets_testing {

constexpr int kCallbackScript = 3;
constexpr int kButtonRoomSpeed = 50;
constexpr double kParentX = 100;
constexpr double kParentY = 50;

// One call of the callback script: its self, other, and its arguments as text (numbers in their shortest form).
struct CallbackCall {
    CInstance* self;
    CInstance* other;
    std::vector<std::string> arguments;
};

inline std::vector<CallbackCall> CallbackCalls;
// What a test looks at while the callback runs, given the callback's self; nothing unless a test sets it.
inline std::function<void(CInstance*)> DuringCallback;

inline TaggedValue& RecordCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    CallbackCall call{self, other, {}};
    for (int i = 0; i < argc; ++i) {
        const kzl::Value argument(args[i]);
        if (argument.Text() != nullptr) {
            call.arguments.push_back(argument.Text());
            continue;
        }
        char number[32];
        std::snprintf(number, sizeof number, "%.10g", argument.Real());
        call.arguments.push_back(number);
    }
    CallbackCalls.push_back(call);
    if (DuringCallback) DuringCallback(self);
    return result;
}

// The click sounds started since the count was last taken.
inline int ClickSounds = 0;

inline void CountClickSound(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc > 0 && Value_GetReal(&args[0]) == sounds::snd_16_button_press_click) ++ClickSounds;
    Value_InitReal(&result, 1);
}

inline void NothingPlays(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 0); }

inline constexpr CompiledFunction kCallbackFunctions[] = {{"kzl_Script_RecordCallback", nullptr, RecordCallback}};

class ButtonWorldTest : public game_testing::WidgetWorldTest {
protected:
    void SetUp() override {
        WidgetWorldTest::SetUp();
        std::vector<std::optional<datafile::ScriptDefinition>> scripts(kCallbackScript + 1);
        scripts[kCallbackScript] = datafile::ScriptDefinition{"RecordCallback", 0};
        scriptTable.Load(kCallbackFunctions, scripts);
        CallbackCalls.clear();
        DuringCallback = nullptr;
        m_savedSpeed = GameSpeed_GetFPS();
        GameSpeed_SetFPS(kButtonRoomSpeed);
        drawState.emplace();
        ClickSounds = 0;
        soundBuiltins.Replace("audio_play_sound", CountClickSound);
        soundBuiltins.Replace("audio_sound_gain", NothingPlays);
        soundBuiltins.Replace("audio_is_playing", NothingPlays);
        Global(var::UnivMouseType) = 1;
        Global(var::UnivPressed) = 0;
        Global(var::UnivReleased) = 0;
        Global(var::CfgSound) = 100;
        Global(var::CfgSoundGain) = 1;
        Global(var::LastHiSoundObj) = kNoone;
        Global(var::LastLoSoundObj) = kNoone;
        Global(var::LastLoTimeStamp) = 0;
        parent = Make(objects::obj_lightui_container);
        Var(parent, var::_x) = kParentX;
        Var(parent, var::_y) = kParentY;
        Var(parent, var::_w) = 400;
        Var(parent, var::_h) = 300;
    }
    void TearDown() override {
        DuringCallback = nullptr;
        drawState.reset();
        GameSpeed_SetFPS(m_savedSpeed);
        WidgetWorldTest::TearDown();
    }

    // A button of the object, made and set up as its creation script does, at (x, y) in the parent, w x h.
    template <typename Create>
    CInstance* Button(int32_t object, Create create, double x, double y, double w, double h, double id, double cb) {
        CInstance* button = Make(object);
        create(button, button);
        Var(button, var::_parent) = parent->id;
        Var(button, var::_x) = x;
        Var(button, var::_y) = y;
        Var(button, var::_w) = w;
        Var(button, var::_h) = h;
        Var(button, var::_id) = id;
        Var(button, var::_cb) = cb;
        return button;
    }

    // The pointer of the next step, in the interface's coordinates.
    void Pointer(double x, double y, bool pressed = false, bool released = false) {
        Global(var::UnivX) = x;
        Global(var::UnivY) = y;
        Global(var::UnivPressed) = pressed ? 1 : 0;
        Global(var::UnivReleased) = released ? 1 : 0;
    }

    // One step of the button: its alarm 0 counts down and fires first, then its Step runs.
    template <typename Step, typename Alarm>
    static void Frame(CInstance* button, Step step, Alarm alarm) {
        int32_t& timer = button->alarms[0];
        if (timer > 0 && --timer == 0) {
            timer = -1;
            alarm(button, button);
        }
        step(button, button);
    }

    // How often the click sound started since the last count.
    static int Clicks() { return std::exchange(ClickSounds, 0); }

    game_testing::RoomBuiltinVariables roomVariables;
    game_testing::ScriptTable scriptTable;
    std::optional<KeptDrawState> drawState;
    game_testing::ReplacedBuiltins soundBuiltins;
    CInstance* parent = nullptr;

private:
    double m_savedSpeed = 0;
};

}  // namespace widgets_testing
