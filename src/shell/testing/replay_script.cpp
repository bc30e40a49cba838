/*
 * Turns the text of an input script into a ReplayScript, one ReplayLine for each line that holds
 * an event. Replay_ParseScript cuts off a line at a time, drops its comment, splits it into words,
 * reads the frame and hands the remaining words to ParseEvent, which picks the action and checks
 * its arguments. The first fault ends the parse: the result then holds no lines, only the error
 * with its line number. The words are views into the caller's text, so that text must outlive the
 * call; a shot name is copied out.
 */
#include "shell/testing/replay_script.h"

#include <charconv>
#include <optional>

#include "input/gamepad.h"

namespace {

// Far beyond any run a test makes, and small enough that frame arithmetic cannot overflow.
constexpr int64_t kReplayLastFrame = 1'000'000'000;
constexpr int32_t kReplayPixelLimit = 1'000'000;
constexpr int32_t kReplayLastKey = 255;
constexpr int32_t kReplayLastRoom = 1'000'000;
constexpr size_t kReplayShotNameLimit = 64;

// Carriage return counts as a blank, so a script with CRLF line ends parses the same as one with
// LF.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r') ++at;
        // Trailing blanks bring both positions to the end of the text; the test keeps that from
        // adding an empty word.
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// A whole decimal number in [low, high]; no sign unless low is negative.
std::optional<int64_t> Number(std::string_view word, int64_t low, int64_t high) {
    int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The stop test rejects a number with a tail, such as "12x", where from_chars succeeds after
    // "12". An empty word or a value too large for 64 bits comes back as an error.
    if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
    return value;
}

// Shot names become file names in the shots folder: letters, digits, '-' and '_' only, so none leaves it.
bool SafeShotName(std::string_view name) {
    if (name.empty() || name.size() > kReplayShotNameLimit) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) return false;
    }
    return true;
}

// The event words after the frame; answers what is wrong with them, empty when the line is filled in.
std::string ParseEvent(const std::vector<std::string_view>& w, ReplayLine& line) {
    const size_t n = w.size();
    // Answers false for a missing word as well as a bad one, and leaves out untouched then. The
    // cast loses nothing with the limits above: the largest, 1,000,000,000, still fits 32 bits.
    auto number = [&](size_t index, int64_t low, int64_t high, int32_t& out) {
        const std::optional<int64_t> value = index < n ? Number(w[index], low, high) : std::nullopt;
        if (value) out = static_cast<int32_t>(*value);
        return value.has_value();
    };
    // The caller passes at least one word, so w[0] exists; each test of n must come before w[1]
    // and later words are read.
    if (w[0] == "key" && n == 3 && (w[1] == "down" || w[1] == "up")) {
        line.action = w[1] == "down" ? ReplayAction::kKeyDown : ReplayAction::kKeyUp;
        return number(2, 0, kReplayLastKey, line.first) ? "" : "a key is a virtual-key code from 0 to 255";
    }
    if (w[0] == "mouse" && n == 4 && w[1] == "move") {
        line.action = ReplayAction::kMouseMove;
        const bool inRange = number(2, -kReplayPixelLimit, kReplayPixelLimit, line.first) &&
                             number(3, -kReplayPixelLimit, kReplayPixelLimit, line.second);
        return inRange ? "" : "mouse move takes two whole pixel numbers";
    }
    if (w[0] == "mouse" && n == 3 && (w[1] == "down" || w[1] == "up")) {
        line.action = w[1] == "down" ? ReplayAction::kMouseDown : ReplayAction::kMouseUp;
        return number(2, 1, 3, line.first) ? "" : "a mouse button is 1 (left), 2 (right) or 3 (middle)";
    }
    if (w[0] == "mouse" && n == 3 && w[1] == "wheel" && (w[2] == "up" || w[2] == "down")) {
        line.action = w[2] == "up" ? ReplayAction::kWheelUp : ReplayAction::kWheelDown;
        return "";
    }
    if (w[0] == "pad" && n == 2 && w[1] == "connect") {
        line.action = ReplayAction::kPadConnect;
        return "";
    }
    if (w[0] == "pad" && n == 3 && (w[1] == "down" || w[1] == "up")) {
        line.action = w[1] == "down" ? ReplayAction::kPadDown : ReplayAction::kPadUp;
        return number(2, gp_face1, gp_padr, line.first) ? "" : "a pad button is a code from gp_face1 to gp_padr";
    }
    if (w[0] == "shot" && n == 2) {
        line.action = ReplayAction::kShot;
        line.shotName = std::string(w[1]);
        return SafeShotName(w[1]) ? "" : "a shot name is 1 to 64 letters, digits, '-' or '_'";
    }
    if (w[0] == "expect" && n == 3 && w[1] == "room") {
        line.action = ReplayAction::kExpectRoom;
        return number(2, 0, kReplayLastRoom, line.first) ? "" : "a room is a number from 0";
    }
    if (w[0] == "wait" && n == 5 && w[1] == "room" && w[3] == "max") {
        line.action = ReplayAction::kWaitRoom;
        // The room goes to first and the frame limit to second; a limit of 0 is refused.
        const bool valid = number(2, 0, kReplayLastRoom, line.first) && number(4, 1, kReplayLastFrame, line.second);
        return valid ? "" : "wait room takes a room from 0 and at most frames from 1";
    }
    if (w[0] == "end" && n == 1) {
        line.action = ReplayAction::kEnd;
        return "";
    }
    // A known event with the wrong number of words ends here too: "key down" without a code is an
    // unknown event, while "key down 300" gets the message about the range.
    return "unknown event";
}

}  // namespace

ReplayScript Replay_ParseScript(std::string_view text) {
    ReplayScript script;
    int32_t lineNumber = 0;
    bool ended = false;
    // Captures by reference, so it reports the line being read at the time of the call. Clearing
    // the lines keeps a caller from playing the part before the fault.
    auto fail = [&](const std::string& why) {
        script.lines.clear();
        script.error = "line " + std::to_string(lineNumber) + ": " + why;
        return script;
    };
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view content = text.substr(0, newline);
        // The last line may lack a newline. That case needs its own branch: npos + 1 wraps to 0,
        // and the same line would be read forever.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // A '#' cuts the line wherever it stands, even inside a word: "5 shot a#b" reads as "5
        // shot a".
        content = content.substr(0, content.find('#'));
        const std::vector<std::string_view> words = SplitWords(content);
        // Blank and comment lines are skipped only after being counted, so error numbers match the
        // file, and before the end check, so they may follow the end line.
        if (words.empty()) continue;
        if (ended) return fail("an event after the end line");
        if (words.size() < 2) return fail("a line is a frame and an event");
        ReplayLine line;
        line.lineNumber = lineNumber;
        std::string_view frame = words[0];
        // "+5" becomes relative with frame 5. A lone "+" leaves an empty word, which Number
        // refuses.
        if (frame.starts_with('+')) {
            line.relative = true;
            frame.remove_prefix(1);
        }
        const std::optional<int64_t> value = Number(frame, 0, kReplayLastFrame);
        if (!value) return fail("a frame is a whole number from 0, or +N");
        line.frame = *value;
        const std::string why = ParseEvent({words.begin() + 1, words.end()}, line);
        if (!why.empty()) return fail(why);
        ended = line.action == ReplayAction::kEnd;
        script.lines.push_back(std::move(line));
    }
    if (!ended) return fail("the script has no end line");
    return script;
}
