// Incoming host-message texts: parsing, dispatch to a registered handler (run on the next frame), the
// banner reply and the conversion of any parameters into game objects.
#include "base/loadBanner.h"
#include "bridge/NDKHelper.h"
#include "director/Director.h"
#include "scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class Target : public loadBanner {
public:
    void anything(rt::Node*, const BridgeObject& data) { visit(data); }

private:
    // Reads every part of what the handler was given.
    void visit(const BridgeObject& o) {
        seen += o.string().size();
        for (const BridgeObject& e : o.array())
            visit(e);
        for (const auto& [key, value] : o.dictionary()) {
            seen += key.size();
            visit(value);
        }
    }
    size_t seen = 0;
};

void setUp() {
    rt::Director& director = rt::Director::instance();
    director.reset();
    director.setFrameSize({960, 640});
    auto scene = rt::Scene::create();
    Target* target = scene->addChild(std::make_unique<Target>());
    director.runWithScene(std::move(scene));
    director.mainLoop(1.0 / 30);
    for (const char* name : {"echo", "returnFromBanner", "onCloseReturn", "returnFromAD", ""})
        NDKHelper::AddSelector("fuzz", name, &Target::anything, target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    (void)ready;
    NDKHelper::receiveMessage(std::string(reinterpret_cast<const char*>(data), size));
    rt::Director::instance().mainLoop(1.0 / 30);
    return 0;
}
