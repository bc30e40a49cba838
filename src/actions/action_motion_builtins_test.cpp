// The motion and instance actions on instances of a collision world: action_move's direction text, the relative
// rule, alarms, timelines, creation, destruction and the sprite actions.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "actions/testing/action_world.h"
#include "core/random.h"
#include "motion/instance_motion.h"
#include "world/instance_lifecycle.h"

namespace action_motion_builtins_test {

// Event functions are plain functions with no way to reach the fixture, so they report through
// this global; SetUp empties it before each test.
std::vector<std::string> g_log;

void Destroy(CInstance*, CInstance*) { g_log.push_back("destroy"); }
void CleanUp(CInstance*, CInstance*) { g_log.push_back("cleanup"); }
// Records the motion as it stands while the create event runs, cut to whole numbers, so the text
// shows whether speed and direction were set beforehand.
void Create(CInstance* self, CInstance*) {
    g_log.push_back("create speed " + std::to_string(static_cast<int>(self->speed)) + " direction " +
                    std::to_string(static_cast<int>(self->direction)));
}

// The values are the positions in kFunctions and are what AddEvent receives, so the two lists must
// keep the same order.
enum Function { kDestroy, kCleanUp, kCreate };
const CompiledFunction kFunctions[] = {
    {"destroy", Destroy, nullptr}, {"cleanup", CleanUp, nullptr}, {"create", Create, nullptr}};

class MotionActions : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The mover has a sprite but no events and so logs nothing; the second object has events
        // but no sprite. Tests that read the log create the second one themselves.
        mover = world.Collision().AddObject(kBox32, false);
        logged = world.Collision().AddObject(-1, false);
        world.Events().AddEvent(logged, EVENT_DESTROY, 0, kDestroy);
        world.Events().AddEvent(logged, EVENT_CLEAN_UP, 0, kCleanUp);
        world.Events().AddEvent(logged, EVENT_CREATE, 0, kCreate);
        world.Events().Link();
        self = Command_CreateInstance(mover, 100, 100);
    }

    double Call(const char* name, std::initializer_list<core_testing::Arg> args) {
        return ActionWorld::Call(name, args, self);
    }

    // Its constructor and destructor both clear ActionRelative, so a test may end with the flag
    // still set without changing the next one.
    ActionWorld world{kFunctions};
    int32_t mover = -1, logged = -1;
    // Call reads this pointer each time, so a test that assigns another instance redirects its
    // later calls.
    CInstance* self = nullptr;
};

TEST_F(MotionActions, TheMiddleCellStopsAndABadTextIsReported) {
    // A direction other than 0 is set first, so the check below shows that the middle cell resets
    // the direction as well as the speed.
    CInstance_SetDirection(self, 90);
    CInstance_SetSpeed(self, 5);
    Call("action_move", {"000010000", 3});
    EXPECT_EQ(self->speed, 0);
    EXPECT_EQ(self->direction, 0);
    CInstance_SetSpeed(self, 5);
    Call("action_move", {"000000000", 3});
    EXPECT_EQ(self->speed, 5) << "no '1': nothing";
    // Eight characters instead of nine: the text is refused and the speed stays at 5.
    Call("action_move", {"00001000", 3});
    EXPECT_TRUE(world.Reported("Wrong argument to action_move()."));
    EXPECT_EQ(self->speed, 5);
}

TEST_F(MotionActions, NineOnesPickEveryCellAndSpeedIsRelativeWhenAsked) {
    // The fixed seed makes the draws, and so the stop count, repeatable.
    Random_SetSeed(7);
    std::set<int> directions;
    int stops = 0;
    for (int i = 0; i < 400; ++i) {
        // Clearing the speed each round means that a speed of 0 after the call can only come from
        // the middle cell.
        CInstance_SetSpeed(self, 0);
        Call("action_move", {"111111111", 2});
        if (self->speed == 0) {
            ++stops;
        } else {
            directions.insert(static_cast<int>(self->direction));
        }
    }
    EXPECT_EQ(directions, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));
    // With nine equally likely cells, 400 draws give about 44 stops; the bounds leave wide room on
    // both sides.
    EXPECT_GT(stops, 20);
    EXPECT_LT(stops, 80);
    Call("action_move", {"000001000", 2});
    ActionRelative = true;
    // The previous call left speed 2 in this same direction, so adding 3 gives 5.
    Call("action_move", {"000001000", 3});
    EXPECT_EQ(self->speed, 5);
}

TEST_F(MotionActions, RelativeValuesAndPositionsAddToTheCurrentOnes) {
    ActionRelative = true;
    Call("action_move_to", {10, -20});
    EXPECT_EQ(self->x, 110);
    EXPECT_EQ(self->y, 80);
    Call("action_set_hspeed", {3});
    Call("action_set_hspeed", {3});
    EXPECT_EQ(self->hspeed, 6);
    Call("action_set_gravity", {10, 0.5});
    // The angle is relative too: 10 is added to a starting gravity direction of 270, while 0.5 is
    // added to a gravity of 0.
    EXPECT_EQ(self->gravityDirection, 280);
    EXPECT_EQ(self->gravity, 0.5);
    ActionRelative = false;
    // Goes back from (110, 80) to the point where SetUp created the instance.
    Call("action_move_start", {});
    EXPECT_EQ(self->x, 100);
    EXPECT_EQ(self->y, 100);
}

TEST_F(MotionActions, ARelativeAlarmThatIsOffIsSetToTheValue) {
    ActionRelative = true;
    Call("action_set_alarm", {30, 2});
    EXPECT_EQ(self->alarms[2], 30);
    // The alarm is running now, so the value is added: 30 + 5 = 35. In the first call it was off
    // and counted as nothing.
    Call("action_set_alarm", {5, 2});
    EXPECT_EQ(self->alarms[2], 35);
    Call("action_set_alarm", {5, 12});  // no such alarm: ignored
    ActionRelative = false;
    Call("action_set_alarm", {5, 2});
    EXPECT_EQ(self->alarms[2], 5);
}

TEST_F(MotionActions, RelativeTimelineSettingsStartFromMinusOneWithoutState) {
    ActionRelative = true;
    Call("action_set_timeline_speed", {3});
    // The state is made by the call above, and the lines below dereference it, so the test must
    // stop here if it is null. With no earlier state the speed counts from -1: -1 + 3 = 2.
    ASSERT_NE(self->pathState, nullptr);
    EXPECT_EQ(self->pathState->timelineSpeed, 2);
    ActionRelative = false;
    Call("action_timeline_set", {4, 10, 1, 1});
    EXPECT_EQ(self->pathState->timelineIndex, 4);
    EXPECT_EQ(self->pathState->timelinePosition, 10);
    EXPECT_EQ(self->flags & INSTANCE_TIMELINE_RUNNING, 0u) << "do not start";
    EXPECT_NE(self->flags & INSTANCE_TIMELINE_LOOP, 0u);
    Call("action_timeline_start", {});
    EXPECT_NE(self->flags & INSTANCE_TIMELINE_RUNNING, 0u);
    // Stopping also rewinds, from position 10 to 0.
    Call("action_timeline_stop", {});
    EXPECT_EQ(self->pathState->timelinePosition, 0);
    EXPECT_EQ(self->flags & INSTANCE_TIMELINE_RUNNING, 0u);
}

TEST_F(MotionActions, KillingTwiceRunsDestroyOnce) {
    self = Command_CreateInstance(logged, 0, 0);
    // Drops whatever the creation logged, leaving only the entries of the two kills.
    g_log.clear();
    Call("action_kill_object", {});
    Call("action_kill_object", {});
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy", "cleanup"}));
    // The instance can still be read here because killing marks it rather than freeing it at once.
    EXPECT_NE(self->flags & INSTANCE_MARKED, 0u);
}

TEST_F(MotionActions, WrapThreeDoesNothing) {
    // Outside the room on both axes, so a wrap along either one would show.
    CInstance_SetPosition(self, -200, -200);
    Call("action_wrap", {3});
    EXPECT_EQ(self->x, -200);
    EXPECT_EQ(self->y, -200);
    // Mode 0 wraps horizontally only: x changes and y stays.
    Call("action_wrap", {0});
    EXPECT_NE(self->x, -200);
    EXPECT_EQ(self->y, -200);
}

TEST_F(MotionActions, RandomCreationAmongMissingObjectsIsSilent) {
    const int32_t before = CurrentRoom->activeInstances.count;
    Call("action_create_object_random", {900, 901, 902, 903, 0, 0});
    EXPECT_EQ(CurrentRoom->activeInstances.count, before);
    EXPECT_TRUE(world.NothingReported());
    // One of the four objects exists, and exactly one instance is expected, so the missing three
    // must not use up the choice.
    Call("action_create_object_random", {900, logged, 902, 903, 5, 6});
    EXPECT_EQ(CurrentRoom->activeInstances.count, before + 1);
    Call("action_create_object", {904, 0, 0});
    EXPECT_TRUE(world.Reported("Creating instance for non-existing object: 904"));
}

TEST_F(MotionActions, AMovingCreationHasItsMotionBeforeItsCreateEventRuns) {
    // Were the motion set after the create event, the log would read speed 0.
    Call("action_create_object_motion", {logged, 0, 0, 4, 90});
    EXPECT_EQ(g_log, (std::vector<std::string>{"create speed 4 direction 90"}));
}

TEST_F(MotionActions, SpriteActions) {
    // The last argument, 3, mirrors both axes, turning scales 2 and 3 into -2 and -3.
    Call("action_sprite_transform", {2, 3, 45, 3});
    EXPECT_EQ(self->imageXscale, -2);
    EXPECT_EQ(self->imageYscale, -3);
    EXPECT_EQ(self->imageAngle, 45);
    // Back to scale 1 and angle 0, so that the colour alone decides the plain-draw flag in the
    // next checks.
    Call("action_sprite_transform", {1, 1, 0, 0});
    Call("action_sprite_colour", {0xFFFFFF, 1});
    EXPECT_NE(self->flags & INSTANCE_PLAIN_DRAW, 0u);
    Call("action_sprite_colour", {0x00FF00, 1});
    EXPECT_EQ(self->flags & INSTANCE_PLAIN_DRAW, 0u);
    Call("action_sprite_set", {kPrecise4, 1, 0.5});
    EXPECT_EQ(self->spriteIndex, kPrecise4);
    EXPECT_EQ(self->imageIndex, 1);
    EXPECT_EQ(self->imageSpeed, 0.5);
    Call("action_set_sprite", {77, 2});
    EXPECT_TRUE(world.Reported("Setting instance to non-existing sprite: 77"));
    EXPECT_EQ(self->spriteIndex, kPrecise4);
    Call("action_set_sprite", {kBox32, 2});
    EXPECT_EQ(self->imageXscale, 2);
    EXPECT_EQ(self->imageYscale, 2);
}

TEST_F(MotionActions, TheStepActionsTakeRelativeGoals) {
    ActionRelative = true;
    // The goal becomes (110, 100), so a step of 4 leads right to 104; read as absolute, (10, 0)
    // would lead left.
    Call("action_linear_step", {10, 0, 4, 0});
    EXPECT_EQ(self->x, 104);
    ActionRelative = false;
    Call("action_potential_step", {self->x + 100, 100, 4, 0});
    EXPECT_EQ(self->x, 108);
}

TEST(ActionRegistration, EveryNameIsRegisteredOnce) {
    ActionWorld world({});
    size_t count = 0;
    // Adding or removing an entry in one of these groups changes the total, so the expected number
    // must change with it.
    for (auto group : {ActionMotionBuiltins(), ActionFlowBuiltins(), ActionDrawingBuiltins()}) count += group.size();
    EXPECT_EQ(count, 136u);
    int32_t id = -1;
    EXPECT_TRUE(Function_Find("action_highscore", id));
    // Call answers NaN when the result is not a real, so this expects the action to return no
    // number.
    EXPECT_TRUE(std::isnan(ActionWorld::Call("action_draw_font_old", {1, 2, 3, 4, 5, 6})));
}

}  // namespace action_motion_builtins_test
