// The graphics group as the built-in table holds it: every name in the runner's order with its argument count, the
// two spellings of a colour built-in sharing one routine, and the background resource built-ins kept after it.
#include "shell/graphics_group.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_function.h"
#include "core/testing/builtin_calls.h"

namespace graphics_group_test {

using core_testing::Arg;
using core_testing::Result;

// The expected name and argument count for each id, the position in the list being the id. It is
// written out in full and not taken from GraphicsGroupOrder, so an accidental change to the
// registered order shows up as a difference. Both spellings of a colour built-in have their own
// entry. A built-in put in the middle moves all the later ones, so this list, the order list and
// the number 325 in the tests have to change together, and so does the number of pairs if the name
// contains "colour".
const std::vector<std::pair<std::string, int32_t>> kExpected = {
    {"display_get_width", 0}, {"display_get_height", 0}, {"display_get_colordepth", 0}, {"display_get_frequency", 0},
    {"display_get_orientation", 0}, {"display_set_size", 2}, {"display_set_colordepth", 1},
    {"display_set_frequency", 1}, {"display_set_all", 4}, {"display_test_all", 4}, {"display_reset", 2},
    {"display_mouse_get_x", 0}, {"display_mouse_get_y", 0}, {"display_mouse_set", 2}, {"draw_enable_drawevent", 1},
    {"display_get_windows_vertex_buffer_method", 0}, {"display_get_windows_alternate_sync", 0},
    {"display_set_windows_vertex_buffer_method", 1}, {"display_set_windows_alternate_sync", 1},
    {"display_set_ui_visibility", 1}, {"display_set_timing_method", 1}, {"display_get_timing_method", 0},
    {"display_set_sleep_margin", 1}, {"display_get_sleep_margin", 0}, {"window_set_visible", 1},
    {"window_get_visible", 0}, {"window_set_fullscreen", 1}, {"window_get_fullscreen", 0},
    {"window_set_showborder", 1}, {"window_get_showborder", 0}, {"window_set_showicons", 1},
    {"window_get_showicons", 0}, {"window_set_stayontop", 1}, {"window_get_stayontop", 0}, {"window_set_sizeable", 1},
    {"window_get_sizeable", 0}, {"window_set_caption", 1}, {"window_get_caption", 0}, {"window_set_cursor", 1},
    {"window_get_cursor", 0}, {"window_set_color", 1}, {"window_set_colour", 1}, {"window_get_color", 0},
    {"window_get_colour", 0}, {"window_set_min_width", 1}, {"window_set_max_width", 1}, {"window_set_min_height", 1},
    {"window_set_max_height", 1}, {"window_set_position", 2}, {"window_set_size", 2}, {"window_set_rectangle", 4},
    {"window_center", 0}, {"window_default", 0}, {"window_get_x", 0}, {"window_get_y", 0}, {"window_get_width", 0},
    {"window_get_height", 0}, {"window_get_visible_rects", 4}, {"window_mouse_get_x", 0}, {"window_mouse_get_y", 0},
    {"window_mouse_set", 2}, {"window_view_mouse_get_x", 1}, {"window_view_mouse_get_y", 1},
    {"window_view_mouse_set", 3}, {"window_views_mouse_get_x", 0}, {"window_views_mouse_get_y", 0},
    {"window_views_mouse_set", 2}, {"screen_save", 1}, {"screen_save_part", 5}, {"draw_getpixel", 2},
    {"draw_getpixel_ext", 2}, {"draw_set_color", 1}, {"draw_set_colour", 1}, {"draw_set_alpha", 1},
    {"draw_get_color", 0}, {"draw_get_colour", 0}, {"draw_get_alpha", 0}, {"make_color", 3}, {"make_colour", 3},
    {"make_color_rgb", 3}, {"make_colour_rgb", 3}, {"make_color_hsv", 3}, {"make_colour_hsv", 3}, {"color_get_red", 1},
    {"colour_get_red", 1}, {"color_get_green", 1}, {"colour_get_green", 1}, {"color_get_blue", 1},
    {"colour_get_blue", 1}, {"color_get_hue", 1}, {"colour_get_hue", 1}, {"color_get_saturation", 1},
    {"colour_get_saturation", 1}, {"color_get_value", 1}, {"colour_get_value", 1}, {"merge_color", 3},
    {"merge_colour", 3}, {"draw_set_blend_mode", 1}, {"draw_set_blend_mode_ext", 2},
    {"draw_set_color_write_enable", 4}, {"draw_set_colour_write_enable", 4}, {"draw_set_alpha_test", 1},
    {"draw_set_alpha_test_ref_value", 1}, {"draw_get_alpha_test", 0}, {"draw_get_alpha_test_ref_value", 0},
    {"draw_clear", 1}, {"draw_clear_alpha", 2}, {"draw_point", 2}, {"draw_line", 4}, {"draw_line_width", 5},
    {"draw_rectangle", 5}, {"draw_roundrect", 5}, {"draw_roundrect_ext", 7}, {"draw_triangle", 7}, {"draw_circle", 4},
    {"draw_ellipse", 5}, {"draw_arrow", 5}, {"draw_button", 5}, {"draw_healthbar", 11}, {"draw_path", 4},
    {"draw_point_color", 3}, {"draw_point_colour", 3}, {"draw_line_color", 6}, {"draw_line_colour", 6},
    {"draw_line_width_color", 7}, {"draw_line_width_colour", 7}, {"draw_rectangle_color", 9},
    {"draw_rectangle_colour", 9}, {"draw_roundrect_color", 7}, {"draw_roundrect_colour", 7},
    {"draw_roundrect_color_ext", 9}, {"draw_roundrect_colour_ext", 9}, {"draw_triangle_color", 10},
    {"draw_triangle_colour", 10}, {"draw_circle_color", 6}, {"draw_circle_colour", 6}, {"draw_ellipse_color", 7},
    {"draw_ellipse_colour", 7}, {"draw_get_circle_precision", 0}, {"draw_set_circle_precision", 1},
    {"draw_primitive_begin", 1}, {"draw_primitive_begin_texture", 2}, {"draw_primitive_end", 0}, {"draw_vertex", 2},
    {"draw_vertex_color", 4}, {"draw_vertex_colour", 4}, {"draw_vertex_texture", 4}, {"draw_vertex_texture_color", 6},
    {"draw_vertex_texture_colour", 6}, {"sprite_get_uvs", 2}, {"background_get_uvs", 2}, {"font_get_uvs", 2},
    {"sprite_get_texture", 2}, {"background_get_texture", 1}, {"font_get_texture", 1}, {"texture_exists", 1},
    {"texture_set_interpolation", 1}, {"texture_set_interpolation_ext", 2}, {"texture_set_blending", 1},
    {"texture_set_repeat", 1}, {"texture_set_repeat_ext", 2}, {"texture_get_width", 1}, {"texture_get_height", 1},
    {"texture_preload", 1}, {"texture_set_priority", 2}, {"texture_global_scale", 1}, {"texture_get_uvs", 1},
    {"draw_get_font", 0}, {"draw_set_font", 1}, {"draw_get_halign", 0}, {"draw_set_halign", 1}, {"draw_get_valign", 0},
    {"draw_set_valign", 1}, {"string_width", 1}, {"string_height", 1}, {"string_width_ext", 3},
    {"string_height_ext", 3}, {"draw_text", 3}, {"draw_text_ext", 5}, {"draw_text_transformed", 6},
    {"draw_text_ext_transformed", 8}, {"draw_text_color", 8}, {"draw_text_colour", 8},
    {"draw_text_transformed_color", 11}, {"draw_text_transformed_colour", 11}, {"draw_text_ext_color", 10},
    {"draw_text_ext_colour", 10}, {"draw_text_ext_transformed_color", 13}, {"draw_text_ext_transformed_colour", 13},
    {"collision_shape", 9}, {"draw_self", 0}, {"draw_sprite", 4}, {"draw_shape", 12}, {"draw_shape_string", 11},
    {"draw_sprite_ext", 9}, {"draw_sprite_pos", 11}, {"draw_sprite_stretched", 6}, {"draw_sprite_stretched_ext", 8},
    {"draw_sprite_part", 8}, {"draw_sprite_part_ext", 12}, {"draw_sprite_general", 16}, {"draw_sprite_tiled", 4},
    {"draw_sprite_tiled_ext", 8}, {"draw_background", 3}, {"draw_background_ext", 8}, {"draw_background_stretched", 5},
    {"draw_background_stretched_ext", 7}, {"draw_background_part", 7}, {"draw_background_part_ext", 11},
    {"draw_background_general", 15}, {"draw_background_tiled", 3}, {"draw_background_tiled_ext", 7},
    {"shader_enable_corner_id", 1}, {"tile_get_x", 1}, {"tile_get_y", 1}, {"tile_get_left", 1}, {"tile_get_top", 1},
    {"tile_get_width", 1}, {"tile_get_height", 1}, {"tile_get_depth", 1}, {"tile_get_visible", 1},
    {"tile_get_xscale", 1}, {"tile_get_yscale", 1}, {"tile_get_blend", 1}, {"tile_get_alpha", 1},
    {"tile_get_background", 1}, {"tile_set_visible", 2}, {"tile_set_background", 2}, {"tile_set_region", 5},
    {"tile_set_position", 3}, {"tile_set_depth", 2}, {"tile_set_scale", 3}, {"tile_set_blend", 2},
    {"tile_set_alpha", 2}, {"tile_get_count", 0}, {"tile_get_id", 1}, {"tile_get_ids", 0},
    {"tile_get_ids_at_depth", 1}, {"tile_add", 8}, {"tile_exists", 1}, {"tile_delete", 1}, {"tile_layer_hide", 1},
    {"tile_layer_show", 1}, {"tile_layer_delete", 1}, {"tile_layer_shift", 3}, {"tile_layer_find", 3},
    {"tile_layer_delete_at", 3}, {"tile_layer_depth", 2}, {"surface_create", 2}, {"surface_create_ext", 3},
    {"surface_create_special", 3}, {"surface_resize", 3}, {"surface_free", 1}, {"surface_exists", 1},
    {"surface_get_width", 1}, {"surface_get_height", 1}, {"surface_get_texture", 1}, {"surface_get_target", 0},
    {"surface_set_target", 1}, {"surface_get_target_ext", 1}, {"surface_set_target_ext", 2},
    {"surface_reset_target", 0}, {"surface_depth_disable", 1}, {"surface_get_depth_disable", 0}, {"draw_surface", 3},
    {"draw_surface_ext", 8}, {"draw_surface_stretched", 5}, {"draw_surface_stretched_ext", 7},
    {"draw_surface_part", 7}, {"draw_surface_part_ext", 11}, {"draw_surface_general", 15}, {"draw_surface_tiled", 3},
    {"draw_surface_tiled_ext", 7}, {"surface_save", 2}, {"surface_save_part", 6}, {"surface_getpixel", 3},
    {"surface_getpixel_ext", 3}, {"surface_copy", 4}, {"surface_copy_part", 8}, {"skeleton_animation_set", 1},
    {"skeleton_animation_get", 0}, {"skeleton_animation_mix", 3}, {"skeleton_animation_set_ext", 2},
    {"skeleton_animation_get_ext", 1}, {"skeleton_animation_get_duration", 1}, {"skeleton_animation_get_frames", 1},
    {"skeleton_animation_clear", 1}, {"skeleton_skin_set", 2}, {"skeleton_skin_get", 2},
    {"skeleton_attachment_set", 2}, {"skeleton_attachment_get", 2}, {"skeleton_attachment_create", 8},
    {"skeleton_attachment_create_colour", 10}, {"skeleton_attachment_create_color", 10},
    {"skeleton_collision_draw_set", 1}, {"skeleton_bone_data_get", 2}, {"skeleton_bone_data_set", 2},
    {"skeleton_bone_state_get", 2}, {"skeleton_bone_state_set", 2}, {"draw_skeleton", 11}, {"draw_skeleton_time", 11},
    {"draw_skeleton_instance", 11}, {"draw_skeleton_collision", 9}, {"draw_enable_skeleton_blendmodes", 1},
    {"draw_get_enable_skeleton_blendmodes", 0}, {"skeleton_animation_list", 2}, {"skeleton_skin_list", 2},
    {"skeleton_bone_list", 2}, {"skeleton_slot_list", 2}, {"skeleton_slot_data", 2},
    {"skeleton_slot_data_instance", 1}, {"skeleton_slot_colour_set", 3}, {"skeleton_slot_color_set", 3},
    {"skeleton_slot_colour_get", 1}, {"skeleton_slot_color_get", 1}, {"skeleton_slot_alpha_get", 1},
    {"skeleton_animation_get_frame", 1}, {"skeleton_animation_set_frame", 2}, {"skeleton_get_minmax", 0},
    {"skeleton_get_num_bounds", 0}, {"skeleton_get_bounds", 1}, {"skeleton_find_slot", 3}, {"draw_enable_swf_aa", 1},
    {"draw_set_swf_aa_level", 1}, {"draw_get_swf_aa_level", 0},
};

// Goes from name to id and from id to table entry, and keeps only the routine. Null means that the
// name or its entry was not found, so two absent names would compare equal; the order test is the
// one that proves each listed entry is there with a routine.
BuiltinRoutine RoutineOf(const std::string& name) {
    int32_t id = -1;
    const char* found = nullptr;
    BuiltinRoutine routine = nullptr;
    int32_t count = 0;
    // The order of the two calls matters: Function_Find fills in the id that Function_Get needs,
    // and the short circuit skips the second call when the first fails.
    if (!Function_Find(name.c_str(), id) || !Function_Get(id, found, routine, count)) return nullptr;
    return routine;
}

// Gives each test a function table that holds nothing but this group. The ids can then be compared
// with plain positions counted from 0.
class GraphicsGroup : public testing::Test {
protected:
    void SetUp() override {
        // The table is shared by the whole program. Entries left by an earlier test would come
        // first and push every id up, so it is emptied before registering.
        Function_FreeTable();
        RegisterGraphicsFunctions();
    }
    // Emptied again so that tests of other areas do not find these built-ins in the table.
    void TearDown() override { Function_FreeTable(); }
};

// Walks the table by id and not by name, because the point is the position of each built-in as
// well as its presence.
TEST_F(GraphicsGroup, TheNamesComeInTheirOrderWithTheirCounts) {
    // Checked first because the loop indexes the list up to 324; a shorter list must stop the test
    // here and not be read past its end.
    ASSERT_EQ(kExpected.size(), 325u);
    // At least 325 and not exactly, since the built-ins outside the fixed list are registered
    // behind it.
    ASSERT_GE(Function_Count(), 325);
    // Id 0 is display_get_width and id 324 is draw_get_swf_aa_level.
    for (int32_t i = 0; i < 325; ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        int32_t count = 0;
        // This one is an ASSERT because name is still null if the lookup fails, and the comparison
        // below would then read a null string. The checks after it are EXPECTs, so one run reports
        // every entry that is out of place.
        ASSERT_TRUE(Function_Get(i, name, routine, count));
        // The right side is a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(name, kExpected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(count, kExpected[static_cast<size_t>(i)].second) << name;
        // A name can be in the table with the right count and still have nothing to call, so the
        // routine is checked separately.
        EXPECT_NE(routine, nullptr) << name;
    }
    // The background resource built-ins keep their place in this section, after the group.
    int32_t id = -1;
    // background_exists is not in the fixed list, so it stands for the appended built-ins here.
    ASSERT_TRUE(Function_Find("background_exists", id));
    // The fixed names take ids 0 to 324, which makes 325 the lowest id an appended built-in can
    // have. The exact id is left open, as it depends on the order of the area tables.
    EXPECT_GE(id, 325);
}

// Compares the routines behind each pair of spellings, then calls two of the pairs to see that the
// answers agree as well. The list of expected names supplies the pairs, so a new colour built-in
// is covered as soon as it is listed there.
TEST_F(GraphicsGroup, ColourAndColorSpellingsShareOneRoutineAndAnswerTheSame) {
    int pairs = 0;
    for (const auto& [name, count] : kExpected) {
        const size_t at = name.find("colour");
        // Names with the short spelling, and names with neither, are skipped, so each pair is
        // counted once, from its longer spelling.
        if (at == std::string::npos) continue;
        std::string other = name;
        // Replaces the six letters of "colour" with the five of "color". For draw_text_ext_colour
        // the match is at 14 and the result is draw_text_ext_color.
        other.replace(at, 6, "color");
        // Equal routine pointers mean that both names run the same code, so a change to one
        // spelling cannot leave the other behind.
        EXPECT_EQ(RoutineOf(name), RoutineOf(other)) << name;
        ++pairs;
    }
    // Keeps the loop from passing without having compared anything, and shows when a spelling has
    // been dropped from the list. For example, the thirteen conversions, getters and setters from
    // window_set_colour to colour_get_value count as thirteen pairs.
    EXPECT_EQ(pairs, 33);
    // Calls a built-in by name through the function table, as the lookups above do, and reads the
    // answer as a number. It therefore suits only built-ins that return a real.
    auto real = [](const char* name, std::initializer_list<Arg> args) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args)).v.real;
    };
    // The two colours differ in every byte and the amount is off the middle, so a spelling that
    // took its colours in the other order would give another answer. Only agreement between the
    // spellings is tested, not the merged value itself.
    EXPECT_EQ(real("merge_colour", {0x102030, 0xF0E0D0, 0.25}), real("merge_color", {0x102030, 0xF0E0D0, 0.25}));
    // The same check for a built-in with one argument, where "colour" opens the name instead of
    // ending it.
    EXPECT_EQ(real("colour_get_hue", {0x00FFFF}), real("color_get_hue", {0x00FFFF}));
}

}  // namespace graphics_group_test
