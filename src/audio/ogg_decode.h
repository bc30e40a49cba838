// Decoding a whole Ogg sound: opening the decoder on a sound, probing its length, rate and channels, and decoding
// it into one library buffer.
#pragma once

#include <cstdint>
#include <string>

#include "audio/audio_engine.h"
#include "audio/ogg_decoder.h"

// Opens decoder on the sound's Ogg data in memory, or on its stream path when it is streamed; 0, or an error code
// with its message in *message.
int Ogg_OpenSound(OggDecoder& decoder, const AudioSound& sound, std::string* message);
// Resolves a streamed sound's path when it has none (kept only when the file is there), then fills its length,
// rate, channels and total samples from the decoder.
void Ogg_PrepareSound(AudioSound& sound);
// The whole sound decoded into a new library buffer that owns the samples; 0 when the sound has no Ogg data or no
// length, or when decoding fails.
int32_t DecompressOgg(AudioSound& sound);
