// The exit port placer in the game room of the game's own data file, run headless: the port in the section's exit
// column, once per level; the whole section when the column is blocked; the error line when the section takes none;
// and the eggs it makes sure of.
#include "game/levels/level_exit_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/placer_level.h"
#include "game/testing/tapped_builtin.h"
#include "game_asset_indices.h"

namespace level_exit_port_run_test {

using game_testing::Draws;
using game_testing::SpeciesRoomLines;
using game_testing::TappedBuiltin;

constexpr double kSection = 3;
constexpr char kNoExitLine[] = "DIAGN: Exit Port Not Added in section: ";

class LevelExitPortRun : public game_testing::PlacerLevelTest {
protected:
    // A still block covering the rectangle from (x, y), w by h pixels; the placer finds no room where it stands.
    void Block(double x, double y, double w, double h) {
        CInstance* block = Create(objects::ObjInvisibleBlock, unit::kAnyLook, x, y);
        ASSERT_NE(block, nullptr);
        kzl::Scope b(block, block, "test");
        b.SetVar(builtin_var::image_xscale, w / unit::kCell);
        b.SetVar(builtin_var::image_yscale, h / unit::kCell);
    }
    double SectionLeft() const { return kSection * kSectionWidth; }
    static int NoExitLines() {
        int lines = 0;
        for (const std::string& line : SpeciesRoomLines()) lines += line.find(kNoExitLine) != std::string::npos;
        return lines;
    }
};

// The first call puts one port in the exit column with one placer call and leaves the level an egg; a second call
// makes no attempt at another port.
TEST_F(LevelExitPortRun, PlacesOnePortPerLevelInTheExitColumn) {
    ASSERT_TRUE(Units({objects::ObjExitPort, objects::ObjEgg}).empty());
    int portCalls = 0;
    {
        TappedBuiltin tap("object_exists", [&](CInstance*, int argc, TaggedValue* args) {
            if (argc > 0 && Value_GetReal(&args[0]) == objects::ObjExitPort) ++portCalls;
        });
        EXPECT_EQ(Run(kzl_Script_AddLevelExitPort, kSection).Real(), 0);
        const std::vector<CInstance*> ports = Units({objects::ObjExitPort});
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_TRUE(StandsAt(ports[0], 20, kSection));
        EXPECT_EQ(portCalls, 1);
        EXPECT_FALSE(Units({objects::ObjEgg}).empty());

        portCalls = 0;
        EXPECT_EQ(Run(kzl_Script_AddLevelExitPort, kSection + 1).Real(), 0);
        EXPECT_EQ(Units({objects::ObjExitPort}).size(), 1u);
        EXPECT_EQ(portCalls, 0);
    }
    EXPECT_EQ(NoExitLines(), 0);
}

// With the exit column blocked the port goes elsewhere in the section, silently; with the whole section blocked no
// port exists and the error line is written, also with Diagn off.
TEST_F(LevelExitPortRun, ABlockedExitColumnGivesWayToTheWholeSection) {
    SetGlobal(var::Diagn, 0);
    Block(SectionLeft() + kSectionWidth - 2 * unit::kCell, kStageTop - unit::kCell, unit::kCell,
          kStageBottom - kStageTop + 3 * unit::kCell);
    EXPECT_EQ(Run(kzl_Script_AddLevelExitPort, kSection).Real(), 0);
    const std::vector<CInstance*> ports = Units({objects::ObjExitPort});
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_TRUE(StandsAt(ports[0], 26, kSection));
    EXPECT_FALSE(StandsAt(ports[0], 20, kSection));
    EXPECT_EQ(NoExitLines(), 0);

    RemoveAll({objects::ObjExitPort});
    Block(SectionLeft() - unit::kCell, kStageTop - unit::kCell, kSectionWidth + 2 * unit::kCell,
          kStageBottom - kStageTop + 3 * unit::kCell);
    EXPECT_EQ(Run(kzl_Script_AddLevelExitPort, kSection).Real(), 0);
    EXPECT_TRUE(Units({objects::ObjExitPort}).empty());
    EXPECT_EQ(NoExitLines(), 1);
}

// Without an egg each of the ten passes asks for one random egg and 0 or 1 special ones until an egg exists; with
// an egg on the board none is asked for.
TEST_F(LevelExitPortRun, AsksForEggsOnlyWhileTheLevelHasNone) {
    const double eggsFilteredOut = -0x2000;  // eggs are kept in corrals
    SetGlobal(var::LevelCatFilter, eggsFilteredOut);
    ScriptDraws();
    // The draws of each pass: how many special eggs, then where the random one goes.
    const auto drawsOf = [](const std::vector<double>& args) {
        return std::count(Draws().chooseCalls.begin(), Draws().chooseCalls.end(), args);
    };
    const auto eggAsks = [&] { return drawsOf({0, 1}); };
    Run(kzl_Script_AddLevelExitPort, kSection);
    EXPECT_TRUE(Units({objects::ObjEgg}).empty());
    EXPECT_EQ(eggAsks(), 10);
    EXPECT_EQ(drawsOf({14, 7, 13, 9}), 10);

    SetGlobal(var::LevelCatFilter, 0);
    Draws().chooseCalls.clear();
    Run(kzl_Script_AddLevelExitPort, kSection);
    EXPECT_EQ(Units({objects::ObjEgg}).size(), 1u);
    EXPECT_EQ(eggAsks(), 1) << "the first pass places the egg";

    Draws().chooseCalls.clear();
    Run(kzl_Script_AddLevelExitPort, kSection);
    EXPECT_EQ(eggAsks(), 0);
    EXPECT_EQ(Units({objects::ObjEgg}).size(), 1u);
}

}  // namespace level_exit_port_run_test
