/*
 * Drives the configuration scripts against a sandboxed save folder and checks what ends up in the
 * file and in the game's global variables. The fixture sets the limits and first values before
 * each test; a test then plants a file or leaves the folder empty, calls Start to create or load
 * it, and runs the script under test. Calling Start again within one test plays the part of a
 * restart, so values checked after it are expected to come from the file. The last test instead
 * swaps two window built-ins for recorders to see what the loaded settings ask for.
 */
#include "game/shell/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/shell/level_access.h"
#include "game/testing/game_sounds.h"
#include "game/testing/replaced_builtins.h"

namespace config_file_test {

using kzl::Value;

// What the window was asked for.
std::vector<double> FullScreenAsked;
std::vector<std::string> CaptionsAsked;
// A replacement takes the plain signature of a built-in and so has nowhere to keep its calls
// except the vectors at namespace level.
void SetFullScreen(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    FullScreenAsked.push_back(Value_GetReal(&args[0]));
}
void SetCaption(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CaptionsAsked.emplace_back(game_testing::Text(Value(&args[0])));
}

const std::string kFile = "Thicket_Saga.cfg";

class ConfigFile : public game_testing::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        Global(var::Debug) = 0;
        Global(var::Diagn) = 0;
        // The two limits are relied on later: a level of 80 is cut to 49, and the score lists run
        // from CfgAccScr0 to CfgAccScr12.
        Global(var::MaxLevels) = 50;
        Global(var::MaxDoruzusSel) = 13;
        Run(kzl_Script_MainCfgInit);
    }
    // A start of the game as the main object makes it: first values, then the file.
    void Start() {
        Run(kzl_Script_MainCfgInit);
        Run(kzl_Script_MainCreateCfg);
    }
    // Reads the file afresh on each call; with no file there the text is "<missing>", which one
    // test compares against.
    std::string File() const { return TempSandbox::Read(sandbox.SaveFolder() + kFile); }
    // The line must be followed by a carriage return and line feed, so a file with bare line feeds
    // would not match.
    bool FileHolds(const std::string& line) const { return File().find(line + "\r\n") != std::string::npos; }
    std::string Text(var::Slot slot) { return game_testing::Text(Global(slot)); }
    // The text a list holding one 0 is stored as.
    static std::string OneZeroList() {
        // The expected text comes from the same built-in list writer, so the tests need not spell
        // out its encoding.
        const Value list = game_testing::List({0});
        const core_testing::Result text = core_testing::Call("ds_list_write", {core_testing::Arg(*list.Raw())});
        return game_testing::Text(Value(&text.v));
    }
    // revLine is inserted as it stands and must bring its own line ending; an empty one leaves the
    // CfgIniRev key out of the header altogether.
    static std::string Header(const std::string& id, const std::string& revLine, const std::string& user) {
        return "[Durnwhale]\r\nCfgGameId=\"" + id + "\"\r\n" + revLine + "CfgUserSect=\"" + user + "\"\r\n";
    }
    // Only the name and the sound are written, so a planted player lacks all the other keys and
    // must still load.
    static std::string Player(int n, const std::string& name, int sound) {
        return "[Player" + std::to_string(n) + "]\r\nCfgPlayerName=\"" + name + "\"\r\nCfgSound=\"" +
               std::to_string(sound) + "\"\r\n";
    }
};

TEST_F(ConfigFile, AFirstStartWritesTheDefaultFileAndLoadsItsPlayer) {
    Start();
    EXPECT_TRUE(FileHolds("[Durnwhale]"));
    EXPECT_TRUE(FileHolds("CfgUserSect=\"Player0\""));
    EXPECT_TRUE(FileHolds("CfgGameRev=\"0.960000\""));
    EXPECT_TRUE(FileHolds("CfgIniRev=\"1.000000\""));
    EXPECT_TRUE(FileHolds("[Player0]"));
    EXPECT_TRUE(FileHolds("CfgPlayerName=\"Enter Your Name\""));
    EXPECT_TRUE(FileHolds("CfgSound=\"50\""));
    EXPECT_TRUE(FileHolds("CfgMusic=\"50\""));
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(FileHolds("CfgAccScr" + std::to_string(i) + "=\"" + OneZeroList() + "\""));
    EXPECT_FALSE(FileHolds("CfgAccScr13=\"" + OneZeroList() + "\""));
    const std::string file = File();
    // Each line feed must follow a carriage return. The test at > 0 comes first so that a line
    // feed at the very start fails instead of reading before the string.
    for (size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && file[at - 1] == '\r') << at;
    }
    EXPECT_EQ(Number(var::CfgFileIO), 1);
    // The default player's section has just been created, yet this does not count as a new user; a
    // newly typed name does set the flag.
    EXPECT_EQ(Number(var::NewUserFlag), 0);
    EXPECT_EQ(Number(var::CfgGameQuality), 1);
    EXPECT_EQ(Text(var::CfgPlayerName), "Enter Your Name");
}

// A header is accepted with revision 1 or with no revision line, and rejected with 2 or 0. The
// game id must match exactly, including case, unlike player names.
TEST_F(ConfigFile, AForeignOrOutdatedHeaderHasTheFileRebuilt) {
    const struct {
        std::string id, revLine;
        bool kept;
    } cases[] = {{"Thicket Saga", "CfgIniRev=\"2.000000\"\r\n", false},
                 {"Thicket Saga", "CfgIniRev=\"0.000000\"\r\n", false},
                 {"Thicket Saga", "", true},
                 {"Thicket Saga", "CfgIniRev=\"1.000000\"\r\n", true},
                 {"thicket saga", "CfgIniRev=\"1.000000\"\r\n", false},
                 {"", "", false}};
    for (const auto& c : cases) {
        // Each case overwrites the file left by the one before, so a rebuilt file cannot affect
        // the next row.
        sandbox.PutSaveFile(kFile, Header(c.id, c.revLine, "Player1") + Player(1, "Kite", 70));
        Start();
        EXPECT_EQ(Number(var::CfgFileIO), 1) << c.id << c.revLine;
        EXPECT_EQ(Text(var::CfgPlayerName), c.kept ? "Kite" : "Enter Your Name") << c.id << c.revLine;
        EXPECT_EQ(Number(var::CfgSound), c.kept ? 70 : 50) << c.id << c.revLine;
        // Rebuilding drops the old players from the disk too, not just from the loaded settings.
        EXPECT_EQ(File().find("Kite") != std::string::npos, c.kept) << c.id << c.revLine;
        // A rebuilt file keeps the section the rejected header named.
        EXPECT_TRUE(FileHolds("CfgGameId=\"Thicket Saga\"")) << c.id << c.revLine;
        EXPECT_TRUE(FileHolds("CfgUserSect=\"Player1\"")) << c.id << c.revLine;
    }
}

TEST_F(ConfigFile, PlayersAreFoundByNameInAnyCaseOrGivenTheFirstFreeSection) {
    // Sections 0, 1 and 3 are taken, which leaves a gap at 2 for the new name further down.
    sandbox.PutSaveFile(kFile, Header("Thicket Saga", "", "Player0") + Player(0, "Ann", 10) + Player(1, "Kite", 20) +
                                   Player(3, "Bo", 30));
    Start();
    EXPECT_EQ(Text(var::CfgPlayerName), "Ann");
    EXPECT_EQ(Run(kzl_Script_MainCfgReadUser, "", "kite").Real(), 1);
    EXPECT_EQ(Text(var::CfgPlayerName), "Kite");
    EXPECT_EQ(Text(var::CfgUserSect), "Player1");
    EXPECT_EQ(Number(var::CfgSound), 20);
    EXPECT_EQ(Number(var::NewUserFlag), 0);
    EXPECT_TRUE(FileHolds("CfgUserSect=\"Player1\""));
    // Both empty: the current section again.
    Global(var::CfgSound) = 90;
    EXPECT_EQ(Run(kzl_Script_MainCfgReadUser, "", "").Real(), 1);
    // The 90 set in memory was never written, so reading the section again brings back the 20 from
    // the file.
    EXPECT_EQ(Number(var::CfgSound), 20);
    // A new name takes the first free section, with the defaults.
    EXPECT_EQ(Run(kzl_Script_MainCfgReadUser, "", "Dee").Real(), 1);
    // The gap is filled before any number past the last section: with 0, 1 and 3 in use, the new
    // player gets 2.
    EXPECT_EQ(Text(var::CfgUserSect), "Player2");
    EXPECT_EQ(Text(var::CfgPlayerName), "Dee");
    EXPECT_EQ(Number(var::CfgSound), 50);
    EXPECT_EQ(Number(var::NewUserFlag), 1);
    EXPECT_TRUE(FileHolds("[Player2]"));
    EXPECT_EQ(game_testing::Text(Value(Run(kzl_Script_MainCfgReadUserSect, "BO", 1))), "Player3");
    // An empty name and an unknown one both give an empty section name, so a caller can tell them
    // from a match.
    EXPECT_EQ(game_testing::Text(Value(Run(kzl_Script_MainCfgReadUserSect, "", 1))), "");
    EXPECT_EQ(game_testing::Text(Value(Run(kzl_Script_MainCfgReadUserSect, "Nobody", 1))), "");
}

TEST_F(ConfigFile, ANewNameIsRefusedWhenEverySectionIsTaken) {
    std::string file = Header("Thicket Saga", "", "Player5");
    // Numbers 0 to 98 fill all 99 sections. Each sound equals its section number, so a sound of 5
    // shows that Player5 is loaded.
    for (int n = 0; n < 99; ++n) file += Player(n, "P" + std::to_string(n), n);
    sandbox.PutSaveFile(kFile, file);
    Start();
    // Taken after Start, so that anything written while loading is not mistaken for a change made
    // by the refused name.
    const std::string before = File();
    EXPECT_EQ(Run(kzl_Script_MainCfgReadUser, "", "Newcomer").Real(), 0);
    EXPECT_TRUE(Printed("@MainCfgReadUser() User List is full"));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Text(var::CfgPlayerName), "P5");
    EXPECT_EQ(Text(var::CfgUserSect), "Player5");
    EXPECT_EQ(Number(var::CfgSound), 5);
}

TEST_F(ConfigFile, NothingIsWrittenBeforeAValidFileWasRead) {
    // Only the first values have been set here, without MainCreateCfg. The update returns 0,
    // creates no file and leaves both flags at 1, so the changes remain pending; a successful
    // write drops them to 0.
    EXPECT_EQ(Run(kzl_Script_MainCfgUpdate, 1, 1).Real(), 0);
    EXPECT_EQ(File(), "<missing>");
    EXPECT_EQ(Number(var::CfgUpdateHdr), 1);
    EXPECT_EQ(Number(var::CfgUpdateUsr), 1);
}

TEST_F(ConfigFile, APlayersProgressReadsBackAfterARestart) {
    Start();
    Run(kzl_Script_SetSound, 70);
    // Setting level 3 first makes the list grow with zeros, and level 1 then fills its own place,
    // giving 0, 40, 0, 150.
    Run(kzl_Script_MainSetGameLevelAccess, 2, 3, 150);
    Run(kzl_Script_MainSetGameLevelAccess, 2, 1, 40);
    Global(var::CfgLastLevels).SetElement(2, 3);
    Global(var::CfgLastLevels).SetElement(12, 7);
    Global(var::CfgStatTotalGameTime) = 12.7;
    Global(var::CfgFullScreen) = 0;
    Run(kzl_Script_MainCfgUpdate, 1, 1);
    EXPECT_EQ(Number(var::CfgUpdateHdr), 0);
    EXPECT_EQ(Number(var::CfgUpdateUsr), 0);
    Start();
    EXPECT_EQ(Number(var::CfgSound), 70);
    EXPECT_EQ(Number(var::CfgFullScreen), 0);
    // The fraction does not survive the file: 12.7 reads back as 12.
    EXPECT_EQ(Number(var::CfgStatTotalGameTime), 12);
    std::vector<double> lastLevels(13, 0);
    lastLevels[2] = 3;
    lastLevels[12] = 7;
    EXPECT_EQ(game_testing::Numbers(Global(var::CfgLastLevels)), lastLevels);
    std::vector<double> scores;
    for (const Value& v : game_testing::Items(kzl::Element(Global(var::CfgAccScr), 2))) scores.push_back(v.Real());
    EXPECT_EQ(scores, (std::vector<double>{0, 40, 0, 150}));
    EXPECT_EQ(game_testing::Items(kzl::Element(Global(var::CfgAccScr), 0)).size(), 1u);
}

TEST_F(ConfigFile, ANameIsStoredWithoutCharactersThatWouldBreakItsLine) {
    Start();
    // The quote, the tab and the delete character are dropped and the letters around them close up
    // to "Kite".
    Run(kzl_Script_MainCfgWriteUser, "Ki\"t\te\x7f");
    EXPECT_EQ(Text(var::CfgPlayerName), "Kite");
    EXPECT_TRUE(FileHolds("CfgPlayerName=\"Kite\""));
    // Forty characters are cut to the 32 of kStoredNameLength, and the restart shows that the cut
    // name is what the file holds.
    Run(kzl_Script_MainCfgWriteUser, std::string(40, 'a').c_str());
    Start();
    EXPECT_EQ(Text(var::CfgPlayerName), std::string(32, 'a'));
}

// A typed name is looked up as it would be stored, so a player whose name loses characters in the file still
// finds their own section; a name with nothing left is the guest's.
TEST_F(ConfigFile, ATypedNameFindsTheSectionStoredUnderItsCleanedForm) {
    Start();
    const struct {
        std::string typed;
        const char* section;
        std::string stored;
    } cases[] = {
        {"Ki\"te", "Player1", "Kite"},  // a new player
        {"ki\tTE", "Player1", "Kite"},
        {std::string(40, 'a'), "Player2", std::string(32, 'a')},  // a new player
        {std::string(41, 'A'), "Player2", std::string(32, 'a')},
        {"\"\x01", "Player0", "Enter Your Name"},
    };
    // The rows depend on their order: the first creates Player1 and the third Player2, and the row
    // after each must find that section again. Forty-one capital A's are cut to 32 and match
    // regardless of case, while the stored lower-case spelling stays.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_MainCfgReadUser, "", c.typed.c_str()).Real(), 1) << c.typed;
        EXPECT_EQ(Text(var::CfgUserSect), c.section) << c.typed;
        EXPECT_EQ(Text(var::CfgPlayerName), c.stored) << c.typed;
    }
    // Five typed names may add only two sections.
    EXPECT_FALSE(FileHolds("[Player3]"));
}

TEST_F(ConfigFile, DefaultsReleaseTheScoreListsTheyReplace) {
    // The list made after the defaults is numbered alike each time only when the replaced lists were released.
    const auto nextList = [] {
        // The probe list is destroyed at once, so that measuring does not itself shift the next
        // number.
        const core_testing::Result list = core_testing::Call("ds_list_create");
        core_testing::Call("ds_list_destroy", {core_testing::Arg(list.v)});
        return list.v.real;
    };
    Run(kzl_Script_MainCfgDefaultUser);
    const double first = nextList();
    Run(kzl_Script_MainCfgDefaultUser);
    Run(kzl_Script_MainCfgDefaultUser);
    EXPECT_EQ(nextList(), first);
}

TEST_F(ConfigFile, ASaveAreaThatCannotTakeTheFileIsReported) {
    // A folder in the file's place: the file can neither be read nor created.
    sandbox.PutSaveFile(kFile + "/blocker", "");
    Start();
    EXPECT_EQ(Number(var::CfgFileIO), 0);
    EXPECT_TRUE(Printed("@MainCreateCfg Cfg File not usable, progress is not saved: "));
    EXPECT_TRUE(Printed(kFile));
    EXPECT_EQ(Text(var::CfgPlayerName), "Enter Your Name");
    // With the file unusable, an update must pass without raising an error.
    Run(kzl_Script_MainCfgUpdate, 1, 1);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(ConfigFile, TheLoadedSettingsAreHandedToTheirSetters) {
    game_testing::ReplacedBuiltins machine;
    machine.Replace("window_set_fullscreen", SetFullScreen);
    machine.Replace("window_set_caption", SetCaption);
    FullScreenAsked.clear();
    CaptionsAsked.clear();
    // Start comes before the assignments below, since loading the file would overwrite them.
    Start();
    Global(var::TextGameLabel) = "Thicket";
    Global(var::InputBoxNameInst) = -4;
    Global(var::CfgFullScreen) = 0;
    Global(var::CfgLevel) = 80;
    Global(var::CfgGameSpeed) = 1;
    Global(var::CfgSound) = 70;
    Global(var::CfgMusic) = 2;
    Global(var::CfgKeyboard) = 5;
    EXPECT_EQ(Run(kzl_Script_MainCfgApply).Real(), 0);
    EXPECT_EQ(FullScreenAsked, std::vector<double>{0});
    EXPECT_EQ(CaptionsAsked, std::vector<std::string>{"Thicket"});
    // With MaxLevels at 50 the highest level is 49, so 80 is brought down to it.
    EXPECT_EQ(Number(var::CfgLevel), 49);
    EXPECT_EQ(Number(var::CfgKeyboard), 1);
    EXPECT_EQ(Number(var::SPEED_WALK), 2);
    // The stored sound runs in hundredths of the gain: 70 becomes 0.7.
    EXPECT_DOUBLE_EQ(Number(var::CfgSoundGain), 0.7);
    EXPECT_EQ(Number(var::CfgMusic), 0);
    EXPECT_EQ(Playing(26) + Playing(33), 0);
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace config_file_test
