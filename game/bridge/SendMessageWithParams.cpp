/*
 * Builds the message as a JSON tree, dumps it to text and passes that to the host channel.
 */
#include "bridge/SendMessageWithParams.h"

#include "bridge/NDKHelper.h"
#include "platform/HostChannel.h"

#include <cstdlib>
#include <jansson.h>

void SendMessageWithParams(const std::string& name, const BridgeObject& params) {
    if (name.empty()) return;
    json_t* nameJson = json_stringn(name.data(), name.size());
    if (!nameJson) return; // not valid UTF-8: there is no JSON for it
    json_t* message = json_object();
    json_object_set_new(message, "calling_method_name", nameJson);
    // Parameters that cannot be converted are left out, and the message still goes. The set_new
    // calls take over their values, so releasing `message` frees everything.
    if (!params.isNone())
        if (json_t* converted = NDKHelper::GetJsonFromObject(params))
            json_object_set_new(message, "calling_method_params", converted);
    if (char* text = json_dumps(message, JSON_COMPACT | JSON_ENSURE_ASCII)) {
        rt::HostChannel::instance().send(text);
        std::free(text);
    }
    json_decref(message);
}
