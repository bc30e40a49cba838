#include "core/builtin_variables.h"

// The instance group: the variables that read and write the instance through which a script reaches them. They
// join here, in their fixed order, as the instance records gain the fields behind them.
void BuiltinInstanceVariables_Register() {}
