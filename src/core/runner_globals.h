// Run-wide settings and state that the runner shell sets (from the command line, the data file and the frame
// loop) and that every subsystem reads. One definition each; the shell writes them during start-up.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

// Process exit code: 0 at start, 1 after any error report, or the value given to game_end.
inline int32_t ExitCode = 0;

// -headless: no window and no message box; dialogs answer their default and texts go to stderr.
inline bool Headless = false;
// -noerrors: the error form is not shown.
inline bool NoErrors = false;
// Set when this run returns to another game file when it ends (-game "..." -exit "...").
inline bool Game_Relaunching = false;

// Console output files named by -debugoutput and -output; empty when not given.
inline std::string DebugOutputFile;
inline std::string ReleaseOutputFile;

// The data-format flag of the game data header: when set, console text is folded (CR LF / LF CR become LF).
inline bool ConsoleFoldLineEnds = false;

}  // namespace runner
