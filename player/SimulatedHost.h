// The host app as the player plays it: answers the module's host messages as a real host would.
// "silent" mode answers nothing.
#pragma once

#include <string>

class SimulatedHost {
public:
    explicit SimulatedHost(bool answers) : answers_(answers) {}
    // A message from the module.
    void receive(const std::string& json);

private:
    bool answers_;
};
