// The invisible block, corral and pond in the game's own data file, run headless in the game room: the record and
// layer each Create gives, whole-number scales, that none is drawn unless the game is debugging, the shown corral's
// depth following its foot line, and the pond's first begin step making it the player's prey.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game/testing/tapped_builtin.h"
#include "game/units/unit_creation.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace invisible_units_run_test {

using kzl::Value;

constexpr double kRow = 256;
constexpr double kCell = 32;
// A depth no sorting gives: only the unit's own code could change it.
constexpr double kUnsortedDepth = 12345;
constexpr int kBeginStep = 1;

const int kInvisibleObjects[] = {objects::ObjInvisibleBlock, objects::ObjInvisibleCorral,
                                 objects::ObjInvisiblePond};

class InvisibleUnitsRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (controller != nullptr) SetDebug(0);
    }

    void SetDebug(double debug) { kzl::Scope(controller, controller, "test").Global(var::Debug) = debug; }

    CInstance* Create(int object, double x) { return game_testing::CreateInstance(controller, object, x, kRow); }
    // As the level makes its units: the caller's wish for a look is kept in the preset.
    CInstance* CreateWishing(int object, double x, int look) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_UnitCreate, x, kRow, object, look);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << object;
        return made;
    }
    // The values of one of the unit's lists, in order.
    static std::vector<double> Elements(CInstance* unit, var::Slot list) {
        std::vector<double> values;
        for (const Value& v : game_testing::Items(Value(kzl::Scope(unit, unit, "test").Self(list)))) {
            values.push_back(v.Real());
        }
        return values;
    }
    static int Count(CInstance* unit, var::Slot list, double value) {
        const std::vector<double> values = Elements(unit, list);
        return static_cast<int>(std::count(values.begin(), values.end(), value));
    }
};

// Each takes its own tag, identity and layer, casts no shadow and is hidden while the game is not debugging; the
// pond's look is its own whatever look its creator wished for.
TEST_F(InvisibleUnitsRun, EachCreateGivesItsOwnIdentityAndLayer) {
    const struct {
        const char* what;
        CInstance* unit;
        const char* tag;
        double spec, family, category, layer, sprite;
        std::vector<double> looks;
    } cases[] = {
        {"block", Create(objects::ObjInvisibleBlock, kCell), "InvsBlock", 237, 0, 0, 1000000, 237, {237}},
        {"corral", Create(objects::ObjInvisibleCorral, 2 * kCell), "Corral", 242, 0, 0, -10000, 4, {}},
        {"pond", Create(objects::ObjInvisiblePond, 4 * kCell), "Pond", 187, 8, 96, 1000000, 187, {187}},
        {"pond wished as a pond", CreateWishing(objects::ObjInvisiblePond, 7 * kCell, 186), "Pond", 187, 8, 96,
         1000000, 187, {187}},
        {"pond wished as a cat", CreateWishing(objects::ObjInvisiblePond, 10 * kCell, 154), "Pond", 187, 8, 96,
         1000000, 187, {187}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.unit, nullptr) << c.what;
        kzl::Scope u(c.unit, c.unit, "test");
        EXPECT_EQ(Value(u.Self(var::_Tag)), Value(c.tag)) << c.what;
        EXPECT_EQ(Value(u.Self(var::_Spec)).Real(), c.spec) << c.what;
        EXPECT_EQ(Value(u.Self(var::_Fam)).Real(), c.family) << c.what;
        EXPECT_EQ(Value(u.Self(var::_Cat)).Real(), c.category) << c.what;
        EXPECT_EQ(Value(u.Self(var::_LayerId)).Real(), c.layer) << c.what;
        EXPECT_EQ(Value(u.Self(var::_ShadowScale)).Real(), 0) << c.what;
        EXPECT_EQ(u.Var(builtin_var::sprite_index).Real(), c.sprite) << c.what;
        EXPECT_EQ(u.Var(builtin_var::visible).Real(), 0) << c.what;
        EXPECT_EQ(Elements(c.unit, var::_SpecList), c.looks) << c.what;
    }
}

// The pond's record is that of a drinking place that never moves nor fights back, and it waits for its first
// begin step; the corral stands still.
TEST_F(InvisibleUnitsRun, ThePondTakesTheRecordOfAStillDrinkingPlace) {
    CInstance* pond = Create(objects::ObjInvisiblePond, kCell);
    CInstance* corral = Create(objects::ObjInvisibleCorral, 3 * kCell);
    ASSERT_NE(pond, nullptr);
    ASSERT_NE(corral, nullptr);
    kzl::Scope p(pond, pond, "test");
    kzl::Scope c(corral, corral, "test");
    const struct {
        const char* what;
        Value value, expected;
    } cases[] = {
        {"_Vision", p.Self(var::_Vision), 0},
        {"_XSpeed", p.Self(var::_XSpeed), Global(var::SPEED_ZERO)},
        {"_NPCReaction", p.Self(var::_NPCReaction), 100},
        {"_NPCEndurance", p.Self(var::_NPCEndurance), 100},
        {"_ScoreMax", p.Self(var::_ScoreMax), 2147000000},
        {"_UnitPerSectionMax", p.Self(var::_UnitPerSectionMax), 10},
        {"_HPAttack", p.Self(var::_HPAttack), 1},
        {"_HPDefense", p.Self(var::_HPDefense), 1},
        {"_HPXpFactor", p.Self(var::_HPXpFactor), 0.001},
        {"_AggressivePerc", p.Self(var::_AggressivePerc), 0},
        {"_ImageAnimated", p.Self(var::_ImageAnimated), false},
        {"_PostInit", p.Self(var::_PostInit), 0},
        {"corral speed", c.Var(builtin_var::speed), 0},
        {"corral image_speed", c.Var(builtin_var::image_speed), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(row.value.Real(), row.expected.Real()) << row.what;
}

// Placed stretched, each covers whole multiples of its sprite: scales round to the nearest whole number, a half
// to the even one.
TEST_F(InvisibleUnitsRun, PlacedScalesRoundToWholeMultiplesOfTheSprite) {
    const struct {
        double xscale, yscale, xrounded, yrounded;
    } cases[] = {{2.5, 3.5, 2, 4}, {0.6, 1.4, 1, 1}, {5, 7.5, 5, 8}};
    double x = kCell;
    for (int object : kInvisibleObjects) {
        for (const auto& c : cases) {
            CInstance* unit = Create(object, x);
            x += 8 * kCell;
            ASSERT_NE(unit, nullptr);
            kzl::Scope u(unit, unit, "test");
            u.SetVar(builtin_var::image_xscale, c.xscale);
            u.SetVar(builtin_var::image_yscale, c.yscale);
            Perform_Event(unit, unit, EVENT_CREATE, 0);
            EXPECT_EQ(u.Var(builtin_var::image_xscale).Real(), c.xrounded) << object << " x " << c.xscale;
            EXPECT_EQ(u.Var(builtin_var::image_yscale).Real(), c.yrounded) << object << " y " << c.yscale;
        }
    }
}

// Made while the game is not debugging, none of them is drawn; made while it is, each draws its own sprite.
TEST_F(InvisibleUnitsRun, OnlyUnitsMadeWhileDebuggingAreDrawnEachWithItsOwnSprite) {
    std::map<int32_t, std::vector<double>> drawn;
    game_testing::TappedBuiltin tap("draw_sprite_ext", [&](CInstance* self, int, TaggedValue* args) {
        if (self != nullptr) drawn[self->id].push_back(Value(&args[0]).Real());
    });
    struct Made {
        CInstance* unit;
        bool debugging;
        double sprite;
    };
    std::vector<Made> made;
    double x = kCell;
    for (double debug : {0.0, 1.0}) {
        SetDebug(debug);
        const double sprites[] = {237, 4, 187};
        for (size_t i = 0; i < std::size(kInvisibleObjects); ++i) {
            made.push_back({Create(kInvisibleObjects[i], x), debug != 0, sprites[i]});
            x += 4 * kCell;
        }
    }
    SetDebug(0);
    harness->RunFrames(1);
    for (const Made& m : made) {
        ASSERT_NE(m.unit, nullptr);
        const std::vector<double> expected =
            m.debugging ? std::vector<double>{m.sprite} : std::vector<double>{};
        EXPECT_EQ(drawn[m.unit->id], expected) << m.unit->objectIndex << (m.debugging ? " debugging" : "");
    }
}

// A shown corral takes the depth of its foot line at every end step and follows it when it moves; a hidden one
// keeps the depth it has.
TEST_F(InvisibleUnitsRun, AShownCorralSortsItsDepthByItsFootLineAtEveryEndStep) {
    std::vector<CInstance*> corrals;
    for (double debug : {0.0, 1.0}) {
        SetDebug(debug);
        corrals.push_back(Create(objects::ObjInvisibleCorral, (2 + 4 * debug) * kCell));
        ASSERT_NE(corrals.back(), nullptr);
    }
    SetDebug(0);
    for (double lift : {0.0, 96.0}) {
        for (CInstance* corral : corrals) {
            kzl::Scope c(corral, corral, "test");
            c.SetVar(builtin_var::y, kRow - lift);
            c.SetVar(builtin_var::depth, kUnsortedDepth);
        }
        harness->RunFrames(1);
        kzl::Scope hidden(corrals[0], corrals[0], "test");
        kzl::Scope shown(corrals[1], corrals[1], "test");
        EXPECT_EQ(hidden.Var(builtin_var::depth).Real(), kUnsortedDepth) << lift;
        EXPECT_EQ(shown.Var(builtin_var::depth).Real(), -10000 - shown.Var(builtin_var::bbox_bottom).Real())
            << lift;
        EXPECT_EQ(shown.Var(builtin_var::bbox_bottom).Real() < kRow, lift > 0) << lift;
    }
}

// The pond's own begin step runs in place of the units' common one (which would switch off a unit still waiting
// to come back). Its first makes it the prey of the player's animal, once; a pond whose first begin step found no
// player's animal never becomes prey.
TEST_F(InvisibleUnitsRun, ThePondsFirstBeginStepMakesItThePlayersPreyInPlaceOfTheUnitBeginStep) {
    SetGlobal(var::PlayerInst, kNoone);
    CInstance* early = Create(objects::ObjInvisiblePond, kCell);
    ASSERT_NE(early, nullptr);
    Perform_Event(early, early, EVENT_STEP, kBeginStep);

    CInstance* player = Create(objects::ObjCat, 4 * kCell);
    CInstance* pond = Create(objects::ObjInvisiblePond, 7 * kCell);
    CInstance* waiting = Create(objects::ObjCat, 10 * kCell);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(pond, nullptr);
    ASSERT_NE(waiting, nullptr);
    game_testing::MakePlayersAnimal(player);
    for (CInstance* unit : {pond, waiting}) {
        kzl::Scope(unit, unit, "test").Self(var::_TimeToResurrection) = Value(Global(var::HeartBeat)) + 1000;
    }
    for (int step = 0; step < 2; ++step) {
        for (CInstance* unit : {early, pond, waiting}) Perform_Event(unit, unit, EVENT_STEP, kBeginStep);
    }
    EXPECT_TRUE(Instance_IsActive(pond));
    EXPECT_FALSE(Instance_IsActive(waiting));

    EXPECT_EQ(Count(player, var::_PreyList, objects::ObjInvisiblePond), 1);
    EXPECT_EQ(Count(pond, var::_PredList, objects::ObjCat), 1);
    EXPECT_EQ(Count(early, var::_PredList, objects::ObjCat), 0);
    for (CInstance* each : {early, pond}) {
        EXPECT_EQ(Value(kzl::Scope(each, each, "test").Self(var::_PostInit)).Real(), 1);
    }
}

}  // namespace invisible_units_run_test
