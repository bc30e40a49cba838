#include "game/menus/food_web_screen.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/food_web_menu.h"
#include "game/legacy/legacy_views.h"
#include "game/menus/screen_controls.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/player_settings.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// In front of everything of the level.
constexpr int kFoodWebScreenLayer = -100000;
constexpr int kFoodWebScreenWidth = 910;
constexpr int kFoodWebScreenHeight = 520;
// The window sits this much below the centre of the view.
constexpr int kFoodWebScreenLower = 4;
// The older interface's view properties: width and height.
constexpr int kFoodWebViewWidth = 2;
constexpr int kFoodWebViewHeight = 3;
constexpr int kFoodWebScreenView = 0;
// Style bit 1 alone of the window's bits 1 and 2: a framed panel, its caption drawn without a caption bar.
constexpr int kFoodWebWindowType = 5;
// The close button sits 44 pixels in from the window's right edge, above its top edge.
constexpr int kFoodWebCloseInset = 44;
constexpr int kFoodWebCloseY = -36;

}  // namespace

void kzl_Object_ObjRoomFoodWeb_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomFoodWeb_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomFoodWeb_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomFoodWeb_Create_0";
    kzl::Scope s(self, other, kName);
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kFoodWebScreenLayer);
    s.Self(var::_MenuW) = kFoodWebScreenWidth;
    s.Self(var::_MenuH) = kFoodWebScreenHeight;
    const Value viewWidth = kzl::CallScript(s, kzl_Script___view_get, kFoodWebViewWidth, kFoodWebScreenView);
    const Value viewHeight = kzl::CallScript(s, kzl_Script___view_get, kFoodWebViewHeight, kFoodWebScreenView);
    s.Self(var::_MenuX) = kzl::Div(viewWidth - s.Self(var::_MenuW), 2);
    s.Self(var::_MenuY) = kzl::Div(viewHeight - s.Self(var::_MenuH), 2) + kFoodWebScreenLower;
    // Without a player's animal the caption stays empty.
    Value caption = "";
    WithEach(s, s.Global(var::PlayerInst), kName,
             [&](kzl::Scope& p) { caption = p.Self(var::_Tag) + p.Global(var::TextFoodWeb); });
    s.Self(var::_view) = kFoodWebScreenView;
    s.Self(var::_MenuType) = Value::Int64(kFoodWebWindowType);
    const Value closeX = s.Self(var::_MenuW) - kFoodWebCloseInset;
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), caption, s.Self(var::_MenuType));
    WithEach(s, window, kName, [&](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
        AddScreenCloseButton(w, kName, closeX, kFoodWebCloseY, "ButtonContinueFoodWeb",
                             scripts::RoomFoodWebButtonCallback, var::TextMenuGameReturn);
    });
    kzl::CallScript(s, kzl_Script_MainForegroundEnable, 0);
}

void kzl_Object_ObjRoomFoodWeb_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomFoodWeb_Destroy_0");
    kzl::CallScript(s, kzl_Script_MainForegroundEnable, 1);
}

void kzl_Object_ObjRoomFoodWeb_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomFoodWeb_Draw_73");
    kzl::CallScript(s, kzl_Script_DisplayFoodWebMenu);
}
