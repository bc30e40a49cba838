// Legacy music: one media file at a time, opened under the alias "MediaFile" with a number that counts the files
// opened, played with or without repeat, its volume in thousandths faded over frames.

#include <strings.h>

#include <cstdio>
#include <string>

#include "audio/legacy_sound.h"
#include "audio/media_commands.h"
#include "audio/saturating_conversion.h"
#include "core/console.h"
#include "core/runner_globals.h"
#include "files/load_save.h"

namespace {

constexpr size_t kStatusReplySize = 1024;

struct MusicState {
    std::string nameBuffer;  // empty: no music started
    std::string remembered;
    int32_t mediaCounter = 0;  // 0: no media file open
    float volume = 1.0f;
    int32_t fadeSteps = 0;
    float fadeStep = 0.0f;
};

MusicState& Music() {
    static MusicState music;
    return music;
}

// Sends a command; an error goes to the console in the message's words, with the path (when the message takes
// one) and the interpreter's text.
bool Send(const std::string& command, const char* errorFormat, const char* path = nullptr, char* reply = nullptr,
          size_t replySize = 0) {
    const int32_t code = Media_SendString(command.c_str(), reply, replySize);
    if (code == kMediaOk) return true;
    if (path != nullptr) debugOutputConsole.Output(errorFormat, path, Media_ErrorText(code));
    else debugOutputConsole.Output(errorFormat, Media_ErrorText(code));
    return false;
}

std::string Alias(const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, Music().mediaCounter);
    return text;
}

// A media command holds the path between quotes: a path with a quote or a control character cannot be sent.
bool SendableName(const std::string& name) {
    for (const char c : name) {
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return !name.empty();
}

void SendVolume() {
    MusicState& music = Music();
    if (music.mediaCounter == 0) return;
    const int32_t thousandths = Audio_SaturateInt32(music.volume * 1000.0f);
    char command[80];
    std::snprintf(command, sizeof command, "setaudio MediaFile%d volume to %d", music.mediaCounter, thousandths);
    const int32_t code = Media_SendString(command, nullptr, 0);
    if (code != kMediaOk) {
        debugOutputConsole.Output("error setting mp3 volume to %g(%d) - %s\n", static_cast<double>(music.volume),
                                  thousandths, Media_ErrorText(code));
    }
}

// "playing" or "paused" (any case) counts as active; playing only when wanted.
bool MediaFileIs(bool pausedCounts) {
    if (Music().mediaCounter == 0) return false;
    char reply[kStatusReplySize];
    if (!Send(Alias("status MediaFile%d mode"), "error getting mp3 status - %s\n", nullptr, reply, sizeof reply)) {
        return false;
    }
    return strcasecmp(reply, "playing") == 0 || (pausedCounts && strcasecmp(reply, "paused") == 0);
}

// Opens the file named in the music-name buffer from the game folder and plays it.
void OpenAndPlay(bool loop) {
    MusicState& music = Music();
    const std::string path = SendableName(music.nameBuffer) ? LoadSave_ReadPath(music.nameBuffer.c_str()) : "";
    if (path.empty() || !SendableName(path)) {
        debugOutputConsole.Output("error opening mp3 file %s - %s\n", music.nameBuffer.c_str(),
                                  "the name cannot be opened as a media file");
        return;
    }
    ++music.mediaCounter;
    const char* p = path.c_str();
    char open[64];
    std::snprintf(open, sizeof open, "\" type mpegvideo alias MediaFile%d", music.mediaCounter);
    Send("open \"" + path + open, "error opening mp3 file %s - %s\n", p);
    Send(Alias("set MediaFile%d time format milliseconds"), "error opening set file time format for %s - %s\n", p);
    Send(Alias("set MediaFile%d seek exactly on"), "error opening set file seek exactly for %s - %s\n", p);
    Send(Alias(loop ? "play MediaFile%d repeat" : "play MediaFile%d"), "error playing file for %s - %s\n", p);
    SendVolume();
}

void StartMusic(std::string name, bool loop) {
    if (runner::NoAudio) return;
    if (!Music().nameBuffer.empty()) SoundHardware::StopMusic();
    Music().nameBuffer = std::move(name);
    OpenAndPlay(loop);
}

}  // namespace

void SoundHardware::PlayMP3(const char* name, bool loop) { StartMusic(name, loop); }

// A MIDI file plays as the MP3 file of the same name: its whole extension becomes ".mp3".
void SoundHardware::PlayMIDI(const char* name, bool loop) {
    std::string mp3 = name;
    const size_t dot = mp3.rfind('.');
    if (dot != std::string::npos && mp3.find('/', dot) == std::string::npos) mp3.resize(dot);
    StartMusic(mp3 + ".mp3", loop);
}

bool SoundHardware::PlayingMP3() { return !runner::NoAudio && MediaFileIs(false); }

void SoundHardware::SetMusicVolume(float volume, int32_t milliseconds) {
    if (runner::NoAudio) return;
    MusicState& music = Music();
    music.fadeSteps = FadeSteps(milliseconds);
    music.fadeStep = (volume - music.volume) / static_cast<float>(music.fadeSteps);
}

// The open media file is closed whether or not it still plays, so that a file that played to its end does not
// stay open under its alias.
void SoundHardware::StopMusic() {
    MusicState& music = Music();
    music.nameBuffer.clear();
    if (runner::NoAudio || music.mediaCounter == 0) return;
    if (MediaFileIs(true)) {
        Send(Alias("seek MediaFile%d to start"), "error stopping mp3 file seeking - %s\n");
        Send(Alias("stop MediaFile%d"), "error stopping mp3 - %s\n");
    }
    Send(Alias("close MediaFile%d"), "error closing mp3 - %s\n");
    music.mediaCounter = 0;
}

void SoundHardware::RememberMusic(const std::string& fileName) { Music().remembered = fileName; }

bool SoundHardware::IsMusic(const std::string& fileName) {
    return !fileName.empty() && fileName == Music().remembered;
}

void SoundHardware::TickMusic() {
    Media_Update();
    MusicState& music = Music();
    if (music.fadeSteps <= 0) return;
    --music.fadeSteps;
    music.volume += music.fadeStep;
    SendVolume();
}
