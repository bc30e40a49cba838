/*
 * Calls the layer built-ins by name, the way a script does, and checks both their answers and the
 * state they leave in the room, its layers and its instances. The fixture supplies a running room
 * and a world to which each test adds its objects; some tests point the target room at a second
 * one. The pending activation and depth lists and the room list are shared by the whole program,
 * so tests that use them clear them before measuring and again at the end.
 */
#include "world/layer_builtins.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/testing/raised_errors.h"
#include "world/instance_builtins.h"
#include "world/instance_lifecycle.h"
#include "world/room_list.h"
#include "world/testing/layer_room.h"

namespace layer_builtins_test {

using core_testing::Cell;

// The reals of an array result's first row.
std::vector<double> Row(const core_testing::Result& r) {
    // The row has no stored length here: the loop counts columns up until Cell finds none.
    std::vector<double> values;
    for (int32_t i = 0; const TaggedValue* cell = Cell(r.v, 0, i); ++i) values.push_back(cell->real);
    return values;
}

// A destroy event that destroys the layer named "Things", as game code may while that layer is being cleared.
void DestroyThings(CInstance*, CInstance*) {
    // The name must match the layer that the clearing test makes. When the event runs for a second
    // instance the layer may already be gone, and then the call only warns.
    core_testing::Arg name("Things");
    core_testing::CallByName<core_testing::Result>("layer_destroy", {&name.v});
}
const CompiledFunction kFunctions[] = {{"destroy_things", DestroyThings, nullptr}};
// This is the position of destroy_things in kFunctions, by which AddEvent refers to it; the two
// must be changed together.
constexpr int32_t kDestroyThings = 0;

class LayerRoutines : public LayerRoomTest {
protected:
    // The compiled functions are handed to the base fixture, so that events can name them by
    // index.
    LayerRoutines() : LayerRoomTest(kFunctions) {}

    // An instance of the object on the layer.
    CInstance* On(CLayer* layer, int32_t object) { return Command_CreateInstanceLayerId(object, 0, 0, layer->id); }
};

TEST_F(LayerRoutines, AFamilyTableForEachKindOfElementInOrder) {
    // These sizes are fixed on purpose: a row lost from or added to a family's table shows up
    // here. The checks on the last names also catch a changed end of the order.
    EXPECT_EQ(LayerBuiltins().size(), 41u);
    EXPECT_EQ(LayerBackgroundBuiltins().size(), 27u);
    EXPECT_EQ(LayerSpriteBuiltins().size(), 24u);
    EXPECT_EQ(TilemapBuiltins().size(), 30u);
    EXPECT_EQ(TileDataBuiltins().size(), 10u);
    EXPECT_EQ(LayerTileBuiltins().size(), 21u);
    EXPECT_STREQ(LayerBuiltins().back().name, "instance_deactivate_layer");
    EXPECT_STREQ(TilemapBuiltins().back().name, "draw_tile");
}

TEST_F(LayerRoutines, NewLayersTakeIdsAboveTheRoomDataAndANameFromTheirId) {
    // With the highest id of the room data at 1000, the first new layer must get 1001, which makes
    // the ids below predictable.
    Layer_HighestDataLayerId = 1000;
    EXPECT_EQ(Real("layer_create", {5}), 1001);
    // The default name carries the id in hexadecimal: 1001 is 3 * 256 + 14 * 16 + 9, hence 3e9.
    EXPECT_EQ(core_testing::Text("layer_get_name", {1001}), "_layer_3e9");
    EXPECT_EQ(Real("layer_create", {7, "Trees"}), 1002);
    EXPECT_EQ(Real("layer_get_id", {"trees"}), 1002) << "names are compared ignoring case";
    EXPECT_EQ(Real("layer_get_depth", {"Trees"}), 7);
    EXPECT_EQ(Real("layer_create", {}), -1);
    EXPECT_EQ(LastError(), "layer_create() - must have at least 1 argument");
    // The call without arguments failed before it made anything, so only the two named layers
    // count.
    EXPECT_EQ(Room().layers.count, 2);
}

TEST_F(LayerRoutines, DynamicLayersAreLeftOutOfTheLayerLists) {
    const double a = Real("layer_create", {10, "A"});
    const double b = Real("layer_create", {10, "B"});
    // The dynamic layer lies between the depths 10 and 30, so a listing that forgot to leave it
    // out would show it in the middle.
    Layer_CreateDynamic(&Room(), 20);
    const double deep = Real("layer_create", {30, "C"});
    EXPECT_EQ(Row(Call("layer_get_id_at_depth", {20})), (std::vector<double>{-1}));
    EXPECT_EQ(Row(Call("layer_get_id_at_depth", {10})), (std::vector<double>{a, b}));
    EXPECT_EQ(Row(Call("layer_get_all")), (std::vector<double>{a, b, deep}));
    // The depth 10 does have layers, but the extra argument makes the count wrong, and the answer
    // is still an array with -1.
    EXPECT_EQ(Row(Call("layer_get_id_at_depth", {10, 1})), (std::vector<double>{-1}));
    EXPECT_EQ(LastError(), "layer_get_id_at_depth() - takes a single argument");
}

TEST_F(LayerRoutines, HasInstanceFindsChildObjectsAndAnswersMinusOneElsewhere) {
    const int32_t parent = world.AddObject();
    // The child has the other object as its parent, which lets one instance be found under two
    // object indexes.
    const int32_t child = world.AddObject(parent);
    world.Link();
    CLayer* trees = Layer_Create(&Room(), 0, "Trees");
    CLayer* rocks = Layer_Create(&Room(), 5, "Rocks");
    const double fox = On(trees, child)->id;
    On(rocks, parent);
    // The table's value field is a double, and brace initialisation does not allow a run-time
    // integer to be narrowed to it, so the indexes are converted first.
    const double parentObject = parent, childObject = child;
    const struct {
        const char* layer;
        double value;
        double answer;
    } cases[] = {
        {"Trees", parentObject, 1},    // by the parent of the instance's object
        {"Trees", childObject, 1},     // by its own object
        {"Rocks", childObject, -1},    // the parent's instance there is no child
        {"Trees", fox, 1},             // by instance id
        {"Rocks", fox, -1},            // an instance on another layer
        {"Trees", 100099, -1},         // no such instance
        {"Nowhere", parentObject, -1}, // no such layer
    };
    for (const auto& c : cases) EXPECT_EQ(Real("layer_has_instance", {c.layer, c.value}), c.answer) << c.layer;
}

// A script may set any depth: one that no layer depth can hold moves the instance to the nearest layer depth, and one
// that is not a number to 0, instead of converting a number out of range.
TEST_F(LayerRoutines, ADepthBeyondWhatALayerHoldsTakesTheNearestLayer) {
    const int32_t thing = world.AddObject();
    world.Link();
    // The instance starts at an ordinary depth, so each case below really has to move it.
    CInstance* instance = Command_CreateInstanceDepth(thing, 0, 0, 40);
    ASSERT_NE(instance, nullptr);
    // A 32-bit depth ends at 2147483647, far below 1e12, so the large values must be held at the
    // limits. The fraction is cut towards zero: -250.5 becomes -250 and not -251.
    const struct {
        float depth;
        int32_t layerDepth;
    } cases[] = {
        {1e12f, std::numeric_limits<int32_t>::max()},
        {-1e12f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
        {-250.5f, -250},
    };
    for (const auto& c : cases) {
        // The field is written directly, as a script's assignment would leave it, and the update
        // then picks the layer. The instance's layer id is read only afterwards, because the
        // update may change it.
        instance->depth = c.depth;
        Layer_UpdateInstanceDepth(&Room(), instance);
        const CLayer* layer = Layer_FindById(&Room(), instance->layer);
        // This is an assertion because the next line reads through the pointer.
        ASSERT_NE(layer, nullptr) << c.depth;
        EXPECT_EQ(layer->depth, c.layerDepth) << c.depth;
    }
}

TEST_F(LayerRoutines, InstancesMadeAtRunTimeJoinALayer) {
    // instance_create_layer is not in the layer tables, so its own group must be registered before
    // it can be called by name.
    core_testing::RegisterOnce("instance_create_layer", Function_Game_Register);
    const int32_t thing = world.AddObject();
    world.Link();
    CLayer* trees = Layer_Create(&Room(), 40, "Trees");
    // The Trees layer has the same depth, but the test asks only for some layer at 40 and does not
    // insist on which one.
    CInstance* byDepth = Command_CreateInstanceDepth(thing, 0, 0, 40);
    ASSERT_NE(byDepth, nullptr);
    ASSERT_NE(byDepth->flags & INSTANCE_ON_LAYER, 0u);
    const CLayer* own = Layer_FindById(&Room(), byDepth->layer);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->depth, 40) << "a layer at its depth";

    const double byName = Real("instance_create_layer", {8, 9, "trees", thing});
    CInstance* named = Instance_FindById(static_cast<int32_t>(byName));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->layer, trees->id);
    // The call passes no depth, so the instance must have taken it from the layer.
    EXPECT_EQ(named->depth, 40.0f);
    // This time the layer is given by id. The answer is one more than the previous instance's id,
    // which shows that a new instance was made.
    EXPECT_EQ(Real("instance_create_layer", {0, 0, trees->id, thing}), named->id + 1);

    EXPECT_EQ(Real("instance_create_layer", {0, 0, 999, thing}), -4) << "an unknown id only logs";
    EXPECT_EQ(LastError(), "");
    // An unknown name raises an error where an unknown id does not. The collector catches the
    // error so the test can go on and read its text.
    RaisedErrors raised;
    EXPECT_EQ(Real("instance_create_layer", {0, 0, "Nowhere", thing}), -4);
    ASSERT_EQ(raised.All().size(), 1u);
    EXPECT_NE(raised.All()[0].find("instance_create_layer :: specified layer \"Nowhere\" does not exist"),
              std::string::npos)
        << raised.All()[0];
}

TEST_F(LayerRoutines, DeactivatingALayerTwiceChangesNothingTheSecondTime) {
    const int32_t thing = world.AddObject();
    world.Link();
    CLayer* layer = Layer_Create(&Room(), 0, "Things");
    std::vector<CInstance*> things = {On(layer, thing), On(layer, thing), On(layer, thing)};
    // The list is emptied here so that the count below covers only what the built-in queues.
    PendingInstanceList_Clear(&Instance_ActivationChangeList);
    EXPECT_EQ(Real("instance_deactivate_layer", {"Things"}), 0);
    EXPECT_EQ(Instance_ActivationChangeList.count, 3);
    for (const CInstance* i : things) EXPECT_FALSE(Instance_IsActive(i));
    PendingInstanceList_Clear(&Instance_ActivationChangeList);
    Real("instance_deactivate_layer", {"Things"});
    // The walk meets a deactivated instance at once and stops, so nothing is queued again.
    EXPECT_EQ(Instance_ActivationChangeList.count, 0);
    Real("instance_activate_layer", {"Things"});
    // Activation walks from the back, where all three are deactivated, and so reaches each of
    // them.
    EXPECT_EQ(Instance_ActivationChangeList.count, 3);
    for (const CInstance* i : things) EXPECT_TRUE(Instance_IsActive(i));
    // The list outlives the test, so it must not keep entries for these instances.
    PendingInstanceList_Clear(&Instance_ActivationChangeList);
}

// The drawing pass and instance_deactivate_layer stop at a layer's first deactivated instance, so applying a
// step's activation changes must keep the active instances ahead of the deactivated ones.
TEST_F(LayerRoutines, ApplyingActivationChangesKeepsTheActiveInstancesOfALayerFirst) {
    const int32_t thing = world.AddObject();
    world.Link();
    CLayer* layer = Layer_Create(&Room(), 0, "Things");
    CInstance* made[3];
    for (CInstance*& i : made) i = On(layer, thing);
    CInstance *a = made[0], *b = made[1], *c = made[2];
    // The cast is valid for each element because this layer holds nothing but instances.
    const auto order = [&] {
        std::vector<CInstance*> found;
        for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
            found.push_back(static_cast<const CLayerInstanceElement*>(e)->instance);
        }
        return found;
    };
    // Stands for the end of a step: the queued changes are applied once, then dropped so the next
    // step starts empty.
    const auto applyStep = [&] {
        Room_ApplyActivationChanges(&Room());
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
    };
    applyStep();
    // Instances were made in the order a, b, c and each goes to the front, which gives c, b, a.
    ASSERT_EQ(order(), (std::vector<CInstance*>{c, b, a})) << "a new instance goes first";

    Instance_SetActivation(b, false);
    applyStep();
    // Switching b off sends it behind the others, while c and a keep their order.
    EXPECT_EQ(order(), (std::vector<CInstance*>{c, a, b}));
    // Two opposite changes fall in one step. From c, a, b the activated b goes to the front and
    // the deactivated c to the back, which gives b, a, c.
    Instance_SetActivation(b, true);
    Instance_SetActivation(c, false);
    applyStep();
    EXPECT_EQ(order(), (std::vector<CInstance*>{b, a, c}));

    // The layer's newest instance was switched off in an earlier step: the others are still switched off with it.
    Real("instance_deactivate_layer", {"Things"});
    // The walk switches off b and a and stops at c, which was off already. Had c been left at the
    // front, the walk would have stopped there and left the other two active.
    for (const CInstance* i : {a, b, c}) EXPECT_FALSE(Instance_IsActive(i));
    PendingInstanceList_Clear(&Instance_ActivationChangeList);
}

TEST_F(LayerRoutines, ANewDepthMovesTheLayerAndItsInstances) {
    const int32_t thing = world.AddObject();
    world.Link();
    CLayer* layer = Layer_Create(&Room(), 10, "Things");
    // A second layer at 20 gives the move something to pass: Things starts before it at 10 and
    // must end behind it at 50.
    Layer_Create(&Room(), 20, "Ground");
    CInstance* instance = On(layer, thing);
    PendingInstanceList_Clear(&Instance_DepthChangeList);
    Real("layer_depth", {"Things", 50});
    EXPECT_EQ(layer->depth, 50);
    // The room's list runs from the lowest depth to the highest, so the layer at 50 is now the
    // last.
    EXPECT_EQ(Room().layers.last, layer);
    EXPECT_EQ(instance->depth, 50.0f);
    // Exactly one entry is expected, since the layer holds one instance.
    EXPECT_EQ(Instance_DepthChangeList.count, 1);
    PendingInstanceList_Clear(&Instance_DepthChangeList);
}

TEST_F(LayerRoutines, TheForcedDrawDepthIsClamped) {
    // One value beyond each limit and one inside them; 12.5 must come back unchanged, fraction
    // included.
    for (const auto& [given, stored] : {std::pair{20000.0, 16000.0f}, {-20000.0, -16000.0f}, {12.5, 12.5f}}) {
        Call("layer_force_draw_depth", {1, given});
        EXPECT_EQ(ForcedDrawDepth.depth, stored) << given;
        EXPECT_EQ(Real("layer_get_forced_depth"), stored);
    }
    // The loop passed 1 as its first argument each time, so forcing is still on.
    EXPECT_EQ(Real("layer_is_draw_depth_forced"), 1);
    // The routine does not write its result, so the caller's undefined value comes back.
    EXPECT_EQ(Call("layer_force_draw_depth", {0, 0}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("layer_is_draw_depth_forced"), 0);
}

TEST_F(LayerRoutines, ATargetRoomTakesTheLayersUntilReset) {
    // Starts from a fresh room list, so that the added room is the only one the test has to
    // account for; the same call at the end removes it again.
    Room_Init();
    const int32_t other = Room_Add();
    Call("layer_set_target_room", {other});
    EXPECT_EQ(Real("layer_get_target_room"), other);
    const double id = Real("layer_create", {0, "Far"});
    // The layer is looked up in the other room itself and not through the built-ins, which proves
    // where it was made.
    EXPECT_EQ(Layer_FindById(Room_Get(other), static_cast<int32_t>(id))->name, "Far");
    Call("layer_reset_target_room");
    // After the reset the same name is searched in the running room, which never received the
    // layer.
    EXPECT_EQ(Real("layer_get_id", {"Far"}), -1);
    EXPECT_EQ(Room().layers.count, 0);
    Room_Init();
}

TEST_F(LayerRoutines, InstancesOfARoomNotEnteredAreListedByIdAndMoveBetweenLayers) {
    Room_Init();
    const int32_t index = Room_Add();
    CRoom* other = Room_Get(index);
    Call("layer_set_target_room", {index});
    const double a = Real("layer_create", {0, "A"});
    const double b = Real("layer_create", {5, "B"});
    // No instance with this id is made in the test. The id is accepted because the target room is
    // not the running one.
    Call("layer_add_instance", {"A", 100050});
    EXPECT_EQ(Layer_GetInstanceLayerId(other, 100050), a);
    // Adding the instance to B must also take it off A; the count of 0 checked for A below would
    // otherwise be 1.
    Call("layer_add_instance", {"B", 100050});
    EXPECT_EQ(Layer_GetInstanceLayerId(other, 100050), b);
    EXPECT_EQ(Layer_FindById(other, static_cast<int32_t>(a))->elements.count, 0);
    const core_testing::Result elements = Call("layer_get_all_elements", {"B"});
    const double element = Cell(elements.v, 0, 0)->real;
    // The answer comes from the id stored in the element, since there is no instance behind it.
    EXPECT_EQ(Real("layer_instance_get_instance", {element}), 100050);
    EXPECT_EQ(Real("layer_get_element_type", {element}), eLayerElement_Instance);
    // The target layer is given by its id, the only form this built-in reads.
    Call("layer_element_move", {element, a});
    EXPECT_EQ(Real("layer_get_element_layer", {element}), a);
    // The target room is reset before the room list is cleared, so that the stored index does not
    // outlast the room it names.
    Call("layer_reset_target_room");
    Room_Init();
}

TEST_F(LayerRoutines, DestroyingALayersInstancesKeepsItsOtherElements) {
    const int32_t thing = world.AddObject();
    world.Link();
    CLayer* layer = Layer_Create(&Room(), 0, "Things");
    CInstance* first = On(layer, thing);
    CInstance* second = On(layer, thing);
    // The sprite is the element that must survive the clearing.
    const double sprite = Real("layer_sprite_create", {"Things", 0, 0, 1});
    Call("layer_destroy_instances", {"Things"});
    // Destroyed instances are still readable at this point and carry the mark, so the test can
    // look at their flags.
    EXPECT_TRUE((first->flags & INSTANCE_MARKED) != 0);
    EXPECT_TRUE((second->flags & INSTANCE_MARKED) != 0);
    EXPECT_EQ(Row(Call("layer_get_all_elements", {"Things"})), (std::vector<double>{sprite}));
}

// The destroy events run once each element has left the layer: one that destroys the layer being cleared finds
// only what is left, and the records the layer gave back serve new layers and elements whole.
TEST_F(LayerRoutines, ADestroyEventThatDestroysTheLayerBeingClearedLeavesItsRecordsWhole) {
    // The destroy event of this object runs destroy_things, so destroying the first of its
    // instances takes away the layer while the built-in is still working through its list.
    const int32_t destroyer = world.AddObject();
    world.AddEvent(destroyer, EVENT_DESTROY, 0, kDestroyThings);
    const int32_t plain = world.AddObject();
    world.Link();
    CLayer* layer = Layer_Create(&Room(), 0, "Things");
    CInstance* first = On(layer, destroyer);
    CInstance* second = On(layer, destroyer);
    // The sprite leaves the layer something other than instances to give back when it is
    // destroyed.
    Real("layer_sprite_create", {"Things", 0, 0, 1});
    Call("layer_destroy_instances", {"Things"});
    EXPECT_TRUE((first->flags & INSTANCE_MARKED) != 0);
    // Both instances must be marked, whichever the clearing loop reached itself and whichever went
    // with the layer.
    EXPECT_TRUE((second->flags & INSTANCE_MARKED) != 0);
    EXPECT_EQ(Real("layer_exists", {"Things"}), 0);
    CLayer* fresh = Layer_Create(&Room(), 0, "Fresh");
    // A new layer may reuse the record just given back, so it must start without elements left
    // from its earlier use.
    EXPECT_EQ(fresh->elements.count, 0);
    // The sprite goes in first and the two instances are placed in front of it, so it must end up
    // last in the list.
    const double a = Real("layer_sprite_create", {"Fresh", 0, 0, 1});
    On(fresh, plain);
    On(fresh, plain);
    const std::vector<double> elements = Row(Call("layer_get_all_elements", {"Fresh"}));
    EXPECT_EQ(elements.size(), 3u);
    // The number found by walking the links and the stored count must agree; a damaged record
    // would make them differ.
    EXPECT_EQ(fresh->elements.count, 3);
    EXPECT_EQ(elements.back(), a);
}

TEST_F(LayerRoutines, WrongCountsAndMissingLayersAnswerTheDefaults) {
    // The first four cases have a wrong count and expect an error text. The others have a right
    // count but an id that nothing carries, and expect the default with no error.
    const struct {
        const char* name;
        std::vector<double> args;
        double answer;
        const char* error;
    } cases[] = {
        {"layer_x", {1}, -1, "layer_x() - wrong number of arguments"},
        {"layer_get_visible", {}, 0, "layer_get_visible() - wrong number of arguments"},
        {"layer_get_all", {1}, -1, "layer_get_all() - doesn't take any arguments"},
        {"layer_depth", {1}, -1, "layer_depth() - wrong number of parameters"},
        {"layer_instance_get_instance", {42}, -4, ""},
        {"layer_get_x", {9}, 0, ""},
        {"layer_get_script_begin", {9}, -1, ""},
        {"layer_get_element_type", {9}, -1, ""},
    };
    for (const auto& c : cases) {
        // Without this, the text of an earlier case would still be there when a case expects none.
        ForgetLastError();
        // The holders own the values and the second vector only points into them, so all holders
        // are made before the first pointer is taken; a later growth would move them.
        std::vector<core_testing::Arg> holders(c.args.begin(), c.args.end());
        std::vector<TaggedValue*> values;
        for (auto& h : holders) values.push_back(&h.v);
        core_testing::Result r = core_testing::CallByName<core_testing::Result>(c.name, values);
        EXPECT_EQ(r.v.real, c.answer) << c.name;
        EXPECT_EQ(LastError(), c.error) << c.name;
    }
}

}  // namespace layer_builtins_test
