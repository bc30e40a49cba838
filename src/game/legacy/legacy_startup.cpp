#include "game/legacy/legacy_startup.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/legacy/legacy_gpu_sound.h"
#include "game/legacy/object_depths.h"

void kzl_GlobalScript_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_GlobalScript_0");
    kzl::CallScript(s, kzl_Script___init_d3d);
}

void kzl_GlobalScript_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_GlobalScript_1");
    kzl::CallScript(s, kzl_Script___init_global);
}

void kzl_GlobalScript_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_GlobalScript_2");
    kzl::CallScript(s, kzl_Script___global_object_depths);
}

// Every layer is drawn at depth 0 for the whole run (nothing else forces a depth), and drawing starts in black.
TaggedValue& kzl_Script___init_global(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script___init_global");
    kzl::Return(result, 0);
    fn::layer_force_draw_depth(s, 1, 0);
    fn::draw_set_colour(s, 0);
    return result;
}
