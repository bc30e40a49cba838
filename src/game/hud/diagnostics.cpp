/*
 * Draws the debug meter, puts a flash message at the end of its line, and reports a species preset
 * that an object does not accept. The scripts meet in global variables: the flash script writes
 * DebugMsg, which the meter reads at its next draw, while the report compares PreseteSpec with
 * SavedPresetSpec to stay silent on a repeat. Each script also answers 0 through result.
 */
#include "game/hud/diagnostics.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kGameReady = 1;
// Above this many live instances a meter at speed turns to its heavy colour.
constexpr int kCrowdedRoom = 75;
// The flash message shows for this many seconds at the room speed.
constexpr int kFlashSeconds = 3;

}  // namespace

// The draw colour stays set afterwards; font, alignment and alpha are the caller's.
TaggedValue& kzl_Script_DisplayFps(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DisplayFps");
    // The answer is set before the checks, so the early exit and the full draw both give 0.
    Return(result, 0);
    if (Value(s.Global(var::DebugFPS)) == 0 || s.Var(builtin_var::room) != rooms::RoomGame ||
        Value(s.Global(var::GState)) != kGameReady || Value(s.Self(var::_FpsAverage)) < 1) {
        return result;
    }
    // Counted once, so the figure in the line and the one that picks the colour agree.
    const Value total = fn::instance_number(s, kAllInstances);
    const Value text = Value("Fps:") + fn::string(s, s.Self(var::_FpsAverage)) + " Un:" +
                       fn::string(s, fn::instance_number(s, objects::ObjParentUnit)) + " Blk:" +
                       fn::string(s, fn::instance_number(s, objects::ObjParentBlock)) + " Dec:" +
                       fn::string(s, fn::instance_number(s, objects::ObjParentDeco)) + " All:" +
                       fn::string(s, total) + s.Global(var::DebugMsg);
    // A slow rate outranks a crowded room. At room speed 50, an average of 49.5 with 90 instances
    // takes the slow colour, 50 with 76 the heavy one, and 50 with 75 keeps the fast one.
    Value colour = s.Self(var::_FpsColorFast);
    if (Value(s.Self(var::_FpsAverage)) < s.Var(builtin_var::room_speed)) {
        colour = s.Self(var::_FpsColorSlow);
    } else if (total > kCrowdedRoom) {
        colour = s.Self(var::_FpsColorHeavy);
    }
    fn::draw_set_colour(s, Value::Int64(colour.Int64()));
    // Turns "#" into a line break before measuring, so the centring uses the width of the text as
    // drawn.
    const Value line = fn::string_hash_to_newline(s, text);
    const Value width = fn::string_width(s, line);
    fn::draw_text(s, kzl::CallScript(s, kzl_Script_VX, 0) + s.Self(var::_FpsX) - unit::WholeDiv(width, 2),
                  kzl::CallScript(s, kzl_Script_VY, 0) + s.Self(var::_FpsY), line);
    return result;
}

TaggedValue& kzl_Script_FlashDebugMessage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_FlashDebugMessage");
    // The global is written inside the loop, so without an ObjMain the old message stays and no
    // alarm is armed.
    WithEach(s, objects::ObjMain, "kzl_Script_FlashDebugMessage", [&](kzl::Scope& main) {
        main.Global(var::DebugMsg) = Argument(argc, args, 0);
        // Overwrites alarm 0 instead of adding to it, so a new call restarts the full time: at
        // room speed 50 the alarm is 150 steps again.
        main.SetVar(builtin_var::alarm, main.Var(builtin_var::room_speed) * kFlashSeconds, 0);
    });
    return Return(result, 0);
}

TaggedValue& kzl_Script_LogSpecError(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LogSpecError");
    Return(result, 0);
    if (Value(s.Global(var::PreseteSpec)) == s.Global(var::SavedPresetSpec)) return result;
    if (Value(s.Global(var::Diagn))) {
        kzl::CallScript(s, kzl_Script_WLog,
                        Value("Diagn: _Spec not found when Creating inst: ") +
                            fn::object_get_name(s, s.Var(builtin_var::object_index)) + " Preset sprite:" +
                            fn::sprite_get_name(s, s.Global(var::PreseteSpec)));
    }
    // Stored outside the Diagn check, so a preset first met with Diagn off counts as seen and
    // stays unreported once Diagn is on.
    s.Global(var::SavedPresetSpec) = s.Global(var::PreseteSpec);
    return result;
}

TaggedValue& kzl_Script_DoCheat(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DoCheat");
    return Return(result, 0);
}
