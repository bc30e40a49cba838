// The runner as a program: start-up, the game, shut-down. Answers the process exit code.
#pragma once

int Runner_Main(int argc, char** argv);
