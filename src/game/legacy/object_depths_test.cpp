/*
 * Checks the depth table, its resolution into an array by object number, and the two scripts that
 * use that array. The expected rows are kept as text, apart from the table in the code, and parsed
 * when needed, so a change to one has to be made in the other too. The lookup tests fill the index
 * array by hand instead of building it, which lets them choose depths that tell a hit from a miss.
 */
#include "game/legacy/object_depths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/value_array.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace object_depths_test {

using game_testing::Array;
using game_testing::Numbers;
using game_testing::Text;
using kzl::Value;

// The table as the design lists it, in order: a name, and its depth in brackets where that is not 0.
constexpr char kTableText[] = R"(
ObjInvisibleBlockReserve, ObjBear, ObjBirdFlying, ObjBobcat, ObjBovini, ObjCat, ObjCompactPrey, ObjDeer,
ObjDogWild, ObjDogDomestic, ObjEagle, ObjEgg, ObjExitPort, ObjFowl, ObjFox, ObjFruit, ObjGoat, ObjGrizzly,
ObjHog, ObjHuman, ObjLargedeer, ObjMiniPrey, ObjOwl, ObjPond, ObjPowerup, ObjPuma, ObjRabbit, ObjRaccoon,
ObjSmallPrey, ObjSnake, ObjVegi, ObjVegiCrop, ObjVegiFlower, ObjWeasel, ObjWolf, ObjAbstractComp,
ObjAbstractPred, ObjAbstractPrey, ObjFps, ObjFXRain, ObjGameBoard, ObjGrandParent, ObjInvisibleBlock,
ObjInvisibleCorral, ObjInvisiblePond, ObjMain, ObjParentBlock, ObjParentDeco, ObjParentUnit, ObjPlayerGate,
ObjRoomParent, ObjShadowController, ObjSmallPortal, ObjToolTip, ObjBlockArctic32X32, ObjBlockArctic64X32,
ObjBlockArctic64X64, ObjBlockArctic96X64, ObjTreeBotArctic32X32, ObjTreeTop128X128Arctic,
ObjTreeTop64X96Arctic, ObjTreeTop96X128Arctic, ObjTreeTop96X96Arctic, ObjTreeTrunk32X32Arctic,
ObjTreeTrunk32X64Arctic, ObjBlockFarm32X32, ObjBlockFarm32X32Box, ObjBlockFarm64X32, ObjBlockFarm64X64,
ObjBlockFarm96X64, ObjBlockFarmCart64X64, ObjBlockFarmFan, ObjBlockFarmHay32X32, ObjBlockFarmHay64X32,
ObjBlockFarmHay64X64, ObjBlockFarmHay96X64, ObjBlockFarmScare, ObjBlockFarmTower, ObjTreeBot32X32Farm,
ObjTreeTop128X128Farm, ObjTreeTop64X96Farm, ObjTreeTop64X96Farm2, ObjTreeTop96X128Farm, ObjTreeTop96X96Farm,
ObjBlock32X32, ObjBlock64X32, ObjBlock64X32Dark, ObjBlock64X32Light, ObjBlock64X64, ObjBlock64X64Dark,
ObjBlock64X64Light, ObjBlock96X64, ObjBlock96X64Dark, ObjBlock96X64Light, ObjDecoButterfly, ObjDecoElev,
ObjDecoGnats, ObjDecoInsects, ObjDecoNestMiniPrey, ObjDecoNestRabbit, ObjDecoNestSmallPrey, ObjDecoNestSnake,
ObjTreeBot32X32, ObjTreeTop128X128, ObjTreeTop64X96, ObjTreeTop96X128, ObjTreeTop96X96, ObjTreeTrunk32X32,
ObjTreeTrunk64X32, ObjAnimatedTrackTarget, ObjAnimatedUnitTarget, ObjBButton, ObjBonus, ObjBreakableChunk,
ObjBreakableParent, ObjButtonExitVkb, ObjButtonFoodWeb, ObjButtonKb, ObjButtonParent, ObjButtonPause,
ObjButtonTouchScreen, ObjCircularTimer, ObjCursorGui, ObjDisplayStatus, ObjInputBoxNoSurface, ObjInputToggle,
ObjInvToken, ObjLabelTitle, ObjSparkle, ObjTransPort, obj_lightui_checkbox (-1), obj_lightui_container (-1),
obj_lightui_icon_button (-999), obj_lightui_label (-999), obj_lightui_label_right_align,
obj_lightui_level_button (-1), obj_lightui_level_complete_badge (-1), obj_lightui_menu_button (-1),
obj_lightui_panel, obj_lightui_panel_container (-999), obj_lightui_radio (-1), obj_lightui_scroll_box,
obj_lightui_scroll_box_dummy, obj_lightui_slider (-1), obj_lightui_toggle (-1), obj_lightui_window (1),
ObjPopup, ObjRoomConfirmDelete, ObjRoomConfirmExit, ObjRoomFoodWeb, ObjRoomHelp, ObjRoomLevels, ObjRoomLoad,
ObjRoomLost, ObjRoomMainMenu, ObjRoomNextLevel, ObjRoomOptions, ObjRoomPopupGameMenu, ObjRoomScores,
ObjRoomStart, ObjRoomTitle, ObjRoomUsersKb, ObjRoomUsersVkb (-100), ObjRoomWon, ObjDialog, ObjBubbleFrame,
ObjBubbleClose, ObjGameTrain
)";

// Splits the text at commas into name and depth. For "obj_lightui_checkbox (-1)" the bracket is
// found at 20, the number is read from 22 on, and std::stod stops at the closing bracket, giving
// -1. A depth has to stay on its name's line with one space before it, or it is taken as part of
// the name and the row gets 0.
std::vector<std::pair<std::string, double>> ListedRows() {
    std::vector<std::pair<std::string, double>> rows;
    std::istringstream in(kTableText);
    std::string item;
    // Skipping white space first removes the line break in front of a name that starts a new line.
    while (std::getline(in >> std::ws, item, ',')) {
        // Needed for the last item, which no comma ends and which would otherwise keep the final
        // line break in its name.
        item.erase(item.find_last_not_of(" \n") + 1);
        const size_t bracket = item.find(" (");
        const double depth = bracket == std::string::npos ? 0 : std::stod(item.substr(bracket + 2));
        // Without a bracket the position is npos, and substr then takes the whole item as the
        // name.
        rows.emplace_back(item.substr(0, bracket), depth);
    }
    return rows;
}

class ObjectDepths : public game_testing::GameCodeTest {
protected:
    double Depth(const Value& object) { return Run(kzl_Script_object_get_depth, object).Real(); }
};

TEST_F(ObjectDepths, TheTableHoldsTheListedRowsInOrder) {
    Run(kzl_Script___global_object_depths);
    const Value names = Global(var::objectNames);
    const std::vector<double> depths = Numbers(Global(var::objectDepths));
    const std::vector<std::pair<std::string, double>> rows = ListedRows();
    // The sizes are settled before the loop, which uses one index for the rows and the depths.
    ASSERT_EQ(rows.size(), 168u);
    ASSERT_EQ(depths.size(), rows.size());
    int nonZero = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Text(kzl::Element(names, static_cast<int32_t>(i))), rows[i].first) << i;
        EXPECT_EQ(depths[i], rows[i].second) << rows[i].first;
        if (depths[i] != 0) ++nonZero;
    }
    // Counting the non-zero depths guards against a slip shared by both lists, such as a depth
    // missing from the table and from the text.
    EXPECT_EQ(nonZero, 13);
}

TEST_F(ObjectDepths, ArraysAlreadyThereAreWrittenIntoAndTheIndexArrayIsReplaced) {
    // A longer names array keeps its tail; a game without these objects resolves no name.
    Global(var::objectNames) = Array(std::vector<double>(170, 5));
    // Three cells of 4 stand for an earlier build; since no name resolves here, one left over
    // would show in the final check.
    Global(var::objectID2Depth) = Array({4, 4, 4});
    Run(kzl_Script___global_object_depths);
    const Value names = Global(var::objectNames);
    EXPECT_EQ(Text(kzl::Element(names, 0)), "ObjInvisibleBlockReserve");
    EXPECT_EQ(kzl::Element(names, 169).Real(), 5);
    const Value byIndex = Global(var::objectID2Depth);
    // The kind is checked as well, so that the variable is known to hold an empty array and not
    // some other value.
    EXPECT_EQ(byIndex.Raw()->kind, VALUE_ARRAY);
    EXPECT_TRUE(Numbers(byIndex).empty());
}

TEST_F(ObjectDepths, ADepthIsOneCellOfTheIndexArrayAndEveryMissIsZero) {
    // This has to come before the assignment below, while the variable has not yet been given an
    // array.
    EXPECT_EQ(Depth(3), 0) << "before the table is built";
    // Cell 0 holds -1 and not 0, so that reading it can be told from a miss. There are seven
    // cells, which makes 6 the last valid index.
    Global(var::objectID2Depth) = Array({-1, 1, -999, -100, 0, 7, 3});
    // Reals are compared within the epsilon, whole numbers exactly; a real index is truncated.
    const struct {
        Value object;
        double depth;
    } cases[] = {
        {1, 1},      {2, -999},      {3, -100}, {5.9, 7},           {-0.000001, -1},    {-1, 0},
        {-0.0001, 0}, {7, 0},        {6.99, 3}, {6.999995, 0},      {Value::Int64(6), 3}, {Value::Int64(7), 0},
        {Value::Int64(-1), 0}, {1e12, 0},
    };
    // 5.9 reads cell 5 and gives 7; -0.000001 counts as 0 and gives -1; 6.999995 counts as 7, past
    // the end, and gives 0. The 64-bit integers 6 and 7 fall on either side of the end without any
    // tolerance.
    for (const auto& c : cases) EXPECT_EQ(Depth(c.object), c.depth) << c.object.Real();
}

TEST_F(ObjectDepths, CreatingAnInstanceOfNoObjectAnswersMinusOneAfterTheRunnersReport) {
    // The table is not built in this test, so 99 gets depth 0 and it is the built-in that turns
    // the object down. The script still returns normally, with -1 as its answer.
    EXPECT_EQ(Run(kzl_Script_instance_create, 64, 128, 99).Real(), -1);
    EXPECT_NE(errors.LastReport().find("Creating instance for non-existing object: 99"), std::string::npos);
}

}  // namespace object_depths_test
