// Answers the game's Java bridge in the browser, where no Java VM runs: a JavaVM and a JNIEnv of
// our own whose few filled-in functions route the activity's two static methods to the page.
// onOpenURL opens an http or https address in a new tab (any other scheme is refused);
// onOpenTweetDialog hands the text and the picture file it names to the share sheet or the page's
// share panel. Every other JNI function is absent. No JNI type appears in this header.
#pragma once

namespace engine {

class WebJavaBridge {
public:
    WebJavaBridge() = delete;

    // Makes the bridge the Java VM the engine holds; activityClass is the class path the game
    // asks for (its build-time setting). The text is copied.
    static void install(const char* activityClass);
};

}  // namespace engine
