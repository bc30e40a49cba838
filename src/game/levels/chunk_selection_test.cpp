/*
 * Exercises the script that fills the level's list of section rooms. The fixture swaps two room
 * builtins for lookups in a vector of names, so a room index is a position in g_rooms and each
 * test decides which rooms exist by filling that vector. A test seeds the generator, runs the
 * script with one spec per section, and reads the outcome from the global list or the log lines.
 * The loops seed and reset before each run, because the generator and the list both carry over
 * from one run to the next.
 */
#include "game/levels/chunk_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/shared_string.h"
#include "core/value_conversion.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"

namespace chunk_selection_test {

using game_testing::Numbers;
using kzl::Value;

// Marks a list entry that no run has written. It has to differ from the real outcomes, which are
// room indices from 0 up and -1 for a type without rooms.
constexpr double kUnset = 999999999;

// The rooms of the data file as the selection sees them: asset_get_index and room_get_name over a name list, room i
// being the name at i.
std::vector<std::string> g_rooms;

// Answers the name's position in g_rooms, or -1 when the list lacks it. A null text becomes an
// empty name first, as a std::string cannot be built from a null pointer.
void AssetIndex(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = Value_GetStringText(&args[0]);
    const std::string name = text != nullptr ? text : "";
    const auto found = std::find(g_rooms.begin(), g_rooms.end(), name);
    Value_InitReal(&result, found == g_rooms.end() ? -1 : static_cast<double>(found - g_rooms.begin()));
}

void RoomName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const auto index = static_cast<size_t>(Value_GetReal(&args[0]));
    // An index at or past the end of the stock gives a placeholder text instead of a read outside
    // the vector.
    Value_SetString(&result, index < g_rooms.size() ? g_rooms[index].c_str() : "<undefined>");
}

// Rooms "<base>NN" for each serial.
std::vector<std::string> Serials(const std::string& base, std::initializer_list<int> serials) {
    std::vector<std::string> names;
    // Serials below 10 are padded to two digits: 3 gives "03" and 12 stays "12".
    for (int n : serials) names.push_back(base + (n < 10 ? "0" : "") + std::to_string(n));
    return names;
}

class ChunkSelection : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        rooms.Replace("asset_get_index", AssetIndex);
        rooms.Replace("room_get_name", RoomName);
        // The vector lives at namespace level and outlasts a test, so the rooms of the test before
        // are dropped here.
        g_rooms.clear();
        Global(var::LevelMaxSections) = 16;
        Global(var::LevelBiomPrefix) = "RoomFarm_";
        Global(var::DebugRoom) = "";
        Global(var::Diagn) = 0;
        Global(var::MsgLog) = 0;  // every level written
        ResetChunkList();
    }
    // Without this reset, a section that a run leaves alone would still show the room of an
    // earlier run.
    void ResetChunkList() { Global(var::LevelChunkNameArr) = game_testing::Array(std::vector<double>(16, kUnset)); }
    void Seed(double seed) {
        kzl::Scope s(Self(), Self(), "test");
        fn::random_set_seed(s, seed);
    }
    std::vector<double> ChunkList() { return Numbers(Value(Global(var::LevelChunkNameArr))); }
    // The names of the chunk list's rooms.
    std::vector<std::string> Chosen(size_t count) {
        std::vector<std::string> names;
        // An entry that is still unset lies far past the stock, so at() throws and the test fails
        // instead of naming a wrong room.
        for (size_t i = 0; i < count; ++i) names.push_back(g_rooms.at(static_cast<size_t>(ChunkList()[i])));
        return names;
    }
    // The types CreateChunkArray settles for one spec over many seeded runs, via the room chosen.
    std::set<std::string> TypesOf(double spec) {
        std::set<std::string> types;
        // Sixty seeds make it very unlikely that a possible type stays unseen: with three equally
        // likely types, a given one would be missed with a chance of (2/3)^60.
        for (int seed = 1; seed <= 60; ++seed) {
            Seed(seed);
            ResetChunkList();
            Run(kzl_Script_CreateChunkArray, spec);
            // The prefix "RoomFarm_" has nine characters, so position 9 holds the type digit:
            // "RoomFarm_4_00" gives "4".
            types.insert(g_rooms.at(static_cast<size_t>(ChunkList()[0])).substr(9, 1));
        }
        return types;
    }
    std::vector<std::string> LinesWith(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }

    // GoogleTest builds a new fixture object for each test, so SetUp registers both replacements
    // again every time.
    game_testing::ReplacedBuiltins rooms;
};

// Each type from 0 to 5 has exactly one room, so the room chosen reveals the type drawn. A spec of
// 0.2 can give 0, 1 or 2; where the digit is not above the whole part, as in 3.1 and 2.2, only the
// whole part comes out.
TEST_F(ChunkSelection, ASpecWithAFractionDrawsATypeFromItsWholePartToItsFirstDigit) {
    for (int type = 0; type <= 5; ++type) {
        const std::vector<std::string> stock = Serials("RoomFarm_" + std::to_string(type) + "_", {0});
        g_rooms.insert(g_rooms.end(), stock.begin(), stock.end());
    }
    const struct {
        double spec;
        std::set<std::string> types;
    } kCases[] = {
        {1.2, {"1", "2"}}, {4.5, {"4", "5"}}, {0.2, {"0", "1", "2"}}, {3.1, {"3"}}, {2.2, {"2"}}, {3, {"3"}},
    };
    for (const auto& c : kCases) EXPECT_EQ(TypesOf(c.spec), c.types) << c.spec;

    // About half each for 1.2; a whole spec draws nothing besides the shuffle of its candidates.
    int ones = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        Seed(seed);
        ResetChunkList();
        Run(kzl_Script_CreateChunkArray, 1.2);
        ones += g_rooms.at(static_cast<size_t>(ChunkList()[0])) == "RoomFarm_1_00";
    }
    // With an even draw, 200 runs give about 100 ones with a standard deviation near 7, so both
    // bounds lie some four deviations away.
    EXPECT_GT(ones, 70);
    EXPECT_LT(ones, 130);
    kzl::Scope s(Self(), Self(), "test");
    // Both runs start from seed 7, so the next random number matches only if they leave the
    // generator in the same state. An additional draw for the type of a whole spec would shift it.
    Seed(7);
    Run(kzl_Script_CreateChunkArray, 3);
    const Value afterWhole = fn::random(s, 1000);
    Seed(7);
    Run(kzl_Script_GetRandomRoomChunkName, "RoomFarm_", 3, 0);
    EXPECT_EQ(fn::random(s, 1000).Real(), afterWhole.Real());
}

// The misses add up across rooms that are found. With 0, 1 and 5 present, serials 2, 3 and 4 are
// the three misses and 5 is not reached; with 0, 2, 4 and 6, the misses are 1, 3 and 5, so 6 is
// left out.
TEST_F(ChunkSelection, TheSearchStopsAtTheThirdMissingSerial) {
    const struct {
        std::initializer_list<int> present;
        std::set<std::string> candidates;
    } kCases[] = {
        {{0, 1, 3, 4}, {"RoomFarm_2_00", "RoomFarm_2_01", "RoomFarm_2_03", "RoomFarm_2_04"}},
        {{0, 1, 5}, {"RoomFarm_2_00", "RoomFarm_2_01"}},
        {{0, 2, 4, 6}, {"RoomFarm_2_00", "RoomFarm_2_02", "RoomFarm_2_04"}},
    };
    for (const auto& c : kCases) {
        g_rooms = Serials("RoomFarm_2_", c.present);
        std::set<std::string> chosen;
        for (int seed = 1; seed <= 40; ++seed) {
            Seed(seed);
            ResetChunkList();
            Run(kzl_Script_CreateChunkArray, 2);
            chosen.insert(Chosen(1)[0]);
        }
        // Equality checks both directions: no room beyond the stopping point is chosen, and every
        // candidate turns up within the forty seeds.
        EXPECT_EQ(chosen, c.candidates);
    }
}

TEST_F(ChunkSelection, RoomsDoNotRepeatWithinALevelWhileTheStockLasts) {
    g_rooms = Serials("RoomFarm_2_", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    Seed(3);
    EXPECT_EQ(Run(kzl_Script_CreateChunkArray, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2).Real(), 1);
    const std::vector<std::string> chosen = Chosen(16);
    // A set drops duplicates, so sixteen remaining names mean that no room was used twice.
    EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()).size(), 16u);

    // Two rooms and three sections: the third takes the room the shuffle put last, which the level already has.
    g_rooms = Serials("RoomFarm_2_", {0, 1});
    for (int seed = 1; seed <= 10; ++seed) {
        Seed(seed);
        ResetChunkList();
        Run(kzl_Script_CreateChunkArray, 2, 2, 2);
        const std::vector<std::string> three = Chosen(3);
        EXPECT_NE(three[0], three[1]);
        EXPECT_TRUE(three[2] == three[0] || three[2] == three[1]);
    }
}

TEST_F(ChunkSelection, ATypeWithoutRoomsEndsTheSelection) {
    g_rooms = Serials("RoomFarm_0_", {0, 1, 2, 3, 4, 5});
    Global(var::Diagn) = 1;
    Lines().clear();
    // The sixth spec asks for type 3, which has no rooms. Entries 0 to 4 are filled, entry 5
    // becomes -1, the rest stay unset and the answer is 0.
    EXPECT_EQ(Run(kzl_Script_CreateChunkArray, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).Real(), 0);
    const std::vector<double> list = ChunkList();
    for (int i = 0; i < 5; ++i) EXPECT_GE(list[i], 0) << i;
    EXPECT_EQ(list[5], -1);
    for (int i = 6; i < 16; ++i) EXPECT_EQ(list[i], kUnset) << i;
    std::vector<std::string> errors = LinesWith("*ERR*");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("@GetRandomRoomChunkName() Critical: DIAGN: No Room chunk was found using room "
                             "prefix:RoomFarm_ Chunk Type: RoomFarm_3_"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("@CreateChunkArray() Critical: No Room chunk found using prefix:"), std::string::npos);
    EXPECT_NE(errors[1].find("RoomFarm_"), std::string::npos);
    EXPECT_NE(errors[1].find(" Type: "), std::string::npos);
    EXPECT_TRUE(LinesWith("Level Complexity").empty());
}

TEST_F(ChunkSelection, DiagnosticsReportTheLevelsComplexity) {
    Global(var::LevelBiomPrefix) = "RoomGreen_";
    g_rooms = Serials("RoomGreen_3_", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    Global(var::Diagn) = 1;
    Lines().clear();
    EXPECT_EQ(Run(kzl_Script_CreateChunkArray, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3).Real(), 1);
    const std::vector<std::string> complexity = LinesWith("Level Complexity");
    ASSERT_EQ(complexity.size(), 1u);
    EXPECT_NE(complexity[0].find("Diagn @CreateChunkArray() Level Complexity of rooms: 100 %"), std::string::npos);
    // The section number runs straight into the room name in the log, so this text matches section
    // 0 and not section 10.
    EXPECT_EQ(LinesWith("@CreateChunkArray() Room Chunk Selected for section: 0RoomGreen_3_").size(), 1u);
    EXPECT_EQ(LinesWith("@GetRandomRoomChunkName() Room Chunk Selected: RoomGreen_3_").size(), 16u);
}

TEST_F(ChunkSelection, SpecsBeyondTheSectionsAndTheDebugRoom) {
    g_rooms = Serials("RoomFarm_1_", {0, 1, 2, 3});
    g_rooms.push_back("ZRoomGreen");
    Lines().clear();
    // Seventeen specs meet sixteen sections: the surplus one is reported once, and the selection
    // still answers 1.
    EXPECT_EQ(Run(kzl_Script_CreateChunkArray, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1).Real(), 1);
    for (double room : ChunkList()) EXPECT_GE(room, 0);
    const std::vector<std::string> tooMany = LinesWith("Too many inputs. Stopping at ");
    ASSERT_EQ(tooMany.size(), 1u);
    EXPECT_NE(tooMany[0].find("16"), std::string::npos);

    ResetChunkList();
    Global(var::DebugRoom) = "ZRoomGreen";
    Run(kzl_Script_CreateChunkArray, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0);
    // The debug room was added after four others, so its index is 4. Types 0 and 2 have no rooms
    // here, yet their sections get it too.
    for (double room : ChunkList()) EXPECT_EQ(room, 4);

    Lines().clear();
    // The third argument is left out, which gives -4 and one log line in place of a room.
    EXPECT_EQ(Run(kzl_Script_GetRandomRoomChunkName, "RoomFarm_", 1).Real(), -4);
    EXPECT_EQ(LinesWith("@GetRandomRoomChunkName() Not enough params").size(), 1u);
}

}  // namespace chunk_selection_test
