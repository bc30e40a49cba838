/*
 * Parses media command texts and carries them out on MP3 players kept by alias, or answers them
 * from scripted CD replies. Media_SendString empties the reply, logs the text and splits off its
 * words, then hands it to Open, FileCommand or CdCommand. An alias must be opened before other
 * commands reach its player, and closing it destroys the player. Players, replies and log share
 * one state, which Media_Reset empties. Media_Update has to run regularly, or the playing buffers
 * run dry.
 */
#include "audio/media_commands.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "audio/alc.h"
#include "audio/media_player.h"
#include "platform/file_system.h"

namespace {

// std::less<> lets the maps be searched with a string_view, without building a string for the
// lookup.
struct Interpreter {
    std::vector<std::string> log;
    std::map<std::string, std::unique_ptr<MediaPlayer>, std::less<>> files;  // by alias
    std::map<std::string, std::string, std::less<>> cdReplies;
};

Interpreter& State() {
    static Interpreter interpreter;
    return interpreter;
}

constexpr std::string_view kCdDevice = "cdaudio";

// Takes the prefix off only on a match; otherwise the text is left as it was, so another form can
// be tried.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The next word (up to a space or the end), taken off the text.
std::string_view Word(std::string_view& text) {
    const size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    // With no space left, end is npos and end + 1 would wrap to 0, taking nothing off, so the
    // whole text is removed instead. "play MediaFile1 repeat" gives "play" and leaves "MediaFile1
    // repeat".
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return word;
}

// A long answer is cut to fit and still ends in a zero; a caller without a reply buffer gets the
// same kMediaOk.
int32_t Reply(const std::string& answer, char* reply, size_t replySize) {
    if (reply != nullptr && replySize > 0) std::snprintf(reply, replySize, "%s", answer.c_str());
    return kMediaOk;
}

// "open "<path>" type mpegvideo alias <alias>"
int32_t Open(std::string_view rest) {
    if (!Consume(rest, "\"")) return kMediaUnknownCommand;
    const size_t close = rest.find('"');
    if (close == std::string_view::npos) return kMediaUnknownCommand;
    // The path is taken up to the closing quote, so it may hold spaces, which Word would split at.
    const std::string path(rest.substr(0, close));
    rest.remove_prefix(close + 1);
    if (!Consume(rest, " type mpegvideo alias ") || rest.empty()) return kMediaUnknownCommand;
    Interpreter& state = State();
    // The checks run from cheap to costly, and their order decides which code is answered when
    // several apply.
    if (state.files.contains(rest)) return kMediaAliasInUse;
    if (!File_Exists(path.c_str())) return kMediaFileNotFound;
    if (alcGetCurrentContext() == nullptr) return kMediaNoDevice;
    auto player = std::make_unique<MediaPlayer>();
    if (!player->Open(path.c_str())) return kMediaCannotPlay;
    // Stored only after the file has opened, so a failed open leaves the alias free.
    state.files.emplace(std::string(rest), std::move(player));
    return kMediaOk;
}

// The commands on an open media file: "<verb> <alias> [<rest>]".
int32_t FileCommand(std::string_view verb, std::string_view alias, std::string_view rest, char* reply,
                    size_t replySize) {
    Interpreter& state = State();
    const auto found = state.files.find(alias);
    if (found == state.files.end()) return kMediaAliasNotOpen;
    MediaPlayer& player = *found->second;
    // Accepted without effect: the player has no such settings to change.
    if (verb == "set" && (rest == "time format milliseconds" || rest == "seek exactly on")) return kMediaOk;
    if (verb == "play" && (rest.empty() || rest == "repeat")) {
        player.Play(rest == "repeat");
        return kMediaOk;
    }
    if (verb == "setaudio" && Consume(rest, "volume to ")) {
        int32_t thousandths = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), thousandths);
        // The number must fill the rest of the text: "500x" stops early and "3000000000"
        // overflows, and both are refused. MediaPlayer::SetVolume then holds the value within 0 to
        // 1000.
        if (error != std::errc() || end != rest.data() + rest.size()) return kMediaUnknownCommand;
        player.SetVolume(thousandths);
        return kMediaOk;
    }
    // Asking is not passive: Playing() refills the buffers first and notices there that the music
    // has ended.
    if (verb == "status" && rest == "mode") return Reply(player.Playing() ? "playing" : "stopped", reply, replySize);
    if (verb == "seek" && rest == "to start") {
        // Also halts the playing, so a new play command is needed afterwards.
        player.SeekToStart();
        return kMediaOk;
    }
    if (verb == "stop" && rest.empty()) {
        // Pauses at the present position; a later play goes on from there unless a seek came
        // between.
        player.Stop();
        return kMediaOk;
    }
    if (verb == "close" && rest.empty()) {
        // Destroys the player, so the reference to it must not be used past this point.
        state.files.erase(found);
        return kMediaOk;
    }
    return kMediaUnknownCommand;
}

// The CD device: a scripted disc answers its queries; with none, "media present" is "false" and the rest empty.
int32_t CdCommand(const std::string& command, char* reply, size_t replySize) {
    const Interpreter& state = State();
    const auto found = state.cdReplies.find(command);
    if (found != state.cdReplies.end()) return Reply(found->second, reply, replySize);
    return Reply(command == "status cdaudio media present" ? "false" : "", reply, replySize);
}

}  // namespace

int32_t Media_SendString(const char* command, char* reply, size_t replySize) {
    // Emptied before anything else, so the error returns below need not see to it.
    Reply("", reply, replySize);
    if (command == nullptr) return kMediaUnknownCommand;
    // Logged before it is parsed, so refused commands are in the log too; a null command is not.
    State().log.emplace_back(command);
    std::string_view rest = command;
    const std::string_view verb = Word(rest);
    // Tested before the second word is split off, because the quoted path may contain spaces. An
    // open without a quote goes on to the target test.
    if (verb == "open" && rest.substr(0, 1) == "\"") return Open(rest);
    const std::string_view target = Word(rest);
    if (target == kCdDevice) return CdCommand(command, reply, replySize);
    if (target.empty()) return kMediaUnknownCommand;
    return FileCommand(verb, target, rest, reply, replySize);
}

const char* Media_ErrorText(int32_t code) {
    switch (code) {
        case kMediaOk: return "";
        case kMediaFileNotFound: return "The media file could not be found.";
        case kMediaAliasNotOpen: return "No media file is open under that name.";
        case kMediaAliasInUse: return "A media file is already open under that name.";
        case kMediaCannotPlay: return "The media file holds no MPEG audio that can be played.";
        case kMediaNoDevice: return "No audio device is open to play the media file.";
        default: return "The media command is not recognised.";
    }
}

// A player that has ended stays under its alias until a close or a reset; updating it does nothing
// while it is not playing.
void Media_Update() {
    for (auto& [alias, player] : State().files) player->Update();
}

const std::vector<std::string>& Media_CommandLog() { return State().log; }

void Media_Reset() {
    Interpreter& state = State();
    state.log.clear();
    state.files.clear();
    state.cdReplies.clear();
}

// Replaces the earlier replies as a whole. The pairs are copied over because the two maps differ
// in their comparison type.
void Media_SetCdReplies(std::map<std::string, std::string> replies) {
    State().cdReplies = {replies.begin(), replies.end()};
}
