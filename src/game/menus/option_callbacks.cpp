/*
 * Takes the id and value a widget hands over and turns them into a change of one setting. The
 * slider and toggle callbacks look the id up by its text, either in a table that pairs it with a
 * setter script or in a branch of their own, and pass the value on. The other two select an animal
 * from the digits in the id, or store the mode and then start play. The settings are globals of
 * the game, so nothing is kept here between calls.
 */
#include "game/menus/option_callbacks.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/shell/canvas_window.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/utility/text_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The sliders and radios whose value goes to a setter as it is.
struct OptionSetter {
    // Has to equal the id the widget was created with, letter for letter, or the choice is
    // dropped.
    const char* id;
    CompiledScript setter;
};
constexpr OptionSetter kOptionSetters[] = {
    {"MusicSlider", kzl_Script_MainSetMusic},
    {"SoundSlider", kzl_Script_MainSetSound},
    {"GameSpeedRadio", kzl_Script_MainSetGameSpeed},
};

// The on/off options that go to a setter, after the ones handled in place.
constexpr OptionSetter kToggleSetters[] = {
    {"AuraOptionToggle", kzl_Script_MainSetAuraOption},
    {"CustomCursorToggle", kzl_Script_MainSetCustomCursor},
    {"GameQualityToggle", kzl_Script_MainSetQuality},
};

}  // namespace

TaggedValue& kzl_Script_RoomOptionsCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomOptionsCallback");
    const Value id = Argument(argc, args, 0);
    // Converted before the lookup, so the conversion also runs for an id the table lacks.
    const Value v = fn::real(s, Argument(argc, args, 1));
    for (const OptionSetter& option : kOptionSetters) {
        if (id == option.id) {
            // The trailing 1 asks for the audible feedback; the toggle callback calls its setters
            // without it.
            kzl::CallScript(s, option.setter, v, 1);
            break;
        }
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomOptionsToggleCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomOptionsToggleCallback");
    // Set ahead of the branches, so that every early return below hands back 0.
    Return(result, 0);
    const Value id = Argument(argc, args, 0);
    const Value value = Argument(argc, args, 1);
    // 5 becomes 1 and -2 becomes 0. The unclamped value is kept beside it for the game mode, where
    // 2 must survive.
    const Value v = fn::clamp(s, value, 0, 1);
    if (id == "FullScreenToggle") {
        kzl::CallScript(s, kzl_Script_MainSetFullScreen, v);
        return result;
    }
    if (id == "IdlePlayToggle") {
        s.Global(var::CfgIdlePlay) = v;
        return result;
    }
    if (id == "TextGameTrainToggle") {
        // Switching the tutorial on starts it again from its first step.
        if (v == 1) s.Global(var::TrainEventIndex) = Value::Int64(0);
        // Called after the reset, so the setter already finds the index at 0. Switching off leaves
        // the index as it was.
        kzl::CallScript(s, kzl_Script_MainSetGameTrain, v);
        return result;
    }
    for (const OptionSetter& toggle : kToggleSetters) {
        if (id == toggle.id) {
            kzl::CallScript(s, toggle.setter, v);
            return result;
        }
    }
    if (id == "GameModeChange") {
        // The radio's own value (0, 1 or 2), not the on/off clamp.
        kzl::CallScript(s, kzl_Script_MainSetGameMode, value);
        return result;
    }
    // Reached only when no branch and no table entry took the id; "MusicSlider", for one, ends
    // here because it belongs to the other callback.
    if (Value(s.Global(var::Diagn))) kzl::CallScript(s, kzl_Script_ELog, "DIAGN: Invalid Options In Toggle selection");
    return result;
}

TaggedValue& kzl_Script_RoomOptionsPlayerUnitSelectionCallback(CInstance* self, CInstance* other, TaggedValue& result,
                                                               int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomOptionsPlayerUnitSelectionCallback");
    const Value id = Argument(argc, args, 0);
    if (fn::string_count(s, "DORUZU_SEL", id) > 0) {
        // The inner call runs first: "DORUZU_SEL12" gives 12, which becomes the setter's second
        // argument.
        kzl::CallScript(s, kzl_Script_MainSetPlayerUnitType, 1, kzl::CallScript(s, kzl_Script_GetIndexFromString, id));
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomOptionsModeRadioButtonCallback(CInstance* self, CInstance* other, TaggedValue& result,
                                                           int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomOptionsModeRadioButtonCallback");
    // Stored before the button callback runs, so that play starts in the chosen mode. The id in
    // argument 0 is not read.
    s.Global(var::CfgMode) = fn::real(s, Argument(argc, args, 1));
    kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonPlay");
    return Return(result, 0);
}
