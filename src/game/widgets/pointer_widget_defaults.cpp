/*
 * Resets a widget, the scope's self, to a layer, the origin, its sprite's size and an idle, active
 * state, overwriting earlier values, so the caller's own settings must follow the call.
 */
#include "game/widgets/pointer_widget_defaults.h"

#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"

namespace {

constexpr int kPointerWidgetLayer = -100000;

}  // namespace

void PointerWidget_SetDefaults(kzl::Scope& s, int sprite) {
    kzl::CallScript(s, kzl_Script_SetLayerId, kPointerWidgetLayer);
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    // Measured once, so a later sprite change leaves this size stale.
    s.Self(var::_w) = fn::sprite_get_width(s, sprite);
    s.Self(var::_h) = fn::sprite_get_height(s, sprite);
    s.Self(var::_t) = "";
    // Noone means unset here, as 0 can be a real id.
    s.Self(var::_id) = kNoone;
    s.Self(var::_cb) = kNoone;
    s.Self(var::_parent) = kNoone;
    s.Self(var::_hover) = 0;
    s.Self(var::_pressed) = 0;
    s.Self(var::_active) = 1;
}
