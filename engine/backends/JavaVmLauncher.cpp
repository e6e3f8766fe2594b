/*
 * Creates the process's Java VM, publishes it through JavaVmHolder, and connects a Java native
 * method to a plain C++ callback. The VM must be launched before a binding is attempted, and the
 * binding must run on a thread attached to it, such as the one that launched it.
 */
#include "engine/backends/JavaVmLauncher.h"

#include <jni.h>

#include <atomic>

#include "engine/base/Log.h"
#include "engine/services/JavaVmHolder.h"

namespace engine {

namespace {

// Atomic because Java may call in on a different thread from the one that sets the callback.
std::atomic<void (*)()> g_windowClosed{nullptr};

void JNICALL windowClosed(JNIEnv*, jclass) {
    if (void (*callback)() = g_windowClosed.load()) callback();
}

}  // namespace

bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    // A process can hold only one VM, so a repeated call succeeds without looking at its
    // arguments.
    if (JavaVmHolder::javaVm() != nullptr) return true;
    // -Xrs: the VM leaves SIGINT and SIGTERM to the host, which treats them as closing the
    // window; otherwise the VM's own handlers would end the process with its exit code.
    std::vector<std::string> optionTexts{"-Djava.class.path=" + classPath, "-Xrs"};
    optionTexts.insert(optionTexts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options(optionTexts.size());
    // The options point into optionTexts, which must not change or go away until the VM is
    // created.
    for (size_t i = 0; i < optionTexts.size(); ++i) options[i].optionString = optionTexts[i].data();

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not recognise makes the launch fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        ENGINE_LOGE("java: cannot create the Java VM");
        return false;
    }
    JavaVmHolder::setJavaVm(vm);
    return true;
}

bool bindJavaWindowClosed(const std::string& className, const std::string& methodName, void (*onClosed)()) {
    auto* vm = static_cast<JavaVM*>(JavaVmHolder::javaVm());
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        ENGINE_LOGW("java: no VM on this thread to bind %s.%s", className.c_str(), methodName.c_str());
        return false;
    }
    jclass type = env->FindClass(className.c_str());
    if (type == nullptr) {
        // FindClass leaves an exception pending on failure, and it must be cleared before further
        // JNI calls.
        env->ExceptionClear();
        ENGINE_LOGW("java: no class %s to bind %s", className.c_str(), methodName.c_str());
        return false;
    }
    // Stored before the method is registered, so a call from Java right after registration already
    // finds it.
    g_windowClosed.store(onClosed);
    const JNINativeMethod method{const_cast<char*>(methodName.c_str()), const_cast<char*>("()V"),
                                 reinterpret_cast<void*>(&windowClosed)};
    const bool bound = env->RegisterNatives(type, &method, 1) == JNI_OK;
    if (!bound) {
        env->ExceptionClear();
        ENGINE_LOGW("java: no native method %s.%s()V to bind", className.c_str(), methodName.c_str());
    }
    env->DeleteLocalRef(type);
    return bound;
}

}  // namespace engine
