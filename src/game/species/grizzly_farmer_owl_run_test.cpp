// The grizzly, the farmer and the owl made headless in the game's own data file as the level makes them: the
// grizzly's numbers by game mode and its own untinting, the farmer's looks and food-web picture and the predator he
// becomes on his first begin step, and the owl's numbers, looks, coats and catch. The owl's End Step is the
// eagle's, tested with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/species/testing/missing_sprites.h"
#include "game/species/testing/species_creation_room.h"
#include "game/testing/room_instances.h"
#include "game/testing/species_room.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"

namespace grizzly_farmer_owl_run_test {

using kzl::Value;
using namespace species_testing;

constexpr double kOrange = 0x40A0FF;
constexpr double kYellow = 0x00FFFF;
constexpr double kRed = 255;

class HunterRun : public SpeciesCreationRoom {
protected:
    // The n-th unit of the kind on a board that held none, made after n - 1 others.
    CInstance* Nth(int kind, int n) {
        for (CInstance* unit : game_testing::InstancesOf(kind)) Remove(unit);
        CInstance* unit = nullptr;
        for (int i = 0; i < n; ++i) unit = Make(kind);
        return unit;
    }
    static bool Holds(const std::vector<double>& entries, double entry) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
};

// 2 grizzlies a section in the easiest mode, 3 in the others; always the object's own sprite, and no tint after its
// Create or after it comes back, even when it wore one.
TEST_F(HunterRun, TheGrizzlysNumbersFollowTheModeAndItNeverKeepsATint) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    const struct {
        int mode;
        double perSection;
    } modes[] = {{0, 2}, {1, 3}, {2, 3}};
    for (const auto& m : modes) {
        SetGlobal(var::CfgMode, m.mode);
        CInstance* grizzly = Make(objects::ObjGrizzly, kFarm, 242);
        ASSERT_NE(grizzly, nullptr) << m.mode;
        EXPECT_EQ(Real(grizzly, var::_UnitPerSectionMax), m.perSection) << m.mode;
        EXPECT_EQ(Tag(grizzly), "Grizzly");
        EXPECT_EQ(Sprite(grizzly), sprites::spr_179_grizzly);
        EXPECT_EQ(Real(grizzly, var::_FoodWebSprite), sprites::spr_179_grizzly);
        EXPECT_EQ(Real(grizzly, var::_Cat), 0x10008);
        EXPECT_EQ(Real(grizzly, var::_HPAttack), 90);
        EXPECT_EQ(Real(grizzly, var::_VoiceSound), sounds::snd_40_voice_grizzly);
        EXPECT_EQ(Real(grizzly, var::_ImageBlend), kNoTint);
        kzl::Slot(grizzly, var::_ImageBlend) = kRed;
        kzl::Scope u(grizzly, grizzly, "test");
        kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
        EXPECT_EQ(Real(grizzly, var::_ImageBlend), kNoTint) << m.mode;
        Remove(grizzly);
    }
}

// On the farm the farmer keeps a look of his list, with its own frames, and the food web shows the level's look;
// elsewhere his list is empty, so the generic look is reported once and he takes the first look.
TEST_F(HunterRun, TheFarmerTakesHisLookAndTheFoodWebTheLevels) {
    const struct {
        int biome;
        double wish, percent, sprite, foodWebSprite, attackEnd, upStart;
        size_t reports;
    } cases[] = {
        {kFarm, 104, 32, 104, 104, 14, 15, 0},     {kFarm, 104, 33, 104, 105, 14, 15, 0},
        {kFarm, 105, 65, 105, 105, 13, 2, 0},      {kFarm, 106, 66, 106, 106, 14, 2, 0},
        {kFarm, 106, 32, 106, 104, 14, 2, 0},      {kGreenForest, 105, 50, 104, 105, 14, 15, 1},
        {kArctic, 242, 99, 104, 106, 14, 15, 1},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.biome) + "/" + std::to_string(int(c.wish)) + "/" +
                                  std::to_string(int(c.percent));
        Reports().clear();
        SetGlobal(var::SavedPresetSpec, 0);
        SetGlobal(var::LevelRandomPercent, c.percent);
        CInstance* farmer = Make(objects::ObjHuman, c.biome, c.wish);
        ASSERT_NE(farmer, nullptr) << label;
        EXPECT_EQ(Tag(farmer), "Farmer") << label;
        EXPECT_EQ(Sprite(farmer), c.sprite) << label;
        EXPECT_EQ(Real(farmer, var::_FoodWebSprite), c.foodWebSprite) << label;
        EXPECT_EQ(Real(farmer, var::_ImageAttackEnd), c.attackEnd) << label;
        EXPECT_EQ(Real(farmer, var::_ImageUpStart), c.upStart) << label;
        EXPECT_EQ(Reports().size(), c.reports) << label;
        Remove(farmer);
    }
}

// Only a player's rabbit or deer gains the farmer as a predator on his first begin step, the farmer the player's
// kind as prey, and the food web shows him among the predators; with any other player, or none, only the step
// counts as done. Later begin steps add nothing.
TEST_F(HunterRun, TheFarmersFirstBeginStepHuntsAPlayersRabbitOrDeer) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    const struct {
        const char* what;
        int playerKind;
        bool hunted;
    } cases[] = {
        {"rabbit", objects::ObjRabbit, true},
        {"deer", objects::ObjDeer, true},
        {"bear", objects::ObjBear, false},
        {"none", -1, false},
    };
    for (const auto& c : cases) {
        SetGlobal(var::PlayerInst, unit::kNoone);
        SetGlobal(var::FoodWebPredSprArr, 0);
        SetGlobal(var::FoodWebPredTagArr, 0);
        CInstance* player = nullptr;
        if (c.playerKind >= 0) {
            player = Make(c.playerKind, kGreenForest, unit::kAnyLook, true);
            ASSERT_NE(player, nullptr) << c.what;
            game_testing::MakePlayersAnimal(player);
        }
        CInstance* farmer = Make(objects::ObjHuman, kGreenForest);
        ASSERT_NE(farmer, nullptr) << c.what;
        const size_t preyBefore = List(farmer, var::_PreyList).size();
        const size_t predsBefore = player != nullptr ? List(player, var::_PredList).size() : 0;
        for (int step = 0; step < 3; ++step) {
            Perform_Event(farmer, farmer, EVENT_STEP, game_testing::kBeginStepEvent);
            EXPECT_EQ(Real(farmer, var::_BeginInit), 1) << c.what;
            EXPECT_EQ(List(farmer, var::_PreyList).size(), preyBefore + (c.hunted ? 1 : 0)) << c.what;
            if (player == nullptr) continue;
            const std::vector<double> preds = List(player, var::_PredList);
            EXPECT_EQ(preds.size(), predsBefore + (c.hunted ? 1 : 0)) << c.what;
            EXPECT_EQ(Holds(preds, objects::ObjHuman), c.hunted) << c.what;
        }
        EXPECT_EQ(Holds(List(farmer, var::_PreyList), c.playerKind), c.hunted) << c.what;
        kzl::Scope s(controller, controller, "test");
        const Value images = s.Global(var::FoodWebPredSprArr);
        bool shown = false;
        for (int64_t i = 0; fn::is_array(s, images) && i < fn::array_length_1d(s, images).Int64(); ++i) {
            const auto at = static_cast<int32_t>(i);
            if (kzl::Element(images, at) == Real(farmer, var::_FoodWebSprite) &&
                game_testing::Text(kzl::Element(s.Global(var::FoodWebPredTagArr), at)) == "Farmer") {
                shown = true;
            }
        }
        EXPECT_EQ(shown, c.hunted) << c.what;
        Remove(farmer);
        if (player != nullptr) Remove(player);
    }
}

// The owls a section takes by the game mode and the owls on the board, the owl being made among them; the easiest
// mode takes one fewer.
TEST_F(HunterRun, OwlsPerSectionFollowTheModeAndTheOwlsOnTheBoard) {
    const struct {
        int mode, n;
        double perSection;
    } cases[] = {
        {0, 6, 1}, {0, 7, 0}, {1, 10, 3}, {1, 11, 1}, {2, 14, 4}, {2, 15, 1}, {5, 1, 1},
    };
    for (const auto& c : cases) {
        SetGlobal(var::CfgMode, c.mode);
        CInstance* owl = Nth(objects::ObjOwl, c.n);
        ASSERT_NE(owl, nullptr) << c.mode << "/" << c.n;
        EXPECT_EQ(Real(owl, var::_UnitPerSectionMax), c.perSection) << c.mode << "/" << c.n;
    }
}

// The player's owl is always an owl; any other may be a hawk with the hawk's record. Either hangs its catch by its
// box, and flies off with it when its id is odd.
TEST_F(HunterRun, TheOwlOrHawkTakesItsRecord) {
    const struct {
        double wish;
        bool asPlayer;
        std::string tag;
        double sprite, attack, defence, voice;
    } cases[] = {
        {185, false, "Owl", 185, 36, 20, sounds::snd_67_voice_owl},
        {180, false, "Hawk", 180, 38, 22, sounds::snd_61_voice_hawk},
        {180, true, "Owl", 185, 36, 20, sounds::snd_67_voice_owl},
        {242, true, "Owl", 185, 36, 20, sounds::snd_67_voice_owl},
    };
    std::set<double> flags;
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const std::string label = std::to_string(int(c.wish)) + (c.asPlayer ? " player" : "");
            CInstance* owl = Make(objects::ObjOwl, kGreenForest, c.wish, c.asPlayer);
            ASSERT_NE(owl, nullptr) << label;
            EXPECT_EQ(Tag(owl), c.tag) << label;
            EXPECT_EQ(Sprite(owl), c.sprite) << label;
            EXPECT_EQ(Real(owl, var::_FoodWebSprite), c.sprite) << label;
            EXPECT_EQ(Real(owl, var::_HPAttack), c.attack) << label;
            EXPECT_EQ(Real(owl, var::_HPDefense), c.defence) << label;
            EXPECT_EQ(Real(owl, var::_VoiceSound), c.voice) << label;
            EXPECT_EQ(Real(owl, var::_Cat), 0x10005) << label;
            EXPECT_EQ(Real(owl, var::_ShadowOffset), -12) << label;
            kzl::Scope u(owl, owl, "test");
            const double height = u.Var(builtin_var::bbox_bottom).Real() - u.Var(builtin_var::bbox_top).Real();
            EXPECT_EQ(Real(owl, var::_NPCGrabOffsetY), height - 18) << label;
            EXPECT_EQ(Real(owl, var::_IsNPCGrabberFlyAway), owl->id % 2 == 1 ? 1 : 0) << "id " << owl->id;
            flags.insert(Real(owl, var::_IsNPCGrabberFlyAway));
            Remove(owl);
        }
    }
    EXPECT_EQ(flags, (std::set<double>{0, 1}));
}

// A look the list holds but cannot give is reported and kept: no voice, no grab offset, no tint.
TEST_F(HunterRun, AnOwlOutsideItsLooksIsReportedAndKeepsThatLook) {
    species_testing::MissingSprites missing;
    missing.Install();
    CInstance* owl = Make(objects::ObjOwl, kGreenForest, 185);
    ASSERT_NE(owl, nullptr);
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Sprite(owl), unit::kAnyLook);
    EXPECT_EQ(Real(owl, var::_Spec), unit::kAnyLook);
    EXPECT_EQ(Tag(owl), "Owl");
    EXPECT_NE(Real(owl, var::_VoiceSound), sounds::snd_67_voice_owl);
    EXPECT_NE(Real(owl, var::_VoiceSound), sounds::snd_61_voice_hawk);
    EXPECT_EQ(Real(owl, var::_ImageBlend), kNoTint);
}

// Outside the arctic about a third of owls and hawks wear one of their colours; in the arctic none does, and a
// coat is gone when the bird comes back after being eaten.
TEST_F(HunterRun, OwlsAndHawksAreTintedOutsideTheArcticOnly) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    const std::set<double> owls = TintsOfCreate(objects::ObjOwl, kGreenForest, 185, 150);
    const std::set<double> hawks = TintsOfCreate(objects::ObjOwl, kGreenForest, 180, 150);
    const std::set<double> arctic = TintsOfCreate(objects::ObjOwl, kArctic, 242, 150);
    EXPECT_EQ(owls, (std::set<double>{kNoTint, kSilver, kSandy}));
    EXPECT_EQ(hawks, (std::set<double>{kNoTint, kOrange, kSandy, kYellow}));
    EXPECT_EQ(arctic, (std::set<double>{kNoTint}));

    constexpr int kBirds = 1000;
    int tinted = 0;
    for (int i = 0; i < kBirds; ++i) {
        CInstance* owl = Make(objects::ObjOwl, kGreenForest, 242);
        ASSERT_NE(owl, nullptr);
        if (Real(owl, var::_ImageBlend) != kNoTint) ++tinted;
        kzl::Scope u(owl, owl, "test");
        kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
        EXPECT_EQ(Real(owl, var::_ImageBlend), kNoTint);
        Remove(owl);
    }
    EXPECT_NEAR(tinted * 100.0 / kBirds, 35, 4);
}

}  // namespace grizzly_farmer_owl_run_test
