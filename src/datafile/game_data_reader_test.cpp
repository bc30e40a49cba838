/*
 * Builds small game files in memory, damages some of them, and runs them through the reader's two
 * passes to check what is kept, reported or refused. Tests of the passes alone place the built
 * file straight into a GameData; those of RunnerLoadGame write it to a temporary folder and go
 * through the runner's path globals. Results are read from three places: the GameData fields, the
 * calls a RecordingSink has counted or stored, and the captured console text. Chunk loaders, paths
 * and options are process-wide, so the fixture puts them back after each test.
 */
#include "datafile/game_data_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "code_writer.h"
#include "core/printable_text.h"
#include "core/testing/captured_stdout.h"
#include "core/runner_globals.h"
#include "datafile/options_chunk.h"
#include "datafile/testing/game_data_fixture.h"
#include "header_writer.h"
#include "options_writer.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace game_data_reader_test {

using datafile::DataFileWriter;

// Must be the first chunk written, because SecondChunkAt measures from it. The room order 2, 0, 1
// is deliberately unsorted, so a reader that sorted or renumbered the rooms would fail the
// comparison in ReadsBackEveryChunkItKeeps.
void WriteHeaderChunk(DataFileWriter& writer) {
    datafile::HeaderInfo header;
    header.gameName = "Thicket_Saga";
    header.roomOrder = {2, 0, 1};
    header.windowWidth = 800;
    datafile::WriteHeader(writer, header);
}

// The file offset of the chunk after the header's.
uint32_t SecondChunkAt(const GameData& data) {
    // The file starts with 8 bytes of magic and size word, so the header chunk has its tag at 8,
    // its size at 12 and its body at 16. With a body of 100 bytes the next chunk's tag is at 116
    // and its size word at 120.
    uint32_t headerSize = 0;
    data.image.ReadU32(12, headerSize);
    return 16 + headerSize;
}

// Holds the clean-up that the tests share. What they change outlives a GameData, so a test that
// sets another chunk loader or runner global needs a matching reset here.
class GameDataReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // An empty loader clears the entry. This matters for SPRT, whose loader captures a test's
        // local vector by reference: left installed, it would write to a dead variable when a
        // later test loads a sprite chunk.
        GameData_SetChunkLoader("SPRT", {});
        GameData_SetChunkLoader("ROOM", {});
        // A path left here would turn the debug markers on in later tests, one of which expects
        // the first pass to print nothing.
        runner::DebugOutputFile.clear();
        runner::GameFilePath.clear();
        runner::FirstGameFilePath.clear();
        gameOptions = GameOptions();
    }
};

// The size word has to match exactly, so the file is tried with a word one too small and one too
// large. Both passes must refuse it by themselves, since the second does not rely on the first
// having run.
TEST_F(GameDataReaderTest, ReadsNoChunkWhenTheSizeWordDoesNotMatchTheFile) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    datafile::WriteWordList(writer, "GLOB", {1, 2});
    for (int change : {-1, 1}) {
        GameData data;
        UseFile(data, writer);
        // The size word at offset 4 leaves out the 8 bytes before the first chunk. A 200-byte file
        // should say 192, and here says 191 or 193.
        data.image.WriteU32(4, data.image.Size() - 8 + change);
        RecordingSink sink;
        // Both start true, so the false expected below can come only from the calls themselves.
        bool first = true;
        bool second = true;
        const std::string output = CapturedStdout([&] {
            first = Code_Load(data, sink);
            second = LoadGameData(data, sink);
        });
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        // The file holds a valid header and a GLOB chunk, so no registration, no header and an
        // empty list together show that the refusal came before any chunk was read.
        EXPECT_EQ(sink.builtinRegistrations, 0);
        EXPECT_TRUE(sink.headers.empty());
        EXPECT_TRUE(data.globalScriptList.empty());
        EXPECT_EQ(sink.finishes, 0);
        EXPECT_NE(output.find("Damaged game data: the size word says"), std::string::npos) << output;
    }
}

TEST_F(GameDataReaderTest, AFileTooShortForItsHeaderFailsBothPasses) {
    // Magic and size word take 8 bytes. The sizes cover an empty image, one that ends inside the
    // magic, and one that lacks just the last byte of the size word.
    for (size_t size : {0u, 3u, 7u}) {
        GameData data;
        data.image = GameDataImage(std::vector<uint8_t>(size, 0));
        RecordingSink sink;
        CapturedStdout([&] {
            EXPECT_FALSE(Code_Load(data, sink));
            EXPECT_FALSE(LoadGameData_Chunks(data, sink));
        });
    }
}

TEST_F(GameDataReaderTest, ReportsAChunkThatRunsPastTheEndOfTheFile) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    writer.AddChunk("SPRT").Zeros(16);
    GameData data;
    UseFile(data, writer);
    // Only the chunk's own size changes, from 16 to 1000. The file's size word still matches, so
    // the pass gets beyond that check and has to catch the chunk by its bounds.
    data.image.WriteU32(SecondChunkAt(data) + 4, 1000);  // the SPRT body size
    RecordingSink sink;
    const std::string output = CapturedStdout([&] { EXPECT_FALSE(Code_Load(data, sink)); });
    EXPECT_NE(output.find("Damaged chunk SPRT: its 1000 bytes run past the end of the file"), std::string::npos)
        << output;
}

// A damaged file may name a chunk with any bytes, an escape sequence among them: the reports print them escaped,
// never raw to the terminal.
TEST_F(GameDataReaderTest, AChunkTagOutsidePrintableAsciiIsReportedEscaped) {
    const uint32_t clearScreen = 0x4A325B1Bu;  // ESC [ 2 J in file order
    // A tag is printed by two different reports: the bounds check on a chunk that runs too far,
    // and the second pass's message on an unknown chunk. Each round drives one of them with the
    // same tag.
    for (const bool runsPast : {false, true}) {
        SCOPED_TRACE(runsPast ? "runs past the end" : "unknown");
        DataFileWriter writer;
        WriteHeaderChunk(writer);
        writer.AddChunk("ABCD").U32(1);
        GameData data;
        UseFile(data, writer);
        const uint32_t at = SecondChunkAt(data);
        data.image.WriteU32(at, clearScreen);
        if (runsPast) data.image.WriteU32(at + 4, 1000);
        RecordingSink sink;
        // The answers of the two passes are ignored because only the printed text matters here.
        const std::string output = CapturedStdout([&] {
            Code_Load(data, sink);
            LoadGameData_Chunks(data, sink);
        });
        // The doubled backslash makes the expected text hold the four characters \x1B, not the
        // byte. The unknown-chunk report adds the tag word in decimal, here 1244814107.
        const std::string expected = runsPast ? "Damaged chunk \\x1B[2J: its 1000 bytes run past"
                                              : "unknown Chunk \\x1B[2J:" + std::to_string(clearScreen);
        EXPECT_NE(output.find(expected), std::string::npos) << output;
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    }
}

// The same tag appears twice, first without a body and then with one word, so a single file shows
// both the skipping and the handing over. ROOM has no loader and must not make the pass fail.
TEST_F(GameDataReaderTest, SkipsEmptyChunksAndHandsTheOthersToTheirLoaders) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    writer.AddChunk("SPRT");
    writer.AddChunk("SPRT").U32(0xABCD);
    writer.AddChunk("ROOM").U32(7);
    GameData data;
    UseFile(data, writer);
    std::vector<uint32_t> sprites;
    EXPECT_TRUE(GameData_SetChunkLoader("SPRT", [&](ChunkReader& chunk) {
        // The word is pushed whatever the read answers. Had the empty chunk been handed over too,
        // the list would start with an extra 0 and no longer equal the single 0xABCD.
        uint32_t word = 0;
        chunk.ReadU32(0, word);
        sprites.push_back(word);
        // The size a loader sees is that of the body, without the 8 bytes of tag and size word.
        EXPECT_EQ(chunk.Size(), 4u);
    }));
    RecordingSink sink;
    ASSERT_TRUE(LoadGameData_Chunks(data, sink)) << "a known chunk without a loader is passed over";
    EXPECT_EQ(sprites, std::vector<uint32_t>{0xABCD});
}

TEST_F(GameDataReaderTest, AGameWithoutScriptListsKeepsNoneOfTheGameLoadedBefore) {
    DataFileWriter withLists;
    WriteHeaderChunk(withLists);
    datafile::WriteWordList(withLists, "GLOB", {0, 1, 2});
    datafile::WriteWordList(withLists, "ZKEN", {4});
    DataFileWriter without;
    WriteHeaderChunk(without);
    GameData data;
    RecordingSink sink;
    UseFile(data, withLists);
    CapturedStdout([&] { EXPECT_TRUE(LoadGameData_Chunks(data, sink)); });
    EXPECT_EQ(data.globalScriptList, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(data.gameEndScriptList, std::vector<uint32_t>{4});
    // The new file has neither GLOB nor ZKEN, so no chunk loader overwrites the two lists. They
    // can be empty afterwards only if the pass clears them itself.
    data.image = GameDataImage(without.Build());  // the same record, as the runner reloads its one game data
    CapturedStdout([&] { EXPECT_TRUE(LoadGameData_Chunks(data, sink)); });
    EXPECT_TRUE(data.globalScriptList.empty());
    EXPECT_TRUE(data.gameEndScriptList.empty());
}

// GEN8 is refused although it is a known tag, because the reader handles it itself; XYZW is
// refused as unknown. The loader accepted for ROOM is cleared in TearDown.
TEST_F(GameDataReaderTest, TakesLoadersOnlyForTheChunksOfOtherSubsystems) {
    EXPECT_TRUE(GameData_SetChunkLoader("ROOM", [](ChunkReader&) {}));
    EXPECT_FALSE(GameData_SetChunkLoader("GEN8", [](ChunkReader&) {}));
    EXPECT_FALSE(GameData_SetChunkLoader("XYZW", [](ChunkReader&) {}));
}

TEST_F(GameDataReaderTest, AnUnknownChunkFailsTheSecondPassAfterEveryChunkWasRead) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    // The unknown chunk stands before GLOB on purpose: the 3 found in the list later proves that
    // reading went on past it.
    writer.AddChunk("ABCD").U32(1);
    datafile::WriteWordList(writer, "GLOB", {3});
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    bool loaded = true;
    const std::string output = CapturedStdout([&] {
        EXPECT_TRUE(Code_Load(data, sink)) << "the first pass passes unknown chunks over";
        loaded = LoadGameData_Chunks(data, sink);
    });
    EXPECT_FALSE(loaded);
    EXPECT_NE(output.find("unknown Chunk ABCD:" + std::to_string(ChunkTag_Word("ABCD")) + "\n"), std::string::npos)
        << output;
    EXPECT_EQ(data.globalScriptList, std::vector<uint32_t>{3});
    // The closing call to the sink is still made, although the pass answers false. An
    // implementation of LoadFinished therefore cannot take the call as a sign of success.
    EXPECT_EQ(sink.finishes, 1);
}

// Runs the two passes in their start-up order over one file and checks after each what it has
// filled in.
TEST_F(GameDataReaderTest, ReadsBackEveryChunkItKeeps) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    datafile::OptionsInfo options;
    options.constants = {{"VersionMajor", "3"}};
    datafile::WriteOptions(writer, options);
    datafile::WriteWordList(writer, "GLOB", {4, 9});
    datafile::WriteWordList(writer, "ZKEN", {1});
    writer.AddChunk("TPAG").Zeros(12);
    writer.String("first text");
    writer.String("second text");
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    ASSERT_TRUE(Code_Load(data, sink));
    EXPECT_EQ(sink.builtinRegistrations, 1);
    EXPECT_EQ(data.header.gameName, "Thicket_Saga");
    // The constant takes two entries, its name and its value. The order is thus game name 0,
    // VersionMajor 1, its value 2, and the two loose texts 3 and 4.
    ASSERT_EQ(data.stringTable.size(), 5u);  // the game name, the options constant, the two texts
    EXPECT_STREQ(data.stringTable[0], "Thicket_Saga");
    EXPECT_STREQ(data.stringTable[1], "VersionMajor");
    EXPECT_STREQ(data.stringTable[4], "second text");
    // The first pass has read the header, as the game name shows, but the loaded mark belongs to
    // the second pass.
    EXPECT_FALSE(data.headerLoaded);

    ASSERT_TRUE(LoadGameData(data, sink));
    EXPECT_TRUE(data.headerLoaded);
    ASSERT_EQ(sink.headers.size(), 1u);
    EXPECT_EQ(sink.headers[0].roomOrder, (std::vector<uint32_t>{2, 0, 1}));
    EXPECT_EQ(sink.headers[0].windowWidth, 800u);
    EXPECT_EQ(sink.resourceResets, 1);
    EXPECT_EQ(sink.preparations, 1);
    EXPECT_EQ(sink.finishes, 1);
    EXPECT_EQ(gameOptions.versionMajor, 3);
    EXPECT_EQ(data.globalScriptList, (std::vector<uint32_t>{4, 9}));
    EXPECT_EQ(data.gameEndScriptList, std::vector<uint32_t>{1});
    EXPECT_EQ(data.texturePageChunkSize, 12u);
    uint32_t tag = 0;
    // The kept offset is that of the chunk's body, so its tag lies 8 bytes before, ahead of the
    // 4-byte size word.
    data.image.ReadU32(data.texturePageChunk - 8, tag);
    EXPECT_EQ(tag, ChunkTag_Word("TPAG"));
}

TEST_F(GameDataReaderTest, AByteReversedMagicIsStillAnnouncedAndItsChunksAreUnknown) {
    DataFileWriter writer;
    writer.AddChunk("GLOB").U32(0);
    std::vector<uint8_t> file = writer.Build();
    // Bytes 4 to 7, the size word, stay as they were. The file therefore passes the size check and
    // fails later, on the tag GLOB that now reads BOLG.
    std::reverse(file.begin(), file.begin() + 4);
    std::reverse(file.begin() + 8, file.begin() + 12);  // the tag, as a reversed file holds it
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "reader_test_reversed";
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "data.win").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    runner::GameFilePath = (folder / "data.win").string();
    runner::DebugOutputFile = (folder / "debug.txt").string();
    GameData data;
    RecordingSink sink;
    const std::string output = CapturedStdout([&] {
        // An ASSERT that fails inside a lambda leaves just the lambda. The second pass would then
        // be skipped, but the output checks and the removal of the folder below still run.
        ASSERT_TRUE(RunnerLoadGame(data, sink));
        EXPECT_FALSE(LoadGameData_Chunks(data, sink));
    });
    EXPECT_NE(output.find("IFF wad found\n"), std::string::npos) << output;
    EXPECT_NE(output.find("unknown Chunk BOLG"), std::string::npos) << output;
    std::filesystem::remove_all(folder);
}

TEST_F(GameDataReaderTest, PrintsTheMarkersOfBothPassesOnTheDebugConsole) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    datafile::WriteCodeChunk(writer, 17, {});
    datafile::WriteVariableChunk(writer, 17, 0, 0, 0, {}, {}, {});
    GameData data;
    UseFile(data, writer);
    RecordingSink sink;
    // The fixture leaves DebugOutputFile empty, so this first run is the silent case; the same
    // file is then read again with a path set.
    EXPECT_EQ(CapturedStdout([&] { Code_Load(data, sink); }), "") << "silent without -debugoutput";
    runner::DebugOutputFile = (std::filesystem::temp_directory_path() / "reader_test_debug.txt").string();
    const std::string first = CapturedStdout([&] { Code_Load(data, sink); });
    EXPECT_EQ(first,
              "Get Header Information\nInitKZLFunctions\nCode_Load()\nVARI_Load()\n"
              "got 0 global variables\ngot 2 instance variables\ngot 0 local variables\nID_STRG\n");
    const std::string second = CapturedStdout([&] { LoadGameData(data, sink); });
    // rfind with position 0 matches only at the very start, so this checks a prefix. The figures
    // after GEN8 and STRG are left out of the expected texts.
    EXPECT_EQ(second.rfind("LoadGameData()\ninitialise everything!\nProcess Chunk: GEN8   ", 0), 0u) << second;
    EXPECT_NE(second.find("Process Chunk: CODE   4\nProcess Chunk: VARI   32\nProcess Chunk: STRG   "),
              std::string::npos)
        << second;
    std::filesystem::remove(runner::DebugOutputFile);
}

TEST_F(GameDataReaderTest, TheDefaultSinkFindsNoFunctionAndSaysSo) {
    DataFileWriter writer;
    WriteHeaderChunk(writer);
    std::vector<datafile::CodeEntry> entries(1);
    entries[0].bytecode = std::vector<uint8_t>{0, 0, 2, 0x40, 0, 0, 0, 0};
    const datafile::CodeMarks marks = datafile::WriteCodeChunk(writer, 17, entries);
    datafile::WriteFunctionChunk(writer, 17, {{"draw_sprite", {{0, 0}}}}, {}, entries, marks);
    GameData data;
    UseFile(data, writer);
    // The plain base class takes the place of RecordingSink. Its FunctionFind answers -1 for
    // draw_sprite, and its FatalLoadError prints the text that is looked for below.
    GameDataSink sink;
    const std::string output = CapturedStdout([&] {
        // The first pass succeeds because function names are resolved in the second, where the
        // reference fails and stops the load.
        ASSERT_TRUE(Code_Load(data, sink));
        EXPECT_FALSE(LoadGameData_Chunks(data, sink));
    });
    EXPECT_NE(output.find("Error on load\nUnable to find function draw_sprite\n"), std::string::npos) << output;
}

// Adds a folder on disk and headless mode for the tests that need real files beside each other.
class RunnerLoadGameTest : public GameDataReaderTest {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the fixture's tests at once, each in a process of its own.
        m_folder = std::filesystem::temp_directory_path() /
                   (std::string("runner_load_game_test_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left, such as an options.ini that
        // the test without one would then find.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        platform::SetHeadless(true);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_folder);
        platform::SetHeadless(false);
        // The override hides the base version, so the shared clean-up has to be called by name.
        GameDataReaderTest::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (m_folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the caller gets its path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path m_folder;
};

TEST_F(RunnerLoadGameTest, ReadsTheGameFileTheOptionsFileAndTheDebugInformation) {
    DataFileWriter game;
    WriteHeaderChunk(game);
    DataFileWriter debug;
    debug.AddChunk("DBGI").U32(11);
    debug.AddChunk("SCPT").U32(12);
    datafile::ChunkBuilder& inst = debug.AddChunk("INST");
    // The first word is the record count, 2, and the words 5 and 6 follow it.
    for (uint32_t word : {2u, 5u, 6u}) inst.U32(word);
    runner::GameFilePath = Write("data.win", game.Build());
    const std::vector<uint8_t> debugBytes = debug.Build();
    // The debug file is found by the game file's name with another extension: data.win leads to
    // data.derevar.
    Write("data.derevar", debugBytes);
    // An empty file is enough, as the reader reports that it exists and leaves its contents to the
    // sink.
    Write("options.ini", {});
    GameData data;
    RecordingSink sink;
    ASSERT_TRUE(RunnerLoadGame(data, sink));
    EXPECT_EQ(data.image.Size(), game.Build().size());
    EXPECT_EQ(sink.optionsFiles, std::vector<std::string>{(m_folder / "options.ini").string()});
    EXPECT_EQ(runner::FirstGameFilePath, runner::GameFilePath);
    const DebugInfo& info = data.debugInfo;
    uint32_t word = 0;
    EXPECT_TRUE(info.image.ReadU32(info.dbgi, word));
    EXPECT_EQ(word, 11u);
    EXPECT_TRUE(info.image.ReadU32(info.scpt, word));
    EXPECT_EQ(word, 12u);
    EXPECT_EQ(info.instCount, 2u);
    // The kept offset points at the count word, so 5 is at +4 and 6 at +8.
    EXPECT_TRUE(info.image.ReadU32(info.inst + 8, word));
    EXPECT_EQ(word, 6u);
}

TEST_F(RunnerLoadGameTest, WithoutOptionsOrDebugFilesOnlyTheGameIsRead) {
    DataFileWriter game;
    WriteHeaderChunk(game);
    runner::GameFilePath = Write("game.win", game.Build());
    GameData data;
    RecordingSink sink;
    ASSERT_TRUE(RunnerLoadGame(data, sink));
    EXPECT_TRUE(sink.optionsFiles.empty());
    // Offset 0 can stand for an absent chunk because the file's own magic lies there, never a
    // chunk body.
    EXPECT_EQ(data.debugInfo.dbgi, 0u);
    EXPECT_TRUE(Code_Load(data, sink));
}

// The next game of the process (game_restart, game_change) is read into the same tables: a game without start-up
// or end code must not run the record numbers of the one before.
TEST_F(RunnerLoadGameTest, ASecondGameKeepsNothingOfTheFirst) {
    DataFileWriter first;
    WriteHeaderChunk(first);
    datafile::WriteWordList(first, "GLOB", {4, 9});
    datafile::WriteWordList(first, "ZKEN", {1});
    first.AddChunk("TPAG").Zeros(12);
    DataFileWriter debug;
    debug.AddChunk("DBGI").U32(11);
    runner::GameFilePath = Write("first.win", first.Build());
    Write("first.derevar", debug.Build());
    GameData data;
    RecordingSink sink;
    ASSERT_TRUE(RunnerLoadGame(data, sink));
    ASSERT_TRUE(Code_Load(data, sink));
    ASSERT_TRUE(LoadGameData(data, sink));
    // Makes sure the first game really filled the list; otherwise finding it empty after the
    // second game would prove nothing.
    ASSERT_EQ(data.globalScriptList.size(), 2u);

    DataFileWriter second;
    WriteHeaderChunk(second);
    // There is no second.derevar, while first.derevar is still in the folder. The debug
    // information must come out empty, neither kept in memory nor picked up from the other game's
    // file.
    runner::GameFilePath = Write("second.win", second.Build());
    ASSERT_TRUE(RunnerLoadGame(data, sink));
    // Checked before either pass has run on the second game, so the mark must have been dropped by
    // RunnerLoadGame.
    EXPECT_FALSE(data.headerLoaded);
    EXPECT_EQ(data.debugInfo.dbgi, 0u);
    ASSERT_TRUE(Code_Load(data, sink));
    ASSERT_TRUE(LoadGameData(data, sink));
    EXPECT_TRUE(data.globalScriptList.empty());
    EXPECT_TRUE(data.gameEndScriptList.empty());
    EXPECT_EQ(data.texturePageChunk, 0u);
    EXPECT_EQ(data.stringTable.size(), 1u);  // the second game's name alone
}

// The report names the path looked for, and says so when it is a folder.
TEST_F(RunnerLoadGameTest, AMissingGameFileIsReported) {
    std::filesystem::create_directory(m_folder / "folder.win");
    const std::string missing = (m_folder / "missing.win").string();
    const std::string folder = (m_folder / "folder.win").string();
    // A path from the command line may hold a terminal's escape byte: no line writes it raw.
    const std::string escaping = (m_folder / "\x1b[2Jclear.win").string();
    const std::string escaped = (m_folder / "\\x1B[2Jclear.win").string();
    // Four ways to have no game file: a path that does not exist, a folder, a path with an escape
    // byte, and no path at all. The last falls back to data.win beside the executable, so the test
    // needs that file to be absent.
    const struct {
        std::string path;
        std::string report;
    } cases[] = {
        {missing, "Unable to find game!!: " + missing + "\n"},
        {folder, "Unable to find game!!: " + folder + " is a folder, not a game file\n"},
        {escaping, "Unable to find game!!: " + escaped + "\n"},
        {"", "Unable to find game!!: no game file was given (-game FILE) and there is none at " +
                 platform::ExecutableFolder() + "data.win\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        runner::GameFilePath = c.path;
        GameData data;
        RecordingSink sink;
        // In headless mode the message box text goes to stderr, while the failed read is reported
        // on stdout, so the two are captured apart.
        testing::internal::CaptureStderr();
        const std::string output = CapturedStdout([&] { EXPECT_FALSE(RunnerLoadGame(data, sink)); });
        const std::string errors = testing::internal::GetCapturedStderr();
        if (!c.path.empty()) {
            EXPECT_NE(output.find("FAILED to load File " + Text_Printable(c.path)), std::string::npos) << output;
        }
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
        EXPECT_NE(errors.find(c.report), std::string::npos) << errors;
        EXPECT_TRUE(data.image.Empty());
    }
}

TEST(DebugInfoLoad, PassesOverAFileWhoseSizeWordDoesNotMatch) {
    DataFileWriter debug;
    debug.AddChunk("DBGI").U32(1);
    std::vector<uint8_t> bytes = debug.Build();
    // Flipping the lowest bit moves the size word by one. The answer is still true: a mismatched
    // debug file counts as absent, not as damaged.
    bytes[4] ^= 1;
    DebugInfo info;
    EXPECT_TRUE(DebugInfo_Load(info, bytes));
    EXPECT_EQ(info.dbgi, 0u);
}

TEST(DebugInfoLoad, KeepsNothingOfADamagedFile) {
    DataFileWriter debug;
    debug.AddChunk("DBGI").U32(1);
    debug.AddChunk("INST");
    std::vector<uint8_t> bytes = debug.Build();
    // The size word says 2 and two bytes follow, so the chunk fits in the file but cannot hold its
    // 4-byte count.
    bytes.insert(bytes.end(), {'I', 'N', 'S', 'T', 2, 0, 0, 0, 0, 0});  // an INST too short for its count
    // The file's size word must cover the 10 added bytes, or the file would be passed over as in
    // the test above and answer true.
    const uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
    std::memcpy(&bytes[4], &size, 4);
    DebugInfo info;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(DebugInfo_Load(info, bytes));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Damaged chunk INST"), std::string::npos);
    // DBGI came first and was sound, yet it is dropped as well: a failed load leaves no
    // half-filled record.
    EXPECT_EQ(info.dbgi, 0u);
}

}  // namespace game_data_reader_test
