// The window in a headless run: a room of 1024 x 600 makes a 640 x 520 window at (-4, 40) with a caption and both
// the panel and the caption bar. After two frames the window is centred and the frame shown holds the black
// surround, the white border strips, the room's own colour inside and the caption bar above the window's top.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_objects.h"
#include "game/widgets/window_widget.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace window_widget_run_test {

using game_testing::PixelAt;
using kzl::Value;

// RGBA bytes in memory.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The lowest byte is red on a little-endian machine, so 0xFFFF0000 reads as red 0, green 0, blue
// 255, alpha 255.
constexpr uint32_t kFrameBlue = 0xFFFF0000u;
constexpr uint32_t kBarGreen = 0xFF00FF00u;
constexpr uint32_t kRoomRed = 0xFF0000FFu;

constexpr int32_t kFrameSize = 128;
constexpr int32_t kBarWidth = 640;
constexpr int32_t kBarHeight = 40;

// The room's creation code, which makes the window as a screen would. An x of -4 asks for
// centring, and options 3 is 1 + 2, the panel and the caption bar.
void RoomCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_room0_Create");
    kzl::CallScript(s, kzl_Script_lightui_create_window, -4, 40, 640, 520, "Test", 3);
}

// The order matters: the data file names code by its row here. The room's creation code is row 0,
// and the window's PreCreate, Create and Draw events are rows 1, 2 and 3, so a row put in between
// shifts the numbers in WindowGame.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Room_room0_Create", RoomCreate, nullptr},
    CODE_ROW(kzl_Object_obj_lightui_window_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_window_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_window_Draw_0),
};

// One page: the frame (a blue square) above the caption bar (a green strip), the rest of the page transparent.
std::vector<uint8_t> FramePage() {
    // 640 x 168 pixels, all starting as 0, which is transparent.
    std::vector<uint32_t> pixels(static_cast<size_t>(kBarWidth * (kFrameSize + kBarHeight)), 0u);
    for (int32_t y = 0; y < kFrameSize + kBarHeight; ++y) {
        for (int32_t x = 0; x < kBarWidth; ++x) {
            uint32_t& pixel = pixels[static_cast<size_t>(y * kBarWidth + x)];
            // Rows 128 to 167 are bar across the full width. Above them only the first 128 columns
            // are frame, and the other 512 stay transparent.
            if (y >= kFrameSize) pixel = kBarGreen;
            else if (x < kFrameSize) pixel = kFrameBlue;
        }
    }
    uint32_t size = 0;
    uint8_t* block =
        PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), kBarWidth, kFrameSize + kBarHeight, size);
    // The encoder's block is copied into the vector before it is freed, so the returned bytes do
    // not depend on it.
    std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    return png;
}

// Builds the whole data file in memory. The page entries are written before the sprites because
// each sprite frame refers to the mark its entry returned.
std::vector<uint8_t> WindowGame() {
    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = 1024;
    game.header.windowHeight = 600;
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    // The first entry is the 128 x 128 square at (0, 0) of the page, the second the 640 x 40 strip
    // right below it at (0, 128).
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(
        writer, {{0, 0, kFrameSize, kFrameSize, 0, 0, kFrameSize, kFrameSize, kFrameSize, kFrameSize, 0},
                 {0, kFrameSize, kBarWidth, kBarHeight, 0, 0, kBarWidth, kBarHeight, kBarWidth, kBarHeight, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, FramePage()}});
    // The window draws its sprites by asset index, so the list reaches up to the bar's index and
    // both sprites sit at their real places. The slots before them stay empty.
    std::vector<std::optional<datafile::SpriteInfo>> sprites(sprites::spr_267_window_caption_bar + 1);
    datafile::SpriteInfo frame;
    frame.name = "spr_266_window_container_frame";
    frame.width = frame.height = kFrameSize;
    frame.frames = {entries[0]};
    sprites[sprites::spr_266_window_container_frame] = frame;
    datafile::SpriteInfo bar;
    bar.name = "spr_267_window_caption_bar";
    bar.width = kBarWidth;
    bar.height = kBarHeight;
    bar.frames = {entries[1]};
    sprites[sprites::spr_267_window_caption_bar] = bar;
    datafile::WriteSprites(writer, true, sprites);

    // The same holds for objects: the window must sit at its own asset index, here the last one.
    game.objects.resize(objects::obj_lightui_window + 1);
    game.objects[objects::obj_lightui_window] =
        game_testing::TestObject("obj_lightui_window", -1, -1,
                                 {datafile::ObjectEvent{EVENT_PRE_CREATE, 0, 1}, datafile::ObjectEvent{EVENT_CREATE, 0, 2},
                                  datafile::ObjectEvent{EVENT_DRAW, 0, 3}});
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::RoomInfo room = TestRoom("room0", {}, 100001);
    room.width = 1024;
    room.height = 600;
    room.colour = 0x0000FF;  // red, as 0xBBGGRR
    // Row 0 of kFunctions, RoomCreate.
    room.creationCode = 0;
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

struct Pixel {
    const char* what;
    int32_t x, y;
    uint32_t colour;
};

// EXPECT rather than ASSERT, so one run reports every wrong pixel with its name and place.
void ExpectPixels(std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) EXPECT_EQ(PixelAt(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;
}

// The window covers (192, 40) to (831, 559); its caption bar (192, 10) to (831, 49).
TEST(WindowWidgetRun, ACentredWindowShowsItsFrameSurroundAndCaptionBar) {
    // The table is in place before the harness starts the game.
    game_testing::RunFunctions = kFunctions;
    RunnerHarness harness(WindowGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(2);
    const std::vector<CInstance*> windows = game_testing::InstancesOf(objects::obj_lightui_window);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(windows.size(), 1u);
    CInstance* window = windows[0];
    // (1024 - 640) / 2 = 192, in place of the -4 the room passed.
    EXPECT_EQ(Value(kzl::Slot(window, var::_x)).Real(), 192);
    EXPECT_EQ(window->depth, -99998);
    // The checks above need no graphics device, but reading pixels does. The game is still ended
    // and its exit code checked before the test is skipped.
    if (!GR_DeviceExists()) {
        EXPECT_EQ(harness.End(), 0);
        GTEST_SKIP() << "no OpenGL device";
    }
    // The points follow from the edges: x 190 is two columns left of 192, y 9 one row above the
    // bar's first row 10, and y 580 lies below the last window row 559. At (300, 45) window and
    // bar overlap, so green there shows that the bar is drawn after the panel.
    ExpectPixels({
        {"left of the window", 100, 300, kBlack},
        {"right of the window", 900, 300, kBlack},
        {"below the window", 500, 580, kBlack},
        {"above the caption bar", 300, 9, kBlack},
        {"left of the caption bar", 190, 12, kBlack},
        {"left strip", 196, 300, kWhite},
        {"right strip", 826, 300, kWhite},
        {"bottom strip", 500, 550, kWhite},
        {"bottom-left corner", 200, 520, kFrameBlue},
        {"shadow band", 500, 557, kFrameBlue},
        {"inside", 512, 300, kRoomRed},
        {"caption bar, left cap", 200, 12, kBarGreen},
        {"caption bar, middle", 300, 12, kBarGreen},
        {"caption bar, right cap", 826, 12, kBarGreen},
        {"caption bar over the top strip", 300, 45, kBarGreen},
    });
    // Without the caption the top strip shows, 5 pixels below the window's top.
    kzl::Slot(window, var::_t) = "";
    // Draw reads the caption anew, so one more frame is enough to show the change.
    harness.RunFrames(1);
    // Row 45 was under the bar, which reached down to row 49. Row 12 lies above the window's top
    // at 40, so without the bar it shows the surround.
    ExpectPixels({
        {"top strip", 500, 45, kWhite},
        {"where the caption bar was", 300, 12, kBlack},
        {"inside", 512, 300, kRoomRed},
    });
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace window_widget_run_test
