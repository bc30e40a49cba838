#include "core/builtin_variables.h"

// The global group: the variables that belong to no instance, then, as the last step, the platform group. They
// join here, in their fixed order, as the state behind them is written.
void BuiltinVariables_Register() {}
