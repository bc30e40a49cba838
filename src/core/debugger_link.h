// The remote debugger link. It is off in this runner: no port is opened and no peer ever connects, so errors go to
// the error form and console text stays local. Debug lines that the runtime queues for a peer are kept up to the
// queue's limit and dropped at the end of each frame, when the link would have sent them.
#pragma once

#include <cstdint>

constexpr int32_t kDebugQueueLimit = 4095;

// False: no debugger is ever connected.
bool Debug_IsConnected();
// Formats a debug line for the link's channel (1 debug output, 2 room switches and saves, 4 textures and
// surfaces) and queues it; beyond the limit the line is dropped.
void Debug_QueueMessage(int32_t channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The lines queued since the last frame's poll.
int32_t Debug_QueuedCount();
// The per-frame service of the link: with no peer to send them to, the queued lines are dropped.
void Debug_PollFrame();
