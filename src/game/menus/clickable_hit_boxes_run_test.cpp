// Where the game's buttons take the pointer and where they are drawn, on the game's own data file run headless:
// every button that a screen of the data file places (each child of the button base), in its room as a player meets
// it, draws its face from the corner of the box in which it takes the pointer and covers most of that box. Where it
// is drawn is read from the frame: the pixels that change when the button is hidden. A button may draw more beyond
// its face (the play button writes the animal's name and level under it). The game room's HUD buttons, drawn only
// on a built level, have their own check beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/testing/main_menu_run.h"
#include "game/testing/game_data_file.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "graphics/readback.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace clickable_hit_boxes_run_test {

using kzl::Value;

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 600;
// Around the box, how far the frame is searched for the button's pixels: less than the gap between two buttons
// placed side by side, one of which pulses.
constexpr int kSearchMargin = 12;

struct Rect {
    int left, top, right, bottom;  // edges included
    int Area() const { return right < left || bottom < top ? 0 : (right - left + 1) * (bottom - top + 1); }
};

bool IsButton(const datafile::Manifest& game, int object) {
    for (int o = object; o >= 0 && o < static_cast<int>(game.objects.size()) && game.objects[o];
         o = game.objects[o]->parent) {
        if (o == objects::ObjButtonParent) return true;
    }
    return false;
}

// The whole shown frame, RGBA bytes in memory.
std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWindowWidth) * kWindowHeight, 0);
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWindowWidth, kWindowHeight);
    if (block == nullptr) return pixels;
    std::copy_n(reinterpret_cast<const uint32_t*>(block), pixels.size(), pixels.begin());
    MemoryManager::Free(block);
    return pixels;
}

class ClickableHitBoxesRun : public game_testing::MainMenuRunTest {
protected:
    // The box in which the button takes the pointer, in window pixels: its collision box at its room position
    // (these screens test the pointer in room coordinates, and their views stand at the room's corner).
    static Rect HitBox(CInstance* button) {
        kzl::Scope b(button, button, "test");
        return {static_cast<int>(b.Var(builtin_var::bbox_left).Real()),
                static_cast<int>(b.Var(builtin_var::bbox_top).Real()),
                static_cast<int>(b.Var(builtin_var::bbox_right).Real()),
                static_cast<int>(b.Var(builtin_var::bbox_bottom).Real())};
    }
    // The box of the pixels near the hit box that change when the button is hidden, and how many of those lie
    // in the hit box.
    struct Drawn {
        Rect box;
        int insideHitBox;
    };
    Drawn DrawnNear(CInstance* button, const Rect& hit) {
        harness->RunFrames(1);
        const std::vector<uint32_t> shown = Frame();
        kzl::Scope b(button, button, "test");
        b.SetVar(builtin_var::visible, false);
        harness->RunFrames(1);
        const std::vector<uint32_t> hidden = Frame();
        b.SetVar(builtin_var::visible, true);
        Drawn drawn{{kWindowWidth, kWindowHeight, -1, -1}, 0};
        for (int y = std::max(0, hit.top - kSearchMargin); y <= std::min(kWindowHeight - 1, hit.bottom + kSearchMargin);
             ++y) {
            for (int x = std::max(0, hit.left - kSearchMargin);
                 x <= std::min(kWindowWidth - 1, hit.right + kSearchMargin); ++x) {
                const size_t at = static_cast<size_t>(y) * kWindowWidth + x;
                if (shown[at] == hidden[at]) continue;
                Rect& r = drawn.box;
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
                if (x >= hit.left && x <= hit.right && y >= hit.top && y <= hit.bottom) ++drawn.insideHitBox;
            }
        }
        return drawn;
    }
};

TEST_F(ClickableHitBoxesRun, EveryPlacedButtonDrawsItsFaceOverTheBoxThatTakesThePointer) {
    const datafile::Manifest& game = game_testing::GameManifest();
    // The main menu sends a player without a name to the players screen.
    BecomePlayer("Tester");
    int checked = 0;
    for (size_t room = 0; room < game.rooms.size(); ++room) {
        if (!game.rooms[room].present || static_cast<int>(room) == rooms::RoomGame) continue;
        std::vector<int> buttons;
        for (const datafile::RoomInstanceInfo& instance : game.rooms[room].instances) {
            if (IsButton(game, instance.object)) buttons.push_back(instance.object);
        }
        if (buttons.empty()) continue;
        Call(kzl_Script_RoomGoto, static_cast<int>(room));
        harness->RunFrames(5);
        ASSERT_EQ(run::currentRoomIndex, static_cast<int>(room)) << game.rooms[room].name;
        for (int object : buttons) {
            const std::string what = game.rooms[room].name + " " + game.objects[object]->name;
            const std::vector<CInstance*> live = game_testing::InstancesOf(object);
            ASSERT_EQ(live.size(), 1u) << what;
            ASSERT_EQ(Value(kzl::Slot(live[0], var::_view)), -4) << what;
            const Rect hit = HitBox(live[0]);
            const Drawn drawn = DrawnNear(live[0], hit);
            ++checked;
            ASSERT_GT(drawn.box.Area(), 0) << what << " draws nothing";
            // The face starts at the box's corner, a pixel or two off while it is drawn a little larger under the
            // pointer, and covers at least half of the box.
            EXPECT_NEAR(drawn.box.left, hit.left, 2) << what;
            EXPECT_NEAR(drawn.box.top, hit.top, 2) << what;
            EXPECT_GE(drawn.insideHitBox * 2, hit.Area()) << what << " covers less than half of its box";
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace clickable_hit_boxes_run_test
