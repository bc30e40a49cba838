// The built-in variables as compiled code reaches them (by id, through variable access), and the event and
// variable built-ins of the miscellaneous group.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/builtin_variables.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/value_conversion.h"
#include "core/variable_access.h"
#include "shell/builtins_registration.h"
#include "world/layer.h"
#include "world/run_state.h"
#include "world/script.h"
#include "world/testing/event_world.h"

namespace builtin_variables_test {

using core_testing::Arg;
using core_testing::Call;

// Filled by LogEvent while events run. SetUp empties it, and tests clear it between steps to look
// at one step alone.
std::vector<std::string> g_log;

// Takes type and subtype from the global CurrentEvent, so a line shows which event the runner
// believed it was in, such as "<id> ran 7,6" for type 7, subtype 6.
void LogEvent(CInstance* self, CInstance*) {
    g_log.push_back(std::to_string(self->id) + " ran " + std::to_string(CurrentEvent.eventType) + "," +
                    std::to_string(CurrentEvent.eventNumber));
}

// What x reads as in the code being run, and whether the read raised anything.
double g_xRead = 0;
// Declared ahead because the function table needs its address, while its body needs Read, which is
// defined further down.
void ReadX(CInstance* self, CInstance*);

// Code refers to these functions by position, so kLog and kReadX must follow the order of the
// entries.
const CompiledFunction kFunctions[] = {{"log", LogEvent, nullptr}, {"read_x", ReadX, nullptr}};
constexpr int32_t kLog = 0;
constexpr int32_t kReadX = 1;

bool Truth(const core_testing::Result& result) { return Value_GetBool(&result.v); }

// An unknown name fails the test but does not stop it; the negative id is still returned to the
// caller.
int32_t Id(const char* name) {
    const int32_t id = BuiltinVariable_Find(name);
    EXPECT_GE(id, 0) << name;
    return id;
}

// Answers whether the variable access accepted the write, which is how tests tell a refused write
// from one that was converted. A real holds no reference, so nothing is released afterwards.
bool Write(ZARaziduRira* self, const char* name, double x, int32_t index = kNoArrayIndex) {
    TaggedValue v;
    Value_InitReal(&v, x);
    return Variable_SetValue(self, Id(name), index, &v);
}

// The value read, as a real; NaN for any other kind.
double Read(ZARaziduRira* self, const char* name, int32_t index = kNoArrayIndex) {
    TaggedValue out;
    Value_InitUnset(&out);
    Variable_GetValue(self, Id(name), index, &out);
    // The number is taken out before the value is released. NaN compares unequal to everything, so
    // an undefined result cannot pass an EXPECT_EQ by accident and has to be tested with isnan.
    const double x = out.kind == VALUE_REAL ? out.real : std::nan("");
    Value_Release(&out);
    return x;
}

std::string ReadText(const char* name) {
    TaggedValue out;
    Value_InitUnset(&out);
    Variable_GetValue(GlobalObject, Id(name), kNoArrayIndex, &out);
    const char* text = Value_GetStringText(&out);
    // The text belongs to the value, so it is copied into a string before the release.
    std::string result = text != nullptr ? text : "<not a string>";
    Value_Release(&out);
    return result;
}

void ReadX(CInstance* self, CInstance*) { g_xRead = Read(self, "x"); }

// True when the last error shown was the argument error; forgets it, so that the next one is shown too.
bool TookArgumentError(const RaisedErrors& errors) {
    const bool found =
        errors.LastReport().find("illegal access of argument, argument is not provided to script") != std::string::npos;
    Error_EndedByError = false;
    // The global holds a reference to the text, so that is dropped before the pointer is cleared.
    // The search above has to come first, since it needs the report as it stood.
    SharedString_Unref(Error_LastText);
    Error_LastText = nullptr;
    return found;
}

// Both groups registered, a global object and a world with a room; everything is put back afterwards.
class BuiltinVariablesTest : public ::testing::Test {
protected:
    // The groups are registered before the initialisation that follows, and the old global object
    // is saved before a new one takes its place. Lives and health start at fixed values because
    // their events depend on the value before a write: a first write of -5 to health counts as a
    // fall from 100.
    void SetUp() override {
        g_log.clear();
        BuiltinVariables_RegisterGroups();
        BuiltinVariables_Init();
        m_savedGlobal = GlobalObject;
        Variable_ResetTables(3, 4);
        GlobalObject = ZARaziduRira_Alloc(3, VALUE_UNSET, false);
        run::lives = -1;
        run::health = 100;
        run::roomTransition = 0;
    }
    void TearDown() override {
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = m_savedGlobal;
        // Tests point these at arrays on their own stack, which are gone by now, so the pointer
        // must not survive into the next test.
        Script_CurrentArguments = nullptr;
        Script_CurrentArgumentCount = 0;
        BuiltinVariables_SetGroups({});
        BuiltinVariables_Init();
    }

    // An instance of a new object that logs the events given (type, subtype).
    CInstance* LoggingInstance(std::vector<std::pair<int32_t, int32_t>> events) {
        // The order matters: the object gets its events, the world is linked, and only then is the
        // instance made.
        const int32_t object = world.AddObject();
        for (auto [type, subtype] : events) world.AddEvent(object, type, subtype, kLog);
        world.Link();
        return Room_CreateInstance(CurrentRoom, 0, 0, object);
    }

    // Built with the fixture before SetUp and destroyed after TearDown, so both run while the
    // world and its room exist.
    EventWorld world{kFunctions};
    ZARaziduRira* m_savedGlobal = nullptr;
};

// One case: the writes are applied in order to a new instance, then a single variable is read and
// compared. The variable read is often not the one written, which shows how one write affects
// another.
struct RowCase {
    const char* label;
    std::vector<std::tuple<const char*, int32_t, double>> writes;  // name, index, value, in order
    const char* read;
    int32_t readIndex;
    double expected;
};

TEST_F(BuiltinVariablesTest, InstanceRowsConvertAndIndexAsTheirRulesSay) {
    constexpr int32_t none = kNoArrayIndex;
    // Some results by number: hspeed 3 and vspeed -4 give a speed of 5, the root of 9 + 16, and
    // direction 450 less a full turn of 360 is 90. Conversions differ by variable: alarms floor,
    // so -0.5 becomes -1, while mask_index rounds a half to the even neighbour, so 2.5 becomes 2.
    const std::vector<RowCase> cases = {
        {"alarm 12 is alarm 0", {{"alarm", 12, 5}}, "alarm", 0, 5},
        {"no index reads alarm 0", {{"alarm", 0, 7}}, "alarm", -1, 7},
        {"2.7 floors to 2", {{"alarm", 3, 2.7}}, "alarm", 3, 2},
        {"-0.5 floors to -1", {{"alarm", 3, -0.5}}, "alarm", 3, -1},
        {"visible 0.4 clears", {{"visible", none, 1}, {"visible", none, 0.4}}, "visible", none, 0},
        {"visible -1 sets", {{"visible", none, 0}, {"visible", none, -1}}, "visible", none, 1},
        {"timeline_running 0.5 clears", {{"timeline_running", none, 1}, {"timeline_running", none, 0.5}},
         "timeline_running", none, 0},
        {"timeline_running 1.5 sets", {{"timeline_running", none, 1.5}}, "timeline_running", none, 1},
        {"image_single -3 runs the animation",
         {{"image_speed", none, 0}, {"image_index", none, 1.5}, {"image_single", none, -3}}, "image_speed", none, 1},
        {"image_single -3 keeps the index", {{"image_index", none, 1.5}, {"image_single", none, -3}}, "image_index",
         none, 1.5},
        {"image_single 2 stops", {{"image_single", none, 2}}, "image_speed", none, 0},
        {"image_single 2 sets the index", {{"image_single", none, 2}}, "image_index", none, 2},
        {"image_single reads -1 while animating", {{"image_speed", none, 1}}, "image_single", none, -1},
        {"no path state: path_index", {}, "path_index", none, -1},
        {"no path state: path_speed", {}, "path_speed", none, 0},
        {"no path state: timeline_index", {}, "timeline_index", none, -1},
        {"no path state: timeline_speed", {}, "timeline_speed", none, -1},
        {"a time-line write makes the state", {{"timeline_position", none, 0}}, "timeline_speed", none, 1},
        {"path_index stays -1 with the state", {{"timeline_position", none, 0}}, "path_index", none, -1},
        {"path_position clamps", {{"path_position", none, 3}}, "path_position", none, 1},
        {"hspeed and vspeed give the speed", {{"hspeed", none, 3}, {"vspeed", none, -4}}, "speed", none, 5},
        {"direction 450 is 90", {{"direction", none, 450}}, "direction", none, 90},
        {"speed along 90 goes up", {{"direction", none, 90}, {"speed", none, 2}}, "vspeed", none, -2},
        {"mask_index rounds to even", {{"mask_index", none, 2.5}}, "mask_index", none, 2},
        {"x moves", {{"x", none, 12.5}}, "x", none, 12.5},
        {"no sprite: sprite_width", {{"image_xscale", none, 3}}, "sprite_width", none, 0},
        {"no sprite: image_number", {}, "image_number", none, 0},
    };
    const int32_t object = world.AddObject();
    world.Link();
    for (const RowCase& c : cases) {
        // Each case gets its own instance, so rows that expect the state of an untouched one, such
        // as path_index -1, do not depend on the rows before them.
        CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
        for (auto [name, index, value] : c.writes) Write(instance, name, value, index);
        EXPECT_EQ(Read(instance, c.read, c.readIndex), c.expected) << c.label;
    }
}

TEST_F(BuiltinVariablesTest, ADepthChangeIsQueuedOnceAndOnlyWhenTheDepthChanges) {
    const int32_t object = world.AddObject();
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    // Empties the queue first, so the counts below come from the writes alone.
    PendingInstanceList_Clear(&Instance_DepthChangeList);
    Write(instance, "depth", instance->depth);
    EXPECT_EQ(Instance_DepthChangeList.count, 0);
    Write(instance, "depth", 5);
    Write(instance, "depth", 7);
    // The change to 5 queues the instance; the change to 7 finds it queued already and adds no
    // second entry, though the depth itself is the last one written.
    EXPECT_EQ(Instance_DepthChangeList.count, 1);
    EXPECT_EQ(Read(instance, "depth"), 7);
}

TEST_F(BuiltinVariablesTest, TheLayerRowMovesTheInstanceAndNamesOnlyLayersOfTheRoomData) {
    const int32_t object = world.AddObject();
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    CLayer* layer = Layer_Create(CurrentRoom, 20, "Things");
    // Unlike the layer above, this one is made for a depth. The instance can be moved to it, but
    // the variable then reads -1.
    CLayer* dynamic = Layer_CreateDynamic(CurrentRoom, 40);

    Write(instance, "layer", layer->id);
    EXPECT_EQ(Read(instance, "layer"), layer->id);
    Write(instance, "layer", dynamic->id);
    EXPECT_EQ(Read(instance, "layer"), -1) << "a layer made for a depth";
    Write(instance, "layer", 9999.7);
    EXPECT_EQ(Read(instance, "layer"), -1) << "no such layer";
    // Reading gives -1, yet the field keeps what was written: 9999.7 is stored as 9999, while the
    // on-layer flag is clear.
    EXPECT_EQ(instance->layer, 9999) << "the id is kept, truncated";
    EXPECT_EQ(instance->flags & INSTANCE_ON_LAYER, 0u);
}

TEST_F(BuiltinVariablesTest, TheBlendAndAlphaSettersKeepThePlainDrawingFlag) {
    const int32_t object = world.AddObject();
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    Write(instance, "image_blend", 0xFF);
    // The flag holds only while blend and alpha both leave the image as it is. A blend of 0xFF
    // clears it, white (0xFFFFFF) with alpha untouched sets it again, and an alpha of 0.5 clears
    // it once more.
    EXPECT_EQ(instance->flags & INSTANCE_PLAIN_DRAW, 0u);
    Write(instance, "image_blend", 0xFFFFFF);
    EXPECT_NE(instance->flags & INSTANCE_PLAIN_DRAW, 0u);
    Write(instance, "image_alpha", 0.5);
    EXPECT_EQ(instance->flags & INSTANCE_PLAIN_DRAW, 0u);
}

TEST_F(BuiltinVariablesTest, InstanceRowsThroughTheGlobalObjectReadUndefinedAndWriteNothing) {
    RaisedErrors errors;
    TaggedValue out;
    Value_InitUnset(&out);
    // The read reports success and delivers undefined, while the writes below answer false.
    // Neither counts as a script error, so the error list stays empty.
    EXPECT_TRUE(Variable_GetValue(GlobalObject, Id("x"), kNoArrayIndex, &out));
    EXPECT_EQ(out.kind, VALUE_UNDEFINED);
    EXPECT_FALSE(Write(GlobalObject, "x", 4));
    EXPECT_FALSE(Write(GlobalObject, "alarm", 4, 0));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(BuiltinVariablesTest, RoomCreationCodeWithoutTheCollectorReadsTheTemporaryInstance) {
    // A value the read should not give, so the 0 expected below proves that the code ran and found
    // an x.
    g_xRead = -1;
    CCode code(kReadX, 0);
    Code_ExecuteUnbound(&code);
    EXPECT_EQ(g_xRead, 0);
}

TEST_F(BuiltinVariablesTest, ArgumentsReadWithinTheFrameAndRefuseEverythingPastIt) {
    RaisedErrors errors;
    TaggedValue frame[2];
    Value_InitReal(&frame[0], 10);
    Value_InitReal(&frame[1], 20);
    // The globals point straight into this local array, so a write through the variable shows up
    // in frame.
    Script_CurrentArguments = frame;
    Script_CurrentArgumentCount = 2;
    EXPECT_EQ(Read(GlobalObject, "argument1"), 20);
    EXPECT_EQ(Read(GlobalObject, "argument_count"), 2);
    // Past the count of 2 the two forms differ: argument2 quietly reads as undefined, while
    // argument with index 2 reads as undefined and raises the error.
    EXPECT_TRUE(std::isnan(Read(GlobalObject, "argument2"))) << "undefined";
    EXPECT_FALSE(TookArgumentError(errors));
    EXPECT_TRUE(std::isnan(Read(GlobalObject, "argument", 2)));
    EXPECT_TRUE(TookArgumentError(errors));

    // Index 20 is outside the argument range, so it addresses argument 0.
    Script_CurrentArgumentCount = 1;
    EXPECT_TRUE(Write(GlobalObject, "argument", 5, 20));
    EXPECT_EQ(frame[0].real, 5);
    // With the count at 1 the second slot lies outside the frame, and the write to argument 0 must
    // leave it alone.
    EXPECT_EQ(frame[1].real, 20);
}

TEST_F(BuiltinVariablesTest, AScriptWithoutArgumentsRefusesEveryArgumentWrite) {
    RaisedErrors errors;
    Script_CurrentArguments = nullptr;  // a write past the count would touch memory that is not there
    Script_CurrentArgumentCount = 0;
    // Four ways to address an argument: a numbered name, an index out of range, a numbered name
    // with an index, and the array name without one. With a count of 0 even argument 0 is refused.
    for (auto [name, index] : {std::pair{"argument0", kNoArrayIndex}, std::pair{"argument", 20},
                               std::pair{"argument15", 3}, std::pair{"argument", kNoArrayIndex}}) {
        EXPECT_FALSE(Write(GlobalObject, name, 5, index)) << name << " " << index;
        // Called in each round also for its side effect: it clears the last error, without which
        // the next one would not be shown.
        EXPECT_TRUE(TookArgumentError(errors)) << name << " " << index;
    }
}

TEST_F(BuiltinVariablesTest, LivesAndHealthRunTheirEventsWhenTheyRunOut) {
    CInstance* instance = LoggingInstance({{EVENT_OTHER, 6}, {EVENT_OTHER, 9}});
    const std::string lives = std::to_string(instance->id) + " ran 7,6";
    const std::string health = std::to_string(instance->id) + " ran 7,9";

    Write(GlobalObject, "lives", 3);
    Write(GlobalObject, "lives", 0);
    // The event belongs to the step from above zero to zero, so writing 0 again runs nothing and
    // the log keeps one line.
    Write(GlobalObject, "lives", 0);
    EXPECT_EQ(g_log, std::vector<std::string>{lives});
    Write(GlobalObject, "lives", 1);
    // 0.4 is stored as 0, so coming from 1 it counts as running out and adds the second line.
    Write(GlobalObject, "lives", 0.4);
    EXPECT_EQ(Read(GlobalObject, "lives"), 0);
    EXPECT_EQ(g_log.size(), 2u);

    g_log.clear();
    // Falls from the 100 set in SetUp to below zero, which runs the event once; going from 10 to 0
    // below runs it again.
    Write(GlobalObject, "health", -5);
    EXPECT_EQ(g_log, std::vector<std::string>{health});
    Write(GlobalObject, "health", 10);
    Write(GlobalObject, "health", 0);
    EXPECT_EQ(g_log.size(), 2u);
    EXPECT_EQ(Read(GlobalObject, "health"), 0);
}

TEST_F(BuiltinVariablesTest, GlobalRows) {
    RaisedErrors errors;
    CurrentRoom->speed = 30;
    // 0.4 rounds to 0 and is refused with an error, so the speed keeps its 30.
    EXPECT_FALSE(Write(GlobalObject, "room_speed", 0.4));
    EXPECT_NE(errors.LastReport().find("Trying to set the room speed to a value <= 0."), std::string::npos);
    EXPECT_EQ(Read(GlobalObject, "room_speed"), 30);
    EXPECT_TRUE(Write(GlobalObject, "room_speed", 1.7));
    EXPECT_EQ(CurrentRoom->speed, 1) << "passes the check as 2, stored truncated";

    const int32_t object = world.AddObject();
    world.Link();
    Room_CreateInstance(CurrentRoom, 0, 0, object);
    Room_CreateInstance(CurrentRoom, 0, 0, object);
    const double count = Read(GlobalObject, "instance_count");
    EXPECT_EQ(count, 2);
    // With two instances the valid indices are 0 and 1; on either side of them the answer is -4
    // rather than an error.
    EXPECT_EQ(Read(GlobalObject, "instance_id", 2), -4);
    EXPECT_EQ(Read(GlobalObject, "instance_id", -1), -4);
    EXPECT_EQ(Read(GlobalObject, "instance_id", 1), CurrentRoom->activeInstances.first->next->id);

    Write(GlobalObject, "transition_kind", 5);
    EXPECT_EQ(Read(GlobalObject, "transition_kind"), 0);
    // Index 8 falls outside the backgrounds and addresses entry 0, and index 9 does the same for
    // the views below.
    Write(GlobalObject, "background_visible", 1, 8);
    EXPECT_TRUE(CurrentRoom->backgrounds[0].visible);
    Write(GlobalObject, "view_xview", 64, 9);
    EXPECT_EQ(CurrentRoom->views[0].xview, 64.0f);
    Write(GlobalObject, "score", 2.5);
    EXPECT_EQ(Read(GlobalObject, "score"), 2);
    EXPECT_FALSE(Write(GlobalObject, "fps", 99));

    const std::string saved = runner::WorkingDirectory;
    // The variable has to end in a separator whether the folder is stored without one, with one,
    // or is empty.
    for (const char* folder : {"/games/kilnar", "/games/kilnar/", ""}) {
        runner::WorkingDirectory = folder;
        const std::string text = ReadText("working_directory");
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(text.back() == '/' || text.back() == '\\') << text;
    }
    runner::WorkingDirectory = saved;
}

TEST_F(BuiltinVariablesTest, CaptionsAndTheLastErrorKeepTheStringTheyWereGiven) {
    TaggedValue text;
    Value_InitUndefined(&text);
    Value_MakeString(&text, "Lives: ");
    Variable_SetValue(GlobalObject, Id("caption_lives"), kNoArrayIndex, &text);
    // Compares pointers: the caption shares the string it was given and makes no copy. Reading it
    // after the local value is released shows that it holds a reference of its own.
    EXPECT_EQ(run::captionLives, text.str);
    Value_Release(&text);
    EXPECT_EQ(ReadText("caption_lives"), "Lives: ");
    Write(GlobalObject, "caption_lives", 3);
    EXPECT_EQ(ReadText("caption_lives"), "Lives: ") << "a value that is not a string changes nothing";
    // The global's reference outlives the fixture's clean-up, so the test drops it here.
    SharedString_Unref(run::captionLives);
    run::captionLives = nullptr;
}

TEST_F(BuiltinVariablesTest, EventBuiltinsRunEventsOfSelf) {
    const int32_t parent = world.AddObject();
    const int32_t child = world.AddObject(parent);
    const int32_t orphan = world.AddObject();
    world.AddEvent(parent, EVENT_STEP, 0, kLog);
    world.AddEvent(child, EVENT_STEP, 0, kLog);
    world.AddEvent(child, EVENT_OTHER, 13, kLog);
    world.AddEvent(orphan, EVENT_STEP, 0, kLog);
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, child);
    const std::string id = std::to_string(instance->id);

    // User event 3 is subtype 10 + 3 = 13 of EVENT_OTHER, which the log shows as 7,13.
    Call("event_user", {3}, instance);
    EXPECT_EQ(g_log, std::vector<std::string>{id + " ran 7,13"});

    g_log.clear();
    // event_inherited works out what to run from CurrentEvent, not from the instance alone, so the
    // test first sets up a step event of the child as if it were running.
    CurrentEvent = CurrentEventState{child, EVENT_STEP, 0};
    Call("event_inherited", {}, instance);
    EXPECT_EQ(g_log, std::vector<std::string>{id + " ran 3,0"}) << "the parent's step";

    g_log.clear();
    // The instance is still of the child, but the running event now belongs to an object without a
    // parent, so there is nothing to inherit and the call gives undefined.
    CurrentEvent = CurrentEventState{orphan, EVENT_STEP, 0};
    const core_testing::Result result = Call("event_inherited", {}, instance);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(result.v.kind, VALUE_UNDEFINED);
}

TEST_F(BuiltinVariablesTest, VariableBuiltinsByName) {
    const core_testing::Result unknown = Call("variable_global_get", {"never_seen_anywhere"});
    EXPECT_EQ(unknown.v.kind, VALUE_UNDEFINED);
    EXPECT_FALSE(Truth(Call("variable_global_exists", {"never_seen_either"})));
    EXPECT_EQ(Variable_GlobalNameFind("never_seen_either"), -1) << "a test does not enter the name";
    // Setting enters a new name into the global name table, where the lookup then finds it;
    // testing for existence above did not.
    Call("variable_global_set", {"entered_now", 4});
    EXPECT_GE(Variable_GlobalNameFind("entered_now"), 0);
    EXPECT_EQ(Call("variable_global_get", {"entered_now"}).v.real, 4);

    EXPECT_EQ(Call("variable_global_get", {"x"}).v.kind, VALUE_UNDEFINED) << "an instance variable";
    // Built-in variables that belong to the game as a whole can be reached by name as well: room
    // reads the current room index. It is put back to -1 afterwards.
    run::currentRoomIndex = 3;
    EXPECT_EQ(Call("variable_global_get", {"room"}).v.real, 3);
    run::currentRoomIndex = -1;

    const int32_t object = world.AddObject();
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    // The instance has no variables of its own yet, for which the count below is -1 rather than 0.
    // Built-in ones such as x can still be set and read by name.
    ASSERT_EQ(instance->members, nullptr);
    EXPECT_EQ(Call("variable_instance_names_count", {instance->id}).v.real, -1);
    EXPECT_EQ(Call("variable_instance_get", {-1, "x"}).v.kind, VALUE_UNDEFINED) << "self is not an instance id";
    Call("variable_instance_set", {instance->id, "x", 9});
    EXPECT_EQ(Call("variable_instance_get", {instance->id, "x"}).v.real, 9);
    // Takes an object index here instead of an instance id, and finds x through the object's
    // instance.
    EXPECT_TRUE(Truth(Call("variable_instance_exists", {object, "x"})));
}

}  // namespace builtin_variables_test
