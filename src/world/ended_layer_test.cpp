// Layers destroyed by game code that runs inside a built-in given them: the element name's toString destroys the
// layer, and may make another whose sprite element has the name asked for. The built-in answers as for a missing
// layer, and what the game made is as it made it.
#include <gtest/gtest.h>

#include "world/testing/layer_room.h"
#include "world/testing/text_running_code.h"

namespace ended_layer_test {

constexpr const char* kName = "Cloud";

bool g_makeNew = false;     // the toString also makes a layer with an element of the name
int32_t g_given = -1;       // the layer the call is given
CLayer* g_made = nullptr;   // the layer it made
int32_t g_madeElement = -1;

void DestroyGiven(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    core_testing::Call("layer_destroy", {g_given});
    if (g_makeNew) {
        const auto made = static_cast<int32_t>(core_testing::Real("layer_create", {0}));
        g_madeElement = static_cast<int32_t>(core_testing::Real("layer_sprite_create", {made, 4, 5, 2}));
        g_made = Layer_FindById(CurrentRoom, made);
        // As the room's data names its elements.
        Layer_FindElement(CurrentRoom, g_madeElement, nullptr)->name = kName;
    }
    Value_MakeString(&result, kName);
}

class EndedLayerTest : public LayerRoomTest {};

TEST_F(EndedLayerTest, AnElementLookUpWhoseNameDestroyedTheLayerFindsNothing) {
    for (const bool makeNew : {false, true}) {
        SCOPED_TRACE(makeNew ? "destroyed and another made" : "destroyed");
        g_makeNew = makeNew;
        g_made = nullptr;
        g_given = static_cast<int32_t>(Real("layer_create", {0}));
        world_testing::TextRunningCode text(DestroyGiven);
        EXPECT_EQ(Real("layer_sprite_get_id", {g_given, text.object}), -1);
        EXPECT_EQ(Layer_FindById(&Room(), g_given), nullptr);
        if (makeNew) {
            ASSERT_NE(g_made, nullptr);
            EXPECT_EQ(g_made->elements.count, 1);
            EXPECT_EQ(Real("layer_sprite_get_x", {g_madeElement}), 4);
            EXPECT_EQ(Real("layer_sprite_get_sprite", {g_madeElement}), 2);
        }
        Layer_FreeAllLayers(&Room());
    }
}

}  // namespace ended_layer_test
