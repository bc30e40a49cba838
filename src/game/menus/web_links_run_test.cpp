// The web-link buttons in the game run headless: each opens its page in a new browser window (the opener is
// recorded, not started), "Do Nothing" neither opens nor logs, an unknown id is logged; the row of buttons is made
// as children of the calling widget, step apart, each with its frame, id, callback and tooltip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/menus/web_links.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/room_instances.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"

namespace web_links_run_test {

using kzl::Value;

class WebLinksRun : public game_testing::MenuScriptRunTest {
protected:
    // Four different addresses, so a table row paired with the wrong global shows up as a wrong
    // recorded call.
    void SetUp() override {
        MenuScriptRunTest::SetUp();
        SetGlobal(var::WebDurnHomeUrl, "https://home.example/");
        SetGlobal(var::WebYoutubeUrl, "https://video.example/channel");
        SetGlobal(var::WebFacebookUrl, "https://social.example/game");
        SetGlobal(var::WebTwitterUrl, "https://short.example/maker");
    }
};

// Calls the callback directly with each id, without making any buttons, and checks two effects
// separately: the opener calls recorded and the error text added to the log.
TEST_F(WebLinksRun, EachButtonOpensItsPageAndOnlyAnUnknownOneIsLogged) {
    const struct {
        const char* id;
        const char* opened;  // null: nothing opens
        bool logged;
    } buttons[] = {
        {"ButtonDurnwhale", "url_open_ext(\"https://home.example/\", \"_blank\")", false},
        {"ButtonYoutube", "url_open_ext(\"https://video.example/channel\", \"_blank\")", false},
        {"ButtonFacebook", "url_open_ext(\"https://social.example/game\", \"_blank\")", false},
        {"ButtonTwitter", "url_open_ext(\"https://short.example/maker\", \"_blank\")", false},
        {"Do Nothing", nullptr, false},
        {"ButtonOK", nullptr, true},
    };
    // Stands for the whole loop; Take is called once per id, so each comparison covers just the
    // calls made since the one before.
    game_testing::BuiltinRecorder recorder{"url_open_ext"};
    for (const auto& button : buttons) {
        // Taken before the call, so an error logged for an earlier id can't count for this one.
        const size_t mark = LogMark();
        Call(kzl_Script_RoomUrlLinksButtonCallback, button.id);
        const std::vector<std::string> calls = recorder.Take();
        // Comparing the whole list also fails if the page is opened twice.
        if (button.opened != nullptr) {
            EXPECT_EQ(calls, std::vector<std::string>{button.opened}) << button.id;
        } else {
            EXPECT_TRUE(calls.empty()) << button.id;
        }
        // Compared both ways: the unknown id must log the error, and the known ids and "Do
        // Nothing" must not.
        EXPECT_EQ(LogSince(mark).find("**Error Invalid Url Link Button Selection") != std::string::npos, button.logged)
            << button.id;
    }
}

// Builds a real window to act as the calling widget, runs the script as that window, then reads
// the fields back from the buttons found in the room.
TEST_F(WebLinksRun, TheRowOfButtonsIsMadeInsideTheCallingWidget) {
    // Must come before the buttons are made, since the first tooltip copies this text at that
    // moment.
    SetGlobal(var::TextWebHome, "home.example");
    const Value window = Call(kzl_Script_lightui_create_window, 0, 0, 640, 480, "Help", 0);
    // The script answers an id, but a scope needs the instance itself, hence the lookup.
    CInstance* parent = Instance_FindById(Value_GetInt32(window.Raw()));
    ASSERT_NE(parent, nullptr);
    {
        // The window is self here, which is what makes it the parent checked below.
        kzl::Scope w(parent, parent, "test");
        kzl::CallScript(w, kzl_Script_CreateSocialMediaButtons, 120, 478, 200);
    }
    const std::vector<CInstance*> buttons = game_testing::InstancesOf(objects::obj_lightui_icon_button);
    // An assertion that ends the test, because the loop below indexes the four expected rows by
    // button number.
    ASSERT_EQ(buttons.size(), 4u);
    // The x values are 120 + 200 * i, and the rows rely on the buttons being listed in the order
    // they were made.
    const struct {
        double x;
        double frame;
        const char* id;
        const char* tooltip;
    } expected[] = {
        {120, 13, "ButtonDurnwhale", " Visit our home home.example "},
        {320, 14, "ButtonYoutube", " Visit us at YouTube "},
        {520, 15, "ButtonFacebook", " Visit us at Facebook "},
        {720, 16, "ButtonTwitter", " Visit us at Twitter "},
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        kzl::Scope b(buttons[i], buttons[i], "test");
        EXPECT_EQ(Value(b.Self(var::_x)).Real(), expected[i].x) << i;
        EXPECT_EQ(Value(b.Self(var::_y)).Real(), 478) << i;
        EXPECT_EQ(Value(b.Self(var::_sprite)).Real(), sprites::spr_255_icon_button_sheet) << i;
        EXPECT_EQ(Value(b.Self(var::_index)).Real(), expected[i].frame) << i;
        EXPECT_EQ(Value(b.Self(var::_id)), expected[i].id) << i;
        EXPECT_EQ(Value(b.Self(var::_cb)).Real(), scripts::RoomUrlLinksButtonCallback) << i;
        EXPECT_EQ(Value(b.Self(var::_tooltipText)), expected[i].tooltip) << i;
        EXPECT_EQ(Value(b.Self(var::_parent)), window) << i;
    }
    // The tooltip took the home address as it was when the button was made.
    SetGlobal(var::TextWebHome, "elsewhere.example");
    // The first button still shows the old text after the global changed, so a new home address
    // needs the buttons made again.
    EXPECT_EQ(Value(kzl::Slot(buttons[0], var::_tooltipText)), " Visit our home home.example ");
}

}  // namespace web_links_run_test
