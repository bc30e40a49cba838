// The splash screen shown before the first room: the runner's own splash image when the header asks for it, or a
// "splash.png" the game ships or has saved, fitted to the window with its aspect kept. Skipped under -headless.
#pragma once

#include <cstdint>

// Five presented frames of the splash, about two seconds, fewer when a quit is asked for meanwhile; answers how many
// frames were shown.
int32_t Splash_Show();
bool Splash_IsWanted();
// Draws frame i (0 and up) into the open scene; -1 releases the image read from a file.
void Splash_Draw(int32_t frame);
