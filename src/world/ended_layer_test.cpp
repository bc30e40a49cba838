// Layers destroyed by game code that runs inside a built-in given them: the element name's toString destroys the
// layer, and may make another whose sprite element has the name asked for. The built-in answers as for a missing
// layer, and what the game made is as it made it.
#include <gtest/gtest.h>

#include "core/testing/to_string_struct.h"
#include "world/testing/layer_room.h"

namespace ended_layer_test {

constexpr const char* kName = "Cloud";

class EndedLayerTest : public LayerRoomTest {};

TEST_F(EndedLayerTest, AnElementLookUpWhoseNameDestroyedTheLayerFindsNothing) {
    for (const bool makeNew : {false, true}) {
        SCOPED_TRACE(makeNew ? "destroyed and another made" : "destroyed");
        const auto given = static_cast<int32_t>(Real("layer_create", {0}));
        CLayer* made = nullptr;
        int32_t madeElement = -1;
        const core_testing::ToStringStruct text(kName, [&] {
            Call("layer_destroy", {given});
            if (!makeNew) return;
            const auto layer = static_cast<int32_t>(Real("layer_create", {0}));
            madeElement = static_cast<int32_t>(Real("layer_sprite_create", {layer, 4, 5, 2}));
            made = Layer_FindById(CurrentRoom, layer);
            // As the room's data names its elements.
            Layer_FindElement(CurrentRoom, madeElement, nullptr)->name = kName;
        });
        EXPECT_EQ(Real("layer_sprite_get_id", {given, text.value}), -1);
        EXPECT_EQ(Layer_FindById(&Room(), given), nullptr);
        if (makeNew) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->elements.count, 1);
            EXPECT_EQ(Real("layer_sprite_get_x", {madeElement}), 4);
            EXPECT_EQ(Real("layer_sprite_get_sprite", {madeElement}), 2);
        }
        Layer_FreeAllLayers(&Room());
    }
}

}  // namespace ended_layer_test
