/*
 * Keeps a one-line caption at a fixed place in view 0, showing the player's level during play and
 * the game's own label otherwise. The create event stores the position, the colours and an empty
 * text on the instance, and the draw event reads them back. The text is rebuilt from global state
 * on every draw, so a change of level, section or difficulty shows without anything having to
 * notify the label.
 */
#include "game/widgets/title_label.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/levels/level_build_state.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_member.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kLabelLayer = -100000;
constexpr int kLabelX = 16;  // from view 0's left and top edges
constexpr int kLabelY = 32;
constexpr int kLabelGameReady = 1;

constexpr int kLabelEasy = 0;
constexpr int kLabelHard = 2;

constexpr int kLabelFont = 2;
constexpr int kLabelAlignLeft = 0;
constexpr int kLabelAlignTop = 0;

// The shadow: at this alpha, this many pixels away to the right (direction 0); the text itself at full alpha.
constexpr double kLabelShadowAlpha = 0.8;
constexpr int kLabelShadowDistance = 2;
constexpr int kLabelShadowDirection = 0;

// "<species> - [Easy |Hard ]Level N", and in debug mode " S:<section>" and " R: <chunk room>" while the section
// has a chunk room.
Value LevelCaption(kzl::Scope& s) {
    // Reads a member of the player instance, so the caller must first make sure that the instance
    // exists, as the draw event does.
    Value text = kzl::Member(s.Global(var::PlayerInst), var::_Tag) + " - ";
    // Each difficulty word brings its own trailing space, so a mode other than 0 or 2 adds nothing
    // and leaves no double gap before the level label.
    if (Value(s.Global(var::CfgMode)) == kLabelEasy) {
        text += Value(s.Global(var::TextGameDifficultyEasy)) + " ";
    } else if (Value(s.Global(var::CfgMode)) == kLabelHard) {
        text += Value(s.Global(var::TextGameDifficultyHard)) + " ";
    }
    text += Value(s.Global(var::TextLevelLabel)) + " " + kzl::CallScript(s, kzl_Script_LevelToStr);
    if (Value(s.Global(var::Diagn)) || Value(s.Global(var::Debug))) {
        text += Value(" S:") + fn::string(s, s.Global(var::LevelSection));
        const Value section = s.Global(var::LevelSection);
        // A section equal to the array's length is already past its last entry: with three chunk
        // rooms, section 2 still gets a room name, while section 3 shows only " S:3".
        if (section < fn::array_length_1d(s, s.Global(var::LevelChunkNameArr))) {
            text += Value(" R: ") +
                    fn::room_get_name(s, kzl::Element(s.Global(var::LevelChunkNameArr),
                                                      static_cast<int32_t>(section.Int64())));
        }
    }
    return text;
}

}  // namespace

void kzl_Object_ObjLabelTitle_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLabelTitle_PreCreate_0");
    fn::event_inherited(s);
}

// Does not run the inherited create event, unlike the other two handlers, which run theirs.
void kzl_Object_ObjLabelTitle_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLabelTitle_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kLabelLayer);
    s.Self(var::_TextLabelXLoc) = kLabelX;
    s.Self(var::_TextLabelYLoc) = kLabelY;
    s.Self(var::_TextLabelColor) = fn::make_colour_rgb(s, 240, 240, 0);
    s.Self(var::_TextLabelShadow) = kBlack;
    s.Self(var::_text) = "";
}

void kzl_Object_ObjLabelTitle_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLabelTitle_Draw_0");
    fn::event_inherited(s);
    // Leaves after the inherited drawing but before the text, font or alignment is touched, so the
    // label is hidden while either object exists and _text keeps its last caption.
    if (fn::instance_exists(s, objects::ObjRoomFoodWeb) || fn::instance_exists(s, objects::ObjRoomPopupGameMenu)) {
        return;
    }
    // The order matters: the state alone does not prove there is a player, and LevelCaption needs
    // one.
    if (Value(s.Global(var::GState)) == kLabelGameReady && fn::instance_exists(s, s.Global(var::PlayerInst))) {
        s.Self(var::_text) = LevelCaption(s);
    } else {
        s.Self(var::_text) = s.Global(var::TextGameLabel);
    }
    // Font and alignment are drawing state shared with other objects, so they are set again on
    // each draw.
    fn::draw_set_font(s, kLabelFont);
    fn::draw_set_halign(s, kLabelAlignLeft);
    fn::draw_set_valign(s, kLabelAlignTop);
    // The stored offsets are converted here rather than once at creation, so the label keeps its
    // place on screen as the view moves.
    kzl::CallScript(s, kzl_Script_DrawTextShadow, kzl::CallScript(s, kzl_Script_VX, s.Self(var::_TextLabelXLoc)),
                    kzl::CallScript(s, kzl_Script_VY, s.Self(var::_TextLabelYLoc)), s.Self(var::_text),
                    s.Self(var::_TextLabelColor), 1, s.Self(var::_TextLabelShadow), kLabelShadowAlpha, kLabelShadowDistance,
                    kLabelShadowDirection);
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
}
