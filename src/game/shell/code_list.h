// The compiled-function table in the order of the data file's code list. The build writes the code list out of
// the assets manifest (the same list the data file's code records are written from), so entry i of the table
// always answers code record i. Each name finds the function the game code has written for it; a name whose code
// is not written yet runs a function that does nothing.
#pragma once

#include <span>
#include <vector>

#include "core/code_link.h"

// The names of the code records, in code-list order.
std::span<const char* const> GameCode_List();

// The table in code-list order from the functions written so far, given in any order. Written functions whose
// names the code list lacks are left out (GameCode_Unlisted names them).
std::vector<CompiledFunction> GameCode_OrderTable(std::span<const CompiledFunction> written);

// The functions the game code has written so far, in the order they are listed (the game's link holds them).
std::span<const CompiledFunction> GameCode_Written();

// The names of written functions that the code list lacks: no code record would ever run them.
std::vector<const char*> GameCode_Unlisted(std::span<const CompiledFunction> written);
