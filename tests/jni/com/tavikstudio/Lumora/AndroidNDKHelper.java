package com.tavikstudio.Lumora;

import java.util.ArrayList;
import java.util.List;

// The host app's side of the bridge, as a test host: it records every message the module sends.
public class AndroidNDKHelper {
    static final List<String> received = new ArrayList<>();
    static final List<Thread> receivingThreads = new ArrayList<>();

    public static synchronized void RecieveCppMessage(String json) {
        received.add(json);
        receivingThreads.add(Thread.currentThread());
    }

    public static native void CPPNativeCallHandler(String json);

    // The messages received since the last call.
    static synchronized List<String> take() {
        List<String> out = new ArrayList<>(received);
        received.clear();
        return out;
    }
}
