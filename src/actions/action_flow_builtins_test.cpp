// The question, flow and score actions: the dice, the number comparisons, the counters with their events, and the
// web page opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/testing/action_world.h"
#include "core/random.h"
#include "platform/platform_info.h"
#include "world/instance_lifecycle.h"
#include "world/run_state.h"

namespace action_flow_builtins_test {

// The event handlers are plain functions with no object of their own, so they count into globals,
// which SetUp sets back to 0.
int g_noMoreLives = 0;
int g_noMoreHealth = 0;

void NoMoreLives(CInstance*, CInstance*) { ++g_noMoreLives; }
void NoMoreHealth(CInstance*, CInstance*) { ++g_noMoreHealth; }

// Each value is an index into kFunctions, so the two lists must keep the same order.
enum Function { kNoMoreLives, kNoMoreHealth };
const CompiledFunction kFunctions[] = {{"lives", NoMoreLives, nullptr}, {"health", NoMoreHealth, nullptr}};

class FlowActions : public testing::Test {
protected:
    // One watcher instance plays two parts: it receives the events that the counters raise, and it
    // is the self of each action call. The numbers 6 and 9 must match the constants in
    // action_flow_builtins.cpp. The events are added before Link, and the instance is created
    // afterwards at (100, 100), which the alignment test relies on.
    void SetUp() override {
        g_noMoreLives = g_noMoreHealth = 0;
        const int32_t watcher = world.Collision().AddObject(kBox32, false);
        world.Events().AddEvent(watcher, EVENT_OTHER, 6, kNoMoreLives);
        world.Events().AddEvent(watcher, EVENT_OTHER, 9, kNoMoreHealth);
        world.Events().Link();
        self = Command_CreateInstance(watcher, 100, 100);
    }
    // The counters are global, so they are put back for the tests that follow.
    void TearDown() override {
        run::score = 0;
        run::lives = -1;
        run::health = 100;
    }

    double Call(const char* name, std::initializer_list<core_testing::Arg> args) {
        return ActionWorld::Call(name, args, self);
    }

    ActionWorld world{kFunctions};
    CInstance* self = nullptr;
};

TEST_F(FlowActions, DiceOfTwoComeUpAboutHalfTheTimeAndOfOneAlways) {
    // With a fixed seed the count is the same on each run. About 1000 hits are expected with a
    // standard deviation near 22, so the limits of 900 and 1100 leave more than four deviations on
    // either side.
    Random_SetSeed(1234);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) hits += static_cast<int>(Call("action_if_dice", {2}));
    EXPECT_GT(hits, 900);
    EXPECT_LT(hits, 1100);
    for (double sides : {1.0, 0.5, 0.0}) {
        for (int i = 0; i < 50; ++i) EXPECT_EQ(Call("action_if_dice", {sides}), 1) << sides;
    }
}

TEST_F(FlowActions, LosingTheLastLifeRunsNoMoreLivesOnce) {
    // Lives are first raised to 1, since the event needs a value above 0 to fall from.
    Call("action_set_life", {1});
    Call("action_set_life", {0});
    EXPECT_EQ(g_noMoreLives, 1);
    ActionRelative = true;
    Call("action_set_life", {-1});
    EXPECT_EQ(run::lives, -1);
    EXPECT_EQ(g_noMoreLives, 1) << "from 0 to -1 the event does not run again";
    // The relative flag is still on, so this adds to the starting health: 100 - 150 = -50. One
    // action passes 0 by a wide margin and still raises a single event.
    Call("action_set_health", {-150});
    EXPECT_EQ(run::health, -50);
    EXPECT_EQ(g_noMoreHealth, 1);
}

TEST_F(FlowActions, NumberQuestionsCompareTheCurrentValue) {
    // 40 set and 2 added give 42, the score that the cases below compare against.
    Call("action_set_score", {40});
    ActionRelative = true;
    Call("action_set_score", {2});
    ActionRelative = false;
    struct Case {
        double value, operation, answer;
    };
    // Operations 0 and 7 both test equality, 1 asks whether 42 is smaller than the value and 2
    // whether it is larger. The last case shows that smaller is strict: 42 is not smaller than 42.
    for (const Case c : {Case{42, 0, 1}, Case{42, 7, 1}, Case{41, 7, 0}, Case{50, 1, 1}, Case{40, 2, 1},
                         Case{42, 1, 0}}) {
        EXPECT_EQ(Call("action_if_score", {c.value, c.operation}), c.answer) << c.value << " op " << c.operation;
    }
    EXPECT_EQ(Call("action_if_variable", {"abc", "abc", 3}), 1);
    EXPECT_EQ(Call("action_if_variable", {"abc", "abd", 4}), 0);
    EXPECT_EQ(Call("action_if_variable", {1, 2, 1}), 1);
    EXPECT_EQ(Call("action_if_variable", {2, 2, 9}), 1) << "an unlisted code tests equality";
    EXPECT_EQ(Call("action_if_number", {self->objectIndex, 1, 0}), 1);
}

TEST_F(FlowActions, AlignmentAndPlaceQuestions) {
    EXPECT_EQ(Call("action_if_aligned", {0, 0}), 1);
    // Both axes must fit: y = 100 is a multiple of 50, but x = 100 is 4 away from 96, the nearest
    // multiple of 32.
    EXPECT_EQ(Call("action_if_aligned", {32, 50}), 0);
    EXPECT_EQ(Call("action_if_aligned", {50, 25}), 1);
    EXPECT_EQ(Call("action_if_empty", {300, 300, 1}), 1);
    // From here positions are offsets from self, so (10, 0) means (110, 100), a place that
    // overlaps where self stands now.
    ActionRelative = true;
    EXPECT_EQ(Call("action_if_collision", {10, 0, 1}), 0) << "self is never its own obstacle";
    EXPECT_EQ(Call("action_if_object", {self->objectIndex, 0, 0}), 0);
}

TEST_F(FlowActions, OnlyWebAddressesAreHandedToThePlatformOpener) {
    // Static storage lets the lambda below use the list without capturing it; it is cleared
    // because it would otherwise keep entries if the test is repeated.
    static std::vector<std::string> opened;
    opened.clear();
    Platform_SetUrlOpener([](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return true;
    });
    Call("action_webpage", {"https://example.org/help"});
    EXPECT_TRUE(world.NothingReported());
    Call("action_webpage", {"file:///etc/passwd"});
    EXPECT_TRUE(world.Reported("Failed to open the webpage."));
    // The test's opener is removed before the last check, so it does not stay installed for other
    // tests.
    Platform_SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/help"}));
}

TEST_F(FlowActions, CaptionsAreKeptAsCopies) {
    Call("action_set_caption", {1, "Points: ", 0, "Lives#", 1, "Health: "});
    EXPECT_TRUE(run::showScore);
    EXPECT_FALSE(run::showLives);
    EXPECT_STREQ(run::captionScore->text, "Points: ");
    EXPECT_STREQ(run::captionLives->text, "Lives\n") << "old-format texts turn # into a line break";
    // Empty texts replace the old captions with records holding an empty string, not with null
    // pointers, so the text can still be read afterwards.
    Call("action_set_caption", {0, "", 0, "", 0, ""});
    EXPECT_STREQ(run::captionScore->text, "");
}

}  // namespace action_flow_builtins_test
