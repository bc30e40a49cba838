// The runner's hooks that start, tick and stop the whole audio. The older sound layer also hangs its own sounds
// on these; it is not built yet, so for now they run the audio library and the audio engine alone.
#pragma once

// Game preparation: the audio library on its output device (unless -noaudio), then the engine with its sources.
void Sound_HardwareInit();
// Game preparation, right after Sound_HardwareInit: the engine's sounds of group 0; true.
bool Sound_Prepare();
// Once per frame before the step: nothing under -noaudio, else the engine's frame step.
void Sound_Tick();
// When the frame loop has ended: the engine shuts down and the library closes its device; true.
bool Sound_HardwareQuit();
