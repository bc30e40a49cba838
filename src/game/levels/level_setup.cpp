/*
 * Runs the three stages of a level through one script, picked by its type argument. Type 0 fills
 * the table of theme colours. Type 1 is called once per loading step: it chooses biome and chunk
 * rooms if the list still carries its reset mark, then sends the runner to the next room. Type 2
 * has the biome's writers fill the board and then sets up what depends on it, from pathfinding to
 * the player's opening call. The stages run in different rooms, so what they share, such as the
 * chunk list, the chunk count, the biome and the training flag, is kept in globals.
 */
#include "game/levels/level_setup.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"
#include "game/levels/active_region.h"
#include "game/levels/biome_settings.h"
#include "game/levels/biome_writers.h"
#include "game/levels/board_grid.h"
#include "game/levels/chunk_selection.h"
#include "game/levels/farm_units_writer.h"
#include "game/levels/food_web_structure.h"
#include "game/levels/forest_units_writer.h"
#include "game/levels/level_table.h"
#include "game/menus/room_navigation.h"
#include "game/shell/colour_theme.h"
#include "game/shell/game_log.h"
#include "game/species/level_biomes.h"
#include "game/units/food_web.h"
#include "game/units/player_animal.h"
#include "game/units/unit_vocalisation.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/time_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Element;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kLevelSetupScript = "kzl_Script_LevelSetup";
constexpr int kThemeSetup = 0;
constexpr int kLoadingStep = 1;
constexpr int kBoardBuild = 2;
constexpr double kLevelWhiteBlend = 16777215;
// Has two uses: as the first element of LevelChunkNameArr it says that no rooms are chosen yet,
// and as LevelChunkCount it says that the reading is done.
constexpr double kChunkListReset = 999999999;
constexpr double kLevelChoiceBlendRatio = 0.4;  // level 7's
constexpr int kBorderHProperty = 5;             // the older view setter's codes
constexpr int kBorderVProperty = 6;
// The value of LevelRoomColor that stands for no background colour.
constexpr double kNoRoomColour = -4;
constexpr double kQAScoreShortfall = 100;
constexpr double kOpeningCallTimeoutFactor = 4;
constexpr double kOpeningCallVolume = 0.48;
constexpr double kThemeTableLevel = 49;  // the level whose build, with Diagn, writes the theme-colour file
constexpr double kTutorialPosition = -100;

bool LevelSetupDiagn(kzl::Scope& s) { return static_cast<bool>(Value(s.Global(var::Diagn))); }

// Relies on the level table having a row for each level below kLevelCount, since the row is used
// without a test.
void FillThemeColours(kzl::Scope& s) {
    for (int level = 0; level < kLevelCount; ++level) {
        s.Global(var::LevelThemeColorArr).SetElement(level, FindLevelRow(level)->themeColour);
    }
}

// CreateChunkArray with one argument per section, the picks of the row drawn leftmost first.
void ChooseChunks(kzl::Scope& s, const std::array<SectionSpec, kLevelSections>& sections) {
    std::array<Value, kLevelSections> specs;
    // The picks are drawn in a loop because C++ leaves the order of evaluating call arguments
    // open; here the random sequence is used up in section order.
    for (int i = 0; i < kLevelSections; ++i) {
        const SectionSpec& section = sections[i];
        specs[i] = section.isPick ? fn::choose(s, section.spec, section.pickHigh) : Value(section.spec);
    }
    // These pointers lead into specs, which therefore has to live until the call returns.
    std::array<TaggedValue*, kLevelSections> arguments;
    for (int i = 0; i < kLevelSections; ++i) arguments[i] = specs[i].Raw();
    Value answer(0.0);
    kzl_Script_CreateChunkArray(s.self, s.other, *answer.Raw(), kLevelSections, arguments.data());
}

// Once per loading of a level. A level without a row keeps the default biome and chooses no chunk room.
void ChooseLevel(kzl::Scope& s) {
    if (LevelSetupDiagn(s)) kzl::CallScript(s, kzl_Script_ILog, "Level Setup Started");
    const Value level = s.Global(var::CfgLevel);
    // The default by parity is set even if a row replaces it below. Its choose call also takes a
    // random number before the chunk picks, so skipping it would change the rooms that a given
    // seed yields.
    if (static_cast<bool>(kzl::CallScript(s, kzl_Script_IsEven, level))) {
        kzl::CallScript(s, kzl_Script_SetLevelBiom, level_biome::kGreenForest, fn::choose(s, 1, 0), kLevelWhiteBlend);
    } else {
        kzl::CallScript(s, kzl_Script_SetLevelBiom, level_biome::kArctic, fn::choose(s, 0, 2, 3), kLevelWhiteBlend);
    }
    const std::optional<LevelRow> row = FindLevelRow(level.Real());
    if (!row) return;
    kzl::CallScript(s, kzl_Script_SetLevelBiom, row->biome, row->subBiome, kLevelWhiteBlend);
    // LevelSetup works out IsGameTrainMode before it calls this function, so the flag already
    // belongs to the current level.
    const bool training = level == 0 && s.Global(var::IsGameTrainMode) == 1;
    ChooseChunks(s, training ? TrainingSections() : row->sections);
    // Both adjustments have to follow SetLevelBiom, which sets these globals for the biome. It
    // would overwrite an earlier change, and it also keeps the extra prey from adding up over
    // repeated loads.
    if (level == 0) s.Global(var::LevelMaxPrey) = s.Global(var::LevelMaxPrey) + 1;
    if (level == 7) s.Global(var::LevelBlendRatio) = kLevelChoiceBlendRatio;
}

// One section per step: the runner goes to the next chosen chunk room, and after the last one to the game room.
void ReadNextChunk(kzl::Scope& s, const Value& p) {
    Value room = -1;
    if (LevelSetupDiagn(s)) {
        kzl::CallScript(s, kzl_Script_DLog, p + "Chunk num: ", s.Global(var::LevelChunkCount),
                        Value(" at ") + kzl::CallScript(s, kzl_Script_GetTodayString));
    }
    if (s.Global(var::LevelChunkCount) < s.Global(var::LevelMaxSections)) {
        const auto section = static_cast<int32_t>(Value(s.Global(var::LevelChunkCount)).Int64());
        room = Element(s.Global(var::LevelChunkNameArr), section);
        // From here on the count is the section's number from 1: the room at index 2 is logged as
        // 3, in the error line below too.
        s.Global(var::LevelChunkCount) = s.Global(var::LevelChunkCount) + 1;
        kzl::CallScript(s, kzl_Script_TLog, p + "Reading Room Chunk: ", s.Global(var::LevelChunkCount),
                        " Of MaxSections:", s.Global(var::LevelMaxSections), " room_id:", room);
    } else {
        // Marks the reading as done. The mark is larger than any real section count, so a further
        // step would come to this branch again.
        s.Global(var::LevelChunkCount) = kChunkListReset;
        room = rooms::RoomGame;
        kzl::CallScript(s, kzl_Script_TLog, p + "Game Room Levels Created");
    }
    if (room != -1 && static_cast<bool>(fn::room_exists(s, room))) {
        s.Global(var::HeartBeat) = s.Global(var::HeartBeat) + fn::irandom_range(s, 1, 100);
        kzl::CallScript(s, kzl_Script_RoomGoto, room);
        return;
    }
    kzl::CallScript(s, kzl_Script_ELog, p + " No Room was found in Level: ", s.Global(var::CfgLevel), " Section: ",
                    s.Global(var::LevelChunkCount));
}

// One biome's scripts: tiles is called twice, with pass 1 before the units and pass 3 after them,
// and units once per section with the section's number.
struct BiomeWriters {
    int biome;
    CompiledScript tiles;
    CompiledScript units;
};

// The farm alone has its own units writer; the other biomes share the forest's. A biome code
// without a row here leaves the board unfilled and writes an error line.
constexpr BiomeWriters kBiomeWriters[] = {
    {level_biome::kGreenForest, kzl_Script_Lev_ForestGreen_Tiles, kzl_Script_Lev_Forest_Units},
    {level_biome::kArctic, kzl_Script_Lev_ForestArctic_Tiles, kzl_Script_Lev_Forest_Units},
    {level_biome::kFarm, kzl_Script_Lev_ForestFarm_Tiles, kzl_Script_Lev_ForestFarm_Units},
    {level_biome::kCave, kzl_Script_Lev_Cave_Tiles, kzl_Script_Lev_Forest_Units},
    {level_biome::kVolcano, kzl_Script_Lev_Volcano_Tiles, kzl_Script_Lev_Forest_Units},
    {level_biome::kSwamp, kzl_Script_Lev_Swamp_Tiles, kzl_Script_Lev_Forest_Units},
    {level_biome::kDesert, kzl_Script_Lev_Desert_Tiles, kzl_Script_Lev_Forest_Units},
};

// The biome's writer prepares the board (pass 1), its units writer fills each section, and the writer finishes the
// look (pass 3).
void RunBiomeWriters(kzl::Scope& s, const Value& p) {
    for (const BiomeWriters& writers : kBiomeWriters) {
        if (s.Global(var::LevelBiom) != writers.biome) continue;
        kzl::CallScript(s, writers.tiles, 1);
        // The counter is the global itself, so the writers can read the current section from it. A
        // writer that changed it would skip or repeat sections, and during pass 3 it equals
        // LevelMaxSections.
        for (s.Global(var::LevelSection) = 0; s.Global(var::LevelSection) < s.Global(var::LevelMaxSections);
             s.Global(var::LevelSection) = s.Global(var::LevelSection) + 1) {
            kzl::CallScript(s, writers.units, Value(s.Global(var::LevelSection)));
        }
        kzl::CallScript(s, writers.tiles, 3);
        return;
    }
    kzl::CallScript(s, kzl_Script_ELog, p + "Diagn: Biom Not Found: ", s.Global(var::LevelBiom));
}

// The show flag is set first and then read back, so the colour is passed on only when it is shown
// and the -4 for none does not reach the background as a colour.
void ShowRoomColour(kzl::Scope& s) {
    const Value colour = s.Global(var::LevelRoomColor);
    kzl::CallScript(s, kzl_Script___background_set_showcolour, colour != kNoRoomColour ? 1 : 0);
    if (static_cast<bool>(kzl::CallScript(s, kzl_Script___background_get_showcolour))) {
        kzl::CallScript(s, kzl_Script___background_set_colour, colour);
    }
}

void LogChosenChunks(kzl::Scope& s) {
    const Value chunks = s.Global(var::LevelChunkNameArr);
    const int64_t count = fn::array_length_1d(s, chunks).Int64();
    for (int32_t i = 0; i < count; ++i) {
        kzl::CallScript(s, kzl_Script_ILog,
                        Value("Sect: ") + fn::string(s, i) + " rM: " + fn::room_get_name(s, Element(chunks, i)));
    }
}

// Without a player's animal the line carries an empty tag.
void LogNewGame(kzl::Scope& s) {
    Value tag = "";
    WithEach(s, s.Global(var::PlayerInst), kLevelSetupScript,
             [&](kzl::Scope& player) { tag = player.Self(var::_Tag); });
    kzl::CallScript(s, kzl_Script_ILog, Value("New Game Started: ") + kzl::CallScript(s, kzl_Script_GetTodayString) +
                                            " " + tag + " At Level: " + fn::string(s, s.Global(var::CfgLevel)));
}

// The writers come first because the later steps work on the board they fill. The player's animal
// comes with the units: if no writer matches the biome, the blocks run on PlayerInst do nothing
// and the build still reaches its last line.
void BuildBoard(kzl::Scope& s, const Value& p) {
    RunBiomeWriters(s, p);
    kzl::CallScript(s, kzl_Script_SetupPathfinding);
    kzl::CallScript(s, kzl_Script_SetPlayerExitXY);
    // Given an object, instance_destroy removes all its instances. The corrals stay until the
    // units, the pathfinding and the exit are done.
    fn::instance_destroy(s, objects::ObjInvisibleCorral);
    kzl::CallScript(s, kzl_Script___view_set, kBorderHProperty, 0, s.Global(var::LevelHBorder));
    kzl::CallScript(s, kzl_Script___view_set, kBorderVProperty, 0, s.Global(var::LevelVBorder));
    ShowRoomColour(s);
    kzl::CallScript(s, kzl_Script_OptimizeDoruzuLists);
    kzl::CallScript(s, kzl_Script_CreateFoodWebStructure, 1);
    kzl::CallScript(s, kzl_Script_LevelRoomSpawn, 1);
    if (static_cast<bool>(Value(s.Global(var::TestQATimeout)))) {
        WithEach(s, s.Global(var::PlayerInst), kLevelSetupScript, [](kzl::Scope& player) {
            // Puts the player just short of the exit: with 1000 points required the score starts
            // at 900.
            player.Self(var::_PlayerScore) = player.Global(var::LevelExitScoreRequired) - kQAScoreShortfall;
        });
    }
    if (LevelSetupDiagn(s)) LogChosenChunks(s);
    // Removing an earlier tutorial controller first keeps a second build from leaving two of them.
    fn::instance_destroy(s, objects::ObjGameTrain);
    if (static_cast<bool>(Value(s.Global(var::IsGameTrainMode)))) {
        kzl::CallScript(s, kzl_Script_instance_create, kTutorialPosition, kTutorialPosition, objects::ObjGameTrain);
    }
    s.Global(var::TotPointsTemp) = s.Global(var::CfgTotPoints);
    // The animal's opening call, with a timeout of four times its own maximum: 30 becomes 120.
    WithEach(s, s.Global(var::PlayerInst), kLevelSetupScript, [](kzl::Scope& player) {
        kzl::CallScript(player, kzl_Script_UnitVocalize, Value(player.Self(var::_VoiceSound)),
                        kOpeningCallTimeoutFactor * player.Self(var::_UnitVoiceTimeoutMax), kOpeningCallVolume);
    });
    // Writes out the table that type 0 filled, so that stage has to have run before.
    if (LevelSetupDiagn(s) && s.Global(var::CfgLevel) == kThemeTableLevel) {
        kzl::CallScript(s, kzl_Script_WriteCfgThemeColors, Value(s.Global(var::CfgThemeColorFile)),
                        Value(s.Global(var::LevelThemeColorArr)));
    }
    LogNewGame(s);
}

}  // namespace

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, kLevelSetupScript);
    const Value type = Argument(argc, args, 0);
    const Value p = Value("@LevelSetup(") + fn::string(s, type) + ")";
    if (type == kThemeSetup) {
        FillThemeColours(s);
        return Return(result, 0);
    }
    // Unknown types are turned away before the first global is written, which is why this test
    // stands above the training flag.
    if (type != kLoadingStep && type != kBoardBuild) {
        kzl::CallScript(s, kzl_Script_ELog, p, " Incorrect Level Type");
        return Return(result, 0);
    }
    // Worked out anew in both stages, as the choice of chunks and the tutorial controller depend
    // on it. Training asked for at a level other than 0 gives 0.
    s.Global(var::IsGameTrainMode) =
        s.Global(var::CfgGameTrain) == 1 && s.Global(var::CfgLevel) == 0 ? 1 : 0;
    if (type == kLoadingStep) {
        // The first element stands for the whole list: once rooms are chosen, later steps only
        // read them, until the list is reset. The step that chooses also enters the first room.
        if (Element(s.Global(var::LevelChunkNameArr), 0) == kChunkListReset) ChooseLevel(s);
        ReadNextChunk(s, p);
    } else {
        BuildBoard(s, p);
    }
    return Return(result, 0);
}
