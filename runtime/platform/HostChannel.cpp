/*
 * Passes JSON text in both directions, tracing each message before its handler runs; with no
 * handler set, it is only traced.
 */
#include "platform/HostChannel.h"

#include "core/Trace.h"

namespace rt {

HostChannel& HostChannel::instance() {
    static HostChannel channel;
    return channel;
}

void HostChannel::send(const std::string& json) {
    trace().emit("host_out", {{"json", json}});
    if (transport_) transport_(json);
}

void HostChannel::deliver(const std::string& json) {
    trace().emit("host_in", {{"json", json}});
    if (receiver_) receiver_(json);
}

} // namespace rt
