// The NeuQuant neural-net colour quantiser (A. Dekker, 1994), floating-point form, with three reserved entries:
// black, white and the background (the colour of the first pixel). It learns a 256-colour palette from a sample of
// the pixels and then maps each pixel to the palette. Pixels are 32-bit, red in the low byte, then green and blue.
#pragma once

#include <cstdint>

struct NeuQuant {
    double network[256][3];  // channels: 0 blue, 1 green, 2 red
    double frequency[256];
    double bias[256];
    int32_t colourMap[256][3];  // unbiased, sorted by green once the index is built
    int32_t greenIndex[256];
    const uint32_t* pixels;
    int32_t pixelCount;
    int32_t sampleFactor;
};

constexpr int32_t kNeuQuantMinimumPixels = 503;

// Sets the parameters; a sample factor outside 1 to 30 raises "Sample must be 1..30" and answers false.
bool NeuQuant_Init(NeuQuant* q, int32_t sampleFactor);
// Learns the palette of count pixels (kept by address until the quantiser is done); fewer than 503 pixels raise
// "Gif too small" and answer false. Afterwards the palette is q->colourMap (red = [2], green = [1], blue = [0]).
bool NeuQuant_Quantise(NeuQuant* q, const uint32_t* pixels, int32_t count);
// The palette position of the entry closest to the pixel.
int32_t NeuQuant_Map(const NeuQuant* q, uint32_t pixel);
