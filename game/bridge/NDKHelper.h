// The host message bridge, incoming side: the process-wide list of handlers and the dispatch of each
// host message to the first handler registered under its name. Also the conversions between JSON and
// game objects used in both directions. Main thread only; the list is never locked.
#pragma once

#include "bridge/BridgeObject.h"
#include "bridge/NDKCallbackNode.h"

#include <jansson.h>
#include <string>
#include <vector>

class NDKHelper {
public:
    // Appends a handler: `handler` is called on `target` (which must be a T) with the message's converted
    // parameters, one frame after the message arrives, unless the target is gone by then.
    template <class T>
    static void AddSelector(const std::string& group, const std::string& name,
                            void (T::*handler)(rt::Node* node, const BridgeObject& data), rt::Node* target) {
        NDKCallbackNode node;
        node.handler = [handler](rt::Node* on, const BridgeObject& data) {
            if (auto* object = dynamic_cast<T*>(on)) (object->*handler)(on, data);
        };
        node.name = name;
        node.group = group;
        node.target = target;
        selectorList.push_back(std::move(node));
    }
    // Removes every handler of `group`; each removal moves the last handler into the freed place.
    static void RemoveSelectorsInGroup(const std::string& group);
    // Moves the last handler into position i and drops the last position.
    static void RemoveAtIndex(size_t i);

    // Dispatches one message; `name` and `params` are members of the parsed message (either may be null).
    static void HandleMessage(json_t* name, json_t* params);
    // The incoming entry: parses `text` and dispatches it. Malformed JSON is logged ("error: on line %d:
    // %s") and dropped.
    static void receiveMessage(const std::string& text);
    // Makes receiveMessage the receiver of the host channel.
    static void installHostReceiver();

    // Game object to JSON (a new reference), or nullptr when the object has no JSON form.
    static json_t* GetJsonFromObject(const BridgeObject& object);
    // JSON to game object; null (or nullptr) gives no object.
    static BridgeObject GetObjectFromJson(const json_t* json);

    static const std::vector<NDKCallbackNode>& selectors() { return selectorList; }
    // Empties the handler list, as a new process starts (the player's runs, tests). The game never does.
    static void resetForNewRun() { selectorList.clear(); }

private:
    static void handleBannerReply(const json_t* bundleId);

    static std::vector<NDKCallbackNode> selectorList;
};
