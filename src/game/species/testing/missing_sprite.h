// For run tests of species records: while a MissingSprite lives, the game's scripts are told that the one sprite
// does not exist in the data file, as when a record names a sprite the file lacks; every other answer is the real
// one.
#pragma once

#include <gtest/gtest.h>

#include "core/builtin_function.h"
#include "core/tagged_value.h"
#include "game/testing/replaced_builtins.h"

namespace species_testing {

class MissingSprite {
public:
    explicit MissingSprite(double sprite) {
        Missing() = sprite;
        int32_t id = -1;
        const char* name = nullptr;
        int32_t count = 0;
        EXPECT_TRUE(Function_Find("sprite_exists", id) && Function_Get(id, name, Real(), count));
        m_replaced.Replace("sprite_exists", Answer);
    }

private:
    static double& Missing() {
        static double sprite = -1;
        return sprite;
    }
    static BuiltinRoutine& Real() {
        static BuiltinRoutine routine = nullptr;
        return routine;
    }
    static void Answer(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
        if (argc > 0 && Value_GetReal(&args[0]) == Missing()) {
            Value_InitReal(&result, 0);
            return;
        }
        Real()(result, self, other, argc, args);
    }

    game_testing::ReplacedBuiltins m_replaced;
};

}  // namespace species_testing
