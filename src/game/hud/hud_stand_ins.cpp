#include "game/hud/hud_stand_ins.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"

// The stand-ins marked weak are those whose calls tests of their callers follow: in the test programs a double that
// writes the calls down takes their place (game/testing/stand_in_calls.h).

TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UStateToStr");
    return kzl::Return(result, fn::string(s, kzl::Argument(argc, args, 0)));
}

TaggedValue& kzl_Script_GameStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GameStateToStr");
    struct StateName {
        int state;
        const char* name;
    };
    static constexpr std::array<StateName, 4> kNames = {{{1, "READY"}, {2, "PAUSE"}, {4, "DONE"}, {6, "NOT_READY"}}};
    const kzl::Value state = kzl::Argument(argc, args, 0);
    for (const StateName& known : kNames) {
        if (state == known.state) return kzl::Return(result, known.name);
    }
    return kzl::Return(result, "UNKNOWN");
}

TaggedValue& kzl_Script_DisplayFps(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DisplayFps");
    return kzl::Return(result, 0);
}

[[gnu::weak]]
TaggedValue& kzl_Script_DrawSetColorExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawSetColorExt");
    return kzl::Return(result, kzl::Argument(argc, args, 0));
}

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
