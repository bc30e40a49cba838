#include "game/effects/shadow_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"
#include "world/object.h"

namespace shadow_controller_test {

using game_testing::Arguments;
using kzl::Value;

constexpr double kShadowColour = 0x204020;
// The units' sprites, by size; origin at the top left but for kOffsetSprite's, 20 down.
constexpr int kSquare = 1, kWideLow = 2, kWideHigh = 3, kNarrowHigh = 4, kOffsetSprite = 5;
constexpr int kNestObject = 100;
constexpr double kRoundShadow = 60;

datafile::SpriteInfo SizedSprite(const char* name, int width, int height, uint32_t frames, int xo = 0, int yo = 0) {
    datafile::SpriteInfo sprite = WrittenSprites::Sheet(name, frames);
    sprite.width = width;
    sprite.height = height;
    sprite.xOrigin = xo;
    sprite.yOrigin = yo;
    return sprite;
}

std::vector<std::optional<datafile::SpriteInfo>> ShadowSprites() {
    std::vector<std::optional<datafile::SpriteInfo>> sprites(61);
    sprites[kSquare] = SizedSprite("spr_square", 32, 32, 1);
    sprites[kWideLow] = SizedSprite("spr_wide_low", 40, 20, 1);
    sprites[kWideHigh] = SizedSprite("spr_wide_high", 40, 40, 1);
    sprites[kNarrowHigh] = SizedSprite("spr_narrow_high", 20, 40, 1);
    sprites[kOffsetSprite] = SizedSprite("spr_offset", 16, 24, 2, 0, 20);
    sprites[40] = SizedSprite("spr_marker", 24, 12, 3);
    for (int aura = 51; aura <= 59; ++aura) sprites[aura] = SizedSprite("spr_aura", 48, 16, 3);
    sprites[53] = SizedSprite("spr_nest", 32, 32, 1);
    sprites[60] = SizedSprite("spr_round", 20, 10, 1);
    return sprites;
}

// Board objects under the grandparent: the units' parent, the blocks' and the decorations', with the cat, the
// power-up, the exit and a nest object as units and the invisible block as a block. The stage from row 64 to 512,
// shadows a dark green at 0.7 that do not reflect, no aura option, step 1000, no player.
class ShadowController : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        while (world.AddObject() < kNestObject) {
        }
        for (int board : {objects::ObjParentBlock, objects::ObjParentDeco, objects::ObjParentUnit}) {
            Object_Find(board)->parentIndex = objects::ObjGrandParent;
        }
        for (int unit : {objects::ObjCat, objects::ObjPowerup, objects::ObjExitPort, kNestObject}) {
            Object_Find(unit)->parentIndex = objects::ObjParentUnit;
        }
        Object_Find(objects::ObjInvisibleBlock)->parentIndex = objects::ObjParentBlock;
        Object_LinkAll();
        const std::pair<var::Slot, double> globals[] = {
            {var::StageTop, 64},           {var::StageBottom, 512},        {var::LevelShadowAlpha, 0.7},
            {var::LevelShadowBlend, kShadowColour}, {var::LevelShadowReflecting, 0}, {var::LevelBlend, -4},
            {var::CfgAuraOption, 0},       {var::HeartBeat, 1000},         {var::PlayerInst, -4},
            {var::LevelExitScoreRequired, 100}, {var::LevelExitKeysCount, 0}, {var::LevelExitKeysRequired, 0},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
        controller = world.Create(objects::ObjShadowController);
    }

    // A unit of the object with the sprite, its top left at (x, y), awake, a plain unit to the player.
    CInstance* Unit(int object, int sprite, double x, double y, double shadowScale) {
        CInstance* unit = world.Create(object, 0, static_cast<float>(x), static_cast<float>(y));
        unit->spriteIndex = sprite;
        const std::pair<var::Slot, double> values[] = {
            {var::_ShadowScale, shadowScale}, {var::_ShadowOffset, 0}, {var::_ImageXFlip, 1},
            {var::_Cat, 0},                   {var::_UnitType, unit::kUnitKind}, {var::_ThePlayerIsMy, 0},
            {var::_UState, unit::kRest},      {var::_InactiveType, 0},
        };
        for (const auto& [slot, value] : values) kzl::Slot(unit, slot) = value;
        return unit;
    }
    // The player's animal, its vitals at 50 and its score short of the exit's.
    CInstance* Player(int sprite, double x, double y, double shadowScale) {
        CInstance* player = Unit(objects::ObjCat, sprite, x, y, shadowScale);
        kzl::Slot(player, var::_UnitType) = unit::kPlayerKind;
        for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) {
            kzl::Slot(player, vital) = 50;
        }
        kzl::Slot(player, var::_PlayerScore) = 0;
        kzl::Slot(player, var::_NestObjectType) = kNestObject;
        kzl::Slot(player, var::_SignalNPCAtNest) = 0;
        Global(var::PlayerInst) = player->id;
        return player;
    }
    static void Set(CInstance* instance, const VariableRecord& variable, double value) {
        kzl::Scope s(instance, instance, "test");
        s.SetVar(variable, value);
    }
    // The draw calls of one Draw event.
    std::vector<std::string> Draw() {
        game_testing::BuiltinRecorder recorder({"draw_sprite_ext"});
        kzl_Object_ObjShadowController_Draw_0(controller, controller);
        return recorder.Take();
    }
    // The sprite each draw call shows.
    std::vector<double> DrawnSprites() {
        std::vector<double> drawn;
        for (const std::string& call : Draw()) drawn.push_back(Arguments(call).at(0));
        return drawn;
    }

    WrittenSprites sprites{SpriteStrip{2, 2, {0xFFFFFFFFu, 0xFF00FF00u, 0xFF0000FFu}}, ShadowSprites()};
    InstanceWorld world{var::kSlotCount};
    CInstance* controller = nullptr;
};

TEST_F(ShadowController, AShadowScaleOfZeroDrawsNothingButTheNestMarker) {
    Player(kSquare, 100, 300, 0);
    Unit(objects::ObjCat, kSquare, 300, 300, 0);
    CInstance* nest = Unit(kNestObject, kSquare, 500, 300, 0);
    EXPECT_TRUE(Draw().empty());
    kzl::Slot(nest, var::_Cat) = 0x8000;
    EXPECT_EQ(Draw(), (std::vector<std::string>{"draw_sprite_ext(53, 0, 500, 300, 1, 1, 0, 16777215, 1)"}));
}

// Mended: with the player's animal gone a nest is no nest of the player's, and the frame draws without an error.
TEST_F(ShadowController, WithThePlayerGoneANestCastsItsShadowAndNoErrorIsRaised) {
    CInstance* player = Player(kSquare, 100, 300, 0);
    CInstance* nest = Unit(kNestObject, kSquare, 500, 300, 0.5);
    kzl::Slot(nest, var::_Cat) = 0x8000;
    {
        kzl::Scope s(player, player, "test");
        fn::instance_destroy(s);
    }
    EXPECT_EQ(DrawnSprites(), std::vector<double>{kSquare});
    EXPECT_TRUE(errors.All().empty());
}

// While an animal waits at the nest, its marker fades in over 50 steps of every 100 and out over the next 50.
TEST_F(ShadowController, TheNestMarkerPulsesWhileAnAnimalWaitsAtTheNest) {
    CInstance* player = Player(kSquare, 100, 300, 0);
    kzl::Slot(player, var::_SignalNPCAtNest) = 1;
    kzl::Slot(Unit(kNestObject, kSquare, 500, 300, 0), var::_Cat) = 0x8000;
    const struct {
        double heartBeat, alpha;
    } cases[] = {{1000, 0}, {1025, 0.5}, {1049, 0.98}, {1050, 1}, {1060, 0.8}, {1099, 0.02}, {1100, 0}};
    for (const auto& c : cases) {
        Global(var::HeartBeat) = c.heartBeat;
        const std::vector<std::string> calls = Draw();
        ASSERT_EQ(calls.size(), 1u) << c.heartBeat;
        const std::vector<double> a = Arguments(calls[0]);
        EXPECT_EQ(a[0], 53) << c.heartBeat;
        EXPECT_NEAR(a[8], c.alpha, 1e-9) << c.heartBeat;
    }
}

TEST_F(ShadowController, ARoundShadowLiesCentredUnderTheObjectAndTakesNoAura) {
    Player(kSquare, 100, 300, -0.5);
    // x: 100 + 16 - (0.5 * 20) div 2 = 111; y: 300 + 32 - ((0.5 * 10) div 2 + 4) = 326.
    EXPECT_EQ(Draw(), (std::vector<std::string>{"draw_sprite_ext(60, 0, 111, 326, 0.5, 0.5, 0, 2113568, 0.7)"}));
}

TEST_F(ShadowController, ThePlayersAuraIsSizedByHeightAndFadesOnLowVitals) {
    const struct {
        int sprite;
        double health;
        double aura, alpha;
    } cases[] = {
        {kSquare, 50, 54, 0.8}, {kWideLow, 50, 54, 0.8}, {kNarrowHigh, 50, 55, 0.8}, {kWideHigh, 12, 55, 0.3},
    };
    for (const auto& c : cases) {
        CInstance* player = Player(c.sprite, 100, 300, 0.35);
        kzl::Slot(player, var::_VitalHealth) = c.health;
        const std::vector<std::string> calls = Draw();
        ASSERT_EQ(calls.size(), 1u) << c.sprite;
        const std::vector<double> a = Arguments(calls[0]);
        EXPECT_EQ(a[0], c.aura) << c.sprite;
        EXPECT_EQ(a[8], c.alpha) << c.sprite;
        kzl::Scope s(player, player, "test");
        fn::instance_destroy(s);
    }
}

// Aura option off: only the player, the power-up and the open exit; on: the relation to the player, enemy first.
TEST_F(ShadowController, AurasFollowTheUnitsKindAndRelationToThePlayer) {
    const struct {
        int object, sprite;
        double playerIsMy, cat, state;
        bool open;
        double off, on;  // what is drawn with the option off and on
    } cases[] = {
        {objects::ObjCat, kWideLow, 8 | 2, 0, 1, false, kWideLow, 51},
        {objects::ObjCat, kWideHigh, 8, 0, 1, false, kWideHigh, 52},
        {objects::ObjCat, kNarrowHigh, 4, 0, 1, false, kNarrowHigh, 58},
        {objects::ObjCat, kWideHigh, 4, 0, 1, false, kWideHigh, 59},
        {objects::ObjCat, kWideLow, 2, 0, 1, false, kWideLow, 56},
        {objects::ObjCat, kWideHigh, 2, 0, 1, false, kWideHigh, 57},
        {objects::ObjCat, kWideHigh, 0, 0, 1, false, kWideHigh, kWideHigh},
        {objects::ObjCat, kWideHigh, 2, 0x40, unit::kSleep, false, kWideHigh, kWideHigh},  // a sleeping food source
        {objects::ObjCat, kWideHigh, 2 | 64, 0, 1, false, kWideHigh, kWideHigh},           // a block
        {objects::ObjPowerup, kSquare, 0, 0, 1, false, 40, 40},
        {objects::ObjExitPort, kSquare, 0, 0, 1, false, kSquare, kSquare},
        {objects::ObjExitPort, kSquare, 0, 0, 1, true, 40, 40},
    };
    CInstance* player = Player(kSquare, 100, 300, -1);
    for (const auto& c : cases) {
        kzl::Slot(player, var::_PlayerScore) = c.open ? 100 : 0;
        CInstance* unit = Unit(c.object, c.sprite, 400, 300, 0.5);
        kzl::Slot(unit, var::_ThePlayerIsMy) = c.playerIsMy;
        kzl::Slot(unit, var::_Cat) = c.cat;
        kzl::Slot(unit, var::_UState) = c.state;
        for (double option : {0.0, 1.0}) {
            Global(var::CfgAuraOption) = option;
            // Beside the player's round shadow.
            std::vector<double> drawn = DrawnSprites();
            std::erase(drawn, kRoundShadow);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0], option == 0 ? c.off : c.on) << "case " << &c - cases << " option " << option;
        }
        kzl::Scope s(unit, unit, "test");
        fn::instance_destroy(s);
    }
}

// The aura sits centred under the unit, 2 pixels above its sprite's bottom edge, a flyer's 16 lower while it flies
// and 16 higher while it rests on the ground; its frame moves on every 10 steps and never reaches the last one.
TEST_F(ShadowController, TheAuraSitsUnderTheFeetAndStepsThroughAllButItsLastFrame) {
    Global(var::CfgAuraOption) = 1;
    const struct {
        double cat, state, inactiveType, heartBeat;
        const char* call;  // x: 400 + 32 div 2 - 48 div 2; y: 300 + 32 - 16 div 2 - 2, and the flyer's lift
    } cases[] = {
        {0, unit::kRest, 0, 1000, "draw_sprite_ext(51, 0, 392, 322, 1, 1, 0, 16777215, 0.8)"},
        {0, unit::kRest, 0, 1019, "draw_sprite_ext(51, 1, 392, 322, 1, 1, 0, 16777215, 0.8)"},
        {0, unit::kRest, 0, 1020, "draw_sprite_ext(51, 0, 392, 322, 1, 1, 0, 16777215, 0.8)"},
        {0, unit::kRest, 0, 5, "draw_sprite_ext(51, 0, 392, 322, 1, 1, 0, 16777215, 0.8)"},
        {unit::kFlyer, unit::kRest, 0, 1000, "draw_sprite_ext(51, 0, 392, 338, 1, 1, 0, 16777215, 0.8)"},
        {unit::kFlyer, unit::kSleep, 0, 1000, "draw_sprite_ext(51, 0, 392, 306, 1, 1, 0, 16777215, 0.8)"},
        {unit::kFlyer, unit::kInactive, 1, 1000, "draw_sprite_ext(51, 0, 392, 306, 1, 1, 0, 16777215, 0.8)"},
        {unit::kFlyer, unit::kInactive, 0, 1000, "draw_sprite_ext(51, 0, 392, 338, 1, 1, 0, 16777215, 0.8)"},
    };
    for (const auto& c : cases) {
        CInstance* unit = Unit(objects::ObjCat, kSquare, 400, 300, 0.5);
        kzl::Slot(unit, var::_ThePlayerIsMy) = 8;
        kzl::Slot(unit, var::_Cat) = c.cat;
        kzl::Slot(unit, var::_UState) = c.state;
        kzl::Slot(unit, var::_InactiveType) = c.inactiveType;
        Global(var::HeartBeat) = c.heartBeat;
        EXPECT_EQ(Draw(), std::vector<std::string>{c.call}) << c.call;
        kzl::Scope s(unit, unit, "test");
        fn::instance_destroy(s);
    }
}

// The limits themselves are in; a pixel beyond is out. Shadows reach 16 above the stage, auras 32.
TEST_F(ShadowController, ShadowsAreCulledToTheStagesRows) {
    Global(var::StageTop) = 100;
    Global(var::StageBottom) = 400;
    const struct {
        double scale, y;  // the unit's y: the shadow's y is y + 32 - 9 (round) or y + 32 * 1.5 - 4 (mirrored)
        bool drawn;
    } cases[] = {
        {-1, 84 - 23, true}, {-1, 83 - 23, false}, {-1, 464 - 23, true}, {-1, 465 - 23, false},
        {0.5, 464 - 44, true}, {0.5, 465 - 44, false}, {0.5, 84 - 44, true}, {0.5, 83 - 44, false},
    };
    // An enemy's aura lies at y + 32 - 16 div 2 - 2.
    Global(var::CfgAuraOption) = 1;
    const struct {
        double y;
        bool drawn;
    } auras[] = {{68 - 22, true}, {67 - 22, false}, {464 - 22, true}, {465 - 22, false}};
    for (const auto& c : auras) {
        CInstance* unit = Unit(objects::ObjCat, kSquare, 400, c.y, 0.5);
        kzl::Slot(unit, var::_ThePlayerIsMy) = 8;
        EXPECT_EQ(Draw().size(), c.drawn ? 1u : 0u) << "aura at " << c.y;
        kzl::Scope s(unit, unit, "test");
        fn::instance_destroy(s);
    }
    Global(var::CfgAuraOption) = 0;
    for (const auto& c : cases) {
        CInstance* unit = Unit(objects::ObjCat, kSquare, 400, c.y, c.scale);
        kzl::Slot(unit, var::_ShadowOffset) = 0;
        if (c.scale > 0) {
            // Where perspective no longer shrinks the copy.
            kzl::Slot(unit, var::_ShadowOffset) = c.y - 200;
            unit->y = 200;
        }
        EXPECT_EQ(Draw().size(), c.drawn ? 1u : 0u) << c.scale << " at " << c.y;
        kzl::Scope s(unit, unit, "test");
        fn::instance_destroy(s);
    }
}

TEST_F(ShadowController, TheMirroredCopyHangsFromTheFeetAndATurnedBlockCastsItUnturned) {
    const struct {
        int object;
        double flip, xscale;
        const char* call;
    } cases[] = {
        // y: 300 + 1.5 * (24 - 20) - 4 = 302; turned x: 400 + sprite_width (16, or -16 when the scale is -1).
        {objects::ObjCat, 1, 1, "draw_sprite_ext(5, 1, 400, 302, 1, -0.5, 0, 2113568, 0.7)"},
        {objects::ObjCat, -1, 1, "draw_sprite_ext(5, 1, 416, 302, -1, -0.5, 0, 2113568, 0.7)"},
        {objects::ObjInvisibleBlock, 1, -1, "draw_sprite_ext(5, 1, 384, 302, 1, -0.5, 0, 2113568, 0.7)"},
        {objects::ObjCat, 1, -1, "draw_sprite_ext(5, 1, 400, 302, -1, -0.5, 0, 2113568, 0.7)"},
    };
    for (const auto& c : cases) {
        CInstance* unit = Unit(c.object, kOffsetSprite, 400, 300, 0.5);
        kzl::Slot(unit, var::_ImageXFlip) = c.flip;
        Set(unit, builtin_var::image_xscale, c.xscale);
        Set(unit, builtin_var::image_index, 1.7);
        EXPECT_EQ(Draw(), std::vector<std::string>{c.call}) << c.object << " " << c.flip << " " << c.xscale;
        kzl::Scope s(unit, unit, "test");
        fn::instance_destroy(s);
    }
}

TEST_F(ShadowController, AReflectingLevelBlendsTheShadowOnlyWhenTheLevelHasABlend) {
    Unit(objects::ObjCat, kSquare, 400, 300, 0.5);
    Global(var::LevelBlendRatio) = 0.5;
    double blended = 0;
    {
        kzl::Scope s(controller, controller, "test");
        blended = fn::merge_color(s, kShadowColour, 255, 0.5).Real();
    }
    ASSERT_NE(blended, kShadowColour);
    const struct {
        double reflecting, blend, colour;
    } cases[] = {{1, -4, kShadowColour}, {1, 255, blended}, {0, 255, kShadowColour}};
    for (const auto& c : cases) {
        Global(var::LevelShadowReflecting) = c.reflecting;
        Global(var::LevelBlend) = c.blend;
        EXPECT_EQ(Arguments(Draw().at(0)).at(7), c.colour) << c.reflecting << " " << c.blend;
    }
}

}  // namespace shadow_controller_test
