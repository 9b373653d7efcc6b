#include "SimulatedHost.h"

void SimulatedHost::receive(const std::string& json) {
    if (!answers_) return;
    // The answers to banner, interstitial and photo requests come with the message bridge.
    (void)json;
}
