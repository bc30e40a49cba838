// The board objects' Create chains in a headless run: a unit, a block and a decoration each hold the variables of
// their family when their own code begins.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/board_object_game.h"
#include "game/units/unit_member.h"
#include "game/utility/random_helpers.h"

namespace unit_tree_run_test {

using game_testing::kObjTestBlock;
using game_testing::kObjTestDeco;
using game_testing::kObjTestUnit;
using kzl::Value;

// Built-ins bound by name for use in this test's lambdas.
kzl::Builtin random_set_seed("random_set_seed");
kzl::Builtin event_user("event_user");

// The lambdas run inside the game, so they note what they find here and the test checks it once
// the run is over.
std::vector<std::pair<std::string, double>> Seen;  // (what, value) as the run found it
std::vector<std::string> Texts;

// The Create event has run by the time this returns, so the caller can read the new instance's
// members straight away.
Value Create(kzl::Scope& s, double x, double y, int object) {
    return kzl::CallScript(s, kzl_Script_instance_create, x, y, object);
}

// Stores the value as a number; strings such as the tag go to Texts.
void Note(const std::string& what, const Value& v) { Seen.emplace_back(what, v.Real()); }

// Returns the first entry of that name, so values noted repeatedly under one name have to be read
// from Seen directly. A missing name fails the test and yields -1, which lets the remaining checks
// run.
double Found(const std::string& what) {
    for (const auto& [name, value] : Seen) {
        if (name == what) return value;
    }
    ADD_FAILURE() << "not seen: " << what;
    return -1;
}

class UnitTreeRun : public testing::Test {
protected:
    // Both lists are shared by all the tests here, so each test has to start with them empty.
    void SetUp() override {
        Seen.clear();
        Texts.clear();
    }
};

// Every variable a unit holds when its own Create code begins, with the value of the table.
TEST_F(UnitTreeRun, ANewUnitHoldsEveryVariableOfTheTable) {
    // Holds the values at the end of the chain, not those first written: _ShadowScale is 0.33 and
    // not the root's 0.35, _UnitPerSectionMax 30 and not 20. Random and clock values are noted
    // separately below. It is static so that the lambda can use it without a capture.
    static const std::vector<std::pair<var::Slot, double>> kTable = {
        {var::_LayerId, 0}, {var::_Spec, 242}, {var::_Cat, 0}, {var::_Fam, 0}, {var::_UnitType, 16},
        {var::_Optimizable, 0}, {var::_Scalable, 1}, {var::_Sense, 3}, {var::_XSpeed, 0}, {var::_YSpeed, 0},
        {var::_ScorePart, 0}, {var::_ScoreMax, 0}, {var::_PState, 1}, {var::_UState, 1}, {var::_MyMomyInst, -4},
        {var::_FollowObj, -4}, {var::_CollisionInst, -4}, {var::_UnitPerSectionMax, 30}, {var::_NestObjectType, -4},
        {var::_ThePlayerIsMy, 0}, {var::_ImageStyle, 0}, {var::_ImageRestStart, 0}, {var::_ImageRestEnd, 0},
        {var::_ShadowScale, 0.33}, {var::_ShadowOffset, 0}, {var::_ImageIndexStart, 0}, {var::_ImageIndexEnd, 0},
        {var::_ImageAnimated, 1}, {var::_ImageSpeed, 4}, {var::_ImageIndexDust, 999999999},
        {var::_ImageBlend, 16777215}, {var::_ImageAlpha, 1}, {var::_PostCreateInit, 0}, {var::_SnapCount, 0},
        {var::_Gender, 2}, {var::_Vision, 352}, {var::_STargetX, 999999999}, {var::_STargetY, 999999999},
        {var::_STargetCount, 0}, {var::_LTargetX, 999999999}, {var::_LTargetY, 999999999}, {var::_ReserveSpace, 1},
        {var::_Herd, 999999999}, {var::_MouseOverCount, 0}, {var::_VoiceSound, -4}, {var::_FoodWebSprite, -4},
        {var::_VitalRateHealthGain, 0}, {var::_VitalRateFoodLoss, 0}, {var::_VitalRateHydrationLoss, 0},
        {var::_VitalHealth, 100}, {var::_VitalFood, 100}, {var::_VitalHydration, 100}, {var::_VitalStamina, 50},
        {var::_HPAttack, 10}, {var::_HPDefense, 10}, {var::_HPXpFactor, 1}, {var::_AggressivePerc, 0},
        {var::_DeathCountMax, 4}, {var::_DeathCount, 0}, {var::_PredInactiveMax, 66}, {var::_PreyInactiveMax, 30},
        {var::_InactiveCount, 0}, {var::_InactiveType, 0}, {var::_InactiveAnim, 3}, {var::_InactiveCountStart, 0},
        {var::_OscillationCountdown, 0}, {var::_Poisoned, 0}, {var::_TimeToResurrection, 0},
        {var::_ResurrectionTurn, 0}, {var::_SynchCountMax, 8},
        {var::_ImageMoveStart, 1}, {var::_ImageMoveEnd, 1}, {var::_ImageSleepStart, 2}, {var::_ImageSleepEnd, 2},
        {var::_ImageAttackStart, -1}, {var::_ImageAttackEnd, -1}, {var::_ImageUpStart, 1}, {var::_ImageUpEnd, 1},
        {var::_ImageDnStart, 1}, {var::_ImageDnEnd, 1}, {var::_ImageShiftCount, 0},
        {var::_ImageShiftDir, 999999999}, {var::_SignalSnapped, 1}, {var::_ChildInst, -4}, {var::_GrabberInst, -4},
        {var::_GrabbedInst, -4}, {var::_NestInst, -4}, {var::_TargInst, -4}, {var::_InjuredAlpha, 0},
        {var::_NPCEnableDiag, 1}, {var::_NPCPlrInteractions, 0}, {var::_NPCReaction, 2}, {var::_NPCEndurance, 4},
        {var::_NPCRadius, 1024}, {var::_NPCThreatMax, 4}, {var::_NPCThreatCountDown, 0}, {var::_NPCChaseMax, 6},
        {var::_NPCChaseCountDown, 0}, {var::_NPCGrabOffsetX, 0}, {var::_NPCGrabOffsetY, 0},
        {var::_SignalNPCAtNest, 0}, {var::_SignalMotionSlowDown, 0}, {var::_SignalThreatNow, 0},
        {var::_SignalThreatRecently, 0}, {var::_SignalChaseNow, 0}, {var::_SignalChaseRecently, 0},
        {var::_SignalBestX, 999999999}, {var::_SignalBestY, 999999999}, {var::_SignalNearPredInst, -4},
        {var::_SignalNearPreyInst, -4}, {var::_NPCHSpeed, 0}, {var::_NPCVSpeed, 0}, {var::_NPCSPEEDFREQ, 0},
        {var::_NPCIsExiting, 0}, {var::_NPCForcedMoveCount, 0}, {var::_NPCIdleCount, 0}, {var::_SurvGrid, -4},
        {var::_PlayerScoreFactor, 999999999}, {var::_PlayerPowerupCountArr, 0}, {var::_UnitDbgGrid, -4},
        {var::_UnitDbgX, 64}, {var::_UnitDbgY, 96}, {var::_BeginInit, 0}, {var::_PathIndex, 0},
    };
    // The comparison with the table goes through Real() and so cannot tell an integer from a real;
    // these have their kind checked as well.
    static const var::Slot kIntegers[] = {var::_Cat, var::_Fam, var::_UnitType, var::_PState, var::_UState,
                                          var::_ThePlayerIsMy, var::_Gender, var::_AggressivePerc,
                                          var::_InactiveType, var::_InactiveAnim, var::_SynchCount};
    // The globals are set before the unit is made because its Create chain reads them: game speed
    // 0 gives the turn of 8 and the view width gives the NPC radius of 1024.
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.Global(var::CfgGameSpeed) = 0;
        s.Global(var::ViewWidth) = 1024;
        s.Global(var::AIDiversity) = 0;
        Create(s, 64, 96, kObjTestUnit);
    };
    game_testing::TestUnitCreate = [](kzl::Scope& s) {
        // The whole inherited chain runs here, so what follows sees the unit just as its own
        // Create code would.
        fn::event_inherited(s);
        for (const auto& [slot, value] : kTable) {
            const Value v = s.Self(slot);
            // The tolerance is for fractions such as 0.33. A mismatch is reported by variable name
            // and the loop goes on, so one run lists every wrong entry.
            if (std::abs(v.Real() - value) > 1e-9) ADD_FAILURE() << GameVariables()[slot]->name << ": " << v.Real();
        }
        for (var::Slot slot : kIntegers) {
            if (Value(s.Self(slot)).Raw()->kind != VALUE_INT64) ADD_FAILURE() << GameVariables()[slot]->name << " not an integer";
        }
        Texts.push_back(game_testing::Text(s.Self(var::_Tag)));
        // The draws and the clock differ from run to run, so they are checked by range or shape
        // after the run.
        Note("synch", s.Self(var::_SynchCount));
        Note("timeoutMax", s.Self(var::_UnitVoiceTimeoutMax));
        Note("timeout", s.Self(var::_UnitVoiceTimeout));
        Note("depth", s.Var(builtin_var::depth));
        Note("image_index", s.Var(builtin_var::image_index));
        Note("image_speed", s.Var(builtin_var::image_speed));
        Note("enemies", fn::ds_list_size(s, s.Self(var::_EnemyList)));
        Note("enemy", fn::ds_list_find_value(s, s.Self(var::_EnemyList), 0));
        Note("prey", fn::ds_list_size(s, s.Self(var::_PreyList)));
        Note("preds", fn::ds_list_size(s, s.Self(var::_PredList)));
        Note("looks", fn::ds_list_size(s, s.Self(var::_SpecList)));
        Note("programme", fn::is_array(s, s.Self(var::_BhvArr)));
        int emptySlots = 0;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 8; ++column) {
                // The two-dimensional array is addressed by one number, row * ARRAY_INDEX_STRIDE +
                // column. Each slot equal to 999999999 adds 1, so 2 rows of 8 give 16.
                emptySlots += kzl::Element(s.Self(var::_PathArr), row * ARRAY_INDEX_STRIDE + column) == 999999999;
            }
        }
        Note("emptyPathSlots", emptySlots);
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Texts, std::vector<std::string>{"UnitPar"});
    EXPECT_GE(Found("synch"), 0);
    // irandom includes its bound, so 8 itself is a legal start.
    EXPECT_LE(Found("synch"), 8);
    EXPECT_GE(Found("timeoutMax"), 28);
    EXPECT_LE(Found("timeoutMax"), 32);
    // A number equal to its own floor has no fraction: the time was cut to whole seconds.
    EXPECT_EQ(Found("timeout"), std::floor(Found("timeout")));
    // Units begin on layer 0, and their chain makes no call to SetDepthZSorted as those of blocks
    // and decorations do.
    EXPECT_EQ(Found("depth"), 0);
    EXPECT_EQ(Found("image_index"), 0);
    EXPECT_EQ(Found("image_speed"), 0);
    EXPECT_EQ(Found("enemies"), 1);
    // The list holds the created object's index, not its parent's.
    EXPECT_EQ(Found("enemy"), kObjTestUnit);
    EXPECT_EQ(Found("prey"), 0);
    EXPECT_EQ(Found("preds"), 0);
    EXPECT_EQ(Found("looks"), 0);
    EXPECT_EQ(Found("programme"), 1);
    EXPECT_EQ(Found("emptyPathSlots"), 16);
}

// With a fixed seed the chain draws choose(0, 180), choose(-1, 1), irandom(_SynchCountMax) and IR(28, 32), in
// that order and nothing more; the game speed sets the turn length.
TEST_F(UnitTreeRun, TheChainDrawsInItsOrderAndTheFacingsAreIndependent) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.Global(var::AIDiversity) = 0;
        for (double speed : {0.0, 1.0}) {
            s.Global(var::CfgGameSpeed) = speed;
            // The turn length also bounds the third draw, so the replay below needs the right one
            // for each speed.
            const double turn = speed == 0 ? 8 : 12;
            for (double seed : {1.0, 2.0, 3.0}) {
                // Seeding just before the creation makes the chain's first draw the first number
                // of the seed.
                random_set_seed(s, seed);
                const Value unit = Create(s, 64, 96, kObjTestUnit);
                // The same seed again, so the four draws below repeat what the chain drew. A draw
                // added or moved between them in the chain would shift the later ones and break
                // the match.
                random_set_seed(s, seed);
                const Value dir = fn::choose(s, 0, 180);
                const Value flip = fn::choose(s, -1, 1);
                const Value synch = fn::irandom(s, turn);
                const Value voice = kzl::CallScript(s, kzl_Script_IR, 28, 32);
                const bool same = kzl::Member(unit, var::_Dir) == dir && kzl::Member(unit, var::_ImageXFlip) == flip &&
                                  kzl::Member(unit, var::_SynchCount) == synch &&
                                  kzl::Member(unit, var::_UnitVoiceTimeoutMax) == voice &&
                                  kzl::Member(unit, var::_SynchCountMax) == turn;
                Note("same", same);
            }
        }
        // No seeding here: the generator carries on from the last replay, so the forty units draw
        // different facings.
        for (int i = 0; i < 40; ++i) {
            const Value unit = Create(s, 64, 96, kObjTestUnit);
            // Packs both draws into one number: direction 0 gives -1 or 1, direction 180 gives
            // 1799 or 1801 according to the flip.
            Note("facing", kzl::Member(unit, var::_Dir) * 10 + kzl::Member(unit, var::_ImageXFlip));
        }
    };
    game_testing::RunBoardObjectGame(1);
    std::set<double> facings;
    // Six entries are "same", from two speeds and three seeds, and each must be 1; the others are
    // facings, gathered in a set that drops repeats.
    for (const auto& [what, value] : Seen) {
        if (what == "same") {
            EXPECT_EQ(value, 1);
        } else {
            facings.insert(value);
        }
    }
    // All four pairs must turn up. If the flip followed the direction, only two of them would.
    EXPECT_EQ(facings, (std::set<double>{-1, 1, 1799, 1801}));
}

TEST_F(UnitTreeRun, BlocksAndDecorationsEndTheirChainsWithTheirOverrides) {
    // The members are read from outside after Create has returned, so this checks the finished
    // chain and needs no hook in the objects.
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        for (int object : {kObjTestBlock, kObjTestDeco}) {
            const Value made = Create(s, 64, 96, object);
            // The prefix keeps the two objects' entries apart, since Found returns the first match
            // for a name.
            const std::string kind = object == kObjTestBlock ? "block " : "deco ";
            Texts.push_back(game_testing::Text(kzl::Member(made, var::_Tag)));
            for (const auto& [name, slot] : std::vector<std::pair<std::string, var::Slot>>{
                     {"shadow", var::_ShadowScale}, {"type", var::_UnitType}, {"relation", var::_ThePlayerIsMy},
                     {"layer", var::_LayerId}, {"perSection", var::_UnitPerSectionMax}, {"sense", var::_Sense}}) {
                Note(kind + name, kzl::Member(made, slot));
            }
            // depth is a built-in variable of the instance and not one of the game's slots, so it
            // is read through the instance id.
            Note(kind + "depth", kzl::TargetVar(Value_GetInt32(made.Raw()), builtin_var::depth));
        }
    };
    game_testing::RunBoardObjectGame(1);
    // The block script sets no tag and keeps the root's; the decoration script writes its own.
    EXPECT_EQ(Texts, (std::vector<std::string>{"GrandPar", "DecoParent"}));
    EXPECT_EQ(Found("block shadow"), 0.5);
    EXPECT_EQ(Found("block type"), 64);
    EXPECT_EQ(Found("block relation"), 64);
    // Layer and section maximum are the root's values, untouched by the block script.
    EXPECT_EQ(Found("block layer"), 0);
    EXPECT_EQ(Found("block perSection"), 20);
    EXPECT_EQ(Found("block depth"), -111);  // the layer less the box's bottom, 96 + 15
    // Likewise the root's shadow scale, which the decoration script leaves alone while the block
    // script raises it to 0.5.
    EXPECT_EQ(Found("deco shadow"), 0.35);
    EXPECT_EQ(Found("deco type"), 32);
    EXPECT_EQ(Found("deco relation"), 32);
    EXPECT_EQ(Found("deco layer"), 1000000);
    // The same box bottom of 111 as the block's, taken from the decoration layer: 999889.
    EXPECT_EQ(Found("deco depth"), 1000000 - 111);
}

// RoomLeft 100, RoomRight 500, StageBottom 400: a decoration on a limit stays, one a pixel beyond it goes in that
// End Step, logged with Diagn on.
TEST_F(UnitTreeRun, ADecorationBeyondALimitLeavesInItsEndStep) {
    // Static so that the lambdas can use it without a capture, and therefore set to 0 by hand
    // before the run.
    static int made;
    made = 0;
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.Global(var::RoomLeft) = 100;
        s.Global(var::RoomRight) = 500;
        s.Global(var::StageBottom) = 400;
        // The line about a departing decoration is logged only while this is on, and the test
        // knows the departures from those lines alone.
        s.Global(var::Diagn) = 1;
        s.Global(var::MsgLog) = 0;
        s.Global(var::LogOnFile) = 0;
        // Four pairs, one for each limit, with the other coordinate well inside: the first of a
        // pair stands on the limit, the second one pixel beyond. The left limit is 100 - 64 = 36.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {36, 100}, {35, 100}, {500, 100}, {501, 100}, {200, 32}, {200, 31}, {200, 400}, {200, 401}}) {
            Create(s, x, y, kObjTestDeco);
        }
    };
    game_testing::TestDecoCreate = [](kzl::Scope& s) {
        fn::event_inherited(s);
        // Replaces the inherited tag after the chain has run and numbers the decorations from 0 in
        // order of creation, so the odd numbers are those beyond a limit.
        s.Self(var::_Tag) = Value("Deco") + fn::string(s, made++);
    };
    static std::vector<std::string> lines;
    lines.clear();
    // Collects the console's text; the lines are searched for the departures after the run.
    Console_SetLinkHook([](const char* text) { lines.emplace_back(text); });
    game_testing::RunBoardObjectGame(2);
    // Taken off before the checks so that later tests do not write into this list.
    Console_SetLinkHook(nullptr);
    std::vector<std::string> gone;
    for (const std::string& line : lines) {
        const size_t at = line.find("DIAGN Deco: ");
        // Skips the 12 characters of "DIAGN Deco: " and stops before the next ']'. Without a
        // bracket the length is huge and substr takes the rest of the line.
        if (at != std::string::npos) gone.push_back(line.substr(at + 12, line.find(']', at) - at - 12));
    }
    // Numbers 0, 2, 4 and 6 stand on their limits and must not appear. Each of the others appears
    // once, so it was gone before another End Step could log it again.
    EXPECT_EQ(gone, (std::vector<std::string>{"Deco1 is off screen", "Deco3 is off screen", "Deco5 is off screen",
                                              "Deco7 is off screen"}));
}

// The Destroy handlers of blocks and decorations free the look list, once.
TEST_F(UnitTreeRun, BlocksAndDecorationsFreeTheirLookListOnce) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        for (int object : {kObjTestBlock, kObjTestDeco}) {
            const Value made = Create(s, 64, 96, object);
            // The handle is kept before the instance goes, since its members cannot be read
            // afterwards.
            const Value looks = kzl::Member(made, var::_SpecList);
            fn::instance_destroy(s, made);
            // 2 is the list kind, as in the handler's own check; 0 means the handle no longer
            // names a list.
            Note("exists", fn::ds_exists(s, looks, 2));
            const Value again = Create(s, 64, 96, object);
            // Second case: the list is already gone when the Destroy handler runs, so the handler
            // has to find that out and leave it alone.
            fn::ds_list_destroy(s, kzl::Member(again, var::_SpecList));
            fn::instance_destroy(s, again);
        }
    };
    game_testing::RunBoardObjectGame(1);
    // One entry for each object under the same name, so all of Seen is walked; Found would look at
    // the block's alone.
    for (const auto& [what, value] : Seen) EXPECT_EQ(value, 0) << what;
}

TEST_F(UnitTreeRun, UserEventZeroTurnsTheTintWhite) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        const Value unit = Create(s, 64, 96, kObjTestUnit);
        // Any tint other than white would do; it makes sure the white found later was written by
        // the event.
        kzl::SetMember(unit, var::_ImageBlend, 255);
        CInstance* withSelf = s.self;
        CInstance* withOther = s.other;
        WithIterator it;
        // A user event runs as the instance that raises it, so the test first steps into the unit.
        // With_Begin swaps the two local pointers, not those of s, and returns how many instances
        // it found.
        if (With_Begin(&it, &withSelf, &withOther, Value_GetInt32(unit.Raw())) > 0) {
            kzl::Scope u(withSelf, withOther, "test");
            event_user(u, 0);
        }
        // Runs even when no instance was found, to close what With_Begin opened. The scope u has
        // ended by then.
        With_End(&it, &withSelf, &withOther);
        Note("blend", kzl::Member(unit, var::_ImageBlend));
    };
    game_testing::RunBoardObjectGame(1);
    // White again, 16777215, and no longer the 255 written before the event.
    EXPECT_EQ(Found("blend"), 16777215);
}

}  // namespace unit_tree_run_test
