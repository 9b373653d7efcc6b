// The host channel over JNI. The Java host loads the native library (JNI_OnLoad caches the VM and installs
// the outgoing transport), receives the module's messages through the static Java method
//   com.tavikstudio.Lumora.AndroidNDKHelper.RecieveCppMessage(String)
// and sends its own through the native method AndroidNDKHelper.CPPNativeCallHandler(String). Messages
// that arrive off the main thread are posted to the main-thread queue; on the main thread they are
// delivered at once.
#include "core/MainThreadQueue.h"
#include "platform/HostChannel.h"

#include <jni.h>
#include <string>

namespace {

const char* const kHelperClass = "com/tavikstudio/Lumora/AndroidNDKHelper";
const char* const kReceiveMethod = "RecieveCppMessage";
const char* const kReceiveSignature = "(Ljava/lang/String;)V";

JavaVM* javaVm = nullptr;
// Found while loading, when the host's class loader is the one in use: a thread attached later (the
// engine's own) would only see the system classes through FindClass.
jclass helperClass = nullptr;

// The JNIEnv of this thread, attaching it for the call when the VM does not know it yet.
class ThreadEnv {
public:
    ThreadEnv() {
        if (!javaVm) return;
        void* env = nullptr;
        if (javaVm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
            return;
        }
        JNIEnv* attachedEnv = nullptr;
        if (javaVm->AttachCurrentThread(reinterpret_cast<void**>(&attachedEnv), nullptr) == JNI_OK) {
            env_ = attachedEnv;
            attached_ = true;
        }
    }
    ~ThreadEnv() {
        if (attached_) javaVm->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

void sendToHost(const std::string& json) {
    ThreadEnv threadEnv;
    JNIEnv* env = threadEnv.get();
    if (!env) return;
    jclass cls =
        helperClass ? static_cast<jclass>(env->NewLocalRef(helperClass)) : env->FindClass(kHelperClass);
    if (!cls) {
        env->ExceptionClear(); // no such class: the message is dropped
        return;
    }
    jmethodID method = env->GetStaticMethodID(cls, kReceiveMethod, kReceiveSignature);
    if (!method) {
        env->ExceptionClear(); // no such method: the message is dropped
        env->DeleteLocalRef(cls);
        return;
    }
    // The module writes its messages ASCII-only, which is also valid modified UTF-8.
    jstring text = env->NewStringUTF(json.c_str());
    if (text) {
        env->CallStaticVoidMethod(cls, method, text);
        env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) {
        // The host's failure must not stay pending in the game's thread.
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Standard UTF-8 of a Java string (JNI's own form is "modified" UTF-8, which encodes characters outside
// the basic plane as two surrogates, and a JSON parser rejects that). Lone surrogates become U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    std::string out;
    if (!units) return out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    javaVm = vm;
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    JNIEnv* jni = static_cast<JNIEnv*>(env);
    if (jclass cls = jni->FindClass(kHelperClass)) {
        helperClass = static_cast<jclass>(jni->NewGlobalRef(cls));
        jni->DeleteLocalRef(cls);
    } else {
        jni->ExceptionClear(); // looked up again at every send
    }
    rt::HostChannel::instance().setTransport(sendToHost);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    rt::HostChannel::instance().setTransport(nullptr);
    void* env = nullptr;
    if (helperClass && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(helperClass);
    helperClass = nullptr;
    javaVm = nullptr;
}

// Static on the Java side; the second argument is the class (or the instance, were it declared so).
extern "C" JNIEXPORT void JNICALL
Java_com_tavikstudio_Lumora_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jobject, jstring text) {
    if (!text) return;
    std::string message = toUtf8(env, text);
    rt::MainThreadQueue& queue = rt::MainThreadQueue::instance();
    if (queue.isMainThread())
        rt::HostChannel::instance().deliver(message);
    else
        queue.post([message = std::move(message)] { rt::HostChannel::instance().deliver(message); });
}
