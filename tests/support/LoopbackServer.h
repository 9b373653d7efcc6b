// A small HTTP server on 127.0.0.1 and an ephemeral port, for network tests. Each path is given a canned
// answer or a fault. It is serving once constructed, and stops by itself when destroyed, releasing any
// stalled or held answer first.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testsupport {

enum class Fault {
    None,        // 200 with the body
    NotFound,    // 404
    ServerError, // 500
    Stall,       // accepts and sends nothing until the server is stopped (bounded: 10 s at most)
    Truncated,   // announces the whole body, sends half of it, closes
};

struct Route {
    std::string body;
    Fault fault = Fault::None;
    std::string contentType = "application/octet-stream";
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Sets (or replaces) the answer for `path`; thread-safe, takes effect for the next request.
    void route(const std::string& path, Route route);
    // "http://127.0.0.1:<port>"
    std::string base() const;
    std::string url(const std::string& path) const { return base() + path; }
    int hits(const std::string& path) const;
    // While held, every request is kept waiting (10 s at most) and answered as routed once released: a test
    // can look at what happens before an answer, however fast the answer would have been.
    void hold();
    void release();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    bool holding_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};

// The transfer time limit for a request to `route`: short when the route stalls, so that the test soon sees
// the time-out, and ample otherwise, so that a slow, loaded machine never turns an answer into a time-out.
inline double timeLimitFor(const Route& route) {
    return route.fault == Fault::Stall ? 0.5 : 30;
}

// A valid PNG picture of the given size, as file bytes.
std::string makePng(int width, int height);

} // namespace testsupport
