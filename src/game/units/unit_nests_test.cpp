#include "game/units/unit_nests.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/instance_id_map.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/scripted_draws.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"

namespace unit_nests_test {

using kzl::Value;

// Object 0 stands for the reserve block, 26 for a nesting species and 99 for its nest: plain objects.
constexpr int kObjReserve = 0;
constexpr int kObjNest = 99;
// Object 5 stands for the species of the player's animal.
constexpr int kObjPlayerAnimal = 5;
constexpr int kLastObject = 112;

kzl::Builtin random_set_seed("random_set_seed");

// Objects 0 to 112 with no parents, a 1024 x 600 view, every log line written.
class UnitNests : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        for (int i = 0; i <= kLastObject; ++i) world.AddObject();
        Global(var::ViewWidth) = 1024;
        Global(var::ViewHeight) = 600;
        Global(var::MsgLog) = 0;
        Global(var::OneSecondTask1) = 0;
        draws.Install();
    }

    // An instance made as the scripts make theirs, so that its id comes from the same count.
    CInstance* Create(int object, double x = 0, double y = 0) {
        kzl::Scope s(Self(), Self(), "test");
        return Instance_FindById(Value_GetInt32(fn::instance_create_depth(s, x, y, 0, object).Raw()));
    }
    // A unit of the nesting species at (500, 400), with no nest.
    CInstance* Unit() {
        CInstance* unit = Create(objects::ObjRabbit, 500, 400);
        Var(unit, var::_NestInst) = -4;
        Var(unit, var::_ReserveSpace) = 1;
        return unit;
    }
    // Nests at the offsets from (500, 400), in the order a with-block over the nest object visits them; each
    // one's home a cell away from where it stands.
    std::vector<CInstance*> Nests(const std::vector<std::pair<double, double>>& offsets) {
        for (size_t i = 0; i < offsets.size(); ++i) Create(kObjNest);
        std::vector<CInstance*> nests;
        kzl::Scope s(Self(), Self(), "test");
        WithEach(s, kObjNest, "test", [&](kzl::Scope& n) { nests.push_back(n.self); });
        for (size_t i = 0; i < nests.size(); ++i) {
            nests[i]->x = static_cast<float>(500 + offsets[i].first);
            nests[i]->y = static_cast<float>(400 + offsets[i].second);
            nests[i]->xstart = nests[i]->x + 32;
            nests[i]->ystart = nests[i]->y + 32;
        }
        return nests;
    }
    double Count(int object) {
        kzl::Scope s(Self(), Self(), "test");
        return fn::instance_number(s, object).Real();
    }
    // The first instance of the object not destroyed.
    static CInstance* First(int object) {
        for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
            if (i->objectIndex == object && Instance_IsActive(i)) return i;
        }
        return nullptr;
    }
    static void Destroy(CInstance* instance) {
        kzl::Scope s(instance, instance, "test");
        fn::instance_destroy(s);
    }

    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
    static double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }

    // A unit of the nesting species whose nest is the nest object, before its first begin step, away from its
    // nest, with the shadow it has from its creation.
    CInstance* NestingUnit() {
        CInstance* unit = Unit();
        Var(unit, var::_NestObjectType) = kObjNest;
        Var(unit, var::_PostInit) = 0;
        Var(unit, var::_SignalNPCAtNest) = 0;
        Var(unit, var::_ShadowScale) = 0.35;
        return unit;
    }
    void DestroyAll(int object) {
        while (CInstance* instance = First(object)) Destroy(instance);
    }

    InstanceWorld world{var::kSlotCount};
    game_testing::ScriptedDraws draws;
};

// The reservation lasts the whole steps of 32 / |speed|, the speed held between 1 and 32.
TEST_F(UnitNests, AReservationLastsTheStepsToCrossACellAndRecordsTheSpecies) {
    CInstance* unit = Unit();
    const struct {
        double speed, steps;
    } cases[] = {{-4, 8}, {0.5, 32}, {64, 1}, {3, 10}};
    for (const auto& c : cases) {
        RunAs(unit, kzl_Script_ReserveUnitSpace, 64, 96, c.speed);
        CInstance* block = First(kObjReserve);
        ASSERT_NE(block, nullptr) << c.speed;
        EXPECT_EQ(block->alarms[0], c.steps) << c.speed;
        EXPECT_EQ(block->depth, -10000) << c.speed;
        EXPECT_EQ(Real(block, var::_LayerId), -10000) << c.speed;
        EXPECT_EQ(Real(block, var::_MyMomyInst), objects::ObjRabbit) << c.speed;
        EXPECT_EQ(block->x, 64);
        EXPECT_EQ(block->y, 96);
        Destroy(block);
    }
}

TEST_F(UnitNests, NoReservationWithoutSpeedOrForAUnitThatReservesNothing) {
    CInstance* unit = Unit();
    RunAs(unit, kzl_Script_ReserveUnitSpace, 64, 96, 0);
    Var(unit, var::_ReserveSpace) = 0;
    RunAs(unit, kzl_Script_ReserveUnitSpace, 64, 96, 4);
    EXPECT_EQ(Count(kObjReserve), 0);
}

// The first unit makes the nest at its own home and keeps it; a later call with create finds it there and makes
// no second one.
TEST_F(UnitNests, TheFirstUnitMakesTheNestAtItsHome) {
    CInstance* first = Unit();
    first->xstart = 320;
    first->ystart = 256;
    RunAs(first, kzl_Script_PopulateUnitNest, true, kObjNest);
    ASSERT_EQ(Count(kObjNest), 1);
    CInstance* nest = First(kObjNest);
    EXPECT_EQ(Real(first, var::_NestInst), nest->id);
    EXPECT_EQ(nest->x, 320);
    EXPECT_EQ(nest->y, 256);
    EXPECT_EQ(first->xstart, 320);

    CInstance* second = Unit();
    RunAs(second, kzl_Script_PopulateUnitNest, true, kObjNest);
    EXPECT_EQ(Count(kObjNest), 1);
    EXPECT_EQ(Real(second, var::_NestInst), nest->id);
    EXPECT_EQ(second->xstart, 320);
    EXPECT_EQ(second->ystart, 256);
}

// A candidate must be strictly nearer on both axes and within half a view (512 x 300); the earlier of two equal
// nests stays.
TEST_F(UnitNests, TheUnitBindsToTheFirstNestNearerOnBothAxes) {
    const struct {
        std::vector<std::pair<double, double>> offsets;
        int chosen;  // index into offsets, -1 for none
    } cases[] = {
        {{{10, 200}, {100, 5}}, 0},
        {{{100, 5}, {10, 200}}, 0},
        {{{100, 200}, {-10, 5}}, 1},
        {{{20, 20}, {-20, -20}}, 0},
        {{{512, 0}, {0, 300}}, -1},
        {{{511, 299}}, 0},
    };
    for (const auto& c : cases) {
        CInstance* unit = Unit();
        const std::vector<CInstance*> nests = Nests(c.offsets);
        RunAs(unit, kzl_Script_PopulateUnitNest, false, kObjNest);
        if (c.chosen < 0) {
            EXPECT_EQ(Real(unit, var::_NestInst), -4);
            EXPECT_EQ(unit->xstart, 500);
            EXPECT_EQ(unit->ystart, 400);
        } else {
            const CInstance* nest = nests[static_cast<size_t>(c.chosen)];
            EXPECT_EQ(Real(unit, var::_NestInst), nest->id) << c.offsets[0].first;
            EXPECT_EQ(unit->xstart, nest->xstart);
            EXPECT_EQ(unit->ystart, nest->ystart);
        }
        for (CInstance* nest : nests) Destroy(nest);
        Destroy(unit);
    }
}

// While its nest stands the unit keeps it, even with a nearer one beside it; once it is gone the unit takes the
// nearest that remains.
TEST_F(UnitNests, AUnitKeepsItsNestUntilItIsGone) {
    CInstance* unit = Unit();
    const std::vector<CInstance*> nests = Nests({{200, 200}, {1, 1}});
    Var(unit, var::_NestInst) = nests[0]->id;
    unit->xstart = 7;
    RunAs(unit, kzl_Script_PopulateUnitNest, false, kObjNest);
    EXPECT_EQ(Real(unit, var::_NestInst), nests[0]->id);
    EXPECT_EQ(unit->xstart, 7);
    Destroy(nests[0]);
    RunAs(unit, kzl_Script_PopulateUnitNest, false, kObjNest);
    EXPECT_EQ(Real(unit, var::_NestInst), nests[1]->id);
    EXPECT_EQ(unit->xstart, nests[1]->xstart);
}

// A nest with offspring left releases one on the tile of its home and traces it; one with none left, or with the
// offspring object at its limit, stops before it draws from the generator.
TEST_F(UnitNests, ANestReleasesOffspringOnlyWhileItHasSomeAndBelowTheLimit) {
    CInstance* nest = Create(kObjNest, 100, 100);
    nest->xstart = 70;
    nest->ystart = 100;
    Var(nest, var::_SpecialNestFreq) = 100;
    Var(nest, var::_SpecialNestConcurrentSiblings) = 2;
    kzl::Scope s(Self(), Self(), "test");
    random_set_seed(s, 7);
    const double expected = fn::random(s, 1).Real();
    random_set_seed(s, 7);
    Var(nest, var::_SpecialNestSiblingsCount) = 0;
    RunAs(nest, kzl_Script_SpawnUnitNestSiblings, objects::ObjRabbit, 189);
    Var(nest, var::_SpecialNestSiblingsCount) = 5;
    CInstance* sibling = Create(objects::ObjRabbit);
    Create(objects::ObjRabbit);
    RunAs(nest, kzl_Script_SpawnUnitNestSiblings, objects::ObjRabbit, 189);
    EXPECT_EQ(fn::random(s, 1).Real(), expected);
    EXPECT_EQ(Count(objects::ObjRabbit), 2);
    EXPECT_EQ(Real(nest, var::_SpecialNestSiblingsCount), 5);

    Destroy(sibling);
    RunAs(nest, kzl_Script_SpawnUnitNestSiblings, objects::ObjRabbit, 189);
    EXPECT_EQ(Count(objects::ObjRabbit), 2);
    EXPECT_EQ(Real(nest, var::_SpecialNestSiblingsCount), 4);
    EXPECT_EQ(Value(Global(var::PreseteSpec)).Real(), 189);
    const std::string name = game_testing::Text(fn::object_get_name(s, objects::ObjRabbit));
    ASSERT_FALSE(Logged().empty());
    EXPECT_NE(Logged().back().find("@SpawnUnitNestSiblings: Spawned offspring: " + name + " Siblings left: 4"),
              std::string::npos)
        << Logged().back();
    // The offspring, the newest instance, stands on the tile of the nest's home, (64, 96).
    CInstance* offspring = nullptr;
    for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
        if (offspring == nullptr || i->id > offspring->id) offspring = i;
    }
    ASSERT_EQ(offspring->objectIndex, objects::ObjRabbit);
    EXPECT_EQ(offspring->x, 64);
    EXPECT_EQ(offspring->y, 96);
}

// Without a nest object nothing happens, not even to the shadow. A nesting unit makes its nest where it was
// created in its first begin step only; its shadow takes the scale given away from the nest and none on it.
TEST_F(UnitNests, ANestingUnitMakesItsNestInItsFirstBeginStepAndHidesItsShadowOnIt) {
    CInstance* loner = NestingUnit();
    Var(loner, var::_NestObjectType) = -4;
    RunAs(loner, kzl_Script_UnitBeginStepNested, 0.25);
    EXPECT_EQ(Real(loner, var::_ShadowScale), 0.35);
    EXPECT_EQ(Real(loner, var::_PostInit), 0);
    EXPECT_EQ(Count(kObjNest), 0);

    CInstance* unit = NestingUnit();
    unit->xstart = 320;
    unit->ystart = 256;
    Global(var::OneSecondTask1) = 1;
    RunAs(unit, kzl_Script_UnitBeginStepNested, 0.25);
    ASSERT_EQ(Count(kObjNest), 1);
    const CInstance* nest = First(kObjNest);
    EXPECT_EQ(nest->x, 320);
    EXPECT_EQ(nest->y, 256);
    EXPECT_EQ(Real(unit, var::_NestInst), nest->id);
    EXPECT_EQ(Real(unit, var::_PostInit), 1);
    EXPECT_EQ(Real(unit, var::_ShadowScale), 0.25);

    Var(unit, var::_SignalNPCAtNest) = 1;
    RunAs(unit, kzl_Script_UnitBeginStepNested, 0.25);
    EXPECT_EQ(Count(kObjNest), 1);
    EXPECT_EQ(Real(unit, var::_ShadowScale), 0);
}

// After the first begin step, a unit looks for a nest again only in the step of each second, at a 25 percent
// draw; then one whose nest has gone binds to one nearby.
TEST_F(UnitNests, AUnitWhoseNestHasGoneFindsAnotherAtAQuarterChanceOnceASecond) {
    const struct {
        bool secondStep;
        std::vector<double> randoms;
        bool rebound;
        int drawn;
    } cases[] = {
        {false, {0}, false, 0},
        {true, {25}, true, 1},
        {true, {25.5}, false, 1},
    };
    for (const auto& c : cases) {
        CInstance* unit = NestingUnit();
        Var(unit, var::_PostInit) = 1;
        CInstance* gone = Create(kObjNest);
        const double goneId = gone->id;
        Var(unit, var::_NestInst) = goneId;
        Destroy(gone);
        CInstance* nearby = Nests({{40, 0}})[0];
        Global(var::OneSecondTask1) = c.secondStep ? 1 : 0;
        game_testing::Draws() = {};
        game_testing::Draws().randoms.assign(c.randoms.begin(), c.randoms.end());
        RunAs(unit, kzl_Script_UnitBeginStepNested, 0.25);
        EXPECT_EQ(Real(unit, var::_NestInst), c.rebound ? nearby->id : goneId) << c.randoms[0];
        EXPECT_EQ(game_testing::Draws().randomCalls, c.drawn) << c.randoms[0];
        EXPECT_EQ(Count(kObjNest), 1);
        DestroyAll(kObjNest);
        Destroy(unit);
    }
}

// A nest of frames 1 to 3 with offspring left hatches at the first draw (its chance is 100) and steps its frame on
// at the second (35 percent); its frame returns to 1 when it leaves the range or no unit of the nest's species is
// left. An empty nest shows frame 0 whenever the player's animal is on the board; a nest of the player's own
// species neither hatches nor animates.
TEST_F(UnitNests, ANestHatchesAndAnimatesOnceASecondUnlessItIsThePlayersSpecies) {
    const struct {
        const char* name;
        bool player, secondStep;
        double siblings, limit, frame;
        int offspring;
        std::vector<double> randoms;
        double frameAfter, hatched;
    } cases[] = {
        {"without the player's animal", false, true, 3, 5, 2, objects::ObjRabbit, {0, 0}, 2, 0},
        {"an empty nest", true, false, 0, 5, 2, objects::ObjRabbit, {0, 0}, 0, 0},
        {"not the step of a second", true, false, 3, 5, 2, objects::ObjRabbit, {0, 0}, 2, 0},
        {"the player's species", true, true, 3, 5, 2, kObjPlayerAnimal, {0, 0}, 2, 0},
        {"hatches and steps on", true, true, 3, 5, 2, objects::ObjRabbit, {0, 35}, 3, 1},
        {"hatches, the frame held", true, true, 3, 5, 2, objects::ObjRabbit, {0, 35.5}, 2, 1},
        {"past the range's end", true, true, 3, 5, 3, objects::ObjRabbit, {0, 0}, 1, 1},
        {"none of the species left", true, true, 3, 0, 2, objects::ObjRabbit, {0}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Global(var::PlayerInst) = c.player ? Create(kObjPlayerAnimal)->id : -4;
        Global(var::OneSecondTask1) = c.secondStep ? 1 : 0;
        CInstance* nest = Create(kObjNest, 100, 100);
        Var(nest, var::_SpecialNestSiblingObj) = c.offspring;
        Var(nest, var::_SpecialNestSiblingSpec) = 189;
        Var(nest, var::_SpecialNestSiblingsCount) = c.siblings;
        Var(nest, var::_SpecialNestFreq) = 100;
        Var(nest, var::_SpecialNestConcurrentSiblings) = c.limit;
        Var(nest, var::_ImageIndexStart) = 1;
        Var(nest, var::_ImageIndexEnd) = 3;
        nest->imageIndex = static_cast<float>(c.frame);
        game_testing::Draws() = {};
        game_testing::Draws().randoms.assign(c.randoms.begin(), c.randoms.end());
        RunAs(nest, kzl_Script_UnitStepNest);
        EXPECT_EQ(nest->imageIndex, c.frameAfter);
        EXPECT_EQ(Count(objects::ObjRabbit), c.hatched);
        EXPECT_EQ(Real(nest, var::_SpecialNestSiblingsCount), c.siblings - c.hatched);
        for (int object : {objects::ObjRabbit, kObjPlayerAnimal, kObjNest}) DestroyAll(object);
    }
}

}  // namespace unit_nests_test
