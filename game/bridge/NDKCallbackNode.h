// One registered host-message handler: called on its target when a message of its name arrives.
#pragma once

#include "bridge/BridgeObject.h"
#include "core/WeakRef.h"
#include "scene/Node.h"

#include <functional>
#include <string>

struct NDKCallbackNode {
    // Calls the registered member function on the target (passed as `node`) with the converted parameters.
    std::function<void(rt::Node* node, const BridgeObject& data)> handler;
    // The message name it answers.
    std::string name;
    // The label used to remove handlers together.
    std::string group;
    // Not owned: a handler whose target is gone is never called.
    rt::WeakRef<rt::Node> target;
};
