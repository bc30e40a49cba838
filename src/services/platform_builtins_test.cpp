/*
 * Calls the platform group's functions by name, as a script would, and checks both the value that
 * comes back and the state left behind in the URL opener, the virtual key table and the GUI
 * settings. The fixture makes the group callable, puts a recorder in place of the URL opener and
 * starts the input state before each test. The display, the room drawing state and the GUI
 * transform are globals, so the tests that change them save them first and put them back. The last
 * test works without the fixture, on the built-in variable table.
 */
#include "services/platform_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/scoped_env.h"
#include "core/value_array.h"
#include "graphics/device.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "platform/platform_info.h"
#include "shell/builtins_registration.h"
#include "world/gui_layer.h"
#include "world/room_draw.h"

namespace platform_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// One argument list per call of FakeOpener. SetUp clears it, so a test counts only its own
// launches.
std::vector<std::vector<std::string>> g_opened;

// Records the command instead of starting a program, and reports success, which url_open_ext
// passes on as 0.
bool FakeOpener(const std::vector<std::string>& arguments) {
    g_opened.push_back(arguments);
    return true;
}

class PlatformGroup : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the group needs adding only once, hence the guard.
        core_testing::RegisterOnce("url_open_ext", [] { Function_AddGroup(PlatformBuiltins()); });
        g_opened.clear();
        Platform_SetUrlOpener(FakeOpener);
        IO_Init();
    }
    void TearDown() override {
        IO_End();
        // Takes the recorder out again, so that later tests in the same program do not add to
        // g_opened.
        Platform_SetUrlOpener(nullptr);
    }
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    // A result that is not a text gives a readable mismatch instead of building a std::string from
    // null, which is undefined. The local r holds the value while its text is copied.
    static std::string Text(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = Call(name, args);
        const char* text = Value_GetStringText(&r.v);
        return text != nullptr ? text : "(not a text)";
    }
};

TEST_F(PlatformGroup, LanguageAndRegionComeFromTheLocale) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both must be out of the way for LANG to
    // decide.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Text("os_get_language"), "fr");
    EXPECT_EQ(Text("os_get_region"), "FR");
}

TEST_F(PlatformGroup, OnlyPlainWebAddressesAreOpened) {
    RaisedErrors errors;
    // The address holds a single backslash, which reaches the opener as a slash. An answer of 0
    // means opened, 1 refused.
    EXPECT_EQ(Call("url_open_ext", {"https://example.org/a\\b", "_blank"}).v.real, 0.0);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], (std::vector<std::string>{"xdg-open", "https://example.org/a/b"}));

    // Refused are schemes other than http and https, and web addresses holding a quote of either
    // kind or a control character, such as the line feed or 0x7f.
    for (const char* refused : {"javascript:alert(1)", "http://a/\"b", "http://a/b'c", "http://a/\nb", "file:///etc",
                                "https://a/\x7f"}) {
        SCOPED_TRACE(refused);
        // The reference is given up before the pointer is cleared, so each address starts with no
        // error text from the one before.
        SharedString_Unref(Error_LastText);
        Error_LastText = nullptr;
        EXPECT_EQ(Call("url_open_ext", {refused, "_blank"}).v.real, 1.0);
        EXPECT_EQ(Call("url_open", {refused}).v.real, 1.0);
        EXPECT_NE(errors.LastReport().find("Could not launch openUrl"), std::string::npos);
    }
    EXPECT_EQ(g_opened.size(), 1u);  // nothing more was started
}

TEST_F(PlatformGroup, VirtualKeysTakeFreeEntriesByHandle) {
    const double handle = Call("virtual_key_add", {10, 20, 30, 40, 65}).v.real;
    ASSERT_GE(handle, 1.0);
    // A handle is the entry's index plus 1: handle 1 is entries[0], which leaves 0 free to be
    // illegal.
    const VirtualKey& key = VirtualKeys()->entries[static_cast<int32_t>(handle) - 1];
    // The entry stores edges, not sizes: left 10 + width 30 = 40, and top 20 + height 40 = 60.
    EXPECT_EQ(key.right, 40);
    EXPECT_EQ(key.bottom, 60);
    EXPECT_EQ(key.key, 65);
    EXPECT_EQ(key.flags, kVirtualKeyInUse);
    Call("virtual_key_show", {handle});
    EXPECT_EQ(key.flags, kVirtualKeyInUse | kVirtualKeyShown);
    Call("virtual_key_hide", {handle});
    EXPECT_EQ(key.flags, kVirtualKeyInUse);
    EXPECT_EQ(Call("virtual_key_add", {0, 0, 1, 1, 66}).v.real, handle + 1);
    Call("virtual_key_delete", {handle});
    EXPECT_EQ(key.flags, 0);
    EXPECT_EQ(Call("virtual_key_add", {0, 0, 1, 1, 67}).v.real, handle);  // the freed entry is taken again

    RaisedErrors errors;
    // The last value is the lowest 32-bit integer, where taking 1 off to get an index would
    // overflow.
    for (double bad : {0.0, -3.0, 129.0, -2147483648.0}) {
        for (const char* name : {"virtual_key_show", "virtual_key_hide", "virtual_key_delete"}) {
            Call(name, {bad});
            EXPECT_EQ(errors.Last(), "Illegal virtual key handle") << name << " " << bad;
        }
    }
}

// A rectangle reaching past the ends of 32 bits keeps its far edges at the ends.
TEST_F(PlatformGroup, VirtualKeyEdgesStopAtTheEndsOfThirtyTwoBits) {
    // In the first row 2147483647 + 1 stays at INT32_MAX while 1 + 1 gives 2, so each axis is
    // limited by itself. The last row has negative sizes, which push both edges past the low end.
    const struct {
        double left, top, width, height;
        int32_t right, bottom;
    } cases[] = {
        {2147483647, 1, 1, 1, INT32_MAX, 2},
        {1, 2147483647, 1, 2147483647, 2, INT32_MAX},
        {-2147483648.0, -2147483648.0, -1, -5, INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        const double handle = Call("virtual_key_add", {c.left, c.top, c.width, c.height, 65}).v.real;
        ASSERT_GE(handle, 1.0);
        const VirtualKey& key = VirtualKeys()->entries[static_cast<int32_t>(handle) - 1];
        EXPECT_EQ(key.right, c.right) << c.left;
        EXPECT_EQ(key.bottom, c.bottom) << c.top;
        // Frees the entry, so the cases do not use up the table.
        Call("virtual_key_delete", {handle});
    }
}

TEST_F(PlatformGroup, GuiSizeAndMaximiseStoreTheLayerSettings) {
    constexpr float kUnset = kGuiOffsetNotSet;
    // Scripts pass the scales before the offsets, but the settings list the offsets first:
    // arguments 2, 3, 10, -20 are stored as offsets 10, -20 and scales 2, 3. Arguments left out
    // give scale 1 and an unset offset, and maximising stores -1 for both sizes.
    const struct {
        const char* name;
        std::vector<Arg> args;
        GuiSettings expected;
    } cases[] = {
        {"display_set_gui_size", {320, 200}, {320, 200, false, kUnset, kUnset, 1, 1}},
        {"display_set_gui_maximize", {}, {-1, -1, true, kUnset, kUnset, 1, 1}},
        {"display_set_gui_maximize", {2}, {-1, -1, true, kUnset, kUnset, 2, 1}},
        {"display_set_gui_maximize", {2, 3, 10}, {-1, -1, true, 10, kUnset, 2, 3}},
        {"display_set_gui_maximise", {2, 3, 10, -20}, {-1, -1, true, 10, -20, 2, 3}},
        {"display_set_gui_size", {-1, 50}, {-1, 50, false, kUnset, kUnset, 1, 1}},
    };
    for (const auto& c : cases) {
        GUI_SetMaximise(5, 6, 7, 8);  // every case starts from settings it must replace
        core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        const GuiSettings& g = guiSettings;
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.args.size()) + " arguments");
        EXPECT_EQ(g.width, c.expected.width);
        EXPECT_EQ(g.height, c.expected.height);
        EXPECT_EQ(g.maximise, c.expected.maximise);
        EXPECT_EQ(g.offsetX, c.expected.offsetX);
        EXPECT_EQ(g.offsetY, c.expected.offsetY);
        EXPECT_EQ(g.scaleX, c.expected.scaleX);
        EXPECT_EQ(g.scaleY, c.expected.scaleY);
    }
    // The settings are global, so the last case must not reach other tests.
    GUI_ResetSettings();
}

TEST_F(PlatformGroup, GuiWidthAndHeightAreTheSizeSetElseTheDisplays) {
    const DisplayState saved = display;
    display.bufferWidth = 800;
    display.bufferHeight = 600;
    GUI_ResetSettings();
    EXPECT_EQ(Call("display_get_gui_width").v.real, 800);
    EXPECT_EQ(Call("display_get_gui_height").v.real, 600);
    Call("display_set_gui_size", {1024, 576});
    EXPECT_EQ(Call("display_get_gui_width").v.real, 1024);
    EXPECT_EQ(Call("display_get_gui_height").v.real, 576);
    Call("display_set_gui_maximize", {2, 2});  // maximised, the size is not set
    EXPECT_EQ(Call("display_get_gui_width").v.real, 800);
    GUI_ResetSettings();
    display = saved;
}

// A new array each call: the whole 800 x 600 window, then a square surface with its aspect kept between side bars.
TEST_F(PlatformGroup, TheApplicationPositionIsWhereTheSurfaceIsDrawn) {
    const DisplayState savedDisplay = display;
    const auto savedDraw = RoomDraw;
    display.bufferWidth = 800;
    display.bufferHeight = 600;
    display.keepAspectRatio = false;
    RoomDraw.applicationSurfaceActive = true;
    RoomDraw.applicationSurfaceWidth = RoomDraw.applicationSurfaceHeight = 300;
    const auto corners = [] {
        Result r = Call("application_get_position");
        std::vector<double> numbers;
        for (int32_t i = 0; i < 4; ++i) numbers.push_back(Value_GetReal(Value_ArrayElement2D(&r.v, i)));
        EXPECT_EQ(r.v.arr->rows[0].length, 4);
        return numbers;
    };
    EXPECT_EQ(corners(), (std::vector<double>{0, 0, 800, 600}));
    display.keepAspectRatio = true;
    // The 300 x 300 surface grows by the smaller of 800 / 300 and 600 / 300, which is 2, to 600 x
    // 600. The 200 pixels left over make two bars of 100, so it spans 100 to 700.
    EXPECT_EQ(corners(), (std::vector<double>{100, 0, 700, 600}));
    display = savedDisplay;
    RoomDraw = savedDraw;
}

// The pointer through the inverse of a GUI layer drawn at twice its size, 6 pixels in: rounded down, also below 0.
TEST_F(PlatformGroup, MousePositionsInGuiUnitsAreRoundedDown) {
    const Matrix4x4 unscaled = guiInverseTransform;
    // Elements 0 and 5 scale x and y, 12 and 13 move them: a position p becomes p * 0.5 - 3. For
    // device 2, x is 15 * 0.5 - 3 = 4.5, rounded down to 4, and y is 5 * 0.5 - 3 = -0.5, which
    // gives -1 where truncation would give 0.
    guiInverseTransform.m[0] = guiInverseTransform.m[5] = 0.5f;
    guiInverseTransform.m[12] = guiInverseTransform.m[13] = -3.0f;
    io::deviceX[2] = 15, io::deviceY[2] = 5;
    io::deviceX[9] = 200, io::deviceY[9] = 0;
    // Devices 10 and -1 are out of range and answer a plain 0, not the -3 that a pointer at 0
    // would give.
    const struct {
        double device, x, y;
    } cases[] = {{2, 4, -1}, {9, 97, -3}, {10, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Call("device_mouse_x_to_gui", {c.device}).v.real, c.x) << c.device;
        EXPECT_EQ(Call("device_mouse_y_to_gui", {c.device}).v.real, c.y) << c.device;
    }
    guiInverseTransform = unscaled;
}

TEST_F(PlatformGroup, ServicesOfOtherPlatformsGiveTheirFixedAnswers) {
    const Result status = Call("achievement_login_status");
    // The kind matters as well as the value: here a 32-bit integer, below a real, a text and
    // undefined.
    EXPECT_EQ(status.v.kind, VALUE_INT32);
    EXPECT_EQ(status.v.i32, 0);
    EXPECT_EQ(Call("ads_disable", {1}).v.kind, VALUE_REAL);
    EXPECT_EQ(Call("Quib_GetDevice").v.real, -1.0);
    EXPECT_EQ(Text("openfeint_accept_challenge", {1}), "");
    EXPECT_EQ(Call("achievement_post", {"a", 100}).v.kind, VALUE_UNDEFINED);
}

TEST(PlatformVariables, FollowTheGlobalGroupInOrderAndAnswer) {
    // The groups must be registered before Init, and the end of the test keeps the same order when
    // it empties them.
    BuiltinVariables_RegisterGroups();
    BuiltinVariables_Init();
    const int32_t first = BuiltinVariable_Find("os_type");
    ASSERT_GE(first, BuiltinVariable_FirstGlobalId);
    EXPECT_EQ(first + 6, BuiltinVariable_Count());  // the last group
    const char* order[] = {"os_type", "os_device", "os_version", "os_browser", "browser_width", "browser_height"};
    for (int32_t k = 0; k < 6; ++k) {
        const BuiltinVariableEntry& entry = BuiltinVariable_Get(first + k);
        EXPECT_STREQ(entry.name, order[k]);
        EXPECT_EQ(entry.setter, nullptr) << order[k];  // read only
    }
    TaggedValue v;
    Value_InitUnset(&v);
    // These variables belong to no instance and are not arrays, so the getter gets neither an
    // instance nor an index.
    ASSERT_TRUE(BuiltinVariable_Get(first).getter(nullptr, kNoArrayIndex, &v));
    EXPECT_EQ(v.real, 0.0);  // os_type: os_windows, which the game relies on
    ASSERT_TRUE(BuiltinVariable_Get(first + 1).getter(nullptr, kNoArrayIndex, &v));
    EXPECT_EQ(v.real, -1.0);
    BuiltinVariables_SetGroups({});
    BuiltinVariables_Init();
}

}  // namespace platform_builtins_test
