/*
 * Registers the named numbers scripts use for systems, devices, browsers, assets and data
 * structures. Consecutive values go through AddRun, the rest are added singly.
 */
#include <initializer_list>

#include "core/code_constants.h"
#include "core/game_data_flags.h"

namespace {

// A name's value is first plus its place in the list, so inserting or moving a name shifts those
// after it.
void AddRun(double first, std::initializer_list<const char*> names) {
    for (const char* name : names) Code_Constant_AddReal(name, first++);
}

}  // namespace

void Platform_RegisterConstants() {
    Code_Constant_AddReal("os_unknown", -1);
    Code_Constant_AddReal("os_win32", 0);
    Code_Constant_AddReal("os_windows", 0);
    Code_Constant_AddReal("os_macosx", 1);
    // os_psp is only known to data older than version 2.
    if (!LayerModeEnabled) Code_Constant_AddReal("os_psp", 2);
    // Starts at 3 even when os_psp is left out, so os_ios stays 3 and os_amazon 19.
    AddRun(3, {"os_ios", "os_android", "os_symbian", "os_linux", "os_winphone", "os_tizen", "os_win8native",
               "os_wiiu", "os_3ds", "os_psvita", "os_bb10", "os_ps4", "os_xboxone", "os_ps3", "os_xbox360", "os_uwp",
               "os_amazon"});
    // Each value is that of the matching os_ name plus 65536: os_linux is 6, os_llvm_linux 65542.
    AddRun(65536, {"os_llvm_win32", "os_llvm_macosx", "os_llvm_psp", "os_llvm_ios", "os_llvm_android",
                   "os_llvm_symbian", "os_llvm_linux", "os_llvm_winphone"});
    AddRun(-1, {"device_ios_unknown", "device_ios_iphone", "device_ios_iphone_retina", "device_ios_ipad",
                "device_ios_ipad_retina", "device_ios_iphone5"});
    Code_Constant_AddReal("device_emulator", 256);
    // Shares the value 2 with device_ios_ipad, the fourth name of the run from -1.
    Code_Constant_AddReal("device_tablet", 2);
    AddRun(-1, {"browser_not_a_browser", "browser_unknown", "browser_ie", "browser_firefox", "browser_chrome",
                "browser_safari", "browser_safari_mobile", "browser_opera", "browser_android_default",
                "browser_windows_store", "browser_tizen", "browser_ie_mobile"});
    AddRun(0, {"of_challenge_win", "of_challenge_lose", "of_challenge_tie"});
    AddRun(0, {"leaderboard_type_number", "leaderboard_type_time_mins_secs"});
    AddRun(-1, {"asset_unknown", "asset_object", "asset_sprite", "asset_sound", "asset_room", "asset_background",
                "asset_path", "asset_script", "asset_font", "asset_timeline"});
    AddRun(1, {"ds_type_map", "ds_type_list", "ds_type_stack", "ds_type_queue", "ds_type_grid", "ds_type_priority"});
}
