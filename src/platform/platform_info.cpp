/*
 * Answers questions about the machine from the environment, SDL, the kernel and the file system,
 * and opens web addresses. Language and region are both cut from the one string Locale picks, so
 * they cannot come from different variables. Platform_OpenURL normalises an address first, then
 * checks it, then hands it to the opener. That opener is the only state kept here; the other
 * answers are worked out anew on each call.
 */
#include "platform/platform_info.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/process.h"

namespace {

constexpr double kDefaultDpi = 96;

// The languages the runtime can name; any other gives "--".
constexpr std::string_view kLanguages[] = {
    "ar",  "bg",  "ca",  "zh",  "cs",  "da",  "de",  "el",  "en",  "es",  "fi",  "fr",  "he",  "hu",  "is",
    "it",  "ja",  "ko",  "nl",  "no",  "pl",  "pt",  "rm",  "ro",  "ru",  "hr",  "sk",  "sq",  "sv",  "th",
    "tr",  "ur",  "id",  "uk",  "be",  "sl",  "et",  "lv",  "lt",  "tg",  "vi",  "hy",  "az",  "eu",  "dsb",
    "mk",  "tn",  "xh",  "zu",  "af",  "ka",  "fo",  "hi",  "mt",  "smn", "ga",  "ms",  "kk",  "ky",  "sw",
    "tk",  "uz",  "tt",  "bn",  "pa",  "gu",  "or",  "ta",  "te",  "kn",  "ml",  "as",  "mr",  "sa",  "mn",
    "bo",  "cy",  "kh",  "lo",  "gl",  "kok", "syr", "si",  "chr", "iu",  "am",  "tzm", "ne",  "fy",  "ps",
    "fil", "dv",  "ff",  "ha",  "yo",  "quz", "nso", "ba",  "lb",  "kl",  "ig",  "ti",  "haw", "ii",  "arn",
    "moh", "br",  "ug",  "mi",  "oc",  "co",  "gsw", "sah", "qut", "rw",  "wo",  "prs", "ku",
};

// The locale the user's messages are in, by the usual precedence.
std::string Locale() {
    // An empty variable counts as unset, so the search goes on to the next name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// "fr_FR.UTF-8@euro": language "fr", territory "FR".
std::string LocaleLanguage() {
    const std::string locale = Locale();
    // With none of the separators present, find_first_of gives npos and the whole string is the
    // language: "C" stays "C", which the table then turns down.
    return locale.substr(0, locale.find_first_of("_.@"));
}

// Null stands for StartOpener.
UrlOpener g_opener = nullptr;

// Needs at least two arguments: it passes on only the address, at index 1.
bool StartOpener(const std::vector<std::string>& arguments) {
    return Shell_Open(arguments[1].c_str(), nullptr, nullptr);
}

// Only the text is lowered, so prefix must already be in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

double Dpi(bool horizontal) {
    // SDL can name a display's density only while its video subsystem is running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kDefaultDpi;
    float h = 0;
    float v = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &h, &v) != 0) return kDefaultDpi;
    const float dpi = horizontal ? h : v;
    // A density of zero or less also falls back to the default, so callers get a positive number
    // to divide by.
    return dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace

std::string Platform_GetLanguage() {
    std::string language = LocaleLanguage();
    // The table holds lower-case codes. tolower takes an unsigned char value, as a negative char
    // would be outside its range.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Norwegian Bokmal and Nynorsk share one language code.
    if (language == "nb" || language == "nn") language = "no";
    const bool known = !language.empty() && std::ranges::find(kLanguages, language) != std::end(kLanguages);
    return known ? language : "--";
}

std::string Platform_GetRegion() {
    const std::string locale = Locale();
    const size_t underscore = locale.find('_');
    // An underscore after '.' or '@' belongs to the encoding or modifier and names no territory.
    if (underscore == std::string::npos || locale.find_first_of(".@") < underscore) return {};
    // In "pt_BR@latin" the underscore is at 2 and '@' at 5, so 5 - 2 - 1 = 2 characters are taken:
    // "BR". Without a suffix the count comes out huge, and substr stops at the end of the string.
    return locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
}

double Platform_GetOSVersion() {
    utsname name{};
    if (uname(&name) != 0) return -1;
    int major = 0;
    int minor = 0;
    // Reading stops after the second number: "5.15.0-generic" gives 5 and 15, so the result is 5 *
    // 65536 + 15 = 327695.
    if (std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return -1;
    return major * 65536.0 + minor;
}

bool Platform_IsNetworkConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* entry = list; entry != nullptr && !connected; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An entry may come without an address and is then passed over. Being up and running says
        // nothing about whether the internet can be reached.
        connected = entry->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                    (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return connected;
}

double Platform_GetDpiX() { return Dpi(true); }
double Platform_GetDpiY() { return Dpi(false); }

std::string Platform_GetMachineId() { return Platform_ReadMachineId("/etc/machine-id"); }

std::string Platform_ReadMachineId(const char* path) {
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line) || line.empty()) return "NOT SUPPORTED";
    return line;
}

std::string Platform_NormaliseURL(const std::string& url) {
    std::string result;
    result.reserve(url.size());
    for (char c : url) {
        // Turned first, so that the slash rule below sees backslashes as slashes too.
        if (c == '\\') c = '/';
        if (c == '/' && !result.empty() && result.back() == '/') {
            // "//" stays only right after a colon, as in "http://".
            const bool afterColon = result.size() >= 2 && result[result.size() - 2] == ':';
            const bool thirdSlash = result.size() >= 3 && result[result.size() - 2] == '/' &&
                                    result[result.size() - 3] == ':';
            if (!afterColon || thirdSlash) continue;
        }
        result += c;
    }
    return result;
}

int32_t Platform_OpenURL(const char* url, std::string* failure) {
    // Null is treated as an empty address, which the scheme check refuses. Each failing path
    // writes to failure without a check, so it must not be null.
    const std::string address = Platform_NormaliseURL(url != nullptr ? url : "");
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) {
        *failure = "OpenURL: Only http and https addresses are opened.";
        return 1;
    }
    // Spaces and characters such as ';' and '$' pass, as the address travels as a single argument.
    const bool unsafe = std::any_of(address.begin(), address.end(), [](char c) {
        return c == '"' || c == '\'' || c == '`' || std::iscntrl(static_cast<unsigned char>(c));
    });
    if (unsafe) {
        *failure = "OpenURL: The address holds quotes or control characters.";
        return 1;
    }
    const UrlOpener opener = g_opener != nullptr ? g_opener : StartOpener;
    if (!opener({"xdg-open", address})) {
        *failure = "OpenURL: Failed to start xdg-open.";
        return 1;
    }
    return 0;
}

void Platform_SetUrlOpener(UrlOpener opener) { g_opener = opener; }
