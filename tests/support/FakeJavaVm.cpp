/*
 * Builds a JNI environment from function tables whose slots point at the functions below. The
 * constructor fills the tables and hands the VM to JavaVmHolder; from then on the bridge's calls
 * land here and reach the live object through g_vm, which collects them in m_calls. Classes,
 * strings and method IDs are addresses of plain structs, so they mean nothing to a real VM. All of
 * this state is global, so only one FakeJavaVm may live at a time.
 */
#include "tests/support/FakeJavaVm.h"

#include <jni.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>

#include "engine/services/JavaVmHolder.h"
#include "tests/support/Utf8.h"

namespace testsupport {
namespace {

FakeJavaVm* g_vm = nullptr;

// Handles the fake hands out; jclass, jstring and jmethodID point at these.
struct ClassHandle {
    int unused = 0;
};
struct StringHandle {
    std::string utf8;
};
struct MethodHandle {
    std::string name;
    std::string signature;
};

ClassHandle g_activity;
// Method IDs are addresses of these elements. A deque leaves them in place when it grows at the
// end, where a vector could move them.
std::deque<MethodHandle> g_methods;
// Strings are kept until the fake is destroyed; deleting a local reference lowers the count only.
std::deque<std::unique_ptr<StringHandle>> g_strings;

JNINativeInterface_ g_functions;
JNIEnv g_env;
JNIInvokeInterface_ g_invoke;
JavaVM g_javaVm;

jstring makeString(std::string utf8) {
    g_strings.push_back(std::make_unique<StringHandle>(StringHandle{std::move(utf8)}));
    if (g_vm)
        ++g_vm->m_liveReferences;
    return reinterpret_cast<jstring>(g_strings.back().get());
}

jclass JNICALL findClass(JNIEnv*, const char* name) {
    // An unknown class gives null, but unlike a real VM no exception is pending afterwards.
    if (g_vm == nullptr || g_vm->m_activityClass != name)
        return nullptr;
    ++g_vm->m_liveReferences;
    return reinterpret_cast<jclass>(&g_activity);
}

// Accepts any name and signature and makes a new handle for each lookup. Method IDs are not
// references, so the live count stays the same.
jmethodID JNICALL getStaticMethodId(JNIEnv*, jclass, const char* name, const char* signature) {
    g_methods.push_back(MethodHandle{name, signature});
    return reinterpret_cast<jmethodID>(&g_methods.back());
}

jstring JNICALL newString(JNIEnv*, const jchar* chars, jsize length) {
    std::string utf8;
    for (jsize i = 0; i < length; ++i) {
        std::uint32_t cp = chars[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. An unpaired half is passed on as it is.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
            // Steps over the low half, which has just been used.
            ++i;
        }
        testsupport::appendUtf8(utf8, static_cast<char32_t>(cp));
    }
    return makeString(std::move(utf8));
}

jstring JNICALL newStringUtf(JNIEnv*, const char* bytes) {
    return makeString(bytes ? bytes : "");
}

// The C++ wrapper CallStaticVoidMethod forwards to this va_list form, so this one slot is enough.
void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    const auto* method = reinterpret_cast<const MethodHandle*>(id);
    JavaCall call{method->name, method->signature, {}};
    // Every parameter of the activity's methods is a string: one per ';' inside the brackets.
    const std::string parameters = method->signature.substr(1, method->signature.find(')') - 1);
    // "(Ljava/lang/String;Ljava/lang/String;)V" has two semicolons between the brackets, so two
    // arguments are read; "()V" gives an empty text and none. A parameter of another type would
    // put va_arg out of step.
    for (char c : parameters) {
        if (c != ';')
            continue;
        auto* s = reinterpret_cast<StringHandle*>(va_arg(args, jstring));
        // A null string is recorded as an empty one, so a test cannot tell the two apart.
        call.arguments.push_back(s ? s->utf8 : std::string());
    }
    if (g_vm)
        g_vm->m_calls.push_back(std::move(call));
}

void JNICALL deleteLocalRef(JNIEnv*, jobject) {
    if (g_vm)
        --g_vm->m_liveReferences;
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return JNI_FALSE;
}
void JNICALL exceptionClear(JNIEnv*) {}

// Reports every thread as attached, so tests with this fake do not show how a detached thread is
// handled.
jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = &g_env;
    return JNI_OK;
}
jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    *env = &g_env;
    return JNI_OK;
}
jint JNICALL detachCurrentThread(JavaVM*) {
    return JNI_OK;
}

}  // namespace

FakeJavaVm::FakeJavaVm(std::string activityClass) : m_activityClass(std::move(activityClass)) {
    // Slots not assigned below stay null. A bridge that starts to use another JNI function needs
    // it added here, or the call goes through a null pointer.
    std::memset(&g_functions, 0, sizeof g_functions);
    g_functions.FindClass = findClass;
    g_functions.GetStaticMethodID = getStaticMethodId;
    g_functions.NewString = newString;
    g_functions.NewStringUTF = newStringUtf;
    g_functions.CallStaticVoidMethodV = callStaticVoidMethodV;
    g_functions.DeleteLocalRef = deleteLocalRef;
    g_functions.ExceptionCheck = exceptionCheck;
    g_functions.ExceptionClear = exceptionClear;
    g_env.functions = &g_functions;
    std::memset(&g_invoke, 0, sizeof g_invoke);
    g_invoke.GetEnv = getEnv;
    g_invoke.AttachCurrentThread = attachCurrentThread;
    g_invoke.DetachCurrentThread = detachCurrentThread;
    g_javaVm.functions = &g_invoke;
    g_vm = this;
    engine::JavaVmHolder::setJavaVm(&g_javaVm);
}

FakeJavaVm::~FakeJavaVm() {
    // The engine lets go of the VM before the handles are freed. Method IDs obtained from this
    // fake dangle afterwards and must not be reused with the next one.
    engine::JavaVmHolder::setJavaVm(nullptr);
    g_vm = nullptr;
    g_methods.clear();
    g_strings.clear();
}

// Returns copies, which remain valid after clear() or further calls.
std::vector<JavaCall> FakeJavaVm::callsOf(const std::string& method) const {
    std::vector<JavaCall> out;
    for (const JavaCall& call : m_calls)
        if (call.method == method)
            out.push_back(call);
    return out;
}

}  // namespace testsupport
