// The level's three stages run in the game's own data file, headless: the theme colours, the level choice and the
// loading steps through the chunk rooms, and the board build in the game room.
#include "game/levels/level_setup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/biome_settings.h"
#include "game/levels/chunk_capture.h"
#include "game/testing/game_room.h"
#include "game/testing/level_start_room.h"
#include "game/testing/loading_controller.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "shell/testing/runner_harness.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace level_setup_run_test {

using kzl::Value;

constexpr double kChunkListReset = 999999999;

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
std::vector<std::string> LinesWith(const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : Lines()) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}
void KeepLines() {
    Lines().clear();
    Console_SetLinkHook([](const char* text) { Lines().emplace_back(text); });
}

Value LevelSetup(CInstance* caller, double type) {
    kzl::Scope s(caller, caller, "test");
    return kzl::CallScript(s, kzl_Script_LevelSetup, type);
}

std::string Text(const Value& v) {
    const char* text = v.Text();
    return text != nullptr ? text : "";
}

std::string RoomName(CInstance* caller, const Value& room) {
    kzl::Scope s(caller, caller, "test");
    return Text(fn::room_get_name(s, room));
}

class LevelSetupRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetGlobal(var::MsgLog, 0);  // every level written
        SetGlobal(var::Diagn, 0);
        KeepLines();
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        GameRoomTest::TearDown();
    }

    // The level choice of the level and its first loading step, which sends the runner to the game room at once (the
    // count stands past the last section), so that the test stays where it is.
    void ChooseLevel(double level, double train = 0) {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
        SetGlobal(var::CfgLevel, level);
        SetGlobal(var::CfgGameTrain, train);
        SetGlobal(var::LevelChunkCount, 16);
        LevelSetup(controller, 1);
        harness->RunFrames(1);
        const std::vector<CInstance*> controllers = game_testing::InstancesOf(objects::ObjMain);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
    }
    // The room names of the chosen chunks, section by section.
    std::vector<std::string> ChosenRooms() {
        std::vector<std::string> names;
        const Value chosen = Global(var::LevelChunkNameArr);
        for (int32_t i = 0; i < 16; ++i) names.push_back(RoomName(controller, kzl::Element(chosen, i)));
        return names;
    }
};

TEST_F(LevelSetupRun, AnUnknownTypeWritesOneErrorLineAndChangesNothing) {
    SetGlobal(var::IsGameTrainMode, 7);
    SetGlobal(var::LevelChunkCount, 3);
    SetGlobal(var::LevelBiom, 4);
    EXPECT_EQ(LevelSetup(controller, 5).Real(), 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("*ERR*"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find("@LevelSetup(5)"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find(" Incorrect Level Type"), std::string::npos) << Lines()[0];
    EXPECT_EQ(Global(var::IsGameTrainMode).Real(), 7);
    EXPECT_EQ(Global(var::LevelChunkCount).Real(), 3);
    EXPECT_EQ(Global(var::LevelBiom).Real(), 4);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomGame);
}

TEST_F(LevelSetupRun, TheThemeSetUpFillsOneColourPerLevel) {
    SetGlobal(var::LevelThemeColorArr, 0);
    LevelSetup(controller, 0);
    kzl::Scope s(controller, controller, "test");
    const Value table = Global(var::LevelThemeColorArr);
    ASSERT_EQ(fn::array_length_1d(s, table).Real(), 50);
    const std::pair<int, double> colours[] = {{0, 0x008000}, {1, 0xC0C0C0}, {3, 0x2D5882}, {12, 0x00FFFF},
                                              {13, 0xFF00FF}, {16, 0x00FF00}, {40, 0xF0F0F0}, {49, 0x0000FF}};
    for (const auto& [level, colour] : colours) EXPECT_EQ(kzl::Element(table, level).Real(), colour) << level;
    EXPECT_TRUE(Lines().empty());
}

// Chunk rooms are named by their biome's prefix and their chunk type: a row asking for one type everywhere gets
// rooms of that type only.
TEST_F(LevelSetupRun, RowsAskingForOneTypeChooseRoomsOfThatTypeInEverySection) {
    const std::pair<double, const char*> levels[] = {{10, "2_"}, {20, "2_"}, {30, "2_"}, {40, "2_"}, {3, "1_"},
                                                     {15, "1_"}, {25, "1_"}, {35, "1_"}, {45, "1_"}};
    for (const auto& [level, type] : levels) {
        ChooseLevel(level);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Global(var::LevelBiom).Real(), 4) << level;
        const std::string expected = Text(Global(var::LevelBiomPrefix)) + type;
        for (const std::string& name : ChosenRooms()) EXPECT_EQ(name.rfind(expected, 0), 0u) << level << " " << name;
    }
}

TEST_F(LevelSetupRun, TheLastColumnOfARowAppliesAfterTheChoice) {
    SetGlobal(var::CfgMode, 1);
    kzl::Scope s(controller, controller, "test");
    kzl::CallScript(s, kzl_Script_SetLevelBiom, 1, 1, 16777215);
    const double biomePrey = Global(var::LevelMaxPrey).Real();
    const double biomeBlend = Global(var::LevelBlendRatio).Real();
    ChooseLevel(0);
    EXPECT_EQ(Global(var::LevelMaxPrey).Real(), biomePrey + 1);
    ChooseLevel(7);
    EXPECT_EQ(Global(var::LevelMaxPrey).Real(), biomePrey);
    EXPECT_DOUBLE_EQ(Global(var::LevelBlendRatio).Real(), 0.4);
    ChooseLevel(4);
    EXPECT_EQ(Global(var::LevelBlendRatio).Real(), biomeBlend);
}

// The training list asks for type 0 in sections 2, 5 and 6, where the other list of level 0 asks for 1 or 0 to 2.
TEST_F(LevelSetupRun, TheTutorialOfLevelZeroUsesTheTrainingRow) {
    ChooseLevel(0, 1);
    EXPECT_EQ(Global(var::IsGameTrainMode).Real(), 1);
    const std::string green = Text(Global(var::LevelBiomPrefix));
    const std::vector<std::string> rooms = ChosenRooms();
    for (int section : {1, 4, 5}) EXPECT_EQ(rooms[section].rfind(green + "0_", 0), 0u) << rooms[section];
    ChooseLevel(1, 1);
    EXPECT_EQ(Global(var::IsGameTrainMode).Real(), 0);
}

// A choice made stays until the clean-up resets the list: a second reading enters the same rooms.
TEST_F(LevelSetupRun, AChosenListIsReadAgainWithoutANewChoice) {
    ChooseLevel(1);
    const std::vector<std::string> first = ChosenRooms();
    SetGlobal(var::LevelBiom, 64);
    SetGlobal(var::CfgLevel, 12);
    SetGlobal(var::LevelChunkCount, 16);
    Lines().clear();
    LevelSetup(controller, 1);
    EXPECT_EQ(Global(var::LevelBiom).Real(), 64);
    EXPECT_EQ(ChosenRooms(), first);
    EXPECT_EQ(LinesWith("@CreateChunkArray()").size(), 0u);
    harness->RunFrames(1);
}

}  // namespace level_setup_run_test

namespace level_setup_run_test {

// The board build on the game room's free board, a green-forest level whose chunk list holds no choice.
class LevelBoardBuild : public game_testing::LevelStartRoomTest {
protected:
    void SetUp() override {
        LevelStartRoomTest::SetUp();
        if (HasFatalFailure()) return;
        kzl::Scope s(controller, controller, "test");
        // As the loading step leaves a green-forest level, on the fixture's board.
        kzl::CallScript(s, kzl_Script_SetLevelBiom, 1, 1, 16777215);
        kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
        const std::pair<var::Slot, Value> level[] = {
            {var::ViewWidth, 1024},   {var::LevelMaxSections, 16}, {var::LevelShadowScale, 1},
            {var::LevelCatFilter, 0}, {var::LevelRandomPercent, 50},
            {var::LevelHBorder, 320}, {var::LevelVBorder, 240}, {var::LevelRoomColor, -4},
            {var::CfgLevel, 1},       {var::CfgGameTrain, 0},   {var::PlayerInst, -4},
            {var::ActiveRect, 0},
        };
        for (const auto& [slot, value] : level) SetGlobal(slot, value);
        // The stage's size, which the biome writer's first pass measures.
        SetGlobal(var::StageWidth, Global(var::StageRight) - Global(var::StageLeft));
        SetGlobal(var::StageHeight, Global(var::StageBottom) - Global(var::StageTop));
        KeepLines();
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        LevelStartRoomTest::TearDown();
    }

    Value ViewProperty(int property) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script___view_get, property, 0);
    }
};

TEST_F(LevelBoardBuild, TheBoardGetsItsUnitsViewFoodWebAndActiveRegion) {
    Make(objects::ObjInvisibleCorral, 640, 320);
    LevelSetup(controller, 2);
    CInstance* player = Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw()));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(ViewProperty(9).Real(), Global(var::PlayerInst).Real());
    EXPECT_EQ(ViewProperty(5).Real(), 320);
    EXPECT_EQ(ViewProperty(6).Real(), 240);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjInvisibleCorral).empty());
    kzl::Scope s(controller, controller, "test");
    EXPECT_EQ(fn::ds_grid_width(s, Global(var::BlockGrid)).Real(), kzl::Div(Global(var::StageWidth), 32).Real() + 1);
    EXPECT_EQ(fn::ds_grid_height(s, Global(var::BlockGrid)).Real(),
              kzl::Div(Global(var::StageTop) + Global(var::StageHeight), 32).Real());
    EXPECT_TRUE(static_cast<bool>(fn::is_array(s, Global(var::ActiveRect))));
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjGameTrain).empty());
    EXPECT_EQ(Global(var::IsGameTrainMode).Real(), 0);
    // One line per section; a unit that found no place names its section too, so only the section lines count.
    EXPECT_EQ(LinesWith("[Sect: ").size(), 16u);
    const std::vector<std::string> opened = LinesWith("New Game Started: ");
    ASSERT_EQ(opened.size(), 1u);
    const std::string tag = Text(kzl::Value(ZARaziduRira_GetSlot(player, var::_Tag)));
    EXPECT_NE(opened[0].find(" " + tag + " At Level: 1"), std::string::npos) << opened[0];
}

TEST_F(LevelBoardBuild, TheTutorialControllerComesOnlyWithTheTrainingOfLevelZero) {
    const std::pair<double, size_t> cases[] = {{0, 1}, {1, 0}};
    for (const auto& [level, tutorials] : cases) {
        SetGlobal(var::CfgGameTrain, 1);
        SetGlobal(var::CfgLevel, level);
        SetGlobal(var::LevelBiom, 0);  // no writer: the tutorial does not depend on the board
        LevelSetup(controller, 2);
        const std::vector<CInstance*> made = game_testing::InstancesOf(objects::ObjGameTrain);
        ASSERT_EQ(made.size(), tutorials) << level;
        EXPECT_EQ(Global(var::IsGameTrainMode).Real(), level == 0 ? 1 : 0);
        if (tutorials == 1) {
            EXPECT_EQ(made[0]->x, -100);
            EXPECT_EQ(made[0]->y, -100);
        }
    }
}

// A biome code no writer belongs to: nothing is placed, and the build still runs to its last line, whose tag is empty
// without a player's animal.
TEST_F(LevelBoardBuild, AnUnknownBiomePlacesNothingAndStillFinishes) {
    SetGlobal(var::LevelBiom, 3);
    LevelSetup(controller, 2);
    const std::vector<std::string> errors = LinesWith("@LevelSetup(2)Diagn: Biom Not Found: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("3"), std::string::npos);
    EXPECT_EQ(Global(var::PlayerInst).Real(), -4);
    const std::vector<std::string> opened = LinesWith("New Game Started: ");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("  At Level: 1"), std::string::npos) << opened[0];
}

}  // namespace level_setup_run_test

namespace level_setup_run_test {

// A level loaded as the loading room loads it: entering the loading room arms the reading, and then one loading step
// runs per frame, taken by the test in place of the loading controller, until the reading is done.
class LevelLoading : public testing::Test {
protected:
    void SetUp() override {
        harness.emplace(game_testing::GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(3);
        game_testing::RemoveLoadingController();
        SetGlobal(var::MsgLog, 0);
        SetGlobal(var::Diagn, 0);
        SetGlobal(var::CfgLevel, 1);
        SetGlobal(var::CfgGameTrain, 0);
        KeepLines();
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
            EXPECT_EQ(harness->End(), 0);
        }
    }
    static Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
    static void SetGlobal(var::Slot slot, const Value& v) { kzl::Slot(GlobalObject, slot) = v; }

    // The rooms the runner stood in after each loading step; the steps stop when the reading is done.
    std::vector<int> Load() {
        Command_RoomGoto(rooms::RoomLoad);
        harness->RunFrames(1);
        EXPECT_EQ(Global(var::LevelChunkCount).Real(), 0);
        std::vector<int> rooms;
        for (int step = 0; step < 40 && Global(var::LevelChunkCount) != kChunkListReset; ++step) {
            const std::vector<CInstance*> controllers = game_testing::InstancesOf(objects::ObjMain);
            EXPECT_EQ(controllers.size(), 1u);
            if (controllers.size() != 1) break;
            LevelSetup(controllers[0], 1);
            harness->RunFrames(1);
            rooms.push_back(run::currentRoomIndex);
        }
        return rooms;
    }

    game_testing::ScopedDataHome home;
    std::optional<RunnerHarness> harness;
};

TEST_F(LevelLoading, EachStepEntersTheNextChunkRoomAndTheLastTheGameRoom) {
    {
        kzl::Scope s(nullptr, nullptr, "test");
        kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
    }
    const std::vector<int> visited = Load();
    ASSERT_EQ(visited.size(), 17u);
    EXPECT_EQ(Global(var::LevelBiom).Real(), 2);
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(visited[i], kzl::Element(Global(var::LevelChunkNameArr), i).Real()) << i;
    }
    EXPECT_EQ(visited[16], rooms::RoomGame);
    const std::vector<std::string> reads = LinesWith("Reading Room Chunk: ");
    ASSERT_EQ(reads.size(), 16u);
    for (size_t i = 0; i < reads.size(); ++i) {
        EXPECT_NE(reads[i].find("[" + std::to_string(i + 1) + "] [ Of MaxSections:] [16]"), std::string::npos)
            << reads[i];
    }
    EXPECT_EQ(LinesWith("Game Room Levels Created").size(), 1u);
    EXPECT_EQ(LinesWith("No Room was found").size(), 0u);
}

// A list chosen before is read as it stands: no new choice, and a section without a room costs a step in place.
TEST_F(LevelLoading, AChosenListIsReadAsItStandsAndAMissingRoomCostsAStep) {
    Value chosen;
    for (int32_t i = 0; i < 16; ++i) kzl::SetElement(chosen, i, rooms::RoomGreen_0_00);
    kzl::SetElement(chosen, 2, -1);
    SetGlobal(var::LevelChunkNameArr, chosen);
    SetGlobal(var::LevelBiom, 64);
    const std::vector<int> visited = Load();
    ASSERT_EQ(visited.size(), 17u);
    EXPECT_EQ(visited[2], visited[1]);
    EXPECT_EQ(visited[16], rooms::RoomGame);
    EXPECT_EQ(Global(var::LevelBiom).Real(), 64);
    EXPECT_EQ(LinesWith("@CreateChunkArray()").size(), 0u);
    const std::vector<std::string> missing = LinesWith(" No Room was found in Level: ");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("[ Section: ] [3]"), std::string::npos) << missing[0];
}

}  // namespace level_setup_run_test
