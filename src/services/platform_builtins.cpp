/*
 * Answers a game's questions about the system, display, GUI layer, pointers and on-screen virtual
 * keys, and opens web addresses. Each routine reads its arguments from args and writes its answer
 * into result; the tables near the end tie script names to routines and argument counts, and
 * several names may share one routine. Virtual keys live in a table shared with the input code,
 * and scripts refer to them by handles that are one more than the entry's index. Services that
 * belong to other platforms are bound to a few small stubs with fixed answers.
 */
#include "services/platform_builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/builtin_variable_rules.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "platform/platform_info.h"
#include "platform/window_settings.h"
#include "services/os_info.h"
#include "world/gui_layer.h"
#include "world/window_position.h"

namespace {

// Shared by the os_device variable and Quib_GetDevice, so the two agree.
constexpr double kNoDevice = -1;          // os_device: not a phone or tablet
constexpr double kNotABrowser = -1;       // os_browser: browser_not_a_browser

// Leaves result as the caller prepared it, so the script sees whatever value was there before the
// call.
void DoNothing(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {}
// Differs from AnswerRealZero in the kind of value, not in its amount: this one is a 32-bit
// integer, the other a real. Changing an entry from one to the other changes the type a script
// receives.
void AnswerIntegerZero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitInt32(&result, 0);
}
void AnswerRealZero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 0); }
void AnswerNoDevice(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, kNoDevice);
}
void AnswerEmptyText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_MakeString(&result, ""); }

// The opener never blocks: it starts the browser and returns. A refused or failed address opens nothing and is
// reported as a runtime error that the game can carry on from.
void OpenURL(TaggedValue& result, const char* url) {
    std::string failure;
    // Status 0 means the opener was started; for another status the reason is expected in failure,
    // which goes to the console while the runtime error carries a general text.
    const int32_t status = Platform_OpenURL(url, &failure);
    if (status != 0) {
        debugOutputConsole.Output("%s\n", failure.c_str());
        Error_Report("Could not launch openUrl", false);
    }
    // Reached after a failure too, so the script can test the status itself: 0 for success,
    // otherwise the opener's code.
    Value_InitReal(&result, status);
}
void url_open(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) { OpenURL(result, QBGS(args, 0)); }
// The desktop's opener chooses the window itself, so the target ("_blank" for a new window) changes nothing.
void url_open_ext(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    OpenURL(result, QBGS(args, 0));
}

void os_get_language(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_MakeString(&result, Platform_GetLanguage().c_str());
}
void os_get_region(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_MakeString(&result, Platform_GetRegion().c_str());
}
// The answer is the index of a map made for this call. The script owns it and has to destroy it,
// or each call leaves one more map behind.
void os_get_info(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Platform_GetOSInfo());
}
void os_is_network_connected(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitBool(&result, Platform_IsNetworkConnected());
}
void display_get_dpi_x(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Platform_GetDpiX());
}
void display_get_dpi_y(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Platform_GetDpiY());
}

void display_get_gui_width(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, GUI_Width());
}
void display_get_gui_height(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, GUI_Height());
}
// [left, top, right, bottom] of where the application surface is drawn, in window pixels: the whole client area,
// or the centred rectangle of the surface's aspect when that is kept.
void application_get_position(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    const DrawRect rect = Window_GetDrawRect();
    const double corners[] = {static_cast<double>(rect.left), static_cast<double>(rect.top),
                              static_cast<double>(rect.right), static_cast<double>(rect.bottom)};
    // The order of corners is what scripts index by: 0 left, 1 top, 2 right, 3 bottom. The last
    // two are edges, not a width and height.
    ReturnRealArray(result, corners);
}
void display_set_gui_size(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GUI_SetSize(QBGI32(args, 0), QBGI32(args, 1));
}
// Every argument may be left out: the scales then stay 1 and the offsets unset.
void display_set_gui_maximize(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Looks at argc before touching args, so an argument that was not passed is never read. Called
    // with (2, 3), the scales become 2 and 3 and both offsets stay kGuiOffsetNotSet.
    const auto given = [&](int32_t index, float missing) {
        return argc > index ? static_cast<float>(QBGR(args, index)) : missing;
    };
    GUI_SetMaximise(given(0, 1.0f), given(1, 1.0f), given(2, kGuiOffsetNotSet), given(3, kGuiOffsetNotSet));
}

// The input function is a template parameter, so each check gets its own routine with the
// signature the table needs.
template <int32_t (*Check)(int32_t button, int32_t device)>
void device_mouse_check(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Scripts pass the device first and the button second, while the check functions take the
    // button first. A script call with (0, 1) therefore becomes Check(1, 0).
    Value_InitReal(&result, Check(QBGI32(args, 1), QBGI32(args, 0)));
}
// Serves both axes; the function given as Position decides which coordinate is answered.
template <int32_t (*Position)(int32_t device)>
void device_mouse_position(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Position(QBGI32(args, 0)));
}

// Device 0 to 9's pointer in GUI units, rounded down; 0 for other devices.
template <bool kY>
void device_mouse_to_gui(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t device = QBGI32(args, 0);
    // Set before the range test, so that an unknown device returns with 0 already in place and the
    // last line has only to replace the number.
    Value_InitReal(&result, 0);
    // Keeps the index inside the per-device arrays read below.
    if (device < 0 || device >= kMouseDevices) return;
    const GuiPoint gui =
        GUI_TransformPoint(static_cast<float>(io::deviceX[device]), static_cast<float>(io::deviceY[device]));
    // Rounds towards negative infinity, not towards zero: -0.5 becomes -1, so a point just left of
    // or above the GUI is not taken for column or row 0.
    result.real = std::floor(kY ? gui.y : gui.x);
}

// Adds in 64 bits, where two 32-bit values cannot overflow, and then clamps: 2147483647 + 1 stays
// 2147483647, and -2147483648 + -1 stays -2147483648.
int32_t SaturatedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

void virtual_key_add(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The answer when no entry is free; it is overwritten with the handle once the key has been
    // filled in.
    Value_InitReal(&result, -1);
    const std::optional<int32_t> index = IO_FindFreeVirtualKey();
    if (!index) return;
    VirtualKey& key = VirtualKeys()->entries[*index];
    key.left = QBGI32(args, 0);
    key.top = QBGI32(args, 1);
    key.width = QBGI32(args, 2);
    key.height = QBGI32(args, 3);
    // An edge past the ends of 32 bits stays at the end: the key covers everything from its corner that way.
    key.right = SaturatedSum(key.left, key.width);
    key.bottom = SaturatedSum(key.top, key.height);
    key.key = QBGI32(args, 4);
    key.u = key.v = 0;
    key.button = 0;
    // Assigned, not combined with the old flags, so a reused entry keeps nothing of its former
    // state. The new key starts without kVirtualKeyShown until virtual_key_show sets it.
    key.flags = kVirtualKeyInUse;
    // Handles start at 1: entry 0 is handed out as 1, and VirtualKeyIndexOfHandle takes the one
    // off again.
    result.real = *index + 1;
}

// The entry index of a handle (index + 1); none after the runtime error when it names no entry.
std::optional<int32_t> VirtualKeyIndexOfHandle(TaggedValue* args) {
    // Widened before subtracting, because the lowest 32-bit handle minus 1 would overflow. Handle
    // 0 becomes -1 and is refused; handle kVirtualKeyCount is the last one accepted.
    const int64_t index = int64_t{QBGI32(args, 0)} - 1;
    if (VirtualKeys() == nullptr || index < 0 || index >= kVirtualKeyCount) {
        Error_Raise("Illegal virtual key handle");
        // Gives the callers an empty index should Error_Raise return, so they leave the table
        // alone.
        return std::nullopt;
    }
    return static_cast<int32_t>(index);
}
// Ends the handle's use, since the freed entry may be given to a later virtual_key_add under the
// same number.
void virtual_key_delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (const std::optional<int32_t> index = VirtualKeyIndexOfHandle(args)) IO_FreeVirtualKey(*index);
}
void virtual_key_show(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The index is tested before VirtualKeys() is dereferenced; a missing table has by then been
    // turned into the illegal-handle error.
    if (const std::optional<int32_t> index = VirtualKeyIndexOfHandle(args)) {
        VirtualKeys()->entries[*index].flags |= kVirtualKeyShown;
    }
}
void virtual_key_hide(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (const std::optional<int32_t> index = VirtualKeyIndexOfHandle(args)) {
        // Clears the shown bit alone, so the key keeps its entry, rectangle and handle and can be
        // shown again.
        VirtualKeys()->entries[*index].flags &= ~kVirtualKeyShown;
    }
}

// Services of other platforms take any arguments and do nothing or give their fixed answer.
constexpr BuiltinSpec kPlatformBuiltins[] = {
    {"url_open", url_open, 1},
    {"url_open_ext", url_open_ext, 2},
    {"Quib_OpenURL", url_open, 1},
    {"os_get_language", os_get_language, 0},
    {"os_get_region", os_get_region, 0},
    {"os_get_info", os_get_info, 0},
    {"os_is_network_connected", os_is_network_connected, 0},
    {"os_powersave_enable", DoNothing, 1},
    {"os_lock_orientation", DoNothing, 1},
    {"display_get_dpi_x", display_get_dpi_x, 0},
    {"display_get_dpi_y", display_get_dpi_y, 0},
    {"display_get_gui_width", display_get_gui_width, 0},
    {"display_get_gui_height", display_get_gui_height, 0},
    {"display_set_gui_size", display_set_gui_size, 2},
    {"display_set_gui_maximize", display_set_gui_maximize, -1},
    {"display_set_gui_maximise", display_set_gui_maximize, -1},
    {"application_get_position", application_get_position, 0},
    {"device_mouse_check_button", device_mouse_check<Mouse_CheckButton>, 2},
    {"device_mouse_check_button_pressed", device_mouse_check<Mouse_CheckButtonPressed>, 2},
    {"device_mouse_check_button_released", device_mouse_check<Mouse_CheckButtonReleased>, 2},
    {"device_mouse_x", device_mouse_position<Window_ViewsMouseX>, 1},
    {"device_mouse_y", device_mouse_position<Window_ViewsMouseY>, 1},
    {"device_mouse_x_to_gui", device_mouse_to_gui<false>, 1},
    {"device_mouse_y_to_gui", device_mouse_to_gui<true>, 1},
    {"Quib_MouseCheckButton", device_mouse_check<Mouse_CheckButton>, 2},
    {"Quib_MouseCheckButtonPressed", device_mouse_check<Mouse_CheckButtonPressed>, 2},
    {"Quib_MouseCheckButtonReleased", device_mouse_check<Mouse_CheckButtonReleased>, 2},
    {"Quib_MouseX", device_mouse_position<Window_ViewsMouseX>, 1},
    {"Quib_MouseY", device_mouse_position<Window_ViewsMouseY>, 1},
    {"virtual_key_add", virtual_key_add, 5},
    {"virtual_key_delete", virtual_key_delete, 1},
    {"virtual_key_show", virtual_key_show, 1},
    {"virtual_key_hide", virtual_key_hide, 1},
    {"Quib_GetDevice", AnswerNoDevice, 0},
    {"Quib_GetCPUDetails", AnswerIntegerZero, 0},
    {"achievement_event", DoNothing, -1},
    {"achievement_get_info", DoNothing, -1},
    {"achievement_load_leaderboard", DoNothing, -1},
    {"achievement_get_pic", DoNothing, -1},
    {"achievement_send_challenge", DoNothing, -1},
    {"achievement_show", DoNothing, -1},
    {"achievement_show_challenge_notifications", DoNothing, -1},
    {"achievement_increment", DoNothing, -1},
    {"achievement_post", DoNothing, -1},
    {"Quib_PostAchievement", DoNothing, -1},
    {"achievement_post_score", DoNothing, -1},
    {"Quib_PostScore", DoNothing, -1},
    {"achievement_map_achievement", DoNothing, -1},
    {"Quib_OF_AddAchievement", DoNothing, -1},
    {"achievement_map_leaderboard", DoNothing, -1},
    {"Quib_OF_AddLeaderboard", DoNothing, -1},
    {"achievement_login_status", AnswerIntegerZero, -1},
    {"Quib_OF_IsOnline", AnswerIntegerZero, -1},
    {"openfeint_send_challenge", DoNothing, -1},
    {"openfeint_send_result", DoNothing, -1},
    {"openfeint_send_invite", DoNothing, -1},
    {"openfeint_send_social", DoNothing, -1},
    {"openfeint_set_url", DoNothing, -1},
    {"openfeint_accept_challenge", AnswerEmptyText, -1},
    {"Quib_OF_AcceptChallenge", AnswerEmptyText, -1},
    {"ads_event", DoNothing, -1},
    {"ads_event_preload", DoNothing, -1},
    {"ads_setup", DoNothing, -1},
    {"ads_move", DoNothing, -1},
    {"ads_get_display_width", AnswerIntegerZero, -1},
    {"ads_get_display_height", AnswerIntegerZero, -1},
    {"ads_disable", AnswerRealZero, -1},
    {"Quib_DisableAds", AnswerRealZero, -1},
    {"ads_enable", AnswerRealZero, -1},
    {"Quib_EnableAds", AnswerRealZero, -1},
    {"cloud_file_save", DoNothing, -1},
    {"cloud_string_save", DoNothing, -1},
    {"cloud_synchronise", DoNothing, -1},
    {"analytics_event", DoNothing, -1},
    {"analytics_event_ext", DoNothing, -1},
    {"shop_leave_rating", AnswerRealZero, -1},
    {"Quib_LeaveRating", AnswerRealZero, -1},
};

// The getters ignore the instance and the array index, since these values are the same for the
// whole game, and pass on what Variable_Real returns.
bool PV_OsType(CInstance*, int32_t, TaggedValue* out) { return Variable_Real(out, kOsType); }
bool PV_OsDevice(CInstance*, int32_t, TaggedValue* out) { return Variable_Real(out, kNoDevice); }
bool PV_OsVersion(CInstance*, int32_t, TaggedValue* out) { return Variable_Real(out, Platform_GetOSVersion()); }
bool PV_OsBrowser(CInstance*, int32_t, TaggedValue* out) { return Variable_Real(out, kNotABrowser); }
// With no browser present, the browser's size is answered with that of the display.
bool PV_BrowserWidth(CInstance*, int32_t, TaggedValue* out) { return Variable_Real(out, Display_GetWidth()); }
bool PV_BrowserHeight(CInstance*, int32_t, TaggedValue* out) { return Variable_Real(out, Display_GetHeight()); }

// The array's length is deduced from its entries, so a new variable needs no count changed. None
// of these has a routine for writing.
constexpr std::array kPlatformVariables = {
    BuiltinVariableSpec{"os_type", PV_OsType, nullptr},
    BuiltinVariableSpec{"os_device", PV_OsDevice, nullptr},
    BuiltinVariableSpec{"os_version", PV_OsVersion, nullptr},
    BuiltinVariableSpec{"os_browser", PV_OsBrowser, nullptr},
    BuiltinVariableSpec{"browser_width", PV_BrowserWidth, nullptr},
    BuiltinVariableSpec{"browser_height", PV_BrowserHeight, nullptr},
};

}  // namespace

// The spans point at tables that last as long as the program, so callers may keep them and have
// nothing to free.
std::span<const BuiltinSpec> PlatformBuiltins() { return kPlatformBuiltins; }
std::span<const BuiltinVariableSpec> PlatformVariables() { return kPlatformVariables; }
