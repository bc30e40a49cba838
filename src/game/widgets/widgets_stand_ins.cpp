#include "game/widgets/widgets_stand_ins.h"

#include "core/game_code.h"

TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_text");
    return kzl::Return(result, 0);
}
