// The full-screen switch in a real window under a window manager: after window_set_fullscreen the game's picture
// fills the screen, letterboxed to the application surface's aspect, a click lands on what is drawn under it, and
// switching back gives the window its windowed size with the picture filling it again, even after a switch off and
// on in one step. Without a window manager the window keeps its size in full screen: the picture fills the window it
// really has, and clicks land on it, also once another program has given the window the screen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/wait_until.h"
#include "graphics/device.h"
#include "platform/display_window.h"
#include "platform/game_window.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/spawned_programs.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace fullscreen_game_test {

using shell_testing::OnPath;
using shell_testing::OutputOf;
using shell_testing::RunToEnd;
using shell_testing::SpawnedProgram;

// A 320 x 240 window kept at its aspect, showing a grey 320 x 240 room with the white 16 x 16 block at (200, 100),
// on a screen of 1280 x 800 (the x_server/ group's); the window's colour, red, fills the bars.
constexpr int32_t kWidth = 320, kHeight = 240;
constexpr int32_t kBlockX = 200, kBlockY = 100, kBlockSide = 16;
constexpr double kRed = 0x0000FF;                                     // as 0xBBGGRR
constexpr uint32_t kGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kBar = 0xFF0000;  // as the screen shows them, 0xRRGGBB

kzl::Builtin window_set_colour("window_set_colour");
kzl::Builtin window_set_fullscreen("window_set_fullscreen");
kzl::Builtin window_get_fullscreen("window_get_fullscreen");
kzl::Builtin window_get_width("window_get_width");
kzl::Builtin window_get_height("window_get_height");
kzl::Builtin window_views_mouse_get_x("window_views_mouse_get_x");
kzl::Builtin window_views_mouse_get_y("window_views_mouse_get_y");

// What the test asks of the game: full screen from its start, as saved options do before the window is first shown,
// and the switches its next step makes, in order (1 full screen, 0 windowed); and what the game saw.
bool g_fullscreenAtStart = false;
std::vector<int> g_switches;
double g_windowWidth = 0, g_windowHeight = 0, g_fullscreen = 0;
struct Press {
    bool seen = false;
    bool onBlock = false;  // the block's own press event ran (it runs before the global one)
    double x = 0, y = 0;   // the pointer in the room
};
Press g_press;

void Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBlock_Create_0");
    window_set_colour(s, kRed);
    if (g_fullscreenAtStart) window_set_fullscreen(s, 1.0);
}

void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBlock_Step_0");
    for (const int to : std::exchange(g_switches, {})) window_set_fullscreen(s, static_cast<double>(to));
    g_windowWidth = window_get_width(s).Real();
    g_windowHeight = window_get_height(s).Real();
    g_fullscreen = window_get_fullscreen(s).Real();
}

void LeftPressOnBlock(CInstance*, CInstance*) { g_press.onBlock = true; }
void GlobalLeftPress(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBlock_Mouse_53");
    g_press.seen = true;
    g_press.x = window_views_mouse_get_x(s).Real();
    g_press.y = window_views_mouse_get_y(s).Real();
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjBlock_Create_0", Create, nullptr},
    {"kzl_Object_ObjBlock_Step_0", Step, nullptr},
    {"kzl_Object_ObjBlock_Mouse_4", LeftPressOnBlock, nullptr},
    {"kzl_Object_ObjBlock_Mouse_53", GlobalLeftPress, nullptr},
};

std::vector<uint8_t> BlockGame() {
    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = kWidth;
    game.header.windowHeight = kHeight;
    game.header.infoFlags = kWindowKeepAspect;
    datafile::ObjectDefinition block;
    block.name = "ObjBlock";
    block.sprite = 0;
    block.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 0, 1}, {EVENT_MOUSE, 4, 2}, {EVENT_MOUSE, 53, 3}};
    game.objects = {block};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = kWidth;
    room.height = kHeight;
    room.instances[0].x = kBlockX;
    room.instances[0].y = kBlockY;
    return TestGame_BuildWithBlockSprite(game, room);
}

// The screen, or a window, as the X server shows it, read with xwd: rows from the top, pixels 0xRRGGBB; (x, y) is the
// window's top-left corner on the screen.
struct Screen {
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(double x, double y) const {
        return pixels[static_cast<size_t>(std::floor(y)) * width + static_cast<size_t>(std::floor(x))];
    }
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// An XWD dump of a 24-bit TrueColor screen or window (xwd's arguments name which), least significant byte first: 4
// bytes a pixel, or 3 when windows of other visuals are shown. Empty when it could not be read.
Screen ReadXwd(const std::vector<std::string>& which) {
    const std::string file = std::filesystem::temp_directory_path() / ("screen_" + std::to_string(getpid()) + ".xwd");
    Screen screen;
    std::vector<std::string> arguments = {"xwd", "-silent", "-out", file};
    arguments.insert(arguments.end(), which.begin(), which.end());
    if (RunToEnd(arguments) != 0) return screen;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    if (bytes.size() < 100) return screen;
    const uint32_t headerSize = BigEndian(bytes, 0), bitsPerPixel = BigEndian(bytes, 44),
                   bytesPerLine = BigEndian(bytes, 48), colours = BigEndian(bytes, 76);
    const uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20), byteOrder = BigEndian(bytes, 28);
    const size_t start = headerSize + size_t{colours} * 12;
    const size_t stride = bitsPerPixel / 8;
    if ((stride != 3 && stride != 4) || byteOrder != 0 || bytes.size() < start + size_t{bytesPerLine} * height) {
        return screen;
    }
    screen.x = static_cast<int32_t>(BigEndian(bytes, 88));
    screen.y = static_cast<int32_t>(BigEndian(bytes, 92));
    screen.width = static_cast<int32_t>(width);
    screen.height = static_cast<int32_t>(height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = start + size_t{y} * bytesPerLine + size_t{x} * stride;
            uint32_t pixel = 0;
            for (size_t i = 0; i < 3; ++i) pixel |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
            screen.pixels.push_back(pixel);
        }
    }
    return screen;
}

Screen ReadScreen() { return ReadXwd({"-root"}); }
// The X server's id of the game's window; empty while it is not shown.
std::string WindowId() {
    const std::string ids = OutputOf({"xdotool", "search", "--pid", std::to_string(getpid())});
    return ids.substr(0, ids.find('\n'));
}
// The game's window as the X server has it, whatever size SDL reports for it; empty while it is not shown.
Screen ReadWindow() {
    const std::string id = WindowId();
    if (id.empty()) return Screen{};
    return ReadXwd({"-id", id});
}

// Where the application surface lands in a window of width x height with its aspect kept: bars on the two sides
// that are too long, the picture scaled to fill the rest.
struct Placement {
    double left, top, scale;
    double X(double roomX) const { return left + roomX * scale; }
    double Y(double roomY) const { return top + roomY * scale; }
};
Placement Letterbox(double width, double height) {
    const double aspect = static_cast<double>(kWidth) / kHeight;
    if (height > width / aspect) return {0, (height - width / aspect) / 2, width / kWidth};
    return {(width - height * aspect) / 2, 0, height / kHeight};
}

constexpr double kBlockMiddleX = kBlockX + kBlockSide / 2.0, kBlockMiddleY = kBlockY + kBlockSide / 2.0;

// The picture in the screen's rectangle (x, y, width, height): the grey room reaching each edge of the letterbox, the
// bars in the window's colour, the block white where the room puts it.
void ExpectPictureFills(const Screen& screen, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Placement p = Letterbox(width, height);
    const double right = width - p.left, bottom = height - p.top, middleX = width / 2.0, middleY = height / 2.0;
    const struct {
        double x, y;
        uint32_t colour;
        const char* what;
    } kSpots[] = {
        {p.left + 2, middleY, kGrey, "the picture's left edge"},
        {right - 3, middleY, kGrey, "the picture's right edge"},
        {middleX, p.top + 2, kGrey, "the picture's top edge"},
        {middleX, bottom - 3, kGrey, "the picture's bottom edge"},
        {p.X(kBlockMiddleX), p.Y(kBlockMiddleY), kWhite, "the block"},
        {p.X(kBlockX - 2), p.Y(kBlockMiddleY), kGrey, "left of the block"},
        {p.left - 3, middleY, kBar, "the left bar"},
        {right + 2, middleY, kBar, "the right bar"},
    };
    for (const auto& spot : kSpots) {
        if (spot.x < 0 || spot.x >= width || spot.y < 0 || spot.y >= height) continue;  // no bar on that side
        EXPECT_EQ(screen.At(x + spot.x, y + spot.y), spot.colour)
            << spot.what << " at (" << spot.x << ", " << spot.y << ") of a " << width << " x " << height << " window";
    }
}

SDL_Window* Window() { return Window_Get()->Handle(); }

int32_t WindowWidth() {
    int w = 0, h = 0;
    SDL_GetWindowSize(Window(), &w, &h);
    return w;
}
int32_t WindowHeight() {
    int w = 0, h = 0;
    SDL_GetWindowSize(Window(), &w, &h);
    return h;
}

// Runs frames until the window manager gave the window the size wanted and the display was rebuilt at it, so the
// last frame was drawn at the window's size.
void ReachSize(RunnerHarness& harness, int32_t width, int32_t height) {
    const bool reached = core_testing::WaitUntil([&] {
        harness.RunFrames(1);
        return WindowWidth() == width && WindowHeight() == height && display.bufferWidth == width &&
               display.bufferHeight == height && g_windowWidth == width && g_windowHeight == height;
    });
    ASSERT_TRUE(reached) << "window " << WindowWidth() << " x " << WindowHeight() << ", display "
                         << display.bufferWidth << " x " << display.bufferHeight;
}

// Clicks on the block's middle as the window (x, y, width, height) of the screen shows it and runs frames until the
// game saw the press: it is on the block, where the block's middle is in the room.
void ExpectClickLandsOnTheBlock(RunnerHarness& harness, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Placement p = Letterbox(width, height);
    g_press = Press{};
    EXPECT_EQ(RunToEnd({"xdotool", "mousemove", std::to_string(static_cast<int>(x + p.X(kBlockMiddleX))),
                        std::to_string(static_cast<int>(y + p.Y(kBlockMiddleY))), "mousedown", "1"}),
              0);
    core_testing::WaitUntil([&] {
        harness.RunFrames(1);
        return g_press.seen;
    });
    EXPECT_EQ(RunToEnd({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(g_press.onBlock) << "the click reached the room at (" << g_press.x << ", " << g_press.y << ")";
    EXPECT_NEAR(g_press.x, kBlockMiddleX, 1);
    EXPECT_NEAR(g_press.y, kBlockMiddleY, 1);
}

// The screen shows the picture filling the window (x, y, width, height), and a click lands on what it shows.
void ExpectShownAndClickable(RunnerHarness& harness, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Screen screen = ReadScreen();
    ASSERT_GE(screen.width, x + width) << "the screen could not be read";
    ASSERT_GE(screen.height, y + height);
    ExpectPictureFills(screen, x, y, width, height);
    ExpectClickLandsOnTheBlock(harness, x, y, width, height);
}

// Switches the game to windowed at its next step: the window takes its windowed size back, the picture fills it and
// a click lands on it.
void SwitchToWindowed(RunnerHarness& harness) {
    g_switches = {0};
    ReachSize(harness, kWidth, kHeight);
    if (testing::Test::HasFatalFailure()) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(Window(), &x, &y);
    ExpectShownAndClickable(harness, x, y, kWidth, kHeight);
}

// The block game started in a real window on the X server, full screen from its start.
std::unique_ptr<RunnerHarness> StartFullscreenInAWindow() {
    TestGameFunctions = kFunctions;
    g_fullscreenAtStart = true;
    g_switches.clear();
    RunnerHarness::VideoDriver = "x11";
    auto harness = std::make_unique<RunnerHarness>(BlockGame(), TestGame_Link);
    RunnerHarness::VideoDriver = "offscreen";
    return harness;
}

// Run by the x_server/ group under xvfb-run with a 1280 x 800 screen.
TEST(FullscreenGame, UnderAWindowManagerThePictureFillsTheScreenClicksLandOnItAndSwitchingBackRestoresTheWindow) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (the x_server/ group gives one)";
    if (!OnPath("openbox") || !OnPath("xdotool") || !OnPath("xwd")) {
        GTEST_SKIP() << "needs openbox, xdotool and xwd (scripts/setup.sh)";
    }
    // The window manager is running once it has run its start-up command.
    const std::string started =
        std::filesystem::temp_directory_path() / ("openbox_" + std::to_string(getpid()) + ".started");
    std::filesystem::remove(started);
    const SpawnedProgram manager({"openbox", "--startup", "touch " + started});
    ASSERT_TRUE(core_testing::WaitUntil([&] { return std::filesystem::exists(started); })) << "openbox did not start";
    std::filesystem::remove(started);

    const std::unique_ptr<RunnerHarness> game = StartFullscreenInAWindow();
    RunnerHarness& harness = *game;
    ASSERT_TRUE(harness.Started());
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "SDL's video is already offscreen";
    int screenWidth = 0, screenHeight = 0;
    {
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        screenWidth = bounds.w;
        screenHeight = bounds.h;
    }

    {
        SCOPED_TRACE("full screen from the start");
        ReachSize(harness, screenWidth, screenHeight);
        if (HasFatalFailure()) return;
        ExpectShownAndClickable(harness, 0, 0, screenWidth, screenHeight);
    }
    {
        SCOPED_TRACE("windowed");
        SwitchToWindowed(harness);
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("full screen again");
        g_switches = {1};
        ReachSize(harness, screenWidth, screenHeight);
        if (HasFatalFailure()) return;
        ExpectShownAndClickable(harness, 0, 0, screenWidth, screenHeight);
    }
    {
        SCOPED_TRACE("switched off and on in one step, then windowed");
        g_switches = {0, 1};
        ASSERT_TRUE(core_testing::WaitUntil([&] {
            harness.RunFrames(1);
            return g_switches.empty() && display.resetCountdown == 0;
        }));
        ReachSize(harness, screenWidth, screenHeight);
        if (HasFatalFailure()) return;
        SwitchToWindowed(harness);
    }
    EXPECT_EQ(harness.End(), 0);
}

// Runs frames until the window is shown, the display follows the size the X server gives it and the X server has
// the frame drawn at that size (the room's grey in the window's middle, not the black of a back buffer just made:
// a frame swapped may wait in the connection's buffer until the next one); answers the window as the server shows it.
Screen FollowWindow(RunnerHarness& harness) {
    Screen window;
    const bool followed = core_testing::WaitUntil([&] {
        harness.RunFrames(1);
        if (display.resetCountdown != 0) return false;
        window = ReadWindow();
        return window.width > 0 && display.bufferWidth == window.width && display.bufferHeight == window.height &&
               g_windowWidth == window.width && g_windowHeight == window.height &&
               window.At(window.width / 2.0, window.height / 2.0) == kGrey;
    });
    EXPECT_TRUE(followed) << "window " << window.width << " x " << window.height << ", display "
                          << display.bufferWidth << " x " << display.bufferHeight << ", the game's window "
                          << g_windowWidth << " x " << g_windowHeight;
    return window;
}

// Run by the x_server/ group under xvfb-run with a 1280 x 800 screen and no window manager (a bare X server, a
// kiosk): nothing grants full screen, so the window keeps the size it was made with.
TEST(FullscreenGame, WithoutAWindowManagerThePictureFillsTheWindowItKeepsAndClicksLandOnIt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (the x_server/ group gives one)";
    if (!OnPath("xdotool") || !OnPath("xwd")) GTEST_SKIP() << "needs xdotool and xwd (scripts/setup.sh)";
    const std::unique_ptr<RunnerHarness> game = StartFullscreenInAWindow();
    RunnerHarness& harness = *game;
    ASSERT_TRUE(harness.Started());
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "SDL's video is already offscreen";

    const struct {
        const char* what;
        std::vector<int> switches;
        bool fullscreen;
    } kStages[] = {
        {"full screen from the start", {}, true},
        {"windowed", {0}, false},
        {"full screen again", {1}, true},
    };
    for (const auto& stage : kStages) {
        SCOPED_TRACE(stage.what);
        g_switches = stage.switches;
        const Screen window = FollowWindow(harness);
        if (HasFailure()) return;
        EXPECT_EQ(g_fullscreen, stage.fullscreen ? 1 : 0);
        EXPECT_EQ((SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                  stage.fullscreen);
        EXPECT_EQ(window.width, kWidth) << "no window manager resized the window";
        EXPECT_EQ(window.height, kHeight);
        ExpectPictureFills(window, 0, 0, window.width, window.height);
        ExpectClickLandsOnTheBlock(harness, window.x, window.y, window.width, window.height);
    }
    {
        // A kiosk's own tool gives the full-screen window the screen: SDL already claims that size for it and passes
        // on no report of the change, which only the X server's own configure event tells.
        SCOPED_TRACE("given the screen by another program");
        SDL_Rect screen;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
        const std::string id = WindowId();
        EXPECT_EQ(RunToEnd({"xdotool", "windowsize", id, std::to_string(screen.w), std::to_string(screen.h),
                            "windowmove", id, "0", "0"}),
                  0);
        const Screen window = FollowWindow(harness);
        if (HasFailure()) return;
        EXPECT_EQ(window.width, screen.w);
        EXPECT_EQ(window.height, screen.h);
        ExpectPictureFills(window, 0, 0, window.width, window.height);
        ExpectClickLandsOnTheBlock(harness, window.x, window.y, window.width, window.height);
    }
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace fullscreen_game_test
