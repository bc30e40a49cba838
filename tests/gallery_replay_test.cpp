// The gallery script in a real window (run under Xvfb): every screen is shot, and the test looks at what a player
// would see there. Every text drawn in a shot's frame lies inside the window and stands out from what is behind it;
// a toggle and a slider show their change in pixels; the pause and food-web screens veil the board outside their
// window in dark grey, each at its own strength; every icon button's pointer box lies on the sprite it draws; a
// window's corner button stands on the window's corner, a button inside a framed window within its frame, and the
// letters of a caption beside its button within the button's rows. The level outcome screens take minutes of play to
// reach, so the test sends the game to them once the script has seen the food web. Without an X server the tests
// skip, saying so; CTest runs them under xvfb-run, where a skip fails.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/shared_string.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game/testing/tapped_builtin.h"
#include "game_asset_indices.h"
#include "graphics/image_decode.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"
#include "world/room.h"
#include "world/run_state.h"

namespace gallery_replay_test {

constexpr int32_t kWindowWidth = 1024, kWindowHeight = 600;

struct Rect {
    int32_t left, top, right, bottom;  // right and bottom excluded
};

// A text as the game drew it, in window pixels.
struct DrawnText {
    std::string text;
    Rect box;
    uint32_t colour;  // 0xBBGGRR, as the game sets it
    double alpha;
};

// A live icon button: the box its pointer test uses and the box of the sprite it draws, as drawn now; for a button
// of a framed window, the window's box, and for one that its window places above its top edge, the window's top-right
// corner.
struct LiveButton {
    std::string id;
    Rect hit, drawn;
    std::optional<Rect> window;
    std::optional<std::array<int32_t, 2>> windowCorner;
};

struct Shot {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    int32_t room = -1;
    std::vector<DrawnText> texts;
    std::vector<LiveButton> buttons;

    double Luminance(int32_t x, int32_t y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return RelativeLuminance(p[0], p[1], p[2]);
    }
    static double Channel(uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    static double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
        return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
    }
};

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The median luminance of a band two pixels wide just outside the box: what the text stands on.
double GroundLuminance(const Shot& shot, const Rect& box) {
    std::vector<double> ring;
    for (int32_t y = box.top - 3; y < box.bottom + 3; ++y) {
        for (int32_t x = box.left - 3; x < box.right + 3; ++x) {
            const bool inside = x >= box.left - 1 && x < box.right + 1 && y >= box.top - 1 && y < box.bottom + 1;
            if (inside || x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            ring.push_back(shot.Luminance(x, y));
        }
    }
    if (ring.empty()) return 0;
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
    return ring[ring.size() / 2];
}

size_t DifferingPixels(const Shot& a, const Shot& b, const Rect& r) {
    size_t differing = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
            if (!std::equal(&a.rgba[at], &a.rgba[at + 3], &b.rgba[at])) ++differing;
        }
    }
    return differing;
}

double RealOf(const core_testing::Result& r) { return r.v.kind == VALUE_REAL ? r.v.real : 0; }

// What the hooked draw_text sees: its place and text, the draw colour, alpha and alignment, and the text's size in
// the font in force; texts drawn in a room's coordinates are moved into the window by view 0.
DrawnText Measure(int argc, TaggedValue* args) {
    DrawnText drawn{};
    if (argc < 3) return drawn;
    const core_testing::Result text = core_testing::CallValues("string", {&args[2]});
    drawn.text = text.v.kind == VALUE_STRING ? std::string(Value_GetStringText(&text.v)) : std::string();
    const double w = RealOf(core_testing::CallValues("string_width", {&args[2]}));
    const double h = RealOf(core_testing::CallValues("string_height", {&args[2]}));
    double x = Value_GetReal(&args[0]), y = Value_GetReal(&args[1]);
    const int halign = static_cast<int>(RealOf(core_testing::Call("draw_get_halign")));
    const int valign = static_cast<int>(RealOf(core_testing::Call("draw_get_valign")));
    x -= halign == 1 ? w / 2 : halign == 2 ? w : 0;
    y -= valign == 1 ? h / 2 : valign == 2 ? h : 0;
    drawn.box = {static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)),
                 static_cast<int32_t>(std::ceil(x + w)), static_cast<int32_t>(std::ceil(y + h))};
    drawn.colour = static_cast<uint32_t>(RealOf(core_testing::Call("draw_get_colour")));
    drawn.alpha = RealOf(core_testing::Call("draw_get_alpha"));
    return drawn;
}

double Member(CInstance* instance, int32_t slot) { return kzl::Value(kzl::Slot(instance, slot)).Real(); }

// Every visible icon button of the room: its pointer box (its place and its sprite's size) and its sprite's box
// (the data file's bounding box, the whole picture) at the place, origin and scale it is drawn.
std::vector<LiveButton> LiveButtons() {
    std::vector<LiveButton> buttons;
    for (CInstance* b : game_testing::InstancesOf(objects::obj_lightui_icon_button)) {
        if ((b->flags & INSTANCE_VISIBLE) == 0) continue;
        const double x = Member(b, var::button_x), y = Member(b, var::button_y);
        const double sprite = Member(b, var::_sprite);
        const double xscale = b->imageXscale, yscale = b->imageYscale;
        auto get = [&](const char* name) { return RealOf(core_testing::Call(name, {sprite})); };
        const double left = x - get("sprite_get_xoffset") * xscale, top = y - get("sprite_get_yoffset") * yscale;
        LiveButton live;
        const kzl::Value id = kzl::Slot(b, var::_id);
        live.id = id.Raw()->kind == VALUE_STRING ? std::string(id.Text()) : std::string();
        live.hit = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + Member(b, var::_w)),
                    static_cast<int32_t>(y + Member(b, var::_h))};
        live.drawn = {static_cast<int32_t>(std::floor(left + get("sprite_get_bbox_left") * xscale)),
                      static_cast<int32_t>(std::floor(top + get("sprite_get_bbox_top") * yscale)),
                      static_cast<int32_t>(std::ceil(left + (get("sprite_get_bbox_right") + 1) * xscale)),
                      static_cast<int32_t>(std::ceil(top + (get("sprite_get_bbox_bottom") + 1) * yscale))};
        CInstance* parent = Instance_FindById(static_cast<int32_t>(Member(b, var::_parent)));
        if (parent != nullptr && parent->objectIndex == objects::obj_lightui_window) {
            constexpr int64_t kFramedWindow = 1;  // the window's option bit that draws its framed panel
            const double left = Member(parent, var::_x), top = Member(parent, var::_y);
            const Rect window = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                                 static_cast<int32_t>(left + Member(parent, var::_w)),
                                 static_cast<int32_t>(top + Member(parent, var::_h))};
            if ((static_cast<int64_t>(Member(parent, var::_o)) & kFramedWindow) != 0) live.window = window;
            if (Member(b, var::_y) < 0) live.windowCorner = {window.right, window.top};
        }
        buttons.push_back(live);
    }
    return buttons;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return out.str();
}

std::string Describe(const DrawnText& t) { return '"' + t.text + "\" at " + Describe(t.box); }

// Why SDL's X11 video cannot start here (no X server on $DISPLAY), or nothing when it can.
std::string WhyNoXServer() {
    if (SDL_VideoInit("x11") == 0) {
        SDL_VideoQuit();
        return "";
    }
    return std::string("needs an X server (runs under xvfb-run in CTest): ") + SDL_GetError();
}

class Gallery : public testing::Test {
protected:
    static void SetUpTestSuite() {
        shots = new std::map<std::string, Shot>();
        noXServer = WhyNoXServer();
        if (!noXServer.empty()) return;
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gallery_replay_test";
        std::filesystem::remove_all(folder);
        std::ostringstream log;
        ReplayOptions options;
        options.dataFile = GAME_DATA_FILE;
        options.shotsFolder = folder.string();
        options.videoDriver = "x11";
        ReplayDriver driver(options, log);

        std::filesystem::create_directories(folder);
        std::vector<DrawnText> frameTexts;
        // The built-ins are registered as the run starts: the text drawing is tapped from the first frame's end to
        // the last shot.
        std::optional<game_testing::TappedBuiltin> tap;
        std::set<std::string> seen;
        // The outcome screens the script cannot reach by play, each sent to once the shot before it is taken.
        const std::map<std::string, int32_t> jumps = {{"food_web", rooms::RoomNextLevel},
                                                      {"level_complete", rooms::RoomLost},
                                                      {"level_lost", rooms::RoomWon}};
        driver.afterFrame = [&](int64_t) {
            if (!tap && seen.empty()) {
                tap.emplace("draw_text", [&](CInstance*, int argc, TaggedValue* args) {
                    frameTexts.push_back(Measure(argc, args));
                });
            }
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string name = entry.path().stem().string();
                if (!seen.insert(name).second) continue;
                Shot& shot = (*shots)[name];
                const std::string png = replay_checks::ReadFile(entry.path());
                const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
                uint8_t* pixels =
                    PNG_DecodeFromMemory(bytes, static_cast<uint32_t>(png.size()), shot.width, shot.height, false);
                if (pixels != nullptr) {
                    shot.rgba.assign(pixels, pixels + static_cast<size_t>(shot.width) * shot.height * 4);
                    MemoryManager::Free(pixels);
                }
                shot.room = run::currentRoomIndex;
                const float viewX = CurrentRoom != nullptr ? CurrentRoom->views[0].xview : 0;
                const float viewY = CurrentRoom != nullptr ? CurrentRoom->views[0].yview : 0;
                shot.texts = frameTexts;
                shot.buttons = LiveButtons();
                if (viewX != 0 || viewY != 0) shot.texts.clear();  // room and window places cannot be told apart
                if (const auto jump = jumps.find(name); jump != jumps.end()) {
                    core_testing::Call("room_goto", {jump->second});
                }
                if (name == "game_won") tap.reset();
            }
            frameTexts.clear();
        };
        const std::string script = replay_checks::ReadFile(REPLAY_SCRIPTS "/gallery.replay");
        code = driver.Play(Replay_ParseScript(script), Code_GetCompiledLink);
        lines = log.str();
    }
    static void TearDownTestSuite() {
        delete shots;
        shots = nullptr;
    }
    void SetUp() override {
        if (!noXServer.empty()) GTEST_SKIP() << noXServer;
    }

    static const Shot& Get(const std::string& name) {
        static const Shot none;
        const auto found = shots->find(name);
        EXPECT_NE(found, shots->end()) << "no shot " << name;
        return found == shots->end() ? none : found->second;
    }

    static inline std::map<std::string, Shot>* shots = nullptr;
    static inline int code = -1;
    static inline std::string lines;
    static inline std::string noXServer;
};

TEST_F(Gallery, EveryScreenIsShotInTheWindow) {
    ASSERT_EQ(code, 0) << lines;
    for (const char* name : {"start", "title", "player_keyboard", "player_onscreen", "menu", "menu_animal_12",
                             "options", "options_end", "help", "levels", "scores", "exit", "level", "pause",
                             "food_web", "level_complete", "level_lost", "game_won"}) {
        const Shot& shot = Get(name);
        EXPECT_EQ(shot.width, kWindowWidth) << name;
        EXPECT_EQ(shot.height, kWindowHeight) << name;
    }
    EXPECT_EQ(Get("level_complete").room, rooms::RoomNextLevel);
    EXPECT_EQ(Get("level_lost").room, rooms::RoomLost);
    EXPECT_EQ(Get("game_won").room, rooms::RoomWon);
}

// A text that the same text redrawn a few pixels off lies under is its shadow: the later drawing is what is read.
bool IsShadow(const std::vector<DrawnText>& texts, size_t i) {
    constexpr int32_t kShadowReach = 4;
    for (size_t j = i + 1; j < texts.size(); ++j) {
        if (texts[j].text == texts[i].text && std::abs(texts[j].box.left - texts[i].box.left) <= kShadowReach &&
            std::abs(texts[j].box.top - texts[i].box.top) <= kShadowReach) {
            return true;
        }
    }
    return false;
}

// The part of a text's box that shows the text's own colour in the shot: its ink, as a player sees it. None for a
// text drawn over later (by a veil, a window).
std::optional<Rect> InkOf(const Shot& shot, const DrawnText& t) {
    constexpr int kNear = 48;  // the sum of the three channels' distances, room for the glyphs' smoothed edges
    const int r = t.colour & 0xFF, g = (t.colour >> 8) & 0xFF, b = (t.colour >> 16) & 0xFF;
    std::optional<Rect> ink;
    for (int32_t y = std::max(t.box.top, 0); y < std::min(t.box.bottom, shot.height); ++y) {
        for (int32_t x = std::max(t.box.left, 0); x < std::min(t.box.right, shot.width); ++x) {
            const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) > kNear) continue;
            ink = ink ? Rect{std::min(ink->left, x), ink->top, std::max(ink->right, x + 1), y + 1}
                      : Rect{x, y, x + 1, y + 1};
        }
    }
    return ink;
}

// Texts drawn half transparent, shadows, blank texts and texts hidden under what was drawn later (the HUD under
// the pause and food-web veils) are not what a player reads.
TEST_F(Gallery, EveryTextLiesInsideTheWindowAndStandsOutFromItsGround) {
    ASSERT_EQ(code, 0) << lines;
    size_t checked = 0;
    for (const auto& [name, shot] : *shots) {
        if (shot.rgba.empty()) continue;
        for (size_t i = 0; i < shot.texts.size(); ++i) {
            const DrawnText& t = shot.texts[i];
            if (t.alpha < 0.9 || t.text.find_first_not_of(" \n\r\t") == std::string::npos) continue;
            EXPECT_TRUE(t.box.left >= 0 && t.box.top >= 0 && t.box.right <= shot.width && t.box.bottom <= shot.height)
                << name << ": " << Describe(t) << " leaves the window";
            if (IsShadow(shot.texts, i) || !InkOf(shot, t)) continue;
            ++checked;
            const uint8_t r = t.colour & 0xFF, g = (t.colour >> 8) & 0xFF, b = (t.colour >> 16) & 0xFF;
            const double contrast = Contrast(Shot::RelativeLuminance(r, g, b), GroundLuminance(shot, t.box));
            EXPECT_GE(contrast, 3.0) << name << ": " << Describe(t) << " in 0x" << std::hex << t.colour;
        }
    }
    EXPECT_GT(checked, 100u);
}

// On every screen, a press inside an icon button's pointer box lands on the sprite it draws: the box reaches at
// most 3 pixels past it on any side. (That each sheet's face fills its box is the painter's own test.)
TEST_F(Gallery, EveryLiveButtonsPointerBoxLiesOnTheSpriteItDraws) {
    ASSERT_EQ(code, 0) << lines;
    constexpr int32_t kRim = 3;
    size_t checked = 0;
    for (const auto& [name, shot] : *shots) {
        for (const LiveButton& b : shot.buttons) {
            ++checked;
            EXPECT_TRUE(b.hit.left >= b.drawn.left - kRim && b.hit.top >= b.drawn.top - kRim &&
                        b.hit.right <= b.drawn.right + kRim && b.hit.bottom <= b.drawn.bottom + kRim)
                << name << ": " << b.id << " is pressed in " << Describe(b.hit) << " and draws " << Describe(b.drawn);
        }
    }
    EXPECT_GT(checked, 50u);
}

// A window's confirm button stands on the window's top-right corner like an ear, where its window places it: the
// corner's column lies at least 8 pixels inside the sprite it draws, and the sprite rises above the window with its
// bottom row on the window's top row or in the outer half of the 10-pixel top border below it, neither floating
// above the window nor sunk into it.
TEST_F(Gallery, EveryWindowsCornerButtonStandsOnTheWindowsCorner) {
    ASSERT_EQ(code, 0) << lines;
    constexpr int32_t kInside = 8, kSunk = 4;
    std::vector<std::pair<std::string, const LiveButton*>> corners;
    for (const auto& [name, shot] : *shots) {
        for (const LiveButton& b : shot.buttons) {
            if (b.windowCorner) corners.emplace_back(name, &b);
        }
    }
    EXPECT_GT(corners.size(), 10u);
    for (const auto& [name, b] : corners) {
        const auto [x, y] = *b->windowCorner;
        const Rect& r = b->drawn;
        const int32_t bottomRow = r.bottom - 1;
        EXPECT_TRUE(x >= r.left + kInside && x <= r.right - kInside && r.top < y && bottomRow >= y &&
                    bottomRow <= y + kSunk)
            << name << ": " << b->id << " draws " << Describe(r) << ", its window's corner is at (" << x << ", " << y
            << ")";
    }
}

// A button that a framed window places inside itself, not on its caption bar above the top edge, lies inside its
// frame: clear of the border strips, 10 pixels wide along the sides and the top, and of the bottom border, which
// starts 15 pixels above the window's bottom edge.
TEST_F(Gallery, EveryButtonInsideAWindowLiesWithinItsFrame) {
    ASSERT_EQ(code, 0) << lines;
    constexpr int32_t kSideBorder = 10, kBottomBorder = 15;
    size_t checked = 0;
    for (const auto& [name, shot] : *shots) {
        for (const LiveButton& b : shot.buttons) {
            if (!b.window || b.windowCorner) continue;
            ++checked;
            const Rect& w = *b.window;
            EXPECT_TRUE(b.drawn.left >= w.left + kSideBorder && b.drawn.right <= w.right - kSideBorder &&
                        b.drawn.top >= w.top + kSideBorder && b.drawn.bottom <= w.bottom - kBottomBorder)
                << name << ": " << b.id << " draws " << Describe(b.drawn) << " in the window " << Describe(w);
        }
    }
    EXPECT_GT(checked, 10u);
}

// A caption set beside its button reads as the button's: it stands just right of the button, its ink within the
// button's rows. (The ink, not the text's line box: the line box of a caption set 22 pixels below its button's top
// reaches below the button, while the letters, which have no descenders, end inside it.)
TEST_F(Gallery, ACaptionBesideItsButtonLiesWithinTheButtonsRows) {
    ASSERT_EQ(code, 0) << lines;
    constexpr int32_t kBeside = 8;
    const struct {
        const char* shot;
        const char* caption;
    } cases[] = {{"pause", " Restart Level "},
                 {"pause", " Main Menu "},
                 {"exit", " Back to the Game "},
                 {"exit", " Exit Game"}};
    for (const auto& c : cases) {
        const Shot& shot = Get(c.shot);
        const auto text = std::find_if(shot.texts.begin(), shot.texts.end(), [&](const DrawnText& t) {
            return t.text == c.caption && t.alpha >= 0.9;
        });
        if (text == shot.texts.end()) {
            ADD_FAILURE() << c.shot << ": \"" << c.caption << "\" is not drawn";
            continue;
        }
        const std::optional<Rect> ink = InkOf(shot, *text);
        if (!ink) {
            ADD_FAILURE() << c.shot << ": " << Describe(*text) << " shows no ink";
            continue;
        }
        const auto button = std::find_if(shot.buttons.begin(), shot.buttons.end(), [&](const LiveButton& b) {
            const int32_t gap = text->box.left - b.drawn.right;
            return gap >= 0 && gap <= kBeside && ink->bottom > b.drawn.top && ink->top < b.drawn.bottom;
        });
        if (button == shot.buttons.end()) {
            ADD_FAILURE() << c.shot << ": no button just left of " << Describe(*text);
            continue;
        }
        EXPECT_TRUE(ink->top >= button->drawn.top && ink->bottom <= button->drawn.bottom)
            << c.shot << ": " << Describe(*text) << " shows ink in rows " << ink->top << " to " << ink->bottom
            << " beside " << button->id << " in rows " << button->drawn.top << " to " << button->drawn.bottom;
    }
}

// Learn to Play switched off, the music slider moved: the control's own pixels change.
TEST_F(Gallery, TogglesAndSlidersShowTheirState) {
    ASSERT_EQ(code, 0) << lines;
    const struct {
        const char* before;
        const char* after;
        Rect control;
    } cases[] = {
        {"options", "options_toggled", {370, 255, 420, 285}},
        {"options_toggled", "options_slider", {350, 470, 870, 500}},
        {"pause", "pause_slider", {250, 165, 770, 200}},
    };
    for (const auto& c : cases) {
        EXPECT_GT(DifferingPixels(Get(c.before), Get(c.after), c.control), 50u) << c.before << " -> " << c.after;
    }
}

// The mean of each colour channel over a rectangle of the shot.
std::array<double, 3> MeanColour(const Shot& shot, const Rect& r) {
    std::array<double, 3> sum{};
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
    }
    for (double& channel : sum) channel /= (r.right - r.left) * (r.bottom - r.top);
    return sum;
}

// Outside the window the board stays visible under a dark grey veil: the pause menu's at alpha 0.7, the food web's
// at 0.9, each laid over the board as it was in play.
TEST_F(Gallery, ThePauseAndFoodWebScreensVeilTheBoardAroundTheirWindows) {
    ASSERT_EQ(code, 0) << lines;
    const Rect outside{0, 100, 50, 450};
    const std::array<double, 3> inPlay = MeanColour(Get("level"), outside);
    constexpr double kVeilGrey = 0x40;
    constexpr double kTolerance = 4;  // the board's animals move a little between the shots
    const struct {
        const char* shot;
        double alpha;
    } cases[] = {{"pause", 0.7}, {"food_web", 0.9}};
    for (const auto& c : cases) {
        const std::array<double, 3> veiled = MeanColour(Get(c.shot), outside);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(veiled[channel], c.alpha * kVeilGrey + (1 - c.alpha) * inPlay[channel], kTolerance)
                << c.shot << " channel " << channel;
        }
    }
}

}  // namespace gallery_replay_test
