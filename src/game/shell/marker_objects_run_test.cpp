// The board's markers placed by a room in a headless run: the abstract markers take only their parent's Create and
// never its step or draw; the gate and the portal end as plain board objects, shown only in debug mode, and free
// their look list when destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/marker_objects.h"
#include "game/testing/board_object_game.h"
#include "game_asset_indices.h"

namespace marker_objects_run_test {

using game_testing::BoardTestEvent;
using game_testing::BoardTestObject;
using kzl::Value;

// Indices of the objects that exist only in this test. They must stay clear of the other objects
// in the same run, such as the abstract markers at 35 to 37.
constexpr int kObjObserver = 6;
constexpr int kObjRecordingParent = 7;
constexpr int kObjPlainChild = 8;

// Set by a test before its run and called from each step of the observer object, so a test that
// wants a single look must count or remember its calls itself.
std::function<void(kzl::Scope&)> Observe;
std::vector<std::string> ParentRuns;  // "<event> <object index>", one per run of the recording parent's handlers

// The observer's step runs the test's look at the board.
void ObserverStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "ObserverStep");
    if (Observe) Observe(s);
}

// A handler is a plain function pointer and cannot carry state, so the event's name is bound as a
// template argument. The index recorded is that of the instance, not of the parent owning the
// handler, which tells whose inherited event ran.
template <const char* kEvent>
void RecordParentRun(CInstance* self, CInstance*) {
    ParentRuns.push_back(std::string(kEvent) + " " + std::to_string(self->objectIndex));
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char kPreCreate[] = "PreCreate", kCreate[] = "Create", kBeginStep[] = "BeginStep", kStep[] = "Step",
               kEndStep[] = "EndStep", kDraw[] = "Draw";

BoardTestObject Observer() {
    return {kObjObserver, "ObjObserver", -1, -1, {{EVENT_STEP, 0, {"ObserverStep", ObserverStep, nullptr}}}};
}

// The three abstract markers with their own events, under the parent given.
std::vector<BoardTestObject> AbstractMarkers(int parent) {
    // Step subtypes 1, 0 and 2 are the begin step, the step and the end step. All of them and the
    // draw share the one idle handler, while the two creation events differ for each marker.
    const auto marker = [parent](int index, const char* name, CompiledEvent preCreate, CompiledEvent create) {
        const CompiledFunction idle{"AbstractMarker_Idle", AbstractMarker_Idle, nullptr};
        return BoardTestObject{index,
                               name,
                               parent,
                               0,
                               {{EVENT_PRE_CREATE, 0, {"PreCreate", preCreate, nullptr}},
                                {EVENT_CREATE, 0, {"Create", create, nullptr}},
                                {EVENT_STEP, 1, idle},
                                {EVENT_STEP, 0, idle},
                                {EVENT_STEP, 2, idle},
                                {EVENT_DRAW, 0, idle}}};
    };
    return {marker(35, "ObjAbstractComp", kzl_Object_ObjAbstractComp_PreCreate_0, kzl_Object_ObjAbstractComp_Create_0),
            marker(36, "ObjAbstractPred", kzl_Object_ObjAbstractPred_PreCreate_0, kzl_Object_ObjAbstractPred_Create_0),
            marker(37, "ObjAbstractPrey", kzl_Object_ObjAbstractPrey_PreCreate_0, kzl_Object_ObjAbstractPrey_Create_0)};
}

// The id also chooses the column, so instances do not share a place while their ids differ modulo
// 8: 100002 leaves 2 and stands at x = 96 + 64 * 2 = 224, and 100008 leaves 0 and stands at x =
// 96.
datafile::RoomInstanceInfo Placed(int object, int id, float xscale = 1, float yscale = 1) {
    datafile::RoomInstanceInfo instance;
    instance.x = 96 + 64 * (id % 8);
    instance.y = 320;
    instance.object = object;
    instance.id = id;
    instance.xscale = xscale;
    instance.yscale = yscale;
    return instance;
}

// Finds the n-th instance of an object, counted from 0, and turns its id into a pointer. The
// result is not checked, so ask only for instances the room has placed and that are still alive.
CInstance* Find(kzl::Scope& s, int object, int n = 0) {
    return Instance_FindById(static_cast<int32_t>(fn::instance_find(s, object, n).Real()));
}
Value Get(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
// Built-in variables have no slot to read directly, so they are read through a scope in which the
// instance is self.
Value Get(CInstance* instance, const VariableRecord& variable) {
    kzl::Scope s(instance, instance, "test");
    return s.Var(variable);
}

// Both globals outlive a test: the record is emptied before each one, and the observer's callback
// is dropped after it so that it cannot run in the next test's game.
class MarkerObjectsRun : public testing::Test {
protected:
    void SetUp() override { ParentRuns.clear(); }
    void TearDown() override { Observe = nullptr; }
};

// The recording parent logs each of its events. The plain child, which has no events of its own,
// is the control: its six entries show that inheritance works in this run, so the absence of step
// and draw entries for the markers means that the idle handlers stopped them.
TEST_F(MarkerObjectsRun, AbstractMarkersTakeOnlyTheirParentsCreateAndNeverItsStepsOrDraw) {
    std::vector<BoardTestObject> objects = AbstractMarkers(kObjRecordingParent);
    objects.push_back({kObjRecordingParent, "ObjRecordingParent", -1, 0,
                       {{EVENT_PRE_CREATE, 0, {"PreCreate", RecordParentRun<kPreCreate>, nullptr}},
                        {EVENT_CREATE, 0, {"Create", RecordParentRun<kCreate>, nullptr}},
                        {EVENT_STEP, 1, {"BeginStep", RecordParentRun<kBeginStep>, nullptr}},
                        {EVENT_STEP, 0, {"Step", RecordParentRun<kStep>, nullptr}},
                        {EVENT_STEP, 2, {"EndStep", RecordParentRun<kEndStep>, nullptr}},
                        {EVENT_DRAW, 0, {"Draw", RecordParentRun<kDraw>, nullptr}}}});
    objects.push_back({kObjPlainChild, "ObjPlainChild", kObjRecordingParent, 0, {}});
    game_testing::RunBoardObjectGame(1, {}, objects,
                                     {Placed(35, 100002), Placed(36, 100003), Placed(37, 100004),
                                      Placed(kObjPlainChild, 100005)});
    // Each instance finishes Pre-Create and Create before the next one begins, and the steps
    // follow once all four exist. The markers' entries come from their handlers passing the event
    // on, and still carry the markers' own indices.
    const std::vector<std::string> expected = {
        "PreCreate 35", "Create 35",     "PreCreate 36", "Create 36",  "PreCreate 37", "Create 37",
        "PreCreate 8",  "Create 8",      "BeginStep 8",  "Step 8",     "EndStep 8",    "Draw 8",
    };
    EXPECT_EQ(ParentRuns, expected);
}

// A copy of the values a test compares, taken during the run so that the checks can be made after
// it. The -1 defaults match none of the constants expected below, so a field left unfilled fails
// against them.
struct BoardMarks {
    std::string tag;
    double unitType = -1, layerId = -1, depth = -1, visible = -1, optimizable = -1, shadowScale = -1;
    double xscale = -1, yscale = -1;
};

BoardMarks Marks(CInstance* instance) {
    BoardMarks marks;
    marks.tag = game_testing::Text(Get(instance, var::_Tag));
    marks.unitType = Get(instance, var::_UnitType).Real();
    marks.layerId = Get(instance, var::_LayerId).Real();
    marks.depth = Get(instance, builtin_var::depth).Real();
    marks.visible = Get(instance, builtin_var::visible).Real();
    marks.optimizable = Get(instance, var::_Optimizable).Real();
    marks.shadowScale = Get(instance, var::_ShadowScale).Real();
    marks.xscale = Get(instance, builtin_var::image_xscale).Real();
    marks.yscale = Get(instance, builtin_var::image_yscale).Real();
    return marks;
}

// The gate and the portal, and a plain block beside them, as the first step finds them.
struct Board {
    // The plain block is the yardstick for the gate. The stretched block has the same scales as
    // the first portal, so the two can be compared in depth like for like.
    BoardMarks gate, portal, oddPortal, block, stretchedBlock, marker;
    bool seen = false;
};

// Runs the board for one step with Debug set as given and returns what the observer saw. The
// callbacks capture nothing and reach the result and the switch through statics; a static is
// initialised only once, so both are set anew on each call.
Board RunBoard(double debug) {
    static Board board;
    board = Board{};
    static double debugSwitch;
    debugSwitch = debug;
    // Debug has to be set before the gate and the portal are created, since their Create handlers
    // read it there.
    game_testing::ControllerCreate = [](kzl::Scope& s) { s.Global(var::Debug) = debugSwitch; };
    Observe = [](kzl::Scope& s) {
        if (board.seen) return;
        board.seen = true;
        board.gate = Marks(Find(s, objects::ObjPlayerGate));
        board.portal = Marks(Find(s, objects::ObjSmallPortal, 0));
        board.oddPortal = Marks(Find(s, objects::ObjSmallPortal, 1));
        board.block = Marks(Find(s, game_testing::kObjTestBlock, 0));
        board.stretchedBlock = Marks(Find(s, game_testing::kObjTestBlock, 1));
        board.marker = Marks(Find(s, 35));
    };
    // Here the markers hang under the board's real root instead of the recording parent, so its
    // own Create fills their variables.
    std::vector<BoardTestObject> objects = AbstractMarkers(objects::ObjGrandParent);
    objects.push_back(Observer());
    objects.push_back({objects::ObjPlayerGate,
                       "ObjPlayerGate",
                       objects::ObjParentBlock,
                       0,
                       {{EVENT_PRE_CREATE, 0, {"PreCreate", kzl_Object_ObjPlayerGate_PreCreate_0, nullptr}},
                        {EVENT_CREATE, 0, {"Create", kzl_Object_ObjPlayerGate_Create_0, nullptr}},
                        {EVENT_DESTROY, 0, {"Destroy", kzl_Object_ObjPlayerGate_Destroy_0, nullptr}}}});
    objects.push_back({objects::ObjSmallPortal,
                       "ObjSmallPortal",
                       objects::ObjParentBlock,
                       0,
                       {{EVENT_PRE_CREATE, 0, {"PreCreate", kzl_Object_ObjSmallPortal_PreCreate_0, nullptr}},
                        {EVENT_CREATE, 0, {"Create", kzl_Object_ObjSmallPortal_Create_0, nullptr}},
                        {EVENT_DESTROY, 0, {"Destroy", kzl_Object_ObjSmallPortal_Destroy_0, nullptr}}}});
    game_testing::RunBoardObjectGame(1, {}, objects,
                                     {Placed(objects::ObjPlayerGate, 100002),
                                      Placed(objects::ObjSmallPortal, 100003, 1.5f, 2.4f),
                                      Placed(objects::ObjSmallPortal, 100004, 2.5f, 0.5f),
                                      Placed(game_testing::kObjTestBlock, 100005),
                                      Placed(game_testing::kObjTestBlock, 100006, 1.5f, 2.4f), Placed(35, 100007),
                                      Placed(kObjObserver, 100008)});
    // Without this check, comparisons between two objects, such as the depths, would pass on equal
    // defaults if the observer had never run.
    EXPECT_TRUE(board.seen);
    return board;
}

TEST_F(MarkerObjectsRun, TheGateAndThePortalArePlainBoardObjectsShownOnlyInDebugMode) {
    for (double debug : {0.0, 1.0}) {
        SCOPED_TRACE(debug);
        const Board board = RunBoard(debug);
        EXPECT_EQ(board.gate.tag, "Gate");
        EXPECT_EQ(board.gate.unitType, 0);
        EXPECT_EQ(board.gate.layerId, 1000000);
        EXPECT_EQ(board.gate.depth, board.block.depth);  // the layer variable only
        EXPECT_EQ(board.gate.visible, debug);
        EXPECT_EQ(board.gate.optimizable, 1);
        EXPECT_EQ(board.gate.shadowScale, 0);
        EXPECT_EQ(board.gate.xscale, 1);
        EXPECT_EQ(board.portal.tag, "PortalPar");
        EXPECT_EQ(board.portal.unitType, 0);
        EXPECT_EQ(board.portal.layerId, 32);
        EXPECT_EQ(board.portal.depth, board.stretchedBlock.depth);
        EXPECT_EQ(board.portal.visible, debug);
        // The portal's Create leaves this variable alone, so it keeps what a plain block gets,
        // whereas the gate sets it to 1.
        EXPECT_EQ(board.portal.optimizable, board.block.optimizable);
        EXPECT_EQ(board.portal.shadowScale, 0);
        // Scales go to the nearest whole number, halves to the even one.
        EXPECT_EQ(board.portal.xscale, 2);
        EXPECT_EQ(board.portal.yscale, 2);
        // This portal tells the rounding rules apart: 2.5 and 0.5 become 2 and 0 here, where
        // rounding halves up would give 3 and 1. The first portal's 1.5 becomes 2 under either
        // rule.
        EXPECT_EQ(board.oddPortal.xscale, 2);
        EXPECT_EQ(board.oddPortal.yscale, 0);
        // An abstract marker on the board's root holds the root's variables.
        EXPECT_EQ(board.marker.tag, "GrandPar");
        EXPECT_EQ(board.marker.unitType, 0);
    }
}

TEST_F(MarkerObjectsRun, TheGateAndThePortalFreeTheirLookListOnlyWhileItIsAList) {
    // Each default is the opposite of what the test expects, so a run in which the observer did
    // nothing fails on every field.
    struct Freed {
        bool gateListLeft = true, portalListLeft = true, strangerLeft = false, gateGone = false, laterStep = false;
    };
    static Freed freed;
    freed = Freed{};
    static int steps;
    steps = 0;
    game_testing::ControllerCreate = [](kzl::Scope& s) { s.Global(var::Debug) = 0; };
    Observe = [](kzl::Scope& s) {
        // All the work is done in the first step. The second only shows that the game went on
        // after the destructions; by then the gates and the portal are gone and must not be looked
        // up.
        if (++steps > 1) {
            freed.laterStep = true;
            return;
        }
        CInstance* gate = Find(s, objects::ObjPlayerGate);
        CInstance* portal = Find(s, objects::ObjSmallPortal);
        CInstance* listless = Find(s, objects::ObjPlayerGate, 1);
        // The list handles are copied out before the instances that hold them are destroyed, so
        // that they can still be asked about afterwards.
        const Value gateList = Get(gate, var::_SpecList);
        const Value portalList = Get(portal, var::_SpecList);
        // The second gate's look list is gone and its variable names no list; a list made since must stay.
        fn::ds_list_destroy(s, Get(listless, var::_SpecList));
        kzl::Slot(listless, var::_SpecList) = 7777;
        const Value stranger = fn::ds_list_create(s);
        for (CInstance* instance : {gate, portal, listless}) fn::instance_destroy(s, instance->id);
        // The 2 is the list type, so each question is whether the handle still names a list.
        freed.gateListLeft = static_cast<bool>(fn::ds_exists(s, gateList, 2));
        freed.portalListLeft = static_cast<bool>(fn::ds_exists(s, portalList, 2));
        freed.strangerLeft = static_cast<bool>(fn::ds_exists(s, stranger, 2));
        // Asked of the gate without a list: its Destroy must get through even when there is
        // nothing to free.
        freed.gateGone = !static_cast<bool>(fn::instance_exists(s, listless->id));
    };
    std::vector<BoardTestObject> objects = {Observer()};
    // Pre-Create is left out for the gate and the portal in this run, so they inherit the parent's
    // directly, which is where their own handlers would pass it anyway.
    objects.push_back({objects::ObjPlayerGate, "ObjPlayerGate", objects::ObjParentBlock, 0,
                       {{EVENT_CREATE, 0, {"Create", kzl_Object_ObjPlayerGate_Create_0, nullptr}},
                        {EVENT_DESTROY, 0, {"Destroy", kzl_Object_ObjPlayerGate_Destroy_0, nullptr}}}});
    objects.push_back({objects::ObjSmallPortal, "ObjSmallPortal", objects::ObjParentBlock, 0,
                       {{EVENT_CREATE, 0, {"Create", kzl_Object_ObjSmallPortal_Create_0, nullptr}},
                        {EVENT_DESTROY, 0, {"Destroy", kzl_Object_ObjSmallPortal_Destroy_0, nullptr}}}});
    // Two steps, as the check on the later step needs one after the destructions.
    game_testing::RunBoardObjectGame(2, {}, objects,
                                     {Placed(objects::ObjPlayerGate, 100002), Placed(objects::ObjSmallPortal, 100003),
                                      Placed(objects::ObjPlayerGate, 100004), Placed(kObjObserver, 100005)});
    EXPECT_FALSE(freed.gateListLeft);
    EXPECT_FALSE(freed.portalListLeft);
    EXPECT_TRUE(freed.strangerLeft);
    EXPECT_TRUE(freed.gateGone);
    EXPECT_TRUE(freed.laterStep);
}

}  // namespace marker_objects_run_test
