// The text channel between the module and its host app. The game installs the receiver of incoming
// messages; the platform installs the transport that carries outgoing ones (JNI on a device, the simulated
// host in the player). Both directions are traced (`host_out`, `host_in`). Main thread only: a transport
// that hears the host on another thread posts to the main-thread queue first.
#pragma once

#include <functional>
#include <string>

namespace rt {

class HostChannel {
public:
    using Handler = std::function<void(const std::string& json)>;
    static HostChannel& instance();

    // Outgoing: the module's message to the host.
    void send(const std::string& json);
    void setTransport(Handler transport) { transport_ = std::move(transport); }
    // Incoming: a message from the host, delivered to the module's receiver.
    void deliver(const std::string& json);
    void setReceiver(Handler receiver) { receiver_ = std::move(receiver); }

private:
    Handler transport_;
    Handler receiver_;
};

} // namespace rt
