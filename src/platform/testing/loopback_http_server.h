// For tests of HTTP code: a tiny HTTP server on 127.0.0.1 (a free port) that answers a bounded number of requests
// on its own thread and then stops; it also stops when destroyed, or at the latest after the tests' guard against a
// hang.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    // Given the raw request (head and body), answers the raw response bytes.
    using Handler = std::function<std::string(const std::string& request)>;

    LoopbackHttpServer(int maxRequests, Handler handler);
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer();

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    // The raw requests received so far.
    std::vector<std::string> Requests() const;

    // A response with the status line, the extra header lines (each ending in CR LF) and the body.
    static std::string Response(int status, const std::string& headers, const std::string& body);

private:
    void Serve(int maxRequests);

    int m_listener = -1;
    int m_port = 0;
    Handler m_handler;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    bool m_stop = false;
    std::thread m_thread;
};
