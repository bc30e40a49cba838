// Registration of the buffer built-ins.
#pragma once

// Adds the buffer built-ins with their argument counts, in the runner's order: the handle built-ins, then the
// asynchronous saves and loads (data/buffer_async.h).
void Buffer_RegisterBuiltins();
