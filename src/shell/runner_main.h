// The runner as a program: the restart loop around one whole run of a game. A pass can also be driven frame by
// frame (the headless test harness does).
#pragma once

#include <string>
#include <vector>

#include "shell/runner_sink.h"

// Runs passes until no relaunch is requested; answers the process exit code. Before the first game starts, the
// at-sign files of its folder are moved into sub-folders.
int Runner_Main(int argc, char** argv, CompiledLinkSource linkSource);

// One pass: the game file is found, the command line (program path first) parsed, and the start-up sequence run.
// Answers whether the frame loop should run. A start that fails sets exit code 1 and repeats on stderr what it said.
bool Runner_BeginPass(const std::vector<std::string>& commandLine, CompiledLinkSource linkSource);
// One round of the frame loop: one frame, then the window messages.
void Runner_RunFrame();
// Game end, end of run, shut-down and the relaunch decision; the next pass's command line (program path first)
// is written to commandLine when run::restartRequested is set.
void Runner_EndPass(std::vector<std::string>* commandLine);
