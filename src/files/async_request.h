// Asynchronous requests: work that finishes after the built-in that started it (HTTP transfers, dialogs,
// asynchronous buffer saves and loads, system notifications) reports back to the game as an asynchronous event
// whose data is a fresh map. Every such piece of work is one record in one global list guarded by "HttpMutex";
// workers or callers mark a record as progressing (3) or done (7), and the asynchronous stage of every step
// (AsyncRequests_Deliver) delivers it.
//
// Locks: "HttpMutex" guards the list and every record; "DsMutex" is always taken after it when both are needed.
#pragma once

#include <cstdint>
#include <string>

#include "core/named_mutex.h"
#include "ds/ds_map_ref.h"

NamedMutex& HttpMutex();

class HTTP_REQ_CONTEXT {
public:
    // Called at delivery with the record and its payload; stores the event map (or leaves -1) and answers the
    // event subtype (below 60: no event).
    using ProcessRoutine = int32_t (*)(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapIndex);
    using CleanupRoutine = void (*)(HTTP_REQ_CONTEXT* record);
    using PollRoutine = void (*)(HTTP_REQ_CONTEXT* record);

    // Under "HttpMutex" and then "DsMutex": fills the record, makes its data block (dataSize bytes of 255, none
    // for 0) and its header map, links it (at the tail when append is set, else at the head) and gives it the
    // next id.
    HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, ProcessRoutine process, CleanupRoutine cleanup, void* payload,
                     bool append);
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;
    // Under "HttpMutex": frees the data block and destroys the header map.
    virtual ~HTTP_REQ_CONTEXT();

    HTTP_REQ_CONTEXT* next = nullptr;
    bool active = true;
    // 1 created; 3 receiving a body (progress events); 7 done. Others belong to derived records: 5 and 6 while an
    // HTTP request is being sent, 8, 9 and 10 while it waits for a free worker.
    int32_t status = 1;
    ProcessRoutine process;
    CleanupRoutine cleanup;
    PollRoutine poll = nullptr;  // called at every pass of the delivery loop while the record is active
    void* payload;
    std::string url;  // the URL, or a name
    int32_t id = 0;
    int32_t httpStatus = 200;
    DsMapRef headerMapMade;  // the header map as made: the record destroys it alone
    uint8_t* data = nullptr;  // memory-manager block of dataSize bytes
    int32_t dataSize = 0;
    int32_t received = 0;
    int32_t contentLength = -1;
};

// Finds the record in the list, unlinks it and deletes it; a record not in the list is left alone. A record whose
// worker is still running is waited for, so the caller must not hold "HttpMutex".
void HttpRequest_Unlink(HTTP_REQ_CONTEXT* record);

// Queues a map for delivery as an asynchronous event of the subtype at the next asynchronous stage, after the
// records already waiting. The map is destroyed after its event.
void AsyncRequest_Create(int32_t mapIndex, int32_t subtype);

// What a process routine hands back for an event map made with the request rather than at delivery: its handle while
// it is still that map, else -1 (the game destroyed it meanwhile, and a map of the game's may hold the handle now).
// Delivery holds "DsMutex" while it calls the routine.
int32_t AsyncRequest_EventMap(const DsMapRef& made);

// Parses raw HTTP response headers into the record's header map: "Name: value" lines (CR and LF both end a line);
// a repeated name keeps its first value; lines without ": " are skipped. Takes "DsMutex" only.
void HttpRequest_ParseHeaders(HTTP_REQ_CONTEXT* record, const char* headers);

// Delivers an asynchronous event of the subtype with the map to the game. The event machinery installs it; until
// then events are dropped. The map belongs to the delivery, which destroys it when the handler returns.
using AsyncEventHandler = void (*)(int32_t subtype, int32_t mapIndex);
void AsyncRequests_SetEventHandler(AsyncEventHandler handler);

// The asynchronous stage of a step (main thread): walks the list under "HttpMutex" and "DsMutex", polls active
// records, fires a progress event (subtype 62) for every record at status 3, and delivers every record at status 7
// (process, event, map destroyed, cleanup, record deleted).
void AsyncRequests_Deliver();

// Shut-down: unlinks every record, runs its cleanup and deletes it (workers still running are stopped first).
void AsyncRequests_Clear();
