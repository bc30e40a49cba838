// The toolkit's scripts read their arguments without a count check, their callers passing every one: an argument
// not passed reads as undefined and raises nothing.
#pragma once

#include "core/game_code.h"

inline kzl::Value Widget_Argument(int argc, TaggedValue** args, int n) {
    return n < argc ? kzl::Value(args[n]) : kzl::Value();
}
