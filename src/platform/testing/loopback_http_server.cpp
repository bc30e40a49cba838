/*
 * Answers HTTP requests on the loopback interface from a thread of its own, for tests. The
 * constructor has the listener ready before the thread starts, so a client may connect as soon as
 * it returns. The thread takes one connection at a time, records the request, asks the handler for
 * the full response text and closes. The mutex guards the recorded requests and the stop flag,
 * which the test's thread shares with it.
 */
#include "platform/testing/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/testing/wait_until.h"

namespace {

// The server's life and the wait for a request's bytes are bounded only against a hang: the client's thread may get
// no turn for a long while on a loaded machine.
constexpr auto kLifetime = core_testing::kThreadPatience;
constexpr int kReadPatienceMilliseconds =
    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(core_testing::kThreadPatience).count());
constexpr int kPollMilliseconds = 50;

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
std::string ReadRequest(int socket) {
    std::string request;
    char chunk[4096];
    size_t bodyStart = std::string::npos;
    size_t wanted = 0;
    for (;;) {
        if (bodyStart == std::string::npos) {
            // Searches all the bytes so far, so a blank line split between two reads is still
            // found.
            bodyStart = request.find("\r\n\r\n");
            if (bodyStart != std::string::npos) {
                bodyStart += 4;
                const size_t field = request.find("Content-Length: ");
                // Only a field before the body counts, so the same words inside a body are
                // ignored. Without one wanted stays 0: "GET / HTTP/1.1" and its blank line are
                // complete at 18 bytes.
                if (field != std::string::npos && field < bodyStart)
                    wanted = std::strtoul(request.c_str() + field + 16, nullptr, 10);
            }
        }
        if (bodyStart != std::string::npos && request.size() >= bodyStart + wanted) return request;
        pollfd p{socket, POLLIN, 0};
        // A silent or closed client yields whatever has arrived, so the result may be a partial
        // request.
        if (::poll(&p, 1, kReadPatienceMilliseconds) <= 0) return request;
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
        if (n <= 0) return request;
        request.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(int maxRequests, Handler handler) : m_handler(std::move(handler)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back, so servers running
    // side by side do not collide.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("loopback server");
        std::abort();
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, maxRequests] { Serve(maxRequests); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // The thread still uses the listener until it is joined, so closing comes after. An idle
    // thread sees the flag within about one poll of 50 ms; a request in hand is finished first.
    m_thread.join();
    ::close(m_listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Each line in headers must bring its own line end, as only the blank line is added after them. A
// body of "ok" is announced as 2 bytes.
std::string LoopbackHttpServer::Response(int status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " Answer\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

void LoopbackHttpServer::Serve(int maxRequests) {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    int served = 0;
    while (served < maxRequests && std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) return;
        }
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kPollMilliseconds) <= 0) continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) continue;
        const std::string request = ReadRequest(client);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the answer is sent, so a test that has its response finds the
            // request in Requests.
            m_requests.push_back(request);
        }
        // Runs on the server's thread with the mutex released, so the handler may itself call
        // Requests without a deadlock.
        const std::string response = m_handler(request);
        size_t sent = 0;
        while (sent < response.size()) {
            const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            // A client that has gone ends the sending, but its request still counts towards
            // maxRequests.
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(client);
        ++served;
    }
}
