// Keeps the Java VM that the library-load hook (or the desktop program) hands over. The pointer
// is a JavaVM* kept untyped so that no JNI type reaches the engine's interfaces.
#pragma once

namespace engine {

class JavaVmHolder {
public:
    static void setJavaVm(void* vm);
    static void* javaVm();  // nullptr when none is held
};

}  // namespace engine
