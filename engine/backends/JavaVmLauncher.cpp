#include "engine/backends/JavaVmLauncher.h"

#include <jni.h>

#include "engine/base/Log.h"
#include "engine/services/JavaVmHolder.h"

namespace engine {

bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    if (JavaVmHolder::javaVm() != nullptr) return true;
    // -Xrs: the VM leaves SIGINT and SIGTERM to the host, which treats them as closing the
    // window; otherwise the VM's own handlers would end the process with its exit code.
    std::vector<std::string> optionTexts{"-Djava.class.path=" + classPath, "-Xrs"};
    optionTexts.insert(optionTexts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options(optionTexts.size());
    for (size_t i = 0; i < optionTexts.size(); ++i) options[i].optionString = optionTexts[i].data();

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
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

}  // namespace engine
