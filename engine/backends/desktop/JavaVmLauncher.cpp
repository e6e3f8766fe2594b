#include "engine/backends/desktop/JavaVmLauncher.h"

#include <jni.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/JavaVmHolder.h"

// Why a probe: a VM that cannot start does not always return an error from JNI_CreateJavaVM.
// For a heap too small, a missing agent or an address space too small to reserve its heap, it
// exits the process with status 1 from inside the call; for a fatal error it aborts. Its exit
// and abort hooks cannot help: it exits (or aborts) as soon as a hook returns, and a hook that
// does not return would have to jump out of a half-built VM whose threads may already run, into
// a process that can never create another VM. So a forked child, a copy of this process with the
// same environment, limits and mappings, creates the VM first and reports how that went; this
// process creates its own only after the child's VM has started.

namespace engine {
namespace {

// The probe's exit status when JNI_CreateJavaVM returned an error instead of ending the child.
constexpr int kProbeRefusedStatus = 125;
// The start of the VM's output, which holds its reason (a crash report goes on much longer).
constexpr std::size_t kKeptOutputBytes = 16 * 1024;
constexpr std::size_t kMaxReasonBytes = 300;

std::atomic<void (*)()> g_windowClosed{nullptr};

void JNICALL windowClosed(JNIEnv*, jclass) {
    if (void (*callback)() = g_windowClosed.load()) callback();
}

std::atomic<bool (*)(int[4])> g_windowBounds{nullptr};

// Null (no exception) while the program has no window, or when the array cannot be made.
jintArray JNICALL windowBounds(JNIEnv* env, jclass) {
    bool (*bounds)(int[4]) = g_windowBounds.load();
    int values[4] = {0, 0, 0, 0};
    if (bounds == nullptr || !bounds(values)) return nullptr;
    jintArray array = env->NewIntArray(4);
    if (array == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    const jint items[4] = {values[0], values[1], values[2], values[3]};
    env->SetIntArrayRegion(array, 0, 4, items);
    return array;
}

jint createVm(std::vector<std::string> optionTexts, JavaVM** vm) {
    std::vector<JavaVMOption> options(optionTexts.size());
    for (size_t i = 0; i < optionTexts.size(); ++i) options[i].optionString = optionTexts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    return JNI_CreateJavaVM(vm, reinterpret_cast<void**>(&env), &args);
}

// Threads of this process, from /proc; 0 when it cannot be read.
int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    }
    return 0;
}

// The VM's own words for a failed start: the first line of its output that says something, with
// a crash report's "#" marks taken off; its banner line and its echo of JAVA_TOOL_OPTIONS say
// nothing. Empty when no line does.
std::string firstMessageLine(const std::string& output) {
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t text = line.find_first_not_of("# ");
        line.erase(0, text == std::string::npos ? line.size() : text);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line.rfind("Picked up ", 0) == 0 || line == "Error occurred during initialization of VM")
            continue;
        if (line.size() > kMaxReasonBytes) line.resize(kMaxReasonBytes);
        return line;
    }
    return {};
}

struct ProbeResult {
    bool started = false;
    std::string reason;  // why not, when it did not start
};

ProbeResult probe(const std::vector<std::string>& optionTexts) {
    int ends[2];
    if (::pipe(ends) != 0) return {false, std::string("no pipe for the probe: ") + std::strerror(errno)};
    // Nothing buffered in this process may come out of the child as well.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        return {false, std::string("cannot fork the probe: ") + std::strerror(error)};
    }
    if (child == 0) {
        // The VM's messages and crash report go to the parent, a crash leaves no core file, and
        // nothing of this process's own exit runs (no atexit handler, no leak check).
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        JavaVM* vm = nullptr;
        ::_exit(createVm(optionTexts, &vm) == JNI_OK ? 0 : kProbeRefusedStatus);
    }

    ::close(ends[1]);
    // Read to the end while the child runs, so that a long report never fills the pipe; the
    // reason is near the start.
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (output.size() < kKeptOutputBytes) output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return {false, std::string("the probe was lost: ") + std::strerror(errno)};
    }

    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
    const std::string message = firstMessageLine(output);
    char description[64];
    if (WIFSIGNALED(status)) {
        std::snprintf(description, sizeof description, "it crashed with signal %d", WTERMSIG(status));
    } else {
        std::snprintf(description, sizeof description, "it ended with status %d", WEXITSTATUS(status));
    }
    if (message.empty()) return {false, description};
    return {false, WIFSIGNALED(status) ? std::string(description) + ": " + message : message};
}

}  // namespace

bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    if (JavaVmHolder::javaVm() != nullptr) return true;
    ENGINE_ASSERT(threadCount() <= 1, "launchJavaVm must run before the process starts any other thread");
    // -Xrs: the VM leaves SIGINT and SIGTERM to the host, which treats them as closing the
    // window; otherwise the VM's own handlers would end the process with its exit code.
    // ErrorFileToStderr, no replay data: a crash report goes where our log goes, and neither the
    // VM nor its compiler ever drops a file into the user's current folder.
    std::vector<std::string> optionTexts{"-Djava.class.path=" + classPath, "-Xrs", "-XX:+ErrorFileToStderr",
                                         "-XX:-DumpReplayDataOnError"};
    optionTexts.insert(optionTexts.end(), extraOptions.begin(), extraOptions.end());

    const ProbeResult probed = probe(optionTexts);
    if (!probed.started) {
        ENGINE_LOGW("java: the Java VM cannot start (%s); running without the Java side", probed.reason.c_str());
        return false;
    }
    JavaVM* vm = nullptr;
    const jint created = createVm(optionTexts, &vm);
    if (created != JNI_OK) {
        ENGINE_LOGW("java: the Java VM cannot start (error %d); running without the Java side", static_cast<int>(created));
        return false;
    }
    JavaVmHolder::setJavaVm(vm);
    return true;
}

namespace {

// Registers one static native method of a class on the VM's class path; false with a log line.
bool registerNative(const std::string& className, const std::string& methodName, const char* signature,
                    void* function) {
    auto* vm = static_cast<JavaVM*>(JavaVmHolder::javaVm());
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        ENGINE_LOGW("java: no VM on this thread to bind %s.%s", className.c_str(), methodName.c_str());
        return false;
    }
    jclass type = env->FindClass(className.c_str());
    if (type == nullptr) {
        env->ExceptionClear();
        ENGINE_LOGW("java: no class %s to bind %s", className.c_str(), methodName.c_str());
        return false;
    }
    const JNINativeMethod method{const_cast<char*>(methodName.c_str()), const_cast<char*>(signature), function};
    const bool bound = env->RegisterNatives(type, &method, 1) == JNI_OK;
    if (!bound) {
        env->ExceptionClear();
        ENGINE_LOGW("java: no native method %s.%s%s to bind", className.c_str(), methodName.c_str(), signature);
    }
    env->DeleteLocalRef(type);
    return bound;
}

}  // namespace

bool bindJavaWindowClosed(const std::string& className, const std::string& methodName, void (*onClosed)()) {
    g_windowClosed.store(onClosed);
    return registerNative(className, methodName, "()V", reinterpret_cast<void*>(&windowClosed));
}

bool bindJavaWindowBounds(const std::string& className, const std::string& methodName, bool (*bounds)(int[4])) {
    g_windowBounds.store(bounds);
    return registerNative(className, methodName, "()[I", reinterpret_cast<void*>(&windowBounds));
}

}  // namespace engine
