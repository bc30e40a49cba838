// The minimaps headless in the game room of the game's own data file, through the drawing and audio calls they
// make: the tallies with the map hidden, each row of the player's map's classification as a mark, where the marks
// go at the view's edges, which units call out and at what gain, the debug strip's section separators and the grid
// plot's cells.
#include "game/hud/minimaps.h"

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
#include "game/testing/search_maps.h"
#include "game/units/unit_codes.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"

namespace minimaps_run_test {

using kzl::Value;
using Calls = std::vector<std::string>;

constexpr double kViewWidth = 640;
constexpr double kViewHeight = 480;
constexpr int kScale = 8;
// The map's corner on the screen; a mark's corner is 4 further in.
constexpr int kMapX = 10;
constexpr int kMapY = 20;

// A unit's part in the pass.
struct UnitSetup {
    double x, y;
    int relation = 0;
    int64_t category = 0;
    int family = 1;
    int state = unit::kRest;
    double voice = -4;
    bool atNest = false;
    bool visible = true;
    int kind = unit::kUnitKind;
};

class MiniMapRun : public game_testing::GameRoomTest {
protected:
    // View 0 at (0, 0), 640 x 480; the map at (10, 20) at one pixel per 8; every unit already in the room hidden;
    // distinct mark colours; sound on at full gain.
    void SetUp() override {
        GameRoomTest::SetUp();
        if (controller == nullptr) return;
        kzl::Scope s(controller, controller, "test");
        const Value camera = fn::view_get_camera(s, 0);
        fn::camera_set_view_pos(s, camera, 0, 0);
        fn::camera_set_view_size(s, camera, kViewWidth, kViewHeight);
        s.Global(var::ViewWidth) = kViewWidth;
        s.Global(var::ViewHeight) = kViewHeight;
        s.Self(var::_MapXLoc) = kMapX;
        s.Self(var::_MapYLoc) = kMapY;
        s.Self(var::_MapScale) = kScale;
        s.Global(var::CfgAuraOption) = 0;
        s.Global(var::CfgSound) = 1;
        s.Global(var::CfgSoundGain) = 1;
        s.Global(var::HeartBeat) = 1;
        WithEach(s, objects::ObjParentUnit, "test", [](kzl::Scope& u) { u.SetVar(builtin_var::visible, 0); });
        const var::Slot colours[] = {var::MMplayerColor1, var::MMplayerColor2, var::MMenemyColor1,
                                     var::MMenemyColor2,  var::MMpredColor1,   var::MMpredColor2,
                                     var::MMpreyColor1,   var::MMpreyColor2,   var::MMpreyColorHydro,
                                     var::MMportalColor};
        for (size_t i = 0; i < std::size(colours); ++i) s.Global(colours[i]) = 101 + static_cast<double>(i);
        player = MakeUnit({-500, -500});
        game_testing::MakePlayersAnimal(player);
        recorder.emplace(std::initializer_list<const char*>{"draw_sprite", "draw_rectangle", "draw_line", "draw_text",
                                                            "audio_play_sound", "audio_sound_gain"},
                         std::initializer_list<const char*>{"draw_set_colour"});
    }
    // The recorded plays answered no sound instance: the game's end must not try to stop one.
    void TearDown() override {
        recorder.reset();
        SetGlobal(var::LastHiSoundInst, -4);
        GameRoomTest::TearDown();
    }

    // A unit set up for the pass, silent for now unless it has a voice and its silence is over.
    CInstance* MakeUnit(const UnitSetup& setup, bool silenceOver = false) {
        CInstance* unit = game_testing::CreateInstance(controller, objects::ObjBear, setup.x, setup.y);
        if (unit == nullptr) return nullptr;
        kzl::Scope u(unit, unit, "test");
        u.SetVar(builtin_var::x, setup.x);
        u.SetVar(builtin_var::y, setup.y);
        u.SetVar(builtin_var::visible, setup.visible ? 1 : 0);
        u.Self(var::_UnitType) = setup.kind;
        u.Self(var::_ThePlayerIsMy) = setup.relation;
        u.Self(var::_Cat) = Value::Int64(setup.category);
        u.Self(var::_Fam) = setup.family;
        u.Self(var::_UState) = setup.state;
        u.Self(var::_VoiceSound) = setup.voice;
        u.Self(var::_SignalNPCAtNest) = setup.atNest ? 1 : 0;
        u.Self(var::_UnitVoiceTimeout) = silenceOver ? -1 : 1e9;
        return unit;
    }
    void RemoveUnits(std::vector<CInstance*>& units) {
        for (CInstance* unit : units) {
            kzl::Scope u(unit, unit, "test");
            fn::instance_destroy(u);
        }
        units.clear();
    }
    Value Run(TaggedValue& (*script)(CInstance*, CInstance*, TaggedValue&, int, TaggedValue**)) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script);
    }
    double Tally(var::Slot slot) const { return kzl::Value(kzl::Slot(player, slot)).Real(); }
    static double VoiceTimeout(CInstance* unit) { return kzl::Value(kzl::Slot(unit, var::_UnitVoiceTimeout)).Real(); }

    CInstance* player = nullptr;
    std::optional<game_testing::BuiltinRecorder> recorder;
};

// Hidden map: nothing drawn, yet the visible enemies, predators and prey among all active units are counted (food
// sources never, invisible units never, units outside the view too), and a unit near the player still calls out.
TEST_F(MiniMapRun, WithTheMapHiddenTheTalliesAreCountedAndVoicesPlay) {
    kzl::Slot(player, var::_PlayerEnemyCount) = 9;
    SetGlobal(var::CfgAuraOption, 1);
    kzl::Scope p(player, player, "test");
    p.SetVar(builtin_var::x, 100);
    p.SetVar(builtin_var::y, 100);
    std::vector<CInstance*> units = {
        MakeUnit({120, 110, 8}), MakeUnit({300, 200, 8}), MakeUnit({2000, 2000, 8}),
        MakeUnit({400, 300, 4}), MakeUnit({500, 300, 4}),
        MakeUnit({200, 200, 4, 0x40, 8}), MakeUnit({210, 200, 4, 0x40}),
        MakeUnit({220, 200, 8, 0, 1, unit::kRest, -4, false, false}),
        MakeUnit({140, 100, 2, 0, 1, unit::kRest, sounds::snd_40_voice_grizzly}, true),
    };
    Run(kzl_Script_DisplayRoomMiniMap);
    EXPECT_EQ(Tally(var::_PlayerEnemyCount), 3);
    EXPECT_EQ(Tally(var::_PlayerPredCount), 1);
    EXPECT_EQ(Tally(var::_PlayerPreyCount), 2);
    const Calls calls = recorder->Take();
    EXPECT_EQ(calls, (Calls{"audio_play_sound(40, 2, 0)", "audio_sound_gain(undefined, 1, 0)"}));
    EXPECT_GT(VoiceTimeout(units.back()), 0);
    RemoveUnits(units);
}

// One unit in the view at (160, 80) gives a mark at (34, 34) by the first row of the classification that matches.
// The blink is on (HeartBeat 1): only a unit with a colour pair in MOVE shows its first colour.
TEST_F(MiniMapRun, EachRowOfTheClassificationGivesItsMark) {
    const std::string backdrop = "draw_sprite(" + std::to_string(sprites::spr_241_minimap_backdrop) + ", 0, 10, 20)";
    const auto square = [](int colour, int size, int outline) {
        const std::string end = std::to_string(34 + size);
        return Calls{"draw_set_colour(" + std::to_string(colour) + ")",
                     "draw_rectangle(34, 34, " + end + ", " + end + ", " + std::to_string(outline) + ")"};
    };
    const Calls cross = {"draw_set_colour(110)", "draw_line(34, 34, 39, 39)", "draw_line(34, 39, 39, 34)"};
    const Calls atNest = {"draw_set_colour(107)", "draw_set_colour(0)", "draw_rectangle(34, 34, 37, 37, 1)"};
    const struct {
        const char* what;
        UnitSetup unit;
        Calls mark;
    } cases[] = {
        {"player's kind, moving", {160, 80, 0, 0, 1, unit::kMove, -4, false, true, unit::kPlayerKind}, square(101, 4, 0)},
        {"player's kind, resting", {160, 80, 0, 0, 1, unit::kRest, -4, false, true, unit::kPlayerKind}, square(102, 4, 0)},
        {"enemy, moving", {160, 80, 8 | 2, 0, 1, unit::kMove}, square(103, 3, 0)},
        {"enemy, asleep", {160, 80, 8, 0, 1, unit::kSleep}, square(104, 3, 0)},
        {"predator, moving", {160, 80, 2, 0, 1, unit::kMove}, square(105, 4, 0)},
        {"predator, resting", {160, 80, 2, 0, 1, unit::kRest}, square(106, 4, 0)},
        {"pond, asleep", {160, 80, 4, 0x40, 8, unit::kSleep}, square(109, 4, 0)},
        {"food source, asleep", {160, 80, 4, 0x40, 1, unit::kSleep}, {}},
        {"exit", {160, 80, 4, 0x4040, 1, unit::kMove}, cross},
        {"exit at its nest", {160, 80, 4, 0x4040, 1, unit::kRest, -4, true}, cross},
        {"food source, moving", {160, 80, 4, 0x40, 1, unit::kMove}, square(108, 3, 0)},
        {"prey, moving", {160, 80, 4, 0, 1, unit::kMove}, square(107, 3, 0)},
        {"prey, resting", {160, 80, 4, 0, 1, unit::kRest}, square(108, 3, 0)},
        {"prey at its nest", {160, 80, 4, 0, 1, unit::kMove, -4, true}, atNest},
        {"neutral with a voice", {160, 80, 0, 0, 1, unit::kMove, sounds::snd_40_voice_grizzly}, square(16777215, 3, 0)},
        {"neutral without a voice", {160, 80, 0, 0, 1, unit::kMove}, {}},
        {"invisible enemy", {160, 80, 8, 0, 1, unit::kMove, -4, false, false}, {}},
    };
    for (const auto& c : cases) {
        std::vector<CInstance*> units = {MakeUnit(c.unit)};
        Run(kzl_Script_DisplayRoomMiniMap);
        Calls want = {backdrop};
        want.insert(want.end(), c.mark.begin(), c.mark.end());
        EXPECT_EQ(recorder->Take(), want) << c.what;
        RemoveUnits(units);
    }
    // With the blink off a moving prey animal shows its second colour.
    SetGlobal(var::HeartBeat, 2);
    std::vector<CInstance*> units = {MakeUnit({160, 80, 4, 0, 1, unit::kMove})};
    Run(kzl_Script_DisplayRoomMiniMap);
    Calls want = {backdrop};
    const Calls steady = square(108, 3, 0);
    want.insert(want.end(), steady.begin(), steady.end());
    EXPECT_EQ(recorder->Take(), want);
    RemoveUnits(units);
}

// A unit on the right or bottom edge of the view is marked, at 4 + (640 div 8) or 4 + (480 div 8) from the map's
// corner; one a pixel beyond is counted but not marked.
TEST_F(MiniMapRun, UnitsOnTheViewsEdgesAreMarkedAndThoseBeyondOnlyCounted) {
    const struct {
        double x, y;
        Calls mark;
    } cases[] = {
        {640, 80, {"draw_set_colour(104)", "draw_rectangle(94, 34, 97, 37, 0)"}},
        {160, 480, {"draw_set_colour(104)", "draw_rectangle(34, 84, 37, 87, 0)"}},
        {0, 0, {"draw_set_colour(104)", "draw_rectangle(14, 24, 17, 27, 0)"}},
        {641, 80, {}},
        {160, 481, {}},
        {-1, 80, {}},
    };
    for (const auto& c : cases) {
        std::vector<CInstance*> units = {MakeUnit({c.x, c.y, 8})};
        Run(kzl_Script_DisplayRoomMiniMap);
        Calls calls = recorder->Take();
        ASSERT_FALSE(calls.empty());
        calls.erase(calls.begin());
        EXPECT_EQ(calls, c.mark) << c.x << "," << c.y;
        EXPECT_EQ(Tally(var::_PlayerEnemyCount), 1) << c.x << "," << c.y;
        RemoveUnits(units);
    }
}

// Who calls out, with the player at (300, 300) in the view: an enemy or predator within 64 in both directions at full gain,
// else just right of the view at half; prey within 96 x 64 at three quarters or full; a neutral unit within 96 x 64
// at half, and it then goes unmarked. No call from a unit asleep, at its nest or still silent.
TEST_F(MiniMapRun, UnitsNearThePlayerCallOutByTheirRelation) {
    kzl::Scope p(player, player, "test");
    p.SetVar(builtin_var::x, 300);
    p.SetVar(builtin_var::y, 300);
    const double voice = sounds::snd_40_voice_grizzly;
    const struct {
        const char* what;
        UnitSetup unit;
        bool silenceOver;
        std::vector<double> gains;  // the gains it may call at; none: no call
        bool marked;
    } cases[] = {
        {"enemy within 64", {364, 364, 8, 0, 1, unit::kRest, voice}, true, {1}, true},
        {"predator within 64", {236, 236, 2, 0, 1, unit::kRest, voice}, true, {1}, true},
        {"enemy at 65", {365, 300, 8, 0, 1, unit::kRest, voice}, true, {}, true},
        {"predator on the view's right edge", {640, 300, 2, 0, 1, unit::kRest, voice}, true, {0.5}, true},
        {"enemy just right of the view", {703, 300, 8, 0, 1, unit::kRest, voice}, true, {0.5}, false},
        {"enemy 64 right of the view", {704, 300, 8, 0, 1, unit::kRest, voice}, true, {}, false},
        {"prey within 96 x 64", {396, 364, 4, 0, 1, unit::kRest, voice}, true, {0.75, 1}, true},
        {"prey at 97", {397, 300, 4, 0, 1, unit::kRest, voice}, true, {}, true},
        {"neutral within 96 x 64", {204, 300, 0, 0, 1, unit::kRest, voice}, true, {0.5}, false},
        {"neutral far off", {500, 100, 0, 0, 1, unit::kRest, voice}, true, {}, false},
        {"neutral still silent", {204, 300, 0, 0, 1, unit::kRest, voice}, false, {}, true},
        {"enemy asleep", {310, 300, 8, 0, 1, unit::kSleep, voice}, true, {}, true},
        {"enemy at its nest", {310, 300, 8, 0, 1, unit::kRest, voice, true}, true, {}, true},
        {"invisible enemy", {310, 300, 8, 0, 1, unit::kRest, voice, false, false}, true, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<CInstance*> units = {MakeUnit(c.unit, c.silenceOver)};
        const double timeout = VoiceTimeout(units[0]);
        Run(kzl_Script_DisplayRoomMiniMap);
        Calls calls = recorder->Take();
        std::vector<double> gains;
        int squares = 0;
        for (const std::string& call : calls) {
            if (call.rfind("audio_sound_gain(undefined, ", 0) == 0) gains.push_back(std::stod(call.substr(28)));
            if (call.rfind("draw_rectangle", 0) == 0) ++squares;
        }
        // The player's own mark is one of the squares.
        const bool marked = squares > 1;
        if (c.gains.empty()) {
            EXPECT_TRUE(gains.empty()) << c.what;
            EXPECT_EQ(VoiceTimeout(units[0]), timeout) << c.what;
        } else {
            ASSERT_EQ(gains.size(), 1u) << c.what;
            EXPECT_NE(std::find(c.gains.begin(), c.gains.end(), gains[0]), c.gains.end()) << c.what << " " << gains[0];
            EXPECT_NE(VoiceTimeout(units[0]), timeout) << c.what;
        }
        EXPECT_EQ(marked, c.marked) << c.what;
        // The high channel plays the same sound again only after the gap; the next case starts afresh.
        SetGlobal(var::LastHiSoundObj, -4);
        RemoveUnits(units);
    }
}

// With 16 sections the strip has 14 separators, one pixel wide at a sixteenth of the view's width apart, and no
// text; every unit gets a small mark whether visible or not.
TEST_F(MiniMapRun, TheDebugStripSeparatesItsSectionsAndMarksEveryUnit) {
    SetGlobal(var::LevelMaxSections, 16);
    SetGlobal(var::StageBottom, 512);
    Run(kzl_Script_DisplayDebugMiniMap);
    const Calls calls = recorder->Take();
    Calls separators;
    for (int i = 1; i <= 14; ++i) {
        const std::string x = std::to_string(i * 40 + 2);
        separators.push_back("draw_rectangle(" + x + ", 60, " + x + ", 108, 0)");
    }
    ASSERT_GE(calls.size(), 6u + separators.size());
    EXPECT_EQ(calls[0], "draw_set_colour(16777215)");
    EXPECT_EQ(calls[2], "draw_rectangle(2, 55, 642, 109, 0)");
    EXPECT_EQ(calls[4], "draw_rectangle(2, 55, 642, 109, 1)");
    EXPECT_EQ(Calls(calls.begin() + 6, calls.begin() + 6 + 14), separators);
    for (const std::string& call : calls) EXPECT_EQ(call.rfind("draw_text", 0), std::string::npos) << call;
    // After the separators, a colour and a 2-pixel square per unit; the player's at (-500 div 16 + 2, -500 div 10 + 60).
    const size_t units = (calls.size() - 20) / 2;
    EXPECT_GE(units, 1u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "draw_rectangle(-29, 10, -27, 12, 0)"), calls.end());
}

// A grid of 3 columns and 2 rows over view 0 at (0, 0): column 0 falls at x -32 and is skipped; columns 1 and 2 are
// drawn at x 0 and 32 with their column and row numbers.
TEST_F(MiniMapRun, TheGridPlotOutlinesAndNumbersTheCellsInTheView) {
    kzl::Scope s(controller, controller, "test");
    const Value grid = game_testing::Grid(3, 2);
    EXPECT_EQ(kzl::CallScript(s, kzl_Script_PlotGrid, grid).Real(), 0);
    EXPECT_EQ(recorder->Take(), (Calls{"draw_set_colour(16711680)",
                                       "draw_rectangle(1, 1, 31, 31, 1)", "draw_text(8, 8, \"1\")",
                                       "draw_text(8, 18, \"0\")", "draw_rectangle(33, 1, 63, 31, 1)",
                                       "draw_text(40, 8, \"2\")", "draw_text(40, 18, \"0\")",
                                       "draw_rectangle(1, 33, 31, 63, 1)", "draw_text(8, 40, \"1\")",
                                       "draw_text(8, 50, \"1\")", "draw_rectangle(33, 33, 63, 63, 1)",
                                       "draw_text(40, 40, \"2\")", "draw_text(40, 50, \"1\")"}));
    fn::ds_grid_destroy(s, grid);
}

}  // namespace minimaps_run_test
