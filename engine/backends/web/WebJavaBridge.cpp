/*
 * Hands out addresses of file-level objects as JNI handles and later recognises them by address. A
 * call starts with FindClass and GetStaticMethodID, makes its string arguments with NewString or
 * NewStringUTF, and ends in callStaticVoidMethodV, which turns the handles back into text and
 * passes it to openUrl or share. All state is global and has no lock. install must run first,
 * since it fills the function tables these calls go through.
 */
#include "engine/backends/web/WebJavaBridge.h"

#include <jni.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "engine/backends/web/WebServiceCalls.h"
#include "engine/base/Log.h"
#include "engine/services/FileIo.h"
#include "engine/services/JavaVmHolder.h"

namespace engine {
namespace {

constexpr const char* kOpenUrl = "onOpenURL";
constexpr const char* kOpenUrlSignature = "(Ljava/lang/String;)V";
constexpr const char* kShare = "onOpenTweetDialog";
constexpr const char* kShareSignature = "(Ljava/lang/String;Ljava/lang/String;)V";
// The share picture is the game's own file; anything far larger is not what the game wrote.
constexpr std::size_t kPictureCapBytes = 16u << 20;

// Only the address of the one instance matters, as the jclass that findClass returns; the member
// is never read.
struct ClassHandle {
    int unused = 0;
};
// The address of an instance serves as the jmethodID, so the instances must outlive each id handed
// out.
struct MethodHandle {
    const char* name;
    const char* signature;
};
struct StringHandle {
    std::string utf8;
};

std::string g_activityClass;
ClassHandle g_activity;
MethodHandle g_openUrl{kOpenUrl, kOpenUrlSignature};
MethodHandle g_share{kShare, kShareSignature};
// Membership here is what makes a jstring valid: stringOf and deleteLocalRef look a pointer up
// before they dereference or delete it.
std::set<StringHandle*> g_strings;  // live local references the bridge handed out

JNINativeInterface_ g_functions;
JNIEnv g_env;
JNIInvokeInterface_ g_invoke;
JavaVM g_vm;

// Writes one code point as one to four bytes of UTF-8. For example 0xE9 takes the second branch:
// 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The string stays allocated until deleteLocalRef gets it; returning from a call frees nothing,
// unlike in a real VM.
jstring makeString(std::string utf8) {
    auto* handle = new StringHandle{std::move(utf8)};
    g_strings.insert(handle);
    return reinterpret_cast<jstring>(handle);
}

// Null, an already deleted reference or a foreign pointer gives an empty string.
std::string stringOf(jstring s) {
    auto* handle = reinterpret_cast<StringHandle*>(s);
    return g_strings.count(handle) != 0 ? handle->utf8 : std::string();
}

bool isWebAddress(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        const std::size_t n = std::strlen(prefix);
        if (url.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// The length 3 keeps the leading NUL in the set of refused characters; without it the set would be
// empty. A NUL inside the address would also cut it short at c_str().
void openUrl(const std::string& url) {
    // An address from outside must not run script in the game's page (javascript:, data:).
    if (!isWebAddress(url) || url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
        ENGINE_LOGW("links: refused %.200s (only http and https addresses open)", url.c_str());
        return;
    }
    marovane_open_url(url.c_str());
}

// A picture that cannot be read or exceeds the cap does not stop the share: the text goes out with
// a picture size of 0, still with the file's name.
void share(const std::string& text, const std::string& picturePath) {
    std::string picture;
    std::string why;
    if (readWholeFile(picturePath, picture, why, kPictureCapBytes) != FileReadStatus::Ok ||
        picture.size() > kPictureCapBytes) {
        ENGINE_LOGW("share: cannot read the picture %s (%s); sharing the text alone", picturePath.c_str(),
                    why.empty() ? "larger than the cap" : why.c_str());
        picture.clear();
    }
    const std::size_t slash = picturePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    marovane_share(text.c_str(), reinterpret_cast<const unsigned char*>(picture.data()),
                   static_cast<int>(picture.size()), name.c_str());
}

jclass JNICALL findClass(JNIEnv*, const char* name) {
    // The match is exact, so the game must ask with the same spelling and separators that install
    // was given.
    if (name == nullptr || g_activityClass != name) return nullptr;
    return reinterpret_cast<jclass>(&g_activity);
}

jmethodID JNICALL getStaticMethodId(JNIEnv*, jclass clazz, const char* name, const char* signature) {
    if (clazz != reinterpret_cast<jclass>(&g_activity) || name == nullptr || signature == nullptr) return nullptr;
    // Name and signature must both match; otherwise the caller gets null, with no pending
    // exception.
    for (MethodHandle* method : {&g_openUrl, &g_share}) {
        if (std::strcmp(name, method->name) == 0 && std::strcmp(signature, method->signature) == 0)
            return reinterpret_cast<jmethodID>(method);
    }
    return nullptr;
}

jstring JNICALL newString(JNIEnv*, const jchar* chars, jsize length) {
    std::string utf8;
    for (jsize i = 0; i < length; ++i) {
        std::uint32_t cp = chars[i];
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The bound on i + 1 keeps a high surrogate at the end
        // from reading past the array.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form, so the replacement character
            // stands in.
            cp = 0xFFFD;
        }
        appendUtf8(utf8, cp);
    }
    return makeString(std::move(utf8));
}

jstring JNICALL newStringUtf(JNIEnv*, const char* bytes) { return makeString(bytes ? bytes : ""); }

// The arguments are read by the types in the method's signature; an id that is neither method does
// nothing.
void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    const auto* method = reinterpret_cast<const MethodHandle*>(id);
    if (method == &g_openUrl) {
        openUrl(stringOf(va_arg(args, jstring)));
    } else if (method == &g_share) {
        // Two statements fix the order of the reads, which the arguments of a single call would
        // leave unspecified.
        const std::string text = stringOf(va_arg(args, jstring));
        const std::string picture = stringOf(va_arg(args, jstring));
        share(text, picture);
    }
}

void JNICALL callStaticVoidMethod(JNIEnv* env, jclass clazz, jmethodID id, ...) {
    va_list args;
    va_start(args, id);
    callStaticVoidMethodV(env, clazz, id, args);
    va_end(args);
}

void JNICALL deleteLocalRef(JNIEnv*, jobject object) {
    auto* handle = reinterpret_cast<StringHandle*>(object);
    // Erasing first tells whether the reference is a live string, so the class handle, null or a
    // second delete is ignored.
    if (g_strings.erase(handle) != 0) delete handle;
}

jboolean JNICALL exceptionCheck(JNIEnv*) { return JNI_FALSE; }
void JNICALL exceptionClear(JNIEnv*) {}

jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = &g_env;
    return JNI_OK;
}
jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    *env = &g_env;
    return JNI_OK;
}
jint JNICALL detachCurrentThread(JavaVM*) { return JNI_OK; }

}  // namespace

void WebJavaBridge::install(const char* activityClass) {
    g_activityClass = activityClass ? activityClass : "";
    // Entries not set below stay null, so a JNI function the game newly calls must be added here
    // first.
    std::memset(&g_functions, 0, sizeof g_functions);
    g_functions.FindClass = findClass;
    g_functions.GetStaticMethodID = getStaticMethodId;
    g_functions.NewString = newString;
    g_functions.NewStringUTF = newStringUtf;
    g_functions.CallStaticVoidMethod = callStaticVoidMethod;
    g_functions.CallStaticVoidMethodV = callStaticVoidMethodV;
    g_functions.DeleteLocalRef = deleteLocalRef;
    g_functions.ExceptionCheck = exceptionCheck;
    g_functions.ExceptionClear = exceptionClear;
    g_env.functions = &g_functions;
    std::memset(&g_invoke, 0, sizeof g_invoke);
    g_invoke.GetEnv = getEnv;
    g_invoke.AttachCurrentThread = attachCurrentThread;
    g_invoke.DetachCurrentThread = detachCurrentThread;
    g_vm.functions = &g_invoke;
    // Comes last, so that the holder receives a VM whose tables are already filled.
    JavaVmHolder::setJavaVm(&g_vm);
}

}  // namespace engine
