/*
 * Builds the high-score screen and leaves it again. The create event makes a window, then fills it
 * from inside: WithEach runs each block with the new widget as self, first the window and within
 * it the scroll box that takes the ranking. The ranking is read from the player sections of the
 * configuration file into a priority queue, scored for the animal in CfgDoruzuIndex, and taken out
 * best first. The step event sends the same "ButtonOK" as the close button, so both ways out end
 * in the main menu.
 */
#include "game/menus/scores_screen.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/screen_controls.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kScoresLayer = 100000000;
constexpr int kScoresBoxX = 20;
constexpr int kScoresBoxY = 80;
// Taken off the window's width, as the next value is off its height: a window 800 wide gets a box
// of 744.
constexpr int kScoresBoxNarrower = 56;
constexpr int kScoresBoxShorter = 140;
constexpr int kScoresScrollStep = 16;
// Sections Player0 to Player98 are read.
constexpr int kScoresSections = 99;
// Row n stands at 8 + 60 * n, so the first three rows are at 8, 68 and 128, and their medals, 20
// higher, at -12, 48 and 108.
constexpr int kScoresFirstRowY = 8;
constexpr int kScoresRowStep = 60;
constexpr int kScoresMedalUp = 20;
constexpr int kScoresMedals = 3;
// Ranks 1 to 3 use frames 10, 11 and 12 of the button sheet.
constexpr int kScoresFirstMedalFrame = 10;
constexpr int kScoresNameX = 61;
constexpr int kScoresScoreX = 392;
// GameMaker colours are ordered blue, green, red, so the two full bytes here are green and red.
constexpr int kScoresScoreColour = 0x00FFFF;  // yellow
constexpr int kScoresTotalX = 600;
constexpr int kScoresTotalY = 134;
// Measured from the total's label: 134 + 84 puts the picture at 218.
constexpr int kScoresTotalPictureDown = 84;
constexpr int kScoresAnimalLeftOfEdge = 140;
constexpr int kScoresAnimalY = 60;
// Given as the callback of the medals and pictures, which are icon buttons used only as images.
constexpr int kScoresNoCallback = -4;

// The stored list of a section holds one array of high scores, one per animal. Anything else scores 0.
Value StoredHighScore(kzl::Scope& s, const Value& listText) {
    const Value scores = kzl::CallScript(s, kzl_Script_StrToArray, listText);
    const Value animal = s.Global(var::CfgDoruzuIndex);
    // The order matters: the length is asked only of an array, and the element below is read only
    // with an index inside it. In a list of three scores, animal 3 gets 0.
    if (!fn::is_array(s, scores) || animal < 0 || !(animal < fn::array_length_1d(s, scores))) return 0;
    return fn::round(s, fn::real(s, kzl::Element(scores, Value_GetInt32(animal.Raw()))));
}

// The players of the file's sections in section order, each with its score as the priority.
void QueueStoredPlayers(kzl::Scope& s, const Value& queue) {
    for (int n = 0; n < kScoresSections; ++n) {
        const Value section = s.Global(var::CfgUserSectPrefix) + fn::string(s, n);
        if (!fn::ini_section_exists(s, section)) continue;
        const Value name = fn::ini_read_string(s, section, "CfgPlayerName", "");
        // Nameless sections and the guest never enter the ranking.
        if (name == "" || name == s.Global(var::CfgGuestName)) continue;
        // A section without CfgHighScr is read as "0", so a player who has no scores yet is still
        // listed.
        fn::ds_priority_add(s, queue, name, StoredHighScore(s, fn::ini_read_string(s, section, "CfgHighScr", "0")));
    }
}

// Asked only for rows with a medal, so the default case is the third place.
Value RankColour(kzl::Scope& s, int n) {
    switch (n) {
        case 0: return fn::make_colour_rgb(s, 100, 95, 8);
        case 1: return fn::make_colour_rgb(s, 64, 64, 64);
        default: return fn::make_colour_rgb(s, 160, 60, 0);
    }
}

// The score right-aligned by padding: five spaces below 100, three below 1000, two from there.
Value PaddedScore(kzl::Scope& s, const Value& score) {
    // 250 and 1500 both come to six characters, while 50 comes to seven.
    const char* pad = score < 100 ? "     " : score < 1000 ? "   " : "  ";
    return Value(pad) + fn::string(s, score);
}

void AddScoreRow(kzl::Scope& box, const char* name, int n, const Value& player, const Value& score) {
    const int y = kScoresFirstRowY + kScoresRowStep * n;
    // A place among the first three is not enough: with scores 500, 0 and 0, only the first row
    // gets a medal and a coloured name, and the other two stay black.
    const bool medal = n < kScoresMedals && score > 0;
    if (medal) {
        kzl::CallScript(box, kzl_Script_lightui_create_icon_button, 0, y - kScoresMedalUp,
                        sprites::spr_255_icon_button_sheet, kScoresFirstMedalFrame + n, "", kScoresNoCallback);
    }
    // n counts from 0 and the shown rank from 1. The extra space lines up one-digit ranks with
    // two-digit ones: " 9. " and "10. ".
    const Value rank = Value(n + 1 < 10 ? " " : "") + fn::string(box, n + 1) + ". " +
                       kzl::CallScript(box, kzl_Script_GetFormatUserName, player);
    AddScreenLabel(box, name, kScoresNameX, y, rank, medal ? RankColour(box, n) : Value(kBlack));
    AddScreenLabel(box, name, kScoresScoreX, y, PaddedScore(box, score), kScoresScoreColour);
}

// Best first; among equal scores the queue's own order, in which a removal moves its last entry forward.
void AddScoreRows(kzl::Scope& box, const char* name) {
    // Without a file the list stays empty, and nothing has been opened that would need closing.
    if (!fn::file_exists(box, box.Global(var::CfgFile))) return;
    fn::ini_open(box, box.Global(var::CfgFile));
    const Value queue = fn::ds_priority_create(box);
    // All players must be queued before the first row is made, since a rank depends on every
    // score.
    QueueStoredPlayers(box, queue);
    for (int n = 0; !fn::ds_priority_empty(box, queue); ++n) {
        const Value player = fn::ds_priority_find_max(box, queue);
        // Name and score are both read before the entry is removed, as the lookup by name needs it
        // still in the queue. The stored scores are already whole, so floor leaves them unchanged.
        const Value score = fn::floor(box, fn::ds_priority_find_priority(box, queue, player));
        fn::ds_priority_delete_max(box, queue);
        AddScoreRow(box, name, n, player, score);
    }
    // GameMaker keeps a ds_priority until it is destroyed, so without this each visit to the
    // screen would leave a queue behind.
    fn::ds_priority_destroy(box, queue);
    // The ini functions work on one open file at a time, so this one has to be closed before other
    // code opens its own.
    fn::ini_close(box);
}

void AddDecorativePicture(kzl::Scope& window, const Value& x, const Value& y, int sprite, const Value& frame) {
    kzl::CallScript(window, kzl_Script_lightui_create_icon_button, x, y, sprite, frame, "Do Nothing",
                    kScoresNoCallback);
}

}  // namespace

void kzl_Object_ObjRoomScores_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomScores_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomScores_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomScores_Create_0";
    kzl::Scope s(self, other, kName);
    // Runs before the _Menu and _Ok values are read below; nothing in this event sets them.
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kScoresLayer);
    const Value caption = fn::ds_map_find_value(s, s.Global(var::SelectTag), s.Global(var::CfgDoruzuIndex)) +
                          s.Global(var::TextMenuHighScores);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), caption, s.Self(var::_MenuType));
    // Copied here because inside the block self is the window, and w.Self would look for these
    // among the window's own variables.
    const Value okX = s.Self(var::_OkX);
    const Value okY = s.Self(var::_OkY);
    WithEach(s, window, kName, [&](kzl::Scope& w) {
        // Kept on the window, where the picture under the total takes its position from them.
        w.Self(var::_TotPointsX) = kScoresTotalX;
        w.Self(var::_TotPointsY) = kScoresTotalY;
        const Value box = kzl::CallScript(w, kzl_Script_lightui_create_scroll_box, kScoresBoxX, kScoresBoxY,
                                          w.Self(var::_w) - kScoresBoxNarrower, w.Self(var::_h) - kScoresBoxShorter,
                                          kScoresScrollStep);
        // The box is self here, so the row widgets are created in its scope and not in the
        // window's.
        WithEach(w, box, kName, [&](kzl::Scope& b) { AddScoreRows(b, kName); });
        // The guest gets neither a total nor its picture.
        if (Value(w.Global(var::CfgPlayerName)) != w.Global(var::CfgGuestName)) {
            // "#" separates the three parts of the label: name, caption and figure.
            const Value total = kzl::CallScript(w, kzl_Script_GetFormatUserName, w.Global(var::CfgPlayerName)) + "#" +
                                "Total Points#" + "      " + fn::string(w, w.Global(var::CfgTotPoints));
            AddScreenLabel(w, kName, kScoresTotalX, kScoresTotalY, total, kWhite);
            AddDecorativePicture(w, w.Self(var::_TotPointsX), Value(w.Self(var::_TotPointsY)) + kScoresTotalPictureDown,
                                 sprites::spr_246_hud_nest_icon_total_points_p, 0);
        }
        const Value animal = w.Global(var::CfgDoruzuIndex);
        // The animal's index is used directly as the portrait's frame, so an index outside 0 to
        // MaxDoruzusSel - 1 shows no portrait.
        if (animal >= 0 && animal < w.Global(var::MaxDoruzusSel)) {
            AddDecorativePicture(w, Value(w.Self(var::_w)) - kScoresAnimalLeftOfEdge, kScoresAnimalY,
                                 sprites::spr_218_animal_portraits_main_menu_a, animal);
        }
        AddScreenCloseButton(w, kName, okX, okY, "ButtonOK", scripts::RoomOptionsButtonCallback,
                             var::TextTooltipReturn);
    });
}

void kzl_Object_ObjRoomScores_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomScores_Step_0");
    if (ScreenLeavePressed(s)) kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
}
