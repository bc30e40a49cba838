// The eagle made headless in the game's own data file as the level makes it: its record and behaviour programme,
// how many eagles a section takes by the player's animal, the game mode and the eagles already on the board, which
// eagles fly off with their catch, its coats, and the layer and shadow its End Step sets for sleeping and waking.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/value_array.h"
#include "game/game_variables.h"
#include "game/species/testing/species_creation_room.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace eagle_run_test {

using kzl::Value;
using namespace species_testing;

class EagleRun : public SpeciesCreationRoom {
protected:
    // The n-th eagle on a board that held none, made after n - 1 others.
    CInstance* NthEagle(int n) {
        for (CInstance* eagle : game_testing::InstancesOf(objects::ObjEagle)) Remove(eagle);
        CInstance* eagle = nullptr;
        for (int i = 0; i < n; ++i) eagle = Make(objects::ObjEagle);
        return eagle;
    }
    // A bear as the player's animal, of the given category.
    void PlacePlayer(int64_t category) {
        CInstance* player = Make(objects::ObjBear);
        ASSERT_NE(player, nullptr);
        game_testing::MakePlayersAnimal(player);
        kzl::Slot(player, var::_Cat) = Value::Int64(category);
    }
    // The unit's behaviour programme: each step's state and length in seconds.
    static std::vector<std::pair<double, double>> Programme(CInstance* unit) {
        kzl::Scope u(unit, unit, "test");
        const Value steps = u.Var(builtin_var::room_speed);
        const Value programme = u.Self(var::_BhvArr);
        std::vector<std::pair<double, double>> rows;
        for (int64_t row = 0; row < fn::array_height_2d(u, programme).Int64(); ++row) {
            const int32_t cell = static_cast<int32_t>(row * ARRAY_INDEX_STRIDE);
            rows.emplace_back(kzl::Element(programme, cell).Real(),
                              kzl::Element(programme, cell + 1).Real() / steps.Real());
        }
        return rows;
    }
};

// The record's values, and a programme whose sleep lasts 7, 8 or 9 whole seconds, drawn once for each eagle.
TEST_F(EagleRun, TheEagleTakesItsRecordAndDrawsItsSleepLengthOnce) {
    SetGlobal(var::AIDiversity, 0);
    std::set<double> sleeps;
    for (int i = 0; i < 30; ++i) {
        CInstance* eagle = Make(objects::ObjEagle);
        ASSERT_NE(eagle, nullptr);
        const std::vector<std::pair<double, double>> programme = Programme(eagle);
        ASSERT_EQ(programme.size(), 5u);
        const double sleep = programme[3].second;
        const std::vector<std::pair<double, double>> expected = {
            {unit::kRest, 6}, {unit::kMove, 14}, {unit::kRest, 8}, {unit::kSleep, sleep}, {unit::kMove, 8}};
        EXPECT_EQ(programme, expected);
        sleeps.insert(sleep);
        Remove(eagle);
    }
    EXPECT_EQ(sleeps, (std::set<double>{7, 8, 9}));

    CInstance* eagle = Make(objects::ObjEagle);
    ASSERT_NE(eagle, nullptr);
    EXPECT_EQ(Tag(eagle), "Eagle");
    EXPECT_EQ(Sprite(eagle), sprites::spr_163_eagle);
    kzl::Scope u(eagle, eagle, "test");
    const double height = u.Var(builtin_var::bbox_bottom).Real() - u.Var(builtin_var::bbox_top).Real();
    const struct {
        var::Slot slot;
        double value;
    } values[] = {
        {var::_Spec, sprites::spr_163_eagle},
        {var::_FoodWebSprite, sprites::spr_163_eagle},
        {var::_Fam, 22},
        {var::_Cat, 0x10005},
        {var::_Vision, 576},
        {var::_NPCReaction, 4},
        {var::_NPCEndurance, 20},
        {var::_NPCEnableDiag, 0},
        {var::_ScoreMax, 40},
        {var::_HPAttack, 40},
        {var::_HPDefense, 26},
        {var::_AggressivePerc, 45},
        {var::_VoiceSound, sounds::snd_56_voice_eagle},
        {var::_PlayerScoreFactor, 0.4},
        {var::_ShadowOffsetMax, -12},
        {var::_ShadowOffset, -12},
        {var::_ImageSpeed, 8},
        {var::_ShadowScale, 0.45},
        {var::_NPCGrabOffsetX, 0},
        {var::_NPCGrabOffsetY, height - 18},
    };
    for (const auto& v : values) EXPECT_EQ(Real(eagle, v.slot), v.value) << "slot " << v.slot;
    EXPECT_EQ(List(eagle, var::_EnemyList),
              (std::vector<double>{objects::ObjEagle, objects::ObjBovini, objects::ObjLargedeer, objects::ObjOwl,
                                   objects::ObjWolf, objects::ObjDogWild, objects::ObjDogDomestic}));
    EXPECT_EQ(List(eagle, var::_PreyList).size(), 16u);
}

// The eagles a section takes: 3 or 4 for a player's animal of the eagle's kin bit, whatever the mode and count;
// else by the mode, until the board holds more eagles than the mode allows; 1 for any other mode, and 1 with no
// player's animal at all.
TEST_F(EagleRun, EaglesPerSectionFollowThePlayersKindTheModeAndTheEaglesOnTheBoard) {
    constexpr int64_t kKinCategory = 0x10005;
    constexpr int64_t kOtherCategory = 0x10008;
    const struct {
        const char* what;
        bool player;
        int64_t category;
        int mode;
        int n;
        std::set<double> perSection;
    } cases[] = {
        {"kin, mode 0", true, kKinCategory, 0, 1, {3, 4}}, {"kin, mode 5, many", true, kKinCategory, 5, 13, {3, 4}},
        {"mode 0, 6", true, kOtherCategory, 0, 6, {2}},    {"mode 0, 7", true, kOtherCategory, 0, 7, {1}},
        {"mode 1, 9", true, kOtherCategory, 1, 9, {3}},    {"mode 1, 10", true, kOtherCategory, 1, 10, {1}},
        {"mode 2, 12", true, kOtherCategory, 2, 12, {4}},  {"mode 2, 13", true, kOtherCategory, 2, 13, {1}},
        {"mode 5", true, kOtherCategory, 5, 1, {1}},       {"no player, mode 2", false, 0, 2, 1, {1}},
    };
    for (const auto& c : cases) {
        SetGlobal(var::PlayerInst, unit::kNoone);
        if (c.player) PlacePlayer(c.category);
        SetGlobal(var::CfgMode, c.mode);
        CInstance* eagle = NthEagle(c.n);
        ASSERT_NE(eagle, nullptr) << c.what;
        EXPECT_EQ(c.perSection.count(Real(eagle, var::_UnitPerSectionMax)), 1u)
            << c.what << ": " << Real(eagle, var::_UnitPerSectionMax);
    }
    std::set<double> kin;
    PlacePlayer(kKinCategory);
    for (int i = 0; i < 20; ++i) kin.insert(Real(Make(objects::ObjEagle), var::_UnitPerSectionMax));
    EXPECT_EQ(kin, (std::set<double>{3, 4}));
}

// About one eagle in three flies off with its catch: the one whose instance id leaves 2 over when divided by 3.
TEST_F(EagleRun, AnEagleFliesOffWithItsCatchByItsId) {
    std::set<double> flags;
    for (int i = 0; i < 6; ++i) {
        CInstance* eagle = Make(objects::ObjEagle);
        ASSERT_NE(eagle, nullptr);
        EXPECT_EQ(Real(eagle, var::_IsNPCGrabberFlyAway), eagle->id % 3 == 2 ? 1 : 0) << "id " << eagle->id;
        flags.insert(Real(eagle, var::_IsNPCGrabberFlyAway));
    }
    EXPECT_EQ(flags, (std::set<double>{0, 1}));
}

// Outside the arctic a third of the tinted eagles are near-white and the rest silver; in the arctic none is tinted.
TEST_F(EagleRun, EaglesAreSilverOrNearWhiteButNeverTintedInTheArctic) {
    const std::set<double> forest = TintsOfCreate(objects::ObjEagle, kGreenForest, unit::kAnyLook, 150);
    const std::set<double> arctic = TintsOfCreate(objects::ObjEagle, kArctic, unit::kAnyLook, 150);
    EXPECT_EQ(forest, (std::set<double>{kNoTint, kSilver, kNearWhite}));
    EXPECT_EQ(arctic, (std::set<double>{kNoTint}));
}

// Asleep or stunned, the eagle sits on the ground layer with its shadow offset scaled by the level; the next End
// Step after it rests, moves or flies again puts it back on the top layer with its shadow under it. The owl's End
// Step does the same.
TEST_F(EagleRun, ItsEndStepGroundsASleepingOrInactiveEagleAndLiftsAnyOther) {
    SetGlobal(var::LevelShadowScale, 0.5);
    for (int kind : {objects::ObjEagle, objects::ObjOwl}) {
        CInstance* bird = Make(kind);
        ASSERT_NE(bird, nullptr) << kind;
        const struct {
            int state;
            double layer, shadow;
        } steps[] = {
            {unit::kSleep, 0, -6},    {unit::kRest, -10000, 0}, {unit::kInactive, 0, -6},
            {unit::kMove, -10000, 0}, {unit::kSleep, 0, -6},    {unit::kFly, -10000, 0},
        };
        for (const auto& step : steps) {
            kzl::Slot(bird, var::_UState) = step.state;
            Perform_Event(bird, bird, EVENT_STEP, 2);
            EXPECT_EQ(Real(bird, var::_LayerId), step.layer) << kind << " state " << step.state;
            EXPECT_EQ(Real(bird, var::_ShadowOffset), step.shadow) << kind << " state " << step.state;
        }
    }
}

}  // namespace eagle_run_test
