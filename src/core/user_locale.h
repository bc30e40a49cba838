// The user's default locale (from the environment), for the case mapping and date texts that follow it. Used
// through the _l functions, so the process locale stays "C" and other threads are not disturbed.
#pragma once

#include <locale.h>

// Made on first use; the "C" locale when the environment names none that exists.
locale_t User_Locale();
