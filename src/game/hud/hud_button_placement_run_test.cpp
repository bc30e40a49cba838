// Where the HUD buttons take presses and where they are drawn, on the game's own data file run headless: a view
// button tests the pointer against its placed box moved by view 0's corner, and draws its face at an offset of its
// own from that corner, so every room of the game must place it at that offset; and in the game room the drawn
// faces take the pointer whether the view stands at the room's start or has scrolled far to the right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/hud/testing/hud_button_room.h"
#include "game/testing/game_data_file.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace hud_button_placement_run_test {

using game_testing::InstancesOf;
using kzl::Value;

// The view buttons with the variables holding their face's offset from view 0's corner.
struct ViewButton {
    int object;
    var::Slot faceX, faceY;
};
const ViewButton kViewButtons[] = {
    {objects::ObjButtonPause, var::_PauseButtonX, var::_PauseButtonY},
    {objects::ObjButtonFoodWeb, var::_FoodwebButtonX, var::_FoodwebButtonY},
};

class HudButtonPlacementRun : public game_testing::HudButtonRoomTest {
protected:
    CInstance* Button(int object) {
        const std::vector<CInstance*> found = InstancesOf(object);
        return found.size() == 1 ? found[0] : nullptr;
    }
    static double Var(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)).Real(); }
};

TEST_F(HudButtonPlacementRun, EveryRoomPlacesEachViewButtonWhereItsFaceIsDrawn) {
    const datafile::Manifest& game = game_testing::GameManifest();
    int placed = 0;
    for (const ViewButton& b : kViewButtons) {
        CInstance* live = Button(b.object);
        ASSERT_NE(live, nullptr) << b.object;
        ASSERT_NE(Var(live, var::_view), -4) << b.object;
        const double faceX = Var(live, b.faceX);
        const double faceY = Var(live, b.faceY);
        for (const datafile::RoomInfo& room : game.rooms) {
            for (const datafile::RoomInstanceInfo& instance : room.instances) {
                if (instance.object != b.object) continue;
                ++placed;
                EXPECT_EQ(instance.x, faceX) << room.name << " object " << b.object;
                EXPECT_EQ(instance.y, faceY) << room.name << " object " << b.object;
            }
        }
    }
    EXPECT_GT(placed, 0);
}

// The pointer at the middle of each drawn face hovers over that button and no other, with the view at the room's
// left edge and with it scrolled 8000 pixels to the right.
TEST_F(HudButtonPlacementRun, EachDrawnFaceTakesThePointerWhereverTheViewStands) {
    struct ViewPlace {
        int x, y;
    };
    for (const ViewPlace view : {ViewPlace{0, 0}, ViewPlace{8000, 0}}) {
        Call(kzl_Script___view_set, kViewX, 0, view.x);
        Call(kzl_Script___view_set, kViewY, 0, view.y);
        for (const ViewButton& b : kViewButtons) {
            CInstance* live = Button(b.object);
            ASSERT_NE(live, nullptr);
            kzl::Scope p(live, live, "test");
            const int middleX = static_cast<int>(Var(live, b.faceX) + p.Var(builtin_var::sprite_width).Real() / 2);
            const int middleY = static_cast<int>(Var(live, b.faceY) + p.Var(builtin_var::sprite_height).Real() / 2);
            game_testing::PushPointerTo(middleX, middleY);
            harness->RunFrames(2);
            for (const ViewButton& other : kViewButtons) {
                EXPECT_EQ(Var(Button(other.object), var::_hover), other.object == b.object ? 1 : 0)
                    << "pointer on " << b.object << ", view at " << view.x << " " << view.y;
            }
        }
    }
}

}  // namespace hud_button_placement_run_test
