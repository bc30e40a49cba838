// "GC Thread": frees the members of dead objects off the main thread. The main thread unregisters each dead
// object and hands it over in the pending-free array, then submits the batch; the thread frees the members into
// its own chains and reports the batch processed. The main thread waits for the thread (sleeping, not spinning)
// before it touches the array or the chains again, and takes the freed objects and member values back onto its
// free lists. Releases of strings and arrays the thread drops are queued for the main thread.
#pragma once

#include <cstdint>

class ZARaziduRira;

// Starts the thread once (normal priority); nothing when it runs already.
void GC_StartThread();
// Asks the thread to end and waits for it (shut-down). Later batches are freed on the main thread.
void GC_StopThread();
bool GC_ThreadRunning();

// Appends a dead, unregistered object to the pending-free array (main thread, between a wait and a submit).
void GC_HandOver(ZARaziduRira* object);
// Lets the thread start on the pending array; without a thread the main thread frees the batch itself.
void GC_SubmitBatch();
// Blocks until every submitted batch is processed.
void GC_WaitForThread();
// Main thread, after GC_WaitForThread: the thread's freed objects and member values go back in front of the free
// lists, the queued releases are done, and the pending array is emptied.
void GC_ReturnFreeLists();
// Batches submitted and processed so far.
int64_t GC_SubmittedBatches();
int64_t GC_ProcessedBatches();
