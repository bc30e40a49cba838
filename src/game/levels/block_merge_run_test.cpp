// The game's own data file run headless with the game's code: player gates (a mergeable block of the board, 32 x
// 32 with its origin at the top-left corner) in the game room, merged where they line up exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/levels/block_merge.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"

namespace block_merge_run_test {

using kzl::Value;

constexpr int kCentredIcon = 276;  // 32 x 32 with its origin at its centre

struct Block {
    double x, y;
    double xscale = 1;
    double yscale = 1;
    double optimizable = 1;
    int sprite = -1;  // -1: the gate's own
};
// Where a block ends up: its box's left and top edges and its scale.
struct Merged {
    double left, top, xscale, yscale;
    bool operator==(const Merged&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Merged& m) {
    return out << "(" << m.left << ", " << m.top << " x" << m.xscale << " y" << m.yscale << ")";
}

// Every log line written, the debug line of the merge among them.
class BlockMergeRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        SetGlobal(var::MsgLog, 0);
    }

    void Place(const Block& b) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_instance_create, b.x, b.y, objects::ObjPlayerGate);
        CInstance* gate = game_testing::InstancesOf(objects::ObjPlayerGate).back();
        ASSERT_EQ(gate->id, Value_GetInt32(id.Raw()));
        kzl::Scope g(gate, gate, "test");
        if (b.sprite >= 0) g.SetVar(builtin_var::sprite_index, b.sprite);
        g.SetVar(builtin_var::image_xscale, b.xscale);
        g.SetVar(builtin_var::image_yscale, b.yscale);
        g.Self(var::_Optimizable) = b.optimizable;
    }
    std::vector<Merged> Gates() {
        std::vector<Merged> found;
        for (CInstance* gate : game_testing::InstancesOf(objects::ObjPlayerGate)) {
            kzl::Scope g(gate, gate, "test");
            found.push_back({g.Var(builtin_var::bbox_left).Real(), g.Var(builtin_var::bbox_top).Real(),
                             g.Var(builtin_var::image_xscale).Real(), g.Var(builtin_var::image_yscale).Real()});
        }
        return found;
    }
    void ClearGates() {
        kzl::Scope s(controller, controller, "test");
        fn::instance_destroy(s, objects::ObjPlayerGate);
        harness->RunFrames(1);
    }
};

TEST_F(BlockMergeRun, BlocksThatLineUpExactlyBecomeOne) {
    const struct {
        const char* what;
        std::vector<Block> blocks;
        std::vector<Merged> after;
    } cases[] = {
        {"side by side", {{1000, 300}, {1032, 300}}, {{1000, 300, 2, 1}}},
        {"side by side, found from the right", {{1032, 300}, {1000, 300}}, {{1000, 300, 2, 1}}},
        {"side by side, one not mergeable", {{1000, 300}, {1032, 300, 1, 1, 0}}, {{1000, 300, 2, 1}}},
        {"side by side, neither mergeable", {{1000, 300, 1, 1, 0}, {1032, 300, 1, 1, 0}},
         {{1000, 300, 1, 1}, {1032, 300, 1, 1}}},
        {"a pixel apart", {{1000, 300}, {1033, 300}}, {{1000, 300, 1, 1}, {1033, 300, 1, 1}}},
        {"side by side, heights differ", {{1000, 300}, {1032, 300, 1, 2}}, {{1000, 300, 1, 1}, {1032, 300, 1, 2}}},
        {"stacked, not mergeable", {{2000, 100, 1, 1, 0}, {2000, 132, 1, 1, 0}}, {{2000, 100, 1, 2}}},
        {"stacked, found from below", {{2000, 132, 1, 1, 0}, {2000, 100, 1, 1, 0}}, {{2000, 100, 1, 2}}},
        {"stacked, widths differ", {{2000, 100, 1, 1, 0}, {2000, 132, 2, 1, 0}},
         {{2000, 100, 1, 1}, {2000, 132, 2, 1}}},
        {"a row of three", {{3000, 300}, {3032, 300}, {3064, 300}}, {{3000, 300, 3, 1}}},
        {"a square of four", {{4000, 100}, {4032, 100}, {4000, 132}, {4032, 132}}, {{4000, 100, 2, 2}}},
        {"centred origins", {{4016, 116, 1, 1, 1, kCentredIcon}, {4048, 116, 1, 1, 1, kCentredIcon}},
         {{4000, 100, 2, 1}}},
    };
    for (const auto& c : cases) {
        for (const Block& b : c.blocks) Place(b);
        const size_t removed = c.blocks.size() - c.after.size();
        const size_t logged = harness->ConsoleLog().size();
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_OptimiseUnits, objects::ObjPlayerGate);
        EXPECT_EQ(Gates(), c.after) << c.what;
        const std::string line = "[ After OptimiseUnits() obj reduced by:] [" + std::to_string(removed) + "] ";
        EXPECT_NE(harness->ConsoleLog().find(line, logged), std::string::npos) << c.what;
        ClearGates();
    }
}

}  // namespace block_merge_run_test
