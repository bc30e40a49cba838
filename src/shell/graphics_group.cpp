/*
 * Gathers the built-in functions of many areas into one group and adds it to the function table in
 * a fixed order. Each area supplies a table of specs; registration indexes them by name, picks
 * them out in the order of the name list, and then appends whatever the list does not mention.
 * Position matters because the table numbers its entries in the order they are added. Before that,
 * registration hands callbacks from the world code to the graphics code, which lets drawing,
 * surface and window built-ins reach the room and its views. The game's header must be loaded
 * first, since its generation is an input to the background table.
 */
#include "shell/graphics_group.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "datafile/game_data.h"
#include "graphics/display_builtins.h"
#include "graphics/draw_builtins.h"
#include "graphics/surface.h"
#include "graphics/surface_builtins.h"
#include "sprites/skeleton_builtins.h"
#include "sprites/sprite_builtins.h"
#include "sprites/vector_shape_builtins.h"
#include "text/font_builtins.h"
#include "text/text_builtins.h"
#include "world/application_surface_builtins.h"
#include "world/background_builtins.h"
#include "world/gui_layer.h"
#include "world/room.h"
#include "world/room_draw.h"
#include "world/window_position.h"

namespace {

// The graphics group in the runner's order; each name's routine and count come from its area's table.
constexpr std::string_view kGraphicsOrder[] = {
    "display_get_width", "display_get_height", "display_get_colordepth", "display_get_frequency",
    "display_get_orientation", "display_set_size", "display_set_colordepth", "display_set_frequency",
    "display_set_all", "display_test_all", "display_reset", "display_mouse_get_x", "display_mouse_get_y",
    "display_mouse_set", "draw_enable_drawevent", "display_get_windows_vertex_buffer_method",
    "display_get_windows_alternate_sync", "display_set_windows_vertex_buffer_method",
    "display_set_windows_alternate_sync", "display_set_ui_visibility", "display_set_timing_method",
    "display_get_timing_method", "display_set_sleep_margin", "display_get_sleep_margin", "window_set_visible",
    "window_get_visible", "window_set_fullscreen", "window_get_fullscreen", "window_set_showborder",
    "window_get_showborder", "window_set_showicons", "window_get_showicons", "window_set_stayontop",
    "window_get_stayontop", "window_set_sizeable", "window_get_sizeable", "window_set_caption", "window_get_caption",
    "window_set_cursor", "window_get_cursor", "window_set_color", "window_set_colour", "window_get_color",
    "window_get_colour", "window_set_min_width", "window_set_max_width", "window_set_min_height",
    "window_set_max_height", "window_set_position", "window_set_size", "window_set_rectangle", "window_center",
    "window_default", "window_get_x", "window_get_y", "window_get_width", "window_get_height",
    "window_get_visible_rects", "window_mouse_get_x", "window_mouse_get_y", "window_mouse_set",
    "window_view_mouse_get_x", "window_view_mouse_get_y", "window_view_mouse_set", "window_views_mouse_get_x",
    "window_views_mouse_get_y", "window_views_mouse_set", "screen_save", "screen_save_part", "draw_getpixel",
    "draw_getpixel_ext", "draw_set_color", "draw_set_colour", "draw_set_alpha", "draw_get_color", "draw_get_colour",
    "draw_get_alpha", "make_color", "make_colour", "make_color_rgb", "make_colour_rgb", "make_color_hsv",
    "make_colour_hsv", "color_get_red", "colour_get_red", "color_get_green", "colour_get_green", "color_get_blue",
    "colour_get_blue", "color_get_hue", "colour_get_hue", "color_get_saturation", "colour_get_saturation",
    "color_get_value", "colour_get_value", "merge_color", "merge_colour", "draw_set_blend_mode",
    "draw_set_blend_mode_ext", "draw_set_color_write_enable", "draw_set_colour_write_enable", "draw_set_alpha_test",
    "draw_set_alpha_test_ref_value", "draw_get_alpha_test", "draw_get_alpha_test_ref_value", "draw_clear",
    "draw_clear_alpha", "draw_point", "draw_line", "draw_line_width", "draw_rectangle", "draw_roundrect",
    "draw_roundrect_ext", "draw_triangle", "draw_circle", "draw_ellipse", "draw_arrow", "draw_button",
    "draw_healthbar", "draw_path", "draw_point_color", "draw_point_colour", "draw_line_color", "draw_line_colour",
    "draw_line_width_color", "draw_line_width_colour", "draw_rectangle_color", "draw_rectangle_colour",
    "draw_roundrect_color", "draw_roundrect_colour", "draw_roundrect_color_ext", "draw_roundrect_colour_ext",
    "draw_triangle_color", "draw_triangle_colour", "draw_circle_color", "draw_circle_colour", "draw_ellipse_color",
    "draw_ellipse_colour", "draw_get_circle_precision", "draw_set_circle_precision", "draw_primitive_begin",
    "draw_primitive_begin_texture", "draw_primitive_end", "draw_vertex", "draw_vertex_color", "draw_vertex_colour",
    "draw_vertex_texture", "draw_vertex_texture_color", "draw_vertex_texture_colour", "sprite_get_uvs",
    "background_get_uvs", "font_get_uvs", "sprite_get_texture", "background_get_texture", "font_get_texture",
    "texture_exists", "texture_set_interpolation", "texture_set_interpolation_ext", "texture_set_blending",
    "texture_set_repeat", "texture_set_repeat_ext", "texture_get_width", "texture_get_height", "texture_preload",
    "texture_set_priority", "texture_global_scale", "texture_get_uvs", "draw_get_font", "draw_set_font",
    "draw_get_halign", "draw_set_halign", "draw_get_valign", "draw_set_valign", "string_width", "string_height",
    "string_width_ext", "string_height_ext", "draw_text", "draw_text_ext", "draw_text_transformed",
    "draw_text_ext_transformed", "draw_text_color", "draw_text_colour", "draw_text_transformed_color",
    "draw_text_transformed_colour", "draw_text_ext_color", "draw_text_ext_colour", "draw_text_ext_transformed_color",
    "draw_text_ext_transformed_colour", "collision_shape", "draw_self", "draw_sprite", "draw_shape",
    "draw_shape_string", "draw_sprite_ext", "draw_sprite_pos", "draw_sprite_stretched", "draw_sprite_stretched_ext",
    "draw_sprite_part", "draw_sprite_part_ext", "draw_sprite_general", "draw_sprite_tiled", "draw_sprite_tiled_ext",
    "draw_background", "draw_background_ext", "draw_background_stretched", "draw_background_stretched_ext",
    "draw_background_part", "draw_background_part_ext", "draw_background_general", "draw_background_tiled",
    "draw_background_tiled_ext", "shader_enable_corner_id", "tile_get_x", "tile_get_y", "tile_get_left",
    "tile_get_top", "tile_get_width", "tile_get_height", "tile_get_depth", "tile_get_visible", "tile_get_xscale",
    "tile_get_yscale", "tile_get_blend", "tile_get_alpha", "tile_get_background", "tile_set_visible",
    "tile_set_background", "tile_set_region", "tile_set_position", "tile_set_depth", "tile_set_scale",
    "tile_set_blend", "tile_set_alpha", "tile_get_count", "tile_get_id", "tile_get_ids", "tile_get_ids_at_depth",
    "tile_add", "tile_exists", "tile_delete", "tile_layer_hide", "tile_layer_show", "tile_layer_delete",
    "tile_layer_shift", "tile_layer_find", "tile_layer_delete_at", "tile_layer_depth", "surface_create",
    "surface_create_ext", "surface_create_special", "surface_resize", "surface_free", "surface_exists",
    "surface_get_width", "surface_get_height", "surface_get_texture", "surface_get_target", "surface_set_target",
    "surface_get_target_ext", "surface_set_target_ext", "surface_reset_target", "surface_depth_disable",
    "surface_get_depth_disable", "draw_surface", "draw_surface_ext", "draw_surface_stretched",
    "draw_surface_stretched_ext", "draw_surface_part", "draw_surface_part_ext", "draw_surface_general",
    "draw_surface_tiled", "draw_surface_tiled_ext", "surface_save", "surface_save_part", "surface_getpixel",
    "surface_getpixel_ext", "surface_copy", "surface_copy_part", "skeleton_animation_set", "skeleton_animation_get",
    "skeleton_animation_mix", "skeleton_animation_set_ext", "skeleton_animation_get_ext",
    "skeleton_animation_get_duration", "skeleton_animation_get_frames", "skeleton_animation_clear",
    "skeleton_skin_set", "skeleton_skin_get", "skeleton_attachment_set", "skeleton_attachment_get",
    "skeleton_attachment_create", "skeleton_attachment_create_colour", "skeleton_attachment_create_color",
    "skeleton_collision_draw_set", "skeleton_bone_data_get", "skeleton_bone_data_set", "skeleton_bone_state_get",
    "skeleton_bone_state_set", "draw_skeleton", "draw_skeleton_time", "draw_skeleton_instance",
    "draw_skeleton_collision", "draw_enable_skeleton_blendmodes", "draw_get_enable_skeleton_blendmodes",
    "skeleton_animation_list", "skeleton_skin_list", "skeleton_bone_list", "skeleton_slot_list", "skeleton_slot_data",
    "skeleton_slot_data_instance", "skeleton_slot_colour_set", "skeleton_slot_color_set", "skeleton_slot_colour_get",
    "skeleton_slot_color_get", "skeleton_slot_alpha_get", "skeleton_animation_get_frame",
    "skeleton_animation_set_frame", "skeleton_get_minmax", "skeleton_get_num_bounds", "skeleton_get_bounds",
    "skeleton_find_slot", "draw_enable_swf_aa", "draw_set_swf_aa_level", "draw_get_swf_aa_level",
};

// Only notes the request: the wanted size and a pending flag go into RoomDraw, and no surface is
// touched here. A second call before the request is taken up replaces the first size. Surface
// built-ins reach this through the room hooks.
void ResizeApplicationSurface(int32_t width, int32_t height) {
    RoomDraw.resizePending = true;
    RoomDraw.newWidth = width;
    RoomDraw.newHeight = height;
}

// Reports 0 by 0 while there is no current room, so a caller must be ready for an empty size. Both
// outputs are always written.
void CurrentRoomSize(int32_t& width, int32_t& height) {
    width = CurrentRoom != nullptr ? CurrentRoom->width : 0;
    height = CurrentRoom != nullptr ? CurrentRoom->height : 0;
}

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. It
// covers the fixed names only, not the ones that registration appends after them.
std::span<const std::string_view> GraphicsGroupOrder() { return kGraphicsOrder; }

// The work goes in three passes: index each spec by name, take the listed names in order, then
// take the rest. The name index doubles as the record of what is still to be placed, since a name
// is erased from it once its spec has been added.
void RegisterGraphicsFunctions() {
    // The hooks are given by position, the resize request first and the room size second.
    SurfaceBuiltins_SetRoomHooks({ResizeApplicationSurface, CurrentRoomSize});
    // Run by the surface code when its stack of targets has emptied, so the GUI projection is put
    // back without the surface code knowing about the GUI layer.
    Surface_SetStackEmptiedHook(GUI_RestoreProjection);
    // Also by position: the pair for all views comes first, X before Y, then the pair for a single
    // view.
    WindowBuiltins_SetMouseHooks({Window_ViewsMouseX, Window_ViewsMouseY, Window_ViewMouseX, Window_ViewMouseY});
    DrawBuiltins_SetRoomToWindow(Window_FromRoomPosition);
    // The order of this list counts twice. If two tables offer the same name, the earlier table
    // supplies the spec, and names outside the fixed list are added table by table as they stand
    // here. Moving an entry can therefore change the numbers of the appended built-ins.
    const std::span<const BuiltinSpec> tables[] = {
        DisplayBuiltins(), WindowBuiltins(), DrawBuiltins(), ColourBuiltins(), SpriteDrawBuiltins(),
        BackgroundBuiltins(gameData.header.generation), FontTextureBuiltins(), TextureBuiltins(), TextBuiltins(),
        VectorShapeBuiltins(), TileBuiltins(), SurfaceBuiltins(), SkeletonBuiltins(), ApplicationSurfaceBuiltins(),
    };
    // Holds pointers into the tables and not copies, so the tables must stay in place until the
    // group is built.
    std::unordered_map<std::string_view, const BuiltinSpec*> byName;
    for (std::span<const BuiltinSpec> table : tables) {
        // emplace leaves an existing entry alone, which is what makes the first table win for a
        // repeated name.
        for (const BuiltinSpec& spec : table) byName.emplace(spec.name, &spec);
    }
    std::vector<BuiltinSpec> group;
    // Each distinct name is added exactly once over the two passes below, so this is the final
    // size and the vector does not grow again.
    group.reserve(byName.size());
    for (std::string_view name : kGraphicsOrder) {
        // A listed name that no table offers is passed over without an error, and every later
        // built-in then moves down one place. If the second name had no spec, the third would take
        // its position.
        if (auto found = byName.find(name); found != byName.end()) {
            // The spec is copied into the group before its index entry goes, because the erase
            // ends the life of the iterator. With the entry gone, the pass below cannot add the
            // same name again.
            group.push_back(*found->second);
            byName.erase(found);
        }
    }
    // The areas' other members of this section (the background resource built-ins, the application surface's
    // switches) follow in their tables' order.
    for (std::span<const BuiltinSpec> table : tables) {
        for (const BuiltinSpec& spec : table) {
            // erase answers 1 for a name still waiting and 0 for one already placed, so a single
            // call both tests and marks it. A name repeated across tables is added at its first
            // appearance, the same spec that the index kept.
            if (byName.erase(spec.name) != 0) group.push_back(spec);
        }
    }
    // The whole group goes in with one call, in the order built above. On an empty function table
    // the first listed name, display_get_width, gets id 0.
    Function_AddGroup(group);
}
