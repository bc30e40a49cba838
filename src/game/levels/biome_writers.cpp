/*
 * Sets up a level for its biome before the units are placed and gives it its finishing pass after
 * them. The seven scripts at the end share one body, RunBiomeWriter, and differ only in the
 * BiomeWriter row they hand it: rates, stage kind, weather timing and pointers to the functions
 * that add backgrounds, draw a weather kind and finish the level. The sub-biome, blend, section
 * count and event count come from level globals that must be set before phase 1. Backgrounds and
 * weather draw from the random generator, so the order of calls decides what a seed produces.
 */
#include "game/levels/biome_writers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/levels/biome_finishing.h"
#include "game/levels/chunk_copy.h"
#include "game/levels/level_backgrounds.h"
#include "game/levels/level_events.h"
#include "game/shell/canvas_window.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/utility/random_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kPreparationPhase = 1;
constexpr int kFinishingPhase = 3;
constexpr int kSnowyFarmSubBiome = 6;
constexpr int kSnowWeather = 5;
constexpr int kUntintedLevel = -4;  // LevelBlend when the level sets no tint
// Used both as the left edge of the room and the stage and as the amount taken off their width, so
// the two uses must change together.
constexpr int kRoomAndStageLeft = 32;

// The slot shows the image at (0, y), tiled across, still and behind the board, unless the row says otherwise.
void AddBiomeBackground(kzl::Scope& s, const Value& blend, int slot, const Value& image, double y, double parallax,
                        double hspeed = 0, int foreground = 0) {
    // The script wants the arguments in another order than this helper: hspeed is seventh, blend
    // tenth, and parallax comes last, after foreground.
    kzl::CallScript(s, kzl_Script_AddLevelBackground, slot, image, 0, y, 1, 0, hspeed, 0, 1, blend, foreground,
                    parallax);
}

// Sub-biome 1 picks one of four far images and sub-biome 0 one of two. With any other sub-biome
// slot 0 is not written and no draw is made, while slot 3 still gets image 343.
void GreenForestBackgrounds(kzl::Scope& s, const Value& blend) {
    const Value sub = s.Global(var::LevelSubBiom);
    if (sub == 1) {
        AddBiomeBackground(s, blend, 0, fn::choose(s, 336, 337, 338, 339), 0, 0.01);
    } else if (sub == 0) {
        AddBiomeBackground(s, blend, 0, fn::choose(s, 341, 342), 0, 0.01);
    }
    AddBiomeBackground(s, blend, 3, sub == 1 ? 340 : 343, 64, 1);
}

// The falling-snow foreground only over a level with no tint of its own.
void ArcticBackgrounds(kzl::Scope& s, const Value& blend) {
    const Value sub = s.Global(var::LevelSubBiom);
    // Sub-biome 2 takes image 310, 3 takes 311, and any other falls back to 309.
    AddBiomeBackground(s, blend, 0, sub == 2 ? 310 : sub == 3 ? 311 : 309, 0, 0.1);
    AddBiomeBackground(s, blend, 1, 312, 32, 1);
    // Tests the level's raw blend, not the blended colour passed in. A blend of white (16777215)
    // is a tint here, as it is not -4, so such a level gets no snow in slot 2.
    if (s.Global(var::LevelBlend) == kUntintedLevel) AddBiomeBackground(s, blend, 2, 308, 32, 1, 0.5, 1);
}

// Slot 2 is written whatever the sub-biome, with image 0 where the sub-biome has none of its own.
void FarmBackgrounds(kzl::Scope& s, const Value& blend) {
    // Images for slots 0, 1 and 2 by sub-biome: 4 gives 322, 319, 323; 5 gives 322, 320, 323; 6
    // gives 324, 320, 325; any other gives 322, 319, 0.
    const Value sub = s.Global(var::LevelSubBiom);
    AddBiomeBackground(s, blend, 0, sub == kSnowyFarmSubBiome ? 324 : 322, 0, 0.15);
    AddBiomeBackground(s, blend, 1, sub == 5 || sub == kSnowyFarmSubBiome ? 320 : 319, 32, 0.15);
    Value front = 0;
    if (sub == 4 || sub == 5) {
        front = 323;
    } else if (sub == kSnowyFarmSubBiome) {
        front = 325;
    }
    AddBiomeBackground(s, blend, 2, front, 64, 1);
}

void CaveBackgrounds(kzl::Scope& s, const Value& blend) {
    // Image 314 is listed twice, so it comes up two times in three.
    AddBiomeBackground(s, blend, 0, fn::choose(s, 314, 314, 315), 30, 0.15);
    AddBiomeBackground(s, blend, 1, 316, 0, 1);
}

void VolcanoBackgrounds(kzl::Scope& s, const Value& blend) {
    AddBiomeBackground(s, blend, 0, fn::choose(s, 362, 363), 0, 0.15);
    AddBiomeBackground(s, blend, 1, 364, 32, 1);
}

void SwampBackgrounds(kzl::Scope& s, const Value& blend) {
    AddBiomeBackground(s, blend, 0, fn::choose(s, 357, 358), 0, 0.15);
    AddBiomeBackground(s, blend, 1, 359, 32, 1);
}

// Both images are fixed, so the desert's backgrounds take no random draw, unlike those of the
// cave, volcano and swamp.
void DesertBackgrounds(kzl::Scope& s, const Value& blend) {
    AddBiomeBackground(s, blend, 0, 317, 0, 0.15);
    AddBiomeBackground(s, blend, 1, 318, 32, 1);
}

// Kind 3 is listed twice, so it is twice as likely as kind 4.
Value GreenForestWeather(kzl::Scope& s) { return fn::choose(s, 3, 3, 4); }

// The snowy farm draws its rain or storm like any farm, then has snow instead.
Value FarmWeather(kzl::Scope& s) {
    // Drawn before the sub-biome is checked, so every farm uses the same number of draws and the
    // delays that follow do not shift for a given seed.
    Value kind = fn::choose(s, 3, 4);
    if (s.Global(var::LevelSubBiom) == kSnowyFarmSubBiome) kind = kSnowWeather;
    return kind;
}

// These three have a fixed kind and make no draw; they take a scope they don't use only to fit the
// drawKind pointer.
Value ArcticWeather(kzl::Scope&) { return kSnowWeather; }
Value CaveWeather(kzl::Scope&) { return 6; }
Value VolcanoAndDesertWeather(kzl::Scope&) { return 7; }

// The delay counts from the end of the event scheduled before; each of the two is moved by up to its percentage.
struct BiomeWeather {
    Value (*drawKind)(kzl::Scope&);  // null: the biome has no weather events
    // The deviations are percentages of the value before them: a delay of 240 with 50 lies between
    // 120 and 360, a duration of 60 with 25 between 45 and 75.
    double delay, delayDeviation;
    double duration, durationDeviation;
};

// The rows below are filled by position, so a field added or moved here has to be added or moved
// in all seven.
struct BiomeWriter {
    // Names the scope that RunBiomeWriter opens, so the shared body runs under the name of the
    // script that was called.
    const char* name;  // the writer script's compiled name
    double healthGainRate, foodLossRate, hydrationLossRate;
    bool farm;  // a taller stage, and the snowy farm's rates
    void (*addBackgrounds)(kzl::Scope&, const Value& blend);
    BiomeWeather weather;
    void (*finish)(kzl::Scope&);  // null: the pass leaves the level as it is
};

// The longest wait between weather events of all the rows, 240.
constexpr BiomeWriter kGreenForestWriter = {
    "kzl_Script_Lev_ForestGreen_Tiles", 0.15, 0.9, 0.5, false, GreenForestBackgrounds,
    {GreenForestWeather, 240, 50, 90, 25}, BiomeFinish_GreenForest};
constexpr BiomeWriter kArcticWriter = {
    "kzl_Script_Lev_ForestArctic_Tiles", 0.15, 1, 0.25, false, ArcticBackgrounds,
    {ArcticWeather, 45, 50, 60, 25}, nullptr};
constexpr BiomeWriter kFarmWriter = {
    "kzl_Script_Lev_ForestFarm_Tiles", 0.15, 0.9, 0.5, true, FarmBackgrounds,
    {FarmWeather, 90, 60, 120, 25}, BiomeFinish_Farm};
constexpr BiomeWriter kCaveWriter = {
    "kzl_Script_Lev_Cave_Tiles", 0.15, 1, 0.25, false, CaveBackgrounds,
    {CaveWeather, 45, 50, 60, 25}, BiomeFinish_Cave};
constexpr BiomeWriter kVolcanoWriter = {
    "kzl_Script_Lev_Volcano_Tiles", 0.15, 1, 0.65, false, VolcanoBackgrounds,
    {VolcanoAndDesertWeather, 45, 50, 60, 25}, BiomeFinish_Volcano};
// With no drawKind the weather step is skipped, so the four zeros are not read.
constexpr BiomeWriter kSwampWriter = {
    "kzl_Script_Lev_Swamp_Tiles", 0.15, 1, 0.25, false, SwampBackgrounds,
    {nullptr, 0, 0, 0, 0}, BiomeFinish_Swamp};
// The highest hydration loss of all the rows and the shortest wait for weather: 15 with 30
// percent, so 10.5 to 19.5.
constexpr BiomeWriter kDesertWriter = {
    "kzl_Script_Lev_Desert_Tiles", 0.15, 1, 0.75, false, DesertBackgrounds,
    {VolcanoAndDesertWeather, 15, 30, 60, 25}, BiomeFinish_Desert};

// Phase 1, in the order the later steps depend on: the units created after it take over the rates and stand on
// its stage, and the chunk rooms are copied within that stage.
void PrepareBiomeLevel(kzl::Scope& s, const BiomeWriter& writer) {
    s.Global(var::HealthGainRate) = writer.healthGainRate;
    s.Global(var::FoodLossRate) = writer.foodLossRate;
    s.Global(var::HydrationLossRate) = writer.hydrationLossRate;
    // The sub-biome alone is not enough: another biome may be built with sub-biome 6, and it must
    // keep its own rates.
    const bool snowyFarm = writer.farm && s.Global(var::LevelSubBiom) == kSnowyFarmSubBiome;
    if (snowyFarm) {
        // Scales the rates just written, so it has to follow them: food loss goes from 0.9 to 1.08
        // and hydration loss from 0.5 to 0.25.
        s.Global(var::FoodLossRate) = Value(s.Global(var::FoodLossRate)) * 1.2;
        s.Global(var::HydrationLossRate) = Value(s.Global(var::HydrationLossRate)) * 0.5;
    }
    // Worked out once and handed to every background of the biome, so they all share one tint.
    const Value blend = kzl::CallScript(s, kzl_Script_MainGetBlendedColor, kWhite);
    // The width grows with the number of sections: 16 sections of a view 1000 wide would give
    // 16000 - 32 = 15968.
    const Value width = Value(s.Global(var::LevelMaxSections)) * s.Global(var::ViewWidth) - kRoomAndStageLeft;
    kzl::CallScript(s, kzl_Script_MainSetDimensionsRoom, kRoomAndStageLeft, 0, width, s.Global(var::ViewHeight));
    if (writer.farm) {
        // The farm's second figure is 64 lower than the other biomes' and its last 64 higher; both
        // pairs add up to 512 (96 + 416 and 160 + 352).
        kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, kRoomAndStageLeft, 96, width, 416);
    } else {
        kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, kRoomAndStageLeft, 160, width, 352);
    }
    // Comes before the biome adds its own backgrounds, since a biome fills only some of the slots:
    // the volcano writes 0 and 1, the green forest 0 and 3.
    kzl::CallScript(s, kzl_Script_ResetBackgrounds);
    writer.addBackgrounds(s, blend);
    const BiomeWeather& weather = writer.weather;
    if (weather.drawKind != nullptr) {
        // A count never drawn schedules nothing (compared as a value, an unset count never ends the loop).
        const Value count = s.Global(var::LevelEvents);
        // Anything that is not a number counts as no events, and a count of zero or less also
        // skips the loop.
        const int64_t events = kzl::IsRealArgument(count) ? count.Int64() : 0;
        for (int64_t i = 0; i < events; ++i) {
            // Kind, delay and duration are drawn in separate statements on purpose of order: C++
            // does not fix the order in which the arguments of one call are evaluated, so nesting
            // the draws could change what a seed gives.
            const Value kind = weather.drawKind(s);
            const Value delay = kzl::CallScript(s, kzl_Script_IRDEV, weather.delay, weather.delayDeviation);
            const Value duration = kzl::CallScript(s, kzl_Script_IRDEV, weather.duration, weather.durationDeviation);
            kzl::CallScript(s, kzl_Script_AddLevelEvent, kind, delay, duration);
        }
    }
    kzl::CallScript(s, kzl_Script_RoomChunkWriteTiles);
    kzl::CallScript(s, kzl_Script_RoomChunkWriteObjs);
}

// Phase 1 prepares and phase 3 finishes. Another phase, or phase 3 for a row with no finish
// function, falls through and still answers 0.
TaggedValue& RunBiomeWriter(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                            const BiomeWriter& writer) {
    kzl::Scope s(self, other, writer.name);
    const Value phase = Argument(argc, args, 0);
    if (phase == kPreparationPhase) {
        PrepareBiomeLevel(s, writer);
    } else if (phase == kFinishingPhase && writer.finish != nullptr) {
        writer.finish(s);
    }
    return Return(result, 0);
}

}  // namespace

// Like the six scripts below, it only binds its row to the shared body; a change to the steps
// themselves belongs in RunBiomeWriter or PrepareBiomeLevel.
TaggedValue& kzl_Script_Lev_ForestGreen_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kGreenForestWriter);
}

TaggedValue& kzl_Script_Lev_ForestArctic_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kArcticWriter);
}

TaggedValue& kzl_Script_Lev_ForestFarm_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kFarmWriter);
}

TaggedValue& kzl_Script_Lev_Cave_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kCaveWriter);
}

TaggedValue& kzl_Script_Lev_Volcano_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kVolcanoWriter);
}

// SetLevelBiom draws an event count for the swamp as well, but this row has no weather to draw, so
// that count schedules nothing here.
TaggedValue& kzl_Script_Lev_Swamp_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kSwampWriter);
}

TaggedValue& kzl_Script_Lev_Desert_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    return RunBiomeWriter(self, other, result, argc, args, kDesertWriter);
}
