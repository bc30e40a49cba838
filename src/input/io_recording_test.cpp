// The recording file: a frame per step at its fixed size and offsets, the game's event records between the frames,
// played back in place of the live input (the last frame's held keys staying held), and the virtual keys that act
// on the step copy.
#include "input/io_recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/event_record.h"
#include "core/ibuffer.h"
#include "core/testing/captured_stdout.h"
#include "core/runner_globals.h"
#include "core/testing/temp_files.h"
#include "input/gui_point.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "platform/game_window.h"

namespace io_recording_test {

int32_t ReadS32(const uint8_t* bytes) {
    int32_t n;
    std::memcpy(&n, bytes, sizeof n);
    return n;
}

class RecordingTest : public testing::Test {
protected:
    void SetUp() override {
        m_file = (std::filesystem::temp_directory_path() / ("io_recording_" + std::to_string(::getpid()))).string();
    }
    void TearDown() override {
        IO_End();
        runner::Recording = runner::Playback = false;
        std::filesystem::remove(m_file);
    }
    void Start(bool playback) {
        runner::Recording = !playback;
        runner::Playback = playback;
        runner::RecordFile = runner::PlaybackFile = m_file;
        IO_Init();
        io::firstRead = false;
    }
    std::string m_file;
};

TEST_F(RecordingTest, AFrameHoldsTheStepCopyAndThePointerAtTheirOffsets) {
    Start(false);
    lastMouseX = -7;  // left of the window while dragging
    lastMouseY = 33;
    IO_OnKeyDown('Q', 0, false);
    IO_OnChar('q');
    IO_OnMouseDown(3, -7, 33);
    IO_OnWheelUp();
    IO_Update();
    IO_Update();
    IO_End();
    ASSERT_EQ(std::filesystem::file_size(m_file), 2u * kRecordFrameSize);

    std::FILE* file = std::fopen(m_file.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    uint8_t frame[kRecordFrameSize];
    ASSERT_EQ(std::fread(frame, 1, sizeof frame, file), sizeof frame);
    std::fclose(file);
    const struct {
        int32_t offset, value;
    } fields[] = {
        {0, 'q'}, {4, 'q'}, {8, 0}, {4104, 'Q'}, {4108, 'Q'}, {4880, 3}, {4920, 3}, {kRecordMouseXOffset, -7},
        {kRecordMouseYOffset, 33},
    };
    for (const auto& f : fields) EXPECT_EQ(ReadS32(frame + f.offset), f.value) << "offset " << f.offset;
    const struct {
        int32_t offset;
        uint8_t value;
    } flags[] = {
        {4112 + 'Q', 1}, {4624 + 'Q', 1}, {4368 + 'Q', 0}, {4960 + 2, 1}, {5020 + 2, 1}, {4990 + 2, 0}, {5050, 1},
        {5060, 0},
    };
    for (const auto& f : flags) EXPECT_EQ(frame[f.offset], f.value) << "offset " << f.offset;
}

TEST_F(RecordingTest, PlaybackReplacesTheLiveInputAndKeepsTheLastFrameAtTheEnd) {
    Start(false);
    IO_OnKeyDown('W', 0, false);
    IO_Update();
    IO_OnMouseDown(1, 5, 6);
    IO_OnMouseUp(1, 5, 6);  // a quick click: pressed in this step, released in the next
    IO_Update();
    IO_Update();
    IO_End();

    Start(true);
    IO_OnKeyDown('Z', 0, false);  // live input is not read while playing back
    IO_Update();
    EXPECT_EQ(IO_KeyPressed('W'), 1);
    EXPECT_EQ(IO_KeyDown('Z'), 0);
    IO_Update();
    EXPECT_EQ(IO_KeyPressed('W'), 0);
    EXPECT_EQ(IO_KeyDown('W'), 1);
    EXPECT_EQ(Mouse_CheckButtonPressed(1, 0), 1);
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonReleased(1, 0), 1);
    IO_Update();  // past the end: held keys stay held, the one-step flags are gone
    EXPECT_EQ(IO_KeyDown('W'), 1);
    EXPECT_EQ(Mouse_CheckButtonReleased(1, 0), 0);
    EXPECT_EQ(IO_KeyDown('Z'), 0);
}

// A frame whose fields hold what live input never leaves there ends playback: the step copy keeps the last good
// frame, a console line names the file, and the frames after it are not read.
TEST_F(RecordingTest, ADamagedFrameEndsPlaybackWithAConsoleLine) {
    Start(false);
    IO_OnKeyDown('W', 0, false);
    IO_OnChar('w');
    IO_Update();
    IO_Update();
    IO_OnKeyDown('E', 0, false);
    IO_Update();
    IO_End();
    std::FILE* file = std::fopen(m_file.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    uint8_t recorded[3 * kRecordFrameSize];
    ASSERT_EQ(std::fread(recorded, 1, sizeof recorded, file), sizeof recorded);
    std::fclose(file);

    const uint32_t letter = 'a';
    const uint32_t pastUnicode = 0x110000;
    const int32_t key256 = 256, button4 = 4, signedBelowByte = -129;
    const uint8_t flag2 = 2;
    const struct {
        const char* name;
        int32_t offset;
        const void* value;
        size_t size;
        int32_t copies;  // the value written this many times one after another
    } damage[] = {
        {"typed text without its terminating zero", 4, &letter, 4, 1025},
        {"typed code point past U+10FFFF", 8, &pastUnicode, 4, 1},
        {"last character past U+10FFFF", 0, &pastUnicode, 4, 1},
        {"last character below a signed byte", 0, &signedBelowByte, 4, 1},
        {"current key past 255", 4108, &key256, 4, 1},
        {"last button past 3", 4880 + 4 * 9, &button4, 4, 1},
        {"button past 3", 4920, &button4, 4, 1},
        {"key flag 2", 4112 + 200, &flag2, 1, 1},
        {"wheel flag 2", 5069, &flag2, 1, 1},
    };
    for (const auto& d : damage) {
        uint8_t frames[sizeof recorded];
        std::memcpy(frames, recorded, sizeof frames);
        uint8_t* second = frames + kRecordFrameSize;
        for (int32_t k = 0; k < d.copies; ++k) std::memcpy(second + d.offset + k * d.size, d.value, d.size);
        file = std::fopen(m_file.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(frames, 1, sizeof frames, file);
        std::fclose(file);

        Start(true);
        IO_Update();
        const std::string console = CapturedStdout(IO_Update);
        EXPECT_NE(console.find("Input playback stopped: frame 2 of " + m_file + " is damaged"), std::string::npos)
            << d.name << ": " << console;
        EXPECT_STREQ(IO_GetKeyboardString(), "w") << d.name;
        EXPECT_EQ(IO_GetCurrentKey(), 'W') << d.name;
        EXPECT_EQ(IO_KeyDown('W'), 1) << d.name;
        IO_Update();
        EXPECT_EQ(IO_KeyDown('E'), 0) << d.name << ": the frame after the damaged one was read";
        IO_End();
    }
}

// An event record written during a step lands between that step's frame and the next; playback passes over such
// records, and a damaged one ends the playback.
TEST_F(RecordingTest, PlaybackPassesOverEventRecordsAndStopsAtADamagedOne) {
    Start(false);
    IO_OnKeyDown('W', 0, false);
    IO_Update();
    Record_WriteEvent("%s", "x");
    IO_OnKeyUp('W', 0);
    IO_Update();
    IO_End();
    const std::string recorded = core_testing::ReadFile(m_file);
    const std::string record("EVNT\1\0\0\0x", 9);
    ASSERT_EQ(recorded.size(), 2u * kRecordFrameSize + record.size());
    EXPECT_EQ(recorded.substr(kRecordFrameSize, record.size()), record);

    const std::string first = recorded.substr(0, kRecordFrameSize);
    const std::string second = recorded.substr(kRecordFrameSize + record.size());
    const struct {
        const char* name;
        std::string rest;  // after the first frame
        bool secondPlayed;
    } cases[] = {
        {"one record", record + second, true},
        {"two records, one empty", record + std::string("EVNT\0\0\0\0", 8) + second, true},
        {"a record longer than any event text", std::string("EVNT\0\2\0\0", 8) + std::string(512, 'k') + second,
         false},
        {"a header cut short by the end of the file", "EVNT\1", false},
    };
    for (const auto& c : cases) {
        std::FILE* file = std::fopen(m_file.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string bytes = first + c.rest;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        Start(true);
        IO_Update();
        EXPECT_EQ(IO_KeyPressed('W'), 1) << c.name;
        IO_Update();
        EXPECT_EQ(IO_KeyReleased('W'), c.secondPlayed ? 1 : 0) << c.name;
        EXPECT_EQ(IO_KeyDown('W'), c.secondPlayed ? 0 : 1) << c.name;
        IO_End();
    }
}

TEST_F(RecordingTest, AFileThatCannotBeOpenedIsNamedOnStderrAndTheGameGoesOn) {
    const std::string missing = m_file + "/missing/input.rec";
    const struct {
        bool playback;
        const char* said;
    } cases[] = {
        {false, "Unable to open the recording file "},
        {true, "Unable to open the playback file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        runner::Recording = !c.playback;
        runner::Playback = c.playback;
        runner::RecordFile = runner::PlaybackFile = missing;
        testing::internal::CaptureStderr();
        IO_Init();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.said + missing + ": No such file or directory\n");
        io::firstRead = false;
        IO_OnKeyDown('K', 0, false);
        IO_Update();
        IO_Update();
        // Playback mode still stands in for the live input, with nothing to play.
        EXPECT_EQ(IO_KeyDown('K'), c.playback ? 0 : 1);
        EXPECT_FALSE(std::filesystem::exists(missing));
        IO_End();
    }
}

// A pointer pressed on an entry: pressed on the first step, held while it stays, released when it leaves.
TEST(VirtualKeys, AnyOfTheTableEntriesActsAsItsKeyOrButton) {
    IO_Init();
    io::firstRead = false;
    VirtualKeyTable* table = VirtualKeys();
    ASSERT_NE(table, nullptr);
    VirtualKey& high = table->entries[100];  // beyond the first 32 entries
    high = VirtualKey{kVirtualKeyInUse, 100, 10, 10, 20, 20, 10, 10, 0, 0, 'K', 0};
    VirtualKey& button = table->entries[3];
    button = VirtualKey{kVirtualKeyInUse, 3, 50, 50, 60, 60, 10, 10, 0, 0, 0, 2};

    const struct {
        bool down;
        int32_t x, y;
        int pressed, held, released, buttonPressed;
    } steps[] = {
        {true, 15, 15, 1, 0, 0, 0},   // the step it becomes covered: pressed only
        {true, 15, 15, 0, 1, 0, 0},   // still covered: held
        {true, 55, 55, 0, 0, 1, 1},   // moved onto the button entry
        {false, 55, 55, 0, 0, 0, 0},  // lifted
    };
    for (const auto& s : steps) {
        if (s.down) IO_OnMouseDown(1, s.x, s.y);
        else IO_OnMouseUp(1, s.x, s.y);
        PointerRecords_CopyForFrame();
        IO_Update();
        EXPECT_EQ(IO_KeyPressed('K'), s.pressed) << s.x;
        EXPECT_EQ(IO_KeyDown('K'), s.held) << s.x;
        EXPECT_EQ(IO_KeyReleased('K'), s.released) << s.x;
        EXPECT_EQ(IO_ButtonPressed(2, 0), s.buttonPressed) << s.x;
    }
    IO_End();
}

// Entries are in GUI units: with the GUI layer drawn at twice its size, a pointer at window (30, 30) is at GUI
// (15, 15); the window point (15, 15) of the unscaled entry misses it.
TEST(VirtualKeys, PointersAreTestedInGuiUnits) {
    IO_Init();
    io::firstRead = false;
    const Matrix4x4 unscaled = guiInverseTransform;
    guiInverseTransform.m[0] = guiInverseTransform.m[5] = 0.5f;
    VirtualKeys()->entries[0] = VirtualKey{kVirtualKeyInUse, 0, 10, 10, 20, 20, 10, 10, 0, 0, 'G', 0};
    const struct {
        int32_t x, y;
        int pressed;
    } steps[] = {{15, 15, 0}, {30, 30, 1}, {41, 30, 0}};
    for (const auto& s : steps) {
        IO_OnMouseDown(1, s.x, s.y);
        PointerRecords_CopyForFrame();
        IO_Update();
        EXPECT_EQ(IO_KeyPressed('G') | IO_KeyDown('G'), s.pressed) << s.x;
        IO_OnMouseUp(1, s.x, s.y);
        PointerRecords_CopyForFrame();
        IO_Update();
    }
    guiInverseTransform = unscaled;
    IO_End();
}

TEST(VirtualKeys, SavedTablesRoundTripAndTooManyEntriesAreRefused) {
    IO_Init();
    VirtualKeys()->entries[7] = VirtualKey{kVirtualKeyInUse, 7, 1, 2, 4, 6, 3, 4, 9, 8, 'J', 0};
    IBuffer saved(64, eBuffer_Grow, 1);
    IO_WriteVirtualKeys(&saved);
    EXPECT_EQ(saved.usedSize, 8 + kVirtualKeyCount * 44);
    IO_RemoveAllVirtualKeys();
    saved.Seek(eBuffer_SeekStart, 0);
    ASSERT_TRUE(IO_ReadVirtualKeys(&saved));
    EXPECT_EQ(VirtualKeys()->entries[7].key, 'J');
    EXPECT_EQ(VirtualKeys()->entries[7].flags, kVirtualKeyInUse);

    const struct {
        int32_t version, count;
    } refused[] = {{852, 129}, {851, 1}, {852, -1}, {852, 2}};  // the last is cut short
    for (const auto& r : refused) {
        IBuffer buffer(64, eBuffer_Grow, 1);
        buffer.WriteBytes(&r.version, 4, 1);
        buffer.WriteBytes(&r.count, 4, 1);
        buffer.Seek(eBuffer_SeekStart, 0);
        EXPECT_FALSE(IO_ReadVirtualKeys(&buffer)) << r.version << " " << r.count;
        EXPECT_EQ(VirtualKeys()->count, kVirtualKeyCount);
    }
    IO_End();
}

}  // namespace io_recording_test
