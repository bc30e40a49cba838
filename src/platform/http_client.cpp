/*
 * Runs one libcurl transfer from set-up to clean-up and hands what arrives to the caller's sink.
 * HttpTransfer keeps the easy handle and a TransferState for the length of the call, and the
 * callbacks reach that state through their user pointer. Header lines gather in the state until
 * the first body bytes arrive or the transfer ends well; the sink then gets the response, ahead of
 * the body. HttpTransfer_Init must run before the first transfer.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace {

struct TransferState {
    CURL* curl;
    HttpTransferSink* sink;
    std::string headerBlock;  // the header lines of the response being received
    bool responseReported = false;
};

// Reports at most once: OnBodyBytes calls this for each chunk, and HttpTransfer calls it again at
// the end for a response without a body.
void ReportResponse(TransferState* state) {
    if (state->responseReported) return;
    state->responseReported = true;
    long status = 0;
    curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(state->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    state->sink->OnResponse(static_cast<int32_t>(status), static_cast<int64_t>(length), state->headerBlock);
}

size_t OnHeaderLine(char* text, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t n = size * count;
    // A status line starts a new response (after a redirect or an interim answer): only the last one counts.
    if (n >= 5 && std::string(text, 5) == "HTTP/") state->headerBlock.clear();
    state->headerBlock.append(text, n);
    return n;
}

// Any return value other than n makes libcurl fail the transfer, so a sink that answers false
// stops it here.
size_t OnBodyBytes(char* bytes, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t n = size * count;
    ReportResponse(state);
    return state->sink->OnBody(reinterpret_cast<const uint8_t*>(bytes), n) ? n : 0;
}

// A non-zero return makes libcurl abort the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TransferState*>(user)->sink->Cancelled() ? 1 : 0;
}

std::string ErrorText(const char* operation, const char* message) {
    return std::string(operation) + ": " + message + "\n";
}

}  // namespace

void HttpTransfer_Init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string HttpTransfer(const HttpTransferRequest& request, HttpTransferSink& sink) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return ErrorText("curl_easy_init", "the transfer could not be created");
    TransferState state{curl, &sink, std::string(), false};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would disturb a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    // Progress calls are off by default; without this line OnProgress would not run and Cancelled
    // would not be polled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

    if (request.hasBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
        // A null POSTFIELDS would make libcurl ask a read callback for the body, so an empty body
        // needs a real pointer. libcurl does not copy the body: request.body must stay valid until
        // the transfer returns.
        static const char kEmpty[] = "";
        const void* body = request.body != nullptr ? static_cast<const void*>(request.body) : kEmpty;
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
        if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "HEAD") {
        // Also tells libcurl not to wait for a body, which changing the method name alone would
        // not do.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    curl_slist* headers = nullptr;
    size_t start = 0;
    while (start < request.headers.size()) {
        size_t end = request.headers.find("\r\n", start);
        // The last line may lack its CR LF. "A: 1\r\nB: 2" gives the ranges 0-4 and 6-10; start
        // then becomes 12, past the end, and the loop stops. Empty lines are skipped.
        if (end == std::string::npos) end = request.headers.size();
        if (end > start) headers = curl_slist_append(headers, request.headers.substr(start, end - start).c_str());
        start = end + 2;
    }
    if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    // Needs the handle, so it comes before the clean-up. An HTTP error status such as 404 still
    // counts as CURLE_OK and reaches the sink as a response.
    if (code == CURLE_OK) ReportResponse(&state);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) return std::string();
    return ErrorText("curl_easy_perform", errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code));
}
