// Run-wide settings and state that the runner shell sets (from the command line, the data file and the frame
// loop) and that every subsystem reads. One definition each; the shell writes them during start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

// Process exit code: 0 at start, 1 after any error report, or the value given to game_end.
inline int32_t ExitCode = 0;

// -headless: no window and no message box; dialogs answer their default and texts go to stderr.
inline bool Headless = false;
// -noerrors: the error form is not shown.
inline bool NoErrors = false;
// Set when this run returns to another game file when it ends (-game "..." -exit "...").
inline bool Game_Relaunching = false;

// The game option that makes every runtime error fatal (no "Ignore" on the error form).
inline bool AllErrorsFatal = false;
// While set, a raised runtime error is neither formatted nor reported: it only sets ErrorRaised. Conversion probes
// (is_nan, is_infinity, the debugger's watches) set it around the probe and restore both flags afterwards.
inline bool CatchingErrors = false;
// Set by an error raised while catching; cleared at the start of each code record.
inline bool ErrorRaised = false;

// Console output files named by -debugoutput and -output; empty when not given.
inline std::string DebugOutputFile;
inline std::string ReleaseOutputFile;

// The data-format flag of the game data header: when set, console text is folded (CR LF / LF CR become LF).
inline bool ConsoleFoldLineEnds = false;

}  // namespace runner

// Set from the command line at every pass (CommandLine_Parse) and from options.ini.
namespace runner {

// The game data file: "data.win" beside the executable, or the -game file.
inline std::string GameFilePath;
// The game file of the first pass, kept for the game-change built-ins.
inline std::string FirstGameFilePath;
// -exit: the game file to run when this game ends; empty when not given.
inline std::string ExitGameFile;
// Set while the current pass was started by a game-change request.
inline bool RelaunchedByChange = false;
// Every command-line token in order, the program path first; parameter_count and parameter_string read it.
inline std::vector<std::string> CommandLineArguments;

// -debug (or the "Debug" key of options.ini): physics assertion texts become non-fatal runtime errors.
inline bool DebugMode = false;
// Debug display switches: 2 the debug overlay, 0x10 audio debugging output.
inline uint32_t DebugMask = 0;
// -trace (or the "Trace" key): the bytecode interpreter traces calls.
inline bool TraceCalls = false;
// -vmtrace: the interpreter trace flag read by debug_event.
inline bool VMTrace = false;
// -ext: extension calls are traced.
inline bool TraceExtensions = false;
// Cleared by -oldexec: code records run nothing.
inline bool ExecuteCode = true;
// -noaudio: every audio built-in and the sound tick do nothing.
inline bool NoAudio = false;
// -inawindow: the game stays in its window: the header's fullscreen bit and the options chunk's fullscreen start are
// ignored, and a switch to full screen leaves the window as it is.
inline bool InAWindow = false;
// -record and -playback: the input recording file and whether it is used.
inline bool Recording = false;
inline std::string RecordFile;
inline bool Playback = false;
inline std::string PlaybackFile;
// -steam: Steam services wanted.
inline bool SteamRequested = false;
// -networkdebug: network packets are logged.
inline bool NetworkDebug = false;
// -profiledump: the profiler dump file and the seconds between dumps.
inline std::string ProfileDumpFile;
inline int32_t ProfileDumpSeconds = 0;
// The text of a "zudarodo:" token, answered by the launch-arguments built-in.
inline std::string LaunchArguments;
// -sleepmargin was given: the "SleepMargin" keys of options.ini and of the options chunk are then ignored.
inline bool SleepMarginGiven = false;
// -nodirectinput: no DirectInput gamepads, no legacy joystick events.
inline bool NoDirectInput = false;
// Allowed orientations from options.ini, read by os_lock_orientation.
inline bool OrientLandscape = true;
inline bool OrientLandscapeFlipped = true;
inline bool OrientPortrait = true;
inline bool OrientPortraitFlipped = true;

}  // namespace runner

// The roots of the file sandbox. The shell sets them during start-up, before game code runs; tests point them at
// temporary folders.
namespace runner {

// The game's name; the save area is the folder of that name in the user's data folder.
inline std::string GameName;
// The folder of the game data file with a trailing "/"; when left empty it is taken from GameFilePath on first use.
inline std::string GameDirectory;
// The save area with a trailing "/"; when left empty it is computed from XDG_DATA_HOME and GameName on first use.
inline std::string SaveDirectory;
// The text of the working_directory variable: the game folder with its trailing separator.
inline std::string WorkingDirectory;
// The save area of the game that started this one (set by the player-run built-in); empty otherwise.
inline std::string ParentSaveDirectory;
// Bit 0x10000000 of the options chunk's flags: the sandbox accepts every path.
inline bool Options_SandboxOff = false;

}  // namespace runner
