// One HTTP or HTTPS transfer over libcurl, run on the calling thread (the request workers call it). Redirects are
// followed, only http and https are spoken, and TLS certificates and host names are always verified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct HttpTransferRequest {
    std::string url;
    std::string method = "GET";
    std::string headers;  // "Name: value" lines, each ending in CR LF
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
    bool hasBody = false;
};

class HttpTransferSink {
public:
    virtual ~HttpTransferSink() = default;
    // The final response's status and headers (the raw header lines), and its content length (-1 when unknown);
    // called once, before the first body bytes (or at the end when there is no body).
    virtual void OnResponse(int32_t status, int64_t contentLength, const std::string& rawHeaders) = 0;
    // Body bytes as they arrive; false stops the transfer.
    virtual bool OnBody(const uint8_t* bytes, size_t count) = 0;
    // Polled during the transfer; true stops it.
    virtual bool Cancelled() = 0;
};

// Makes libcurl ready; called once on the main thread before the first transfer.
void HttpTransfer_Init();
// Runs the transfer; empty on success, else the error text ("operation: message\n").
std::string HttpTransfer(const HttpTransferRequest& request, HttpTransferSink& sink);
