// The process environment as the runtime reads it.
#pragma once

#include <optional>
#include <string>

// A copy of the variable's value (the environment is UTF-8 here), or none when it is not set.
std::optional<std::string> GetEnvironmentVariableUtf8(const char* name);
