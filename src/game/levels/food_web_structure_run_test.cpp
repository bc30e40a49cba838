// The game's own data file run headless in the game room: units of the game's kinds and plain power-ups placed
// with the menu images and tags a test gives them, and the player's animal (a puma) with relation lists the test
// sets.
#include "game/levels/food_web_structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/game_room.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

namespace food_web_structure_run_test {

using kzl::Value;

constexpr int kExit = 0x4000;
constexpr int kPondFamily = 8;

// A group as (image, tag) entries.
using Entries = std::vector<std::pair<double, std::string>>;

struct Group {
    var::Slot images;
    var::Slot tags;
};
constexpr Group kPredators{var::FoodWebPredSprArr, var::FoodWebPredTagArr};
constexpr Group kEnemies{var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr};
constexpr Group kPrey{var::FoodWebPreySprArr, var::FoodWebPreyTagArr};
constexpr Group kPowerups{var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr};

class FoodWebStructureRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        player = Unit(objects::ObjPuma, 900, "Puma");
        ASSERT_NE(player, nullptr);
        game_testing::MakePlayersAnimal(player);
        for (var::Slot list : {var::_PredList, var::_EnemyList, var::_PreyList}) Kinds(list, {});
    }

    // A unit of the kind showing image in the menu under tag, of family 1 and no category.
    CInstance* Unit(int kind, double image, const char* tag, double family = 1, double cat = 0) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_UnitCreate, 64 * (++placed), 300, kind, unit::kAnyLook);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << kind;
        if (made != nullptr) Show(made, image, tag, family, cat);
        return made;
    }
    // A plain power-up instance.
    CInstance* Powerup(double image, const char* tag) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_instance_create, 64 * (++placed), 400, objects::ObjPowerup);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr);
        if (made != nullptr) Show(made, image, tag, 1, 0);
        return made;
    }
    static void Show(CInstance* instance, double image, const char* tag, double family, double cat) {
        kzl::Scope u(instance, instance, "test");
        u.Self(var::_FoodWebSprite) = image;
        u.Self(var::_Tag) = tag;
        u.Self(var::_Fam) = family;
        u.Self(var::_Cat) = cat;
    }
    // The player's relation list holds the kinds.
    void Kinds(var::Slot list, std::initializer_list<int> kinds) {
        kzl::Scope p(player, player, "test");
        const Value held = p.Self(list);
        fn::ds_list_clear(p, held);
        for (int kind : kinds) fn::ds_list_add(p, held, kind);
    }
    void Build(bool reset) {
        kzl::Scope s(controller, controller, "test");
        EXPECT_EQ(kzl::CallScript(s, kzl_Script_CreateFoodWebStructure, reset).Real(), 0);
    }
    // The group's entries; a group held as the number 0 has none.
    static Entries Read(const Group& group) {
        const Value images = Global(group.images);
        const Value tags = Global(group.tags);
        const std::vector<double> shown = game_testing::Numbers(images);
        EXPECT_EQ(Length(tags), shown.size());
        Entries entries;
        for (size_t i = 0; i < shown.size(); ++i) {
            entries.emplace_back(shown[i], game_testing::Text(kzl::Element(tags, static_cast<int32_t>(i))));
        }
        return entries;
    }
    static size_t Length(const Value& array) {
        const TaggedValue* v = array.Raw();
        if (v->kind != VALUE_ARRAY || v->arr == nullptr || v->arr->rowCount == 0) return 0;
        return static_cast<size_t>(v->arr->rows[0].length);
    }
    static bool HeldAsZero(const Group& group) {
        return Global(group.images).Raw()->kind == VALUE_REAL && Global(group.images).Real() == 0 &&
               Global(group.tags).Raw()->kind == VALUE_REAL && Global(group.tags).Real() == 0;
    }
    // The instances among those given, in the order the units are visited.
    std::vector<CInstance*> VisitOrder(std::initializer_list<CInstance*> among) {
        std::vector<CInstance*> order;
        kzl::Scope s(controller, controller, "test");
        WithEach(s, objects::ObjParentUnit, "test", [&](kzl::Scope& u) {
            for (CInstance* instance : among) {
                if (u.self == instance) order.push_back(instance);
            }
        });
        return order;
    }

    CInstance* player = nullptr;
    int placed = 0;
};

// One entry per image, in the order the units are met: the first unit of a kind speaks for the kind, and of two
// kinds that share an image only the first met gets an entry.
TEST_F(FoodWebStructureRun, EachImageEntersOnceInTheOrderItIsMet) {
    // The runtime visits the newest instance first: the wolf is made before the bears.
    CInstance* wolf = Unit(objects::ObjWolf, 212, "Wolf");
    CInstance* bears[] = {Unit(objects::ObjBear, 147, "Bear"), Unit(objects::ObjBear, 147, "Bear"),
                          Unit(objects::ObjBear, 147, "Bear")};
    CInstance* fox = Unit(objects::ObjFox, 171, "Fox");
    CInstance* bobcat = Unit(objects::ObjBobcat, 171, "Bobcat");
    const std::vector<CInstance*> order = VisitOrder({bears[0], bears[1], bears[2], wolf});
    ASSERT_EQ(order.size(), 4u);
    ASSERT_NE(order[0], wolf) << "the bears are to be met first";
    const std::vector<CInstance*> sharing = VisitOrder({fox, bobcat});
    ASSERT_EQ(sharing.size(), 2u);
    Kinds(var::_PredList, {objects::ObjWolf, objects::ObjBear});
    Kinds(var::_EnemyList, {objects::ObjFox, objects::ObjBobcat});
    Build(true);
    EXPECT_EQ(Read(kPredators), (Entries{{147, "Bear"}, {212, "Wolf"}}));
    EXPECT_EQ(Read(kEnemies), (Entries{{171, sharing[0] == fox ? "Fox" : "Bobcat"}}));
    EXPECT_TRUE(HeldAsZero(kPrey));
}

// A unit enters each group whose list names its own object: ponds and exits may hunt or compete but are never
// prey; a unit of family 0, one without an image, the player's animal and a unit of a child of a listed object
// enter no group.
TEST_F(FoodWebStructureRun, WhoEntersWhichGroup) {
    Unit(objects::ObjPond, 186, "Pond", kPondFamily);
    Unit(objects::ObjDeer, 158, "Exit", 1, kExit);
    Unit(objects::ObjRaccoon, 192, "Raccoon");
    Unit(objects::ObjRabbit, 189, "Rabbit", 0);
    Unit(objects::ObjSnake, -4, "Snake");
    Show(player, 188, "Puma", 1, 0);
    const std::initializer_list<int> everyone = {objects::ObjPond,   objects::ObjDeer,  objects::ObjRaccoon,
                                                 objects::ObjRabbit, objects::ObjSnake, objects::ObjPuma};
    Kinds(var::_PredList, everyone);
    Kinds(var::_PreyList, everyone);
    Kinds(var::_EnemyList, {objects::ObjParentUnit});
    Build(true);
    const Entries hunters{{186, "Pond"}, {158, "Exit"}, {192, "Raccoon"}};
    Entries met = Read(kPredators);
    std::sort(met.begin(), met.end());
    Entries expected = hunters;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(met, expected);
    EXPECT_EQ(Read(kPrey), (Entries{{192, "Raccoon"}}));
    EXPECT_TRUE(HeldAsZero(kEnemies));
}

// Without a player's animal nothing is gathered; a reset still empties the three unit groups and never the
// power-ups'.
TEST_F(FoodWebStructureRun, WithoutAPlayersAnimalAResetOnlyEmptiesTheUnitGroups) {
    Unit(objects::ObjWolf, 212, "Wolf");
    Powerup(45, "Speed");
    Kinds(var::_PredList, {objects::ObjWolf});
    Build(true);
    ASSERT_EQ(Read(kPredators), (Entries{{212, "Wolf"}}));
    ASSERT_EQ(Read(kPowerups), (Entries{{45, "Speed"}}));
    SetGlobal(var::PlayerInst, -4);
    Build(false);
    EXPECT_EQ(Read(kPredators), (Entries{{212, "Wolf"}}));
    Build(true);
    EXPECT_TRUE(HeldAsZero(kPredators));
    EXPECT_TRUE(HeldAsZero(kEnemies));
    EXPECT_TRUE(HeldAsZero(kPrey));
    EXPECT_EQ(Read(kPowerups), (Entries{{45, "Speed"}}));
}

// Over a run the power-up group gathers every kind met, each once, an image of -4 included; the unit groups are
// rebuilt for each level.
TEST_F(FoodWebStructureRun, ANewLevelKeepsThePowerupsMetAndRebuildsTheUnitGroups) {
    CInstance* bear = Unit(objects::ObjBear, 147, "Bear");
    CInstance* firstLevel[] = {Powerup(42, "Health"), Powerup(45, "Speed"), Powerup(-4, "Plain"),
                               Powerup(42, "Health")};
    Kinds(var::_PredList, {objects::ObjBear, objects::ObjWolf});
    Build(true);
    ASSERT_EQ(Read(kPredators), (Entries{{147, "Bear"}}));
    ASSERT_EQ(Read(kPowerups).size(), 3u);
    const Entries firstMet = Read(kPowerups);

    kzl::Scope s(controller, controller, "test");
    fn::instance_destroy(s, bear->id);
    for (CInstance* powerup : firstLevel) fn::instance_destroy(s, powerup->id);
    Unit(objects::ObjWolf, 212, "Wolf");
    Powerup(45, "Speed");
    Powerup(47, "Shield");
    Build(true);
    EXPECT_EQ(Read(kPredators), (Entries{{212, "Wolf"}}));
    Entries all = firstMet;
    all.emplace_back(47, "Shield");
    EXPECT_EQ(Read(kPowerups), all);
}

// The human that turns on the player adds itself with a call that does not reset: its entry goes last and the
// others stay.
TEST_F(FoodWebStructureRun, AnAdditionWithoutResetGoesAtTheEnd) {
    Unit(objects::ObjBear, 147, "Bear");
    Unit(objects::ObjWolf, 212, "Wolf");
    Unit(objects::ObjRaccoon, 192, "Raccoon");
    Kinds(var::_PredList, {objects::ObjBear, objects::ObjWolf});
    Kinds(var::_PreyList, {objects::ObjRaccoon});
    Build(true);
    const Entries before = Read(kPredators);
    ASSERT_EQ(before.size(), 2u);
    Unit(objects::ObjHuman, 104, "Human");
    Kinds(var::_PredList, {objects::ObjBear, objects::ObjWolf, objects::ObjHuman});
    Build(false);
    Entries after = before;
    after.emplace_back(104, "Human");
    EXPECT_EQ(Read(kPredators), after);
    EXPECT_EQ(Read(kPrey), (Entries{{192, "Raccoon"}}));
}

}  // namespace food_web_structure_run_test
