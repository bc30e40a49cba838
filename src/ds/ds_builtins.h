// Registration of the data-structure built-ins: each kind keeps its table beside its routines, and the registrar
// adds the tables in the runner's order.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_function.h"

struct DsBuiltin {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any number
    ValueForm2 valueTwo = nullptr;
};

std::span<const DsBuiltin> DsStackBuiltins();
std::span<const DsBuiltin> DsQueueBuiltins();
std::span<const DsBuiltin> DsListBuiltins();
std::span<const DsBuiltin> DsMapBuiltins();
std::span<const DsBuiltin> DsSecureMapBuiltins();
std::span<const DsBuiltin> DsPriorityBuiltins();
std::span<const DsBuiltin> DsGridBuiltins();

// Registers all 130 data-structure built-ins with the built-in function table.
void DataStructureFunctions_Register();

// Puts the checked (true) or release (false) routines of ds_grid_set and ds_grid_get into the built-in table.
void DsGrid_SelectAccessors(bool checked);
