// The whole running game saved into a buffer (and from there into a file of the save area), and loaded back.
// Saving happens at once. A load is queued and applied at the start of the next step, when no event code runs on
// the world it replaces.
//
// The save is a sequence of buffer values in five sections: the header (format number 852, game id, room, the
// pending room change, score, lives, health, their show flags and captions, the cursor sprite, the step counter
// and the draw-event switch), the global variables, the cameras, the running rooms, and the virtual keys.
//
// A queued save is read twice: first into scratch state, to check the whole of it, and only then for real. A
// damaged or truncated save therefore changes nothing and the game goes on as it was.
#pragma once

#include <cstdint>

constexpr int32_t kGameSaveFormat = 852;

// Writes the five sections at the position of the handle's buffer; false when there is no such buffer, and false with
// an error, the position left where it was, when a value would not fit in the buffer (a grow buffer grows up to
// kBufferMaxSize).
bool GameSave_Buffer(int32_t handle);
// Saves into a fresh grow buffer and writes its bytes to the write-resolved file; a save that failed writes no file.
void GameSave_File(const char* name);

// Queues a copy of the handle's buffer, to be read from its position at the next step; false (with a console
// warning) when a file load is already queued or there is no such buffer. The buffer stays the caller's, who may
// free or reuse it at once.
bool GameLoad_Buffer(int32_t handle);
// Reads the file (the save area first, then the game folder) into a buffer of its own and queues it; the buffer
// is freed once the load has been applied or refused.
bool GameLoad_File(const char* name);
// Applies the queued load, if any: true when one was applied completely.
bool GameLoad_ApplyQueued();
