// HTTP requests on worker threads: each request is an asynchronous request record whose worker fills its data
// block, status, content length and header map. At most 8 workers run at once; a request that finds none free
// waits (status 9 for GET, 8 for POST, 10 for other requests) and is started by a later asynchronous stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/worker_thread.h"
#include "files/async_request.h"

// Set by every HTTP built-in; request errors are printed ("HttpError:%s\n") only once it is set.
inline bool HTTP_Used = false;

constexpr int32_t kHttpMaxWorkers = 8;
constexpr int32_t kHttpInitialDataSize = 0x20000;

class HTTP_REQ_CONTEXT_FULL final : public HTTP_REQ_CONTEXT {
public:
    HTTP_REQ_CONTEXT_FULL(const char* url, ProcessRoutine process, CleanupRoutine cleanup, void* payload);
    ~HTTP_REQ_CONTEXT_FULL() override = default;

    std::string method;
    std::string headers;  // "Name: value" lines ending in CR LF
    std::vector<uint8_t> body;
    bool hasBody = false;
    int32_t waitingStatus = 9;
    std::string errorText;  // set by the worker when the transfer failed
    bool errorPrinted = false;
    // Declared last: destroyed first, so a worker still running is stopped and joined while the record is whole.
    WorkerThread thread;
};

// Each starts a request and answers its id; -1 when the URL does not begin with "http://" or "https://". process
// and cleanup run on the main thread when the transfer has ended.
int32_t HTTP_Get(const char* url, HTTP_REQ_CONTEXT::ProcessRoutine process, HTTP_REQ_CONTEXT::CleanupRoutine cleanup,
                 void* payload);
int32_t HTTP_Post(const char* url, const char* body, HTTP_REQ_CONTEXT::ProcessRoutine process,
                  HTTP_REQ_CONTEXT::CleanupRoutine cleanup, void* payload);
// headers: "Name: value" lines ending in CR LF. A body of bodyLength bytes is sent when body is not null.
int32_t HTTP_Request(const char* url, const char* method, const std::string& headers, const uint8_t* body,
                     HTTP_REQ_CONTEXT::ProcessRoutine process, HTTP_REQ_CONTEXT::CleanupRoutine cleanup, void* payload,
                     int32_t bodyLength);

// True for a URL whose scheme is "http://" or "https://" (exact, lower case).
bool HTTP_IsHttpUrl(const char* url);
