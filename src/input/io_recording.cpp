#include "input/io_recording.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/event_record.h"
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

// The pointer as a frame holds it.
struct FramePointer {
    int32_t cursorScreenX, cursorScreenY, mouseX, mouseY;
};

// Visits every field of a frame in its order with a (pointer, size) callback.
template <typename Visit>
void Fields(IOState& s, FramePointer& p, Visit visit) {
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
    visit(&p.cursorScreenX, sizeof p.cursorScreenX);
    visit(&p.cursorScreenY, sizeof p.cursorScreenY);
    visit(&p.mouseX, sizeof p.mouseX);
    visit(&p.mouseY, sizeof p.mouseY);
}

constexpr int32_t kLargestCodePoint = 0x10FFFF;

bool Flags(const uint8_t* flags, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        if (flags[k] > 1) return false;
    }
    return true;
}

// Only values the live input can leave in the step copy: the typed text ends within its field and holds code
// points, the last character is a code point or a signed byte, the current key a key, buttons 0..3, flags 0 or 1.
bool Plausible(const IOState& s) {
    int32_t length = 0;
    while (length < kKeyboardStringCapacity && s.keyboardString[length] != 0) {
        if (s.keyboardString[length] > static_cast<uint32_t>(kLargestCodePoint)) return false;
        ++length;
    }
    if (length == kKeyboardStringCapacity) return false;
    if (s.lastChar < INT8_MIN || s.lastChar > kLargestCodePoint) return false;
    if (s.currentKey < 0 || s.currentKey >= kKeyCount) return false;
    for (int32_t d = 0; d < kMouseDevices; ++d) {
        if (s.lastButton[d] < 0 || s.lastButton[d] > kMouseButtons) return false;
        if (s.button[d] < 0 || s.button[d] > kMouseButtons) return false;
    }
    return Flags(s.keyDown, sizeof s.keyDown) && Flags(s.keyReleased, sizeof s.keyReleased) &&
           Flags(s.keyPressed, sizeof s.keyPressed) && Flags(&s.buttonDown[0][0], sizeof s.buttonDown) &&
           Flags(&s.buttonReleased[0][0], sizeof s.buttonReleased) &&
           Flags(&s.buttonPressed[0][0], sizeof s.buttonPressed) && Flags(s.wheelUp, sizeof s.wheelUp) &&
           Flags(s.wheelDown, sizeof s.wheelDown);
}

// The game goes on without the file; whoever started it learns why on stderr.
std::FILE* OpenOrSay(const std::string& name, const char* mode, const char* what) {
    std::FILE* file = std::fopen(name.c_str(), mode);
    if (file == nullptr) {
        std::fprintf(stderr, "Unable to open the %s file %s: %s\n", what, name.c_str(), std::strerror(errno));
    }
    return file;
}

// Passes over the event records ahead of the next frame. A damaged record ends the playback: the rest of the
// file is not read.
bool SkipEventRecords() {
    for (;;) {
        uint8_t header[8];
        const size_t got = std::fread(header, 1, sizeof header, g_file);
        if (got < sizeof kEventRecordTag || std::memcmp(header, kEventRecordTag, sizeof kEventRecordTag) != 0) {
            std::fseek(g_file, -static_cast<long>(got), SEEK_CUR);
            return true;
        }
        const uint32_t length = header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint32_t>(header[7]) << 24;
        if (got < sizeof header || length > kEventRecordMaxText ||
            std::fseek(g_file, static_cast<long>(length), SEEK_CUR) != 0) {
            std::fseek(g_file, 0, SEEK_END);
            return false;
        }
    }
}

}  // namespace

void IO_OpenRecording() {
    IO_CloseRecording();
    g_playingBack = runner::Playback;
    g_recording = runner::Recording && !g_playingBack;
    if (g_playingBack) {
        g_file = OpenOrSay(runner::PlaybackFile, "rb", "playback");
    } else if (g_recording) {
        g_file = OpenOrSay(runner::RecordFile, "w+b", "recording");
    }
    if (g_file != nullptr) std::setvbuf(g_file, nullptr, _IONBF, 0);
    // The game's debug events go into the same file, each written at once so that it lands after its step's frame.
    if (g_recording && g_file != nullptr) Record_Open(runner::RecordFile.c_str(), 0);
}

void IO_CloseRecording() {
    if (g_recording) Record_Close();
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
    // Event records may have been appended since the last frame.
    std::fseek(g_file, 0, SEEK_END);
    std::fwrite(frame, 1, sizeof frame, g_file);
    std::fflush(g_file);
}

void IO_PlaybackFrame() {
    if (g_file == nullptr || !SkipEventRecords()) return;
    uint8_t frame[kRecordFrameSize];
    if (std::fread(frame, 1, sizeof frame, g_file) != sizeof frame) return;
    if (!IO_DecodeFrame(frame)) {
        // Nothing after a damaged frame can be trusted to line up: playback stops as at the end of the file.
        releaseConsole.Output("Input playback stopped: frame %ld of %s is damaged\n",
                              std::ftell(g_file) / kRecordFrameSize, runner::PlaybackFile.c_str());
        std::fclose(g_file);
        g_file = nullptr;
        return;
    }
    // Device 0 follows the recorded pointer, so the events of the instances under it replay as they ran.
    io::deviceX[0] = io::mouseX;
    io::deviceY[0] = io::mouseY;
}

void IO_EncodeFrame(uint8_t (&frame)[kRecordFrameSize]) {
    FrameWriter writer(frame);
    FramePointer pointer{io::cursorScreenX, io::cursorScreenY, io::mouseX, io::mouseY};
    Fields(io::step, pointer, [&](const void* data, size_t size) { writer.Put(data, size); });
}

bool IO_DecodeFrame(const uint8_t (&frame)[kRecordFrameSize]) {
    FrameReader reader(frame);
    IOState state;
    FramePointer pointer;
    Fields(state, pointer, [&](void* data, size_t size) { reader.Take(data, size); });
    if (!Plausible(state)) return false;
    io::step = state;
    io::cursorScreenX = pointer.cursorScreenX;
    io::cursorScreenY = pointer.cursorScreenY;
    io::mouseX = pointer.mouseX;
    io::mouseY = pointer.mouseY;
    return true;
}
