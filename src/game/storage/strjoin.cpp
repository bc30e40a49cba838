#include "game/storage/strjoin.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

// The values are counted in the caller's i, which is left at the argument count - 1.
TaggedValue& kzl_Script_strjoin(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_strjoin");
    const Value separator = fn::string(s, Argument(argc, args, 0));
    if (argc == 0) return Return(result, "");  // the missing separator has raised its runtime error
    Value text("");
    for (s.Self(var::i) = 1; Value(s.Self(var::i)) < argc - 1; s.Self(var::i) = Value(s.Self(var::i)) + 1) {
        text += fn::string(s, Argument(argc, args, static_cast<int>(Value(s.Self(var::i)).Int64()))) + separator;
    }
    text += separator + fn::string(s, Argument(argc, args, argc - 1));
    return Return(result, text);
}
