/*
 * Turns a command line, given as one string or as ready tokens, into the runner's global settings,
 * and lays the start-up keys of an ini lookup over them. Both parse functions take the same path:
 * reset the per-pass options, refill runner::CommandLineArguments, then walk that list once from
 * left to right. The walk changes the globals as it goes, so the order of options matters where
 * one tests or replaces what another wrote. The ini readers belong after a parse, because they
 * look at SleepMarginGiven and write over DebugMode and DebugMask.
 */
#include "shell/command_line.h"

#include <climits>
#include <cstdlib>

#include "core/runner_globals.h"
#include "core/timing.h"

namespace {

constexpr char kLaunchScheme[] = "zudarodo:";
// Begins with kLaunchScheme too, so testing for the short form accepts both, while cutting the
// prefix off has to try this longer one first.
constexpr char kLaunchSchemeSlashes[] = "zudarodo://";

// A decimal number at the start of text, as the C library reads it; 0 when there is none.
int32_t DecimalValue(const std::string& text) {
    // Text after the digits is ignored ("12ms" gives 12). A long may be wider than 32 bits, so the
    // value is clamped before the cast: "3000000000" gives INT32_MAX.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Restores just these settings. TraceCalls, Headless, NoErrors and the file paths keep their
// values from one parse to the next, which is how -debug can see a GameFilePath set before the
// parse.
void ResetOptions() {
    runner::DebugMode = false;
    runner::TraceExtensions = false;
    runner::Recording = false;
    runner::Playback = false;
    runner::ExecuteCode = true;
    runner::NoAudio = false;
    runner::InAWindow = false;
    runner::DebugMask = 0;
    runner::SleepMarginGiven = false;
    runner::CommandLineArguments.clear();
}

// The launch arguments of a "zudarodo:" token: the text after the scheme, without one trailing slash.
std::string LaunchArgumentsOf(const std::string& token) {
    // sizeof counts the terminating zero of the array, hence the - 1.
    std::string text = token.substr(StartsWith(token, kLaunchSchemeSlashes) ? sizeof kLaunchSchemeSlashes - 1
                                                                            : sizeof kLaunchScheme - 1);
    // The bare scheme leaves an empty text, on which back() must not be called.
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// Applies the options among tokens. A value option takes the token after it (empty at the end of the list).
void ApplyOptions(const std::vector<std::string>& tokens) {
    size_t i = 0;
    // Shares i with the loop, so a value is stepped over and not read as an option itself. Past
    // the end i still grows, which is harmless: the bounds check holds for a second call, and the
    // loop then stops.
    auto value = [&]() -> std::string { return ++i < tokens.size() ? tokens[i] : std::string(); };
    for (; i < tokens.size(); ++i) {
        // A reference into the list being walked, which both callers pass as
        // runner::CommandLineArguments; a branch that changed that list would leave it dangling.
        const std::string& token = tokens[i];
        if (token == "-debug") {
            // Sees the path as it is at this point of the walk: "-debug -game x.win" turns
            // debugging on, "-game x.win -debug" does not.
            if (runner::GameFilePath.empty()) {
                runner::DebugMode = true;
                // Replaces the whole mask, whereas -audiodebug adds its bit: -audiodebug before
                // -debug ends as 2, after it as 0x12.
                runner::DebugMask = 2;
            }
        } else if (token == "-trace") {
            runner::TraceCalls = true;
        } else if (token == "-vmtrace") {
            runner::VMTrace = true;
        } else if (token == "-ext") {
            runner::TraceExtensions = true;
        } else if (token == "-noerrors") {
            runner::NoErrors = true;
        } else if (token == "-oldexec") {
            runner::ExecuteCode = false;
        } else if (token == "-noaudio") {
            runner::NoAudio = true;
        } else if (token == "-inawindow") {
            runner::InAWindow = true;
        } else if (token == "-game") {
            runner::GameFilePath = value();
        } else if (token == "-exit") {
            runner::ExitGameFile = value();
        } else if (token == "-record") {
            runner::Recording = true;
            runner::RecordFile = value();
        } else if (token == "-steam") {
            runner::SteamRequested = true;
        } else if (token == "-audiodebug") {
            runner::DebugMask |= 0x10;
        } else if (token == "-networkdebug") {
            runner::NetworkDebug = true;
        } else if (token == "-playback") {
            runner::Playback = true;
            runner::PlaybackFile = value();
        } else if (token == "-output") {
            runner::ReleaseOutputFile = value();
        } else if (token == "-debugoutput") {
            runner::DebugOutputFile = value();
        } else if (token == "-headless") {
            runner::Headless = true;
        } else if (token == "-profiledump") {
            runner::ProfileDumpFile = value();
            // Taken in a statement of its own, so the file name is surely read first; a missing
            // number gives 0 seconds.
            runner::ProfileDumpSeconds = DecimalValue(value());
        } else if (StartsWith(token, kLaunchScheme)) {
            // Matched by prefix, since the arguments are part of the same token.
            runner::LaunchArguments = LaunchArgumentsOf(token);
        } else if (token == "-sleepmargin") {
            Timing_SetSleepMargin(DecimalValue(value()));
            runner::SleepMarginGiven = true;
        } else if (token == "-nodirectinput") {
            runner::NoDirectInput = true;
        } else if (token == "-dir" || token == "-derevarpath") {
            value();  // accepted; the value is consumed and changes nothing here
        }
        // -software, -intel, -vanillaGFX, -multivb, -novb, -compresstextures, -manualvsync and every other token
        // change nothing.
    }
}

// The allowed-orientation flag of an options.ini key: "True", "False", or a decimal number that is not 0.
void ReadOrientation(const IniLookup& ini, const char* key, bool& flag) {
    std::optional<std::string> text = ini("DEFAULT", key);
    if (!text) return;
    if (*text == "True") {
        flag = true;
    } else if (*text == "False") {
        flag = false;
    } else {
        // The two words match in exact case only; "true" or "yes" lands here, has no digits and so
        // gives false.
        flag = DecimalValue(*text) != 0;
    }
}

}  // namespace

// An empty quoted token is still appended; only a rest made of separators adds nothing. The
// position returned stands on the separator that ended the token, and the next call skips it.
size_t CommandLine_NextToken(const std::string& text, size_t position) {
    // '!' follows the blank in ASCII, so codes 0 to 32 separate. Without the cast, bytes from 0x80
    // up would be negative where char is signed and would split UTF-8 text.
    auto separates = [](char c) { return static_cast<unsigned char>(c) < '!'; };
    while (position < text.size() && separates(text[position])) ++position;
    if (position >= text.size()) return text.size();
    std::string token;
    bool quoted = false;
    // Quoting may start and stop inside a token, and an unclosed quotation mark takes in the rest
    // of the text.
    for (; position < text.size() && (quoted || !separates(text[position])); ++position) {
        if (text[position] == '"') {
            quoted = !quoted;
        } else {
            token += text[position];
        }
    }
    runner::CommandLineArguments.push_back(std::move(token));
    return position;
}

void CommandLine_Parse(const std::string& text) {
    ResetOptions();
    // Ends because each call either reaches the end of text or moves past at least one character.
    for (size_t position = 0; position < text.size();) position = CommandLine_NextToken(text, position);
    ApplyOptions(runner::CommandLineArguments);
}

void CommandLine_ParseTokens(const std::vector<std::string>& tokens) {
    ResetOptions();
    // Runs after the reset has emptied the list, so tokens must not be
    // runner::CommandLineArguments itself.
    runner::CommandLineArguments = tokens;
    ApplyOptions(runner::CommandLineArguments);
}

// Each path is a token of its own, so blanks in it need no quoting. There is no program path in
// front, which works because ApplyOptions starts at token 0.
std::vector<std::string> CommandLine_RelaunchTokens(const std::string& gameFile, const std::string& exitFile) {
    std::vector<std::string> tokens{"-game", gameFile};
    if (!exitFile.empty()) {
        tokens.push_back("-exit");
        tokens.push_back(exitFile);
    }
    return tokens;
}

void OptionsIni_ReadWindows(const IniLookup& ini) {
    // A margin given on the command line wins over the ini file.
    if (runner::SleepMarginGiven) return;
    if (std::optional<std::string> margin = ini("Windows", "SleepMargin")) {
        int32_t ms = DecimalValue(*margin);
        Timing_SetSleepMargin(ms > 0 ? ms : 0);
    }
}

void OptionsIni_Read(const IniLookup& ini) {
    OptionsIni_ReadWindows(ini);
    ReadOrientation(ini, "OrientLandscape", runner::OrientLandscape);
    ReadOrientation(ini, "OrientLandscapeFlipped", runner::OrientLandscapeFlipped);
    ReadOrientation(ini, "OrientPortrait", runner::OrientPortrait);
    ReadOrientation(ini, "OrientPortraitFlipped", runner::OrientPortraitFlipped);
    if (std::optional<std::string> debug = ini("DEFAULT", "Debug")) {
        runner::DebugMode = DecimalValue(*debug) != 0;
        // Replaces the mask, so a bit set by -audiodebug is lost when the ini file turns debugging
        // on.
        if (runner::DebugMode) runner::DebugMask = 2;
    }
    if (std::optional<std::string> trace = ini("DEFAULT", "Trace")) runner::TraceCalls = DecimalValue(*trace) != 0;
}
