/*
 * Carries messages between the host's JSON and game code. Incoming text goes from receiveMessage
 * to HandleMessage, which searches the shared handler list and either stores a banner height or
 * queues the handler as an action on its target. The parameters are converted to a BridgeObject
 * before the JSON is released, so the queued call never touches it. GetJsonFromObject and
 * GetObjectFromJson convert recursively but are not exact inverses, since numbers and booleans
 * come in as strings.
 */
#include "bridge/NDKHelper.h"

#include "action/Actions.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "director/Director.h"
#include "platform/HostChannel.h"
#include "platform/Settings.h"

#include <climits>
#include <locale>
#include <sstream>

std::vector<NDKCallbackNode> NDKHelper::selectorList;

void NDKHelper::RemoveSelectorsInGroup(const std::string& group) {
    size_t i = 0;
    while (i < selectorList.size()) {
        if (selectorList[i].group == group)
            RemoveAtIndex(i); // the handler moved into i is tested next
        else
            ++i;
    }
}

// Does not keep the order: removing index 1 from a, b, c, d leaves a, d, c. That can change which
// of two handlers with the same name is found first. The test for the last position avoids moving
// an element onto itself.
void NDKHelper::RemoveAtIndex(size_t i) {
    if (i >= selectorList.size()) return;
    if (i + 1 != selectorList.size()) selectorList[i] = std::move(selectorList.back());
    selectorList.pop_back();
}

namespace {

// The banner height in the host's reply: the leading decimal digits of a string, 0 for anything else.
int leadingNumber(const json_t* value) {
    // A JSON number counts as "anything else" here: the string "90px" gives 90, but a bare 90
    // gives 0.
    if (!json_is_string(value)) return 0;
    const char* text = json_string_value(value);
    long long n = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
        n = n * 10 + (*c - '0');
        if (n > INT_MAX) return INT_MAX; // an absurd height: keep it representable
    }
    return static_cast<int>(n);
}

} // namespace

void NDKHelper::HandleMessage(json_t* name, json_t* params) {
    if (!name || !json_is_string(name)) return;
    const std::string wanted(json_string_value(name), json_string_length(name));
    for (const NDKCallbackNode& node : selectorList) {
        // Only the first match counts. If its target is gone the message is dropped, even when a
        // later entry has the same name.
        if (node.name != wanted) continue;
        if (const json_t* bundleId = json_object_get(params, "bundleid")) {
            // The banner reply is the bridge's own business: the handler is not called.
            handleBannerReply(bundleId);
            return;
        }
        rt::Node* target = node.target.get();
        if (!target) return;
        // Copies: the list may change before the call runs on the next frame.
        auto handler = node.handler;
        rt::WeakRef<rt::Node> weak = node.target;
        BridgeObject data = GetObjectFromJson(params);
        using namespace rt::actions;
        // Deferring the call keeps handlers out of this loop, so they may add or remove selectors
        // freely. The target is looked up again when the action runs.
        target->runAction(sequence(call([handler, weak, data] {
            if (rt::Node* on = weak.get()) handler(on, data);
        })));
        return;
    }
}

void NDKHelper::handleBannerReply(const json_t* bundleId) {
    int adData = leadingNumber(bundleId);
    rt::Settings& settings = rt::Settings::instance();
    settings.setIntegerForKey(keys::kAdData, adData);
    // Marks the height as known, which switches setSceneScale from requesting a banner to scaling.
    settings.setBoolForKey(keys::kScaleY, true);

    // The same figures the banner scaling logs; nothing is scaled here.
    rt::Director& director = rt::Director::instance();
    int height = static_cast<int>(director.getScaleY() * director.getWinSize().height);
    rt::log("ad size form java %f", static_cast<double>(adData));
    rt::log("device scene height %d", height);
    rt::log("scale of scene %f", height > 0 ? 1.0 - static_cast<double>(adData) / height : 1.0);

    // Hides the banner until setSceneScale makes room for it and sends "showAd".
    SendMessageWithParams("hideAd");
    rt::log("breaked here");
}

void NDKHelper::receiveMessage(const std::string& text) {
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    if (!root) {
        rt::log("error: on line %d: %s", error.line, error.text);
        return;
    }
    // Both members are borrowed from root, so root must outlive this call. A missing member
    // arrives as null; without a name nothing is dispatched.
    HandleMessage(json_object_get(root, "calling_method_name"),
                  json_object_get(root, "calling_method_params"));
    json_decref(root);
}

void NDKHelper::installHostReceiver() {
    rt::HostChannel::instance().setReceiver([](const std::string& text) { receiveMessage(text); });
}

// The caller owns the result. Children are handed over by the "_new" calls, which take their
// reference, so they need no release here. Members without a JSON form are skipped, and in an
// array later elements move up: "a", none, "b" becomes ["a","b"].
json_t* NDKHelper::GetJsonFromObject(const BridgeObject& object) {
    switch (object.kind()) {
    case BridgeObject::Kind::Dictionary: {
        json_t* result = json_object();
        for (const auto& [key, value] : object.dictionary())
            if (json_t* converted = GetJsonFromObject(value))
                json_object_setn_new(result, key.data(), key.size(), converted);
        return result;
    }
    case BridgeObject::Kind::Array: {
        json_t* result = json_array();
        for (const BridgeObject& element : object.array())
            if (json_t* converted = GetJsonFromObject(element)) json_array_append_new(result, converted);
        return result;
    }
    case BridgeObject::Kind::String:
        return json_stringn(object.string().data(), object.string().size());
    case BridgeObject::Kind::None:
        break;
    }
    return nullptr;
}

BridgeObject NDKHelper::GetObjectFromJson(const json_t* json) {
    if (!json) return {};
    switch (json_typeof(json)) {
    case JSON_OBJECT: {
        BridgeObject::Dictionary dictionary;
        const char* key;
        size_t keyLength;
        json_t* value;
        json_object_keylen_foreach(const_cast<json_t*>(json), key, keyLength, value)
            dictionary[std::string(key, keyLength)] = GetObjectFromJson(value);
        return dictionary;
    }
    case JSON_ARRAY: {
        // Sized in advance, so a JSON null keeps its place as an empty object and later indexes
        // stay the same.
        BridgeObject::Array array(json_array_size(json));
        for (size_t i = 0; i < array.size(); ++i)
            array[i] = GetObjectFromJson(json_array_get(json, i));
        return array;
    }
    case JSON_STRING:
        return std::string(json_string_value(json), json_string_length(json));
    case JSON_TRUE:
        return "1";
    case JSON_FALSE:
        return "0";
    case JSON_INTEGER:
        return std::to_string(json_integer_value(json));
    case JSON_REAL: {
        std::ostringstream out;
        // The classic locale keeps the decimal point a dot. The stream's default precision leaves
        // six significant digits: 2.0 becomes "2" and 3.14159265 becomes "3.14159".
        out.imbue(std::locale::classic());
        out << json_real_value(json);
        return out.str();
    }
    case JSON_NULL:
        break;
    }
    return {};
}
