/*
 * Holds named constants in two parallel arrays and answers lookups by name. Code_Constant_Init
 * fills them through AddRun and AddEach, which both end in Code_Constant_Add, and lets the
 * platform append its own group last. Entries are only appended, with no check for an older one of
 * the same name, and both lookups scan from the end, so order of registration decides which value
 * a repeated name has. Code_Constant_Free empties the table and has to run before a second
 * Code_Constant_Init, which would otherwise add everything again.
 */
#include "core/code_constants.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/builtin_function.h"
#include "core/gc_barrier.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "platform/message_box.h"

namespace {

// The name at a position belongs to the value at the same position, and only positions below
// g_count are filled. The table owns its names and values until Code_Constant_Free.
char** g_names = nullptr;
TaggedValue* g_values = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

// Names whose values count up by one from first.
void AddRun(double first, std::initializer_list<const char*> names) {
    // The first name gets first itself, as the increment comes after the call: a run from 112
    // gives vk_f1 112 and vk_f12 123. The place in the list is the value, so a name put in the
    // middle moves all those after it.
    for (const char* name : names) Code_Constant_AddReal(name, first++);
}

struct NamedValue {
    const char* name;
    double value;
};
// For groups with gaps, repeated values or no rising order; here the order of the list has no
// effect on the values.
void AddEach(std::initializer_list<NamedValue> constants) {
    for (const NamedValue& c : constants) Code_Constant_AddReal(c.name, c.value);
}

// Called twice by Code_Constant_Init. The second call appends the same 12 names with the same
// values, so lookups give the same answers while Code_Constant_Count goes up by 12 more.
void AddAudio() {
    AddRun(0, {"audio_falloff_none", "audio_falloff_inverse_distance", "audio_falloff_inverse_distance_clamped",
               "audio_falloff_linear_distance", "audio_falloff_linear_distance_clamped",
               "audio_falloff_exponent_distance", "audio_falloff_exponent_distance_clamped"});
    AddEach({{"audio_old_system", 0}, {"audio_new_system", 1}, {"audio_mono", 0}, {"audio_stereo", 1},
             {"audio_3d", 2}});
}

// Plain ASCII ranges, independent of the locale; the bytes of an accented UTF-8 letter fall
// outside them.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Folds only A to Z, so "C_RED" equals "c_red". When one text is a prefix of the other, its
// terminator meets a different character and the answer is false, so neither is read past its end.
bool EqualsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y) return false;
        if (x == '\0') return true;
    }
}

}  // namespace

void Code_Constant_Add(const char* name, const TaggedValue* value) {
    // The runner adds well over a thousand names at start-up: the tables grow by doubling.
    if (g_count == g_capacity) {
        // Capacity goes 1024, 2048, 4096 and so on, and both arrays must grow together, as one
        // capacity serves both. Growing may move the values, so a pointer from Code_Constant_Find
        // must not be kept across an add.
        g_capacity = g_capacity == 0 ? 1024 : g_capacity * 2;
        g_names = static_cast<char**>(MemRealloc(g_names, static_cast<uint32_t>(g_capacity) * sizeof(char*)));
        g_values =
            static_cast<TaggedValue*>(MemRealloc(g_values, static_cast<uint32_t>(g_capacity) * sizeof(TaggedValue)));
    }
    // The table takes its own copy of the name, which is why Code_Constant_Define can pass the
    // text of a local string.
    g_names[g_count] = String_Dup(name);
    // The null write target applies to this one copy. Push and pop must stay paired, so no return
    // may come between them.
    GC_PushWriteTarget(nullptr);
    Value_Copy(&g_values[g_count], value);
    GC_PopWriteTarget();
    ++g_count;
}

// The temporary holds a plain number, which owns nothing, so it needs no release after the copy.
void Code_Constant_AddReal(const char* name, double value) {
    TaggedValue v;
    Value_InitReal(&v, value);
    Code_Constant_Add(name, &v);
}

bool Code_Constant_IsValidName(const char* text) {
    // An empty text fails here too, since its terminator is neither a letter nor an underscore.
    // The loop below can therefore start at the second character.
    if (text == nullptr || !(IsLetter(text[0]) || text[0] == '_')) return false;
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (!(IsLetter(*p) || (*p >= '0' && *p <= '9') || *p == '_')) return false;
    }
    return true;
}

bool Code_Constant_Define(const char* text) {
    // Blank means any byte up to 0x20: space, tab, line ends and the other control characters. The
    // cast keeps bytes from 0x80 up from counting as negative and being trimmed where char is
    // signed.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    const char* begin = text;
    const char* end = text + strlen(text);
    while (begin < end && blank(*begin)) ++begin;
    while (end > begin && blank(end[-1])) --end;
    // The trimmed range has no terminator of its own, so it is copied before the check reads it as
    // a C string.
    std::string name(begin, end);
    if (Code_Constant_IsValidName(name.c_str())) {
        // An existing name is not refused: defining c_red adds a newer entry, and lookups of c_red
        // then give 0.
        Code_Constant_AddReal(name.c_str(), 0.0);
        return true;
    }
    char message[1024];
    // A name too long for the buffer is cut short in the message, which still ends with a
    // terminator.
    snprintf(message, sizeof(message), "Constant name %s  is not valid.", name.c_str());
    platform::ShowMessage("", message);
    return false;
}

const TaggedValue* Code_Constant_Find(const char* name) {
    // From the newest entry back, so the first match is the one that counts. A name that is not
    // there costs a pass over the whole table.
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (EqualsIgnoringCase(g_names[i], name)) return &g_values[i];
    }
    return nullptr;
}

// Count and capacity go back to 0 along with the pointers, so the next add starts with a fresh
// block of 1024 entries.
void Code_Constant_Free() {
    for (int32_t i = 0; i < g_count; ++i) {
        MemoryManager::Free(g_names[i]);
        Value_Release(&g_values[i]);
    }
    MemoryManager::Free(g_names);
    MemoryManager::Free(g_values);
    g_names = nullptr;
    g_values = nullptr;
    g_count = 0;
    g_capacity = 0;
}

// Counts entries, not different names: a name added twice counts twice.
int32_t Code_Constant_Count() { return g_count; }

bool Asset_FindByName(const char* name, TaggedValue* out) {
    // Set before any search, so a caller that ignores the answer still reads -1. The script branch
    // then only has to replace the number, as the kind is already real.
    Value_InitReal(out, -1.0);
    // Resources are asked first, so a resource hides a constant of the same name.
    int32_t index = Function_FindScript(name);
    if (index >= 0) {
        out->real = index;
        return true;
    }
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (strcmp(g_names[i], name) == 0) {
            GC_PushWriteTarget(nullptr);
            Value_Copy(out, &g_values[i]);
            GC_PopWriteTarget();
            return true;
        }
    }
    return false;
}

// The groups below are independent except where a name is repeated; there the later entry wins.
// Different names may share a value, so a value alone does not lead back to one name.
void Code_Constant_Init() {
    // Instance targets and basics; pi is single-precision pi widened.
    AddEach({{"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"local", -7}, {"true", 1},
             {"false", 0}, {"pi", static_cast<double>(3.14159265358979323846f)}});
    // Starts at 1, so pr_pointlist is 1 and pr_trianglefan 6.
    AddRun(1, {"pr_pointlist", "pr_linelist", "pr_linestrip", "pr_trianglelist", "pr_trianglestrip",
               "pr_trianglefan"});
    // Colours, 0xBBGGRR.
    AddEach({{"c_aqua", 0xFFFF00}, {"c_black", 0}, {"c_blue", 0xFF0000}, {"c_dkgray", 0x404040},
             {"c_fuchsia", 0xFF00FF}, {"c_gray", 0x808080}, {"c_green", 0x008000}, {"c_lime", 0x00FF00},
             {"c_ltgray", 0xC0C0C0}, {"c_maroon", 0x000080}, {"c_navy", 0x800000}, {"c_olive", 0x008080},
             {"c_purple", 0x800080}, {"c_red", 0x0000FF}, {"c_silver", 0xC0C0C0}, {"c_teal", 0x808000},
             {"c_white", 0xFFFFFF}, {"c_yellow", 0x00FFFF}, {"c_orange", 0x40A0FF}});
    // Two series in one list: bm_normal to bm_subtract take 0 to 3, then bm_zero starts again at
    // 1. bm_add and bm_zero are therefore both 1, and bm_max and bm_one both 2.
    AddEach({{"bm_normal", 0}, {"bm_add", 1}, {"bm_max", 2}, {"bm_subtract", 3}, {"bm_zero", 1}, {"bm_one", 2},
             {"bm_src_color", 3}, {"bm_src_colour", 3}, {"bm_inv_src_color", 4}, {"bm_inv_src_colour", 4},
             {"bm_src_alpha", 5}, {"bm_inv_src_alpha", 6}, {"bm_dest_alpha", 7}, {"bm_inv_dest_alpha", 8},
             {"bm_dest_color", 9}, {"bm_dest_colour", 9}, {"bm_inv_dest_colour", 10}, {"bm_src_alpha_sat", 11}});
    AddRun(0, {"tf_point", "tf_linear", "tf_anisotropic"});
    AddRun(0, {"mip_off", "mip_on", "mip_markedonly"});
    AddAudio();
    // Horizontal and vertical alignment each count from 0, so fa_left equals fa_top and fa_center
    // equals fa_middle.
    AddEach({{"fa_left", 0}, {"fa_center", 1}, {"fa_right", 2}, {"fa_top", 0}, {"fa_middle", 1}, {"fa_bottom", 2}});
    // Starts below zero to give mb_any -1; mb_none is then 0 and mb_left 1.
    AddRun(-1, {"mb_any", "mb_none", "mb_left", "mb_right", "mb_middle"});
    // Keys: virtual-key codes.
    AddEach({{"vk_nokey", 0}, {"vk_anykey", 1}, {"vk_enter", 13}, {"vk_return", 13}, {"vk_shift", 16},
             {"vk_control", 17}, {"vk_alt", 18}, {"vk_escape", 27}, {"vk_space", 32}, {"vk_backspace", 8},
             {"vk_tab", 9}, {"vk_pause", 19}, {"vk_printscreen", 44}, {"vk_left", 37}, {"vk_right", 39},
             {"vk_up", 38}, {"vk_down", 40}, {"vk_home", 36}, {"vk_end", 35}, {"vk_delete", 46}, {"vk_insert", 45},
             {"vk_pageup", 33}, {"vk_pagedown", 34}});
    AddRun(112, {"vk_f1", "vk_f2", "vk_f3", "vk_f4", "vk_f5", "vk_f6", "vk_f7", "vk_f8", "vk_f9", "vk_f10", "vk_f11",
                 "vk_f12"});
    AddRun(96, {"vk_numpad0", "vk_numpad1", "vk_numpad2", "vk_numpad3", "vk_numpad4", "vk_numpad5", "vk_numpad6",
                "vk_numpad7", "vk_numpad8", "vk_numpad9"});
    // The sided modifiers come in pairs, left even and right odd: shift 160 and 161, control 162
    // and 163, alt 164 and 165. They are separate from vk_shift, vk_control and vk_alt, which are
    // 16 to 18.
    AddEach({{"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107}, {"vk_decimal", 110},
             {"vk_lshift", 160}, {"vk_lcontrol", 162}, {"vk_lalt", 164}, {"vk_rshift", 161}, {"vk_rcontrol", 163},
             {"vk_ralt", 165}});
    // Twenty names from 32769, so the last, gp_axisrv, is 32788.
    AddRun(32769, {"gp_face1", "gp_face2", "gp_face3", "gp_face4", "gp_shoulderl", "gp_shoulderr", "gp_shoulderlb",
                   "gp_shoulderrb", "gp_select", "gp_start", "gp_stickl", "gp_stickr", "gp_padu", "gp_padd",
                   "gp_padl", "gp_padr", "gp_axislh", "gp_axislv", "gp_axisrh", "gp_axisrv"});
    // Event types.
    AddEach({{"ev_create", 0}, {"ev_destroy", 1}, {"ev_clean_up", 12}, {"ev_step", 3}, {"ev_alarm", 2},
             {"ev_keyboard", 5}, {"ev_mouse", 6}, {"ev_collision", 4}, {"ev_other", 7}, {"ev_draw", 8},
             {"ev_keypress", 9}, {"ev_keyrelease", 10}, {"ev_trigger", 11}, {"ev_cleanup", 12}, {"ev_gesture", 13},
             {"ev_pre_create", 14}});
    // Mouse event numbers.
    AddRun(0, {"ev_left_button", "ev_right_button", "ev_middle_button", "ev_no_button", "ev_left_press",
               "ev_right_press", "ev_middle_press", "ev_left_release", "ev_right_release", "ev_middle_release",
               "ev_mouse_enter", "ev_mouse_leave"});
    // Carries on from ev_mouse_leave, which is 11. The mouse numbers have gaps (14, 15 and 20 have
    // no name here), so they are split into several calls instead of one run.
    AddEach({{"ev_global_press", 12}, {"ev_global_release", 13}, {"ev_joystick1_left", 16},
             {"ev_joystick1_right", 17}, {"ev_joystick1_up", 18}, {"ev_joystick1_down", 19}});
    AddRun(21, {"ev_joystick1_button1", "ev_joystick1_button2", "ev_joystick1_button3", "ev_joystick1_button4",
                "ev_joystick1_button5", "ev_joystick1_button6", "ev_joystick1_button7", "ev_joystick1_button8"});
    AddEach({{"ev_joystick2_left", 31}, {"ev_joystick2_right", 32}, {"ev_joystick2_up", 33},
             {"ev_joystick2_down", 34}});
    // The second joystick's buttons lie 15 above the first's: button 1 is 21 there and 36 here.
    AddRun(36, {"ev_joystick2_button1", "ev_joystick2_button2", "ev_joystick2_button3", "ev_joystick2_button4",
                "ev_joystick2_button5", "ev_joystick2_button6", "ev_joystick2_button7", "ev_joystick2_button8"});
    AddRun(50, {"ev_global_left_button", "ev_global_right_button", "ev_global_middle_button",
                "ev_global_left_press", "ev_global_right_press", "ev_global_middle_press",
                "ev_global_left_release", "ev_global_right_release", "ev_global_middle_release"});
    AddEach({{"ev_mouse_wheel_up", 60}, {"ev_mouse_wheel_down", 61}});
    // Other event numbers.
    AddRun(0, {"ev_outside", "ev_boundary", "ev_game_start", "ev_game_end", "ev_room_start", "ev_room_end",
               "ev_no_more_lives", "ev_animation_end", "ev_end_of_path", "ev_no_more_health"});
    // The number is 10 plus the user event's own, so ev_user0 is 10 and ev_user15 is 25.
    AddRun(10, {"ev_user0", "ev_user1", "ev_user2", "ev_user3", "ev_user4", "ev_user5", "ev_user6", "ev_user7",
                "ev_user8", "ev_user9", "ev_user10", "ev_user11", "ev_user12", "ev_user13", "ev_user14",
                "ev_user15"});
    AddEach({{"ev_close_button", 30}});
    // Counts from 0 again, as the mouse and other event numbers do: ev_step_normal, ev_left_button
    // and ev_outside are all 0, and only the event type tells them apart.
    AddRun(0, {"ev_step_normal", "ev_step_begin", "ev_step_end"});
    // Gesture event numbers.
    AddRun(0, {"ev_gesture_tap", "ev_gesture_double_tap", "ev_gesture_drag_start", "ev_gesture_dragging",
               "ev_gesture_drag_end", "ev_gesture_flick", "ev_gesture_pinch_start", "ev_gesture_pinch_in",
               "ev_gesture_pinch_out", "ev_gesture_pinch_end", "ev_gesture_rotate_start", "ev_gesture_rotating",
               "ev_gesture_rotate_end"});
    // Each global gesture is its plain counterpart plus 64, so both lists must keep the same
    // order: ev_gesture_rotate_end is 12 and the global one 76. The run overlaps the asynchronous
    // numbers below, where ev_gui is 64 as well.
    AddRun(64, {"ev_global_gesture_tap", "ev_global_gesture_double_tap", "ev_global_gesture_drag_start",
                "ev_global_gesture_dragging", "ev_global_gesture_drag_end", "ev_global_gesture_flick",
                "ev_global_gesture_pinch_start", "ev_global_gesture_pinch_in", "ev_global_gesture_pinch_out",
                "ev_global_gesture_pinch_end", "ev_global_gesture_rotate_start", "ev_global_gesture_rotating",
                "ev_global_gesture_rotate_end"});
    // Asynchronous and draw event numbers.
    AddEach({{"ev_async", 62}, {"ev_dialog", 63}, {"ev_gui", 64}, {"ev_cloud", 67}, {"ev_networking", 68},
             {"ev_steam", 69}, {"ev_social", 70}, {"ev_push_notification", 71}, {"ev_save_load", 72},
             {"ev_audio_recording", 73}, {"ev_audio_playback", 74}, {"ev_system_event", 75}});
    AddEach({{"ty_real", 0}, {"ty_string", 1}, {"dll_cdecl", 0}, {"dll_stdcall", 1}});
    // Single bits that can be combined: fa_readonly with fa_hidden is 3. They share only the
    // prefix with the alignment names above.
    AddEach({{"fa_readonly", 1}, {"fa_hidden", 2}, {"fa_sysfile", 4}, {"fa_volumeid", 8}, {"fa_directory", 16},
             {"fa_archive", 32}});
    // Cursors (no cursor has -5).
    AddEach({{"cr_default", 0}, {"cr_none", -1}, {"cr_arrow", -2}, {"cr_cross", -3}, {"cr_beam", -4},
             {"cr_size_nesw", -6}, {"cr_size_ns", -7}, {"cr_size_nwse", -8}, {"cr_size_we", -9},
             {"cr_uparrow", -10}, {"cr_hourglass", -11}, {"cr_drag", -12}, {"cr_nodrop", -13}, {"cr_hsplit", -14},
             {"cr_vsplit", -15}, {"cr_multidrag", -16}, {"cr_sqlwait", -17}, {"cr_no", -18}, {"cr_appstart", -19},
             {"cr_help", -20}, {"cr_handpoint", -21}, {"cr_size_all", -22}});
    // Particles.
    AddRun(0, {"pt_shape_pixel", "pt_shape_disk", "pt_shape_square", "pt_shape_line", "pt_shape_star",
               "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
               "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"});
    // Each particle property has its own run from 0, so these values mean something only together
    // with the property they are used for.
    AddRun(0, {"ps_distr_linear", "ps_distr_gaussian", "ps_distr_invgaussian"});
    AddRun(0, {"ps_shape_rectangle", "ps_shape_ellipse", "ps_shape_diamond", "ps_shape_line"});
    AddRun(0, {"ps_force_constant", "ps_force_linear", "ps_force_quadratic"});
    AddRun(0, {"ps_deflect_vertical", "ps_deflect_horizontal"});
    AddRun(0, {"ps_change_all", "ps_change_shape", "ps_change_motion"});
    AddRun(0, {"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup", "ef_star",
               "ef_spark", "ef_flare", "ef_cloud", "ef_rain", "ef_snow"});
    AddRun(0, {"display_landscape", "display_portrait", "display_landscape_flipped", "display_portrait_flipped"});
    // Operating systems.
    AddEach({{"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}});
    // Runs from os_macosx 1 to os_uwp 18, so the order must not change.
    AddRun(1, {"os_macosx", "os_psp", "os_ios", "os_android", "os_symbian", "os_linux", "os_winphone", "os_tizen",
               "os_win8native", "os_wiiu", "os_3ds", "os_psvita", "os_bb10", "os_ps4", "os_xboxone", "os_ps3",
               "os_xbox360", "os_uwp"});
    // Outside the run because 19 is left out of this group.
    AddEach({{"os_tvos", 20}});
    // Physics joint properties and debug-draw bits.
    AddEach({{"phy_joint_anchor_1_x", 0}, {"phy_joint_anchor_1_y", 1}, {"phy_joint_anchor_2_x", 2},
             {"phy_joint_anchor_2_y", 3}, {"phy_joint_reaction_force_x", 4}, {"phy_joint_reaction_force_y", 5},
             {"phy_joint_reaction_torque", 6}, {"phy_joint_angle", 8}, {"phy_joint_motor_speed", 7}});
    // Carries on from phy_joint_angle, which is 8, and ends with phy_joint_frequency at 18.
    AddRun(9, {"phy_joint_motor_torque", "phy_joint_max_motor_torque", "phy_joint_translation", "phy_joint_speed",
               "phy_joint_motor_force", "phy_joint_max_motor_force", "phy_joint_length_1", "phy_joint_length_2",
               "phy_joint_damping_ratio", "phy_joint_frequency"});
    // One bit each, so that several can be drawn at once: shapes and joints together are 3.
    AddEach({{"phy_debug_render_shapes", 1}, {"phy_debug_render_joints", 2}, {"phy_debug_render_coms", 4},
             {"phy_debug_render_aabb", 8}, {"phy_debug_render_obb", 16}, {"phy_debug_render_core_shapes", 32},
             {"phy_debug_render_collision_pairs", 64}});
    AddAudio();
    AddRun(0, {"matrix_view", "matrix_projection", "matrix_world"});
    // Steam overlay, leaderboards and workshop.
    AddRun(0, {"ov_friends", "ov_community", "ov_players", "ov_settings", "ov_gamegroup", "ov_achievements"});
    AddRun(0, {"lb_sort_none", "lb_sort_ascending", "lb_sort_descending"});
    AddRun(0, {"lb_disp_none", "lb_disp_numeric", "lb_disp_time_sec", "lb_disp_time_ms"});
    AddEach({{"ugc_result_success", 1}, {"ugc_filetype_community", 0}, {"ugc_filetype_microtrans", 1}});
    AddRun(0, {"ugc_visibility_public", "ugc_visibility_friends_only", "ugc_visibility_private"});
    AddRun(0, {"ugc_query_RankedByVote", "ugc_query_RankedByPublicationDate",
               "ugc_query_AcceptedForGameRankedByAcceptanceDate", "ugc_query_RankedByTrend",
               "ugc_query_FavoritedByFriendsRankedByPublicationDate",
               "ugc_query_CreatedByFriendsRankedByPublicationDate", "ugc_query_RankedByNumTimesReported",
               "ugc_query_CreatedByFollowedUsersRankedByPublicationDate", "ugc_query_NotYetRated",
               "ugc_query_RankedByTotalVotesAsc", "ugc_query_RankedByVotesUp", "ugc_query_RankedByTextSearch"});
    AddRun(0, {"ugc_sortorder_CreationOrderDesc", "ugc_sortorder_CreationOrderAsc", "ugc_sortorder_TitleAsc",
               "ugc_sortorder_LastUpdatedDesc", "ugc_sortorder_SubscriptionDateDesc", "ugc_sortorder_VoteScoreDesc",
               "ugc_sortorder_ForModeration"});
    AddRun(0, {"ugc_list_Published", "ugc_list_VotedOn", "ugc_list_VotedUp", "ugc_list_VotedDown",
               "ugc_list_WillVoteLater", "ugc_list_Favorited", "ugc_list_Subscribed", "ugc_list_UsedOrPlayed",
               "ugc_list_Followed"});
    AddRun(0, {"ugc_match_Items", "ugc_match_Items_Mtx", "ugc_match_Items_ReadyToUse", "ugc_match_Collections",
               "ugc_match_Artwork", "ugc_match_Videos", "ugc_match_Screenshots", "ugc_match_AllGuides",
               "ugc_match_WebGuides", "ugc_match_IntegratedGuides", "ugc_match_UsableInGame",
               "ugc_match_ControllerBindings"});
    AddEach({{"timezone_local", 0}, {"timezone_utc", 1}});
    // Buffers.
    AddEach({{"buffer_fixed", 0}, {"buffer_grow", 1}, {"buffer_wrap", 2}, {"buffer_fast", 3},
             {"buffer_vbuffer", 4}});
    // Data types count from 1 while the buffer kinds above count from 0, so buffer_grow and
    // buffer_u8 are both 1.
    AddRun(1, {"buffer_u8", "buffer_s8", "buffer_u16", "buffer_s16", "buffer_u32", "buffer_s32", "buffer_f16",
               "buffer_f32", "buffer_f64", "buffer_bool", "buffer_string", "buffer_u64", "buffer_text"});
    AddRun(0, {"buffer_seek_start", "buffer_seek_relative", "buffer_seek_end"});
    AddEach({{"buffer_surface_copy", 0}});

    // Has to stay last: where the platform repeats a built-in name, its entry is the newer one and
    // wins.
    Platform_RegisterConstants();
}
