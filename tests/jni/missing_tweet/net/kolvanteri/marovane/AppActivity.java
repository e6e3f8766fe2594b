package net.kolvanteri.marovane;

/** Test activity that lacks onOpenTweetDialog. */
public final class AppActivity {
    private AppActivity() {}

    public static void onOpenURL(String url) {}
}
