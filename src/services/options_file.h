// The options file (options.ini beside the game file) as the runner opened it at start; extension options are
// read from its sections. Null when there is none.
#pragma once

class IniFile;

inline IniFile* OptionsFile = nullptr;
