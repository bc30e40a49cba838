// For tests of species records: while a MissingSprites lives, sprite_exists answers false for every sprite, so the
// look step gives the generic look even for a wish its list holds, the one way a unit ends outside its list.
#pragma once

#include "core/tagged_value.h"
#include "game/testing/replaced_builtins.h"

namespace species_testing {

class MissingSprites {
public:
    // The built-ins must be registered already.
    void Install() { m_replaced.Replace("sprite_exists", NoSprite); }

private:
    static void NoSprite(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 0); }

    game_testing::ReplacedBuiltins m_replaced;
};

}  // namespace species_testing
