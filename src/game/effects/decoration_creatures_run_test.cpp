// The decoration creatures in the game room of the game's own data file, run headless: the butterfly's first move,
// its box, frames and flight from the player's animal; the insect swarm's drift, fade and leave; a seeded run that
// replays; and a butterfly drawn in the frame after a stretch of play.
#include "game/effects/decoration_creatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace decoration_creatures_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitVar;
using kzl::Value;

constexpr int kBeginStep = 1;
constexpr int kStep = 0;
constexpr double kReady = 1;
constexpr double kPaused = 2;

double Var(CInstance* unit, const VariableRecord& v, int32_t index = ARRAY_INDEX_NONE) {
    return kzl::Scope(unit, unit, "test").Var(v, index).Real();
}
void SetVar(CInstance* unit, const VariableRecord& v, double value, int32_t index = ARRAY_INDEX_NONE) {
    kzl::Scope(unit, unit, "test").SetVar(v, value, index);
}

// The room's and the stage's bounds, as building the level sets them.
void SetBounds() {
    const std::pair<var::Slot, double> bounds[] = {
        {var::RoomLeft, 0}, {var::RoomRight, 2048}, {var::StageTop, 160}, {var::StageBottom, 480}};
    for (const auto& [slot, value] : bounds) kzl::Slot(GlobalObject, slot) = value;
}

// The play flags the creatures read: the game's state, the once-a-second flag and the step counter.
class DecorationCreatures : public game_testing::ScriptedSpeciesRoomTest {
protected:
    void SetUp() override {
        ScriptedSpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        Play(kReady, false, 1);
        SetBounds();
    }
    static void Play(double state, bool decisionStep, double heartBeat) {
        SetGlobal(var::GState, state);
        SetGlobal(var::OneSecondTask3, decisionStep ? 1 : 0);
        SetGlobal(var::HeartBeat, heartBeat);
    }
    CInstance* Butterfly(double x = 640, double y = 320) { return Create(objects::ObjDecoButterfly, 242, x, y); }
    CInstance* Swarm(double x = 640, double y = 320) { return Create(objects::ObjDecoInsects, 242, x, y); }
};

// Each decoration takes its record, its one look and no shadow.
TEST_F(DecorationCreatures, EachCreatureTakesItsRecord) {
    const struct {
        int object;
        const char* tag;
        int look;
        double layer;
    } cases[] = {
        {objects::ObjDecoButterfly, "Butterfly", sprites::spr_130_butterfly, -9968},
        {objects::ObjDecoElev, "Elevation", sprites::spr_131_elevation, 1000000},
        {objects::ObjDecoGnats, "Gnats", sprites::spr_132_gnats_cloud, -32},
        {objects::ObjDecoInsects, "Insects", sprites::spr_133_insect_swarm, 1000000},
    };
    for (const auto& c : cases) {
        CInstance* unit = Create(c.object, 242);
        ASSERT_NE(unit, nullptr) << c.tag;
        EXPECT_STREQ(UnitVar(unit, var::_Tag).Text(), c.tag);
        EXPECT_EQ(UnitVar(unit, var::_Spec).Real(), c.look) << c.tag;
        EXPECT_EQ(game_testing::UnitList(unit, var::_SpecList), std::vector<double>{static_cast<double>(c.look)});
        EXPECT_EQ(Var(unit, builtin_var::sprite_index), c.look) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_UnitType).Real(), 32) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_Cat).Real(), 0) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_ShadowScale).Real(), 0) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_LayerId).Real(), c.layer) << c.tag;
        DestroyUnit(unit);
    }
}

// The first begin step moves the butterfly 1 to 32 pixels on each axis, the way each draw says; the later ones do
// not, and its box stays centred on the creation point.
TEST_F(DecorationCreatures, TheFirstBeginStepMovesTheButterflyOffItsPoint) {
    const struct {
        double a, b, xWay, yWay;
        double dx, dy;
    } cases[] = {{0, 31, 1, 99, 1, -32}, {31, 0, 50, 49, -32, 1}, {12, 7, 49, 50, 13, -8}};
    for (const auto& c : cases) {
        CInstance* butterfly = Butterfly();
        ASSERT_NE(butterfly, nullptr);
        Draws().irandoms = {c.a, c.b};
        Draws().ranges = {c.xWay, c.yWay};
        Perform_Event(butterfly, butterfly, EVENT_STEP, kBeginStep);
        EXPECT_EQ(Var(butterfly, builtin_var::x), 640 + c.dx) << c.a;
        EXPECT_EQ(Var(butterfly, builtin_var::y), 320 + c.dy) << c.a;
        Draws().irandoms = {5, 5};
        Perform_Event(butterfly, butterfly, EVENT_STEP, kBeginStep);
        EXPECT_EQ(Var(butterfly, builtin_var::x), 640 + c.dx) << c.a;
        EXPECT_EQ(Var(butterfly, builtin_var::xstart), 640);
        EXPECT_EQ(Var(butterfly, builtin_var::ystart), 320);
        DestroyUnit(butterfly);
    }
}

// Once a second: a rest on a low draw; otherwise a flight straight away from the player's animal within 64 pixels
// on both axes (0 on an axis where they are level); otherwise a new drift across (r up to 10) or up and down (11
// to 20).
TEST_F(DecorationCreatures, TheButterflyRestsFleesOrDrifts) {
    CInstance* player = CreatePlayers(objects::ObjFox, 242);
    ASSERT_NE(player, nullptr);
    game_testing::MakePlayersAnimal(player);
    const struct {
        double chance;        // the draw of Chance(5)
        double px, py;        // the player's animal, from the butterfly
        double r;             // the drift draw
        double hspeed, vspeed;
    } cases[] = {
        {1, 0, -32, 50, 0, 0},          // a rest
        {99, 0, -32, 50, 0, 0.2},       // straight below the animal: down
        {99, 40, 63, 50, -0.2, -0.2},
        {99, -64, 0, 50, 0.2, 0},       // 64 away still counts
        {99, 65, 0, 5, -0.2, 0.03},     // out of reach: r 5 drifts across (the first pick)
        {99, 65, 0, 15, 0.03, -0.2},    // r 15 up and down
        {99, 300, 0, 21, 0.03, 0.03},   // r 21 keeps its course
    };
    for (const auto& c : cases) {
        const size_t index = &c - cases;
        CInstance* butterfly = Butterfly();
        ASSERT_NE(butterfly, nullptr);
        SetVar(player, builtin_var::x, 640 + c.px);
        SetVar(player, builtin_var::y, 320 + c.py);
        SetVar(butterfly, builtin_var::hspeed, 0.03);
        SetVar(butterfly, builtin_var::vspeed, 0.03);
        Play(kReady, true, 1);
        Draws().randoms = {c.chance};
        Draws().ranges = {c.r};
        Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
        EXPECT_NEAR(Var(butterfly, builtin_var::hspeed), c.hspeed, 1e-6) << index;
        EXPECT_NEAR(Var(butterfly, builtin_var::vspeed), c.vspeed, 1e-6) << index;
        DestroyUnit(butterfly);
    }
}

// Every fourth step the next frame, back to the first after the last (a one-frame sprite keeps frame 0); the
// picture points along the flight and up at rest. A paused game stops it.
TEST_F(DecorationCreatures, TheButterflyFlapsEveryFourthStepAndPointsAlongItsFlight) {
    CInstance* butterfly = Butterfly();
    ASSERT_NE(butterfly, nullptr);
    SetVar(butterfly, builtin_var::image_index, 3);
    SetVar(butterfly, builtin_var::hspeed, 0);
    SetVar(butterfly, builtin_var::vspeed, 0.1);
    Play(kReady, false, 5);
    Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
    EXPECT_EQ(Var(butterfly, builtin_var::image_index), 3) << "not a fourth step";
    Play(kReady, false, 8);
    Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
    EXPECT_EQ(Var(butterfly, builtin_var::image_index), 0);
    EXPECT_EQ(Var(butterfly, builtin_var::image_angle), 270);
    SetVar(butterfly, builtin_var::hspeed, -0.1);
    SetVar(butterfly, builtin_var::vspeed, 0);
    Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
    EXPECT_EQ(Var(butterfly, builtin_var::image_index), 1);
    EXPECT_EQ(Var(butterfly, builtin_var::image_angle), 180);
    SetVar(butterfly, builtin_var::speed, 0);
    SetVar(butterfly, builtin_var::image_angle, 33);
    Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
    EXPECT_EQ(Var(butterfly, builtin_var::image_angle), 90) << "zero speeds point up";

    SetVar(butterfly, builtin_var::sprite_index, sprites::spr_132_gnats_cloud);  // one frame
    SetVar(butterfly, builtin_var::image_index, 0);
    Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
    EXPECT_EQ(Var(butterfly, builtin_var::image_index), 0);

    SetVar(butterfly, builtin_var::hspeed, 0.2);
    Play(kPaused, true, 8);
    Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
    EXPECT_EQ(Var(butterfly, builtin_var::speed), 0);
    EXPECT_EQ(Var(butterfly, builtin_var::image_angle), 90);
}

// Wherever the butterfly got to, the step puts it back on its box of 160 by 96 pixels about the creation point.
TEST_F(DecorationCreatures, TheStepKeepsTheButterflyInItsBox) {
    CInstance* butterfly = Butterfly();
    ASSERT_NE(butterfly, nullptr);
    const std::pair<double, double> places[] = {{1000, 0}, {0, 1000}, {700, 350}, {479, 225}};
    const std::pair<double, double> kept[] = {{800, 224}, {480, 416}, {700, 350}, {480, 225}};
    for (size_t i = 0; i < std::size(places); ++i) {
        SetVar(butterfly, builtin_var::x, places[i].first);
        SetVar(butterfly, builtin_var::y, places[i].second);
        Perform_Event(butterfly, butterfly, EVENT_STEP, kStep);
        EXPECT_EQ(Var(butterfly, builtin_var::x), kept[i].first) << i;
        EXPECT_EQ(Var(butterfly, builtin_var::y), kept[i].second) << i;
    }
}

// An odd LevelRandomPercent sends the swarms towards larger x, an even one towards smaller x with the picture
// mirrored; the first decision with no timer running is a flight that way (or, on a low draw, a rest).
TEST_F(DecorationCreatures, TheLevelsPercentSetsTheSwarmsWay) {
    const struct {
        double percent;
        double direction, xscale;
    } cases[] = {{37, 1, 1}, {38, 2, -1}};
    for (const auto& c : cases) {
        SetLevel(1, c.percent);
        CInstance* swarm = Swarm();
        ASSERT_NE(swarm, nullptr);
        EXPECT_EQ(UnitVar(swarm, var::_Direction).Real(), c.direction);
        EXPECT_EQ(Var(swarm, builtin_var::image_xscale), c.xscale);
        EXPECT_EQ(Var(swarm, builtin_var::alarm, 0), -1);
        Play(kReady, true, 1);
        Draws().irandoms = {2};
        Perform_Event(swarm, swarm, EVENT_STEP, kStep);
        const double hspeed = Var(swarm, builtin_var::hspeed);
        EXPECT_GE(hspeed * c.xscale, 0.05) << c.percent;
        EXPECT_LE(hspeed * c.xscale, 0.1) << c.percent;
        EXPECT_EQ(Var(swarm, builtin_var::vspeed), 0);
        EXPECT_EQ(Var(swarm, builtin_var::image_xscale), c.xscale);
        EXPECT_EQ(Var(swarm, builtin_var::alarm, 0), 3 * Var(swarm, builtin_var::room_speed));

        SetVar(swarm, builtin_var::alarm, -1, 0);
        Draws().randoms = {1};
        Perform_Event(swarm, swarm, EVENT_STEP, kStep);
        EXPECT_EQ(Var(swarm, builtin_var::speed), 0) << "a rest";
        EXPECT_EQ(Var(swarm, builtin_var::alarm, 0), Var(swarm, builtin_var::room_speed));
        DestroyUnit(swarm);
    }
}

// Within 32 pixels of the room's sides a swarm fades by 0.05 a step; it leaves left of the room, 32 pixels past
// its right side or off the stage, but not on a step that a running timer ends early.
TEST_F(DecorationCreatures, ASwarmFadesAtTheSidesAndLeavesBeyondThem) {
    const struct {
        double x, y, alpha;
        bool timerRuns;
        bool stays;
        double alphaAfter;
    } cases[] = {
        {1000, 320, 1, false, true, 1},   {2030, 320, 1, false, true, 0.95}, {20, 320, 0.5, false, true, 0.45},
        {2070, 320, 0, false, true, 0},   {2081, 320, 0, false, false, 0},   {-1, 320, 1, false, false, 0.95},
        {1000, 159, 1, false, false, 1},  {1000, 449, 1, false, false, 1},   {1000, 448, 1, false, true, 1},
        {-1, 320, 1, true, true, 1},
    };
    for (const auto& c : cases) {
        const size_t index = &c - cases;
        CInstance* swarm = Swarm();
        ASSERT_NE(swarm, nullptr);
        SetVar(swarm, builtin_var::x, c.x);
        SetVar(swarm, builtin_var::y, c.y);
        SetVar(swarm, builtin_var::image_alpha, c.alpha);
        SetVar(swarm, builtin_var::alarm, c.timerRuns ? 20 : -1, 0);
        Play(kReady, c.timerRuns, 1);
        Perform_Event(swarm, swarm, EVENT_STEP, kStep);
        EXPECT_EQ(Instance_IsActive(swarm), c.stays) << index;
        if (c.stays) {
            EXPECT_NEAR(Var(swarm, builtin_var::image_alpha), c.alphaAfter, 1e-6) << index;
            if (c.timerRuns) {
                Play(kReady, false, 2);
                Perform_Event(swarm, swarm, EVENT_STEP, kStep);
                EXPECT_FALSE(Instance_IsActive(swarm)) << index << ": the next step tests it again";
            }
            if (Instance_IsActive(swarm)) DestroyUnit(swarm);
        }
    }
}

// The creatures in play with the real draws: the main controller steps the counters and the runner moves them.
class DecorationCreaturesInPlay : public game_testing::SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetGlobal(var::GState, kReady);
        SetGlobal(var::PlayerInst, -4);
        SetBounds();
    }
    // From the seed: a butterfly, a gnat cloud and a swarm, their positions after the steps, and them gone again.
    std::vector<double> PositionsAfter(int steps) {
        SetGlobal(var::RoomHeartBeat, 0);
        SetGlobal(var::HeartBeat, 0);
        Seed(5);
        const std::vector<CInstance*> creatures = {Create(objects::ObjDecoButterfly, 242, 400, 300),
                                                   Create(objects::ObjDecoGnats, 242, 500, 300),
                                                   Create(objects::ObjDecoInsects, 242, 600, 300)};
        harness->RunFrames(steps);
        std::vector<double> positions;
        for (CInstance* creature : creatures) {
            EXPECT_TRUE(Instance_IsActive(creature));
            if (!Instance_IsActive(creature)) continue;
            positions.push_back(Var(creature, builtin_var::x));
            positions.push_back(Var(creature, builtin_var::y));
            DestroyUnit(creature);
        }
        harness->RunFrames(1);
        return positions;
    }
    // The pixels of the frame drawn last within the square of side 2 r about (x, y).
    static std::vector<uint32_t> FrameAround(double x, double y, int32_t r) {
        std::vector<uint32_t> pixels(static_cast<size_t>(4 * r * r));
        uint8_t* block = GR_ReadBackBuffer(static_cast<int32_t>(x) - r, static_cast<int32_t>(y) - r, 2 * r, 2 * r);
        if (block == nullptr) return {};
        std::memcpy(pixels.data(), block, pixels.size() * sizeof(uint32_t));
        MemoryManager::Free(block);
        return pixels;
    }
};

// A seeded run makes the same draws in the same order: the same places after 500 steps.
TEST_F(DecorationCreaturesInPlay, TheSameSeedGivesTheSamePlaces) {
    const std::vector<double> first = PositionsAfter(500);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(Global(var::GState).Real(), kReady) << "they were in play";
    EXPECT_NE(std::make_pair(first[0], first[1]), std::make_pair(400.0, 300.0)) << "the butterfly moved";
    EXPECT_EQ(PositionsAfter(500), first);
}

// A butterfly placed at the view's centre with no player's animal about flutters for 300 frames inside its box and
// the view, and the frame shows it: without it the frame there is another.
TEST_F(DecorationCreaturesInPlay, AButterflyInPlayStaysInItsBoxAndIsDrawn) {
    kzl::Scope s(controller, controller, "test");
    const Value camera = fn::view_get_camera(s, 0);
    const double left = fn::camera_get_view_x(s, camera).Real();
    const double top = fn::camera_get_view_y(s, camera).Real();
    const double width = fn::camera_get_view_width(s, camera).Real();
    const double height = fn::camera_get_view_height(s, camera).Real();
    Seed(9);
    CInstance* butterfly = Create(objects::ObjDecoButterfly, 242, left + width / 2, top + height / 2);
    ASSERT_NE(butterfly, nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        harness->RunFrames(1);
        ASSERT_TRUE(Instance_IsActive(butterfly)) << frame;
        const double speed = std::abs(Var(butterfly, builtin_var::hspeed)) + std::abs(Var(butterfly, builtin_var::vspeed));
        ASSERT_LE(std::abs(Var(butterfly, builtin_var::x) - (left + width / 2)), 160 + speed) << frame;
        ASSERT_LE(std::abs(Var(butterfly, builtin_var::y) - (top + height / 2)), 96 + speed) << frame;
    }
    const double x = Var(butterfly, builtin_var::x) - left;
    const double y = Var(butterfly, builtin_var::y) - top;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, width);
    EXPECT_GT(y, 0);
    EXPECT_LT(y, height);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    const std::vector<uint32_t> shown = FrameAround(x, y, 40);
    ASSERT_FALSE(shown.empty());
    DestroyUnit(butterfly);
    harness->RunFrames(1);
    EXPECT_NE(FrameAround(x, y, 40), shown);
}

}  // namespace decoration_creatures_run_test
