/*
 * Walks a player through a fixed table of speech bubbles, one row per value of the global
 * TrainEventIndex. A controller's Step event picks the row, checks its wait, looks on the board
 * for what the row needs and hands the row to SetupBubbleBox, which advances the index and
 * restarts _TrainTimer. Exit rows take a separate path, guarded by flags on the controller. When a
 * condition is not met, the step returns with index and timer unchanged, so the same row is tried
 * again in the next step.
 */
#include "game/tutorial/tutorial_steps.h"

#include <functional>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/tutorial/bubble_setup.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kTrainStepCount = 23;

// What a step's bubble points at: a point relative to view 0, the player's animal, or what the step's scan found.
enum class TrainAim { kPoint, kPlayer, kFound };

// The seconds a step waits after the last bubble, and the bubble it shows. A top-left x of -1 centres the bubble.
struct TrainStep {
    // Compared strictly with whole elapsed seconds, so a wait of 7 ends when 8 full seconds have
    // passed, and a wait of 0 still takes one second.
    int wait;
    // Seconds the bubble stays open; at room speed 50 a life of 6 becomes an alarm of 300 steps.
    int life;
    // Fill colour, 0 to 255 a channel, packed with red in the lowest byte: 240, 240, 0 gives 240 +
    // 240 * 256 = 61680.
    int red, green, blue;
    int topX, topY;
    TrainAim aim;
    // Read for kPoint rows; the other aims pass 0, 0 and let the target instance place the
    // pointer.
    int targetX, targetY;
    // A # breaks the line. The adjacent literals join into one string, so each piece needs its own
    // # at the end.
    const char* text;
};

// A row's position is its step number, so adding or moving one means renumbering TrainStepIndex
// and changing kTrainStepCount. With fewer rows than the count this still compiles, and the last
// entries get a null text.
constexpr TrainStep kTrainSteps[kTrainStepCount] = {
    {0, 9, 230, 250, 230, -1, 80, TrainAim::kPoint, 512, 80,
     "Welcome to Thicket Saga!#" "In Game Level 1, you will#" "get started by learning#" "how to play the Game."},
    {7, 7, 230, 250, 230, -1, 80, TrainAim::kPoint, 512, 80,
     "'Learn To Play' mode during#" "level 1, can be turned On/Off,#" "at any time in the Options menu."},
    {10, 6, 230, 250, 230, -1, 80, TrainAim::kPoint, 512, 80,
     "Thicket Saga gameplay:#" "* Click around to move#" "* Avoid your predators#" "* Capture your prey#"
     "* Find the Level Exit"},
    {8, 6, 240, 240, 0, 300, 150, TrainAim::kPlayer, 0, 0,
     "This is your animal.#" "Click on any empty#" "space to move it there."},
    {10, 6, 240, 240, 0, 100, 350, TrainAim::kPoint, 65, 528,
     "This is the Pause button.#" "Click on it, at any time#" "to pause the game and#" "return to the main menu."},
    {9, 6, 240, 240, 0, 300, 100, TrainAim::kFound, 0, 0,
     "Click on a pond to#" "drink water. This will#" "fill-up the Water bar."},
    {10, 6, 240, 240, 0, 300, 100, TrainAim::kFound, 0, 0,
     "Click on a Powerup to#" "capture it and move it#" "to your inventory."},
    {12, 6, 240, 240, 0, 250, 359, TrainAim::kPoint, 250, 525,
     "This is the Powerup Inventory#" "area. Click on a Powerup icon#" "anytime to activate its powers."},
    {10, 7, 230, 250, 230, -1, 80, TrainAim::kFound, 0, 0,
     "Click on a prey to attack#" "it or capture it.#" " "},
    {10, 5, 255, 182, 193, 574, 80, TrainAim::kPoint, 654, 28,
     "This is the Health bar.#" "As you fight and take#" "damage it decreases."},
    {8, 5, 230, 250, 230, 388, 80, TrainAim::kPoint, 468, 28,
     "This is the Food bar.#" "It will decrease over time,#" "unless you capture prey."},
    {8, 5, 135, 206, 250, 185, 80, TrainAim::kPoint, 285, 28,
     "This is the Water bar.#" "It will decrease over time,#" "unless you drink water."},
    {8, 5, 250, 200, 250, 24, 80, TrainAim::kPoint, 104, 28,
     "This is the Speed bar.#" "It shows how fast you can go."},
    {8, 6, 240, 240, 0, 200, 80, TrainAim::kPoint, 200, 100,
     "Health, Food and Water bars.#" "If any of them goes down#" "to zero, the Game is over."},
    {10, 7, 248, 200, 200, 300, 100, TrainAim::kFound, 0, 0,
     "This is a predator. You normally#" "try to avoid it, but you can#" "attack it if its Healthbar is low."},
    {12, 6, 240, 240, 0, 550, 380, TrainAim::kPoint, 949, 528,
     "This is the Food Web button#" "Click to see the food-chain#" "Predators, prey and competitors."},
    {10, 5, 240, 240, 0, 420, 350, TrainAim::kPoint, 850, 545,
     "This is the accumulated#" "Score for the currently#" "selected animal."},
    {15, 6, 240, 240, 0, 600, 80, TrainAim::kPoint, 930, 28,
     "These are the Progress bars.#" "They show the amount of tasks#" "left before the Game Level ends.#"},
    {10, 7, 180, 180, 240, 300, 100, TrainAim::kFound, 0, 0,
     "This is a competitor. You can#" "either attack it or avoid it, it#" "all depends on your and its strength."},
    {10, 6, 240, 240, 0, 450, 80, TrainAim::kFound, 0, 0,
     "This is the Level Exit.#" "The Progress bar is not full#" "yet, so the Exit is locked.#"
     "Go back and capture more prey."},
    {8, 6, 240, 240, 0, 500, 80, TrainAim::kPoint, 930, 28,
     "The Progress bar is now#" "complete. Therefore the#" "Level Exit is unlocked."},
    {8, 6, 240, 240, 0, 450, 100, TrainAim::kFound, 0, 0,
     "The Progress bar is full,#" "so click on it to move on#" "to the next Game Level."},
    {4, 6, 240, 240, 0, -1, 150, TrainAim::kPoint, 330, 220,
     "#Well done! Level 1 is finished.#" "Your Thicket Saga begins now.#" "May the Claw be with you!#"},
};

// The steps that ask something of the board or of the player.
enum TrainStepIndex {
    // These values are row numbers of kTrainSteps. Row 1, between welcome and summary, is not
    // listed because new and returning players both see it.
    kTrainWelcome = 0,
    kTrainSummary = 2,
    kTrainPond = 5,
    kTrainPowerup = 6,
    kTrainPrey = 8,
    kTrainPredator = 14,
    kTrainCompetitor = 18,
    kTrainExitLocked = 19,
    kTrainExitUnlocking = 20,
    kTrainExitUnlocked = 21,
    kTrainFinished = 22,
};

// A scanned instance is in view more than this far inside the left and right edges of view 0.
constexpr int kTrainViewInset = 64;
// The player's animal has gone through the open exit.
constexpr int kTrainThroughExit = 2;

// Must run in the controller's scope, since the set-up restarts the timer of the instance that
// calls it. The found value matters for kFound rows alone; the other aims replace it.
void ShowTrainBubble(kzl::Scope& s, const TrainStep& step, const Value& found) {
    const bool atPoint = step.aim == TrainAim::kPoint;
    Value target = found;
    if (atPoint) target = kNoone;
    if (step.aim == TrainAim::kPlayer) target = s.Global(var::PlayerInst);
    kzl::CallScript(s, kzl_Script_SetupBubbleBox, step.life, fn::make_colour_rgb(s, step.red, step.green, step.blue),
                    step.topX, step.topY, 0, step.text, target, atPoint ? step.targetX : 0,
                    atPoint ? step.targetY : 0);
}

// Leaves _TrainTimer alone, so the next row's wait still counts from the last bubble. If the
// notice shows at room step 400 and the summary is skipped at 401, row 3 with its wait of 8
// appears at 850, where 450 / 50 = 9.
void SkipTrainStep(kzl::Scope& s) { s.Global(var::TrainEventIndex) = Value(s.Global(var::TrainEventIndex)) + 1; }

// Runs as the scanned instance and tests x alone, so a unit above or below the view also counts as
// in view.
bool InTrainView(kzl::Scope& u) {
    const Value x = u.Var(builtin_var::x);
    return x > kzl::CallScript(u, kzl_Script_VX, kTrainViewInset) &&
           x < kzl::CallScript(u, kzl_Script_VXW, -kTrainViewInset);
}

// The first instance of the object (and its descendants), in the order of `with`, that passes the test run as it;
// -4 when none does.
Value ScanTrainView(kzl::Scope& s, int object, const std::function<bool(kzl::Scope&)>& passes) {
    Value found(kNoone);
    WithEach(s, object, "kzl_Object_ObjGameTrain_Step_0", [&](kzl::Scope& u) {
        // The visit cannot be broken off from here; once something is found, the first half of the
        // condition keeps the test from running on later instances.
        if (found == kNoone && passes(u)) found = u.Var(builtin_var::id);
    });
    return found;
}

// Prey the player's animal would hunt, awake and in view. Power-ups, exit ports and ponds are no prey; the scan
// passes over them and goes on, so the order the units are visited in cannot hide a prey behind them.
Value ScanTrainPrey(kzl::Scope& s, const Value& player) {
    return ScanTrainView(s, objects::ObjParentUnit, [&](kzl::Scope& u) {
        const Value object = u.Var(builtin_var::object_index);
        if (object == objects::ObjPowerup || object == objects::ObjExitPort || object == objects::ObjPond) return false;
        // Asked from the unit's side: it is prey when the player's animal is its predator. The
        // predator scan below mirrors this with IsMyPrey.
        return static_cast<bool>(kzl::CallScript(u, kzl_Script_IsMyPred, player, 1)) &&
               u.Self(var::_UState) != unit::kSleep && InTrainView(u);
    });
}

// The step's board condition: what it found (the player's animal where a step needs nothing found), or -4 to wait.
Value FindForTrainStep(kzl::Scope& s, int step, const Value& player) {
    switch (step) {
        case kTrainPond:
            return ScanTrainView(s, objects::ObjPond, InTrainView);
        case kTrainPowerup:
            return ScanTrainView(s, objects::ObjPowerup, InTrainView);
        case kTrainPrey:
            return ScanTrainPrey(s, player);
        case kTrainPredator:
            return ScanTrainView(s, objects::ObjParentUnit, [&](kzl::Scope& u) {
                return static_cast<bool>(kzl::CallScript(u, kzl_Script_IsMyPrey, player, 0)) && InTrainView(u);
            });
        case kTrainCompetitor:
            return ScanTrainView(s, objects::ObjParentUnit, [&](kzl::Scope& u) {
                // The player's animal is a unit too and can count as its own enemy, so it is ruled
                // out by id first.
                return u.Var(builtin_var::id) != player &&
                       static_cast<bool>(kzl::CallScript(u, kzl_Script_IsMyEnemy, player)) && InTrainView(u);
            });
        case kTrainExitLocked:
        case kTrainExitUnlocked:
            return ScanTrainView(s, objects::ObjExitPort, InTrainView);
        case kTrainFinished:
            // The player is returned merely as a sign that the condition holds; the last row aims
            // at a fixed point.
            return kzl::Member(player, var::_PlayerTransition) == kTrainThroughExit ? player : Value(kNoone);
        default:
            return player;
    }
}

// The exit steps show once per controller; each keeps its own flag.
bool RunTrainExitStep(kzl::Scope& s, int step, const Value& player) {
    // The result tells the caller whether the step was an exit step, not whether a bubble was
    // shown: true ends the controller's step even when nothing happened.
    const bool open = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsPortalOpen));
    switch (step) {
        case kTrainExitLocked:
            // With the flag set nothing moves the index, so a controller sent back to this row
            // stays on it.
            if (Value(s.Self(var::_ExitPortLockedFlag)) != 0) return true;
            if (open) {
                // The wait of 10 that led here also covers the next row's 8, so the unlocked
                // bubble can follow in the very next step.
                SkipTrainStep(s);
                s.Self(var::_ExitPortLockedFlag) = 1;
                return true;
            }
            // A locked exit out of view leaves flag and index alone, and both the opening and the
            // view are checked again next step.
            if (const Value exit = FindForTrainStep(s, step, player); exit != kNoone) {
                ShowTrainBubble(s, kTrainSteps[step], exit);
                s.Self(var::_ExitPortLockedFlag) = 1;
            }
            return true;
        case kTrainExitUnlocking:
            if (Value(s.Self(var::_ExitPortUnlockingFlag)) != 0 || !open) return true;
            // This row points at the progress bars, so no exit has to be in view.
            ShowTrainBubble(s, kTrainSteps[step], kNoone);
            s.Self(var::_ExitPortUnlockingFlag) = 1;
            return true;
        case kTrainExitUnlocked:
            if (Value(s.Self(var::_ExitPortUnlockedFlag)) != 0 || !open) return true;
            if (const Value exit = FindForTrainStep(s, step, player); exit != kNoone) {
                ShowTrainBubble(s, kTrainSteps[step], exit);
                s.Self(var::_ExitPortUnlockedFlag) = 1;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

void kzl_Object_ObjGameTrain_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameTrain_PreCreate_0");
    fn::event_inherited(s);
}

// A timer of 0 makes the first wait count from the start of the room's heartbeat. TrainEventIndex
// is global and is not reset here.
void kzl_Object_ObjGameTrain_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameTrain_Create_0");
    s.Self(var::_TrainTimer) = 0;
    s.Self(var::_ExitPortLockedFlag) = 0;
    s.Self(var::_ExitPortUnlockingFlag) = 0;
    s.Self(var::_ExitPortUnlockedFlag) = 0;
}

// The machine never waits for a bubble to close: each wait counts from the last bubble's set-up, so a new bubble may
// replace one still open.
void kzl_Object_ObjGameTrain_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameTrain_Step_0");
    const Value index = s.Global(var::TrainEventIndex);
    if (index >= kTrainStepCount) return;
    const Value player = s.Global(var::PlayerInst);
    // The scans and the last row's condition read the player's animal, so it has to exist before
    // they run.
    if (!fn::instance_exists(s, player)) return;
    // Whole-number division: at room speed 50, 399 steps since the last bubble give 7 and 400 give
    // 8.
    const Value elapsed =
        kzl::Div(Value(s.Global(var::RoomHeartBeat)) - s.Self(var::_TrainTimer), s.Var(builtin_var::room_speed));
    int step = -1;
    for (int k = 0; k < kTrainStepCount && step < 0; ++k) {
        // Matched by comparison rather than by a cast, so an index such as 2.5 or -1 finds no row
        // instead of being cut to a wrong one or reading outside the table.
        if (index == k) step = k;
    }
    if (step < 0) {
        kzl::CallScript(s, kzl_Script_ELog, "Train Index not found");
        return;
    }
    // Placed before the wait check so that a returning player passes these rows at once. A flag
    // that is neither 0 nor 1 holds the step here.
    if (step == kTrainWelcome || step == kTrainSummary) {
        const Value newUser = s.Global(var::NewUserFlag);
        if (newUser == 0) {
            SkipTrainStep(s);
            return;
        }
        if (newUser != 1) return;
    }
    if (!(elapsed > kTrainSteps[step].wait)) return;
    // Has to come before the general path, which would show the exit rows without looking at the
    // flags or at whether the exit is open.
    if (RunTrainExitStep(s, step, player)) return;
    const Value found = FindForTrainStep(s, step, player);
    if (found != kNoone) ShowTrainBubble(s, kTrainSteps[step], found);
}
