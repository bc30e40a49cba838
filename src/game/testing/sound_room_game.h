// For headless runs of game code that plays sounds: a game of one room whose objects are drawn with the 16 x 16
// block sprite, with sounds 0 to the last (a short tone each) and the audio engine switched on; and a fixture that
// plays it on a null device, where nothing mixes, so a sound plays until it is stopped. The test sets RunFunctions
// before the harness starts.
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
