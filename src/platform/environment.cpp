/*
 * Looks the variable up with getenv and copies it, treating a null name as unset.
 */
#include "platform/environment.h"

#include <cstdlib>

std::optional<std::string> GetEnvironmentVariableUtf8(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}
