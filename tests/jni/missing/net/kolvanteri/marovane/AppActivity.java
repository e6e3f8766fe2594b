package net.kolvanteri.marovane;

/** Test activity that lacks onOpenURL. */
public final class AppActivity {
    private AppActivity() {}

    public static void onOpenTweetDialog(String text, String imagePath) {}
}
