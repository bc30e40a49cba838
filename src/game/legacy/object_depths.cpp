/*
 * Turns a fixed list of object names and depths into a lookup by object number, and creates
 * instances at the depth found there. The build script first copies the rows into two parallel
 * global arrays, then resolves each name to a number and stores its depth in the cell of that
 * number. The depth reader sees only this last array, and the creating script goes through the
 * reader. The build therefore has to run before instances are created, or they all get depth 0.
 * The three arrays live in the game's global variables, so other game code can see and replace
 * them.
 */
#include "game/legacy/object_depths.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

struct DepthRow {
    // Resolved to an object number at run time, so it must match the asset's name exactly; a
    // misspelt row is skipped without a report. The array type below states the number of rows:
    // adding a row without raising it does not compile, while raising it without adding a row
    // leaves an entry whose name is null.
    const char* name;
    int depth;
};

// In table order. The table is not the object list: the list has objects the table does not name, so a row's
// position says nothing about its object's index.
constexpr std::array<DepthRow, 168> kDepthTable = {{
    {"ObjInvisibleBlockReserve", 0},
    {"ObjBear", 0},
    {"ObjBirdFlying", 0},
    {"ObjBobcat", 0},
    {"ObjBovini", 0},
    {"ObjCat", 0},
    {"ObjCompactPrey", 0},
    {"ObjDeer", 0},
    {"ObjDogWild", 0},
    {"ObjDogDomestic", 0},
    {"ObjEagle", 0},
    {"ObjEgg", 0},
    {"ObjExitPort", 0},
    {"ObjFowl", 0},
    {"ObjFox", 0},
    {"ObjFruit", 0},
    {"ObjGoat", 0},
    {"ObjGrizzly", 0},
    {"ObjHog", 0},
    {"ObjHuman", 0},
    {"ObjLargedeer", 0},
    {"ObjMiniPrey", 0},
    {"ObjOwl", 0},
    {"ObjPond", 0},
    {"ObjPowerup", 0},
    {"ObjPuma", 0},
    {"ObjRabbit", 0},
    {"ObjRaccoon", 0},
    {"ObjSmallPrey", 0},
    {"ObjSnake", 0},
    {"ObjVegi", 0},
    {"ObjVegiCrop", 0},
    {"ObjVegiFlower", 0},
    {"ObjWeasel", 0},
    {"ObjWolf", 0},
    {"ObjAbstractComp", 0},
    {"ObjAbstractPred", 0},
    {"ObjAbstractPrey", 0},
    {"ObjFps", 0},
    {"ObjFXRain", 0},
    {"ObjGameBoard", 0},
    {"ObjGrandParent", 0},
    {"ObjInvisibleBlock", 0},
    {"ObjInvisibleCorral", 0},
    {"ObjInvisiblePond", 0},
    {"ObjMain", 0},
    {"ObjParentBlock", 0},
    {"ObjParentDeco", 0},
    {"ObjParentUnit", 0},
    {"ObjPlayerGate", 0},
    {"ObjRoomParent", 0},
    {"ObjShadowController", 0},
    {"ObjSmallPortal", 0},
    {"ObjToolTip", 0},
    {"ObjBlockArctic32X32", 0},
    {"ObjBlockArctic64X32", 0},
    {"ObjBlockArctic64X64", 0},
    {"ObjBlockArctic96X64", 0},
    {"ObjTreeBotArctic32X32", 0},
    {"ObjTreeTop128X128Arctic", 0},
    {"ObjTreeTop64X96Arctic", 0},
    {"ObjTreeTop96X128Arctic", 0},
    {"ObjTreeTop96X96Arctic", 0},
    {"ObjTreeTrunk32X32Arctic", 0},
    {"ObjTreeTrunk32X64Arctic", 0},
    {"ObjBlockFarm32X32", 0},
    {"ObjBlockFarm32X32Box", 0},
    {"ObjBlockFarm64X32", 0},
    {"ObjBlockFarm64X64", 0},
    {"ObjBlockFarm96X64", 0},
    {"ObjBlockFarmCart64X64", 0},
    {"ObjBlockFarmFan", 0},
    {"ObjBlockFarmHay32X32", 0},
    {"ObjBlockFarmHay64X32", 0},
    {"ObjBlockFarmHay64X64", 0},
    {"ObjBlockFarmHay96X64", 0},
    {"ObjBlockFarmScare", 0},
    {"ObjBlockFarmTower", 0},
    {"ObjTreeBot32X32Farm", 0},
    {"ObjTreeTop128X128Farm", 0},
    {"ObjTreeTop64X96Farm", 0},
    {"ObjTreeTop64X96Farm2", 0},
    {"ObjTreeTop96X128Farm", 0},
    {"ObjTreeTop96X96Farm", 0},
    {"ObjBlock32X32", 0},
    {"ObjBlock64X32", 0},
    {"ObjBlock64X32Dark", 0},
    {"ObjBlock64X32Light", 0},
    {"ObjBlock64X64", 0},
    {"ObjBlock64X64Dark", 0},
    {"ObjBlock64X64Light", 0},
    {"ObjBlock96X64", 0},
    {"ObjBlock96X64Dark", 0},
    {"ObjBlock96X64Light", 0},
    {"ObjDecoButterfly", 0},
    {"ObjDecoElev", 0},
    {"ObjDecoGnats", 0},
    {"ObjDecoInsects", 0},
    {"ObjDecoNestMiniPrey", 0},
    {"ObjDecoNestRabbit", 0},
    {"ObjDecoNestSmallPrey", 0},
    {"ObjDecoNestSnake", 0},
    {"ObjTreeBot32X32", 0},
    {"ObjTreeTop128X128", 0},
    {"ObjTreeTop64X96", 0},
    {"ObjTreeTop96X128", 0},
    {"ObjTreeTop96X96", 0},
    {"ObjTreeTrunk32X32", 0},
    {"ObjTreeTrunk64X32", 0},
    {"ObjAnimatedTrackTarget", 0},
    {"ObjAnimatedUnitTarget", 0},
    {"ObjBButton", 0},
    {"ObjBonus", 0},
    {"ObjBreakableChunk", 0},
    {"ObjBreakableParent", 0},
    {"ObjButtonExitVkb", 0},
    {"ObjButtonFoodWeb", 0},
    {"ObjButtonKb", 0},
    {"ObjButtonParent", 0},
    {"ObjButtonPause", 0},
    {"ObjButtonTouchScreen", 0},
    {"ObjCircularTimer", 0},
    {"ObjCursorGui", 0},
    {"ObjDisplayStatus", 0},
    {"ObjInputBoxNoSurface", 0},
    {"ObjInputToggle", 0},
    {"ObjInvToken", 0},
    {"ObjLabelTitle", 0},
    {"ObjSparkle", 0},
    {"ObjTransPort", 0},
    {"obj_lightui_checkbox", -1},
    {"obj_lightui_container", -1},
    {"obj_lightui_icon_button", -999},
    {"obj_lightui_label", -999},
    {"obj_lightui_label_right_align", 0},
    {"obj_lightui_level_button", -1},
    {"obj_lightui_level_complete_badge", -1},
    {"obj_lightui_menu_button", -1},
    {"obj_lightui_panel", 0},
    {"obj_lightui_panel_container", -999},
    {"obj_lightui_radio", -1},
    {"obj_lightui_scroll_box", 0},
    {"obj_lightui_scroll_box_dummy", 0},
    {"obj_lightui_slider", -1},
    {"obj_lightui_toggle", -1},
    {"obj_lightui_window", 1},
    {"ObjPopup", 0},
    {"ObjRoomConfirmDelete", 0},
    {"ObjRoomConfirmExit", 0},
    {"ObjRoomFoodWeb", 0},
    {"ObjRoomHelp", 0},
    {"ObjRoomLevels", 0},
    {"ObjRoomLoad", 0},
    {"ObjRoomLost", 0},
    {"ObjRoomMainMenu", 0},
    {"ObjRoomNextLevel", 0},
    {"ObjRoomOptions", 0},
    {"ObjRoomPopupGameMenu", 0},
    {"ObjRoomScores", 0},
    {"ObjRoomStart", 0},
    {"ObjRoomTitle", 0},
    {"ObjRoomUsersKb", 0},
    {"ObjRoomUsersVkb", -100},
    {"ObjRoomWon", 0},
    {"ObjDialog", 0},
    {"ObjBubbleFrame", 0},
    {"ObjBubbleClose", 0},
    {"ObjGameTrain", 0},
}};

}  // namespace

// The table into __objectDepths and __objectNames, written cell by cell into whatever the variables hold; then
// __objectID2Depth afresh, a cell for each name the data file knows. A name no asset bears is passed over: its
// object keeps depth 0.
TaggedValue& kzl_Script___global_object_depths(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script___global_object_depths");
    Return(result, 0);
    // Cell i of the depths and cell i of the names filled next belong to the same row, and the
    // resolving loop relies on that pairing.
    for (int32_t i = 0; i < static_cast<int32_t>(kDepthTable.size()); ++i) {
        s.Global(var::objectDepths).SetElement(i, kDepthTable[static_cast<size_t>(i)].depth);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(kDepthTable.size()); ++i) {
        s.Global(var::objectNames).SetElement(i, kDepthTable[static_cast<size_t>(i)].name);
    }
    // The count comes from the global array, not from the table. If the variable already held 170
    // cells, the loop below runs to 170 and looks at cells 168 and 169 of the names as well.
    const Value n = fn::array_length_1d(s, s.Global(var::objectDepths));
    // Starting from a new array drops the cells of an earlier build, which the writes below would
    // not clear, since they touch only the numbers that resolve.
    s.Global(var::objectID2Depth) = fn::NewKZLArray(s);
    for (int32_t i = 0; Value(i) < n; ++i) {
        const Value id = fn::asset_get_index(s, kzl::Element(s.Global(var::objectNames), i));
        // A name without an asset gives a negative number, which must not be used as a cell index.
        if (id >= 0) {
            // The row's position i is swapped for the object's number here: if obj_lightui_window
            // resolved to 40, cell 40 would get its depth of 1. The array ends at the highest
            // number resolved, and the reader answers 0 for objects beyond it.
            s.Global(var::objectID2Depth)
                .SetElement(static_cast<int32_t>(id.Real()), kzl::Element(s.Global(var::objectDepths), i));
        }
    }
    return result;
}

// One array read: 0 for a negative index, one past the end, or before the table is built.
TaggedValue& kzl_Script_object_get_depth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_object_get_depth");
    // This 0 is the answer that remains when the length check below fails.
    Return(result, 0);
    const Value object = Argument(argc, args, 0);
    // The comparison of reals has a small tolerance: -0.000001 counts as 0, passes, and is
    // truncated to cell 0, while -0.0001 is negative and answers 0.
    if (object < 0) return Return(result, 0);
    const Value depths = s.Global(var::objectID2Depth);
    // The same tolerance applies at the upper end. With seven cells, 6.99 is below the length and
    // reads cell 6, but 6.999995 counts as 7 and is a miss.
    if (object < fn::array_length_1d(s, depths)) {
        // The conversion comes after both range checks because a real too large for 32 bits, such
        // as 1e12, has no defined result when converted.
        Return(result, kzl::Element(depths, static_cast<int32_t>(object.Real())));
    }
    return result;
}

// Takes x, y and object, and passes them on with the depth put in before the object: (64, 128, 99)
// becomes (64, 128, depth, 99). The object is not checked here. An unknown one gets depth 0 from
// the reader and still reaches the built-in, which reports it, and the built-in's answer is handed
// back as it is.
TaggedValue& kzl_Script_instance_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_instance_create");
    Return(result, 0);
    const Value object = Argument(argc, args, 2);
    const Value depth = kzl::CallScript(s, kzl_Script_object_get_depth, object);
    return Return(result,
                  fn::instance_create_depth(s, Argument(argc, args, 0), Argument(argc, args, 1), depth, object));
}
