/*
 * Answers the older drawing and sound calls by handing their arguments, unchanged and in order, to
 * the runner's built-ins. The fog and blend scripts set their result to 0 and leave their effect
 * in the runner's GPU state, while the sound script answers what the built-in reports. The
 * start-up script stands apart: it takes no arguments and fills the d3d globals, making a camera,
 * a vertex buffer and a vertex format on the way.
 */
#include "game/legacy/legacy_gpu_sound.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;

// A camera, a vertex buffer and a format of position, normal, colour and texture coordinate, as the older 3-D
// primitives used them, and the array of one 0 that stood for the deprecation messages not yet shown.
TaggedValue& kzl_Script___init_d3d(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script___init_d3d");
    Return(result, 0);
    s.Global(var::d3d) = 0;
    s.Global(var::d3dDepth) = 0;
    // Each run makes a new camera, buffer and format and overwrites the handles in these globals;
    // kzl_GlobalScript_0 makes the one call at start-up.
    s.Global(var::d3dCamera) = fn::camera_create(s);
    s.Global(var::d3dPrimKind) = -1;
    s.Global(var::d3dPrimTex) = -1;
    s.Global(var::d3dPrimBuffer) = fn::vertex_create_buffer(s);
    // The add calls must stand between begin and end, and their order is the order of the fields
    // in each vertex.
    fn::vertex_format_begin(s);
    fn::vertex_format_add_position_3d(s);
    fn::vertex_format_add_normal(s);
    fn::vertex_format_add_colour(s);
    fn::vertex_format_add_texcoord(s);
    s.Global(var::d3dPrimVF) = fn::vertex_format_end(s);
    // The 0 is the array's single element, not its length: the result is [0], one element long.
    s.Global(var::d3dDeprecatedMessage) = fn::NewKZLArray(s, 0);
    return result;
}

TaggedValue& kzl_Script_d3d_set_fog(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_d3d_set_fog");
    Return(result, 0);
    fn::gpu_set_fog(s, Argument(argc, args, 0), Argument(argc, args, 1), Argument(argc, args, 2),
                    Argument(argc, args, 3));
    return result;
}

TaggedValue& kzl_Script_draw_set_blend_mode(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_draw_set_blend_mode");
    Return(result, 0);
    // The mode is not checked here; the GPU state settles odd ones, so 7 reads back as 0.
    fn::gpu_set_blendmode(s, Argument(argc, args, 0));
    return result;
}

TaggedValue& kzl_Script_draw_set_blend_mode_ext(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_draw_set_blend_mode_ext");
    Return(result, 0);
    fn::gpu_set_blendmode_ext(s, Argument(argc, args, 0), Argument(argc, args, 1));
    return result;
}

TaggedValue& kzl_Script_sound_exists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_sound_exists");
    Return(result, 0);
    return Return(result, fn::audio_exists(s, Argument(argc, args, 0)));
}
