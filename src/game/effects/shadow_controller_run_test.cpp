// The shadow controller of the game's own data file, run headless in the game room: the room holds one, beneath
// every board object, its frames draw the player's animal's aura under the animal, and once the animal is gone the
// next frames draw on without a runtime error.
#include "game/effects/shadow_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace shadow_controller_run_test {

using game_testing::Arguments;
using kzl::Value;

constexpr double kShadowDepth = 999000;
// The player's aura sprites, small and large.
constexpr double kSmallPlayerAura = 54;
constexpr double kLargePlayerAura = 55;

class ShadowControllerRun : public game_testing::GameRoomTest {
protected:
    // The calls of one frame that draw the player's aura.
    std::vector<std::string> PlayerAuraDrawsOfAFrame() {
        game_testing::BuiltinRecorder recorder({"draw_sprite_ext"});
        harness->RunFrames(1);
        std::vector<std::string> auras;
        for (const std::string& call : recorder.Take()) {
            const double sprite = Arguments(call).at(0);
            if (sprite == kSmallPlayerAura || sprite == kLargePlayerAura) auras.push_back(call);
        }
        return auras;
    }
};

TEST_F(ShadowControllerRun, TheRoomsControllerDrawsThePlayersAuraAndOutlivesTheAnimal) {
    const std::vector<CInstance*> shadows = game_testing::InstancesOf(objects::ObjShadowController);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(kzl::Scope(shadows[0], shadows[0], "test").Var(builtin_var::depth).Real(), kShadowDepth);

    CInstance* player = game_testing::CreateInstance(controller, objects::ObjCat, 320, 256);
    ASSERT_NE(player, nullptr);
    game_testing::MakePlayersAnimal(player);
    kzl::Scope p(player, player, "test");
    p.Self(var::_ShadowScale) = 0.35;
    for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) p.Self(vital) = 50;

    const std::vector<std::string> auras = PlayerAuraDrawsOfAFrame();
    ASSERT_EQ(auras.size(), 1u);
    const std::vector<double> a = Arguments(auras[0]);
    // Centred under the animal's sprite, its middle 2 pixels above the sprite's bottom edge.
    const Value sprite = p.Var(builtin_var::sprite_index);
    const double auraWidth = fn::sprite_get_width(p, a[0]).Real();
    const double auraHeight = fn::sprite_get_height(p, a[0]).Real();
    const double left = p.Var(builtin_var::x).Real() - fn::sprite_get_xoffset(p, sprite).Real();
    const double top = p.Var(builtin_var::y).Real() - fn::sprite_get_yoffset(p, sprite).Real();
    EXPECT_NEAR(a[2] + auraWidth / 2, left + p.Var(builtin_var::sprite_width).Real() / 2, 1);
    EXPECT_NEAR(a[3] + auraHeight / 2, top + p.Var(builtin_var::sprite_height).Real() - 2, 1);
    EXPECT_EQ(a[8], 0.8);

    fn::instance_destroy(p);
    EXPECT_TRUE(PlayerAuraDrawsOfAFrame().empty());
    EXPECT_TRUE(PlayerAuraDrawsOfAFrame().empty());
}

}  // namespace shadow_controller_run_test
