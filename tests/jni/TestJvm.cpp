/*
 * Starts a single Java VM the first time one of these functions needs it and reads back the calls
 * the test activity recorded. Building it also fills JavaVmHolder, so a test must touch vm() or
 * mainEnv() before it uses the bridge. If the VM does not start, both return null; takeCalls needs
 * a running VM and the thread that created it.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>

#include "engine/services/JavaVmHolder.h"

namespace testjvm {
namespace {

struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;

    Vm() {
        std::string classPath = std::string("-Djava.class.path=") + MAROVANE_TEST_CLASS_PATH;
        JavaVMOption options[2];
        // The option holds a pointer into classPath, which therefore has to live until the VM has
        // been created.
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes creation fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            vm = nullptr;
            env = nullptr;
        }
        engine::JavaVmHolder::setJavaVm(vm);
    }
};

Vm& shared() {
    static Vm instance;
    return instance;
}

}  // namespace

JavaVM* vm() { return shared().vm; }
JNIEnv* mainEnv() { return shared().env; }

std::vector<std::u16string> takeCalls() {
    JNIEnv* env = mainEnv();
    std::vector<std::u16string> out;
    jclass activity = env->FindClass("net/kolvanteri/marovane/AppActivity");
    jmethodID take = env->GetStaticMethodID(activity, "takeCalls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(activity, take));
    // A pending exception has to be cleared before further JNI calls are made on this thread.
    if (env->ExceptionCheck() || array == nullptr) {
        env->ExceptionClear();
        ADD_FAILURE() << "takeCalls threw";
        return out;
    }
    const jsize n = env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const jchar* chars = env->GetStringChars(s, nullptr);
        // The length is passed because GetStringChars does not promise a terminating zero.
        out.emplace_back(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(s)));
        env->ReleaseStringChars(s, chars);
        // Freed in each round: the main thread never returns to Java, so nothing else would
        // release thousands of strings.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(activity);
    return out;
}

// Widens byte by byte, which is right for ASCII only; a two-byte UTF-8 character would become two
// units.
std::u16string utf16(const char* utf8Ascii) {
    std::u16string out;
    for (const char* p = utf8Ascii; *p; ++p) out.push_back(static_cast<char16_t>(*p));
    return out;
}

}  // namespace testjvm
