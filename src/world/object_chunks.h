// The loaders of the OBJT, SCPT and TMLN chunks, set in the game data reader's loader table.
#pragma once

struct GameData;

// Sets the three loaders; the objects loader reads the format version from data's header when it runs.
void ObjectChunks_Register(const GameData& data);
