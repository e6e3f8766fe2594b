package net.kolvanteri.marovane;

import java.util.ArrayList;
import java.util.List;

/** Test activity: records every call the native side makes, one line per call. */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    private AppActivity() {}

    public static synchronized void onOpenURL(String url) {
        calls.add("onOpenURL|" + url);
    }

    public static synchronized void onOpenTweetDialog(String text, String imagePath) {
        calls.add("onOpenTweetDialog|" + text + "|" + imagePath);
    }

    /** Returns the recorded calls and forgets them. */
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
