#include "game/shell/player_names.h"

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/utility/text_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNameDisplayWidth = 18;  // characters, the cut marked by "..."

}  // namespace

// The name is kept as given: no trimming, no change of case, no length limit. Only the empty text is replaced, so
// a single blank stays a name.
TaggedValue& kzl_Script_MainSetUserName(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetUserName");
    Value n = Argument(argc, args, 0);
    if (n == "") n = s.Global(var::CfgGuestName);
    s.Global(var::CfgPlayerName) = n;
    return Return(result, 0);
}

TaggedValue& kzl_Script_GetFormatUserName(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetFormatUserName");
    return Return(result, kzl::CallScript(s, kzl_Script_StrLimit, Argument(argc, args, 0), kNameDisplayWidth, "..."));
}
