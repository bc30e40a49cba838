/*
 * Runs the draw scripts on a single unit in a small made-up world and compares the drawing calls
 * they make, as text, with the expected ones. SetUp() builds a healthy, unmirrored unit in a
 * paused game, which draws nothing but its body; a test then changes a few variables and calls
 * Draw(), which records one run of UnitDraw. What a draw stores in the unit, its dust frame and
 * its trail, stays there for the next Draw() of the same test, so the order of the calls matters.
 * The block test runs BlockDecoDraw in the same way with its own recording.
 */
#include "game/units/unit_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_codes.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"
#include "game_asset_indices.h"

namespace unit_draw_test {

using kzl::Value;

// Stands for "nothing here" in several variables: no dust cloud running, an empty trail entry, no
// target.
constexpr double kNotSet = 999999999;
constexpr double kWhite = 16777215;
// The cloud's length follows from this count: its frame runs from 0 up to, but not including, 7,
// the index of the last frame.
constexpr int kDustFrames = 8;

// The drawing calls a script makes, recorded.
class Drawing {
public:
    // Only the calls named here are recorded. A script that starts using another drawing function
    // needs it added, or the exact comparisons and the check for an empty drawing will not notice
    // it.
    Drawing()
        : m_recorder({"draw_sprite_ext", "draw_set_colour", "draw_set_alpha", "draw_rectangle", "draw_line",
                      "draw_text", "draw_line_color", "draw_set_font", "draw_set_halign", "draw_set_valign",
                      "draw_primitive_begin_texture", "draw_vertex_texture", "gpu_set_fog"}) {}
    std::vector<std::string> Take() { return m_recorder.Take(); }

private:
    game_testing::BuiltinRecorder m_recorder;
};

// The idle ring's calls of a recording: the strip's start and its vertices.
std::vector<std::string> Ring(const std::vector<std::string>& calls) {
    std::vector<std::string> ring;
    for (const std::string& call : calls) {
        if (call.starts_with("draw_primitive_begin_texture(") || call.starts_with("draw_vertex_texture(")) {
            ring.push_back(call);
        }
    }
    return ring;
}

// Expected calls are compared as text, so a number worked out at run time has to be written out in
// the same form as the recorded one.
std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

// The texture's number is asked for at run time, so the ring test does not depend on a fixed
// value.
double Texture(int sprite) { return core_testing::Call("sprite_get_texture", {sprite, 0}).v.real; }

// Only the sprite draws of a recording.
std::vector<std::string> Sprites(const std::vector<std::string>& calls) {
    std::vector<std::string> sprites;
    for (const std::string& call : calls) {
        if (call.starts_with("draw_sprite_ext(")) sprites.push_back(call);
    }
    return sprites;
}

class UnitDrawTest : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // Fills the object table up to and including ObjParentUnit, so that the parent's index
        // exists before the unit's own object is added as its child.
        for (int i = 0; i <= objects::ObjParentUnit; ++i) world.AddObject();
        unitObject = world.AddObject(objects::ObjParentUnit);
        // The timings below rest on 50 steps a second: the wash repeats every 25 steps, half a
        // second, and the idle ring covers 7.5 * 50 = 375 steps.
        world.Room().speed = 50;
        // The fraction in x is deliberate: the body is expected at 100 and the trail stores 100,
        // so both use the rounded position.
        unit = world.Create(unitObject, 0, 100.4f, 200);
        unit->spriteIndex = 0;
        // GState 2 is the paused game, where no vital bar or debug overlay is drawn; tests that
        // want those set it to 1. HeartBeat 9 lies in the strong part of the wash's pulse, hence
        // the 0.45 in most expected washes. PlayerInst -4 names no instance, so the unit starts
        // out as somebody other than the player.
        const std::pair<var::Slot, double> globals[] = {
            {var::GState, 2},      {var::HeartBeat, 9},        {var::CfgIdlePlay, 1}, {var::IsGameTrainMode, 0},
            {var::PlayerInst, -4}, {var::Debug, 0},            {var::DebugObj, -4},   {var::LevelBlend, -1},
            {var::LevelBlendRatio, 0}, {var::SPEED_FAST, 4},   {var::CfgSound, 0},    {var::HealthColor, 255},
            {var::FoodColor, 32768},   {var::HydrationColor, 16711680},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
        // Full vitals, no poison, no outline colour and no dust leave the body as the only sprite
        // drawn. A test can therefore put any further sprite down to the variable it changed.
        const std::pair<var::Slot, double> unitValues[] = {
            {var::_SignalNPCAtNest, 0}, {var::_ImageBlend, kWhite},    {var::_ImageAlpha, 1},
            {var::_UnitType, 16},       {var::_PlayerIsDoomed, 0},     {var::_ImageXFlip, 1},
            {var::_PlayerPowerupColor, -4}, {var::_Cat, 0},            {var::_VitalHealth, 100},
            {var::_VitalFood, 100},     {var::_VitalHydration, 100},   {var::_Poisoned, 0},
            {var::_SignalMotionSlowDown, 0}, {var::_ImageIndexDust, kNotSet}, {var::_UnitDbgGrid, -4},
            {var::_UnitDbgX, 0},        {var::_UnitDbgY, 0},           {var::_Sense, 3},
            {var::_UState, 1},          {var::_PState, 1},             {var::_MouseOverCount, 0},
            {var::_ImageAnimated, 0},   {var::_ImageSpeed, 0},         {var::_ImageIndexStart, 0},
            {var::_ImageIndexEnd, 0},   {var::_ImageRestStart, 0},     {var::_ImageRestEnd, 0},
            {var::_ImageShiftDir, kNotSet}, {var::_ImageShiftCount, 0}, {var::_Dir, 0},
            {var::_SignalThreatRecently, 0}, {var::_SignalChaseRecently, 0}, {var::_LTargetX, kNotSet},
            {var::_LTargetY, kNotSet},
        };
        for (const auto& [slot, value] : unitValues) Var(slot) = value;
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    // The player's animal is marked in two places, by its own unit type and by the global that
    // holds its id; the tests keep the two in step.
    void MakePlayer() {
        Var(var::_UnitType) = 1;
        Global(var::PlayerInst) = unit->id;
    }
    void SetBuiltin(const VariableRecord& variable, double value) {
        kzl::Scope s(unit, unit, "test");
        s.SetVar(variable, value);
    }
    // The recorder is made anew for each call, so the result holds this run's calls alone, in
    // drawing order.
    std::vector<std::string> Draw() {
        Drawing drawing;
        RunAs(unit, kzl_Script_UnitDraw);
        return drawing.Take();
    }

    // Sprite 0: 32 x 32 with its origin at the corner; sprite 2: the dust cloud.
    static datafile::SpriteInfo Sprite(const char* name, int frames) {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet(name, static_cast<uint32_t>(frames));
        sprite.width = sprite.height = 32;
        // The box's edges are inclusive: 32 pixels run from 0 to 31.
        sprite.bboxRight = sprite.bboxBottom = 31;
        return sprite;
    }

    // The sprites, and the idle ring's texture in its own place.
    static std::vector<std::optional<datafile::SpriteInfo>> SpriteTable() {
        std::vector<std::optional<datafile::SpriteInfo>> sprites = {Sprite("spr_unit", 1), Sprite("spr_other", 1),
                                                                    Sprite("spr_dust", kDustFrames)};
        // The slots between the dust cloud and the ring stay empty, and the ring takes the last
        // one. This works as long as the ring's index is above 2; a smaller one would cut off the
        // sprites listed before it.
        sprites.resize(unit_draw::kIdleRingSprite + 1);
        sprites.back() = Sprite("spr_ring", 1);
        return sprites;
    }

    // Members are built in the order they are declared, so the sprites exist before the world and
    // outlive it.
    WrittenSprites sprites{SpriteStrip{2, 2, std::vector<uint32_t>(kDustFrames, 0xFFFFFFFFu)}, SpriteTable()};
    InstanceWorld world{var::kSlotCount};
    int32_t unitObject = 0;
    // Created by the world in SetUp(); the fixture only keeps the pointer and never frees it.
    CInstance* unit = nullptr;
};

// With its origin at the left corner, a sprite scaled by -1 would land at 68 to 100. Moving it by
// its width, 100 + 32 = 132, puts it back over 100 to 132.
TEST_F(UnitDrawTest, AMirroredUnitIsMovedByItsWidthAndDrawnWithANegativeScale) {
    EXPECT_EQ(Draw(), (std::vector<std::string>{"draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 16777215, 1)"}));
    Var(var::_ImageXFlip) = -1;
    EXPECT_EQ(Draw(), (std::vector<std::string>{"draw_sprite_ext(0, 0, 132, 200, -1, 1, 0, 16777215, 1)"}));
    // Near the top of the room the perspective shrinks both scales.
    unit->y = 0;
    // The shift stays the full 32 pixels although the sprite is now drawn only 0.8 * 32 = 25.6
    // wide.
    EXPECT_EQ(Draw(), (std::vector<std::string>{"draw_sprite_ext(0, 0, 132, 0, -0.8, 0.8, 0, 16777215, 1)"}));
}

// One wash is drawn at most, and health goes before food: with both low in the first row, only red
// appears. Colours hold red in the lowest byte, so 16711935 = 16711680 + 255 is blue and red
// together. Poison needs a slow-down that is not 0 as well, and a plant, category bit 0x40, gets
// no wash even at health 5.
TEST_F(UnitDrawTest, ALowVitalOrPoisonWashesTheBodyInItsColour) {
    const struct {
        const char* what;
        double health, food, hydration, poisoned, slowDown;
        int64_t cat;
        const char* wash;  // the second draw, or "" for none
    } cases[] = {
        {"health 15, food 10", 15, 10, 100, 0, 0, 0, "draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 255, 0.45)"},
        {"food 10", 50, 10, 100, 0, 0, 0, "draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 32768, 0.45)"},
        {"hydration 5", 50, 50, 5, 0, 0, 0, "draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 16711680, 0.45)"},
        {"poisoned and slowed", 100, 100, 100, 1, 3, 0, "draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 16711935, 0.45)"},
        {"poisoned, slow-down 0", 100, 100, 100, 1, 0, 0, ""},
        {"a plant at health 5", 5, 100, 100, 0, 0, 0x40, ""},
        {"healthy", 100, 100, 100, 0, 0, 0, ""},
    };
    // Each row sets all six variables, so nothing carries over from the row before.
    for (const auto& c : cases) {
        Var(var::_VitalHealth) = c.health;
        Var(var::_VitalFood) = c.food;
        Var(var::_VitalHydration) = c.hydration;
        Var(var::_Poisoned) = c.poisoned;
        Var(var::_SignalMotionSlowDown) = c.slowDown;
        Var(var::_Cat) = Value::Int64(c.cat);
        const std::vector<std::string> sprites = Sprites(Draw());
        if (*c.wash == '\0') {
            EXPECT_EQ(sprites.size(), 1u) << c.what;
        } else {
            ASSERT_EQ(sprites.size(), 2u) << c.what;
            EXPECT_EQ(sprites[1], c.wash) << c.what;
        }
    }
}

// The counter is taken modulo 25: remainders 0 to 8 give the faint wash, 9 to 24 the strong one.
// So 25 gives 0 and is faint, while 34 gives 9 and is strong. The doomed player is tried at 8,
// where a pulsing wash would be faint, and still gets 0.6.
TEST_F(UnitDrawTest, TheWashPulsesWithTheHeartBeatAndHoldsSteadyOverADoomedPlayer) {
    Var(var::_VitalHealth) = 15;
    const struct {
        double heartBeat;
        bool player, doomed;
        const char* alpha;
    } cases[] = {
        {9, false, false, "0.45"}, {8, false, false, "0.1"},  {24, false, false, "0.45"}, {25, false, false, "0.1"},
        {34, false, false, "0.45"}, {8, true, true, "0.6"}, {9, true, false, "0.45"},
    };
    for (const auto& c : cases) {
        Global(var::HeartBeat) = c.heartBeat;
        Var(var::_UnitType) = c.player ? 1 : 16;
        Global(var::PlayerInst) = c.player ? unit->id : -4;
        Var(var::_PlayerIsDoomed) = c.doomed ? 1 : 0;
        const std::vector<std::string> sprites = Sprites(Draw());
        ASSERT_EQ(sprites.size(), 2u) << c.heartBeat;
        EXPECT_EQ(sprites[1], std::string("draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 255, ") + c.alpha + ")")
            << c.heartBeat;
    }
}

TEST_F(UnitDrawTest, ADustCloudOfEightFramesIsDrawnTwentyEightTimesAQuarterFrameApart) {
    Var(var::_ImageIndexDust) = 0;
    std::vector<double> drawnAt;
    for (int i = 0; i < 40; ++i) {
        // Read before drawing, because the draw itself moves the frame on.
        const double before = Get(var::_ImageIndexDust);
        const std::vector<std::string> sprites = Sprites(Draw());
        if (sprites.size() == 2) {
            EXPECT_TRUE(sprites[1].starts_with("draw_sprite_ext(2, ")) << sprites[1];
            drawnAt.push_back(before);
        }
    }
    ASSERT_EQ(drawnAt.size(), 28u);
    // Quarters are exact in binary, so the sums can be compared without a tolerance.
    for (size_t i = 0; i < drawnAt.size(); ++i) EXPECT_EQ(drawnAt[i], 0.25 * static_cast<double>(i));
    EXPECT_EQ(Get(var::_ImageIndexDust), kNotSet);
    // A value between the last frame and the idle mark is left alone and draws nothing.
    Var(var::_ImageIndexDust) = 7;
    EXPECT_EQ(Sprites(Draw()).size(), 1u);
    EXPECT_EQ(Get(var::_ImageIndexDust), 7);
}

// Each row after the first changes one condition and loses the ring. The limit is strict: an alarm
// of 375 steps, exactly 7.5 seconds, shows nothing yet, while 300 shows 300 / 375 = 80 percent.
TEST_F(UnitDrawTest, TheIdleRingShowsTheLastSevenAndAHalfSecondsOfTheCountdown) {
    MakePlayer();
    // A whole x keeps the expected vertices whole numbers.
    unit->x = 100;
    const struct {
        const char* what;
        int alarm;
        double trainMode, doomed, idlePlay;
        bool ring;
    } cases[] = {
        {"alarm 300", 300, 0, 0, 1, true},     {"alarm off", -1, 0, 0, 1, false},
        {"training", 300, 1, 0, 1, false},     {"doomed", 300, 0, 1, 1, false},
        {"idle play off", 300, 0, 0, 0, false}, {"alarm 375", 375, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        unit->alarms[1] = c.alarm;
        Global(var::IsGameTrainMode) = c.trainMode;
        Global(var::CfgIdlePlay) = c.idlePlay;
        Var(var::_PlayerIsDoomed) = c.doomed;
        const std::vector<std::string> ring = Ring(Draw());
        if (c.ring) {
            // 80 percent left: a strip of 125 vertices starting straight down from (116, 216), on a ring 30 pixels
            // round as thick as the ring's 32-pixel texture.
            ASSERT_EQ(ring.size(), 126u) << c.what;
            // Primitive kind 5 is a triangle strip; its vertices alternate between the inner and
            // the outer edge.
            EXPECT_EQ(ring[0], "draw_primitive_begin_texture(5, " + Number(Texture(unit_draw::kIdleRingSprite)) + ")");
            // The centre is the middle of the 32-pixel body, 100 + 16 and 200 + 16. The edges lie
            // 14 and 46 pixels below it, that is 30 - 16 and 30 + 16.
            EXPECT_EQ(ring[1], "draw_vertex_texture(116, 230, 0, 0)");
            EXPECT_EQ(ring[2], "draw_vertex_texture(116, 262, 1, 1)");
        } else {
            EXPECT_TRUE(ring.empty()) << c.what;
        }
    }
}

TEST_F(UnitDrawTest, APowerUpOutlinesThePlayersAnimalInItsColourUntilItIsDoomed) {
    MakePlayer();
    Var(var::_PlayerPowerupColor) = 255;
    // Four copies 2 pixels out, fogged in the outline colour, under the body.
    const std::vector<std::string> calls = Draw();
    EXPECT_EQ(Sprites(calls), (std::vector<std::string>{"draw_sprite_ext(0, 0, 98, 200, 1, 1, 0, 16777215, 1)",
                                                        "draw_sprite_ext(0, 0, 102, 200, 1, 1, 0, 16777215, 1)",
                                                        "draw_sprite_ext(0, 0, 100, 198, 1, 1, 0, 16777215, 1)",
                                                        "draw_sprite_ext(0, 0, 100, 202, 1, 1, 0, 16777215, 1)",
                                                        "draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 16777215, 1)"}));
    // The outline flickers: the power-up's red shaded by up to 6 percent either way, 239 to 255.
    const std::string fogOn = "gpu_set_fog(1, ";
    const auto fog =
        std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(fogOn); });
    // Must stop the test here when no fog call was made, since the next line reads through the
    // iterator.
    ASSERT_NE(fog, calls.end());
    // The number is read up to the next comma, which makes it the fog's colour. Only a range can
    // be checked: 255 less 6 percent is 239.7, cut to 239, and red cannot rise above 255.
    const int outline = std::stoi(fog->substr(fogOn.size()));
    EXPECT_GE(outline, 239);
    EXPECT_LE(outline, 255);
    Var(var::_PlayerIsDoomed) = 1;
    EXPECT_EQ(Sprites(Draw()), (std::vector<std::string>{"draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 16777215, 1)"}));
}

// Switches on the things that would otherwise be drawn: ring, wash, dust, READY state and debug.
// The nest signal alone silences them. The dust frame stays at 0, so the cloud is held back rather
// than used up.
TEST_F(UnitDrawTest, NothingIsDrawnWhileTheUnitSitsInItsNest) {
    MakePlayer();
    Global(var::GState) = 1;
    Global(var::Debug) = 1;
    Var(var::_VitalHealth) = 15;
    Var(var::_ImageIndexDust) = 0;
    unit->alarms[1] = 300;
    Var(var::_SignalNPCAtNest) = 1;
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(Get(var::_ImageIndexDust), 0);
}

// The body and its wash share the fractional image_index of 0.5, while the dust cloud runs on its
// own frame.
TEST_F(UnitDrawTest, InPauseTheBodyFlashAndDustAreDrawnButNoBarOrDebugOverlay) {
    Global(var::Debug) = 1;
    Var(var::_VitalHealth) = 15;
    Var(var::_ImageIndexDust) = 0;
    SetBuiltin(builtin_var::image_index, 0.5);
    const std::vector<std::string> paused = Draw();
    EXPECT_EQ(paused, (std::vector<std::string>{"draw_sprite_ext(0, 0.5, 100, 200, 1, 1, 0, 16777215, 1)",
                                                "draw_sprite_ext(0, 0.5, 100, 200, 1, 1, 0, 255, 0.45)",
                                                "draw_sprite_ext(2, 0, 100, 200, 1, 1, 0, 16777215, 1)"}));
    Global(var::GState) = 1;
    const std::vector<std::string> ready = Draw();
    // Counted rather than compared as text, because the first draw has already moved the dust on
    // to frame 0.25.
    EXPECT_EQ(Sprites(ready).size(), 3u);
    EXPECT_GT(ready.size(), 3u) << "the vital bar and the debug overlay follow";
    int texts = 0;
    for (const std::string& call : ready) texts += call.starts_with("draw_text(") ? 1 : 0;
    EXPECT_EQ(texts, 1);
}

// The oldest entry, (1, 11), is not drawn and drops out as the current position joins at the end.
// The other three grow stronger towards the animal, at 2/16, 3/16 and 4/16. The speed counts
// without its sign: -4 matches SPEED_FAST of 4.
TEST_F(UnitDrawTest, ThePlayersTrailDrawsTheLastThreePositionsWhileRunningFast) {
    MakePlayer();
    Var(var::_GhostX) = game_testing::Array({1, 2, 3, 4});
    Var(var::_GhostY) = game_testing::Array({11, 12, 13, 14});
    Var(var::_UState) = 4;
    SetBuiltin(builtin_var::hspeed, -4);
    const std::vector<std::string> sprites = Sprites(Draw());
    EXPECT_EQ(sprites, (std::vector<std::string>{"draw_sprite_ext(0, 0, 2, 12, 1, 1, 0, 7368816, 0.125)",
                                                 "draw_sprite_ext(0, 0, 3, 13, 1, 1, 0, 7368816, 0.1875)",
                                                 "draw_sprite_ext(0, 0, 4, 14, 1, 1, 0, 7368816, 0.25)",
                                                 "draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 16777215, 1)"}));
    EXPECT_EQ(game_testing::Numbers(Var(var::_GhostX)), (std::vector<double>{2, 3, 4, 100}));
    EXPECT_EQ(game_testing::Numbers(Var(var::_GhostY)), (std::vector<double>{12, 13, 14, 200}));
    // Empty entries are skipped.
    Var(var::_GhostX) = game_testing::Array({1, kNotSet, 3, kNotSet});
    EXPECT_EQ(Sprites(Draw()).size(), 2u);
}

// The first row has the running state at the wrong speed, the second the right speed in another
// state. Clearing touches _GhostX alone, which is enough, as an empty x makes the entry skipped;
// the old _GhostY values stay behind.
TEST_F(UnitDrawTest, TheTrailIsClearedAtAnyOtherSpeedOrState) {
    MakePlayer();
    const struct {
        double state, hspeed;
    } cases[] = {{4, 2}, {1, 4}};
    for (const auto& c : cases) {
        Var(var::_GhostX) = game_testing::Array({1, 2, 3, 4});
        Var(var::_GhostY) = game_testing::Array({11, 12, 13, 14});
        Var(var::_UState) = c.state;
        SetBuiltin(builtin_var::hspeed, c.hspeed);
        EXPECT_EQ(Sprites(Draw()).size(), 1u);
        EXPECT_EQ(game_testing::Numbers(Var(var::_GhostX)), std::vector<double>(4, kNotSet));
        EXPECT_EQ(game_testing::Numbers(Var(var::_GhostY)), (std::vector<double>{11, 12, 13, 14}));
    }
    // Without the arrays, as in play, there is no trail and nothing is stored.
    Var(var::_GhostX) = Value();
    Var(var::_UState) = 4;
    SetBuiltin(builtin_var::hspeed, 4);
    EXPECT_EQ(Sprites(Draw()).size(), 1u);
}

// Half of the level's red would tint a body, but a black blend stays 0. The mirroring is ignored
// too: with _ImageXFlip at -1 the block is still drawn at 100 with scale 1.
TEST_F(UnitDrawTest, ABlockKeepsABlackBlendAndShowsItsDebugFrame) {
    Global(var::LevelBlend) = 255;
    Global(var::LevelBlendRatio) = 0.5;
    Var(var::_ImageBlend) = 0;
    Var(var::_UnitType) = 64;
    Var(var::_ImageXFlip) = -1;
    {
        // The inner block ends this recording before the loop below starts its own.
        Drawing drawing;
        RunAs(unit, kzl_Script_BlockDecoDraw);
        EXPECT_EQ(drawing.Take(), (std::vector<std::string>{"draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 0, 1)"}));
    }
    Global(var::Debug) = 1;
    // Type 64 is framed in magenta and type 32 in yellow, each by two rectangles, the second
    // starting one pixel further in.
    for (const auto& [type, colour] : {std::pair{64, "16711935"}, std::pair{32, "65535"}}) {
        Var(var::_UnitType) = type;
        Drawing drawing;
        RunAs(unit, kzl_Script_BlockDecoDraw);
        const std::vector<std::string> calls = drawing.Take();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[1], std::string("draw_set_colour(") + colour + ")");
        EXPECT_TRUE(calls[2].starts_with("draw_rectangle(100, 200, ")) << calls[2];
        EXPECT_TRUE(calls[3].starts_with("draw_rectangle(101, 201, ")) << calls[3];
    }
}

}  // namespace unit_draw_test
