package com.tavikstudio.Lumora;

import java.nio.charset.StandardCharsets;
import java.util.List;

// Drives the native module through its real JNI entry points; exits non-zero on the first failure.
public class RoundTripTest {
    static {
        System.loadLibrary("lumora_jni_roundtrip");
    }

    // The driver of the test library: a running scene with one layer that can request a banner and
    // answers the message "echo".
    static native void setUp(String dataDir);
    static native void frame();
    static native void requestBanner();
    static native void registerEcho();
    static native int adData();
    static native int echoCalls();
    static native byte[] lastEchoText();

    static final String HIDE_AD = "{\"calling_method_name\":\"hideAd\"}";
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            failures++;
        }
    }

    static void expectMessages(String what, String... expected) {
        List<String> got = AndroidNDKHelper.take();
        check(got.equals(List.of(expected)), what + ": expected " + List.of(expected) + ", got " + got);
    }

    static String banner(String height) {
        return "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"" + height
            + "\"}}";
    }

    public static void main(String[] args) throws Exception {
        setUp(args[0]);

        requestBanner();
        expectMessages("banner request",
            "{\"calling_method_name\":\"loadAdMobBanner\",\"calling_method_params\":{\"bundleid\":\"loadADMob\"}}");

        // On the main thread the banner reply is handled during the call.
        AndroidNDKHelper.CPPNativeCallHandler(banner("150"));
        expectMessages("banner reply on the main thread", HIDE_AD);
        check(adData() == 150, "adData after the reply: " + adData());
        check(AndroidNDKHelper.receivingThreads.get(AndroidNDKHelper.receivingThreads.size() - 1)
                == Thread.currentThread(), "hideAd not sent on the main thread");

        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":");
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"onCloseReturn\"}");
        frame();
        expectMessages("malformed and unhandled messages");

        // Off the main thread the message waits for the frame loop, and is then handled on the main thread.
        Thread host = new Thread(() -> AndroidNDKHelper.CPPNativeCallHandler(banner("90")));
        host.start();
        host.join();
        expectMessages("banner reply from another thread, before a frame");
        check(adData() == 150, "adData changed off the main thread: " + adData());
        frame();
        expectMessages("banner reply from another thread, after a frame", HIDE_AD);
        check(adData() == 90, "adData after the posted reply: " + adData());
        check(AndroidNDKHelper.receivingThreads.get(AndroidNDKHelper.receivingThreads.size() - 1)
                == Thread.currentThread(), "posted reply not handled on the main thread");

        // Text outside the basic plane survives the trip into a handler's parameters.
        registerEcho();
        String text = "caf\u00e9 \ud83c\udf70";
        AndroidNDKHelper.CPPNativeCallHandler(
            "{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"text\":\"" + text + "\"}}");
        check(echoCalls() == 0, "handler ran before the next frame");
        frame();
        check(echoCalls() == 1, "handler calls after a frame: " + echoCalls());
        String echoed = new String(lastEchoText(), StandardCharsets.UTF_8);
        check(echoed.equals(text), "echoed text: " + echoed);

        if (failures > 0) System.exit(1);
        System.out.println("JNI round trip passed");
    }
}
