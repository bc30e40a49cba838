// Script callbacks that platform services queue from any thread and the step runs on the main thread, at its
// asynchronous stage, before the finished requests are delivered.
#pragma once

#include <functional>

// Queues a callback; safe from any thread.
void Platform_QueueCallback(std::function<void()> callback);
// Runs the callbacks queued so far, in queue order, on the calling (main) thread. A callback that queues another
// leaves it for the next stage.
void Platform_RunQueuedCallbacks();
