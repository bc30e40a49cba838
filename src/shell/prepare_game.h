// Game preparation: the second pass over the data file, the prepare steps in their fixed order with one failure
// text each, and the start of the game.
#pragma once

class RunnerSink;

// Loads every resource, prepares them and starts the game; false (the game does not start) when the load or a
// prepare step failed.
bool PrepareGame(RunnerSink& sink);
// The prepare steps; false at the first that fails, after showing its text.
bool PrepareGame_RunSteps();
// Enters the running state: the first room when the game is not running yet, then the main-loop entry. False,
// with the game ended, when there was no first room to enter (or it switched to a missing room at once). True
// without entering it, the game left not running, when a quit was asked for during the start.
bool Run_Start();
