// For headless runs of game code that plays sounds: a game of one room whose objects are drawn with the 16 x 16
// block sprite, with sounds 0 to the last (a short tone each) and the audio engine switched on; a fixture that
// plays it on a null device, where nothing mixes, so a sound plays until it is stopped; and the start of the game's
// sound channels for the game's first Create to run, with logging off and the game running. The test sets
// RunFunctions before the harness starts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/audio_engine_state.h"
#include "audio/null/null_device.h"
#include "audio/testing/driven_audio.h"
#include "audio/testing/tone.h"
#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/utility/sound_channels.h"
#include "shell/testing/test_game.h"

namespace game_testing {

// An object drawn with the block sprite; parent -1 for none.
inline datafile::ObjectDefinition BlockObject(const char* name, int parent, std::vector<datafile::ObjectEvent> events) {
    datafile::ObjectDefinition object;
    object.name = name;
    object.parent = parent;
    object.sprite = 0;
    object.events = std::move(events);
    return object;
}

inline std::vector<uint8_t> SoundRoomGame(const std::vector<std::optional<datafile::ObjectDefinition>>& objects,
                                          const datafile::RoomInfo& room, int lastSound) {
    TestGame game;
    game.header.roomOrder = {0};
    const datafile::OptionsInfo options{};
    for (int i = 0; i <= lastSound; ++i) {
        datafile::SoundInfo sound;
        sound.name = "snd_" + std::to_string(i);
        sound.fileName = sound.name + ".wav";
        sound.entry = i;
        game.sounds.push_back(sound);
        game.audio.push_back(ToneWav(440.0f, 22050, 2205, 8000));
    }
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    datafile::WriteOptions(writer, options);
    datafile::WriteSounds(writer, game.sounds);
    TestGame_WriteBlockSprite(writer);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, objects);
    datafile::WriteRooms(writer, {room});
    datafile::WriteAudio(writer, game.audio);
    return writer.Build();
}

// The channels as the game shell first sets them (nothing played yet) at full volume; no logging, the game running.
inline void StartSoundGame(kzl::Scope& s) {
    s.Global(var::Diagn) = 0;
    s.Global(var::MsgLog) = 0;
    s.Global(var::LogOnFile) = 0;
    s.Global(var::GState) = 1;
    for (var::Slot slot : {var::LastMusicInst, var::LastMusicTrack, var::LastAmbientSoundInst, var::LastHiSoundInst,
                           var::LastHiSoundObj, var::LastHiTimeStamp, var::LastLoSoundInst, var::LastLoSoundObj}) {
        s.Global(slot) = -4;
    }
    s.Global(var::LastLoTimeStamp) = 0;
    kzl::CallScript(s, kzl_Script_SetSound, 100);
}

class NullAudioRun : public testing::Test {
protected:
    void SetUp() override {
        QBOpenAL_SetTestClock(&DrivenAudio::Now);
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
    }
    void TearDown() override {
        QBOpenAL_SetOutputMaker(nullptr);
        QBOpenAL_SetTestClock(nullptr);
    }
    // The sounds that play, one entry per voice, in the engine's order of voices.
    static std::vector<int> Heard() {
        std::vector<int> heard;
        for (const auto& voice : AudioEngine().voices) {
            if (voice->stopCounter == 0 && Audio_VoiceIsPlaying(voice.get())) heard.push_back(voice->soundId);
        }
        return heard;
    }
};

}  // namespace game_testing
