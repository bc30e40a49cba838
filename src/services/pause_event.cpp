/*
 * Turns however many requests came since the last tick into one console line.
 */
#include "services/pause_event.h"

#include "core/console.h"
#include "platform/game_window.h"

void PauseEvent_Tick() {
    if (!pauseEventRequested) return;
    pauseEventRequested = false;
    debugOutputConsole.Output("Pause event has been registered for this frame\n");
}
