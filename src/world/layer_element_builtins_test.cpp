// Background, sprite and legacy tile elements through their built-ins.
#include <gtest/gtest.h>

#include <string>

#include "world/room_list.h"
#include "world/testing/layer_room.h"

namespace layer_element_builtins_test {

using core_testing::Cell;

// Adds nothing to the shared fixture; it gives the tests of this file a suite name of their own.
class LayerElements : public LayerRoomTest {};

TEST_F(LayerElements, OnlyTheBackgroundNamedAfterItsLayerIsFoundByLayer) {
    // A background read from room data carries its layer's name.
    CLayer* data = Layer_Create(&Room(), 0, "Sky");
    auto* read = static_cast<CLayerBackgroundElement*>(ElementPool_Alloc(eLayerElement_Background));
    read->data = new LayerBackgroundData();
    read->name = "Sky";
    const int32_t readId = Layer_AddElement(&Room(), data, read, true);
    // The lower-case "sky" shows that case is ignored when the layer is looked up. The element is
    // then matched by the layer's stored name.
    EXPECT_EQ(Real("layer_background_get_id", {"sky"}), readId);
    const double made = Real("layer_create", {5});
    const double background = Real("layer_background_create", {made, 3});
    EXPECT_GE(background, 0);
    // F_LayerBackgroundCreate gives its element no name, so the search by layer name misses it,
    // though the next check finds the same element by id.
    EXPECT_EQ(Real("layer_background_get_id", {made}), -1);
    EXPECT_EQ(Real("layer_background_exists", {made, background}), 1);
    // The id is real but belongs to the other layer, and the search stays within the layer given.
    EXPECT_EQ(Real("layer_background_exists", {"Sky", background}), 0);
    EXPECT_EQ(Real("layer_background_get_sprite", {background}), 3);
    // The call passed only a layer and a sprite; visible and blend are values the create routine
    // sets itself.
    EXPECT_EQ(Real("layer_background_get_visible", {background}), 1);
    EXPECT_EQ(Real("layer_background_get_blend", {background}), -1);
}

TEST_F(LayerElements, GettersOfUnknownElementsAnswerTheirOwnDefaults) {
    CLayer* layer = Layer_Create(&Room(), 0, "Assets");
    // Gives the loop below an id that exists but is neither a background nor a sprite, so the kind
    // check is tested as well as the failed lookup.
    auto* tile = ElementPool_Alloc(eLayerElement_Tile);
    const int32_t tileId = Layer_AddElement(&Room(), layer, tile, true);
    const struct {
        const char* name;
        double answer;
    } cases[] = {
        {"layer_background_get_visible", 1}, {"layer_background_get_alpha", 0},
        {"layer_background_get_xscale", 1},  {"layer_background_get_index", -1},
        {"layer_sprite_get_sprite", -1},     {"layer_sprite_get_yscale", 1},
        {"layer_sprite_get_x", 0},           {"layer_tile_get_sprite", -1},
        {"layer_tile_get_xscale", 1},        {"layer_tile_get_visible", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Real(c.name, {4711}), c.answer) << c.name << " of no element";
        // For the tile getters this id is a true match, so they would answer the tile's fields and
        // not their defaults.
        if (std::string(c.name).starts_with("layer_tile")) continue;
        EXPECT_EQ(Real(c.name, {tileId}), c.answer) << c.name << " of a legacy tile";
    }
    // Alpha is a telling choice: its answer for an unknown element is 0, so -1 can only come from
    // the count check.
    EXPECT_EQ(Real("layer_background_get_alpha", {}), -1) << "a wrong count answers -1";
    EXPECT_EQ(LastError(), "layer_background_get_alpha() - wrong number of arguments");
    Call("layer_background_change", {1});
    EXPECT_EQ(LastError(), "layer_background_sprite() - wrong number of arguments");
}

TEST_F(LayerElements, ASpriteMadeInARoomNotEnteredIsBuiltWhenTheRoomIsEntered) {
    Room_Init();
    const int32_t other = Room_Add();
    // From here the built-ins work on the added room, which is not the current one, until the
    // target is reset.
    Call("layer_set_target_room", {other});
    Real("layer_create", {0, "Props"});
    const double sprite = Real("layer_sprite_create", {"Props", 16, 24, 2});
    CLayerElement* element = Layer_FindElement(Room_Get(other), static_cast<int32_t>(sprite), nullptr);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->built);
    Call("layer_sprite_x", {sprite, 0.1});
    // The field is a float, so 0.1 comes back as about 0.1000000015. Comparing with plain 0.1
    // would fail.
    EXPECT_EQ(Real("layer_sprite_get_x", {sprite}), static_cast<double>(0.1f));
    Call("layer_reset_target_room");
    CRoom entered;
    Room_CopyLayers(&entered, Room_Get(other));
    Layer_BindRoom(&entered);
    // The same id finds the element in the copied room, so copying must keep element ids.
    const CLayerElement* copy = Layer_FindElement(&entered, static_cast<int32_t>(sprite), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->built);
    // The room is a local variable, so its layers are released before it goes out of scope.
    Layer_FreeAllLayers(&entered);
    Room_Init();
}

TEST_F(LayerElements, LegacyTileFieldsAreReadAsTheirRoutinesSay) {
    Real("layer_create", {0, "Tiles"});
    const double tile = Real("layer_tile_create", {"Tiles", 4, 8, 1, 16, 32, 8, 8});
    // Each row writes a value and reads it back. Visible takes 0.25 as true, so it isn't rounded
    // to the nearest whole number. Blend drops the fraction towards zero: 255.9 gives 255, and
    // -3.7 gives -3 where rounding down would give -4.
    const struct {
        const char* setter;
        double value;
        const char* getter;
        double read;
    } cases[] = {
        {"layer_tile_visible", 0.25, "layer_tile_get_visible", 1},
        {"layer_tile_visible", 0, "layer_tile_get_visible", 0},
        {"layer_tile_blend", 255.9, "layer_tile_get_blend", 255},
        {"layer_tile_blend", -3.7, "layer_tile_get_blend", -3},
        {"layer_tile_alpha", 0.5, "layer_tile_get_alpha", 0.5},
        {"layer_tile_change", 7, "layer_tile_get_sprite", 7},
    };
    for (const auto& c : cases) {
        Call(c.setter, {tile, c.value});
        EXPECT_EQ(Real(c.getter, {tile}), c.read) << c.setter << " " << c.value;
    }
    const core_testing::Result region = Call("layer_tile_get_region", {tile});
    // These are the last four arguments of the layer_tile_create call above, in the same order.
    const double expected[] = {16, 32, 8, 8};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Cell(region.v, 0, i)->real, expected[i]);
    Call("layer_tile_x", {tile});
    // This message puts the routine's name in quotes, unlike the background messages tested above.
    EXPECT_EQ(LastError(), "\"layer_tile_x\"() - wrong number of arguments");
}

TEST_F(LayerElements, TileExistenceByRoomOrByLayer) {
    Real("layer_create", {0, "Tiles"});
    const double sprite = Real("layer_sprite_create", {"Tiles", 0, 0, 1});
    const double tile = Real("layer_tile_create", {"Tiles", 0, 0, 1, 0, 0, 8, 8});
    // With one argument any element of the room counts, even a sprite. With a layer given, as in
    // the next line, the kind is checked too and the same sprite answers 0.
    EXPECT_EQ(Real("layer_tile_exists", {sprite}), 1);
    EXPECT_EQ(Real("layer_tile_exists", {"Tiles", sprite}), 0);
    EXPECT_EQ(Real("layer_tile_exists", {"Tiles", tile}), 1);
    EXPECT_EQ(Real("layer_tile_exists", {"Tiles", tile, 0}), 0);
    EXPECT_EQ(LastError(), "layer_tile_exists() - takes one or two parameters");
    // Any family's destroy takes any kind.
    Call("layer_sprite_destroy", {tile});
    EXPECT_EQ(Real("layer_tile_exists", {tile}), 0);
}

TEST_F(LayerElements, RemovingTheLastElementOfADynamicLayerRemovesTheLayer) {
    CLayer* dynamic = Layer_CreateDynamic(&Room(), 40);
    // The id is copied while the layer exists, because the pointer can't be relied on once the
    // second destroy has removed the layer.
    const int32_t layerId = dynamic->id;
    const double tile = Real("layer_tile_create", {layerId, 0, 0, 1, 0, 0, 8, 8});
    const double other = Real("layer_tile_create", {layerId, 8, 0, 1, 0, 0, 8, 8});
    Call("layer_tile_destroy", {tile});
    // One tile is left, so the layer must still be there; it goes only with the last one.
    EXPECT_NE(Layer_FindById(&Room(), layerId), nullptr);
    Call("layer_tile_destroy", {other});
    EXPECT_EQ(Layer_FindById(&Room(), layerId), nullptr);
}

}  // namespace layer_element_builtins_test
