// The platform's pause event: asked for when the game window is deactivated, registered once per step.
#pragma once

// Takes a pending pause-event request and says "Pause event has been registered for this frame" on the debug
// output console; nothing when none is pending. Called once per step after the input update.
void PauseEvent_Tick();
