// The game's data file of game/testing/chunk_game.h run headless with the game's code: in the game room, a biome
// writer's opening phase, run as the board, sets the biome's rates, the room and the stage, the backgrounds of the
// biome and sub-biome and the weather events, and copies a captured chunk room onto the stage.
#include "game/levels/biome_writers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_tiles.h"
#include "game/levels/biome_settings.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/testing/chunk_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/game_room.h"
#include "game/testing/loading_controller.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace biome_writers_run_test {

using kzl::Value;

constexpr double kWhite = 16777215;
constexpr double kUntinted = -4;
constexpr int kSlots = 8;
// __background_get's property codes.
constexpr int kVisibleProperty = 0;
constexpr int kForegroundProperty = 1;
constexpr int kImageProperty = 2;
constexpr int kXProperty = 3;
constexpr int kYProperty = 4;
constexpr int kHSpeedProperty = 11;
constexpr int kBlendProperty = 13;

struct Event {
    double kind, start, duration;
};

// In the game room with the level's sections and view set as the level build sets them, no chunk records, and the
// board with no event scheduled yet.
class BiomeWritersRun : public game_testing::ChunkGameTest {
protected:
    void SetUp() override {
        ChunkGameTest::SetUp();
        controller = game_testing::EnterGameRoom(*harness);
        ASSERT_NE(controller, nullptr);
        EnterLevel();
        SetGlobal(var::CfgObjArr, -4);
        SetGlobal(var::CfgTileArr, -4);
    }
    void EnterLevel() {
        board = game_testing::GameBoard();
        ASSERT_NE(board, nullptr);
        SetGlobal(var::LevelMaxSections, 16);
        SetGlobal(var::ViewWidth, 1024);
        SetGlobal(var::ViewHeight, 600);
        kzl::Slot(board, var::_EventTime) = 0;
        kzl::Slot(board, var::_EventCount) = 0;
    }
    // The writer's phase, run as the board in a level of the sub-biome, tint and number of events.
    void Write(CompiledScript writer, double subBiome, double blend, double events, double phase = 1) {
        SetGlobal(var::LevelSubBiom, subBiome);
        SetGlobal(var::LevelBlend, blend);
        SetGlobal(var::LevelEvents, events);
        kzl::Scope s(board, board, "test");
        kzl::CallScript(s, writer, phase);
    }
    double Background(int code, int slot) {
        kzl::Scope s(board, board, "test");
        return kzl::CallScript(s, kzl_Script___background_get, code, slot).Real();
    }
    // The events of the board's queue, taken off it.
    std::vector<Event> TakeEvents() {
        kzl::Scope s(board, board, "test");
        std::vector<Event> events;
        const Value queue = Global(var::EventQ);
        while (!fn::ds_queue_empty(s, queue)) {
            Event e{};
            e.kind = fn::ds_queue_dequeue(s, queue).Real();
            e.start = fn::ds_queue_dequeue(s, queue).Real();
            e.duration = fn::ds_queue_dequeue(s, queue).Real();
            events.push_back(e);
        }
        return events;
    }
    static double Number(var::Slot slot) { return Global(slot).Real(); }

    CInstance* board = nullptr;
};

TEST_F(BiomeWritersRun, TheRoomAndTheStageSpanTheSectionsAndEndAt512) {
    const struct {
        CompiledScript writer;
        double stageTop, stageHeight;
    } kCases[] = {
        {kzl_Script_Lev_ForestGreen_Tiles, 160, 352}, {kzl_Script_Lev_ForestArctic_Tiles, 160, 352},
        {kzl_Script_Lev_ForestFarm_Tiles, 96, 416},   {kzl_Script_Lev_Cave_Tiles, 160, 352},
        {kzl_Script_Lev_Volcano_Tiles, 160, 352},     {kzl_Script_Lev_Swamp_Tiles, 160, 352},
        {kzl_Script_Lev_Desert_Tiles, 160, 352},
    };
    for (const auto& c : kCases) {
        Write(c.writer, 4, kWhite, 0);
        EXPECT_EQ(Number(var::RoomLeft), 32);
        EXPECT_EQ(Number(var::RoomTop), 0);
        EXPECT_EQ(Number(var::RoomViewWidth), 16352);
        EXPECT_EQ(Number(var::RoomViewHeight), 600);
        EXPECT_EQ(Number(var::StageLeft), 32);
        EXPECT_EQ(Number(var::StageWidth), 16352);
        EXPECT_EQ(Number(var::StageTop), c.stageTop);
        EXPECT_EQ(Number(var::StageHeight), c.stageHeight);
        EXPECT_EQ(Number(var::StageTop) + Number(var::StageHeight), 512);
    }
}

// Per biome and sub-biome: the rates, the slots shown with the images they may hold at their height and parallax
// factor, every other slot hidden, and the weather kinds the events may have.
TEST_F(BiomeWritersRun, EachBiomeSetsItsRatesBackgroundsAndWeather) {
    struct Slot {
        int slot;
        std::set<double> images;
        double y, factor;
    };
    const struct {
        const char* name;
        CompiledScript writer;
        double subBiome, blend;
        double foodLoss, hydrationLoss;
        std::vector<Slot> shown;
        std::set<double> weather;
    } kCases[] = {
        {"green 0", kzl_Script_Lev_ForestGreen_Tiles, 0, kWhite, 0.9, 0.5,
         {{0, {341, 342}, 0, 0.99}, {3, {343}, 64, 1}}, {3, 4}},
        {"green 1", kzl_Script_Lev_ForestGreen_Tiles, 1, kWhite, 0.9, 0.5,
         {{0, {336, 337, 338, 339}, 0, 0.99}, {3, {340}, 64, 1}}, {3, 4}},
        {"arctic 1", kzl_Script_Lev_ForestArctic_Tiles, 1, kWhite, 1, 0.25, {{0, {309}, 0, 0.9}, {1, {312}, 32, 1}},
         {5}},
        {"arctic 2", kzl_Script_Lev_ForestArctic_Tiles, 2, kWhite, 1, 0.25, {{0, {310}, 0, 0.9}, {1, {312}, 32, 1}},
         {5}},
        {"arctic 3 untinted", kzl_Script_Lev_ForestArctic_Tiles, 3, kUntinted, 1, 0.25,
         {{0, {311}, 0, 0.9}, {1, {312}, 32, 1}, {2, {308}, 32, 1}}, {5}},
        {"farm 4", kzl_Script_Lev_ForestFarm_Tiles, 4, kWhite, 0.9, 0.5,
         {{0, {322}, 0, 0.85}, {1, {319}, 32, 0.85}, {2, {323}, 64, 1}}, {3, 4}},
        {"farm 5", kzl_Script_Lev_ForestFarm_Tiles, 5, kWhite, 0.9, 0.5,
         {{0, {322}, 0, 0.85}, {1, {320}, 32, 0.85}, {2, {323}, 64, 1}}, {3, 4}},
        {"farm 6", kzl_Script_Lev_ForestFarm_Tiles, 6, kWhite, 1.08, 0.25,
         {{0, {324}, 0, 0.85}, {1, {320}, 32, 0.85}, {2, {325}, 64, 1}}, {5}},
        {"cave", kzl_Script_Lev_Cave_Tiles, 0, kWhite, 1, 0.25, {{0, {314, 315}, 30, 0.85}, {1, {316}, 0, 1}}, {6}},
        {"volcano", kzl_Script_Lev_Volcano_Tiles, 0, kWhite, 1, 0.65, {{0, {362, 363}, 0, 0.85}, {1, {364}, 32, 1}},
         {7}},
        {"swamp", kzl_Script_Lev_Swamp_Tiles, 0, kWhite, 1, 0.25, {{0, {357, 358}, 0, 0.85}, {1, {359}, 32, 1}}, {}},
        {"desert", kzl_Script_Lev_Desert_Tiles, 0, kWhite, 1, 0.75, {{0, {317}, 0, 0.85}, {1, {318}, 32, 1}}, {7}},
    };
    for (const auto& c : kCases) {
        // Shown slots from a level before are hidden again.
        for (int slot = 0; slot < kSlots; ++slot) {
            kzl::Scope s(board, board, "test");
            kzl::CallScript(s, kzl_Script___background_set, kVisibleProperty, slot, true);
        }
        EnterLevel();
        TakeEvents();
        Write(c.writer, c.subBiome, c.blend, 3);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Number(var::HealthGainRate), 0.15);
        EXPECT_DOUBLE_EQ(Number(var::FoodLossRate), c.foodLoss);
        EXPECT_DOUBLE_EQ(Number(var::HydrationLossRate), c.hydrationLoss);

        const Value blend = Call(kzl_Script_MainGetBlendedColor, kWhite);
        const std::vector<double> factors = game_testing::Numbers(Global(var::LevelParallaxArr));
        std::set<int> shown;
        for (const Slot& slot : c.shown) {
            shown.insert(slot.slot);
            EXPECT_EQ(Background(kVisibleProperty, slot.slot), 1) << slot.slot;
            EXPECT_EQ(slot.images.count(Background(kImageProperty, slot.slot)), 1u) << slot.slot;
            EXPECT_EQ(Background(kXProperty, slot.slot), 0) << slot.slot;
            EXPECT_EQ(Background(kYProperty, slot.slot), slot.y) << slot.slot;
            EXPECT_EQ(Background(kBlendProperty, slot.slot), blend.Real()) << slot.slot;
            ASSERT_GT(factors.size(), static_cast<size_t>(slot.slot));
            EXPECT_NEAR(factors[slot.slot], slot.factor, 1e-12) << slot.slot;
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            if (shown.count(slot) == 0) {
                EXPECT_EQ(Background(kVisibleProperty, slot), 0) << slot;
            }
        }

        const std::vector<Event> events = TakeEvents();
        EXPECT_EQ(events.size(), c.weather.empty() ? 0u : 3u);
        for (const Event& e : events) EXPECT_EQ(c.weather.count(e.kind), 1u) << e.kind;
    }
}

// Only a level without a tint of its own gets the arctic's snow in front of the board, scrolling on its own.
TEST_F(BiomeWritersRun, TheArcticForegroundComesOnlyOverAnUntintedLevel) {
    Write(kzl_Script_Lev_ForestArctic_Tiles, 1, kWhite, 0);
    EXPECT_EQ(Background(kVisibleProperty, 2), 0);
    Write(kzl_Script_Lev_ForestArctic_Tiles, 1, kUntinted, 0);
    EXPECT_EQ(Background(kVisibleProperty, 2), 1);
    EXPECT_EQ(Background(kImageProperty, 2), 308);
    EXPECT_EQ(Background(kForegroundProperty, 2), 1);
    EXPECT_EQ(Background(kHSpeedProperty, 2), 0.5);
    EXPECT_EQ(Background(kHSpeedProperty, 1), 0);
    EXPECT_EQ(Background(kForegroundProperty, 1), 0);
}

// The farm writes slot 2 whatever its sub-biome: a sub-biome of none of its own shows image 0 there.
TEST_F(BiomeWritersRun, AFarmSubBiomeWithoutAFrontImageShowsImageZero) {
    Write(kzl_Script_Lev_ForestFarm_Tiles, 0, kWhite, 0);
    EXPECT_EQ(Background(kVisibleProperty, 2), 1);
    EXPECT_EQ(Background(kImageProperty, 2), 0);
    EXPECT_EQ(Background(kImageProperty, 1), 319);
}

// Each event starts its drawn delay after the end of the one before; the desert's within 15 +- 4 s, lasting
// 60 +- 15 s; the swamp schedules none however many the level asks for.
TEST_F(BiomeWritersRun, WeatherEventsFollowEachOtherWithinTheirDeviations) {
    for (int round = 0; round < 12; ++round) {
        EnterLevel();
        Write(kzl_Script_Lev_Desert_Tiles, 0, kWhite, 2);
        const std::vector<Event> events = TakeEvents();
        ASSERT_EQ(events.size(), 2u);
        double end = 0;
        for (const Event& e : events) {
            EXPECT_EQ(e.kind, 7);
            EXPECT_GE(e.start - end, 11);
            EXPECT_LE(e.start - end, 19);
            EXPECT_GE(e.duration, 45);
            EXPECT_LE(e.duration, 75);
            end = e.start + e.duration;
        }
    }
    EnterLevel();
    Write(kzl_Script_Lev_Swamp_Tiles, 0, kWhite, 3);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Value(kzl::Slot(board, var::_EventCount)).Real(), 0);
}

// A count of events never drawn schedules nothing, and the writer still returns.
TEST_F(BiomeWritersRun, AnUnsetCountOfEventsSchedulesNone) {
    Write(kzl_Script_Lev_Desert_Tiles, 0, kWhite, 0);
    SetGlobal(var::LevelEvents, Value());
    kzl::Scope s(board, board, "test");
    kzl::CallScript(s, kzl_Script_Lev_Desert_Tiles, 1);
    EXPECT_TRUE(TakeEvents().empty());
}

// A phase but the opening one and the finishing one changes nothing.
TEST_F(BiomeWritersRun, AnotherPhaseDoesNothing) {
    SetGlobal(var::FoodLossRate, 3);
    SetGlobal(var::StageTop, 64);
    for (double phase : {0.0, 2.0, 4.0, -1.0}) {
        Write(kzl_Script_Lev_Desert_Tiles, 0, kWhite, 2, phase);
        EXPECT_EQ(Number(var::FoodLossRate), 3) << phase;
        EXPECT_EQ(Number(var::StageTop), 64) << phase;
        EXPECT_TRUE(TakeEvents().empty()) << phase;
    }
}

// A chunk room captured as the first section while the level loads is laid on the stage: its three board objects
// and its tiles come back where they stood. The board's cells are declared, as the level build declares them before
// the blocks reserve theirs, and the biome is set first, as the level build sets it. The loading controller takes
// no step of its own: the test plays the reading.
TEST_F(BiomeWritersRun, TheCapturedChunkRoomIsCopiedOntoTheStage) {
    game_testing::RemoveLoadingController();
    SetGlobal(var::LevelChunkCount, 1);
    core_testing::Call("room_goto", {rooms::RoomGreen_0_00});
    harness->RunFrames(1);
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomGreen_0_00);
    FindController();
    std::vector<std::array<double, 2>> captured;
    for (const Value& t : Tiles()) {
        captured.push_back({Call(kzl_Script_tile_get_x, t).Real(), Call(kzl_Script_tile_get_y, t).Real()});
    }
    ASSERT_FALSE(captured.empty());
    controller = game_testing::EnterGameRoom(*harness);
    ASSERT_NE(controller, nullptr);
    EnterLevel();
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
        kzl::CallScript(s, kzl_Script_SetLevelBiom, 1, 0, kWhite);
    }
    const size_t tilesBefore = Tiles().size();

    Write(kzl_Script_Lev_ForestGreen_Tiles, 0, kWhite, 0);
    for (const game_testing::ChunkPlaced& placed : game_testing::kChunkUnitsAndBlock) {
        const std::vector<CInstance*> made = game_testing::InstancesOf(placed.object);
        ASSERT_EQ(made.size(), 1u) << placed.name;
        EXPECT_EQ(made[0]->x, placed.x) << placed.name;
        EXPECT_EQ(made[0]->y, placed.y) << placed.name;
    }
    const std::vector<Value> tiles = Tiles();
    ASSERT_EQ(tiles.size(), tilesBefore + captured.size());
    for (const auto& [x, y] : captured) {
        int found = 0;
        for (const Value& t : tiles) {
            if (Call(kzl_Script_tile_get_x, t) == x && Call(kzl_Script_tile_get_y, t) == y) ++found;
        }
        EXPECT_GE(found, 1) << x << ", " << y;
    }
}

}  // namespace biome_writers_run_test
