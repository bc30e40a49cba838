/*
 * Saves the step copy of the input to a file once per step, or loads it back in place of live
 * input. One field list, walked by Fields, drives both directions: the encoder copies each field
 * into a fixed-size frame and the decoder copies it out again, so the two cannot disagree on the
 * layout. The open file and the two mode flags are shared by all calls, and IO_OpenRecording must
 * run before frames are written or read.
 */
#include "input/io_recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/runner_globals.h"
#include "input/io_state.h"

namespace {

std::FILE* g_file = nullptr;
bool g_recording = false;
bool g_playingBack = false;

// The frame is the step copy's fields in order, each little-endian like the machine.
class FrameWriter {
public:
    explicit FrameWriter(uint8_t* out) : m_out(out) {}
    // No bounds are checked here: the field sizes visited by Fields must add up to
    // kRecordFrameSize, or the copy runs past the frame.
    void Put(const void* data, size_t size) {
        std::memcpy(m_out, data, size);
        m_out += size;
    }

private:
    uint8_t* m_out;
};

class FrameReader {
public:
    explicit FrameReader(const uint8_t* in) : m_in(in) {}
    void Take(void* data, size_t size) {
        std::memcpy(data, m_in, size);
        m_in += size;
    }

private:
    const uint8_t* m_in;
};

// Visits every field of a frame in its order with a (pointer, size) callback.
template <typename Visit>
void Fields(Visit visit) {
    // The visiting order is the file format. Moving, adding or resizing a field shifts all that
    // follow it, breaks existing recordings and invalidates the offsets in the header.
    IOState& s = io::step;
    visit(&s.lastChar, sizeof s.lastChar);
    visit(s.keyboardString, sizeof s.keyboardString);
    visit(&s.lastKey, sizeof s.lastKey);
    visit(&s.currentKey, sizeof s.currentKey);
    visit(s.keyDown, sizeof s.keyDown);
    visit(s.keyReleased, sizeof s.keyReleased);
    visit(s.keyPressed, sizeof s.keyPressed);
    visit(s.lastButton, sizeof s.lastButton);
    visit(s.button, sizeof s.button);
    visit(s.buttonDown, sizeof s.buttonDown);
    visit(s.buttonReleased, sizeof s.buttonReleased);
    visit(s.buttonPressed, sizeof s.buttonPressed);
    visit(s.wheelUp, sizeof s.wheelUp);
    visit(s.wheelDown, sizeof s.wheelDown);
    visit(&io::cursorScreenX, sizeof io::cursorScreenX);
    visit(&io::cursorScreenY, sizeof io::cursorScreenY);
    visit(&io::mouseX, sizeof io::mouseX);
    visit(&io::mouseY, sizeof io::mouseY);
}

// The game goes on without the file; whoever started it learns why on stderr.
std::FILE* OpenOrSay(const std::string& name, const char* mode, const char* what) {
    std::FILE* file = std::fopen(name.c_str(), mode);
    if (file == nullptr) {
        std::fprintf(stderr, "Unable to open the %s file %s: %s\n", what, name.c_str(), std::strerror(errno));
    }
    return file;
}

}  // namespace

void IO_OpenRecording() {
    // Has to come first, as closing also resets both mode flags that are set next.
    IO_CloseRecording();
    g_playingBack = runner::Playback;
    g_recording = runner::Recording && !g_playingBack;
    if (g_playingBack) {
        g_file = OpenOrSay(runner::PlaybackFile, "rb", "playback");
    } else if (g_recording) {
        g_file = OpenOrSay(runner::RecordFile, "w+b", "recording");
    }
    // Must precede the first read or write on the stream, as setvbuf requires.
    if (g_file != nullptr) std::setvbuf(g_file, nullptr, _IONBF, 0);
}

void IO_CloseRecording() {
    if (g_file != nullptr) std::fclose(g_file);
    g_file = nullptr;
    g_recording = g_playingBack = false;
}

bool IO_RecordingActive() { return g_recording; }
bool IO_PlayingBack() { return g_playingBack; }

void IO_RecordFrame() {
    if (g_file == nullptr) return;
    uint8_t frame[kRecordFrameSize];
    IO_EncodeFrame(frame);
    std::fwrite(frame, 1, sizeof frame, g_file);
    std::fflush(g_file);
}

void IO_PlaybackFrame() {
    if (g_file == nullptr) return;
    uint8_t frame[kRecordFrameSize];
    // A short read leaves before decoding, so a partial frame never reaches the step copy.
    // IO_Update has already cleared the one-step flags by then, so held keys stay held and presses
    // do not repeat.
    if (std::fread(frame, 1, sizeof frame, g_file) != sizeof frame) return;
    IO_DecodeFrame(frame);
    // Device 0 follows the recorded pointer, so the events of the instances under it replay as they ran.
    io::deviceX[0] = io::mouseX;
    io::deviceY[0] = io::mouseY;
}

void IO_EncodeFrame(uint8_t (&frame)[kRecordFrameSize]) {
    FrameWriter writer(frame);
    Fields([&](const void* data, size_t size) { writer.Put(data, size); });
}

void IO_DecodeFrame(const uint8_t (&frame)[kRecordFrameSize]) {
    FrameReader reader(frame);
    Fields([&](void* data, size_t size) { reader.Take(data, size); });
}
