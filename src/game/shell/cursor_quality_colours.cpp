/*
 * These scripts store a few shell settings in global variables and work out the level's drawing
 * values. Setting the cursor option stores it, hands the argument to the create script, which
 * swaps pointer and cursor object, and raises CfgUpdateUsr last; the quality option raises
 * CfgUpdateHdr instead. The alpha and colour getters only read the level's globals and return a
 * computed value.
 */
#include "game/shell/cursor_quality_colours.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/object_depths.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int cr_none = -1;
constexpr int cr_default = 0;
constexpr int kBackgroundVisible = 0;     // property codes of the legacy background interface
constexpr int kBackgroundForeground = 1;
constexpr int kBackgroundSlots = 8;
constexpr int kNoLevelAlpha = -4;

}  // namespace

// The cursor gets the argument as given: an option of 0.3 is stored but is not true, so the system pointer stays.
TaggedValue& kzl_Script_MainSetCustomCursor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetCustomCursor");
    const Value on = Argument(argc, args, 0);
    s.Global(var::CfgCustomCursor) = fn::clamp(s, on, 0, 1);
    kzl::CallScript(s, kzl_Script_MainCreateCustomCursor, on);
    s.Global(var::CfgUpdateUsr) = 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainCreateCustomCursor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainCreateCustomCursor");
    if (Argument(argc, args, 0)) {
        // Pointer and object are each checked first, so a repeated call neither sets the cursor
        // again nor makes a second ObjCursorGui.
        if (fn::window_get_cursor(s) != cr_none) fn::window_set_cursor(s, cr_none);
        if (!fn::instance_exists(s, objects::ObjCursorGui)) {
            kzl::CallScript(s, kzl_Script_instance_create, 0, 0, objects::ObjCursorGui);
        }
    } else {
        if (fn::window_get_cursor(s) != cr_default) fn::window_set_cursor(s, cr_default);
        // Given an object index, the call removes every instance of that object; with none left it
        // does nothing.
        fn::instance_destroy(s, objects::ObjCursorGui);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainForegroundEnable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainForegroundEnable");
    const int visible = Argument(argc, args, 0) ? 1 : 0;
    for (int i = 0; i < kBackgroundSlots; ++i) {
        // Slots that are not foregrounds are skipped, so a plain background that is hidden stays
        // hidden. No earlier visibility is saved: enabling shows each foreground slot, whatever it
        // was before.
        if (kzl::CallScript(s, kzl_Script___background_get, kBackgroundForeground, i)) {
            kzl::CallScript(s, kzl_Script___background_set, kBackgroundVisible, i, visible);
        }
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetQuality(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetQuality");
    s.Global(var::CfgGameQuality) = fn::clamp(s, Argument(argc, args, 0), 0, 1);
    s.Global(var::CfgUpdateHdr) = 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainGetAlpha(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainGetAlpha");
    const Value levelAlpha = s.Global(var::LevelAlpha);
    // The mark has to be tested before the clamp, which would turn -4 into 0, invisible, instead
    // of 1.
    const Value a = levelAlpha != kNoLevelAlpha ? levelAlpha : Value(1);
    return Return(result, fn::clamp(s, a, 0, 1));
}

TaggedValue& kzl_Script_MainGetBlendedColor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainGetBlendedColor");
    Value c = Argument(argc, args, 0);
    if (c < 0) c = kWhite;
    // A negative LevelBlend means no tint, while 0 is black and does count as one. The ratio is
    // the tint's share: white with black at 0.25 gives 0xBFBFBF, and a ratio of 0 keeps the
    // colour.
    if (Value(s.Global(var::LevelBlend)) >= 0) {
        c = fn::merge_color(s, c, Value(s.Global(var::LevelBlend)), Value(s.Global(var::LevelBlendRatio)));
    }
    return Return(result, c);
}
