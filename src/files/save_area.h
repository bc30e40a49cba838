// The two folders a game's files live in: the game folder (beside the game data file) and the save area (the
// user's data folder, then the game's name).
#pragma once

#include <string>

// The folder of the game data file with a trailing "/", computed on first use and kept in runner::GameDirectory.
const std::string& Game_GetDirectory();

// The save area with a trailing "/": $XDG_DATA_HOME/<game name>/, else ~/.local/share/<game name>/; a game name
// that cannot name a folder gives the folder "unnamed_game" instead. Computed on first use (printed once as
// "SavePrePend = %s\n") and kept in runner::SaveDirectory.
const std::string& Game_GetSaveDirectory();
