#include "game/shell/NativeLauncher.h"

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/services/JavaVmHolder.h"

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// UTF-8 to UTF-16 by hand: NewStringUTF wants modified UTF-8, and a text from outside (a share
// link, an address) may hold bytes that are not, which the VM need not survive. Every invalid or
// truncated sequence becomes U+FFFD; characters beyond the BMP become surrogate pairs.
std::vector<jchar> toUtf16(const char* text) {
    std::vector<jchar> out;
    if (text == nullptr) return out;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text);
    constexpr jchar kReplacement = 0xFFFD;
    while (*s != 0) {
        const std::uint8_t lead = *s;
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++s;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++s;
            continue;
        }
        int taken = 0;
        while (taken < extra && (s[1 + taken] & 0xC0) == 0x80) {
            cp = (cp << 6) | (s[1 + taken] & 0x3F);
            ++taken;
        }
        if (taken < extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            s += 1 + taken;
            continue;
        }
        s += 1 + extra;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
    }
    return out;
}

jstring makeString(JNIEnv* env, const char* text) {
    const std::vector<jchar> utf16 = toUtf16(text);
    return env->NewString(utf16.data(), static_cast<jsize>(utf16.size()));
}

// Environment of the calling thread, attaching it when it is not attached yet.
struct ThreadEnv {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    bool attachedHere = false;

    bool acquire() {
        vm = static_cast<JavaVM*>(engine::JavaVmHolder::javaVm());
        if (vm == nullptr) return false;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) >= 0) return true;
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) return false;
        attachedHere = true;
        return true;
    }

    ~ThreadEnv() {
        if (attachedHere) vm->DetachCurrentThread();
    }
};

// Looks up the activity's static method and calls it with the given texts as Java strings.
// The thread stays attached only if it was before; every local reference is deleted before that.
bool callActivity(const char* method, const char* signature, const std::vector<const char*>& args) {
    ThreadEnv thread;
    if (!thread.acquire()) return false;
    JNIEnv* env = thread.env;

    jclass activity = env->FindClass(settings::kActivityClass);
    jmethodID id = nullptr;
    if (activity != nullptr) {
        id = env->GetStaticMethodID(activity, method, signature);
    }
    if (id == nullptr) {
        // A missing class fails the same way as a missing method: nothing to call.
        ENGINE_LOGD("failed:Method could not be found... ClassName[%s] Method[%s]", settings::kActivityClass,
                    method);
        env->ExceptionClear();
    } else {
        std::vector<jstring> strings;
        strings.reserve(args.size());
        for (const char* arg : args) strings.push_back(makeString(env, arg));
        if (strings.size() == 1) {
            env->CallStaticVoidMethod(activity, id, strings[0]);
        } else {
            env->CallStaticVoidMethod(activity, id, strings[0], strings[1]);
        }
        // An exception thrown by the Java side must not stay pending on this thread.
        if (env->ExceptionCheck()) env->ExceptionClear();
        ENGINE_LOGD("Call Method Finish");
        for (jstring s : strings) env->DeleteLocalRef(s);
    }
    if (activity != nullptr) env->DeleteLocalRef(activity);
    return true;
}

}  // namespace

bool NativeLauncher::openURL(const char* url) {
    return callActivity("onOpenURL", "(Ljava/lang/String;)V", {url});
}

void NativeLauncher::openTweetDialog(const char* text, const char* imagePath) {
    callActivity("onOpenTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V", {text, imagePath});
}
