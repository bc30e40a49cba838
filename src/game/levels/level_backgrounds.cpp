#include "game/levels/level_backgrounds.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kBackgroundSlots = 8;
constexpr int kBackgroundVisibleProperty = 0;
constexpr int kBackgroundForegroundProperty = 1;

// The properties arguments 1 to 10 write, in the order they are written: the foreground flag last, since changing
// it rebuilds the slot's layer with the settings made before.
constexpr int kLevelBackgroundProperties[] = {2, 3, 4, 7, 8, 11, 12, kBackgroundVisibleProperty, 13,
                                              kBackgroundForegroundProperty};

}  // namespace

TaggedValue& kzl_Script_AddLevelBackground(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelBackground");
    const Value slot = fn::clamp(s, Argument(argc, args, 0), 0, kBackgroundSlots - 1);
    int argument = 1;
    for (int property : kLevelBackgroundProperties) {
        kzl::CallScript(s, kzl_Script___background_set, property, slot, Argument(argc, args, argument++));
    }
    // A factor near 1 keeps the slot nearly still on screen (distant scenery), 0 scrolls it with the board.
    Value parallax = fn::abs(s, Argument(argc, args, 11));
    if (parallax > 0 && parallax < 1) parallax = Value(1) - parallax;
    s.Global(var::LevelParallaxArr).SetElement(Value_GetInt32(slot.Raw()), parallax);
    return Return(result, 0);
}

TaggedValue& kzl_Script_ResetBackgrounds(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetBackgrounds");
    for (int slot = 0; slot < kBackgroundSlots; ++slot) {
        kzl::CallScript(s, kzl_Script___background_set, kBackgroundVisibleProperty, slot, false);
        kzl::CallScript(s, kzl_Script___background_set, kBackgroundForegroundProperty, slot, false);
    }
    return Return(result, 0);
}
