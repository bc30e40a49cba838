// The runner's hooks that start, tick and stop the whole audio: the legacy sound layer's hardware and the audio
// engine on the same library.
#pragma once

// Game preparation: the library on its output device (unless -noaudio), an empty hardware-sound table, then the
// engine with its sources.
void Sound_HardwareInit();
// Game preparation, right after Sound_HardwareInit: the legacy sounds marked for preloading, then the engine's
// sounds of group 0; true.
bool Sound_Prepare();
// Once per frame before the step: nothing under -noaudio, else the legacy fades and music, then the engine's step.
void Sound_Tick();
// When the frame loop has ended: the engine shuts down, the library closes its device and the music stops; true.
bool Sound_HardwareQuit();
// Right after the game has started: the asynchronous system event that says the audio system is available.
void Sound_PostSystemStatus();
