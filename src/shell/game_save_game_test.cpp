// Whole-game saves in a running game: a counter object walks one pixel a step and scores a point; the test saves,
// lets the game run on, changes what a save must restore, and loads. The saved file's bytes, the restored world,
// and the refusals (a damaged or truncated save, a second load in one step, a missing buffer) are checked. Each
// test uses file names of its own: the tests run at once in processes that share the game's save area.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "core/testing/test_values.h"
#include "core/testing/wait_until.h"
#include "files/load_save.h"
#include "input/io_state.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/game_save.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

namespace game_save_game_test {

constexpr int32_t kCounterId = 100001;

void CounterStep(CInstance* self, CInstance*) {
    self->x += 1;
    run::score += 1;
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjCounter_Step_0", CounterStep, nullptr}};

VariableRecord* g_noVariables[] = {nullptr};

// One global variable, one instance variable.
void SaveLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr,        0, 1, 1, static_cast<int32_t>(std::size(kFunctions)), g_noVariables,
                             kzl::BuiltinSlots(), kFunctions, &ScriptTraceHead};
}

std::vector<uint8_t> CounterGame() {
    TestGame game;
    game.header.gameId = 7;
    datafile::ObjectDefinition counter;
    counter.name = "ObjCounter";
    counter.events = {datafile::ObjectEvent{EVENT_STEP, 0, 0}};
    game.objects = {counter};
    datafile::RoomInfo room = TestRoom("room0", {0}, kCounterId);
    room.instances[0].x = 10;
    room.instances[0].y = 20;
    game.rooms = {room};
    game.header.roomOrder = {0};
    return game.Build();
}

TaggedValue* Global() { return ZARaziduRira_GetSlot(GlobalObject, 0); }

float CounterX() {
    const CInstance* counter = Instance_FindById(kCounterId);
    return counter != nullptr ? counter->x : -1;
}

int32_t InstanceCount() {
    int32_t n = 0;
    for (const CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) ++n;
    return n;
}

std::vector<uint8_t> SaveFileBytes(const char* name) {
    std::ifstream file(LoadSave_WritePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteSaveFile(const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(LoadSave_WriteFile(name, bytes.data(), static_cast<int32_t>(bytes.size())));
}

class GameSaveGame : public ::testing::Test {
protected:
    void SetUp() override {
        m_harness = std::make_unique<RunnerHarness>(CounterGame(), SaveLink);
        ASSERT_TRUE(m_harness->Started());
        m_harness->RunFrames(3);
    }
    void TearDown() override { EXPECT_EQ(m_harness->End(), 0); }

    std::unique_ptr<RunnerHarness> m_harness;
};

TEST_F(GameSaveGame, TheFileStartsWithTheFormatNumberAndTheGameId) {
    GameSave_File("header.sav");
    const std::vector<uint8_t> bytes = SaveFileBytes("header.sav");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{0x54, 3, 0, 0, 7, 0, 0, 0}));
}

TEST_F(GameSaveGame, ALoadRestoresTheRoomItsInstancesTheGlobalsAndTheScoreAtTheNextStep) {
    Value_SetString(Global(), "before");
    TaggedValue caption;
    Value_MakeString(&caption, "Points");
    SharedString_Unref(run::captionScore);
    run::captionScore = caption.str;
    const float savedX = CounterX();
    const double savedScore = run::score;
    GameSave_File("restore.sav");

    m_harness->RunFrames(5);
    Value_SetString(Global(), "after");
    Command_CreateInstance(0, 50, 50);
    SharedString_Unref(run::captionScore);
    run::captionScore = nullptr;
    ASSERT_EQ(InstanceCount(), 2);

    ASSERT_TRUE(GameLoad_File("restore.sav"));
    EXPECT_EQ(CounterX(), savedX + 5) << "a load waits for the next step";
    m_harness->RunFrames(1);
    // The saved world came back, then its step ran once.
    EXPECT_EQ(InstanceCount(), 1);
    EXPECT_EQ(CounterX(), savedX + 1);
    EXPECT_EQ(Instance_FindById(kCounterId)->y, 20);
    EXPECT_EQ(run::score, savedScore + 1);
    EXPECT_STREQ(Value_GetStringText(Global()), "before");
    ASSERT_NE(run::captionScore, nullptr);
    EXPECT_STREQ(run::captionScore->text, "Points");
    EXPECT_STREQ(run::captionLives != nullptr ? run::captionLives->text : "", "") << "no caption: an empty one";
}

// A key held when the load applies is let go: the load clears the keyboard and mouse state, as a room that
// replaces the world from a save would otherwise see keys pressed in the game left behind.
TEST_F(GameSaveGame, ALoadClearsTheKeyboardAndMouse) {
    constexpr int kKey = 65;
    GameSave_File("input.sav");
    io::incoming.keyDown[kKey] = 1;
    m_harness->RunFrames(1);
    ASSERT_EQ(io::step.keyDown[kKey], 1) << "held without a load";
    ASSERT_TRUE(GameLoad_File("input.sav"));
    m_harness->RunFrames(1);
    EXPECT_EQ(io::step.keyDown[kKey], 0);
    EXPECT_EQ(io::incoming.keyDown[kKey], 0);
}

TEST_F(GameSaveGame, ADamagedOrTruncatedSaveChangesNothing) {
    GameSave_File("good.sav");
    const std::vector<uint8_t> good = SaveFileBytes("good.sav");
    std::vector<uint8_t> otherFormat = good;
    otherFormat[0] = 0x55;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 12);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 40);

    for (const std::vector<uint8_t>* bytes : {&otherFormat, &truncated, &headerOnly}) {
        SCOPED_TRACE(bytes->size());
        Value_SetString(Global(), "kept");
        m_harness->RunFrames(2);
        const float x = CounterX();
        const double score = run::score;
        WriteSaveFile("bad.sav", *bytes);
        ASSERT_TRUE(GameLoad_File("bad.sav"));
        m_harness->RunFrames(1);
        EXPECT_EQ(CounterX(), x + 1);
        EXPECT_EQ(run::score, score + 1);
        EXPECT_STREQ(Value_GetStringText(Global()), "kept");
    }
    const std::string log = m_harness->ConsoleLog();
    size_t warnings = 0;
    for (size_t at = log.find("WARNING: Game load failed, the saved game is damaged"); at != std::string::npos;
         at = log.find("WARNING: Game load failed, the saved game is damaged", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 3u);
}

TEST_F(GameSaveGame, ASecondLoadInOneStepIsRefusedAndTheFirstApplies) {
    GameSave_File("first.sav");
    const float firstX = CounterX();
    m_harness->RunFrames(4);
    GameSave_File("second.sav");

    EXPECT_TRUE(GameLoad_File("first.sav"));
    EXPECT_FALSE(GameLoad_File("second.sav"));
    EXPECT_FALSE(GameLoad_File("missing.sav"));
    EXPECT_FALSE(GameLoad_File(nullptr));
    m_harness->RunFrames(1);
    EXPECT_EQ(CounterX(), firstX + 1);
    const std::string log = m_harness->ConsoleLog();
    EXPECT_NE(log.find("WARNING: Load game being ignored due to load game already queued\n"), std::string::npos);
    EXPECT_NE(log.find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
    EXPECT_NE(log.find("WARNING: Game load failed,  not found\n"), std::string::npos);
}

TEST_F(GameSaveGame, BufferSavesWriteAtThePositionAndLoadFromIt) {
    const int32_t handle = Buffer_Create(64, eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(handle);
    buffer->Seek(eBuffer_SeekStart, 16);
    ASSERT_TRUE(GameSave_Buffer(handle));
    const float savedX = CounterX();
    m_harness->RunFrames(3);

    buffer->Seek(eBuffer_SeekStart, 16);
    ASSERT_TRUE(GameLoad_Buffer(handle));
    m_harness->RunFrames(1);
    EXPECT_EQ(CounterX(), savedX + 1);
    EXPECT_NE(Buffer_Get(handle), nullptr) << "the script's buffer stays the script's";

    Buffer_Free(handle);
    EXPECT_FALSE(GameLoad_Buffer(handle));
    EXPECT_NE(m_harness->ConsoleLog().find("WARNING: No buffer available for " + std::to_string(handle) + "\n"),
              std::string::npos);
    EXPECT_FALSE(GameSave_Buffer(handle));
}

// A save has no references, so an array held by two cells is saved at both, and a chain of arrays each holding the
// next one twice grows twofold a level. At depth 12, in a global and in an instance variable, the save holds it whole
// and the load brings it back; at depth 30 (36 GB) the save is refused at once with an error: no file is written and
// a buffer's position stays where it was, where the save once ran for minutes.
TEST_F(GameSaveGame, AChainOfArraysHoldingTheNextTwiceIsSavedWholeOrRefusedAtOnce) {
    TaggedValue* variable = ZARaziduRira_GetSlot(Instance_FindById(kCounterId), 0);
    for (TaggedValue* slot : {Global(), variable}) {
        TaggedValue chain = test_values::DiamondChain(12);
        Value_Release(slot);
        *slot = chain;
    }
    GameSave_File("diamonds.sav");
    for (TaggedValue* slot : {Global(), variable}) Value_SetString(slot, "after");
    ASSERT_TRUE(GameLoad_File("diamonds.sav"));
    m_harness->RunFrames(1);
    variable = ZARaziduRira_GetSlot(Instance_FindById(kCounterId), 0);
    EXPECT_TRUE(test_values::IsDiamondChain(Global(), 12));
    EXPECT_TRUE(test_values::IsDiamondChain(variable, 12));

    core_testing::RunUnderHangGuard("saving chains of diamonds", [&] {
        for (TaggedValue* slot : {Global(), variable}) {
            SCOPED_TRACE(slot == Global() ? "global" : "instance variable");
            TaggedValue chain = test_values::DiamondChain(30);
            Value_Release(slot);
            *slot = chain;
            GameSave_File("refused.sav");
            EXPECT_FALSE(LoadSave_SaveFileExists("refused.sav"));
            const int32_t handle = Buffer_Create(64, eBuffer_Grow, 1);
            Buffer_Get(handle)->Seek(eBuffer_SeekStart, 16);
            EXPECT_FALSE(GameSave_Buffer(handle));
            EXPECT_EQ(Buffer_Get(handle)->Seek(eBuffer_SeekRelative, 0), 16);
            Buffer_Free(handle);
            Value_SetString(slot, "small");
        }
    });
    EXPECT_NE(m_harness->ConsoleLog().find("Unable to save the game: it does not fit in the buffer"),
              std::string::npos);
    // A reported error marks the run as failed; the game itself went on.
    EXPECT_EQ(runner::ExitCode, 1);
    runner::ExitCode = 0;
}

// The handle of a queued buffer may be freed and given to another buffer before the step: the load still reads
// the buffer it was given.
TEST_F(GameSaveGame, AQueuedBufferLoadReadsTheBufferAsItWasWhenQueued) {
    const int32_t handle = Buffer_Create(64, eBuffer_Grow, 1);
    ASSERT_TRUE(GameSave_Buffer(handle));
    const float savedX = CounterX();
    m_harness->RunFrames(3);

    Buffer_Get(handle)->Seek(eBuffer_SeekStart, 0);
    ASSERT_TRUE(GameLoad_Buffer(handle));
    Buffer_Free(handle);
    const int32_t reused = Buffer_Create(64, eBuffer_Grow, 1);
    EXPECT_EQ(reused, handle) << "the freed handle is given out again";
    Buffer_Get(reused)->WriteBytes("not a saved game", 1, 16);
    Buffer_Get(reused)->Seek(eBuffer_SeekStart, 0);
    m_harness->RunFrames(1);
    EXPECT_EQ(CounterX(), savedX + 1);
    Buffer_Free(reused);
}

}  // namespace game_save_game_test
