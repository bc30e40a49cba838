// One pass of the runner: early initialisation, the start-up sequence with its console markers, the end of the
// run, the shut-down of every area and the decision to relaunch with another game file.
#pragma once

#include <string>
#include <vector>

class RunnerSink;

bool Runner_EarlyInit();
// The start-up sequence; the game runs afterwards when run::gameRunning is set. Answers false when the game could
// not start: its file is missing or damaged, its code does not link, there is no window or OpenGL device, or a
// preparation step failed (each has said why on the console or in a message box). A quit asked for during the start
// (an interrupt at any moment of it) ends it between its stages: true, and the game is not running.
bool Runner_StartUp(RunnerSink& sink);
// A start that failed ends the process with exit code 1 and repeats on stderr what the start said.
void Runner_EndFailedStart(const std::string& transcript);
void Runner_Shutdown();
// Decides whether another pass follows (run::restartRequested) and gives the command line it runs with.
void Runner_PrepareRelaunch(std::vector<std::string>* commandLine);
void Runner_InitGameState();
void Runner_ReleaseGameState();

// Moves each plain file of folder whose name holds at signs into sub-folders: each at sign becomes a folder
// separator ("a@b@c.txt" ends as c.txt in a/b). Names with an empty, "." or ".." component are left alone, and
// links are neither followed nor moved.
void Win32_MoveAtPathFiles(const std::string& folder);
