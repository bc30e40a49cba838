// The runner's command line and the start-up keys of options.ini. Every token is kept in order (the program path
// first) for parameter_count and parameter_string; the options set the run-wide settings of core/runner_globals.h.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reads one token of text from position on and appends it to runner::CommandLineArguments. Blanks and control
// characters separate tokens; a double quotation mark switches quoting on or off and is not copied. Answers the
// position after the token, or text.size() when no token was left.
size_t CommandLine_NextToken(const std::string& text, size_t position);

// Resets the per-pass options, splits text into tokens and applies them.
void CommandLine_Parse(const std::string& text);

// The same for a command line that the system already split into tokens (the process's argument vector).
void CommandLine_ParseTokens(const std::vector<std::string>& tokens);

// The command line of the pass that runs another game file: -game and the file, then -exit and the exit file when
// one is given.
std::vector<std::string> CommandLine_RelaunchTokens(const std::string& gameFile, const std::string& exitFile);

// What the options reader needs of an ini file: the text of a key in a section, or none when the key is missing.
using IniLookup = std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

// The [Windows] keys of options.ini.
void OptionsIni_ReadWindows(const IniLookup& ini);
// The [DEFAULT] keys of options.ini, after the [Windows] keys.
void OptionsIni_Read(const IniLookup& ini);
