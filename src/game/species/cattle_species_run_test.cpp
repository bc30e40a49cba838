// Cattle made in the game's own data file, run headless in the game room: the bison everywhere, the farm's looks
// from its presets and its draw, the record of each look, and the coat each look chooses again when it comes back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/species_room.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"

namespace cattle_species_run_test {

using game_testing::DestroyUnit;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

class CattleSpeciesRun : public game_testing::SpeciesRoomTest {
protected:
    CInstance* Cattle(double preset) { return Create(objects::ObjBovini, preset); }
};

// Everything the look decides, in one line per unit.
struct CattleRecord {
    std::string tag;
    double sprite, vision, speed, reaction, endurance, attack, defence, aggressive, category, upStart, upEnd, voice,
        shadow;
    int64_t gender;
};

CattleRecord Record(CInstance* unit) {
    const auto get = [&](var::Slot slot) { return UnitVar(unit, slot).Real(); };
    return {game_testing::Text(UnitVar(unit, var::_Tag)),
            UnitSprite(unit),
            get(var::_Vision),
            get(var::_XSpeed),
            get(var::_NPCReaction),
            get(var::_NPCEndurance),
            get(var::_HPAttack),
            get(var::_HPDefense),
            get(var::_AggressivePerc),
            get(var::_Cat),
            get(var::_ImageUpStart),
            get(var::_ImageUpEnd),
            get(var::_VoiceSound),
            get(var::_ShadowScale),
            UnitVar(unit, var::_Gender).Int64()};
}

void ExpectRecord(const CattleRecord& got, const CattleRecord& want, const std::string& label) {
    EXPECT_EQ(got.tag, want.tag) << label;
    EXPECT_EQ(got.sprite, want.sprite) << label;
    EXPECT_EQ(got.vision, want.vision) << label;
    EXPECT_EQ(got.speed, want.speed) << label;
    EXPECT_EQ(got.reaction, want.reaction) << label;
    EXPECT_EQ(got.endurance, want.endurance) << label;
    EXPECT_EQ(got.attack, want.attack) << label;
    EXPECT_EQ(got.defence, want.defence) << label;
    EXPECT_EQ(got.aggressive, want.aggressive) << label;
    EXPECT_EQ(got.category, want.category) << label;
    EXPECT_EQ(got.upStart, want.upStart) << label;
    EXPECT_EQ(got.upEnd, want.upEnd) << label;
    EXPECT_EQ(got.voice, want.voice) << label;
    EXPECT_EQ(got.shadow, want.shadow) << label;
    EXPECT_EQ(got.gender, want.gender) << label;
}

// Off the farm any preset ends a bison with the rows of all cattle and the bison's own; on the farm a preset look
// of the list is kept, and any other is reported once and ends a bison. The bull walks up and down as it moves; the
// bull and the horse keep the parent's gender.
TEST_F(CattleSpeciesRun, EachPresetEndsInItsLookWithItsRecord) {
    const double run = Global(var::SPEED_RUN).Real();
    const double slow = Global(var::SPEED_SLOW).Real();
    const double bisonVoice = sounds::snd_43_voice_bison;
    const CattleRecord bison = {"Bison", 152, 448, run, 1, 6, 70, 82, 45, 0x1000, 8, 9, bisonVoice, 0.44, 2};
    const CattleRecord bull = {"Bull", 88, 448, run, 1, 6, 65, 79, 80, 0x3000, 2, 3, sounds::snd_45_voice_bull, 0.44, 2};
    const CattleRecord horse = {"Horse", 103, 448, run, 1, 6, 58, 84, 45, 0x3000, 8, 9, sounds::snd_64_voice_horse, 0.4,
                                2};
    const CattleRecord cow = {"Cow", 89, 352, slow, 1, 4, 45, 76, 20, 0x3000, 8, 9, 0, 0.42, 1};
    const struct {
        double biome, preset;
        CattleRecord want;
        int reports;
    } cases[] = {
        {kGreenForest, 242, bison, 0}, {kArctic, 89, bison, 0}, {kDesert, 88, bison, 0}, {kFarm, 89, cow, 0},
        {kFarm, 152, bison, 0},        {kFarm, 88, bull, 0},    {kFarm, 103, horse, 0},  {kFarm, 90, bison, 1},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.biome)) + "/" + std::to_string(int(c.preset));
        SetLevel(c.biome, 50);
        SetGlobal(var::SavedPresetSpec, 0);
        game_testing::SpeciesRoomLines().clear();
        CInstance* unit = Cattle(c.preset);
        ASSERT_NE(unit, nullptr) << label;
        CattleRecord got = Record(unit);
        // The cow calls in one of two voices.
        if (c.want.tag == "Cow") {
            EXPECT_TRUE(got.voice == sounds::snd_47_voice_cow || got.voice == sounds::snd_48_voice_cow) << label;
            got.voice = 0;
        }
        ExpectRecord(got, c.want, label);
        EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), c.want.sprite) << label;
        EXPECT_EQ(SpecErrorReports(), c.reports) << label;
        DestroyUnit(unit);
    }
}

// The farm's draw over many units: a tenth bison, half bulls and cows (cows twice as often), the rest horses.
TEST_F(CattleSpeciesRun, TheFarmsDrawSharesItsLooks) {
    SetLevel(kFarm, 50);
    Seed(104);
    constexpr int kUnits = 3000;
    std::map<double, int> looks;
    for (int i = 0; i < kUnits; ++i) {
        CInstance* unit = Cattle(242);
        ASSERT_NE(unit, nullptr);
        ++looks[UnitSprite(unit)];
        DestroyUnit(unit);
    }
    const std::map<double, double> shares = {{152, 9}, {88, 50.0 / 3}, {89, 100.0 / 3}, {103, 41}};
    for (const auto& [look, share] : shares) EXPECT_NEAR(looks[look] * 100.0 / kUnits, share, 2) << look;
    EXPECT_EQ(looks.size(), shares.size());
    EXPECT_EQ(SpecErrorReports(), 0);
}

// The preset 225 takes the farm's look from the step counter rather than a draw: units made in one step look alike.
TEST_F(CattleSpeciesRun, TheStepCounterPicksTheFarmsLookForItsPreset) {
    SetLevel(kFarm, 50);
    const struct {
        double heartBeat;
        std::set<double> looks;
    } cases[] = {
        {109, {152}}, {210, {88, 89}}, {359, {88, 89}}, {460, {103}}, {599, {103}},
    };
    Seed(225);
    for (const auto& c : cases) {
        SetGlobal(var::HeartBeat, c.heartBeat);
        std::set<double> looks;
        for (int i = 0; i < 20; ++i) {
            CInstance* unit = Cattle(225);
            ASSERT_NE(unit, nullptr) << c.heartBeat;
            looks.insert(UnitSprite(unit));
            DestroyUnit(unit);
        }
        EXPECT_EQ(looks, c.looks) << c.heartBeat;
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// Whether bulls and horses wear a coat follows the level's percentage; the colour is each unit's own, and a unit
// coming back after being eaten chooses again among the same colours.
TEST_F(CattleSpeciesRun, TheCoatFollowsTheLevelAndIsChosenAgainOnReturn) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    const struct {
        double preset, percent;
        std::set<double> coats;
    } cases[] = {
        {88, 19, {kRust, kSand}},
        {88, 39, {kCharcoal, kSilver, 0}},
        {88, 40, {kNoTint}},
        {103, 14, {kRust, kSand}},
        {103, 29, {kYellow, 220 + 180 * 256 + 10 * 65536, kSand}},
        {103, 49, {kCharcoal, kSilver, 0}},
        {103, 50, {kNoTint}},
    };
    Seed(7);
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.preset)) + "/" + std::to_string(int(c.percent));
        SetLevel(kFarm, c.percent);
        std::set<double> seen;
        for (int i = 0; i < 40; ++i) {
            CInstance* unit = Cattle(c.preset);
            ASSERT_NE(unit, nullptr) << label;
            seen.insert(UnitVar(unit, var::_ImageBlend).Real());
            kzl::Scope u(unit, unit, "test");
            kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
            seen.insert(UnitVar(unit, var::_ImageBlend).Real());
            DestroyUnit(unit);
        }
        EXPECT_EQ(seen, c.coats) << label;
    }
}

// A bison or a cow wears a brown or grey coat about a third of the time, whatever the level's percentage.
TEST_F(CattleSpeciesRun, SomeBisonAndCowsWearACoat) {
    Seed(35);
    for (double preset : {152.0, 89.0}) {
        SetLevel(kFarm, 99);
        std::map<double, int> coats;
        constexpr int kUnits = 2000;
        for (int i = 0; i < kUnits; ++i) {
            CInstance* unit = Cattle(preset);
            ASSERT_NE(unit, nullptr);
            ++coats[UnitVar(unit, var::_ImageBlend).Real()];
            DestroyUnit(unit);
        }
        EXPECT_NEAR((kUnits - coats[kNoTint]) * 100.0 / kUnits, 35, 3) << preset;
        EXPECT_EQ(coats[kBrown] + coats[kGrey] + coats[kNoTint], kUnits) << preset;
        EXPECT_GT(coats[kBrown], 0) << preset;
        EXPECT_GT(coats[kGrey], 0) << preset;
    }
}

}  // namespace cattle_species_run_test
