// Runtime errors of game code, built-ins and the value model: raising, the framed report with its "called from"
// lines, the error form, and what an error does to the running game.
#pragma once

#include <cstdint>

struct SharedString;

constexpr int kErrorTextSize = 1024;
// The text of the last error raised while errors were being caught: the pending error that runner::ErrorRaised
// flags.
inline char Error_PendingText[kErrorTextSize] = {};

// Raises a runtime error (printf-style, at most 1023 characters). While errors are being caught it only sets
// runner::ErrorRaised and keeps the text in Error_PendingText. Otherwise the error is reported as fatal and the process exits with code 1; in a run that
// returns to another game file the game is ended instead and the call returns.
void Error_Raise(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What VM_Error needs of a running bytecode frame: where it is in its code.
struct VMFrame {
    int32_t position;     // byte offset of the next instruction
    int32_t instruction;  // index of the next instruction
    int32_t codeSize;     // bytes of the frame's code
};
// The bytecode interpreter's runtime error. While errors are being caught it only sets runner::ErrorRaised and
// moves the frame to the end of its code, so that the interpreter leaves it. Otherwise it sets the flag, reports
// the error as fatal and ends the process with exit code -1; in a run that returns to another game file the game
// is ended instead and the call returns.
void VM_Error(VMFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Frames text with the running event, the interpreter's position and the call stack, and shows it.
void Error_Report(const char* text, bool fatal);
// Shows a framed text: the error form unless headless or -noerrors, the console line, the last-error record, and
// on abort the end of the game.
void Error_Show(const char* text, bool fatal);
// Lays text out for the error form and shows it (or hands it to a connected debugger); true when "Abort" was
// chosen.
bool Error_FormatForm(const char* text, bool allowIgnore);

// What the report needs to know of the running game; the hook that fills it is installed by the subsystems that
// own these things (event dispatch, rooms, the shader compiler, the interpreter).
struct ErrorReportContext {
    int32_t eventType = 0;  // -2 room creation code, -1 shader compilation, 100000 a timeline moment
    int32_t eventSubtype = 0;
    int32_t actionIndex = 0;       // the running action, counted from 0
    const char* eventName = "";    // the running event's name, "Create Event" and the like
    const char* objectName = "";   // the running event's object
    const char* roomName = "";     // the current room
    const char* timeLineName = ""; // the running timeline
    const char* shaderName = "";   // the shader whose compilation failed
    bool shaderPixelStage = false;
    // The running bytecode frame, if any.
    bool bytecodeRunning = false;
    bool bytecodeHasDebugInfo = false;
    const char* bytecodeScriptName = "";  // with debug information: script name, line and source line
    int32_t bytecodeLine = 0;
    const char* bytecodeLineText = "";
    const char* bytecodeCodeName = "";    // without: the code record's name
};

struct ErrorHooks {
    void (*describe)(ErrorReportContext* context) = nullptr;
    // True when a connected debugger took the text in place of the error form.
    bool (*handToDebugger)(const char* text) = nullptr;
    void (*clearInput)() = nullptr;
    // Leaves the frame loop: pending room change -400 and a quit message to the window.
    void (*abortGame)() = nullptr;
    // Ends the game (game_end) in a run that returns to another game file.
    void (*gameEnd)() = nullptr;
};
void Error_SetHooks(const ErrorHooks& hooks);
const ErrorHooks& Error_GetHooks();

// Set when an error aborted the game; while set no further error is shown. The restart loop clears it.
inline bool Error_EndedByError = false;
// Set whenever an error has been shown (error_occurred).
inline bool Error_Shown = false;
// The text of the last error shown (error_last); null before the first.
inline SharedString* Error_LastText = nullptr;
