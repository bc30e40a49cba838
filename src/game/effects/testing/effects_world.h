// For tests of the effects' objects: the game-code fixture with a world of objects 0 to 112 (the bonus pop-up, the
// last the effects make) in a 1024 x 600 room at speed 50, sprite 0 a 32 x 32 square with its origin at the top left
// and its box 31 wide and high, and the instances' game and built-in variables at hand.
#pragma once

#include <cstdint>

#include "core/game_code.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace game_testing {

class EffectsTest : public GameCodeTest {
protected:
    static constexpr int kSquareSprite = 0;

    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        while (world.AddObject() < objects::ObjBonus) {
        }
        world.Room().speed = 50;
        world.Room().width = 1024;
        world.Room().height = 600;
    }

    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
    static double Get(CInstance* instance, var::Slot slot) { return kzl::Value(Var(instance, slot)).Real(); }
    static double Get(CInstance* instance, const VariableRecord& variable, int32_t index = ARRAY_INDEX_NONE) {
        kzl::Scope s(instance, instance, "test");
        return s.Var(variable, index).Real();
    }
    static void Set(CInstance* instance, const VariableRecord& variable, double value) {
        kzl::Scope s(instance, instance, "test");
        s.SetVar(variable, value);
    }
    // The live instances of the object.
    static double Count(int object) {
        kzl::Scope s(Self(), Self(), "test");
        return fn::instance_number(s, object).Real();
    }
    static void Destroy(CInstance* instance) {
        kzl::Scope s(instance, instance, "test");
        fn::instance_destroy(s);
    }

    static datafile::SpriteInfo Square() {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet("spr_square", 1);
        sprite.width = sprite.height = 32;
        sprite.bboxRight = sprite.bboxBottom = 31;
        return sprite;
    }

    WrittenSprites sprites{SpriteStrip{2, 2, {0xFFFFFFFFu}}, {Square()}};
    InstanceWorld world{var::kSlotCount};
};

}  // namespace game_testing
