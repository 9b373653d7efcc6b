// Sends one message to the host app: {"calling_method_name": name, "calling_method_params": params},
// written compact with every non-ASCII character escaped. `params` is a dictionary or no object (then the
// member is left out). An empty name sends nothing. Main thread only.
#pragma once

#include "bridge/BridgeObject.h"

#include <string>

void SendMessageWithParams(const std::string& name, const BridgeObject& params = BridgeObject());
