/*
 * Runs HTTP requests on worker threads and gathers each answer in the request's own record.
 * HTTP_Get, HTTP_Post and HTTP_Request fill a new record and pass it to Launch, which starts a
 * worker or leaves the record waiting; Supervise, reached through the record's poll, starts it
 * later. The worker transfers through a RecordSink and marks the end with status 7. "HttpMutex"
 * guards the worker count and the answer fields that the worker changes while others may read
 * them.
 */
#include "files/http_transfer.h"

#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "platform/http_client.h"

namespace {

// Workers running now; changed under "HttpMutex".
int32_t g_runningWorkers = 0;

// Receives one transfer into its record.
class RecordSink final : public HttpTransferSink {
public:
    explicit RecordSink(HTTP_REQ_CONTEXT_FULL* record) : m_record(record) {}

    void OnResponse(int32_t status, int64_t contentLength, const std::string& rawHeaders) override {
        HttpRequest_ParseHeaders(m_record, rawHeaders.c_str());
        NamedMutexLock lock(HttpMutex());
        if (status > 0) m_record->httpStatus = status;
        // A length that is negative or does not fit in 32 bits leaves the record's contentLength
        // as it was.
        if (contentLength >= 0 && contentLength <= INT32_MAX)
            m_record->contentLength = static_cast<int32_t>(contentLength);
        m_record->status = 3;
    }

    // Appends one piece of the body. False when the total would pass INT32_MAX - 1 bytes or memory
    // runs out; the bytes received before stay in the record.
    bool OnBody(const uint8_t* bytes, size_t count) override {
        NamedMutexLock lock(HttpMutex());
        // Summed in 64 bits, so that the limit is tested before anything can overflow.
        const int64_t needed = int64_t{m_record->received} + static_cast<int64_t>(count);
        if (needed > INT32_MAX - 1) return false;
        if (needed > m_record->dataSize) {
            // Doubling keeps the number of reallocations small: with a block of 131072 bytes,
            // 131000 received and 200 more arriving, 131200 are needed and the block becomes
            // 262144.
            int64_t size = m_record->dataSize > 0 ? m_record->dataSize : kHttpInitialDataSize;
            while (size < needed) size *= 2;
            if (size > INT32_MAX - 1) size = INT32_MAX - 1;
            auto* grown = static_cast<uint8_t*>(MemRealloc(m_record->data, static_cast<uint32_t>(size)));
            // The old block is still the record's when growing fails, so data and dataSize change
            // only after this test.
            if (grown == nullptr) return false;
            m_record->data = grown;
            m_record->dataSize = static_cast<int32_t>(size);
        }
        std::memcpy(m_record->data + m_record->received, bytes, count);
        m_record->received = static_cast<int32_t>(needed);
        return true;
    }

    // True once the record's thread was asked to stop, as happens when a record is destroyed
    // during its transfer.
    bool Cancelled() override { return m_record->thread.StopRequested(); }

private:
    HTTP_REQ_CONTEXT_FULL* m_record;
};

int32_t HttpWorker(WorkerThread* thread) {
    auto* record = static_cast<HTTP_REQ_CONTEXT_FULL*>(thread->Argument());
    HttpTransferRequest request;
    request.url = record->url;
    request.method = record->method;
    request.headers = record->headers;
    request.hasBody = record->hasBody;
    // Points into the record, which therefore has to outlive the transfer.
    request.body = record->body.data();
    request.bodyLength = record->body.size();
    RecordSink sink(record);
    std::string error = HttpTransfer(request, sink);
    // Taken only after the transfer: the sink locks the same mutex for each piece, and other
    // requests can go on meanwhile.
    NamedMutexLock lock(HttpMutex());
    record->errorText = std::move(error);
    record->status = 7;
    --g_runningWorkers;
    return 0;
}

// Starts the record's worker; the caller holds "HttpMutex". A worker that cannot start ends the request at once.
void StartWorker(HTTP_REQ_CONTEXT_FULL* record) {
    record->status = 5;
    // Counted before the thread starts, because the worker itself takes the count back when it
    // ends.
    ++g_runningWorkers;
    if (!record->thread.Start(HttpWorker, record, "HttpRequest", 1)) {
        --g_runningWorkers;
        record->errorText = "WorkerThread: the request's thread could not be started\n";
        record->status = 7;
    }
}

// The supervision, at every pass of the delivery loop: starts a waiting request when a worker is free, and prints
// the error of a failed one.
void Supervise(HTTP_REQ_CONTEXT* base) {
    // Takes no lock here, yet StartWorker needs "HttpMutex", so the caller of poll must hold it.
    auto* record = static_cast<HTTP_REQ_CONTEXT_FULL*>(base);
    if (record->status == record->waitingStatus && g_runningWorkers < kHttpMaxWorkers) StartWorker(record);
    // errorPrinted keeps a failed request from printing its error again at the next pass.
    if (record->status == 7 && !record->errorText.empty() && !record->errorPrinted && HTTP_Used) {
        debugOutputConsole.Output("HttpError:%s\n", record->errorText.c_str());
        record->errorPrinted = true;
    }
}

// Starts the record's worker, or parks the record under waitingStatus for Supervise to find. The
// id is answered even when the thread could not start; that failure shows as status 7 with an
// error text.
int32_t Launch(HTTP_REQ_CONTEXT_FULL* record, int32_t waitingStatus) {
    HttpTransfer_Init();
    NamedMutexLock lock(HttpMutex());
    record->waitingStatus = waitingStatus;
    if (g_runningWorkers < kHttpMaxWorkers) {
        StartWorker(record);
    } else {
        record->status = waitingStatus;
    }
    return record->id;
}

}  // namespace

HTTP_REQ_CONTEXT_FULL::HTTP_REQ_CONTEXT_FULL(const char* url, ProcessRoutine process, CleanupRoutine cleanup,
                                             void* payload)
    : HTTP_REQ_CONTEXT(url, kHttpInitialDataSize, process, cleanup, payload, false) {
    // Without this hook a parked request would never get its worker.
    poll = Supervise;
}

bool HTTP_IsHttpUrl(const char* url) {
    return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

// A refused URL makes no record, so cleanup never runs and the payload stays the caller's to free.
int32_t HTTP_Get(const char* url, HTTP_REQ_CONTEXT::ProcessRoutine process, HTTP_REQ_CONTEXT::CleanupRoutine cleanup,
                 void* payload) {
    if (!HTTP_IsHttpUrl(url)) return -1;
    auto* record = new HTTP_REQ_CONTEXT_FULL(url, process, cleanup, payload);
    record->method = "GET";
    return Launch(record, 9);
}

int32_t HTTP_Post(const char* url, const char* body, HTTP_REQ_CONTEXT::ProcessRoutine process,
                  HTTP_REQ_CONTEXT::CleanupRoutine cleanup, void* payload) {
    if (!HTTP_IsHttpUrl(url)) return -1;
    auto* record = new HTTP_REQ_CONTEXT_FULL(url, process, cleanup, payload);
    record->method = "POST";
    // Set even for a null or empty text: a POST then carries a body of length 0.
    record->hasBody = true;
    if (body != nullptr) record->body.assign(body, body + std::strlen(body));
    return Launch(record, 8);
}

int32_t HTTP_Request(const char* url, const char* method, const std::string& headers, const uint8_t* body,
                     HTTP_REQ_CONTEXT::ProcessRoutine process, HTTP_REQ_CONTEXT::CleanupRoutine cleanup, void* payload,
                     int32_t bodyLength) {
    if (!HTTP_IsHttpUrl(url)) return -1;
    auto* record = new HTTP_REQ_CONTEXT_FULL(url, process, cleanup, payload);
    // A null or empty method becomes "GET"; other text is passed on unchanged.
    record->method = method != nullptr && *method != '\0' ? method : "GET";
    record->headers = headers;
    if (body != nullptr) {
        record->hasBody = true;
        // Copied, so the caller may change or free its bytes as soon as this returns. A length of
        // 0 or less gives an empty body, still with hasBody set.
        record->body.assign(body, body + (bodyLength > 0 ? bodyLength : 0));
    }
    return Launch(record, 10);
}
