/*
 * Serves canned answers and faults to network tests from a thread of its own. The test thread sets
 * routes and the hold flag, while request handlers on the server's threads read them; one mutex
 * guards the routes, hit counts and flags, and one condition variable wakes waiting handlers. A
 * handler counts the request, waits while answers are held, copies its route and then answers
 * without the lock.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace testsupport {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        Route route;
        {
            std::unique_lock lock(mutex_);
            // Counted before any waiting, so a test can see that a held request has arrived. Paths
            // without a route are counted too.
            ++hits_[request.path];
            // The wait gives up the mutex, so route(), hits() and release() still work meanwhile.
            // The route is looked up only afterwards, so one set while the request was held is the
            // one used.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return !holding_ || stopping_; });
            auto it = routes_.find(request.path);
            if (it == routes_.end()) {
                response.status = 404;
                return;
            }
            route = it->second;
            if (route.fault == Fault::Stall) {
                // Waits for the end of the server only: release() wakes this wait, but its
                // condition stays false.
                released_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
                response.status = 503;
                return;
            }
        }
        switch (route.fault) {
        case Fault::NotFound:
            response.status = 404;
            response.set_content("missing", "text/plain");
            break;
        case Fault::ServerError:
            response.status = 500;
            response.set_content("broken", "text/plain");
            break;
        case Fault::Truncated: {
            // The provider runs after this handler has returned and `route` is gone, so it shares
            // ownership of its own copy of the body.
            auto body = std::make_shared<std::string>(route.body);
            response.set_content_provider(body->size(), route.contentType,
                                          [body](size_t offset, size_t, httplib::DataSink& sink) {
                                              // The announced length is the full size, so a
                                              // 10-byte body sends 5 bytes and the client is left
                                              // waiting for the rest until the connection ends.
                                              if (offset == 0) sink.write(body->data(), body->size() / 2);
                                              return false; // the rest never comes
                                          });
            break;
        }
        default:
            response.status = 200;
            response.set_content(route.body, route.contentType.c_str());
        }
    });
    // Binding before the thread starts means port_ is final before anyone can call base(), which
    // therefore reads it without the lock.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0) throw std::runtime_error("loopback server: cannot bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server whose loop has started: one stopped before that would never return, and
    // the destructor would wait for it forever. So the server is running when the constructor returns.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "loopback server: still not running after 10 s\n");
            std::abort(); // its thread holds this object: there is no clean way back
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler cannot test the flag, miss the notification and then
        // sleep on. Waiting handlers are woken before stop() and join(), which would otherwise
        // have to sit out their time limits.
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    thread_.join();
}

void LoopbackServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

void LoopbackServer::hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void LoopbackServer::release() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

std::string LoopbackServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // find() instead of operator[], which would insert an entry and is not available in a const
    // method.
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::string makePng(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(static_cast<size_t>(width) * height * 4);
    // The cast keeps the low 8 bits, so the pattern repeats after 256 bytes: byte 36 is 252, byte
    // 37 is 259 - 256 = 3. Alpha varies along with the colours.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<png_byte>(i * 7);
    png_alloc_size_t size = 0;
    // With no buffer, libpng only works out the size needed; the second call then writes into a
    // string of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

} // namespace testsupport
