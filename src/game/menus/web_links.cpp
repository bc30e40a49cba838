/*
 * One table drives both halves of the row: the creating script walks it to place the buttons and
 * gives each its id and the shared callback, and the callback searches the same table for the id
 * it receives. The tooltip is fixed when the button is made, while the page's address is read from
 * its global at each press.
 */
#include "game/menus/web_links.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kWebLinkButtons = "kzl_Script_CreateSocialMediaButtons";

// The buttons in their row order: the icon's frame of the button sheet, the id, the global holding the page's
// address and the tooltip. The home button's tooltip goes on with the home address as the text table gives it when
// the button is made.
struct WebLinkButton {
    int frame;
    const char* id;
    var::Slot address;
    const char* tooltip;
    bool tooltipNamesHome;
};
// Row order is screen order, and ids must stay distinct because the callback stops at the first
// match.
constexpr WebLinkButton kWebLinks[] = {
    {13, "ButtonDurnwhale", var::WebDurnHomeUrl, " Visit our home ", true},
    {14, "ButtonYoutube", var::WebYoutubeUrl, " Visit us at YouTube ", false},
    {15, "ButtonFacebook", var::WebFacebookUrl, " Visit us at Facebook ", false},
    {16, "ButtonTwitter", var::WebTwitterUrl, " Visit us at Twitter ", false},
};

}  // namespace

TaggedValue& kzl_Script_RoomUrlLinksButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomUrlLinksButtonCallback");
    // Set before the search, so the early return on a match and the fall-through both leave 0.
    Return(result, 0);
    const Value id = Argument(argc, args, 0);
    for (const WebLinkButton& link : kWebLinks) {
        if (id == link.id) {
            fn::url_open_ext(s, s.Global(link.address), "_blank");
            return result;
        }
    }
    // Reached when no row matched; "Do Nothing" has no row, so it must be excepted here to stay
    // out of the log.
    if (id != "Do Nothing") kzl::CallScript(s, kzl_Script_ELog, "**Error Invalid Url Link Button Selection");
    return result;
}

TaggedValue& kzl_Script_CreateSocialMediaButtons(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, kWebLinkButtons);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value step = Argument(argc, args, 2);
    int place = 0;
    for (const WebLinkButton& link : kWebLinks) {
        // With x 120 and step 200 the places 0 to 3 give 120, 320, 520 and 720.
        const Value button =
            kzl::CallScript(s, kzl_Script_lightui_create_icon_button, x + step * place, y,
                            sprites::spr_255_icon_button_sheet, link.frame, link.id, scripts::RoomUrlLinksButtonCallback);
        Value tooltip = link.tooltip;
        if (link.tooltipNamesHome) tooltip = tooltip + s.Global(var::TextWebHome) + Value(" ");
        // The body runs with the button as self, so the tooltip lands on the button and not on the
        // calling widget.
        WithEach(s, button, kWebLinkButtons, [&](kzl::Scope& b) { b.Self(var::_tooltipText) = tooltip; });
        ++place;
    }
    return Return(result, 0);
}
