/*
 * Builds the level-selection screen when its controller is created and afterwards checks each step
 * for a request to leave it. Creation nests widgets: a window, a panel container inside it, panels
 * inside that, and the level tiles inside the panels, with each inner part made in the scope of
 * the one around it. A running 0-based level number passes through the page and row loops, and
 * each tile's lock state comes from the current animal's score list, the current level and debug
 * mode. The close button and the leaving keys end in the same callback.
 */
#include "game/menus/level_screen.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/screen_controls.h"
#include "game/shell/level_access.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// The screen shows this many tiles whatever MaxLevels says.
constexpr int kLevelTiles = 50;
constexpr int kLevelPagesAtMost = 20;
constexpr int kLevelRowsPerPage = 5;
constexpr int kLevelColumnsPerPage = 10;
constexpr int kLevelTileX = 10;
constexpr int kLevelTileY = 8;
constexpr int kLevelColumnStep = 90;
constexpr int kLevelRowStep = 88;
constexpr int kLevelTileReached = 0;
constexpr int kLevelTileCurrent = 1;
constexpr int kLevelTileLocked = 2;

// Selects the animal's entry in the per-animal arrays CfgAccScr and CfgLastLevels.
int32_t CurrentAnimal(kzl::Scope& s) { return Value_GetInt32(Value(s.Global(var::CfgDoruzuIndex)).Raw()); }

// Yields a list handle, so adding through it changes the animal's own list. The list's size serves
// as the number of levels reached.
Value AnimalScores(kzl::Scope& s) { return kzl::Element(s.Global(var::CfgAccScr), CurrentAnimal(s)); }

// Debug mode opens every level by giving the animal a score of 0 for each level it has not reached; the last level
// so reached is remembered as the animal's last. The player's settings are not marked for saving here.
void FillLevelsForDebug(kzl::Scope& s) {
    const Value scores = AnimalScores(s);
    while (fn::ds_list_size(s, scores) < s.Global(var::MaxLevels)) {
        // The size before adding is also the 0-based index of the new entry: with 2 scores and
        // MaxLevels 50, the passes record 2 up to 49. A list that is already full leaves
        // CfgLastLevels alone.
        const Value before = fn::ds_list_size(s, scores);
        fn::ds_list_add(s, scores, 0);
        s.Global(var::CfgLastLevels).SetElement(CurrentAnimal(s), before);
    }
}

// reached: the number of levels in the animal's list when the tile's row began.
bool LevelLocked(kzl::Scope& s, int level, const Value& reached) {
    if (Value(s.Global(var::Debug))) {
        FillLevelsForDebug(s);
        return false;
    }
    // These two are open even when the score list is empty.
    if (level == 0 || Value(s.Global(var::CfgLevel)) == level) return false;
    // With 7 levels reached, level 6 goes on to the access check, while level 7 fails the size
    // test and is locked without the script being called. An access result of -1 also locks the
    // level.
    return !(reached > level && kzl::CallScript(s, kzl_Script_MainGetGameLevelAccess, level) > -1);
}

void AddLevelTile(kzl::Scope& page, const char* name, int level, int row, int column, const Value& reached) {
    // In debug mode this call also fills the score list, so it does more than answer a question.
    const bool locked = LevelLocked(page, level, reached);
    int frame = Value(page.Global(var::CfgLevel)) == level ? kLevelTileCurrent : kLevelTileReached;
    if (locked) frame = kLevelTileLocked;
    // Level 23 sits in row 2, column 3, at x = 10 + 90 * 3 = 280 and y = 8 + 88 * 2 = 184. It is
    // labelled 24 but hands 23 to the callback.
    const Value tile = kzl::CallScript(page, kzl_Script_lightui_create_level_button,
                                       kLevelTileX + kLevelColumnStep * column, kLevelTileY + kLevelRowStep * row,
                                       frame, locked ? 1 : 0, level + 1, level, scripts::RoomLevelButtonCallback);
    WithEach(page, tile, name, [&](kzl::Scope& t) {
        const Value tints = t.Global(var::LevelThemeColorArr);
        // The tint array may be shorter than the tile count; tiles beyond its end keep the blend
        // they were created with.
        if (fn::array_length_1d(t, tints) > level) t.Self(var::_blend) = kzl::Element(tints, level);
    });
}

// The tiles from level on, row by row, until the page or the levels run out; answers the next level.
int AddLevelPage(kzl::Scope& page, const char* name, int level) {
    for (int row = 0; row < kLevelRowsPerPage && level < kLevelTiles; ++row) {
        const Value reached = fn::ds_list_size(page, AnimalScores(page));
        for (int column = 0; column < kLevelColumnsPerPage && level < kLevelTiles; ++column) {
            AddLevelTile(page, name, level, row, column, reached);
            ++level;
        }
    }
    return level;
}

}  // namespace

void kzl_Object_ObjRoomLevels_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLevels_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomLevels_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomLevels_Create_0";
    kzl::Scope s(self, other, kName);
    fn::event_inherited(s);
    // Read here because inside the nested blocks Self refers to the window or a widget, not this
    // controller.
    const Value closeX = s.Self(var::_OkX);
    const Value closeY = s.Self(var::_OkY);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), s.Global(var::TextMenuSelectLevel),
                                         s.Self(var::_MenuType));
    WithEach(s, window, kName, [&](kzl::Scope& w) {
        const Value container = kzl::CallScript(w, kzl_Script_lightui_create_panel_container);
        WithEach(w, container, kName, [&](kzl::Scope& c) {
            c.Self(var::_show_nav) = 0;
            int level = 0;
            // One page takes 5 * 10 = 50 tiles, so the first pass brings level to 50 and the loop
            // ends with a single panel. The page limit still stops the loop if level does not
            // advance.
            for (int page = 0; page < kLevelPagesAtMost && level < kLevelTiles; ++page) {
                const Value panel =
                    kzl::CallScript(c, kzl_Script_lightui_create_panel, fn::make_colour_rgb(c, 123, 27, 205));
                WithEach(c, panel, kName, [&](kzl::Scope& p) { level = AddLevelPage(p, kName, level); });
            }
        });
        AddScreenCloseButton(w, kName, closeX, closeY, "ButtonOK", scripts::RoomOptionsButtonCallback,
                             var::TextTooltipReturn);
    });
}

void kzl_Object_ObjRoomLevels_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLevels_Step_0");
    if (ScreenLeavePressed(s)) kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
}
