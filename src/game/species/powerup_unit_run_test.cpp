// Power-ups made in the game's own data file, run headless in the game room: the kinds' tags, indices, durations
// and colours, the kinds a level offers and the random kind of a preset it does not, the two draws of the picture
// and the tinted base, and the one registration as the prey of the player's animal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/species/testing/missing_sprite.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace powerup_unit_run_test {

using game_testing::DestroyUnit;
using game_testing::UnitList;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;

constexpr double kHealth = 46, kFood = 44, kFoodToAPlantEater = 45, kWater = 47, kAttack = 42, kDefense = 43,
                 kSpeed = 48, kVenom = 50, kSupreme = 49, kBase = 41;
const std::vector<double> kKindsWithWater = {kHealth, kFood, kAttack, kDefense, kWater, kSpeed, kVenom, kSupreme};
const std::vector<double> kKindsWithoutWater = {kHealth, kFood, kAttack, kDefense, kSpeed, kVenom, kSupreme};

class PowerupUnitRun : public game_testing::SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        SetGlobal(var::LevelSubBiom, 0);
        SetGlobal(var::PlayerInst, kNoone);
    }
    CInstance* Powerup(double preset) { return Create(objects::ObjPowerup, preset); }
    // A fox made the player's animal, a carnivore or not.
    CInstance* Player(bool carnivore) {
        CInstance* fox = CreatePlayers(objects::ObjFox, unit::kAnyLook);
        if (fox == nullptr) return nullptr;
        game_testing::MakePlayersAnimal(fox);
        MakeCarnivore(fox, carnivore);
        return fox;
    }
    static void MakeCarnivore(CInstance* player, bool carnivore) {
        const int64_t cat = UnitVar(player, var::_Cat).Int64();
        kzl::Slot(player, var::_Cat) = static_cast<double>(carnivore ? cat | unit::kCarnivore : cat & ~unit::kCarnivore);
    }
    static bool Holds(const std::vector<double>& list, double item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

// Each kind's sprite gives its tag, index, duration and colour; the sprite is also the unit's look and its
// food-web picture. Every kind is the same still food of family 3 on the units' layer, the player's prey.
TEST_F(PowerupUnitRun, EachKindTakesItsRow) {
    const double skyBlue = 135 + 206 * 256 + 250 * 65536;
    const struct {
        double sprite;
        const char* tag;
        int64_t index;
        double duration, colour;
    } kinds[] = {
        {kHealth, "Health", 0, 0, -4}, {kFood, "Food", 1, 0, -4},      {kWater, "Water", 2, 0, -4},
        {kAttack, "Attack", 3, 20, 255}, {kDefense, "Defense", 4, 20, 65280}, {kSpeed, "Speed", 5, 20, 16776960},
        {kVenom, "Venom", 6, 20, 65535}, {kSupreme, "Supreme", 7, 20, skyBlue},
    };
    SetLevel(kGreenForest, 50);
    for (const auto& k : kinds) {
        CInstance* unit = Powerup(k.sprite);
        ASSERT_NE(unit, nullptr) << k.tag;
        EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), k.tag);
        EXPECT_EQ(UnitVar(unit, var::_Spec).Real(), k.sprite) << k.tag;
        EXPECT_EQ(UnitSprite(unit), k.sprite) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), k.sprite) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_PowerupIndex).Int64(), k.index) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_PowerupDuration).Real(), k.duration) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_PowerupColor).Real(), k.colour) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_Fam).Real(), 3) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_Cat).Int64(), unit::kImmobileFood) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_ThePlayerIsMy).Real(), 4) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_PostInit).Real(), 0) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_LayerId).Real(), 1) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_XSpeed).Real(), Global(var::SPEED_ZERO).Real()) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_IMAGE_INDEX_POWERUP).Real(), 0) << k.tag;
        EXPECT_EQ(UnitVar(unit, var::_IMAGE_INDEX_BASE).Real(), 0) << k.tag;
        EXPECT_EQ(UnitList(unit, var::_SpecList), kKindsWithWater) << k.tag;
        DestroyUnit(unit);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// The record's counters, image style and score, which the unit's steps and the pick-up read; its picture stands
// still at full strength.
TEST_F(PowerupUnitRun, TheRecordKeepsItStillAndWorthFifty) {
    SetLevel(kGreenForest, 50);
    CInstance* unit = Powerup(kAttack);
    ASSERT_NE(unit, nullptr);
    const double steps = RoomSpeed();
    EXPECT_EQ(UnitVar(unit, var::_UnitPerSectionMax).Real(), 2);
    EXPECT_EQ(UnitVar(unit, var::_PredInactiveMax).Real(), steps);
    EXPECT_EQ(UnitVar(unit, var::_PreyInactiveMax).Real(), 100 * steps);
    EXPECT_EQ(UnitVar(unit, var::_ScorePart).Real(), 50);
    EXPECT_EQ(UnitVar(unit, var::_ScoreMax).Real(), 50);
    EXPECT_EQ(UnitVar(unit, var::_ImageSpeed).Real(), static_cast<double>(static_cast<int64_t>(steps) / 2));
    EXPECT_DOUBLE_EQ(UnitVar(unit, var::_ShadowScale).Real(), 0.35);
    EXPECT_EQ(UnitVar(unit, var::_ImageRestStart).Real(), 0);
    EXPECT_EQ(UnitVar(unit, var::_ImageRestEnd).Real(), 1);
    kzl::Scope u(unit, unit, "test");
    EXPECT_EQ(u.Var(builtin_var::image_alpha).Real(), 1);
    EXPECT_EQ(u.Var(builtin_var::image_speed).Real(), 0);
}

// A preset that is no kind of the level gives a random kind of its list, without a report: the food picture for a
// plant eater, no particular look, and water where the level offers none (the arctic, sub-biome 6).
TEST_F(PowerupUnitRun, APresetTheLevelDoesNotOfferGivesARandomKind) {
    const struct {
        double biome, subBiome, preset;
        const std::vector<double>& kinds;
    } cases[] = {
        {kGreenForest, 0, kFoodToAPlantEater, kKindsWithWater}, {kGreenForest, 0, unit::kAnyLook, kKindsWithWater},
        {kArctic, 2, kWater, kKindsWithoutWater},              {kFarm, 6, kWater, kKindsWithoutWater},
        {kFarm, 5, kWater, kKindsWithWater},
    };
    Seed(5);
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        SetGlobal(var::LevelSubBiom, c.subBiome);
        std::vector<double> seen;
        for (int i = 0; i < 24; ++i) {
            CInstance* unit = Powerup(c.preset);
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(UnitList(unit, var::_SpecList), c.kinds) << c.biome << "/" << c.subBiome;
            const double spec = UnitVar(unit, var::_Spec).Real();
            EXPECT_TRUE(Holds(c.kinds, spec)) << spec;
            EXPECT_EQ(UnitSprite(unit), spec);
            if (!Holds(seen, spec)) seen.push_back(spec);
            DestroyUnit(unit);
        }
        const std::string where = std::to_string(c.biome) + "/" + std::to_string(c.subBiome) + " preset " +
                                  std::to_string(c.preset);
        if (Holds(c.kinds, c.preset)) {
            EXPECT_EQ(seen, std::vector<double>{c.preset}) << where << ": an offered kind is taken";
        } else {
            EXPECT_GT(seen.size(), 2u) << where << ": the kind is drawn, not fixed";
        }
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// A kind whose sprite the data file lacks is reported once and becomes Health.
TEST_F(PowerupUnitRun, AKindWithoutItsSpriteIsReportedAndBecomesHealth) {
    SetLevel(kGreenForest, 50);
    species_testing::MissingSprite missing(kVenom);
    CInstance* unit = Powerup(kVenom);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(UnitVar(unit, var::_Spec).Real(), kHealth);
    EXPECT_EQ(UnitSprite(unit), kHealth);
    EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), "Health");
    EXPECT_EQ(UnitVar(unit, var::_PowerupIndex).Int64(), 0);
    EXPECT_EQ(UnitVar(unit, var::_PowerupColor).Real(), -4);
    EXPECT_EQ(SpecErrorReports(), 1);
}

// The picture of the kind (food as the plant eater sees it) in the unit's tint mixed with the level's, then the
// base over it in the kind's colour: the low 24 bits of -4, almost white, for the kinds that act at once. Both at
// full strength, at the unit's place, scale and angle.
TEST_F(PowerupUnitRun, ItDrawsThePictureThenTheBaseInItsColour) {
    SetLevel(kGreenForest, 50);
    kzl::Scope s(controller, controller, "test");
    const double tint = 40 + 80 * 256 + 120 * 65536;
    const double levelRed = 255;
    const struct {
        double sprite;
        bool carnivorePlayer;
        double levelBlend, imageBlend;
        double picture, pictureBlend, baseBlend;
    } cases[] = {
        {kFood, false, -1, tint, kFoodToAPlantEater, tint, -4},
        {kFood, true, -1, tint, kFood, tint, -4},
        {kHealth, false, -1, -1, kHealth, 16777215, -4},
        {kAttack, false, levelRed, 16777215, kAttack, fn::merge_color(s, 16777215, levelRed, 0.25).Real(), 255},
        {kSupreme, true, -1, tint, kSupreme, tint, 135 + 206 * 256 + 250 * 65536},
    };
    CInstance* player = Player(true);
    ASSERT_NE(player, nullptr);
    for (const auto& c : cases) {
        MakeCarnivore(player, c.carnivorePlayer);
        SetGlobal(var::LevelBlend, c.levelBlend);
        SetGlobal(var::LevelBlendRatio, 0.25);
        CInstance* unit = Powerup(c.sprite);
        ASSERT_NE(unit, nullptr);
        kzl::Scope u(unit, unit, "test");
        u.Self(var::_ImageBlend) = c.imageBlend;
        u.SetVar(builtin_var::x, 300);
        u.SetVar(builtin_var::y, 200);
        u.SetVar(builtin_var::image_xscale, -1);
        u.SetVar(builtin_var::image_yscale, 2);
        u.SetVar(builtin_var::image_angle, 30);
        std::vector<std::string> calls;
        {
            game_testing::BuiltinRecorder recorder({"draw_sprite_ext"});
            Perform_Event(unit, unit, EVENT_DRAW, 0);
            calls = recorder.Take();
        }
        ASSERT_EQ(calls.size(), 2u) << c.sprite;
        const std::vector<double> picture = game_testing::Arguments(calls[0]);
        EXPECT_EQ(picture, (std::vector<double>{c.picture, 0, 300, 200, -1, 2, 30, c.pictureBlend, 1})) << calls[0];
        const std::vector<double> base = game_testing::Arguments(calls[1]);
        EXPECT_EQ(base, (std::vector<double>{kBase, 0, 300, 200, -1, 2, 30, c.baseBlend, 1})) << calls[1];
        DestroyUnit(unit);
    }
    // The drawing takes the colour's low 24 bits as 0xBBGGRR: -4 is red 252, green and blue 255.
    const uint32_t almostWhite = static_cast<uint32_t>(static_cast<int32_t>(-4)) & 0xFFFFFF;
    EXPECT_EQ(almostWhite & 0xFF, 252u);
    EXPECT_EQ((almostWhite >> 8) & 0xFF, 255u);
    EXPECT_EQ(almostWhite >> 16, 255u);
}

// The first begin step makes the power-up the prey of the player's animal and the player's kind its predator; a
// later one does not again, even when the player's animal has forgotten it.
TEST_F(PowerupUnitRun, ItBecomesThePlayersPreyAtItsFirstBeginStepOnly) {
    SetLevel(kGreenForest, 50);
    CInstance* player = Player(true);
    ASSERT_NE(player, nullptr);
    CInstance* unit = Powerup(kDefense);
    ASSERT_NE(unit, nullptr);
    Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
    EXPECT_EQ(UnitVar(unit, var::_PostInit).Real(), 1);
    EXPECT_TRUE(Holds(UnitList(player, var::_PreyList), objects::ObjPowerup));
    EXPECT_TRUE(Holds(UnitList(unit, var::_PredList), objects::ObjFox));
    kzl::Scope p(player, player, "test");
    fn::ds_list_clear(p, p.Self(var::_PreyList));
    Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
    EXPECT_FALSE(Holds(UnitList(player, var::_PreyList), objects::ObjPowerup));
}

// A power-up whose first begin step finds no player's animal is never registered, not with one that comes later.
TEST_F(PowerupUnitRun, APlayerThatComesLaterIsNeverRegistered) {
    SetLevel(kGreenForest, 50);
    CInstance* unit = Powerup(kSpeed);
    ASSERT_NE(unit, nullptr);
    Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
    EXPECT_EQ(UnitVar(unit, var::_PostInit).Real(), 1);
    CInstance* player = Player(true);
    ASSERT_NE(player, nullptr);
    Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
    EXPECT_FALSE(Holds(UnitList(player, var::_PreyList), objects::ObjPowerup));
    EXPECT_FALSE(Holds(UnitList(unit, var::_PredList), objects::ObjFox));
}

}  // namespace powerup_unit_run_test
