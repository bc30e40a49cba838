// The output device's speaker layout and panning table.
#pragma once

#include <cstdint>

class ALCdevice_struct;

// Sets the device's output channel count, speaker of each output channel and panning table from its format.
void ALu_BuildPanTable(ALCdevice_struct* device);
// The direction of pan index k (0..511) in radians: 0 ahead, +pi/2 right, -pi behind, -pi/2 left.
float ALu_PanAngle(int32_t k);
// Applies the speaker-angle override text of key ("name=degrees, ..."): angles of the listed speakers change and,
// after a non-empty text, the count speakers are sorted by rising angle.
void ALu_ReadSpeakerLayout(const char* key, const char* text, int32_t* speakers, float* angles, int32_t count);
