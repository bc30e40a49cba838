// The game's own data file run headless in the game room (view 0 at the room's corner, 1024 x 600): units of the
// game's kinds placed by their centres, the player's animal among them, and the pointer put where a test needs it.
// The stage is a level's: top 160, height 352, so its last row starts at y 480.
#include "game/levels/pointer_cursor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/shell/canvas_window.h"
#include "game/testing/game_room.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

namespace pointer_cursor_run_test {

using kzl::Value;

constexpr double kNone = -4;
constexpr double kEnemyCursor = 32;
constexpr double kPredatorCursor = 37;
constexpr double kPreyCursor = 38;

// Relation bits of a unit's _ThePlayerIsMy and the category bits the cursor tests.
constexpr int kPlayerIsPrey = 2;
constexpr int kPlayerIsPredator = 4;
constexpr int kPlayerIsEnemy = 8;
constexpr int kFlyer = 0x4;
constexpr int kFoodSource = 0x40;

// The player's _PlayerMouseOverInst and _PlayerMouseOverSpr.
struct Choice {
    double unit;
    double cursor;
    bool operator==(const Choice&) const = default;
};
void PrintTo(const Choice& c, std::ostream* os) { *os << "unit " << c.unit << ", cursor " << c.cursor; }

class PointerCursorRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, 32, 160, 16352, 352);
        ASSERT_EQ(Global(var::StageBottom).Real(), 480);
        player = Unit(objects::ObjPuma, 100, 300);
        game_testing::MakePlayersAnimal(player);
        Set(player, var::_Cat, 0);
        Set(player, var::_PlayerMouseOverSpr, 99);
        SetGlobal(var::MachineGamepadPresent, 0);
        SetGlobal(var::MachineGamepadAsMouse, 0);
    }

    // A unit of the kind whose sprite's centre is at (cx, cy), awake, away from its nest and unrelated to the player.
    CInstance* Unit(int kind, double cx, double cy) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_UnitCreate, cx, cy, kind, unit::kAnyLook);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << kind;
        if (made == nullptr) return nullptr;
        PlaceCentre(made, cx, cy);
        const std::pair<var::Slot, double> values[] = {{var::_ThePlayerIsMy, 0}, {var::_Cat, 0}, {var::_Fam, 1},
                                                       {var::_UState, unit::kRest}, {var::_SignalNPCAtNest, 0}};
        for (const auto& [slot, value] : values) Set(made, slot, value);
        return made;
    }
    // Moves the instance so that its sprite's centre is at (cx, cy).
    static void PlaceCentre(CInstance* instance, double cx, double cy) {
        kzl::Scope u(instance, instance, "test");
        const Value halfWidth = kzl::Div(u.Var(builtin_var::sprite_width), 2);
        const Value halfHeight = kzl::Div(u.Var(builtin_var::sprite_height), 2);
        u.SetVar(builtin_var::x, cx + u.Var(builtin_var::sprite_xoffset) - halfWidth);
        u.SetVar(builtin_var::y, cy + u.Var(builtin_var::sprite_yoffset) - halfHeight);
    }
    static void Set(CInstance* instance, var::Slot slot, double value) { kzl::Slot(instance, slot) = value; }

    void Point(double x, double y) {
        SetGlobal(var::UnivX, x);
        SetGlobal(var::UnivY, y);
    }
    void MoveView(double x, double y) {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script___view_set, 0, 0, x);
        kzl::CallScript(s, kzl_Script___view_set, 1, 0, y);
    }

    // The unit and cursor the board's step would take from the pointer now.
    Choice Choose() {
        kzl::Scope s(controller, controller, "test");
        EXPECT_EQ(kzl::CallScript(s, kzl_Script_GetMouseOverUnitCursor).Real(), 0);
        return {Value(kzl::Slot(player, var::_PlayerMouseOverInst)).Real(),
                Value(kzl::Slot(player, var::_PlayerMouseOverSpr)).Real()};
    }
    static Choice Chosen(CInstance* unit, double cursor) { return {static_cast<double>(unit->id), cursor}; }
    static constexpr Choice kNothing{kNone, kNone};

    CInstance* player = nullptr;
};

TEST_F(PointerCursorRun, TheRelationToThePlayerChoosesTheCursor) {
    CInstance* unit = Unit(objects::ObjBear, 500, 300);
    ASSERT_NE(unit, nullptr);
    const struct {
        int relation, cat, state, family, playerCat, atNest;
        double cursor;
    } cases[] = {
        {kPlayerIsEnemy | kPlayerIsPrey, 0, unit::kRest, 1, 0, 0, kEnemyCursor},
        {kPlayerIsEnemy | kPlayerIsPredator, kFlyer, unit::kRest, 1, 0, 0, kEnemyCursor},
        {kPlayerIsPrey, 0, unit::kRest, 1, 0, 0, kPredatorCursor},
        {kPlayerIsPredator, 0, unit::kRest, 1, 0, 0, kPreyCursor},
        // A flier the player cannot reach awake; asleep, or hunted by a flier, it can be taken.
        {kPlayerIsPredator, kFlyer, unit::kRest, 1, 0, 0, kNone},
        {kPlayerIsPredator, kFlyer, unit::kSleep, 1, 0, 0, kPreyCursor},
        {kPlayerIsPredator, kFlyer, unit::kRest, 1, kFlyer, 0, kPreyCursor},
        // A sleeping food source shows the cursor only when it is a pond; awake it always does.
        {kPlayerIsPredator, kFoodSource, unit::kSleep, 1, 0, 0, kNone},
        {kPlayerIsPredator, kFoodSource, unit::kSleep, 8, 0, 0, kPreyCursor},
        {kPlayerIsPredator, kFoodSource, unit::kRest, 1, 0, 0, kPreyCursor},
        {0, 0, unit::kRest, 1, 0, 0, kNone},
        // At its nest a unit is passed over, enemy or not.
        {kPlayerIsEnemy, 0, unit::kRest, 1, 0, 1, kNone},
    };
    Point(510, 290);
    for (const auto& c : cases) {
        Set(unit, var::_ThePlayerIsMy, c.relation);
        Set(unit, var::_Cat, c.cat);
        Set(unit, var::_UState, c.state);
        Set(unit, var::_Fam, c.family);
        Set(unit, var::_SignalNPCAtNest, c.atNest);
        Set(player, var::_Cat, c.playerCat);
        const Choice expected = c.cursor == kNone ? kNothing : Chosen(unit, c.cursor);
        EXPECT_EQ(Choose(), expected) << "relation " << c.relation << " cat " << c.cat << " state " << c.state
                                      << " family " << c.family << " player cat " << c.playerCat;
    }
}

TEST_F(PointerCursorRun, ThePointerPicksWithinThirtyTwoPixelsOfTheCentreEdgesIncluded) {
    CInstance* unit = Unit(objects::ObjWolf, 500, 300);
    ASSERT_NE(unit, nullptr);
    Set(unit, var::_ThePlayerIsMy, kPlayerIsEnemy);
    const struct {
        double dx, dy;
        bool picked;
    } cases[] = {{0, 0, true},   {32, 32, true},  {-32, -32, true}, {32, -32, true},
                 {33, 0, false}, {0, -33, false}, {-33, 0, false},  {0, 33, false}};
    for (const auto& c : cases) {
        Point(500 + c.dx, 300 + c.dy);
        EXPECT_EQ(Choose(), c.picked ? Chosen(unit, kEnemyCursor) : kNothing) << c.dx << ", " << c.dy;
    }
}

// Left of or above the view, or more than a row below the stage's last row, nothing is picked even over a unit;
// a gamepad that steers the pointer replaces the mouse's.
TEST_F(PointerCursorRun, ThePointerCountsOnlyOnTheBoardInView) {
    CInstance* high = Unit(objects::ObjWolf, 500, 300);
    CInstance* low = Unit(objects::ObjBear, 800, 540);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    Set(high, var::_ThePlayerIsMy, kPlayerIsEnemy);
    Set(low, var::_ThePlayerIsMy, kPlayerIsPrey);
    const struct {
        double viewX, viewY, x, y;
        int gamepadPresent, gamepadAsMouse;
        double padX, padY;
        CInstance* picked;
        double cursor;
    } cases[] = {
        {0, 0, 500, 300, 0, 0, 0, 0, high, kEnemyCursor},
        {500, 0, 500, 300, 0, 0, 0, 0, high, kEnemyCursor},
        {501, 0, 500, 300, 0, 0, 0, 0, nullptr, kNone},
        {0, 300, 500, 300, 0, 0, 0, 0, high, kEnemyCursor},
        {0, 301, 500, 300, 0, 0, 0, 0, nullptr, kNone},
        // The row below the stage still counts, the one after it does not.
        {0, 0, 800, 543, 0, 0, 0, 0, low, kPredatorCursor},
        {0, 0, 800, 544, 0, 0, 0, 0, nullptr, kNone},
        {0, 0, 10, 10, 1, 1, 500, 300, high, kEnemyCursor},
        {0, 0, 500, 300, 1, 1, 10, 10, nullptr, kNone},
        {0, 0, 500, 300, 1, 0, 10, 10, high, kEnemyCursor},
        {0, 0, 500, 300, 0, 1, 10, 10, high, kEnemyCursor},
    };
    for (const auto& c : cases) {
        MoveView(c.viewX, c.viewY);
        Point(c.x, c.y);
        SetGlobal(var::MachineGamepadPresent, c.gamepadPresent);
        SetGlobal(var::MachineGamepadAsMouse, c.gamepadAsMouse);
        SetGlobal(var::PlayerGamepadX, c.padX);
        SetGlobal(var::PlayerGamepadY, c.padY);
        const Choice expected = c.picked == nullptr ? kNothing : Chosen(c.picked, c.cursor);
        EXPECT_EQ(Choose(), expected) << "view " << c.viewX << ", " << c.viewY << " pointer " << c.x << ", " << c.y
                                      << " gamepad " << c.gamepadPresent << c.gamepadAsMouse;
    }
}

// Of units under the pointer the first one visited that shows a cursor decides, even over an enemy after it; the
// player's animal under the pointer is never picked.
TEST_F(PointerCursorRun, TheFirstUnitVisitedDecides) {
    CInstance* a = Unit(objects::ObjBear, 500, 300);
    CInstance* b = Unit(objects::ObjBear, 505, 300);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::vector<CInstance*> order;
    {
        kzl::Scope s(controller, controller, "test");
        WithEach(s, objects::ObjParentUnit, "test", [&](kzl::Scope& u) {
            if (u.self == a || u.self == b) order.push_back(u.self);
        });
    }
    ASSERT_EQ(order.size(), 2u);
    CInstance* first = order[0];
    CInstance* second = order[1];
    // The player's animal stands under the pointer too, and would be an enemy.
    PlaceCentre(player, 502, 300);
    Set(player, var::_ThePlayerIsMy, kPlayerIsEnemy);
    Point(502, 300);

    Set(first, var::_ThePlayerIsMy, kPlayerIsPredator);
    Set(second, var::_ThePlayerIsMy, kPlayerIsEnemy);
    EXPECT_EQ(Choose(), Chosen(first, kPreyCursor));
    // A first unit that shows no cursor leaves the choice to the next.
    Set(first, var::_ThePlayerIsMy, 0);
    EXPECT_EQ(Choose(), Chosen(second, kEnemyCursor));
}

// Without a player's animal there is nothing to write to: the call changes nothing and raises nothing.
TEST_F(PointerCursorRun, WithoutAPlayersAnimalNothingIsChosen) {
    CInstance* unit = Unit(objects::ObjWolf, 500, 300);
    ASSERT_NE(unit, nullptr);
    Set(unit, var::_ThePlayerIsMy, kPlayerIsEnemy);
    Point(500, 300);
    SetGlobal(var::PlayerInst, kNone);
    EXPECT_EQ(Choose(), (Choice{kNone, 99}));
}

}  // namespace pointer_cursor_run_test
