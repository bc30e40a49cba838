// The tutorial's step machine in the game room of the game's own data file, its Step run directly at chosen room
// steps: the 23 bubbles as the tables give them, the waits and skips at room speed 50, what counts as in view, the
// scans' choices (no sleeping prey, never the player's own animal, prey found behind a pond), the exit steps, and an
// index that names no step.
#include "game/tutorial/tutorial_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game/tutorial/testing/bubble_room.h"
#include "game/utility/text_helpers.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

namespace tutorial_steps_run_test {

using kzl::Value;

// Long after the room started: every wait has passed for a controller that set up no bubble yet.
constexpr double kLate = 100000;

class TutorialSteps : public game_testing::BubbleRoomTest {
protected:
    // The player's animal, a fox on (500, 300), new to the game, the exit locked (1000 points needed, none made).
    void SetUp() override {
        BubbleRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetGlobal(var::NewUserFlag, 1);
        SetGlobal(var::RoomHeartBeat, kLate);
        player = Make(objects::ObjFox, 500, 300);
        ASSERT_NE(player, nullptr);
        game_testing::MakePlayersAnimal(player);
    }

    // A unit whose food web holds only the player's animal's species in the named list (none without one).
    CInstance* Make(int object, double x, double y, var::Slot relation = var::kSlotCount) {
        CInstance* unit = game_testing::CreateInstance(controller, object, x, y);
        if (unit == nullptr) return nullptr;
        kzl::Scope u(unit, unit, "test");
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) {
            const Value made = fn::ds_list_create(u);
            if (list == relation) fn::ds_list_add(u, made, objects::ObjFox);
            u.Self(list) = made;
        }
        u.Self(var::_UState) = 1;
        return unit;
    }

    void Step() { kzl_Object_ObjGameTrain_Step_0(trainer, trainer); }
    double Index() { return Global(var::TrainEventIndex).Real(); }
    // The bubble on show, or null.
    CInstance* Shown() {
        const double id = Global(var::BubbleBoxInst).Real();
        return Exists(id) ? Instance_FindById(static_cast<int32_t>(id)) : nullptr;
    }
    // Takes the bubble on show away, as if it had closed.
    void CloseShown() {
        if (CInstance* bubble = Shown()) {
            kzl::Scope b(bubble, bubble, "test");
            fn::instance_destroy(b);
        }
        SetGlobal(var::BubbleBoxInst, -4);
    }
    void SetExitOpen(bool open) { kzl::Slot(player, var::_PlayerScore) = open ? 1000 : 0; }

    CInstance* player = nullptr;
};

// What a step's set-up was called with, read back from its bubble: the life, the fill colour, the top-left point
// (-1 for centred), the target (0 the player's animal, 1 what the step found, -4 a point) and the text.
struct Bubble {
    int life;
    int red, green, blue;
    double topX, topY;
    int target;
    double targetX, targetY;
    std::string text;
};

constexpr int kPoint = -4;
constexpr int kPlayer = 0;
constexpr int kFound = 1;

std::vector<Bubble> PartBubbles() {
    return {
        {9, 230, 250, 230, -1, 80, kPoint, 512, 80,
         "Welcome to Thicket Saga!#In Game Level 1, you will#get started by learning#how to play the Game."},
        {7, 230, 250, 230, -1, 80, kPoint, 512, 80,
         "'Learn To Play' mode during#level 1, can be turned On/Off,#at any time in the Options menu."},
        {6, 230, 250, 230, -1, 80, kPoint, 512, 80,
         "Thicket Saga gameplay:#* Click around to move#* Avoid your predators#* Capture your prey#* Find the Level "
         "Exit"},
        {6, 240, 240, 0, 300, 150, kPlayer, 0, 0, "This is your animal.#Click on any empty#space to move it there."},
        {6, 240, 240, 0, 100, 350, kPoint, 65, 528,
         "This is the Pause button.#Click on it, at any time#to pause the game and#return to the main menu."},
        {6, 240, 240, 0, 300, 100, kFound, 0, 0, "Click on a pond to#drink water. This will#fill-up the Water bar."},
        {6, 240, 240, 0, 300, 100, kFound, 0, 0, "Click on a Powerup to#capture it and move it#to your inventory."},
        {6, 240, 240, 0, 250, 359, kPoint, 250, 525,
         "This is the Powerup Inventory#area. Click on a Powerup icon#anytime to activate its powers."},
        {7, 230, 250, 230, -1, 80, kFound, 0, 0, "Click on a prey to attack#it or capture it.# "},
        {5, 255, 182, 193, 574, 80, kPoint, 654, 28,
         "This is the Health bar.#As you fight and take#damage it decreases."},
        {5, 230, 250, 230, 388, 80, kPoint, 468, 28,
         "This is the Food bar.#It will decrease over time,#unless you capture prey."},
        {5, 135, 206, 250, 185, 80, kPoint, 285, 28,
         "This is the Water bar.#It will decrease over time,#unless you drink water."},
        {5, 250, 200, 250, 24, 80, kPoint, 104, 28, "This is the Speed bar.#It shows how fast you can go."},
        {6, 240, 240, 0, 200, 80, kPoint, 200, 100,
         "Health, Food and Water bars.#If any of them goes down#to zero, the Game is over."},
        {7, 248, 200, 200, 300, 100, kFound, 0, 0,
         "This is a predator. You normally#try to avoid it, but you can#attack it if its Healthbar is low."},
        {6, 240, 240, 0, 550, 380, kPoint, 949, 528,
         "This is the Food Web button#Click to see the food-chain#Predators, prey and competitors."},
        {5, 240, 240, 0, 420, 350, kPoint, 850, 545,
         "This is the accumulated#Score for the currently#selected animal."},
        {6, 240, 240, 0, 600, 80, kPoint, 930, 28,
         "These are the Progress bars.#They show the amount of tasks#left before the Game Level ends.#"},
        {7, 180, 180, 240, 300, 100, kFound, 0, 0,
         "This is a competitor. You can#either attack it or avoid it, it#all depends on your and its strength."},
        {6, 240, 240, 0, 450, 80, kFound, 0, 0,
         "This is the Level Exit.#The Progress bar is not full#yet, so the Exit is locked.#Go back and capture more "
         "prey."},
        {6, 240, 240, 0, 500, 80, kPoint, 930, 28,
         "The Progress bar is now#complete. Therefore the#Level Exit is unlocked."},
        {6, 240, 240, 0, 450, 100, kFound, 0, 0,
         "The Progress bar is full,#so click on it to move on#to the next Game Level."},
        {6, 240, 240, 0, -1, 150, kPoint, 330, 220,
         "#Well done! Level 1 is finished.#Your Thicket Saga begins now.#May the Claw be with you!#"},
    };
}

// Every step, due with its condition met on a board holding one of each thing the steps look for, shows its bubble
// as the tables give it.
TEST_F(TutorialSteps, EachStepShowsTheBubbleOfTheTable) {
    CInstance* pond = Make(objects::ObjPond, 200, 300);
    CInstance* powerup = Make(objects::ObjPowerup, 300, 300);
    CInstance* prey = Make(objects::ObjRabbit, 400, 300, var::_PredList);
    CInstance* predator = Make(objects::ObjWolf, 600, 300, var::_PreyList);
    CInstance* competitor = Make(objects::ObjSnake, 700, 300, var::_EnemyList);
    CInstance* exit = Make(objects::ObjExitPort, 800, 300);
    for (CInstance* made : {pond, powerup, prey, predator, competitor, exit}) ASSERT_NE(made, nullptr);
    kzl::Slot(player, var::_PlayerTransition) = 2;
    const int found[] = {0, 0, 0, 0, 0, pond->id, powerup->id, 0, prey->id, 0, 0, 0, 0, 0, predator->id, 0, 0, 0,
                         competitor->id, exit->id, 0, exit->id, 0};
    const std::vector<Bubble> bubbles = PartBubbles();
    ASSERT_EQ(bubbles.size(), 23u);
    for (int k = 0; k < 23; ++k) {
        SCOPED_TRACE(k);
        const Bubble& expected = bubbles[k];
        SetExitOpen(k != 19);
        // A competitor may weigh up as a predator too: it comes into view for its own step only.
        Set(competitor, builtin_var::x, k == 18 ? 700 : 1000);
        SetGlobal(var::TrainEventIndex, k);
        kzl::Slot(trainer, var::_TrainTimer) = 0;
        Step();
        EXPECT_EQ(Index(), k + 1);
        CInstance* bubble = Shown();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(Number(bubble, builtin_var::alarm, 0), expected.life * 50);
        EXPECT_EQ(Number(bubble, var::_FillColor), expected.red + expected.green * 256 + expected.blue * 65536);
        const double centredX = std::trunc((Global(var::ViewWidth).Real() - Number(bubble, var::_Width)) / 2);
        EXPECT_EQ(Number(bubble, var::_TopX), expected.topX == -1 ? centredX : expected.topX);
        EXPECT_EQ(Number(bubble, var::_TopY), expected.topY);
        const double target = expected.target == kPlayer  ? player->id
                              : expected.target == kFound ? found[k]
                                                          : -4;
        EXPECT_EQ(Number(bubble, var::_TargetInst), target);
        EXPECT_EQ(Number(bubble, var::_TargetX), expected.targetX);
        EXPECT_EQ(Number(bubble, var::_TargetY), expected.targetY);
        EXPECT_EQ(game_testing::Text(Of(bubble, var::_Caption)), expected.text);
        EXPECT_EQ(Number(bubble, var::_Interruptable), 0);
    }
    // The prey's bubble has three lines, the last a single blank.
    kzl::Scope s(controller, controller, "test");
    const Value lines = kzl::CallScript(s, kzl_Script_StringSplitToArray, bubbles[8].text.c_str(), "#");
    ASSERT_EQ(fn::array_length_1d(s, lines).Real(), 3);
    EXPECT_EQ(game_testing::Text(kzl::Element(lines, 2)), " ");
}

// At room speed 50: a player who is not new skips the welcome at once, sees the notice at room step 400 (8 seconds
// > 7), skips the summary in the next step and sees the animal's bubble 450 steps after the notice; 7.98 seconds
// after a bubble a wait of 7 still holds. A new player is welcomed when the room's count reaches 50.
TEST_F(TutorialSteps, WaitsCountWholeSecondsFromTheLastBubble) {
    const struct {
        double newUser, heartBeat, index, timer;
    } returning[] = {
        {0, 1, 1, 0}, {0, 399, 1, 0}, {0, 400, 2, 400}, {0, 401, 3, 400}, {0, 849, 3, 400}, {0, 850, 4, 850},
    };
    for (const auto& c : returning) {
        SCOPED_TRACE(c.heartBeat);
        SetGlobal(var::NewUserFlag, c.newUser);
        SetGlobal(var::RoomHeartBeat, c.heartBeat);
        Step();
        EXPECT_EQ(Index(), c.index);
        EXPECT_EQ(Number(trainer, var::_TrainTimer), c.timer);
    }

    CloseShown();
    SetGlobal(var::TrainEventIndex, 0);
    kzl::Slot(trainer, var::_TrainTimer) = 0;
    SetGlobal(var::NewUserFlag, 1);
    SetGlobal(var::RoomHeartBeat, 49);
    Step();
    EXPECT_EQ(Shown(), nullptr);
    SetGlobal(var::RoomHeartBeat, 50);
    Step();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Index(), 1);

    SetGlobal(var::RoomHeartBeat, 50 + 399);
    Step();
    EXPECT_EQ(Index(), 1);
}

// Without the player's animal, or past the last step, nothing moves; a bubble still open keeps its life.
TEST_F(TutorialSteps, StandsStillWithoutThePlayersAnimalOrAfterTheLastStep) {
    SetGlobal(var::TrainEventIndex, 3);
    SetGlobal(var::PlayerInst, -4);
    Step();
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(Shown(), nullptr);

    SetGlobal(var::PlayerInst, player->id);
    CInstance* open = Setup(6, 0x00F0F0, 300, 100, false, "Still open");
    ASSERT_NE(open, nullptr);
    Set(open, builtin_var::alarm, 120);
    kzl::Slot(trainer, var::_TrainTimer) = 0;
    SetGlobal(var::TrainEventIndex, 23);
    Step();
    EXPECT_EQ(Index(), 23);
    EXPECT_EQ(Shown(), open);
    EXPECT_EQ(Number(open, builtin_var::alarm, 0), 120);
}

// An index below 23 that names no step writes the error in every step and shows nothing.
TEST_F(TutorialSteps, AnIndexThatNamesNoStepIsReportedInEveryStep) {
    for (double index : {2.5, -1.0}) {
        SCOPED_TRACE(index);
        SetGlobal(var::TrainEventIndex, index);
        const std::string before = harness->ConsoleLog();
        Step();
        Step();
        const std::string log = harness->ConsoleLog().substr(before.size());
        size_t reports = 0;
        for (size_t at = log.find("Train Index not found"); at != std::string::npos;
             at = log.find("Train Index not found", at + 1)) {
            ++reports;
        }
        EXPECT_EQ(reports, 2u) << log;
        EXPECT_EQ(Index(), index);
        EXPECT_EQ(Shown(), nullptr);
    }
}

// In view is strictly more than 64 pixels inside view 0's left and right edges, whatever the height; of two ponds
// in view the first one visited is pointed at.
TEST_F(TutorialSteps, APondCountsInViewStrictlyInsideTheMargins) {
    kzl::Scope s(controller, controller, "test");
    const double left = kzl::CallScript(s, kzl_Script_VX, 64).Real();
    const double right = kzl::CallScript(s, kzl_Script_VXW, -64).Real();
    const struct {
        double x, y;
        bool shown;
    } cases[] = {
        {left, 300, false}, {left + 1, 300, true}, {right, 300, false}, {right - 1, -500, true},
    };
    CInstance* pond = Make(objects::ObjPond, 0, 0);
    ASSERT_NE(pond, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        CloseShown();
        Set(pond, builtin_var::x, c.x);
        Set(pond, builtin_var::y, c.y);
        SetGlobal(var::TrainEventIndex, 5);
        kzl::Slot(trainer, var::_TrainTimer) = 0;
        Step();
        EXPECT_EQ(Index(), c.shown ? 6 : 5);
        EXPECT_EQ(Shown() != nullptr, c.shown);
    }

    CInstance* second = Make(objects::ObjPond, 400, 300);
    ASSERT_NE(second, nullptr);
    Set(pond, builtin_var::x, 600);
    double first = -4;
    WithEach(s, objects::ObjPond, "test", [&](kzl::Scope& u) {
        if (first == -4) first = u.Var(builtin_var::id).Real();
    });
    CloseShown();
    SetGlobal(var::TrainEventIndex, 5);
    kzl::Slot(trainer, var::_TrainTimer) = 0;
    Step();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Number(Shown(), var::_TargetInst), first);
}

// The prey scan passes over sleeping prey, and over a pond visited before the only prey instead of giving up there
// (the later-made instance is visited first).
// The competitor scan never picks the player's own animal, even when it counts as its own enemy.
TEST_F(TutorialSteps, TheScansPassOverSleepersPondsAndThePlayersAnimal) {
    CInstance* prey = Make(objects::ObjRabbit, 400, 300, var::_PredList);
    CInstance* pond = Make(objects::ObjPond, 300, 300);
    ASSERT_NE(prey, nullptr);
    ASSERT_NE(pond, nullptr);
    std::vector<double> order;
    {
        kzl::Scope s(controller, controller, "test");
        WithEach(s, objects::ObjParentUnit, "test", [&](kzl::Scope& u) {
            const double id = u.Var(builtin_var::id).Real();
            if (id == pond->id || id == prey->id) order.push_back(id);
        });
    }
    ASSERT_EQ(order, (std::vector<double>{static_cast<double>(pond->id), static_cast<double>(prey->id)}));

    kzl::Slot(prey, var::_UState) = 2;
    SetGlobal(var::TrainEventIndex, 8);
    Step();
    EXPECT_EQ(Index(), 8);
    kzl::Slot(prey, var::_UState) = 1;
    Step();
    EXPECT_EQ(Index(), 9);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Number(Shown(), var::_TargetInst), prey->id);

    kzl::Scope p(player, player, "test");
    fn::ds_list_add(p, Value(kzl::Slot(player, var::_EnemyList)), objects::ObjFox);
    SetGlobal(var::TrainEventIndex, 18);
    Step();
    EXPECT_EQ(Index(), 18);
}

// An exit already open when the locked-exit step comes due skips it, and the unlocked bubble follows in the next
// step; a locked exit out of view holds the step until the exit opens.
TEST_F(TutorialSteps, AnExitAlreadyOpenSkipsTheLockedExitBubble) {
    CInstance* exit = Make(objects::ObjExitPort, 2000, 300);
    ASSERT_NE(exit, nullptr);
    SetGlobal(var::TrainEventIndex, 19);
    Step();
    EXPECT_EQ(Index(), 19);
    EXPECT_EQ(Number(trainer, var::_ExitPortLockedFlag), 0);

    SetExitOpen(true);
    Step();
    EXPECT_EQ(Index(), 20);
    EXPECT_EQ(Number(trainer, var::_ExitPortLockedFlag), 1);
    EXPECT_EQ(Shown(), nullptr);
    Step();
    EXPECT_EQ(Index(), 21);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Number(Shown(), var::_TargetX), 930);
    EXPECT_EQ(Number(trainer, var::_ExitPortUnlockingFlag), 1);

    // A controller that meets the locked-exit step again after it has passed it waits there.
    CloseShown();
    SetExitOpen(false);
    Set(exit, builtin_var::x, 500);
    SetGlobal(var::TrainEventIndex, 19);
    kzl::Slot(trainer, var::_TrainTimer) = 0;
    Step();
    EXPECT_EQ(Index(), 19);
    EXPECT_EQ(Shown(), nullptr);
}

// The last bubble waits for the player's animal to go through the open exit.
TEST_F(TutorialSteps, TheLastBubbleWaitsForTheAnimalToLeaveThroughTheExit) {
    SetGlobal(var::TrainEventIndex, 22);
    Step();
    EXPECT_EQ(Index(), 22);
    kzl::Slot(player, var::_PlayerTransition) = 2;
    Step();
    EXPECT_EQ(Index(), 23);
    EXPECT_NE(Shown(), nullptr);
}

}  // namespace tutorial_steps_run_test
