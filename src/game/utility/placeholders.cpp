/*
 * Each script opens its scope, sets the result to 0 and returns the same reference it was given.
 * The two map scripts also read their first argument; the other two leave the argument count and
 * array unnamed because they never look at them.
 */
#include "game/utility/placeholders.h"

#include "core/game_code.h"

using kzl::Argument;
using kzl::Return;

// The map handle is read (a copy taken and released) and not used.
TaggedValue& kzl_Script_LoadCfgMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_LoadCfgMap");
    Return(result, 0);
    Argument(argc, args, 0);
    return result;
}

TaggedValue& kzl_Script_SaveCfgMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SaveCfgMap");
    Return(result, 0);
    // Read after the result is set and then dropped, as in kzl_Script_LoadCfgMap, so the answer
    // does not depend on it.
    Argument(argc, args, 0);
    return result;
}

TaggedValue& kzl_Script_LoadSpriteFromURL(CInstance* self, CInstance* other, TaggedValue& result, int,
                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LoadSpriteFromURL");
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainCfgReadData(CInstance* self, CInstance* other, TaggedValue& result, int,
                                        TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgReadData");
    return Return(result, 0);
}
