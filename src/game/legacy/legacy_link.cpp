// The legacy area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/legacy/compatibility_backgrounds.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_gpu_sound.h"
#include "game/legacy/legacy_startup.h"
#include "game/legacy/legacy_tiles.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"

// Hands out a view of the legacy area's rows without copying them. The array is static, so the
// span stays valid after the call returns; over an ordinary local array it would dangle. A
// function of this area that answers a code record of the game needs its row here.
std::span<const CompiledFunction> LegacyLink_Rows() {
    // CODE_ROW takes functions with only self and other, as the three global scripts have, and
    // SCRIPT_ROW those that also take a result and arguments, as kzl_Script_tile_add does, so a
    // new row must use the macro that fits its function's signature. Compiled code that calls
    // another script, as kzl_GlobalScript_0 calls kzl_Script___init_d3d, passes the function
    // itself to kzl::CallScript and names no row.
    static constexpr CompiledFunction kRows[] = {
        // Global scripts.
        CODE_ROW(kzl_GlobalScript_0),
        CODE_ROW(kzl_GlobalScript_1),
        CODE_ROW(kzl_GlobalScript_2),
        // Legacy backgrounds and their compatibility layers.
        SCRIPT_ROW(kzl_Script___background_get),
        SCRIPT_ROW(kzl_Script___background_get_colour_element),
        SCRIPT_ROW(kzl_Script___background_get_element),
        SCRIPT_ROW(kzl_Script___background_get_internal),
        SCRIPT_ROW(kzl_Script___background_get_showcolour),
        SCRIPT_ROW(kzl_Script___background_set),
        SCRIPT_ROW(kzl_Script___background_set_colour),
        SCRIPT_ROW(kzl_Script___background_set_element),
        SCRIPT_ROW(kzl_Script___background_set_internal),
        SCRIPT_ROW(kzl_Script___background_set_showcolour),
        SCRIPT_ROW(kzl_Script___init_background),
        SCRIPT_ROW(kzl_Script_background_get_name),
        // Legacy tiles.
        SCRIPT_ROW(kzl_Script_tile_add),
        SCRIPT_ROW(kzl_Script_tile_delete),
        SCRIPT_ROW(kzl_Script_tile_get_alpha),
        SCRIPT_ROW(kzl_Script_tile_get_background),
        SCRIPT_ROW(kzl_Script_tile_get_blend),
        SCRIPT_ROW(kzl_Script_tile_get_depth),
        SCRIPT_ROW(kzl_Script_tile_get_height),
        SCRIPT_ROW(kzl_Script_tile_get_ids),
        SCRIPT_ROW(kzl_Script_tile_get_left),
        SCRIPT_ROW(kzl_Script_tile_get_top),
        SCRIPT_ROW(kzl_Script_tile_get_width),
        SCRIPT_ROW(kzl_Script_tile_get_x),
        SCRIPT_ROW(kzl_Script_tile_get_xscale),
        SCRIPT_ROW(kzl_Script_tile_get_y),
        SCRIPT_ROW(kzl_Script_tile_get_yscale),
        SCRIPT_ROW(kzl_Script_tile_set_alpha),
        SCRIPT_ROW(kzl_Script_tile_set_blend),
        SCRIPT_ROW(kzl_Script_tile_set_scale),
        // Legacy start-up, object depths and instance creation.
        SCRIPT_ROW(kzl_Script___global_object_depths),
        SCRIPT_ROW(kzl_Script___init_global),
        SCRIPT_ROW(kzl_Script_instance_create),
        SCRIPT_ROW(kzl_Script_object_get_depth),
        // Legacy GPU state and sound.
        SCRIPT_ROW(kzl_Script___init_d3d),
        SCRIPT_ROW(kzl_Script_d3d_set_fog),
        SCRIPT_ROW(kzl_Script_draw_set_blend_mode),
        SCRIPT_ROW(kzl_Script_draw_set_blend_mode_ext),
        SCRIPT_ROW(kzl_Script_sound_exists),
        // Legacy views.
        SCRIPT_ROW(kzl_Script___init_view),
        SCRIPT_ROW(kzl_Script___view_get),
        SCRIPT_ROW(kzl_Script___view_set),
        SCRIPT_ROW(kzl_Script___view_set_internal),
    };
    // The span takes its length from the array, so adding or removing a row needs no count changed
    // here.
    return kRows;
}
