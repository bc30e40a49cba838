// Makes a sound's samples from its recipe in the manifest and wraps them as a WAV image (22050 Hz, mono, 16 bit),
// so that every effect, voice and piece of music of the game is made by the build. The same recipe always gives
// the same bytes.
//
// Shapes:
//   tone     a plain note at the pitch that fades out (clicks, buttons, pick-ups)
//   chirp    a note sliding up an octave from the pitch (rewards, alerts)
//   drop     a note sliding down an octave (failures, dying)
//   noise    a burst of noise coloured by the pitch (bites, eating, drinking)
//   voice    an animal call: a wavering note with overtones around the pitch, its shape picked by the seed
//   beat     two low thumps (heart beats)
//   loop     steady noise that loops without a seam (rain, wind, snow)
//   music    a melody over a bass line in a scale on the pitch, its tune picked by the seed, ending where it
//            starts so that it loops
#pragma once

#include <cstdint>
#include <vector>

#include "manifest.h"

namespace datafile {

constexpr int32_t kSynthRate = 22050;

// The WAV image of the recipe. Throws std::invalid_argument for a shape it does not know.
std::vector<uint8_t> Sound_MakeWav(const SoundRecipe& recipe);

}  // namespace datafile
