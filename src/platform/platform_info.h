// What the game may ask of the machine it runs on: the user's language and region, the screen's pixel density, the
// system version, the network, the machine identifier, and opening a web page in the user's browser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The two- or three-letter code of the user's language, from the locale (LC_ALL, then LC_MESSAGES, then LANG);
// "--" when the language is not one the runtime knows (or the locale names none, as "C" does).
std::string Platform_GetLanguage();
// The user's country code from the same locale ("FR" for fr_FR.UTF-8); empty when the locale names none.
std::string Platform_GetRegion();
// The kernel's major * 65536 + minor, or -1 when it cannot be read.
double Platform_GetOSVersion();
// True when some interface other than the loopback one is up and running.
bool Platform_IsNetworkConnected();
// The screen's pixels per inch; 96 when the display does not say (no display, the offscreen driver).
double Platform_GetDpiX();
double Platform_GetDpiY();
// The first line of /etc/machine-id; "NOT SUPPORTED" when it cannot be read. Anyone on the machine can read it: it
// tells machines apart, it keeps no secret.
std::string Platform_GetMachineId();
// The first line of the file at path, as above.
std::string Platform_ReadMachineId(const char* path);

// Backslashes become slashes, and a doubled slash loses one unless a colon stands before it ("http://a//b" becomes
// "http://a/b").
std::string Platform_NormaliseURL(const std::string& url);
// Opens an http or https address in the user's browser: the opener is started with the address as one argument,
// never through a shell. A URL of another scheme, or holding quotes or control characters, is refused. 0 on
// success; 1 on failure with the reason in failure.
int32_t Platform_OpenURL(const char* url, std::string* failure);
// The program that opens an address, given its argument vector (xdg-open and the address); true when it started.
// Tests put a fake in place of the real one; null restores it.
using UrlOpener = bool (*)(const std::vector<std::string>& arguments);
void Platform_SetUrlOpener(UrlOpener opener);
