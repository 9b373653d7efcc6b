// The native side of the JNI round trip's driver: a running scene with one probe layer, stepped by the
// Java program (which is the main thread here).
#include "base/loadBanner.h"
#include "bridge/NDKHelper.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "scene/Scene.h"

#include <jni.h>
#include <memory>
#include <string>

namespace {

// Deriving from loadBanner lets one node in the scene both ask for the banner and receive the
// echoes. Its two public fields are what Java reads back through echoCalls and lastEchoText.
class ProbeLayer : public loadBanner {
public:
    void echo(rt::Node*, const BridgeObject& data) {
        ++calls;
        const BridgeObject* text = data.find("text");
        lastText = text ? text->string() : "<none>";
    }
    int calls = 0;
    std::string lastText;
};

// A borrowed pointer: the scene owns the layer. setUp must run before the calls that use it, and a
// later setUp points it at a new layer.
ProbeLayer* probe = nullptr;

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_setUp(JNIEnv* env, jclass, jstring dataDir) {
    const char* dir = env->GetStringUTFChars(dataDir, nullptr);
    rt::FileUtils::instance().setWritablePath(dir);
    env->ReleaseStringUTFChars(dataDir, dir);
    rt::Settings::instance().open(rt::FileUtils::instance().getWritablePath() + "settings.json");
    rt::Settings::instance().clear();

    rt::Director& director = rt::Director::instance();
    director.reset();
    director.setFrameSize({960, 640});
    NDKHelper::resetForNewRun();
    NDKHelper::installHostReceiver();
    auto scene = rt::Scene::create();
    probe = scene->addChild(std::make_unique<ProbeLayer>());
    director.runWithScene(std::move(scene));
    director.mainLoop(1.0 / 30); // enters the scene and makes this thread the main thread
}

JNIEXPORT void JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_frame(JNIEnv*, jclass) {
    rt::Director::instance().mainLoop(1.0 / 30);
}

JNIEXPORT void JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_requestBanner(JNIEnv*, jclass) {
    probe->loadBannerAd(probe);
}

JNIEXPORT void JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_registerEcho(JNIEnv*, jclass) {
    NDKHelper::AddSelector("echoSel", "echo", &ProbeLayer::echo, probe);
}

JNIEXPORT jint JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_adData(JNIEnv*, jclass) {
    // The default -1 is what Java sees while nothing is stored under the key, as after the clear
    // in setUp.
    return rt::Settings::instance().getIntegerForKey("adData", -1);
}

JNIEXPORT jint JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_echoCalls(JNIEnv*, jclass) {
    return probe->calls;
}

// Hands the text over as raw bytes, because NewStringUTF expects modified UTF-8, which differs
// from standard UTF-8 for zero characters and for those above U+FFFF.
JNIEXPORT jbyteArray JNICALL Java_com_tavikstudio_Lumora_RoundTripTest_lastEchoText(JNIEnv* env, jclass) {
    const std::string& text = probe->lastText;
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                            reinterpret_cast<const jbyte*>(text.data()));
    return bytes;
}

} // extern "C"
