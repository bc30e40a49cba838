/*
 * Fills the globals that last for the whole run: music numbers, lists, maps, a queue and lookup
 * arrays. MainCreateSound only writes numbers, while MainCreateStructures first makes the
 * containers and then calls the scripts that fill them, so its order matters. It is meant for one
 * call at start-up: a second would make new lists, maps and a queue and lose the handles of the
 * earlier ones.
 */
#include "game/shell/global_structures.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/chunk_capture.h"
#include "game/levels/level_setup.h"
#include "game/units/player_animal.h"
#include "game/units/unit_catalogue.h"

using kzl::Return;
using kzl::Value;

namespace {

// The game room's play-list, by music index.
constexpr std::array<int, 6> kGameRoomMusic = {4, 3, 5, 6, 7, 8};

// The cells of a search around a cell, nearest first: the cell and its eight neighbours clockwise from the east,
// then at distance two the straight, knight's-move and corner offsets.
struct SpiralStep {
    // Offsets from the centre cell; y grows downwards, which is why (1, 1) follows (1, 0) in a
    // clockwise turn.
    int x;
    int y;
};
constexpr std::array<SpiralStep, 25> kSpiral = {{
    {0, 0},   {1, 0},  {1, 1},   {0, 1},  {-1, 1},  {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
    {2, 0},   {-2, 0}, {0, -2},  {0, 2},
    {2, -1},  {-2, -1}, {2, 1},  {-2, 1}, {-1, 2},  {-1, -2}, {1, 2},  {1, -2},
    {-2, -2}, {2, -2}, {2, 2},   {-2, 2},
}};
// The centre and its eight neighbours, rows 0 to 8 of kSpiral. A search that stops here stays
// within distance one, so those rows must remain the first nine when the table is edited.
constexpr int kSpiralCore = 9;

// Packs a row and a column into the single index that SetElement takes for a two-dimensional
// array: row 2, column 1 is 2 * ARRAY_INDEX_STRIDE + 1.
int32_t SpiralCell(int row, int column) { return row * ARRAY_INDEX_STRIDE + column; }

}  // namespace

TaggedValue& kzl_Script_MainCreateSound(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCreateSound");
    s.Global(var::MusPlayTitle) = 9;
    s.Global(var::MusPlayMenu) = 1;
    s.Global(var::MusPlayNextLevel) = 2;
    s.Global(var::MusPlayLoss) = 0;
    s.Global(var::MusPlayWin) = 10;
    // Writing 0 first drops any earlier array, so no old entries can remain behind the new ones;
    // the first SetElement then makes a new array.
    s.Global(var::MusPlayArr) = 0;
    int i = 0;
    for (int music : kGameRoomMusic) s.Global(var::MusPlayArr).SetElement(i++, music);
    s.Global(var::MusIndex) = 0;
    s.Global(var::AudioGroupsLoaded) = 0;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainCreateStructures(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCreateStructures");
    s.Global(var::CTB_TrainList) = 0;
    s.Global(var::LevelBlackList) = fn::ds_list_create(s);
    s.Global(var::LevelThemeColorArr) = 0;
    kzl::CallScript(s, kzl_Script_LevelSetup, 0);
    for (int row = 0; row < static_cast<int>(kSpiral.size()); ++row) {
        // Column 0 holds x and column 1 holds y; row 1 becomes (1, 0).
        s.Global(var::SpiralArr).SetElement(SpiralCell(row, 0), kSpiral[row].x);
        s.Global(var::SpiralArr).SetElement(SpiralCell(row, 1), kSpiral[row].y);
    }
    // Taken from the finished array, so it follows the table's length, now 25 rows.
    s.Global(var::SpiralMax) = fn::array_height_2d(s, s.Global(var::SpiralArr));
    s.Global(var::SpiralMaxCore) = kSpiralCore;
    kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
    for (var::Slot foodWeb : {var::FoodWebPreySprArr, var::FoodWebPreyTagArr, var::FoodWebPredSprArr,
                              var::FoodWebPredTagArr, var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr,
                              var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr}) {
        s.Global(foodWeb) = 0;
    }
    s.Global(var::ActiveRect) = 0;
    s.Global(var::EventQ) = fn::ds_queue_create(s);
    // The five maps have to exist before AssignAvatarProperties runs, as that script fills them
    // through these globals.
    for (var::Slot avatars : {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints, var::SelectBButton}) {
        s.Global(avatars) = fn::ds_map_create(s);
    }
    kzl::CallScript(s, kzl_Script_AssignAvatarProperties, Value(s.Global(var::LevelBiom)));
    // Cleared first, so MainSetupUnitArr builds the catalogue from nothing.
    s.Global(var::ObjUnitArr) = 0;
    kzl::CallScript(s, kzl_Script_MainSetupUnitArr);
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainCreateEnums(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCreateEnums");
    s.Global(var::CBT_Init) = 0;
    return Return(result, 0);
}
