// What a start of the game says, kept while the start is watched: a start that fails repeats it on standard error,
// where launchers and scripts look, after it went to the console and the message boxes as usual.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The most a transcript keeps; what a start says beyond it is dropped (the first lines name the cause).
constexpr size_t kStartTranscriptLimit = 64 * 1024;

// Starts keeping, dropping what an earlier watch kept.
void StartTranscript_Begin();
// Keeps text while a start is watched; does nothing otherwise. Any thread may call it.
void StartTranscript_Add(const char* text);
// Stops keeping and answers what was kept.
std::string StartTranscript_End();

}  // namespace platform
