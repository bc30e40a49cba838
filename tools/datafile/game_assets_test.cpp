// The game's own manifest against the index map the game code is written to: every named object, room, font and
// fixed script at its index, sprites and sounds at every index the code uses with the sizes and frames it relies
// on, names that no two assets share, and a data file that is the same bytes on every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "manifest.h"
#include "sound_file.h"
#include "sprite_painter.h"

namespace datafile {
namespace game_assets_test {

const Manifest& Game() {
    static const Manifest manifest = Manifest_Load(ASSETS_FOLDER);
    return manifest;
}

// Objects 0-169 by index; 118 and 150 are never named by the game and hold their places.
const char* const kObjects[] = {
    "ObjInvisibleBlockReserve", "ObjBear", "ObjBirdFlying", "ObjBobcat", "ObjBovini", "ObjCat", "ObjCompactPrey",
    "ObjDeer", "ObjDogWild", "ObjDogDomestic", "ObjEagle", "ObjEgg", "ObjExitPort", "ObjFowl", "ObjFox",
    "ObjFruit", "ObjGoat", "ObjGrizzly", "ObjHog", "ObjHuman", "ObjLargedeer", "ObjMiniPrey", "ObjOwl", "ObjPond",
    "ObjPowerup", "ObjPuma", "ObjRabbit", "ObjRaccoon", "ObjSmallPrey", "ObjSnake", "ObjVegi", "ObjVegiCrop",
    "ObjVegiFlower", "ObjWeasel", "ObjWolf", "ObjAbstractComp", "ObjAbstractPred", "ObjAbstractPrey", "ObjFps",
    "ObjFXRain", "ObjGameBoard", "ObjGrandParent", "ObjInvisibleBlock", "ObjInvisibleCorral", "ObjInvisiblePond",
    "ObjMain", "ObjParentBlock", "ObjParentDeco", "ObjParentUnit", "ObjPlayerGate", "ObjRoomParent",
    "ObjShadowController", "ObjSmallPortal", "ObjToolTip", "ObjBlockArctic32X32", "ObjBlockArctic64X32",
    "ObjBlockArctic64X64", "ObjBlockArctic96X64", "ObjTreeBotArctic32X32", "ObjTreeTop128X128Arctic",
    "ObjTreeTop64X96Arctic", "ObjTreeTop96X128Arctic", "ObjTreeTop96X96Arctic", "ObjTreeTrunk32X32Arctic",
    "ObjTreeTrunk32X64Arctic", "ObjBlockFarm32X32", "ObjBlockFarm32X32Box", "ObjBlockFarm64X32",
    "ObjBlockFarm64X64", "ObjBlockFarm96X64", "ObjBlockFarmCart64X64", "ObjBlockFarmFan", "ObjBlockFarmHay32X32",
    "ObjBlockFarmHay64X32", "ObjBlockFarmHay64X64", "ObjBlockFarmHay96X64", "ObjBlockFarmScare",
    "ObjBlockFarmTower", "ObjTreeBot32X32Farm", "ObjTreeTop128X128Farm", "ObjTreeTop64X96Farm",
    "ObjTreeTop64X96Farm2", "ObjTreeTop96X128Farm", "ObjTreeTop96X96Farm", "ObjBlock32X32", "ObjBlock64X32",
    "ObjBlock64X32Dark", "ObjBlock64X32Light", "ObjBlock64X64", "ObjBlock64X64Dark", "ObjBlock64X64Light",
    "ObjBlock96X64", "ObjBlock96X64Dark", "ObjBlock96X64Light", "ObjDecoButterfly", "ObjDecoElev", "ObjDecoGnats",
    "ObjDecoInsects", "ObjDecoNestMiniPrey", "ObjDecoNestRabbit", "ObjDecoNestSmallPrey", "ObjDecoNestSnake",
    "ObjTreeBot32X32", "ObjTreeTop128X128", "ObjTreeTop64X96", "ObjTreeTop96X128", "ObjTreeTop96X96",
    "ObjTreeTrunk32X32", "ObjTreeTrunk64X32", "ObjAnimatedTrackTarget", "ObjAnimatedUnitTarget", "ObjBButton",
    "ObjBonus", "ObjBreakableChunk", "ObjBreakableParent", "ObjButtonExitVkb", "ObjButtonFoodWeb", "ObjButtonKb",
    "ObjUnused118", "ObjButtonParent", "ObjButtonPause", "ObjButtonTouchScreen", "ObjCircularTimer",
    "ObjCursorGui", "ObjDisplayStatus", "ObjInputBoxNoSurface", "ObjInputToggle", "ObjInvToken", "ObjLabelTitle",
    "ObjSparkle", "ObjTransPort", "obj_lightui_checkbox", "obj_lightui_container", "obj_lightui_icon_button",
    "obj_lightui_label", "obj_lightui_label_right_align", "obj_lightui_level_button",
    "obj_lightui_level_complete_badge", "obj_lightui_menu_button", "obj_lightui_panel",
    "obj_lightui_panel_container", "obj_lightui_radio", "obj_lightui_scroll_box", "obj_lightui_scroll_box_dummy",
    "obj_lightui_slider", "obj_lightui_toggle", "obj_lightui_window", "ObjPopup", "ObjRoomConfirmDelete",
    "ObjRoomConfirmExit", "ObjUnused150", "ObjRoomFoodWeb", "ObjRoomHelp", "ObjRoomLevels", "ObjRoomLoad",
    "ObjRoomLost", "ObjRoomMainMenu", "ObjRoomNextLevel", "ObjRoomOptions", "ObjRoomPopupGameMenu",
    "ObjRoomScores", "ObjRoomStart", "ObjRoomTitle", "ObjRoomUsersKb", "ObjRoomUsersVkb", "ObjRoomWon",
    "ObjDialog", "ObjBubbleFrame", "ObjBubbleClose", "ObjGameTrain",
};

// Rooms 0-228 by index: the 211 level chunks, then the screens.
const char* const kRooms[] = {
    "RoomGreen_0_00", "RoomGreen_0_01", "RoomGreen_0_02", "RoomGreen_0_03", "RoomGreen_0_04", "RoomGreen_0_05",
    "RoomGreen_0_06", "RoomGreen_0_07", "RoomGreen_0_08", "RoomGreen_0_09", "RoomGreen_0_10", "RoomGreen_0_11",
    "RoomGreen_0_12", "RoomGreen_0_13", "RoomGreen_0_14", "RoomGreen_1_00", "RoomGreen_1_01", "RoomGreen_1_02",
    "RoomGreen_1_03", "RoomGreen_1_04", "RoomGreen_1_05", "RoomGreen_1_06", "RoomGreen_1_07", "RoomGreen_1_08",
    "RoomGreen_1_09", "RoomGreen_1_10", "RoomGreen_1_11", "RoomGreen_1_12", "RoomGreen_1_13", "RoomGreen_1_14",
    "RoomGreen_1_15", "RoomGreen_1_16", "RoomGreen_2_00", "RoomGreen_2_01", "RoomGreen_2_02", "RoomGreen_2_03",
    "RoomGreen_2_04", "RoomGreen_2_05", "RoomGreen_2_06", "RoomGreen_2_07", "RoomGreen_2_08", "RoomGreen_2_09",
    "RoomGreen_2_10", "RoomGreen_2_11", "RoomGreen_2_12", "RoomGreen_2_13", "RoomGreen_2_14", "RoomGreen_2_15",
    "RoomGreen_3_00", "RoomGreen_3_01", "RoomGreen_3_02", "RoomGreen_3_03", "RoomGreen_3_04", "RoomGreen_3_05",
    "RoomGreen_3_06", "RoomGreen_3_07", "RoomGreen_3_08", "RoomGreen_3_09", "RoomGreen_3_10", "RoomGreen_3_11",
    "RoomGreen_3_12", "RoomGreen_3_13", "RoomGreen_3_14", "RoomGreen_3_15", "RoomGreen_3_16", "RoomGreen_3_17",
    "RoomGreen_3_18", "RoomGreen_3_19", "RoomGreen_3_20", "RoomGreen_3_21", "RoomGreen_3_22", "RoomGreen_3_23",
    "RoomGreen_3_24", "RoomGreen_4_00", "RoomGreen_4_01", "RoomGreen_4_02", "RoomGreen_4_03", "RoomGreen_4_04",
    "RoomGreen_4_05", "RoomGreen_4_06", "RoomGreen_4_07", "RoomGreen_4_08", "RoomGreen_4_09", "RoomGreen_4_10",
    "RoomGreen_4_11", "RoomGreen_4_12", "RoomGreen_4_13", "RoomGreen_4_14", "RoomGreen_4_15", "RoomGreen_5_00",
    "RoomGreen_5_01", "RoomGreen_5_02", "RoomGreen_5_03", "RoomGreen_5_04", "RoomGreen_X_00", "RoomGreen_X_01",
    "RoomFarm_0_00", "RoomFarm_0_01", "RoomFarm_0_02", "RoomFarm_0_03", "RoomFarm_0_04", "RoomFarm_0_05",
    "RoomFarm_0_06", "RoomFarm_0_07", "RoomFarm_0_08", "RoomFarm_0_09", "RoomFarm_0_10", "RoomFarm_0_11",
    "RoomFarm_0_12", "RoomFarm_0_13", "RoomFarm_0_14", "RoomFarm_0_15", "RoomFarm_0_16", "RoomFarm_0_17",
    "RoomFarm_1_00", "RoomFarm_1_01", "RoomFarm_1_02", "RoomFarm_1_03", "RoomFarm_1_04", "RoomFarm_1_05",
    "RoomFarm_1_06", "RoomFarm_1_07", "RoomFarm_1_08", "RoomFarm_1_09", "RoomFarm_1_10", "RoomFarm_1_11",
    "RoomFarm_1_12", "RoomFarm_1_13", "RoomFarm_1_14", "RoomFarm_1_15", "RoomFarm_1_16", "RoomFarm_1_17",
    "RoomFarm_1_18", "RoomFarm_2_00", "RoomFarm_2_01", "RoomFarm_2_02", "RoomFarm_2_03", "RoomFarm_2_04",
    "RoomFarm_2_05", "RoomFarm_2_06", "RoomFarm_2_07", "RoomFarm_2_08", "RoomFarm_2_09", "RoomFarm_2_10",
    "RoomFarm_2_11", "RoomFarm_2_12", "RoomFarm_2_13", "RoomFarm_2_14", "RoomFarm_2_15", "RoomArctic_0_00",
    "RoomArctic_0_01", "RoomArctic_0_02", "RoomArctic_0_03", "RoomArctic_0_04", "RoomArctic_0_05",
    "RoomArctic_0_06", "RoomArctic_0_07", "RoomArctic_0_08", "RoomArctic_0_09", "RoomArctic_0_10",
    "RoomArctic_1_00", "RoomArctic_1_01", "RoomArctic_1_02", "RoomArctic_1_03", "RoomArctic_1_04",
    "RoomArctic_1_05", "RoomArctic_1_06", "RoomArctic_1_07", "RoomArctic_1_08", "RoomArctic_1_09",
    "RoomArctic_1_10", "RoomArctic_1_11", "RoomArctic_2_00", "RoomArctic_2_01", "RoomArctic_2_02",
    "RoomArctic_2_03", "RoomArctic_2_04", "RoomArctic_2_05", "RoomArctic_2_06", "RoomArctic_2_07",
    "RoomArctic_2_08", "RoomArctic_2_09", "RoomArctic_2_10", "RoomArctic_3_00", "RoomArctic_3_01",
    "RoomArctic_3_02", "RoomArctic_3_03", "RoomArctic_3_04", "RoomArctic_3_05", "RoomArctic_3_06",
    "RoomArctic_3_07", "RoomArctic_3_08", "RoomArctic_3_09", "RoomArctic_3_10", "RoomArctic_3_11",
    "RoomArctic_3_12", "RoomArctic_3_13", "RoomArctic_3_14", "RoomArctic_3_15", "RoomArctic_3_16",
    "RoomArctic_3_17", "RoomArctic_4_00", "RoomArctic_4_01", "RoomArctic_4_02", "RoomArctic_4_03",
    "RoomTrain_0_00", "ZRoomGreen", "TRoomFarm_0_00", "TRoomFarm_1_00", "TRoomFarm_2_00", "TRoomArctic",
    "RoomStart", "RoomConfirmDelete", "RoomConfirmExit", "RoomUnused214", "RoomGame", "RoomHelp", "RoomLevels",
    "RoomLoad", "RoomLost", "RoomWon", "RoomMainMenu", "RoomNextLevel", "RoomOptions", "RoomScores", "RoomTitle",
    "RoomUnused226", "RoomUsersKb", "RoomUsersVkb",
};

TEST(GameAssets, EveryObjectStandsAtItsIndexWithTheParentsAndFlagsTheCodeNeeds) {
    const Manifest& game = Game();
    ASSERT_EQ(game.objects.size(), std::size(kObjects));
    for (size_t i = 0; i < std::size(kObjects); ++i) {
        ASSERT_TRUE(game.objects[i]) << i;
        EXPECT_EQ(game.objects[i]->name, kObjects[i]) << i;
    }
    // The unit catalogue takes the direct children of ObjParentUnit as the species.
    for (int32_t unit = 1; unit <= 34; ++unit) EXPECT_EQ(game.objects[unit]->parent, 48) << unit;
    for (int32_t unit : {0, 42, 49, 52}) EXPECT_EQ(game.objects[unit]->parent, 46) << unit;
    for (int32_t child : {44, 130}) EXPECT_EQ(game.objects[child]->parent, 48) << child;
    for (int32_t base : {46, 47, 48}) EXPECT_EQ(game.objects[base]->parent, 41) << base;
    // The placeholders and the corral are decorations, whose Destroy frees the look list their Create made.
    for (int32_t deco : {35, 36, 37, 43}) EXPECT_EQ(game.objects[deco]->parent, 47) << deco;
    EXPECT_EQ(game.objects[41]->parent, -1);
    for (size_t i = 0; i < game.objects.size(); ++i) {
        const bool persistent = i == 45 || i == 53 || i == 123 || i == 154;
        EXPECT_EQ(game.objects[i]->persistent, persistent) << i;
    }
    // Objects whose own sprite the code relies on: the trees swap by it, the grizzly keeps it, the portal's
    // look is taken from it.
    const std::map<int32_t, int32_t> ownSprites = {
        {17, 179}, {44, 187}, {58, 11},  {59, 14},  {60, 15},  {61, 16},  {62, 17},  {63, 12},  {64, 13},
        {78, 139}, {79, 83},  {80, 84},  {81, 84},  {82, 85},  {83, 86},  {102, 82}, {103, 142}, {104, 143},
        {105, 144}, {106, 145}, {107, 140}, {108, 141}, {130, 279}, {168, 255}};
    for (const auto& [object, sprite] : ownSprites) EXPECT_EQ(game.objects[object]->sprite, sprite) << object;
    EXPECT_TRUE(game.objects[118]->events.empty());
    EXPECT_TRUE(game.objects[150]->events.empty());
}

TEST(GameAssets, TheCodeListHoldsEveryEventRoomCodeAndScriptOnce) {
    const Manifest& game = Game();
    const std::set<std::string> distinct(game.codeList.begin(), game.codeList.end());
    EXPECT_EQ(distinct.size(), game.codeList.size());
    EXPECT_EQ(game.codeList.size(), 3u + 214u + 633u + 674u);
    EXPECT_EQ(game.codeList[0], "kzl_GlobalScript_0");
    EXPECT_EQ(game.codeList[game.objects[48]->events[16].codeIndex],
              "kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630");
    EXPECT_EQ(game.objects[48]->events[16].type, 4);
    EXPECT_EQ(game.objects[48]->events[16].subtype, 48);
    EXPECT_EQ(game.codeList[game.rooms[218].creationCode], "kzl_Room_RoomLoad_Create");
    const std::map<int32_t, std::string> fixedScripts = {
        {208, "ctb_cmd_pause"}, {209, "ctb_cmd_sound"}, {210, "ctb_cmd_speed"}, {460, "MainMenuGotoUsers"},
        {467, "RoomConfirmButtonCallback"}, {468, "RoomFoodWebButtonCallback"},
        {469, "RoomGameMenuButtonCallback"}, {470, "RoomGoto"}, {471, "RoomLevelButtonCallback"},
        {472, "RoomNameDeleteCallback"}, {473, "RoomNameDeleteConfirmCallback"},
        {474, "RoomOptionsButtonCallback"}, {475, "RoomOptionsCallback"},
        {476, "RoomOptionsModeRadioButtonCallback"}, {477, "RoomOptionsPlayerUnitSelectionCallback"},
        {478, "RoomOptionsToggleCallback"}, {479, "RoomUrlLinksButtonCallback"},
        {480, "RoomUsersButtonCallback"}, {481, "CreateSocialMediaButtons"}};
    for (const auto& [index, name] : fixedScripts) {
        ASSERT_TRUE(game.scripts.at(index)) << index;
        EXPECT_EQ(game.scripts[index]->name, name) << index;
        EXPECT_EQ(game.codeList[game.scripts[index]->codeIndex], "kzl_Script_" + name) << index;
    }
}

TEST(GameAssets, EveryRoomStandsAtItsIndexAndTheScreensShowView0) {
    const Manifest& game = Game();
    ASSERT_EQ(game.rooms.size(), std::size(kRooms));
    for (size_t i = 0; i < std::size(kRooms); ++i) {
        ASSERT_TRUE(game.rooms[i].present) << i;
        EXPECT_EQ(game.rooms[i].name, kRooms[i]) << i;
        EXPECT_EQ(game.rooms[i].speed, 50) << i;
        if (i < 211) {
            EXPECT_EQ(game.rooms[i].width, 1024) << i;  // one section
            EXPECT_GE(game.rooms[i].creationCode, 0) << i;
        } else {
            ASSERT_EQ(game.rooms[i].views.size(), 1u) << i;
            EXPECT_EQ(game.rooms[i].views[0].width, 1024) << i;
            EXPECT_EQ(game.rooms[i].views[0].height, 600) << i;
        }
    }
    EXPECT_EQ(game.rooms[215].width, 16384);
    EXPECT_EQ(game.header.roomOrder.at(0), 211u);
    // The start screen holds the main controller and the one persistent loader; no other room places them.
    std::map<int32_t, int> placed;
    for (const RoomInfo& room : game.rooms) {
        for (const RoomInstanceInfo& instance : room.instances) ++placed[instance.object];
    }
    EXPECT_EQ(placed[45], 1);
    EXPECT_EQ(placed[154], 1);
    std::set<int32_t> inStart;
    for (const RoomInstanceInfo& instance : game.rooms[211].instances) inStart.insert(instance.object);
    EXPECT_EQ(inStart, (std::set<int32_t>{45, 154, 161}));
}

// Every level chunk lays its biome's ground inside the stage band the copy keeps (farm from y 96, the others from
// 160, all to 480), from a sheet of ground cells cut from terrain pictures.
TEST(GameAssets, EveryChunkRoomLaysItsBiomesGroundOnTheStage) {
    const Manifest& game = Game();
    for (size_t i = 0; i < 211; ++i) {
        const RoomInfo& room = game.rooms[i];
        ASSERT_EQ(room.layers.size(), 1u) << room.name;
        ASSERT_FALSE(room.layers[0].tiles.empty()) << room.name;
        const bool farm = room.name.find("Farm") != std::string::npos;
        const char* biome = farm ? "farm" : room.name.find("Arctic") != std::string::npos ? "arctic" : "green";
        const SpriteRecipe& sheet = *game.sprites.at(static_cast<size_t>(room.layers[0].tiles[0].background));
        EXPECT_EQ(sheet.shape, "ground_tiles") << room.name;
        EXPECT_NE(sheet.name.find(biome), std::string::npos) << room.name << " " << sheet.name;
        for (const RoomTileInfo& tile : room.layers[0].tiles) {
            EXPECT_GE(tile.y, farm ? 96 : 160) << room.name;
            EXPECT_LE(tile.y + tile.height, 480) << room.name;
        }
    }
}

// How many pixels along the edge of a w x h box at (left, top) of a painted frame, and how many of them are painted.
struct BoxEdge {
    size_t pixels = 0, painted = 0;
};
BoxEdge EdgeOf(const std::vector<uint8_t>& frame, int32_t frameWidth, int32_t left, int32_t top, int32_t w, int32_t h) {
    BoxEdge edge;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
            ++edge.pixels;
            if (frame[(static_cast<size_t>(top + y) * frameWidth + left + x) * 4 + 3] != 0) ++edge.painted;
        }
    }
    return edge;
}

// The tufts and stones that the chunks scatter over the ground (cells 1 and 3 of each ground sheet) are small
// pictures on clear cells, so the backdrop's ground runs under them without the edge of a square: at most a few
// pixels of a picture reach a cell's edge.
TEST(GameAssets, TheScatteredCellsOfEveryGroundSheetAreClearAtTheirEdges) {
    const Manifest& game = Game();
    for (int32_t index : {326, 327, 328}) {
        const SpriteRecipe& sheet = *game.sprites[static_cast<size_t>(index)];
        const std::vector<uint8_t> frame = Sprite_PaintFrames(sheet).at(0);
        const int32_t cell = sheet.height;
        for (int32_t scattered : {1, 3}) {
            const BoxEdge edge = EdgeOf(frame, sheet.width, scattered * cell, 0, cell, cell);
            size_t painted = 0;
            for (int32_t y = 0; y < cell; ++y) {
                for (int32_t x = 0; x < cell; ++x) {
                    painted += frame[(static_cast<size_t>(y) * sheet.width + scattered * cell + x) * 4 + 3] != 0 ? 1 : 0;
                }
            }
            EXPECT_LT(edge.painted * 4, edge.pixels) << sheet.name << " cell " << scattered;
            EXPECT_GT(painted, 0u) << sheet.name << " cell " << scattered;
        }
    }
}

// The mean colour of the wholly opaque pixels of a box of a painted frame; none when the box holds none.
std::optional<std::array<double, 3>> OpaqueMean(const std::vector<uint8_t>& frame, int32_t frameWidth, int32_t left,
                                                int32_t top, int32_t w, int32_t h) {
    std::array<double, 3> sum{};
    size_t count = 0;
    for (int32_t y = top; y < top + h; ++y) {
        for (int32_t x = left; x < left + w; ++x) {
            const uint8_t* p = &frame[(static_cast<size_t>(y) * frameWidth + x) * 4];
            if (p[3] != 255) continue;
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    for (double& channel : sum) channel /= static_cast<double>(count);
    return sum;
}

// The board lies on its biome's backdrop ground, and nothing laid on it may bring a square of that same ground: cut
// apart from the backdrop, the same snow or grass shows as a flat, hard-edged square in its own light (brighter snow
// behind the snowy pines, a brighter strip along the stage's top edge). So an opaque cell of a ground sheet is ground
// of another kind than its biome's backdrop (dirt, a road), at least 40 apart in the sum of its channels' means, and
// every tree top, which stands over the ground and, near the stage's top, over the far view, is clear around its box.
TEST(GameAssets, NothingOnTheBoardBringsASquareOfTheGroundItLiesOn) {
    const Manifest& game = Game();
    constexpr double kOtherGround = 40;
    const std::map<int32_t, std::vector<int32_t>> backdropGrounds = {
        {326, {340, 343}}, {327, {323, 325}}, {328, {312}}};
    for (const auto& [index, grounds] : backdropGrounds) {
        const SpriteRecipe& sheet = *game.sprites[static_cast<size_t>(index)];
        const std::vector<uint8_t> frame = Sprite_PaintFrames(sheet).at(0);
        const int32_t cell = sheet.height;
        for (int32_t left = 0; left < sheet.width; left += cell) {
            const BoxEdge edge = EdgeOf(frame, sheet.width, left, 0, cell, cell);
            if (edge.painted * 4 < edge.pixels) continue;  // a clear cell, or a small picture on one
            const std::array<double, 3> laid = *OpaqueMean(frame, sheet.width, left, 0, cell, cell);
            for (int32_t ground : grounds) {
                const SpriteRecipe& backdrop = *game.sprites[static_cast<size_t>(ground)];
                ASSERT_EQ(backdrop.shape, "ground") << backdrop.name;
                const std::vector<uint8_t> under = Sprite_PaintFrames(backdrop).at(0);
                const std::array<double, 3> below =
                    *OpaqueMean(under, backdrop.width, 0, backdrop.height / 2, backdrop.width, backdrop.height / 2);
                double apart = 0;
                for (int c = 0; c < 3; ++c) apart += std::abs(laid[c] - below[c]);
                EXPECT_GE(apart, kOtherGround) << sheet.name << " cell " << left / cell << " on " << backdrop.name;
            }
        }
    }
    for (const int32_t first : {14, 24, 62, 83, 142, 284, 304}) {
        for (int32_t index = first; index < first + 4; ++index) {
            const SpriteRecipe& top = *game.sprites[static_cast<size_t>(index)];
            const BoxEdge edge = EdgeOf(Sprite_PaintFrames(top).at(0), top.width, 0, 0, top.width, top.height);
            EXPECT_LT(edge.painted * 4, edge.pixels) << top.name;
        }
    }
}

// A chunk's tree is its bottom, a trunk or a second bottom, and a crown drawn in front of them. The copy onto the board
// keeps an object only where its place lies on the stage (farm from y 96, the others from 160, all to 480): every
// crown is placed there, and every tree bottom has a crown whose picture covers its column and ends on the tree.
TEST(GameAssets, EveryTreeOfAChunkRoomKeepsItsCrownOnTheBoard) {
    const Manifest& game = Game();
    auto named = [&](const RoomInstanceInfo& instance, const char* prefix) {
        return game.objects[static_cast<size_t>(instance.object)]->name.rfind(prefix, 0) == 0;
    };
    size_t trees = 0;
    for (size_t i = 0; i < 211; ++i) {
        const RoomInfo& room = game.rooms[i];
        const int32_t stageTop = room.name.find("Farm") != std::string::npos ? 96 : 160;
        for (const RoomInstanceInfo& crown : room.instances) {
            if (!named(crown, "ObjTreeTop")) continue;
            EXPECT_GE(crown.y, stageTop) << room.name << ": crown at " << crown.x << "," << crown.y;
            EXPECT_LE(crown.y, 480) << room.name << ": crown at " << crown.x << "," << crown.y;
        }
        for (const RoomInstanceInfo& bottom : room.instances) {
            if (!named(bottom, "ObjTreeBot")) continue;
            ++trees;
            const bool crowned = std::any_of(room.instances.begin(), room.instances.end(), [&](const auto& crown) {
                if (!named(crown, "ObjTreeTop")) return false;
                const SpriteRecipe& s = *game.sprites[static_cast<size_t>(game.objects[crown.object]->sprite)];
                const int32_t left = crown.x - s.xOrigin, top = crown.y - s.yOrigin;
                return left <= bottom.x && bottom.x + 32 <= left + s.width && top < bottom.y &&
                       top + s.height > bottom.y - 64 && top + s.height <= bottom.y + 32;
            });
            EXPECT_TRUE(crowned) << room.name << ": tree bottom at " << bottom.x << "," << bottom.y;
        }
    }
    EXPECT_GT(trees, 400u);
}

// The opaque columns of a frame's row: the first and one past the last (equal when the row is clear), and how many
// colours they hold.
struct RowSpan {
    int32_t left = 0, right = 0;
    size_t colours = 0;
};

RowSpan SpanOf(const std::vector<uint8_t>& frame, int32_t frameWidth, int32_t y) {
    RowSpan span{frameWidth, 0, 0};
    std::set<uint32_t> colours;
    for (int32_t x = 0; x < frameWidth; ++x) {
        const uint8_t* p = &frame[(static_cast<size_t>(y) * frameWidth + x) * 4];
        if (p[3] == 0) continue;
        span.left = std::min(span.left, x);
        span.right = x + 1;
        colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
    span.colours = colours.size();
    if (span.right == 0) span.left = 0;
    return span;
}

// A tree on the board is its foot, a trunk above it where it has one, and its crown. Standing alone they must still
// read as wood: every trunk and foot is bark shaded round (many colours across a row, never a flat brown with a few
// grooves), a foot is a trunk as wide as the trunks at its top row, so that the one stands on the other, and spreads
// into roots along the ground; the trunks that lie alone on the ground (64 x 32) are felled logs, lower than their
// box, not posts that fill it. Each biome's swaps included.
TEST(GameAssets, EveryTreeStandsOnRoundBarkThatSpreadsIntoRootsAndItsLogsLieDown) {
    const Manifest& game = Game();
    const std::vector<int32_t> feet = {11, 61, 82, 139, 283, 303}, trunks = {12, 13, 22, 120, 140};
    const std::vector<uint8_t> trunk = Sprite_PaintFrames(*game.sprites[140]).at(0);
    const RowSpan stem = SpanOf(trunk, 32, 0);
    for (const auto& [pieces, spreads] : {std::pair{feet, true}, std::pair{trunks, false}}) {
        for (const int32_t index : pieces) {
            const SpriteRecipe& piece = *game.sprites[static_cast<size_t>(index)];
            const std::vector<uint8_t> frame = Sprite_PaintFrames(piece).at(0);
            EXPECT_GE(SpanOf(frame, piece.width, piece.height / 2).colours, 6u) << piece.name;
            const RowSpan top = SpanOf(frame, piece.width, 0), bottom = SpanOf(frame, piece.width, piece.height - 1);
            EXPECT_EQ(top.left, stem.left) << piece.name;
            EXPECT_EQ(top.right, stem.right) << piece.name;
            const int32_t spread = (bottom.right - bottom.left) - (top.right - top.left);
            if (spreads) {
                EXPECT_GE(spread, piece.width / 3) << piece.name;
            }
        }
    }
    for (const int32_t index : {23, 141}) {
        const SpriteRecipe& log = *game.sprites[static_cast<size_t>(index)];
        const std::vector<uint8_t> frame = Sprite_PaintFrames(log).at(0);
        int32_t rows = 0;
        for (int32_t y = 0; y < log.height; ++y) rows += SpanOf(frame, log.width, y).right > 0;
        EXPECT_LE(rows * 4, log.height * 3) << log.name;
        EXPECT_GT(SpanOf(frame, log.width, log.height - 3).right, 0) << log.name;
    }
}

// No chunk room stands a plant or a fruit inside a rock: an animal on foot could never reach it. A block's size is in
// its object's name ("width X height").
TEST(GameAssets, NoChunkRoomPutsFoodInsideABlock) {
    const Manifest& game = Game();
    const std::set<std::string> foods = {"ObjFruit", "ObjVegi", "ObjVegiCrop", "ObjVegiFlower"};
    for (size_t i = 0; i < 211; ++i) {
        const RoomInfo& room = game.rooms[i];
        struct Box {
            int32_t left, top, right, bottom;
        };
        std::vector<Box> blocks;
        for (const RoomInstanceInfo& instance : room.instances) {
            int32_t width = 0, height = 0;
            if (std::sscanf(game.objects[instance.object]->name.c_str(), "ObjBlock%dX%d", &width, &height) == 2) {
                blocks.push_back({instance.x, instance.y, instance.x + width, instance.y + height});
            }
        }
        for (const RoomInstanceInfo& instance : room.instances) {
            if (foods.count(game.objects[instance.object]->name) == 0) continue;
            const int32_t x = instance.x + 16, y = instance.y + 16;  // the middle of its cell
            for (const Box& b : blocks) {
                EXPECT_FALSE(x >= b.left && x < b.right && y >= b.top && y < b.bottom)
                    << room.name << ": " << game.objects[instance.object]->name << " at " << instance.x << ","
                    << instance.y;
            }
        }
    }
}

// Only sprites that the game tests the pointer against are precise: the faces of ObjButtonParent's children (their
// hover) and of objects with mouse enter or leave events.
TEST(GameAssets, PreciseSpritesAreTheFacesOfPointerTestedButtons) {
    const Manifest& game = Game();
    std::set<int32_t> buttonFaces, precise;
    for (const std::optional<ObjectDefinition>& object : game.objects) {
        if (!object) continue;
        bool mouse = false;
        for (const ObjectEvent& event : object->events) {
            mouse |= event.type == 6 && (event.subtype == 10 || event.subtype == 11);
        }
        if (object->parent == 119 || mouse) buttonFaces.insert(object->sprite);
    }
    for (size_t i = 0; i < game.sprites.size(); ++i) {
        if (game.sprites[i] && game.sprites[i]->precise) precise.insert(static_cast<int32_t>(i));
    }
    EXPECT_FALSE(precise.empty());
    for (int32_t sprite : precise) EXPECT_TRUE(buttonFaces.count(sprite)) << sprite;
}

TEST(GameAssets, SpritesAndSoundsFillEveryIndexWithTheFramesTheCodeUses) {
    const Manifest& game = Game();
    ASSERT_EQ(game.sprites.size(), 365u);
    for (size_t i = 0; i < game.sprites.size(); ++i) ASSERT_TRUE(game.sprites[i]) << i;
    // Minimum frame counts the code reads (highest frame + 1).
    const std::map<int32_t, int32_t> frames = {
        {0, 12},  {1, 9},   {6, 2},   {7, 3},   {10, 6},  {104, 21}, {147, 12}, {155, 15}, {156, 13},
        {157, 14}, {171, 14}, {179, 12}, {188, 13}, {195, 10}, {196, 7}, {198, 5},  {212, 14}, {218, 13},
        {233, 2}, {242, 4},  {254, 4},  {255, 35}, {256, 4},  {265, 7},  {274, 3},  {276, 2},  {279, 2},  {298, 9}};
    for (const auto& [sprite, count] : frames) EXPECT_GE(game.sprites[sprite]->frames, count) << sprite;
    // Unit sheets: whole cells, the box from the origin at its top-left corner to the image's bottom-right corner
    // and one cell high. A sheet taller than a cell stands its box on its bottom row and the body rises above it,
    // where a tall unit's health bar is drawn.
    for (int32_t unit : {0, 88, 104, 147, 151, 179, 182, 189, 204, 242}) {
        const SpriteRecipe& s = *game.sprites[unit];
        const SpriteBox box = s.box.value_or(SpriteBox{0, 0, s.width - 1, s.height - 1});
        EXPECT_EQ(s.width % 32, 0) << unit;
        EXPECT_EQ(s.height % 32, 0) << unit;
        EXPECT_EQ(s.xOrigin, 0) << unit;
        EXPECT_EQ(s.yOrigin, s.height - 32) << unit;
        EXPECT_EQ(box.left, s.xOrigin) << unit;
        EXPECT_EQ(box.top, s.yOrigin) << unit;
        EXPECT_EQ(box.right, s.width - 1) << unit;
        EXPECT_EQ(box.bottom, s.height - 1) << unit;
    }
    // The on-screen keyboard's preview bubble stands on the middle of its bottom edge, its key icons on their centres.
    const std::map<int32_t, std::pair<int32_t, int32_t>> origins = {{273, {32, 64}}, {276, {16, 16}}};
    for (const auto& [sprite, origin] : origins) {
        EXPECT_EQ(game.sprites[sprite]->xOrigin, origin.first) << sprite;
        EXPECT_EQ(game.sprites[sprite]->yOrigin, origin.second) << sprite;
    }
    // Tree sprites have the size in their objects' names.
    const std::map<int32_t, std::pair<int32_t, int32_t>> sizes = {
        {14, {128, 128}}, {15, {64, 96}}, {141, {64, 32}}, {142, {128, 128}}, {144, {96, 128}}, {271, {1024, 88}}};
    for (const auto& [sprite, size] : sizes) {
        EXPECT_EQ(game.sprites[sprite]->width, size.first) << sprite;
        EXPECT_EQ(game.sprites[sprite]->height, size.second) << sprite;
    }
    ASSERT_EQ(game.sounds.size(), 83u);
    for (size_t i = 0; i < game.sounds.size(); ++i) ASSERT_TRUE(game.sounds[i]) << i;
    const std::map<int32_t, int32_t> groups = {{9, 1}, {0, 2}, {2, 2}, {10, 2}, {3, 4}, {4, 4}, {5, 4},
                                               {6, 4}, {7, 4}, {8, 4}, {1, 5}, {16, 0}, {70, 0}};
    for (const auto& [sound, group] : groups) EXPECT_EQ(game.sounds[sound]->group, group) << sound;
    EXPECT_EQ(game.audioGroups.size(), 6u);
    ASSERT_EQ(game.fonts.size(), 4u);
    for (const auto& font : game.fonts) EXPECT_TRUE(font);
    EXPECT_EQ(game.fonts[0]->info.last, 255u);  // the on-screen keyboard's Latin-1 keys
}

// The looks a species can have on the food web: the eggs, the carcass, the fallback and every creature sheet.
std::vector<int32_t> SpeciesLooks(const Manifest& game) {
    std::vector<int32_t> species = {93, 153, 156, 164, 165, 166, 167, 242};
    for (size_t i = 0; i < game.sprites.size(); ++i) {
        if (game.sprites[i]->shape == "creature") species.push_back(static_cast<int32_t>(i));
    }
    return species;
}

// The food web draws frame 0 of a species' look (or of a power-up's) with its origin 22 pixels right of its tile's
// corner and 15, 18 or 34 down for a sprite at most 32, at most 48 or more pixels high. What it paints must stay
// inside the outline of the smallest tile it can stand in: the prey's 84 x 70, the power-ups' 74 x 60.
TEST(GameAssets, EveryPictureOfTheFoodWebStaysInsideItsTile) {
    const Manifest& game = Game();
    const std::vector<int32_t> species = SpeciesLooks(game);
    const std::vector<int32_t> powerups = {41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    struct Group {
        const std::vector<int32_t>& sprites;
        int32_t width, height;
    };
    for (const Group& group : {Group{species, 84, 70}, Group{powerups, 74, 60}}) {
        for (int32_t index : group.sprites) {
            const SpriteRecipe& s = *game.sprites[static_cast<size_t>(index)];
            const std::vector<uint8_t> frame = Sprite_PaintFrames(s).at(0);
            const int32_t left = 22 - s.xOrigin;
            const int32_t top = (s.height <= 32 ? 15 : s.height <= 48 ? 18 : 34) - s.yOrigin;
            int32_t minX = group.width, minY = group.height, maxX = 0, maxY = 0;
            for (int32_t y = 0; y < s.height; ++y) {
                for (int32_t x = 0; x < s.width; ++x) {
                    if (frame[(static_cast<size_t>(y) * s.width + x) * 4 + 3] == 0) continue;
                    minX = std::min(minX, left + x);
                    maxX = std::max(maxX, left + x);
                    minY = std::min(minY, top + y);
                    maxY = std::max(maxY, top + y);
                }
            }
            EXPECT_GE(minX, 1) << s.name;
            EXPECT_GE(minY, 1) << s.name;
            EXPECT_LT(maxX, group.width) << s.name;
            EXPECT_LT(maxY, group.height) << s.name;
        }
    }
}

double Channel(double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

// A species can stand on any group's tile of the food web: the predators' dark red, the competitors' navy or the
// prey's dark green. On each, the edge of its picture (the painted pixels next to clear ones, laid over the tile)
// stands out at 3:1 or more nearly all round, so a dark animal does not melt into a dark tile. The frame's border,
// where a figure may stand or be cut, is not its edge.
TEST(GameAssets, EveryPictureOfTheFoodWebStandsOutFromEveryTile) {
    const Manifest& game = Game();
    constexpr uint8_t kSolid = 128;
    const double tiles[][3] = {{89, 0, 0}, {10, 50, 89}, {0, 89, 0}};
    for (int32_t index : SpeciesLooks(game)) {
        const SpriteRecipe& s = *game.sprites[static_cast<size_t>(index)];
        const std::vector<uint8_t> frame = Sprite_PaintFrames(s).at(0);
        auto alpha = [&](int32_t x, int32_t y) {
            return x < 0 || y < 0 || x >= s.width || y >= s.height
                       ? uint8_t{255}
                       : frame[(static_cast<size_t>(y) * s.width + x) * 4 + 3];
        };
        for (const auto& tile : tiles) {
            const double ground = Luminance(tile[0], tile[1], tile[2]);
            size_t edge = 0, standsOut = 0;
            for (int32_t y = 0; y < s.height; ++y) {
                for (int32_t x = 0; x < s.width; ++x) {
                    if (alpha(x, y) < kSolid) continue;
                    if (alpha(x - 1, y) >= kSolid && alpha(x + 1, y) >= kSolid && alpha(x, y - 1) >= kSolid &&
                        alpha(x, y + 1) >= kSolid) {
                        continue;
                    }
                    const uint8_t* p = &frame[(static_cast<size_t>(y) * s.width + x) * 4];
                    const double a = p[3] / 255.0;
                    const double seen = Luminance(p[0] * a + tile[0] * (1 - a), p[1] * a + tile[1] * (1 - a),
                                                  p[2] * a + tile[2] * (1 - a));
                    ++edge;
                    if ((std::max(seen, ground) + 0.05) / (std::min(seen, ground) + 0.05) >= 3) ++standsOut;
                }
            }
            EXPECT_GE(standsOut * 10, edge * 9) << s.name << " on the tile (" << tile[0] << ", " << tile[1] << ", "
                                                << tile[2] << "): " << standsOut << " of " << edge;
        }
    }
}

TEST(GameAssets, EveryAnimalCallAndEffectIsAPackagedRecordingThatPlays) {
    const Manifest& game = Game();
    std::vector<int32_t> recorded = {11, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 36};
    for (int32_t voice = 38; voice <= 82; ++voice) {
        if (voice != 80) recorded.push_back(voice);  // 80 is never named
    }
    for (int32_t index : recorded) {
        const SoundRecipe& sound = *game.sounds[index];
        ASSERT_EQ(sound.file.rfind("/usr/share/", 0), 0u) << index << " " << sound.name << " is no packaged recording";
        const SoundFile file = Sound_ReadFile(sound.file);  // throws for a file that does not decode or is silent
        EXPECT_GT(file.frames, file.rate / 20) << index;
        EXPECT_LT(file.frames, file.rate * 8) << index << ": a call or effect of more than eight seconds";
        EXPECT_GT(sound.volume, 0.0f) << index;
    }
}

TEST(GameAssets, NoTwoAssetsShareAName) {
    const Manifest& game = Game();
    std::map<std::string, std::string> owner;
    auto claim = [&](const std::string& name, const std::string& what) {
        auto [entry, added] = owner.emplace(name, what);
        EXPECT_TRUE(added) << name << " names both " << entry->second << " and " << what;
    };
    for (size_t i = 0; i < game.objects.size(); ++i) claim(game.objects[i]->name, "object " + std::to_string(i));
    for (size_t i = 0; i < game.sprites.size(); ++i) claim(game.sprites[i]->name, "sprite " + std::to_string(i));
    for (size_t i = 0; i < game.sounds.size(); ++i) claim(game.sounds[i]->name, "sound " + std::to_string(i));
    for (size_t i = 0; i < game.fonts.size(); ++i) claim(game.fonts[i]->info.name, "font " + std::to_string(i));
    for (size_t i = 0; i < game.rooms.size(); ++i) claim(game.rooms[i].name, "room " + std::to_string(i));
    for (size_t i = 0; i < game.audioGroups.size(); ++i) claim(game.audioGroups[i], "group " + std::to_string(i));
    for (size_t i = 0; i < game.scripts.size(); ++i) {
        if (game.scripts[i]) claim(game.scripts[i]->name, "script " + std::to_string(i));
    }
}

TEST(GameAssets, TheDataFileAndGroupFilesAreTheSameBytesOnEveryBuild) {
    const Manifest& game = Game();
    const std::vector<uint8_t> first = Manifest_Build(game);
    EXPECT_EQ(first, Manifest_Build(Manifest_Load(ASSETS_FOLDER)));
    const std::vector<std::vector<uint8_t>> groups = Manifest_BuildAudioGroupFiles(game);
    EXPECT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups, Manifest_BuildAudioGroupFiles(game));
}

}  // namespace game_assets_test
}  // namespace datafile
