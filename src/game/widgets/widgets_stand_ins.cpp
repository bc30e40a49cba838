#include "game/widgets/widgets_stand_ins.h"

#include "core/game_code.h"

// The stand-ins marked weak are those whose calls tests of their callers follow: in the test programs a double that
// writes the calls down takes their place (game/testing/stand_in_calls.h).

TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_text");
    return kzl::Return(result, 0);
}

[[gnu::weak]]
TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_vstick_init");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_vstick_step");
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_vstick_reset");
    return kzl::Return(result, 0);
}
