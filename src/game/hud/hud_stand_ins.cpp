#include "game/hud/hud_stand_ins.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

// The stand-ins marked weak are those whose calls tests of their callers follow: in the test programs a double that
// writes the calls down takes their place (game/testing/stand_in_calls.h).

[[gnu::weak]]
TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int,
                                              TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_InventoryConsumeToken");
    return kzl::Return(result, 0);
}

[[gnu::weak]]
TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int,
                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_InventoryAddToken");
    return kzl::Return(result, 0);
}
