// The rows of the game's link: each compiled function with the name of the code record it answers. Each game area
// keeps its rows in its own *_link.cpp and hands them over whole; the shell's game link joins the areas' rows. A row
// names its function once, and the record is the function's name: SCRIPT_ROW(kzl_Script_GetDir) for a script,
// CODE_ROW(kzl_Object_ObjMain_Create_0) for an event or room creation code. CodeRow gives the record's name
// beside the function only where a record runs a function written for another (an event shared by several
// records, a stand-in).
#pragma once

#include <span>

#include "core/code_link.h"

#define SCRIPT_ROW(function) CompiledFunction{#function, nullptr, function}
#define CODE_ROW(function) CompiledFunction{#function, function, nullptr}

constexpr CompiledFunction CodeRow(const char* record, CompiledEvent code) { return {record, code, nullptr}; }

// Each area's rows, in any order: the link orders them by the code list.
std::span<const CompiledFunction> EffectsLink_Rows();
std::span<const CompiledFunction> HudLink_Rows();
std::span<const CompiledFunction> LegacyLink_Rows();
std::span<const CompiledFunction> LevelsLink_Rows();
std::span<const CompiledFunction> MenusLink_Rows();
std::span<const CompiledFunction> PathfindingLink_Rows();
std::span<const CompiledFunction> ShellLink_Rows();
std::span<const CompiledFunction> SpeciesLink_Rows();
std::span<const CompiledFunction> StorageLink_Rows();
std::span<const CompiledFunction> TutorialLink_Rows();
std::span<const CompiledFunction> UnitsLink_Rows();
std::span<const CompiledFunction> UtilityLink_Rows();
std::span<const CompiledFunction> WidgetsLink_Rows();
