// The bridge to the Java side of the application: opens an address and the share dialog through
// two static methods of the activity. Keeps nothing between calls; callable from any thread.
#pragma once

class NativeLauncher {
public:
    NativeLauncher() = delete;

    // Opens the address (UTF-8) outside the game. False only when the calling thread cannot be
    // attached to the Java VM (or none is held); true otherwise, whether or not the method exists.
    static bool openURL(const char* url);
    // Opens the share dialog with the text and the absolute path of the picture (both UTF-8).
    static void openTweetDialog(const char* text, const char* imagePath);
};
