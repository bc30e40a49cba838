#include "game/shell/canvas_window.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kBoardCell = 32;           // the last cell of an area starts this far before its end
constexpr double kLargest = 2147000000;  // upper bound of every clamp here
constexpr int kSmallestDisplay = 200;    // a smaller display counts as this size
constexpr int kSlowestRoomSpeed = 13;

// `length div 8`: the whole length over 8, the remainder dropped.
Value EighthOf(const Value& length) { return Value::Int64(length.Int64() / 8); }

// The arguments (left, top, width, height) into the rectangle's four globals, in that order.
void StoreRectangle(kzl::Scope& s, int argc, TaggedValue** args, const var::Slot (&rectangle)[4]) {
    for (int i = 0; i < 4; ++i) s.Global(rectangle[i]) = Argument(argc, args, i);
}

}  // namespace

// The forced fitting of the first room start comes before the start screen has set the view size: with a view of
// 0 the ratio would be 0 over 0 and the window would be asked for no width and a height that is not a number, so
// the fitting waits (the display size is not recorded) until the view has a size.
TaggedValue& kzl_Script_MainScaleCanvas(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainScaleCanvas");
    Return(result, 0);
    const Value force = Argument(argc, args, 0);
    const Value ww = fn::window_get_width(s);
    const Value wh = fn::window_get_height(s);
    if (fn::display_get_width(s) == s.Global(var::CurrentDisplayWidth) &&
        fn::display_get_height(s) == s.Global(var::CurrentDisplayHeight) && force == 0) {
        return result;
    }
    const Value viewWidth = s.Global(var::ViewWidth);
    const Value viewHeight = s.Global(var::ViewHeight);
    if (viewWidth == 0 || viewHeight == 0) return result;
    s.Global(var::CurrentDisplayWidth) = fn::display_get_width(s);
    s.Global(var::CurrentDisplayHeight) = fn::display_get_height(s);
    const Value dw = fn::clamp(s, fn::display_get_width(s), kSmallestDisplay, kLargest);
    const Value dh = fn::clamp(s, fn::display_get_height(s), kSmallestDisplay, kLargest);
    const Value sw = fn::round(s, fn::min(s, viewWidth, dw));
    const Value sh = fn::round(s, fn::min(s, viewHeight, dh));
    const Value ratio = fn::clamp(s, viewWidth / viewHeight, 0.1, 5);
    Value nw, nh;
    if (sw / ratio > sh) {
        nh = fn::round(s, fn::clamp(s, sh, EighthOf(viewHeight), kLargest));
        nw = fn::round(s, fn::clamp(s, sh * ratio, EighthOf(viewWidth), kLargest));
    } else {
        nw = fn::round(s, fn::clamp(s, sw, EighthOf(viewWidth), kLargest));
        nh = fn::round(s, fn::clamp(s, sw / ratio, EighthOf(viewHeight), kLargest));
    }
    fn::window_set_size(s, nw, nh);
    if (ww != nw || wh != nh) {
        kzl::CallScript(s, kzl_Script_ILog, "Canvas r: ", ratio, "Scr W,H: ", dw, dh, " New W,H: ", nw, nh);
    }
    return result;
}

TaggedValue& kzl_Script_MainSetDimensionsView(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetDimensionsView");
    StoreRectangle(s, argc, args, {var::ViewLeft, var::ViewTop, var::ViewWidth, var::ViewHeight});
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetDimensionsRoom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetDimensionsRoom");
    StoreRectangle(s, argc, args, {var::RoomLeft, var::RoomTop, var::RoomViewWidth, var::RoomViewHeight});
    s.Global(var::RoomRight) = Value(s.Global(var::RoomLeft)) + s.Global(var::RoomViewWidth) - kBoardCell;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetDimensionsStage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetDimensionsStage");
    StoreRectangle(s, argc, args, {var::StageLeft, var::StageTop, var::StageWidth, var::StageHeight});
    s.Global(var::StageRight) = Value(s.Global(var::StageLeft)) + s.Global(var::StageWidth) - kBoardCell;
    s.Global(var::StageBottom) = Value(s.Global(var::StageTop)) + s.Global(var::StageHeight) - kBoardCell;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetFullScreen(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetFullScreen");
    s.Global(var::CfgFullScreen) = fn::clamp(s, Argument(argc, args, 0), 0, 1);
    fn::window_set_fullscreen(s, Value(s.Global(var::CfgFullScreen)));
    s.Global(var::CfgUpdateHdr) = 1;
    return Return(result, 0);
}

// Kept as the step of the Begin Step that it is; it touches nothing the game reads.
TaggedValue& kzl_Script_MainSetRoomCoordinates(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainSetRoomCoordinates");
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetRoomSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetRoomSpeed");
    s.Global(var::RoomSpeed) = fn::clamp(s, Argument(argc, args, 0), kSlowestRoomSpeed, kLargest);
    s.SetVar(builtin_var::room_speed, s.Global(var::RoomSpeed));
    return Return(result, 0);
}
